// TFmExportCooText: the persons of the person list (one classification when the filter
// is on) as the rich-text document "Coordonnees.doc" of the chosen folder.
#pragma once

#include "shell/echange/echangebase.h"

namespace kelvarinth {

class TFmExportCooText : public TFmEchangeBase {
    Q_OBJECT
public:
    explicit TFmExportCooText(TMdAstro& md, QWidget* parent = nullptr);

protected:
    BilanEchange Executer(const SuiviEchange& suivi) override;
};

} // namespace kelvarinth
