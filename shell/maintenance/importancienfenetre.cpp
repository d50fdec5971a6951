/*
 * One dialog class serves four legacy import formats: TextesDe gives each its texts and help
 * context. The constructor fills the destination list with countries for Vi2 and classifications
 * otherwise. Choosing a file through BtnFichierClick and ChoisirFichier enables Importer.
 * BtnImporterClick reads the chosen entry, runs ImportAncien with callbacks for progress, stopping
 * and warnings, and then shows the outcome. The running import, Annuler and reject share enCours_
 * and arret_, so closing during an import only asks it to stop.
 */
#include "shell/maintenance/importancienfenetre.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tablegroupes.h"
#include "data/tablepays.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kelvarinth {

namespace {

// The texts of one format are its object name, caption, heading, file button text, file dialog
// filter and title, plus its help context number.
struct Textes {
    const char* objet;
    const char* legende;
    const char* titre;
    const char* bouton;
    const char* filtre;
    const char* titreDialogue;
    int aide;
};

Textes TextesDe(GenreAncien g)
{
    switch (g) {
    case GenreAncien::Coo:
        return {"FmImportCooDosV5", "Importer un fichier de coordonnées",
                "Importer des coordonnées depuis un fichier (*.coo) Kelvarinth version 5 pour Dos.", "Fichier à importer...",
                "(*.coo) coordonnées Kelvarinth v5 (*.coo)", "Ouverture d'un fichier coordonnées Kelvarinth v6", 149};
    case GenreAncien::Co2:
        return {"FmImportCooDosV6", "Importer un fichier de coordonnées",
                "Importer des coordonnées depuis un fichier (*.co2) Kelvarinth version 6 pour Dos.", "Fichier à importer...",
                "(*.co2) coordonnées Kelvarinth v6 (*.co2)", "Ouverture d'un fichier coordonnées Kelvarinth v6", 150};
    case GenreAncien::Vi2:
        return {"FmImportLieuDosV6", "Importer un fichier de lieux",
                "Importer des villes depuis un fichier (*.vi2) au format Kelvarinth version 6.", "Ouvrir...",
                "(*.vi2) villes Kelvarinth v6 (*.vi2)", "Ouverture d'un fichier villes Kelvarinth v6", 151};
    case GenreAncien::Vetera:
        // Vetera leaves the switch and uses the final return, as does any value the switch does
        // not list.
        break;
    }
    return {"FmImportCooVetera", "Importer des fichiers de coordonnées",
            "Importer des coordonnées depuis un répertoire contenant des fichiers coordonnées au format Kelvarinth Vetera "
            "sous système Gem sur Atari.",
            "Répertoire des fichiers à importer...", "(*.*) coordonnées Kelvarinth Vetera (*)", "Sélectionnez un fichier quelconque",
            152};
}

} // namespace

