// The place exchange windows: TFmExportLieuWinV3 ("Exporter les lieux", every place into
// ExpLieu.DB) and TFmImportLieuWinV3 ("Importer des lieux depuis un fichier"), the latter
// also as the version 2 window, which differs by title and help.
#pragma once

#include "shell/echange/echangebase.h"

namespace kelvarinth {

class TFmEchangeLieux : public TFmEchangeBase {
    Q_OBJECT
public:
    enum class Sens { Export, Import, ImportVersion2 };
    TFmEchangeLieux(TMdAstro& md, Sens sens, QWidget* parent = nullptr);

protected:
    BilanEchange Executer(const SuiviEchange& suivi) override;
    QString Refus() const override;

private:
    Sens sens_;
};

} // namespace kelvarinth
