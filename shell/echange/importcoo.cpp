/*
 * Person import window for the current format and three earlier ones. Decrit adapts the base
 * description to the format. The constructor adds "Ignorer contenu fichier" with a classification
 * list filled from the groups table. The base calls Refus before confirming, and it looks for the
 * format's own file. Executer gathers the format, the model person and any imposed group into
 * OptionsImportEtres and calls ImporteEtres.
 */
#include "shell/echange/importcoo.h"

#include "data/dberror.h"
#include "data/echange/paradox.h"
#include "data/mdastro.h"
#include "data/tablegroupes.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "widgets/fabriques.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Actuel keeps the base values. Version2 and Version1b change the object name, title, folder
// settings value and help context. Version1 also changes the caption. Version1 and Version1b share
// the same help context.
TFmEchangeBase::Description Decrit(FormatEtres f)
{
    TFmEchangeBase::Description d{"FmImportCooWinV3", T("Importer des coordonnées"),
                                  T("Importer des coordonnées provenant de la version actuelle."), T("Importer..."),
                                  T("Confirmez-vous l'importation?"), T("Importation terminée."), reg::ImpExpCoord, 2013};
    switch (f) {
    case FormatEtres::Actuel: break;
    case FormatEtres::Version2:
        d.objet = "FmImportCooWinV2";
        d.titre = T("Importer des coordonnées provenant de la version 2.");
        d.valeurDossier = reg::ImportExp;
        d.aide = 2033;
        break;
    case FormatEtres::Version1b:
        d.objet = "FmImportCooWinV1b";
        d.titre = T("Importer des coordonnées provenant de la version 1b (de 1.01.22 à+)");
        d.valeurDossier = reg::ImportExp;
        d.aide = 153;
        break;
    case FormatEtres::Version1:
        d.objet = "FmImportCooWinV1";
        d.legende = T("Importer des coordonnées depuis le format version 1");
        d.titre = T("Importer des coordonnées depuis des fichiers de la version 1.0 jusqu'à 1.01.21");
        d.valeurDossier = reg::ImportExp;
        d.aide = 153;
        break;
    }
    return d;
}

} // namespace

TFmImportCooWinV3::TFmImportCooWinV3(TMdAstro& md, FormatEtres format, QWidget* parent)
    : TFmEchangeBase(md, Decrit(format), parent), format_(format)
{
    auto* l = new QHBoxLayout;
    l->addWidget(Etiquette(this, "LblClassifier", T("Classifier sous :")));
    cbGroupe_ = new QComboBox(this);
    cbGroupe_->setObjectName(QStringLiteral("DbGridGroupe"));
    // A database failure while listing the groups is logged, not rethrown, so the window still
    // opens, with an empty list.
    try {
        QSqlQuery q = TableGroupes(md_).Liste(TableGroupes::Ordre::Libelle);
        while (q.next())
            cbGroupe_->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const ErreurBase& e) {
        ErreurJournal(TexteErreur("TFmImportCooWinV3.FormShow", e.texte()));
    }
    chkIgnorer_ = new QCheckBox(T("Ignorer contenu fichier"), this);
    chkIgnorer_->setObjectName(QStringLiteral("ChkIgnorerContenu"));
    chkIgnorer_->setChecked(false);
    // The list starts hidden to match the unchecked box. The connection below shows it when the
    // box is checked and hides it again when the box is cleared.
    cbGroupe_->setVisible(false);
    l->addWidget(chkIgnorer_);
    l->addWidget(cbGroupe_, 1);
    Zone()->addLayout(l);
    connect(chkIgnorer_, &QCheckBox::toggled, cbGroupe_, &QWidget::setVisible);
}

QString TFmImportCooWinV3::Refus() const
{
    // The file looked for depends on the format. The search uses the converted folder, while the
    // message shows the folder as typed, worded differently for the current format.
    const QString fichier = FichierFormatEtres(format_);
    const QString dossier = QDir::fromNativeSeparators(Dossier());
    if (!TrouveFichierPx(dossier, fichier).isEmpty())
        return {};
    if (format_ == FormatEtres::Actuel)
        return T("Le fichier à importer \"%1\" est introuvable dans le dossier \"%2").arg(fichier, Dossier());
    return T("Le fichier d'exportation-importation \"%1\" est introuvable dans le répertoire %2").arg(fichier, Dossier());
}

BilanEchange TFmImportCooWinV3::Executer(const SuiviEchange& suivi)
{
    OptionsImportEtres o;
    o.format = format_;
    o.modele = md_.NouvelEtre();
    // A group is imposed only when the box is checked and an entry is selected. An empty list
    // gives index -1 and leaves groupeImpose at its default.
    if (chkIgnorer_->isChecked() && cbGroupe_->currentIndex() >= 0)
        o.groupeImpose = cbGroupe_->currentData().toInt();
    return ImporteEtres(md_.Base(), QDir::fromNativeSeparators(Dossier()), o, suivi);
}

} // namespace kelvarinth