TFmImportAncien::TFmImportAncien(TMdAstro& md, GenreAncien genre, QWidget* parent) : QDialog(parent), md_(md), genre_(genre)
{
    const Textes t = TextesDe(genre);
    setObjectName(QString::fromLatin1(t.objet));
    setWindowTitle(QString::fromUtf8(t.legende));
    auto* l = new QVBoxLayout(this);
    auto* titre = new QLabel(QString::fromUtf8(t.titre), this);
    titre->setObjectName(QStringLiteral("LblTitre"));
    titre->setWordWrap(true);
    l->addWidget(titre);

    auto* ligneFichier = new QHBoxLayout;
    btnFichier_ = Bouton(this, "BtnFichier", QString::fromUtf8(t.bouton));
    lblFichier_ = new QLabel(this);
    lblFichier_->setObjectName(QStringLiteral("LblFichier"));
    ligneFichier->addWidget(btnFichier_);
    ligneFichier->addWidget(lblFichier_, 1);
    l->addLayout(ligneFichier);

    // Only Vi2 lists countries, keyed by IdPays as text; the other three formats list
    // classifications, keyed by their integer id.
    const bool lieux = genre == GenreAncien::Vi2;
    auto* lblListe = new QLabel(lieux ? QStringLiteral("Implanter les villes pour le pays suivant :")
                                      : QStringLiteral("Classifier les coordonnées sous :"),
                                this);
    lblListe->setObjectName(QStringLiteral("LblListe"));
    l->addWidget(lblListe);
    liste_ = new QListWidget(this);
    liste_->setObjectName(lieux ? QStringLiteral("DbGridPays") : QStringLiteral("DbGridGroupe"));
    try {
        if (lieux) {
            for (const TablePays::Ligne& p : TablePays(md_).Liste()) {
                auto* it = new QListWidgetItem(p.Nom + QStringLiteral(" (") + p.IdPays + QLatin1Char(')'), liste_);
                it->setData(Qt::UserRole, p.IdPays);
            }
        } else {
            auto* aucune = new QListWidgetItem(QStringLiteral("(aucune)"), liste_);
            // This first entry stores a null QVariant, so BtnImporterClick leaves groupe empty and
            // the coordinates are imported without a classification.
            aucune->setData(Qt::UserRole, QVariant());
            // Column 0 is read as the classification id and column 1 as its label, sorted by
            // label.
            QSqlQuery q = TableGroupes(md_).Liste(TableGroupes::Ordre::Libelle);
            while (q.next()) {
                auto* it = new QListWidgetItem(LitTexte(q.value(1)), liste_);
                it->setData(Qt::UserRole, q.value(0).toInt());
            }
        }
    } catch (const ErreurBase& e) {
        // A database error is only logged: the list keeps the rows added before the failure, and
        // the dialog still opens.
        ErreurJournal(QStringLiteral("[") + objectName() + QStringLiteral(".FormShow] ") + e.texte());
    }
    // Selecting the first row gives an import a destination by default: "(aucune)" for
    // coordinates, the first country for places.
    if (liste_->count() > 0)
        liste_->setCurrentRow(0);
    l->addWidget(liste_, 1);
    if (lieux) {
        lblPays_ = new QLabel(this);
        lblPays_->setObjectName(QStringLiteral("LblPays"));
        l->addWidget(lblPays_);
        auto montre = [this] {
            const QListWidgetItem* it = liste_->currentItem();
            lblPays_->setText(QStringLiteral("dans pays : ") + (it ? it->text() : QString()));
        };
        connect(liste_, &QListWidget::currentRowChanged, this, montre);
        // Called once here so the label matches the row selected above before any change of row.
        montre();
    }

    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("PbImport"));
    // Range 0..1 with value 0 until the first progress callback sets the real total.
    barre_->setRange(0, 1);
    barre_->setValue(0);
    l->addWidget(barre_);
    lblNom_ = new QLabel(this);
    lblNom_->setObjectName(QStringLiteral("LblNom"));
    l->addWidget(lblNom_);

    auto* bas = new QHBoxLayout;
    btnImporter_ = Bouton(this, "BtnImporter", QStringLiteral("Importer..."), QStringLiteral("Démarrer l'importation"));
    btnAnnuler_ = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"), QStringLiteral("Interrompre l'importation"));
    btnFermer_ = Bouton(this, "BtnFermer", QStringLiteral("Fermer"));
    auto* aide = Bouton(this, "BtnAide", QStringLiteral("Aide"));
    // Importer stays off until ChoisirFichier has a non-empty path, and Annuler is on only while
    // an import runs.
    btnImporter_->setEnabled(false);
    btnAnnuler_->setEnabled(false);
    bas->addWidget(btnImporter_);
    bas->addWidget(btnAnnuler_);
    bas->addStretch();
    bas->addWidget(btnFermer_);
    bas->addWidget(aide);
    l->addLayout(bas);
    DefinirContexteAide(this, t.aide);
    connect(aide, &QPushButton::clicked, this, [this] { OuvrirAide(ContexteAide(this)); });
    connect(btnFichier_, &QPushButton::clicked, this, &TFmImportAncien::BtnFichierClick);
    connect(btnImporter_, &QPushButton::clicked, this, &TFmImportAncien::BtnImporterClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &TFmImportAncien::BtnAnnulerClick);
    // Fermer goes through reject, like Escape and the title-bar close.
    connect(btnFermer_, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 480);
}

void TFmImportAncien::reject()
{
    // While an import runs, closing only sets arret_, which the import sees at its next s.arret
    // check. The window stays open and must be closed again afterwards.
    if (enCours_) {
        arret_ = true;
        return;
    }
    QDialog::reject();
}

void TFmImportAncien::BtnFichierClick()
{
    const Textes t = TextesDe(genre_);
    // The file dialog starts in the last folder stored under ImportExp, or at the root when none
    // is stored.
    const QString depart = TFmReg().LireChaine(reg::CleRacine, reg::ImportExp, QDir::rootPath());
    const QString f = QFileDialog::getOpenFileName(this, QString::fromUtf8(t.titreDialogue), depart, QString::fromUtf8(t.filtre));
    if (!f.isEmpty())
        ChoisirFichier(f);
}

