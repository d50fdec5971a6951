// The legal-time exchange windows: TFmExportHreWinV3 ("Exporter les régimes horaires":
// Zone, ZoneEte, Pays and PaysEte into ExpZone, ExpZoneE, ExpPays and ExpPaysE) and
// TFmImportHreWinV3 ("Importer des régimes horaires", with "Mise à jour :" "Complète"
// or "Ajouter seulement"), the latter also as the version 2 window.
#pragma once

#include "shell/echange/echangebase.h"

class QRadioButton;

namespace kelvarinth {

class TFmEchangeHoraires : public TFmEchangeBase {
    Q_OBJECT
public:
    enum class Sens { Export, Import, ImportVersion2 };
    TFmEchangeHoraires(TMdAstro& md, Sens sens, QWidget* parent = nullptr);

    QRadioButton* Complete() const { return rbComplete_; }
    QRadioButton* AjouterSeulement() const { return rbAjouter_; }

protected:
    BilanEchange Executer(const SuiviEchange& suivi) override;

private:
    Sens sens_;
    QRadioButton* rbComplete_ = nullptr;
    QRadioButton* rbAjouter_ = nullptr;
};

} // namespace kelvarinth
