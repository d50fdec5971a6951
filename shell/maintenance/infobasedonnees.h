// TFmInfoBaseDonnees ("Informations sur les fichiers"): where the main and GNS
// databases live, their versions and how many records each table holds.
#pragma once

#include <QDialog>

class QTableWidget;

namespace kelvarinth {

class TMdAstro;
class TMdGns;

class TFmInfoBaseDonnees : public QDialog {
    Q_OBJECT
public:
    // `gns` may be null (the atlas did not open): its grid then says so.
    TFmInfoBaseDonnees(TMdAstro& md, TMdGns* gns, QWidget* parent = nullptr);

    QTableWidget* GrilleAstro() const { return astro_; }
    QTableWidget* GrilleGns() const { return gns_; }

private:
    QTableWidget* astro_;
    QTableWidget* gns_;
};

} // namespace kelvarinth
