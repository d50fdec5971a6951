/*
 * Updates the GNS places database one country at a time, starting from the country picked in a
 * read-only grid, using text files from a chosen source folder. The constructor builds the grid,
 * its navigator, the folder field, the progress bars and the message list. It also routes the
 * update object's message, progress and event callbacks back into this window. BtnImporterClick
 * drives one run and disables every control except Annuler and Stopper while it lasts. The main
 * window's GNS progress bar is shared with this window and is handed back once, through
 * RendreBarre, by either closeEvent or the destructor. The file chooser can be replaced through
 * DefinirChoixFichierGns.
 */
#include "shell/majbasegns.h"

#include "data/dberror.h"
#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/aide.h"
#include "shell/fenetreenfant.h"
#include "shell/principale.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Holds the replaceable file chooser in a function-local static that is built on first use. While
// the static is empty, ChoisirFichierGns falls back to its own QFileDialog.
ChoixFichierGns& Choix()
{
    static ChoixFichierGns choix;
    return choix;
}

// Auto-default is switched off so that pressing Enter fires none of these buttons. A tooltip is
// set only when bulle is not empty.
QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, const QString& bulle = {})
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    if (!bulle.isEmpty())
        b->setToolTip(bulle);
    return b;
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

// The data module's messages stay off while the update runs, whatever way it ends.
struct MessagesCoupes {
    // A null data module is accepted: the constructor and the destructor then do nothing.
    TMdAstro* md;
    explicit MessagesCoupes(TMdAstro* m) : md(m)
    {
        if (md)
            md->DesactiveMessages();
    }
    ~MessagesCoupes()
    {
        if (md)
            md->ActiveMessages();
    }
    // Copies are forbidden so that each DesactiveMessages call is paired with exactly one
    // ActiveMessages call.
    MessagesCoupes(const MessagesCoupes&) = delete;
    MessagesCoupes& operator=(const MessagesCoupes&) = delete;
};

} // namespace

// Installing an empty chooser brings back the built-in dialog.
void DefinirChoixFichierGns(ChoixFichierGns choix)
{
    Choix() = std::move(choix);
}

