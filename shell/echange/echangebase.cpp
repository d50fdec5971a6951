/*
 * Dialog for an import or export through an exchange folder, with texts, help context, settings
 * key and confirmation taken from a Description. The constructor builds an optional classification
 * filter, the folder field and its file list, a progress bar and the buttons, then loads the saved
 * folder and counts the matching records. BtnDemarrerClick checks Refus, asks for confirmation,
 * saves the folder and runs Executer. It passes a SuiviEchange of progress, stop, question and
 * warning callbacks, then reports bilan_. While enCours_ is set, start, close and browse are
 * disabled and reject does nothing.
 */
#include "shell/echange/echangebase.h"

#include "data/dberror.h"
#include "data/echange/paradox.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "data/tablegroupes.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/aide.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kelvarinth {

namespace {

// Reads literal texts as UTF-8 for the accented captions.
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFmEchangeBase::TFmEchangeBase(TMdAstro& md, Description d, QWidget* parent) : QDialog(parent), md_(md), d_(std::move(d))
{
    setObjectName(QString::fromLatin1(d_.objet));
    setWindowTitle(d_.legende);
    DefinirContexteAide(this, d_.aide);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Etiquette(this, "LblTitre", d_.titre, true));
    zone_ = new QVBoxLayout;
    l->addLayout(zone_);

    // The filter row is built only on request; Filtre, DefinirFiltre and ActualiserNombre test for
    // its absence.
    if (d_.filtreClassification) {
        auto* f = new QHBoxLayout;
        f->addWidget(Etiquette(this, "LblFiltre", T("Filtre sur classification")));
        cbGroupe_ = new QComboBox(this);
        cbGroupe_->setObjectName(QStringLiteral("DbIdGroupeFiltre"));
        // A database error is logged and leaves the combo with the groups read so far.
        try {
            QSqlQuery q = TableGroupes(md_).Liste(TableGroupes::Ordre::Libelle);
            while (q.next())
                cbGroupe_->addItem(q.value(1).toString(), q.value(0).toInt());
        } catch (const ErreurBase& e) {
            ErreurJournal(TexteErreur("TFmExportCooWinV3.DbIdGroupeFiltreChange", e.texte()));
        }
        chkFiltre_ = new QCheckBox(T("Actif"), this);
        chkFiltre_->setObjectName(QStringLiteral("ChkFiltreActif"));
        lblNombre_ = Etiquette(this, "LblNombre", QString());
        f->addWidget(cbGroupe_, 1);
        f->addWidget(chkFiltre_);
        f->addWidget(lblNombre_);
        l->addLayout(f);
        connect(chkFiltre_, &QCheckBox::toggled, this, [this] { ActualiserNombre(); });
        connect(cbGroupe_, &QComboBox::currentIndexChanged, this, [this] { ActualiserNombre(); });
    }

    auto* dossier = new QHBoxLayout;
    dossier->addWidget(Etiquette(this, "LblDossier", T("Dossier :")));
    edDossier_ = Champ(this, "EdDossier");
    edDossier_->setReadOnly(true);
    btnParcourir_ = Bouton(this, "BtnParcourir", T("Parcourir..."), T("Choisir le dossier d'échange"));
    dossier->addWidget(edDossier_, 1);
    dossier->addWidget(btnParcourir_);
    l->addLayout(dossier);
    lstFichiers_ = new QListWidget(this);
    lstFichiers_->setObjectName(QStringLiteral("FileListBox"));
    l->addWidget(lstFichiers_, 1);

    auto* etat = new QHBoxLayout;
    pb_ = new QProgressBar(this);
    pb_->setObjectName(QStringLiteral("PbProgression"));
    // An empty bar until the first progress callback sets the real maximum.
    pb_->setRange(0, 1);
    pb_->setValue(0);
    lblStatut_ = Etiquette(this, "LblStatut", QString());
    etat->addWidget(pb_, 1);
    etat->addWidget(lblStatut_);
    l->addLayout(etat);