void TFmImportAncien::ChoisirFichier(const QString& chemin)
{
    const QFileInfo i(chemin);
    // For Vetera a chosen file stands for its folder: picking /a/b/f gives fichier_ /a/b, while a
    // folder is kept as it is. The other formats keep the full file path.
    fichier_ = genre_ == GenreAncien::Vetera && !i.isDir() ? i.absolutePath() : i.absoluteFilePath();
    // ImportExp always receives a folder: the chosen one itself, or the folder of the chosen file.
    TFmReg().EcrireChaine(reg::CleRacine, reg::ImportExp, QDir::toNativeSeparators(i.isDir() ? i.absoluteFilePath() : i.absolutePath()));
    lblFichier_->setText(QDir::toNativeSeparators(fichier_));
    btnImporter_->setEnabled(!fichier_.isEmpty());
}

void TFmImportAncien::Boite(const QString& texte, TypeMessage type)
{
    // Already logged by the import: shown only.
    if (Messagerie* m = MessagerieCourante())
        m->Afficher(texte, type, BoutonsMessage::Ok, 0);
}

void TFmImportAncien::Avertir(const QString& texte)
{
    // Once the user answers No, later warnings of this import are dropped. BtnImporterClick sets
    // the flag back to true at each start.
    if (!afficherErreurs_)
        return;
    Messagerie* m = MessagerieCourante();
    if (!m)
        return;
    const ReponseMessage r = m->Afficher(texte + QStringLiteral("\n\n") + QStringLiteral("Afficher les prochaines erreurs éventuelles?"),
                                         TypeMessage::Avertissement, BoutonsMessage::OuiNon, 0);
    // "Tous" counts as Yes. Any other answer turns the warnings off for the rest of this import.
    afficherErreurs_ = r == ReponseMessage::Oui || r == ReponseMessage::Tous;
}

void TFmImportAncien::BtnImporterClick()
{
    // Re-entry guard: s.arret runs processEvents, which can deliver another click while an import
    // is running.
    if (enCours_ || fichier_.isEmpty())
        return;
    if (MessageJournal(QStringLiteral("Confirmez-vous l'importation?"), TypeMessage::Confirmation, BoutonsMessage::OuiNon)
        != ReponseMessage::Oui)
        return;
    enCours_ = true;
    arret_ = false;
    afficherErreurs_ = true;
    // Only Annuler stays usable during the import; the others would change the file or close the
    // window under it.
    for (QPushButton* b : {btnFichier_, btnImporter_, btnFermer_})
        b->setEnabled(false);
    btnAnnuler_->setEnabled(true);

    // groupe stays empty for "(aucune)" or when no row is current, and pays stays empty for every
    // format except Vi2.
    std::optional<qint32> groupe;
    QString pays;
    if (const QListWidgetItem* it = liste_->currentItem()) {
        if (genre_ == GenreAncien::Vi2)
            pays = it->data(Qt::UserRole).toString();
        else if (!it->data(Qt::UserRole).isNull())
            groupe = it->data(Qt::UserRole).toInt();
    }
    SuiviImportAncien s;
    s.progression = [this](qint64 fait, qint64 total, const QString& nom) {
        // QProgressBar takes int, so the total is kept between 1 and INT_MAX. A total of 0 gives
        // the range 0..1, and fait is clamped into that range.
        barre_->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        barre_->setValue(int(std::clamp<qint64>(fait, 0, barre_->maximum())));
        lblNom_->setText(nom);
    };
    // Events go through before each record, so that "Annuler" is heard.
    s.arret = [this] {
        QApplication::processEvents();
        return arret_;
    };
    s.avertissement = [this](const QString& t) { Avertir(t); };
    ImportAncien import(md_);
    // Vetera imports every file of a folder and takes no country; the other formats import one
    // file.
    bilan_ = genre_ == GenreAncien::Vetera ? import.ImporteDossierVetera(fichier_, groupe, s)
                                           : import.ImporteFichier(genre_, fichier_, groupe, pays, s);
    // An error outranks the empty-input message; "Importation terminée" shows only when neither is
    // set.
    if (!bilan_.erreur.isEmpty())
        Boite(bilan_.erreur, TypeMessage::Erreur);
    else if (!bilan_.vide.isEmpty())
        Boite(bilan_.vide, TypeMessage::Avertissement);
    else
        lblNom_->setText(QStringLiteral("Importation terminée"));
    // The count of ignored records, once, at the end.
    if (bilan_.ignores > 0)
        Boite(TexteLignesIgnorees(bilan_.ignores), TypeMessage::Avertissement);
    // Everything is put back for the next run. arret_ is cleared so that a late Annuler does not
    // stop the next import at once.
    barre_->setValue(0);
    for (QPushButton* b : {btnFichier_, btnImporter_, btnFermer_})
        b->setEnabled(true);
    btnAnnuler_->setEnabled(false);
    arret_ = false;
    enCours_ = false;
}

} // namespace kelvarinth