// Returns an empty string when the dialog is cancelled or returns no file. Callers treat an empty
// string as "nothing chosen".
QString ChoisirFichierGns(QWidget* parent, const QString& dossier)
{
    if (Choix())
        return Choix()(parent, dossier);
    QFileDialog d(parent, T("Ouverture d'un fichier de lieux GNS"), dossier);
    // The filter's description is shown as the system writes it.
    d.setNameFilter(T("(*.txt) lieux GNS (*.txt)"));
    d.setOption(QFileDialog::HideNameFilterDetails);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

// Removes the accelerator markers from a caption. A single '&' is dropped, "&&" becomes one
// literal '&', and a trailing lone '&' is dropped. For example, "&Fichier && Co" gives "Fichier &
// Co": the first '&' is skipped, and at "&&" the index moves past the second '&' after appending
// it.
QString SansAccelerateur(const QString& legende)
{
    QString r;
    r.reserve(legende.size());
    for (qsizetype i = 0; i < legende.size(); ++i) {
        if (legende[i] == QLatin1Char('&')) {
            if (i + 1 < legende.size() && legende[i + 1] == QLatin1Char('&'))
                r += legende[++i];
            continue;
        }
        r += legende[i];
    }
    return r;
}

// The update object starts with the GNS base and no source folder. ChangerDossier gives it the
// folder later in this constructor.
TFmMajBaseGns::TFmMajBaseGns(TMdGns& gns, TMdAstro* md, TFmPrincipale* principale, QWidget* parent)
    : QWidget(parent), gns_(gns), md_(md), principale_(principale), maj_(gns.Base(), QString())
{
    setObjectName(QStringLiteral("FmMajBaseGns"));
    setWindowTitle(T("Mise à jour de la base de données des lieux GNS"));
    DefinirContexteAide(this, AideMajBaseGns);

    auto* l = new QVBoxLayout(this);
    l->addWidget(Etiquette(this, "LblIndication",
                           T("Vous pouvez choisir le pays à partir duquel la mise à jour commence.")));

    // Countries, read-only, with their navigator.
    pays_ = new QStandardItemModel(0, 2, this);
    pays_->setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("NOM")});
    grille_ = new QTableView(this);
    grille_->setObjectName(QStringLiteral("DbGridPays"));
    grille_->setModel(pays_);
    grille_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille_->setSelectionMode(QAbstractItemView::SingleSelection);
    grille_->verticalHeader()->hide();
    // Row height is one text line plus a small margin, so rows stay compact once the vertical
    // header is hidden.
    grille_->verticalHeader()->setDefaultSectionSize(grille_->fontMetrics().height() + 6);
    grille_->horizontalHeader()->setStretchLastSection(true);
    // The code column is only as wide as its header text; the name column stretches to fill the
    // rest.
    grille_->setColumnWidth(0, grille_->fontMetrics().horizontalAdvance(QStringLiteral("CODE")) + 24);
    l->addWidget(grille_, 1);

    auto* nav = new QHBoxLayout;
    btnPremier_ = Bouton(this, "BtnPremier", QStringLiteral("|<"), T("Premier"));
    btnPrecedent_ = Bouton(this, "BtnPrecedent", QStringLiteral("<"), T("Précédent"));
    btnSuivant_ = Bouton(this, "BtnSuivant", QStringLiteral(">"), T("Suivant"));
    btnDernier_ = Bouton(this, "BtnDernier", QStringLiteral(">|"), T("Dernier"));
    for (QPushButton* b : {btnPremier_, btnPrecedent_, btnSuivant_, btnDernier_}) {
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 28);
        nav->addWidget(b);
    }
    nav->addSpacing(12);
    nav->addWidget(Etiquette(this, "LblFichierTitre", T("Fichier :")));
    lblFichier_ = Etiquette(this, "LblFichier", QString());
    nav->addWidget(lblFichier_);
    nav->addStretch();
    l->addLayout(nav);

    // Source folder.
    auto* rep = new QHBoxLayout;
    rep->addWidget(Etiquette(this, "LblRepertoire", T("Répertoire des fichiers *.txt :")));
    edRepertoire_ = new QLineEdit(this);
    edRepertoire_->setObjectName(QStringLiteral("EdRepertoire"));
    edRepertoire_->setReadOnly(true);
    rep->addWidget(edRepertoire_, 1);
    btnModifier_ = Bouton(this, "BtnModifier", T("Modifier..."), T("Choisir un fichier dans un autre répertoire"));
    rep->addWidget(btnModifier_);
    l->addLayout(rep);

    // Progress of the current file.
    auto* barres = new QGridLayout;
    barres->addWidget(Etiquette(this, "LblLignes", T("Lignes :")), 0, 0);
    pbLignes_ = new QProgressBar(this);
    pbLignes_->setObjectName(QStringLiteral("PbLignes"));
    barres->addWidget(pbLignes_, 0, 1);
    barres->addWidget(Etiquette(this, "LblErreurs", T("Erreurs :")), 1, 0);
    pbErreurs_ = new QProgressBar(this);
    pbErreurs_->setObjectName(QStringLiteral("PbErreurs"));
    barres->addWidget(pbErreurs_, 1, 1);
    for (QProgressBar* b : {pbLignes_, pbErreurs_}) {
        b->setRange(0, 1);
        b->setValue(0);
    }
    lblNom_ = Etiquette(this, "LblNom", QString());
    barres->addWidget(lblNom_, 2, 1);
    barres->setColumnStretch(1, 1);
    l->addLayout(barres);

    lstMessages_ = new QListWidget(this);
    lstMessages_->setObjectName(QStringLiteral("LstMessages"));
    l->addWidget(lstMessages_, 1);

    auto* bas = new QHBoxLayout;
    btnImporter_ = Bouton(this, "BtnImporter", T("Importer..."),
                          T("Mettre à jour la base GNS à partir du pays sélectionné"));
    btnAnnuler_ = Bouton(this, "BtnAnnuler", T("Annuler"), T(TMajBaseGns::TexteAnnulerIndice));
    btnStopper_ = Bouton(this, "BtnStopper", T("Stopper"), T(TMajBaseGns::TexteStopperIndice));
    lblArret_ = Etiquette(this, "LblArret", QString());
    btnInternet_ = Bouton(this, "BtnInternet", T("Internet GNS"),
                          T("Ouvrir la page de téléchargement des fichiers GNS"));
    btnFermer_ = Bouton(this, "BtnFermer", T("Fermer"));
    btnAide_ = Bouton(this, "BtnAide", T("Aide"));
    // The list is typed as QWidget* because it mixes push buttons with the stop notice label.
    for (QWidget* w : std::initializer_list<QWidget*>{btnImporter_, btnAnnuler_, btnStopper_, lblArret_})
        bas->addWidget(w);
    bas->addStretch();
    for (QPushButton* b : {btnInternet_, btnFermer_, btnAide_})
        bas->addWidget(b);
    // Texts are never cut: buttons and the stop notice keep their whole width.
    for (QPushButton* b : {btnImporter_, btnAnnuler_, btnStopper_, btnInternet_, btnFermer_, btnAide_, btnModifier_})
        b->setMinimumWidth(b->sizeHint().width());
    // Reserves enough width for the stop notice text, so the row does not reflow when
    // BtnStopperClick fills the label.
    lblArret_->setMinimumWidth(lblArret_->fontMetrics().horizontalAdvance(T(TMajBaseGns::TexteArretEnregistre)) + 4);
    l->addLayout(bas);
    // Width is at least 680, or more when the minimum layout needs more.
    resize(std::max(680, minimumSizeHint().width()), 580);

    connect(btnPremier_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnPremierClick);
    connect(btnPrecedent_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnPrecedentClick);
    connect(btnSuivant_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnSuivantClick);
    connect(btnDernier_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnDernierClick);
    connect(btnModifier_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnModifierClick);
    connect(btnImporter_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnImporterClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnAnnulerClick);
    connect(btnStopper_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnStopperClick);
    connect(btnInternet_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnInternetClick);
    connect(btnAide_, &QPushButton::clicked, this, &TFmMajBaseGns::BtnAideClick);
    // Inside the main window the frame goes with the window, else "Fenêtre" would still
    // list an empty frame; the frame asks this window first (it refuses during an update).
    connect(btnFermer_, &QPushButton::clicked, this, [this] {
        if (auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget()))
            cadre->close();
        else
            close();
    });

    // The update object reports to this window only through these three callbacks.
    maj_.SurMessage = [this](const QString& m) { Message(m); };
    maj_.SurProgression = [this](const EtatMajGns& e) { Progression(e); };
    // Buttons, menus and other windows stay alive between two steps of the update.
    maj_.SurEvenements = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };

    // The folder is read from the same store it is later written to: the data module when there is
    // one, otherwise the registry settings.
    const QString dossier = md_ ? md_->LitDossierEchange(reg::ImpGNS)
                                : TFmReg().LireChaine(reg::CleRacine, reg::ImpGNS, QString());
    ChangerDossier(dossier);
    ChargerPays();
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ActualiserEtat(); });
    if (principale_) {
        // The main window announces its end before its children go.
        connect(principale_, &QObject::destroyed, this, [this] { principale_ = nullptr; });
        // The main window's bar first counts every country. BtnImporterClick later resets it to
        // the countries that remain from the start row.
        principale_->AfficherProgressionGns(true);
        principale_->DefinirMaximumProgressionGns(NombrePays());
    }
    ActualiserEtat();
}

