/*
 * Imports the places of a GNS file into a chosen country. The upper part is a grid on the Pays
 * table with its own navigator, and the lower part picks a file and runs import_. The grid edits
 * through a QSqlTableModel in manual-submit mode, so changes stay in the model until Valider
 * submits them or Annuler reverts them. The import reports back through callbacks that set
 * enCours_, move the progress bar and pump the event loop; while enCours_ holds, ActualiserBoutons
 * disables almost everything and reject refuses to close. Importing needs a file, a stored current
 * country and no edit in progress.
 */
#include "shell/gns/importlieugns.h"

#include "data/dberror.h"
#include "data/mdastro.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/gns/majbasegns.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Converts the UTF-8 literals so that accented captions keep their characters.
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFmImportLieuGNS::TFmImportLieuGNS(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md), import_(md)
{
    setObjectName(QStringLiteral("FmImportLieuGNS"));
    setWindowTitle(T("Importer un fichier de lieux GNS"));
    DefinirContexteAide(this, AideMajBaseGns);

    auto* l = new QVBoxLayout(this);
    auto* titre = new QLabel(T("Insérer les villes dans le pays suivant :"), this);
    titre->setObjectName(QStringLiteral("LblPays"));
    l->addWidget(titre);

    // The own countries; edited in place once "Insérer" or "Modifier" is pressed.
    pays_ = new QSqlTableModel(this, md_.Base());
    pays_->setTable(QStringLiteral("Pays"));
    pays_->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Rows are sorted by Nom, so a submit or a fresh select can move a country to another row.
    // This is why Valider and Rafraichir find the country again by IdPays rather than by row
    // number.
    pays_->setSort(pays_->fieldIndex(QStringLiteral("Nom")), Qt::AscendingOrder);
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("DbGridPays"));
    grille_->setModel(pays_);
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid starts read-only. Insérer and Modifier turn the edit triggers on, and
    // EditionEnCours treats triggers being on as an edit in progress.
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->verticalHeader()->hide();
    grille_->verticalHeader()->setDefaultSectionSize(grille_->fontMetrics().height() + 6);
    const QSqlRecord r = pays_->record();
    // Only IdPays, Nom and Anglais are shown; the other fields of Pays stay hidden.
    for (int c = 0; c < r.count(); ++c) {
        const QString champ = r.fieldName(c);
        const bool visible = champ == QLatin1String("IdPays") || champ == QLatin1String("Nom")
            || champ == QLatin1String("Anglais");
        grille_->setColumnHidden(c, !visible);
    }
    grille_->horizontalHeader()->setStretchLastSection(true);
    grille_->setColumnWidth(pays_->fieldIndex(QStringLiteral("IdPays")),
                            grille_->fontMetrics().horizontalAdvance(QStringLiteral("IdPaysW")) + 16);
    // Room for the longest French names (30 characters).
    grille_->setColumnWidth(pays_->fieldIndex(QStringLiteral("Nom")), grille_->fontMetrics().averageCharWidth() * 34);
    l->addWidget(grille_, 1);

    auto* nav = new QHBoxLayout;
    nav->setSpacing(2);
    navPremier_ = Bouton(this, "NavPremier", QStringLiteral("|<"), T("Premier"));
    navPrecedent_ = Bouton(this, "NavPrecedent", QStringLiteral("<"), T("Précédent"));
    navSuivant_ = Bouton(this, "NavSuivant", QStringLiteral(">"), T("Suivant"));
    navDernier_ = Bouton(this, "NavDernier", QStringLiteral(">|"), T("Dernier"));
    navInserer_ = Bouton(this, "NavInserer", QStringLiteral("+"), T("Insérer"));
    navSupprimer_ = Bouton(this, "NavSupprimer", QStringLiteral("-"), T("Supprimer"));
    navModifier_ = Bouton(this, "NavModifier", T("Modifier"), T("Modifier"));
    navValider_ = Bouton(this, "NavValider", T("Valider"), T("Valider les modifications"));
    navAnnuler_ = Bouton(this, "NavAnnuler", T("Annuler"), T("Annuler les modifications"));
    navRafraichir_ = Bouton(this, "NavRafraichir", T("Rafraîchir"), T("Rafraîchir"));
    for (QPushButton* b : {navPremier_, navPrecedent_, navSuivant_, navDernier_, navInserer_, navSupprimer_}) {
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 28);
        nav->addWidget(b);
    }
    for (QPushButton* b : {navModifier_, navValider_, navAnnuler_, navRafraichir_})
        nav->addWidget(b);
    nav->addStretch();
    l->addLayout(nav);

    auto* fichier = new QHBoxLayout;
    auto* lblFichier = new QLabel(T("Fichier :"), this);
    lblFichier->setObjectName(QStringLiteral("LblFichier"));
    edFichier_ = new QLineEdit(this);
    edFichier_->setObjectName(QStringLiteral("EdFichier"));
    edFichier_->setReadOnly(true);
    btnOuvrir_ = Bouton(this, "BtnOuvrir", T("Ouvrir..."), T("Choisir le fichier GNS à importer"));
    fichier->addWidget(lblFichier);
    fichier->addWidget(edFichier_, 1);
    fichier->addWidget(btnOuvrir_);
    l->addLayout(fichier);

    auto* progression = new QHBoxLayout;
    pbLignes_ = new QProgressBar(this);
    pbLignes_->setObjectName(QStringLiteral("PbLignes"));
    // The range 0..1 keeps the bar empty until the first progress report sets the real maximum.
    pbLignes_->setRange(0, 1);
    pbLignes_->setValue(0);
    lblLignes_ = new QLabel(this);
    lblLignes_->setObjectName(QStringLiteral("LblLignes"));
    progression->addWidget(pbLignes_, 1);
    progression->addWidget(lblLignes_);
    l->addLayout(progression);

    auto* bas = new QHBoxLayout;
    btnImporter_ = Bouton(this, "BtnImporter", T("Importer..."), T("Importer les villes du fichier dans le pays choisi"));
    btnAnnuler_ = Bouton(this, "BtnAnnuler", T("Annuler"), T("Interrompre l'importation"));
    btnFermer_ = Bouton(this, "BtnFermer", T("Fermer"));
    btnAide_ = Bouton(this, "BtnAide", T("Aide"));
    bas->addWidget(btnImporter_);
    bas->addWidget(btnAnnuler_);
    bas->addStretch();
    bas->addWidget(btnFermer_);
    bas->addWidget(btnAide_);
    l->addLayout(bas);
    resize(std::max(700, minimumSizeHint().width()), 500);

    connect(navPremier_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavPremierClick);
    connect(navPrecedent_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavPrecedentClick);
    connect(navSuivant_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavSuivantClick);
    connect(navDernier_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavDernierClick);
    connect(navInserer_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavInsererClick);
    connect(navSupprimer_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavSupprimerClick);
    connect(navModifier_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavModifierClick);
    connect(navValider_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavValiderClick);
    connect(navAnnuler_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavAnnulerClick);
    connect(navRafraichir_, &QPushButton::clicked, this, &TFmImportLieuGNS::NavRafraichirClick);
    connect(btnOuvrir_, &QPushButton::clicked, this, &TFmImportLieuGNS::BtnOuvrirClick);
    connect(btnImporter_, &QPushButton::clicked, this, &TFmImportLieuGNS::BtnImporterClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &TFmImportLieuGNS::BtnAnnulerClick);
    connect(btnFermer_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAide_, &QPushButton::clicked, this, &TFmImportLieuGNS::BtnAideClick);
    // Any change typed into the model re-evaluates the buttons, for example to enable Valider.
    connect(pays_, &QAbstractItemModel::dataChanged, this, [this] { ActualiserBoutons(); });

    import_.SurEnCours = [this](bool e) { EnCoursChange(e); };
    import_.SurProgression = [this](qint64 ligne, qint64 total, qint64 ignorees) {
        // QProgressBar takes int, so totals are clamped into int range. The maximum is at least 1,
        // so an empty file gives 0..1 instead of 0..0, and the value is held between 0 and that
        // maximum.
        pbLignes_->setMaximum(int(std::clamp<qint64>(total, 1, INT_MAX)));
        pbLignes_->setValue(int(std::clamp<qint64>(ligne, 0, pbLignes_->maximum())));
        // The label reads "line / total", with the ignored count in parentheses only when it is
        // not zero, for example "120 / 500 (3)".
        lblLignes_->setText(QStringLiteral("%1 / %2").arg(ligne).arg(total)
                            + (ignorees ? QStringLiteral(" (%1)").arg(ignorees) : QString()));
    };
    // The window's "Annuler" and the rest of the program stay alive during the import.
    import_.SurEvenements = [] { QApplication::processEvents(QEventLoop::AllEvents); };

    // A failed load is logged and not fatal: the dialog opens with an empty grid.
    if (!pays_->select())
        ErreurJournal(TexteErreur("TFmImportLieuGNS.FormShow", ErreurDepuis(pays_->lastError()).texte()));
    // Moving the current row re-evaluates the buttons, for example enabling Premier away from row
    // 0.
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ActualiserBoutons(); });
    // AllerLigne does nothing on an empty list, so the buttons are also updated explicitly
    // afterwards.
    AllerLigne(0);
    ActualiserBoutons();
}