    auto* bas = new QHBoxLayout;
    // A caption starting with 'I' is taken as an import, here and for the status text.
    btnDemarrer_ = Bouton(this, "BtnDemarrer", d_.bouton, d_.bouton.startsWith(QLatin1Char('I')) ? T("Démarrer l'importation") : T("Démarrer l'exportation"));
    btnArreter_ = Bouton(this, "BtnArreter", T("Arrêter"), T("Arrêter après l'enregistrement en cours"));
    btnArreter_->setEnabled(false);
    btnFermer_ = Bouton(this, "BtnFermer", T("Fermer"));
    btnAide_ = Bouton(this, "BtnAide", T("Aide"));
    bas->addWidget(btnDemarrer_);
    bas->addWidget(btnArreter_);
    bas->addStretch();
    bas->addWidget(btnFermer_);
    bas->addWidget(btnAide_);
    l->addLayout(bas);
    resize(std::max(560, minimumSizeHint().width()), 420);

    connect(btnParcourir_, &QPushButton::clicked, this, &TFmEchangeBase::BtnParcourirClick);
    connect(btnDemarrer_, &QPushButton::clicked, this, &TFmEchangeBase::BtnDemarrerClick);
    connect(btnArreter_, &QPushButton::clicked, this, &TFmEchangeBase::BtnArreterClick);
    connect(btnFermer_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAide_, &QPushButton::clicked, this, &TFmEchangeBase::BtnAideClick);

    // DefinirDossier also fills the file list.
    DefinirDossier(md_.LitDossierEchange(d_.valeurDossier));
    ActualiserNombre();
}

QString TFmEchangeBase::Dossier() const
{
    return edDossier_->text();
}

void TFmEchangeBase::DefinirDossier(const QString& dossier)
{
    edDossier_->setText(QDir::toNativeSeparators(dossier));
    ActualiserFichiers();
}

std::optional<qint32> TFmEchangeBase::Filtre() const
{
    // A filter only when the row exists, the box is checked and a group is selected.
    if (!chkFiltre_ || !chkFiltre_->isChecked() || cbGroupe_->currentIndex() < 0)
        return std::nullopt;
    return cbGroupe_->currentData().toInt();
}

void TFmEchangeBase::DefinirFiltre(std::optional<qint32> idGroupe)
{
    if (!chkFiltre_)
        return;
    // An unknown id makes findData return -1, which clears the selection, so Filtre then gives
    // nothing even with the box checked.
    if (idGroupe)
        cbGroupe_->setCurrentIndex(cbGroupe_->findData(*idGroupe));
    chkFiltre_->setChecked(idGroupe.has_value());
    ActualiserNombre();
}

void TFmEchangeBase::ActualiserNombre()
{
    if (!lblNombre_)
        return;
    try {
        // A database error is logged and the previous count text stays.
        lblNombre_->setText(QStringLiteral("%1 coordonnées").arg(ListeEtres(md_, false, Filtre()).Nombre()));
    } catch (const ErreurBase& e) {
        ErreurJournal(TexteErreur("TFmExportCooWinV3.DbIdGroupeFiltreChange", e.texte()));
    }
}