TFmMajBaseGns::~TFmMajBaseGns()
{
    // Gives the bar back here too, in case the window is destroyed without closeEvent having run.
    RendreBarre();
}

// principale_ is cleared before the calls are made, so any later call returns at once. This keeps
// the bar from being handed back twice when closeEvent and then the destructor both call this.
void TFmMajBaseGns::RendreBarre()
{
    if (!principale_)
        return;
    TFmPrincipale* p = principale_;
    principale_ = nullptr;
    p->AfficherProgressionGns(false);
    p->ActualiserCommandes();
}

void TFmMajBaseGns::ChargerPays()
{
    // The current code is remembered so the same country can be selected again after the reload.
    const QString code = CodeCourant();
    pays_->removeRows(0, pays_->rowCount());
    QList<PaysGns> liste;
    // On a database error, the error is logged and shown in the list, and the grid stays empty.
    try {
        liste = LitPaysGns(gns_.Base());
    } catch (const ErreurBase& e) {
        JournaliserErreur("TFmMajBaseGns.FormShow", e.texte());
        Message(TexteErreur("TFmMajBaseGns.FormShow", e.texte()));
    }
    // retrouve defaults to 0, so the first row is selected when the remembered code is empty or
    // missing. It takes the row count before the append; for example, with countries A, B, C and
    // code "B", retrouve is 1.
    int retrouve = 0;
    for (const PaysGns& p : liste) {
        if (p.code == code)
            retrouve = pays_->rowCount();
        pays_->appendRow({new QStandardItem(p.code), new QStandardItem(p.nom)});
    }
    if (pays_->rowCount() > 0)
        AllerPays(retrouve);
    ActualiserEtat();
}

int TFmMajBaseGns::PaysCourant() const
{
    const QModelIndex i = grille_->currentIndex();
    // Returns -1 when the grid has no current cell.
    return i.isValid() ? i.row() : -1;
}

QString TFmMajBaseGns::CodeCourant() const
{
    const int r = PaysCourant();
    return r >= 0 ? pays_->item(r, 0)->text() : QString();
}

