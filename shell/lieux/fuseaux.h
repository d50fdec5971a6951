// TFmFuseaux ("Fuseaux horaires"): the time zones and, below, the periods of the
// current zone. Opened from "&Fuseaux..." of the main window.
#pragma once

#include <QDialog>

class QTableView;

namespace kelvarinth {

class CurseurGrille;
class Navigateur;
class TMdAstro;

class TFmFuseaux : public QDialog {
    Q_OBJECT
public:
    explicit TFmFuseaux(TMdAstro& md, QWidget* parent = nullptr);

    CurseurGrille* Zones() const { return zones_; }
    CurseurGrille* Periodes() const { return periodes_; }
    Navigateur* NavZones() const { return navZones_; }
    Navigateur* NavPeriodes() const { return navPeriodes_; }
    QTableView* GrilleZones() const { return grilleZones_; }
    QTableView* GrillePeriodes() const { return grillePeriodes_; }
    // True when no list is being edited.
    bool PeutFermer() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ZoneChange();
    void ActualiserListes();

    TMdAstro& md_;
    CurseurGrille* zones_;
    CurseurGrille* periodes_;
    Navigateur* navZones_;
    Navigateur* navPeriodes_;
    QTableView* grilleZones_;
    QTableView* grillePeriodes_;
};

} // namespace kelvarinth
