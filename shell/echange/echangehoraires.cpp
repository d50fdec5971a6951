/*
 * Builds the legal-time exchange window in one of three directions. Decrit picks the description
 * the shared base frame is built from. For the two import directions the constructor adds an
 * update-mode group to the base's zone. Executer, called by the base once a run is confirmed,
 * sends the converted folder to the export, or to the import with the mode read from that group.
 */
#include "shell/echange/echangehoraires.h"

#include "data/mdastro.h"
#include "settings/nomsreglages.h"

#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Import and ImportVersion2 start from the same import description. Version 2 then changes only
// the object name, the title line and the help context. The export returns a description of its
// own.
TFmEchangeBase::Description Decrit(TFmEchangeHoraires::Sens s)
{
    if (s == TFmEchangeHoraires::Sens::Export)
        return {"FmExportHreWinV3", T("Exporter les régimes horaires"),
                T("Exporter les régimes horaires pour une importation ultérieure."), T("Exporter..."),
                T("Confirmez-vous l'exportation ?"), T("Exportation terminée."), reg::ImpExpHeure, 2011};
    TFmEchangeBase::Description d{"FmImportHreWinV3", T("Importer des régimes horaires"),
                                  T("Importer des régimes horaires pour la version actuelle."), T("Importer..."),
                                  T("Confirmez-vous l'importation?"), T("Importation terminée."), reg::ImpExpHeure, 2014};
    if (s == TFmEchangeHoraires::Sens::ImportVersion2) {
        d.objet = "FmImportHreWinV2";
        d.titre = T("Importer des régimes horaires pour la version 2.");
        d.aide = 2034;
    }
    return d;
}

} // namespace

TFmEchangeHoraires::TFmEchangeHoraires(TMdAstro& md, Sens sens, QWidget* parent)
    : TFmEchangeBase(md, Decrit(sens), parent), sens_(sens)
{
    // The export has no update choice, so rbComplete_ and rbAjouter_ stay null. Executer never
    // reads them on that path.
    if (sens == Sens::Export)
        return;
    auto* g = new QGroupBox(T("Mise à jour :"), this);
    g->setObjectName(QStringLiteral("RgMiseAJour"));
    auto* l = new QVBoxLayout(g);
    rbComplete_ = new QRadioButton(T("Complète"), g);
    rbComplete_->setObjectName(QStringLiteral("RbComplete"));
    rbAjouter_ = new QRadioButton(T("Ajouter seulement"), g);
    rbAjouter_->setObjectName(QStringLiteral("RbAjouterSeulement"));
    // "Complète" starts checked. The two buttons share one group box and are auto-exclusive, so
    // exactly one mode is always selected.
    rbComplete_->setChecked(true);
    l->addWidget(rbComplete_);
    l->addWidget(rbAjouter_);
    Zone()->addWidget(g);
}

BilanEchange TFmEchangeHoraires::Executer(const SuiviEchange& suivi)
{
    // The folder is converted to '/' separators before it reaches the data functions.
    const QString d = QDir::fromNativeSeparators(Dossier());
    if (sens_ == Sens::Export)
        return ExporteHoraires(md_.Base(), d, suivi);
    // Only the import directions reach this line, where the radio buttons exist. "Ajouter
    // seulement" gives AjoutSeulement, anything else gives Complete.
    return ImporteHoraires(md_.Base(), d, rbAjouter_->isChecked() ? ModeHoraires::AjoutSeulement : ModeHoraires::Complete, suivi);
}

} // namespace kelvarinth