int TFmMajBaseGns::NombrePays() const
{
    return pays_->rowCount();
}

QString TFmMajBaseGns::FichierSource() const
{
    return lblFichier_->text();
}

QStringList TFmMajBaseGns::Messages() const
{
    QStringList r;
    for (int i = 0; i < lstMessages_->count(); ++i)
        r << lstMessages_->item(i)->text();
    return r;
}

void TFmMajBaseGns::AllerPays(int ligne)
{
    // An out-of-range row is ignored. This covers the -1 that BtnDernierClick or BtnSuivantClick
    // compute when the grid is empty.
    if (ligne < 0 || ligne >= pays_->rowCount())
        return;
    const QModelIndex i = pays_->index(ligne, 0);
    grille_->setCurrentIndex(i);
    grille_->selectRow(ligne);
    grille_->scrollTo(i);
    ActualiserEtat();
}

void TFmMajBaseGns::BtnPremierClick()
{
    AllerPays(0);
}

void TFmMajBaseGns::BtnPrecedentClick()
{
    // With no current row, max(0, -2) gives 0, so the first country is selected.
    AllerPays(std::max(0, PaysCourant() - 1));
}

void TFmMajBaseGns::BtnSuivantClick()
{
    // With no current row, PaysCourant()+1 is 0, so the first country is selected.
    AllerPays(std::min(NombrePays() - 1, PaysCourant() + 1));
}

void TFmMajBaseGns::BtnDernierClick()
{
    AllerPays(NombrePays() - 1);
}

// The update object receives the path with '/' separators, while the field shows native
// separators. The cursor goes back to the start and the full path goes in the tooltip, because the
// field may be narrower than the path.
void TFmMajBaseGns::ChangerDossier(const QString& dossier)
{
    maj_.DefinitDossierSource(QDir::fromNativeSeparators(dossier));
    edRepertoire_->setText(QDir::toNativeSeparators(dossier));
    edRepertoire_->setCursorPosition(0);
    edRepertoire_->setToolTip(QDir::toNativeSeparators(dossier));
}

// Ignored while an update runs. The new folder is the absolute folder of the chosen file, and it
// is saved where the constructor read it from.
void TFmMajBaseGns::BtnModifierClick()
{
    if (EnCours())
        return;
    const QString fichier = ChoisirFichierGns(this, DossierSource());
    if (fichier.isEmpty())
        return;
    const QString dossier = QDir::toNativeSeparators(QFileInfo(fichier).absolutePath());
    ChangerDossier(dossier);
    if (md_)
        md_->EcritDossierEchange(reg::ImpGNS, dossier);
    else
        TFmReg().EcrireChaine(reg::CleRacine, reg::ImpGNS, dossier);
}

// Recomputes the file name and the enabled state of every control from the running state and the
// current row. Stopper is only changed when no update runs, so a stop request keeps it disabled
// until the end of the run.
void TFmMajBaseGns::ActualiserEtat()
{
    const bool enCours = EnCours();
    const QString code = CodeCourant();
    lblFichier_->setText(code.isEmpty() ? QString() : NomFichierSourceGns(code));
    const bool pays = NombrePays() > 0;
    const int r = PaysCourant();
    grille_->setEnabled(!enCours);
    btnPremier_->setEnabled(!enCours && pays && r > 0);
    btnPrecedent_->setEnabled(!enCours && pays && r > 0);
    // With rows present but no current row (r is -1), Suivant and Dernier are enabled while
    // Premier and Précédent are not.
    btnSuivant_->setEnabled(!enCours && pays && r < NombrePays() - 1);
    btnDernier_->setEnabled(!enCours && pays && r < NombrePays() - 1);
    btnModifier_->setEnabled(!enCours);
    btnImporter_->setEnabled(!enCours && pays);
    btnFermer_->setEnabled(!enCours);
    btnAnnuler_->setEnabled(enCours);
    if (!enCours) {
        btnStopper_->setEnabled(false);
        lblArret_->clear();
    }
}

// Each message is appended, scrolled into view and also emitted as MessageEcrit.
void TFmMajBaseGns::Message(const QString& texte)
{
    lstMessages_->addItem(texte);
    lstMessages_->scrollToBottom();
    emit MessageEcrit(texte);
}

