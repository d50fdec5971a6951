// The animation of a chart's moving rings: the timer, the speed set by the main
// window's speed bar, the signed step of the working date and the range of dates the
// animation runs through. A chart window owns one and answers each tick by redrawing
// its moving rings for the new working date; the two-chart window will own one too.
#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace kelvarinth {

class TAnimationTheme : public QObject {
    Q_OBJECT
public:
    explicit TAnimationTheme(QObject* parent = nullptr);

    bool EnMouvement() const { return mouvement_; }
    int Etat() const;                      // 0 stopped, 1 forward (step >= 0), 2 backward
    int Vitesse() const { return vitesse_; }
    // Speed 1 .. 300: interval (51 - a) * 10 ms up to 50, 10 ms above; step 5 minutes up
    // to 50, times (a - 49) * ((a - 49) div 10 + 1) above; the step keeps its sign.
    void DefinirVitesse(int vitesse);
    double Pas() const { return pas_; }    // days per tick, signed
    int Intervalle() const;                // current timer interval, ms
    // Back to the state of a new window: 5 minutes forward at speed 50.
    void Reinitialiser();

    // Starts in the direction of `sens` (> 0 forward); when already moving only the sign
    // of the step changes. True when the animation has just started.
    bool Demarrer(int sens);
    // Stops the timer; true when it was moving.
    bool Arreter();
    // The timer alone, around a full refresh that keeps the animation going.
    void Suspendre();
    void Reprendre();

    // The working date one step later. At the end of the supported range the date stops
    // on its bound and the answer is false.
    bool Avancer(double& dateHeure) const;

    // Date range the animation runs through: 1 January 1600 to the end of 4000.
    static double DateMini();
    static double DateMaxi();
    static bool DansPlage(double dateHeure);

    // A step as a duration: "5 min", "1 h 50 min", "22 j 16 h" (days with the nearest
    // whole hour); a backward step gets a minus sign.
    static QString TextePas(double jours);

signals:
    void Tick();

private:
    QTimer* tmMvt_;
    bool mouvement_ = false;
    double pas_;
    int vitesse_ = 50;
};

} // namespace kelvarinth
