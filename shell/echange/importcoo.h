// TFmImportCooWinV3 ("Importer des coordonnées"): persons and their events from
// ExpEtre2.DB and ExpVie2.DB; built with another format it is the import of the tables
// of the earlier Windows editions (versions 1, 1b, 2), which differ by caption, title,
// help, file and folder value. "Ignorer contenu fichier" puts every person under the
// classification chosen in the list.
#pragma once

#include "shell/echange/echangebase.h"

class QCheckBox;
class QComboBox;

namespace kelvarinth {

class TFmImportCooWinV3 : public TFmEchangeBase {
    Q_OBJECT
public:
    explicit TFmImportCooWinV3(TMdAstro& md, FormatEtres format = FormatEtres::Actuel, QWidget* parent = nullptr);

    QCheckBox* CaseIgnorer() const { return chkIgnorer_; }
    QComboBox* ListeGroupes() const { return cbGroupe_; }

protected:
    BilanEchange Executer(const SuiviEchange& suivi) override;
    QString Refus() const override;

private:
    FormatEtres format_;
    QCheckBox* chkIgnorer_;
    QComboBox* cbGroupe_;
};

} // namespace kelvarinth
