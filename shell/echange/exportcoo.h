// TFmExportCooWinV3 ("Exporter des coordonnées"): the persons of the person list, of one
// classification when the filter is on, and their events into ExpEtre2.DB and ExpVie2.DB.
#pragma once

#include "shell/echange/echangebase.h"

namespace kelvarinth {

class TFmExportCooWinV3 : public TFmEchangeBase {
    Q_OBJECT
public:
    explicit TFmExportCooWinV3(TMdAstro& md, QWidget* parent = nullptr);

protected:
    BilanEchange Executer(const SuiviEchange& suivi) override;
};

} // namespace kelvarinth