void TFmMajBaseGns::Progression(const EtatMajGns& e)
{
    // The bar maximum is nbLignes clamped to the range 1 to INT_MAX. For example, 0 lines gives 1,
    // and 5,000,000,000 lines gives INT_MAX. Both values shown are then clamped to that maximum.
    const int maximum = int(std::min<qint64>(std::max<qint64>(e.nbLignes, 1), INT_MAX));
    pbLignes_->setMaximum(maximum);
    pbErreurs_->setMaximum(maximum);
    pbLignes_->setValue(int(std::min<qint64>(e.ligne, maximum)));
    pbErreurs_->setValue(int(std::min<qint64>(e.ignorees, maximum)));
    lblNom_->setText(e.nomLu);
    // A higher country count than paysVu_ means a new country has started. For example, with
    // paysVu_ at 2 and e.pays at 4, the main bar advances twice. The matching row is selected if
    // e.code is found. PaysCommence is emitted even when no row matches.
    if (e.pays > paysVu_) {
        // One step of the main window's bar per country started.
        if (principale_)
            for (int i = paysVu_; i < e.pays; ++i)
                principale_->AvancerProgressionGns();
        paysVu_ = e.pays;
        for (int r = 0; r < pays_->rowCount(); ++r)
            if (pays_->item(r, 0)->text() == e.code) {
                grille_->setCurrentIndex(pays_->index(r, 0));
                grille_->selectRow(r);
                grille_->scrollTo(pays_->index(r, 0));
                lblFichier_->setText(NomFichierSourceGns(e.code));
                break;
            }
        emit PaysCommence(e.code);
    }
}

// Does nothing while an update runs or when there are no countries. The run starts at the current
// row, or at row 0 when there is none.
void TFmMajBaseGns::BtnImporterClick()
{
    if (EnCours() || NombrePays() == 0)
        return;
    const int premier = std::max(0, PaysCourant());
    // paysVu_ restarts at 0, so Progression counts the countries of this run only. The main bar's
    // maximum is the number of remaining countries; for example, 10 countries starting at row 3
    // gives 7.
    paysVu_ = 0;
    setProperty(ProprieteOccupee, true);
    if (principale_) {
        principale_->AfficherProgressionGns(true);
        principale_->DefinirMaximumProgressionGns(NombrePays() - premier);
    }
    {
        // Data module messages stay off for this whole block, including when Importer throws, and
        // come back on when it closes.
        MessagesCoupes coupes(md_);
        // The run's own state shows once it has started; until then the buttons of a
        // running update are set by hand.
        grille_->setEnabled(false);
        for (QPushButton* b : {btnPremier_, btnPrecedent_, btnSuivant_, btnDernier_, btnModifier_, btnImporter_,
                               btnFermer_})
            b->setEnabled(false);
        btnAnnuler_->setEnabled(true);
        btnStopper_->setEnabled(true);
        lblArret_->clear();
        try {
            // Buttons such as Annuler and Stopper can be clicked during this call because
            // SurEvenements processes pending events.
            maj_.Importer(premier);
        } catch (const std::exception& ex) {
            const QString texte = QString::fromUtf8(ex.what());
            JournaliserErreur("TFmMajBaseGns.BtnImporterClick", texte);
            Message(TexteErreur("TFmMajBaseGns.BtnImporterClick", texte));
        }
    }
    // After Importer returns or throws, the bars, the name and the busy property are reset before
    // the controls are recomputed.
    pbLignes_->setValue(0);
    pbErreurs_->setValue(0);
    lblNom_->clear();
    setProperty(ProprieteOccupee, false);
    ActualiserEtat();
}

void TFmMajBaseGns::BtnAnnulerClick()
{
    // Ignored when no update runs.
    if (EnCours())
        maj_.Annuler();
}

void TFmMajBaseGns::BtnStopperClick()
{
    if (!EnCours())
        return;
    // After a stop request the notice is shown and the button is disabled, so only one stop
    // request can be sent.
    maj_.Stopper();
    lblArret_->setText(T(TMajBaseGns::TexteArretEnregistre));
    btnStopper_->setEnabled(false);
}

void TFmMajBaseGns::BtnInternetClick()
{
    OuvrirUrl(QUrl(QString::fromLatin1(AdresseFichiersGns)));
}

void TFmMajBaseGns::BtnAideClick()
{
    OuvrirAide(AideMajBaseGns);
}

void TFmMajBaseGns::closeEvent(QCloseEvent* e)
{
    // Closing is refused with a warning while an update runs. This is also how the frame's close
    // request is turned down.
    if (EnCours()) {
        MessageJournal(T(TMajBaseGns::TexteFermetureRefusee), TypeMessage::Avertissement, BoutonsMessage::Ok);
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
    // The window goes later; the bar and the command are given back now.
    RendreBarre();
}

} // namespace kelvarinth