void TFmEchangeBase::ActualiserFichiers()
{
    lstFichiers_->clear();
    const QDir d(Dossier());
    // Files only, sorted by name ignoring case; an empty or missing folder leaves the list empty.
    if (!Dossier().isEmpty() && d.exists())
        lstFichiers_->addItems(d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TFmEchangeBase::BtnParcourirClick()
{
    const QString d = QFileDialog::getExistingDirectory(this, T("Dossier d'échange"), Dossier());
    // Cancelling returns an empty string and keeps the current folder.
    if (!d.isEmpty())
        DefinirDossier(d);
}

void TFmEchangeBase::BtnAideClick()
{
    OuvrirAide(d_.aide);
}

void TFmEchangeBase::reject()
{
    // Blocks Escape and closing while a run goes on, since processEvents in the progress callback
    // keeps the dialog responsive.
    if (enCours_)
        return;
    QDialog::reject();
}

void TFmEchangeBase::BtnDemarrerClick()
{
    if (enCours_)
        return;
    const QString prefixe = QStringLiteral("[%1.BtnImporterClick]").arg(QStringLiteral("T") + objectName());
    // A non-empty refusal is logged and ends the click before any confirmation.
    if (const QString r = Refus(); !r.isEmpty()) {
        ErreurJournal(r);
        return;
    }
    if (MessageJournal(d_.confirmation, TypeMessage::Confirmation, BoutonsMessage::OuiNon, d_.aide) != ReponseMessage::Oui)
        return;
    // Saved with forward slashes, and only once confirmed.
    md_.EcritDossierEchange(d_.valeurDossier, QDir::fromNativeSeparators(Dossier()));

    bool montrer = true;
    SuiviEchange s;
    s.prefixe = prefixe;
    s.progression = [this](qint64 fait, qint64 total) {
        // The total is clamped to 1..INT_MAX to fit the bar's int range and never give an empty
        // range; the done count is clamped to 0..maximum.
        pb_->setMaximum(int(std::clamp<qint64>(total, 1, INT_MAX)));
        pb_->setValue(int(std::clamp<qint64>(fait, 0, pb_->maximum())));
        // Lets the bar repaint, and lets a click on Arrêter set arret_ mid-run.
        QApplication::processEvents(QEventLoop::AllEvents);
    };
    s.arret = [this] { return arret_; };
    s.question = [this](const QString& q) {
        return MessageJournal(q, TypeMessage::Confirmation, BoutonsMessage::OuiNon, d_.aide) == ReponseMessage::Oui;
    };
    // montrer is captured by reference: after one No, later warnings are dropped. The callback
    // must not outlive this call.
    s.avertissement = [&montrer](const QString& t) {
        if (montrer)
            montrer = MessageJournal(t + T("\n\nAfficher les prochaines erreurs éventuelles?"), TypeMessage::Avertissement,
                                     BoutonsMessage::OuiNon) == ReponseMessage::Oui;
    };

    enCours_ = true;
    // Reset so a stop from the previous run does not end this one at once.
    arret_ = false;
    for (QPushButton* b : {btnDemarrer_, btnFermer_, btnParcourir_})
        b->setEnabled(false);
    btnArreter_->setEnabled(true);
    lblStatut_->setText(d_.bouton.startsWith(QLatin1Char('I')) ? T("(importation en cours...)") : T("(exportation en cours...)"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both exception types are caught below, so messages are always turned back on.
    md_.DesactiveMessages();
    // Cleared so a thrown failure reports zero counts, not the previous run's.
    bilan_ = {};
    QString echec;
    try {
        bilan_ = Executer(s);
    } catch (const ErreurParadox& e) {
        echec = e.texte();
    } catch (const ErreurBase& e) {
        echec = e.texte();
    }
    md_.ActiveMessages();
    QApplication::restoreOverrideCursor();
    enCours_ = false;
    for (QPushButton* b : {btnDemarrer_, btnFermer_, btnParcourir_})
        b->setEnabled(true);
    btnArreter_->setEnabled(false);
    ActualiserFichiers();

    const QString comptes = T("%1 lus. \n%2 ajoutés. \n%3 mis à jour. \n%4 ignorés. \n%5 erreurs.")
                                .arg(bilan_.lus)
                                .arg(bilan_.ajoutes)
                                .arg(bilan_.misAJour)
                                .arg(bilan_.ignores)
                                .arg(bilan_.erreurs);
    lblStatut_->setText(QStringLiteral("(%1 enreg. copiés)").arg(bilan_.ajoutes));
    if (!echec.isEmpty()) {
        // A thrown failure adds one error after the counts text was built, and only the failure is
        // logged.
        ++bilan_.erreurs;
        bilan_.messages << echec;
        ErreurJournal(prefixe + QLatin1Char('\n') + echec);
    } else if (bilan_.Complet()) {
        MessageJournal(d_.fin + QStringLiteral("\n") + comptes, TypeMessage::Information, BoutonsMessage::Ok, d_.aide);
    } else {
        // Never "terminé" alone when something was refused, missing or stopped.
        QString t = (bilan_.interrompu ? T("Opération arrêtée.") : T("Opération terminée avec des refus.")) + QStringLiteral("\n") + comptes;
        // Shows at most five messages: with 8, the first 5 are listed plus a pointer to the log.
        const int n = int(std::min<qsizetype>(bilan_.messages.size(), 5));
        for (int i = 0; i < n; ++i)
            t += QStringLiteral("\n") + bilan_.messages[i];
        if (bilan_.messages.size() > n)
            t += T("\n(la suite dans le journal)");
        MessageJournal(t, TypeMessage::Avertissement, BoutonsMessage::Ok, d_.aide);
    }
}

} // namespace kelvarinth