void TFmImportLieuGNS::DefinirLegendes(const QString& afficherMessages, const QString& menuOutils)
{
    if (!afficherMessages.isEmpty())
        import_.LegendeAfficherMessages = afficherMessages;
    if (!menuOutils.isEmpty())
        import_.LegendeMenuOutils = menuOutils;
}

// ---- Country list ----

int TFmImportLieuGNS::NombrePays() const
{
    // The model fetches rows lazily. Fetching them all first makes rowCount the real number of
    // countries, which Dernier and the clamping in AllerLigne rely on.
    while (pays_->canFetchMore())
        pays_->fetchMore();
    return pays_->rowCount();
}

QString TFmImportLieuGNS::PaysCourant() const
{
    const QModelIndex i = grille_->currentIndex();
    // When the current row's first cell holds unsaved changes, as with a freshly inserted row, no
    // country is returned, so an import cannot use an unsubmitted id.
    if (!i.isValid() || pays_->isDirty(pays_->index(i.row(), 0)))
        return QString();
    return pays_->record(i.row()).value(QStringLiteral("IdPays")).toString().trimmed();
}

bool TFmImportLieuGNS::EditionEnCours() const
{
    // An edit counts as in progress as soon as the grid is opened for editing, even before
    // anything is typed.
    return pays_->isDirty() || grille_->editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TFmImportLieuGNS::AllerLigne(int ligne)
{
    const int n = NombrePays();
    if (n == 0)
        return;
    // Requests outside the list are clamped. With 5 countries, Précédent on row 0 asks for -1 and
    // lands on 0, and a request for 7 lands on 4.
    ligne = std::clamp(ligne, 0, n - 1);
    const int colonne = pays_->fieldIndex(QStringLiteral("IdPays"));
    // Setting the current index and selecting the row both keep the keyboard's current cell and
    // the highlighted row on the same country.
    grille_->setCurrentIndex(pays_->index(ligne, colonne));
    grille_->selectRow(ligne);
    grille_->scrollTo(pays_->index(ligne, colonne));
    ActualiserBoutons();
}

bool TFmImportLieuGNS::ChoisirPays(const QString& idPays)
{
    const int n = NombrePays();
    for (int r = 0; r < n; ++r)
        if (pays_->record(r).value(QStringLiteral("IdPays")).toString().trimmed() == idPays) {
            AllerLigne(r);
            return true;
        }
    return false;
}

void TFmImportLieuGNS::NavPremierClick()
{
    AllerLigne(0);
}

void TFmImportLieuGNS::NavPrecedentClick()
{
    AllerLigne(grille_->currentIndex().row() - 1);
}

void TFmImportLieuGNS::NavSuivantClick()
{
    AllerLigne(grille_->currentIndex().row() + 1);
}

void TFmImportLieuGNS::NavDernierClick()
{
    AllerLigne(NombrePays() - 1);
}

void TFmImportLieuGNS::NavInsererClick()
{
    // Only one pending change at a time: while the model holds unsaved edits, Insérer does
    // nothing.
    if (enCours_ || pays_->isDirty())
        return;
    // NombrePays fetches every row first, so the new row goes at the true end of the list.
    const int ligne = NombrePays();
    if (!pays_->insertRow(ligne))
        return;
    // Editing stays on for the whole grid until Valider or Annuler turns the triggers off again.
    grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QModelIndex i = pays_->index(ligne, pays_->fieldIndex(QStringLiteral("IdPays")));
    grille_->setCurrentIndex(i);
    grille_->scrollTo(i);
    grille_->edit(i);
    ActualiserBoutons();
}

void TFmImportLieuGNS::NavModifierClick()
{
    if (enCours_ || !grille_->currentIndex().isValid())
        return;
    grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grille_->edit(grille_->currentIndex());
    ActualiserBoutons();
}

bool TFmImportLieuGNS::NavValiderClick()
{
    // What the cell editor holds goes to the model first.
    if (QWidget* editeur = QApplication::focusWidget(); editeur && grille_->viewport()->isAncestorOf(editeur)) {
        QMetaObject::invokeMethod(grille_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editeur));
        QMetaObject::invokeMethod(grille_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editeur),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    const QModelIndex i = grille_->currentIndex();
    // The id is read before submitting, because the submit reloads the sorted table and the
    // country may move to another row.
    const QString id = i.isValid() ? pays_->data(pays_->index(i.row(), pays_->fieldIndex(QStringLiteral("IdPays"))))
                                         .toString()
                                         .trimmed()
                                   : QString();
    // On failure the edit stays open for the user to correct or cancel, and false tells a caller
    // that nothing was stored.
    if (pays_->isDirty() && !pays_->submitAll()) {
        ErreurJournal(TexteErreur("TFmImportLieuGNS.DbNavigatorClick", ErreurDepuis(pays_->lastError()).texte()));
        ActualiserBoutons();
        return false;
    }
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // When the id is not found, for example when it is empty, the former row number is used,
    // clamped by AllerLigne.
    if (!ChoisirPays(id))
        AllerLigne(i.row());
    ActualiserBoutons();
    return true;
}

void TFmImportLieuGNS::NavAnnulerClick()
{
    const int ligne = grille_->currentIndex().row();
    // revertAll also drops inserted rows, so the former row number may now be past the end;
    // AllerLigne clamps it.
    pays_->revertAll();
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AllerLigne(ligne);
}

void TFmImportLieuGNS::NavSupprimerClick()
{
    const QModelIndex i = grille_->currentIndex();
    if (enCours_ || !i.isValid() || pays_->isDirty())
        return;
    if (MessageJournal(T("Supprimer l'enregistrement ?"), TypeMessage::Confirmation, BoutonsMessage::OuiNon)
        != ReponseMessage::Oui)
        return;
    // The deletion is submitted at once. On failure it is reverted, so the row shows again.
    if (!pays_->removeRow(i.row()) || !pays_->submitAll()) {
        ErreurJournal(TexteErreur("TFmImportLieuGNS.DbNavigatorClick", ErreurDepuis(pays_->lastError()).texte()));
        pays_->revertAll();
    }
    // The same row number now lands on the next country, or on the new last one after clamping.
    AllerLigne(i.row());
}

void TFmImportLieuGNS::NavRafraichirClick()
{
    if (enCours_ || pays_->isDirty())
        return;
    const QString id = PaysCourant();
    // The table is reloaded and the current country is found again by id; when it has gone, the
    // first row is taken.
    pays_->select();
    if (!ChoisirPays(id))
        AllerLigne(0);
}

// ---- File and import ----

void TFmImportLieuGNS::BtnOuvrirClick()
{
    // The chooser opens in the folder remembered under reg::ImpGNS.
    const QString f = ChoisirFichierGns(this, md_.LitDossierEchange(reg::ImpGNS));
    if (!f.isEmpty())
        OuvrirFichier(f);
}

void TFmImportLieuGNS::OuvrirFichier(const QString& fichier)
{
    fichier_ = QDir::toNativeSeparators(fichier);
    edFichier_->setText(fichier_);
    // The file's folder is remembered for the next choice.
    md_.EcritDossierEchange(reg::ImpGNS, QDir::toNativeSeparators(QFileInfo(fichier).absolutePath()));
    ActualiserBoutons();
}

void TFmImportLieuGNS::BtnImporterClick()
{
    const QString id = PaysCourant();
    // The same conditions as the button's enabling, so a click that arrives after the state has
    // changed does nothing.
    if (enCours_ || fichier_.isEmpty() || id.isEmpty() || EditionEnCours())
        return;
    // The summary is cleared first, so a run that throws leaves an empty summary rather than the
    // previous one.
    bilan_ = BilanImportLieuGns{};
    try {
        bilan_ = import_.Importer(fichier_, id);
    } catch (const std::exception& ex) {
        // The run gave the buttons and the messages back on its way out.
        ErreurJournal(TexteErreur("TFmImportLieuGNS.BtnImporterClick", QString::fromUtf8(ex.what())));
    }
    // The state is set back to not running after success and after an exception alike, so the
    // buttons return either way.
    EnCoursChange(false);
}

void TFmImportLieuGNS::BtnAnnulerClick()
{
    if (enCours_)
        import_.Annuler();
}

void TFmImportLieuGNS::BtnAideClick()
{
    OuvrirAide(AideMajBaseGns);
}

void TFmImportLieuGNS::reject()
{
    // Fermer, Escape and the window's close are refused while Importer is still running further up
    // this call stack, since processEvents lets them arrive.
    if (enCours_)
        return;
    // Unsaved edits in the grid are discarded on close.
    if (pays_->isDirty())
        pays_->revertAll();
    QDialog::reject();
}

void TFmImportLieuGNS::EnCoursChange(bool enCours)
{
    enCours_ = enCours;
    if (enCours) {
        // The bar is reset at start and at end, but the label is cleared only at start, so the
        // final count stays visible after a run.
        pbLignes_->setValue(0);
        lblLignes_->clear();
    } else {
        pbLignes_->setValue(0);
    }
    ActualiserBoutons();
}

void TFmImportLieuGNS::ActualiserBoutons()
{
    const bool edition = EditionEnCours();
    const bool libre = !enCours_ && !edition;
    // rowCount counts only the rows fetched so far; canFetchMore keeps Suivant and Dernier enabled
    // while more rows are waiting.
    const int n = pays_->rowCount();
    const int r = grille_->currentIndex().row();
    grille_->setEnabled(!enCours_);
    navPremier_->setEnabled(libre && r > 0);
    navPrecedent_->setEnabled(libre && r > 0);
    navSuivant_->setEnabled(libre && (r < n - 1 || pays_->canFetchMore()));
    navDernier_->setEnabled(libre && (r < n - 1 || pays_->canFetchMore()));
    navInserer_->setEnabled(libre);
    navSupprimer_->setEnabled(libre && r >= 0);
    navModifier_->setEnabled(libre && r >= 0);
    // Valider and Annuler are offered only during an edit, and never during an import.
    navValider_->setEnabled(!enCours_ && edition);
    navAnnuler_->setEnabled(!enCours_ && edition);
    navRafraichir_->setEnabled(libre);
    btnOuvrir_->setEnabled(!enCours_);
    // Importing needs a file, a stored current country, and neither an import nor an edit running.
    btnImporter_->setEnabled(libre && !fichier_.isEmpty() && !PaysCourant().isEmpty());
    btnAnnuler_->setEnabled(enCours_);
    btnFermer_->setEnabled(!enCours_);
}

} // namespace kelvarinth
