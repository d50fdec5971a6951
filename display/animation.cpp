/*
 * Drives chart animation with one QTimer whose timeout is forwarded as Tick; the owner then moves
 * its working date with Avancer. The speed sets both the timer interval and the size of pas_,
 * while the sign of pas_ holds the direction, so DefinirVitesse keeps the sign and Demarrer only
 * flips it. mouvement_ records whether the animation runs, apart from the timer itself. This lets
 * Suspendre and Reprendre pause the timer around a refresh without losing that state.
 */
#include "display/animation.h"

#include "calc/timeangles.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

namespace {

// Five minutes as a fraction of a day, the unit in which pas_ is counted.
constexpr double CinqMinutes = 5.0 / 1440.0;
constexpr int IntervalleDepart = 10;

} // namespace

TAnimationTheme::TAnimationTheme(QObject* parent) : QObject(parent), pas_(CinqMinutes)
{
    setObjectName(QStringLiteral("AnimationTheme"));
    tmMvt_ = new QTimer(this);
    tmMvt_->setObjectName(QStringLiteral("TmMvt"));
    tmMvt_->setInterval(IntervalleDepart);
    connect(tmMvt_, &QTimer::timeout, this, &TAnimationTheme::Tick);
}

void TAnimationTheme::Reinitialiser()
{
    pas_ = CinqMinutes;
    // 51 - 10 / 10 is speed 50, which gives a 10 ms interval and a 5 minute step.
    DefinirVitesse(51 - IntervalleDepart / 10);
}

void TAnimationTheme::DefinirVitesse(int vitesse)
{
    vitesse_ = std::clamp(vitesse, 1, 300);
    const int a = vitesse_;
    // Example: speed 60 gives a 10 ms interval and a factor of 11 * (11 / 10 + 1) = 22, a step of
    // 110 minutes. Speed 20 gives 310 ms and 5 minutes.
    const int intervalle = a <= 50 ? (51 - a) * 10 : 10;
    const double facteur = a <= 50 ? 1.0 : double(a - 49) * ((a - 49) / 10 + 1);
    pas_ = std::copysign(CinqMinutes * facteur, pas_);
    tmMvt_->setInterval(intervalle);
}

int TAnimationTheme::Intervalle() const
{
    return tmMvt_->interval();
}

int TAnimationTheme::Etat() const
{
    if (!mouvement_)
        return 0;
    return pas_ >= 0 ? 1 : 2;
}

bool TAnimationTheme::Demarrer(int sens)
{
    // The sign is set before the moving check, so a call while the animation is running only
    // reverses the direction.
    pas_ = (sens < 0 ? -1 : 1) * std::fabs(pas_);
    if (mouvement_)
        return false;
    mouvement_ = true;
    DefinirVitesse(vitesse_);
    tmMvt_->start();
    return true;
}

bool TAnimationTheme::Arreter()
{
    tmMvt_->stop();
    const bool etait = mouvement_;
    mouvement_ = false;
    return etait;
}

void TAnimationTheme::Suspendre()
{
    tmMvt_->stop();
}

void TAnimationTheme::Reprendre()
{
    if (mouvement_)
        tmMvt_->start();
}

double TAnimationTheme::DateMini()
{
    return EncodeDateHeure(1600, 1, 1);
}

double TAnimationTheme::DateMaxi()
{
    return EncodeDateHeure(4000, 12, 31, 23, 59, 59);
}

bool TAnimationTheme::DansPlage(double dateHeure)
{
    const double t = DateHeureVersT(dateHeure);
    return std::isfinite(t) && t >= DateHeureVersT(DateMini()) && t <= DateHeureVersT(DateMaxi());
}

bool TAnimationTheme::Avancer(double& dateHeure) const
{
    const double suivante = DecaleDateHeure(dateHeure, pas_);
    if (!DansPlage(suivante)) {
        dateHeure = pas_ >= 0 ? DateMaxi() : DateMini();
        return false;
    }
    dateHeure = suivante;
    return true;
}

QString TAnimationTheme::TextePas(double jours)
{
    if (!std::isfinite(jours))
        return QString();
    // Steps are whole multiples of 5 minutes: round off the binary fraction.
    const long long total = std::llround(std::fabs(jours) * 1440.0);
    QString t;
    auto unite = [](long long v, const char* u) { return QString::number(v) + QLatin1Char(' ') + QLatin1String(u); };
    auto paire = [&](long long a, const char* ua, long long b, const char* ub) {
        return b > 0 ? unite(a, ua) + QLatin1Char(' ') + unite(b, ub) : unite(a, ua);
    };
    if (total >= 1440) {
        // Days and the nearest whole hour.
        const long long heures = std::llround(double(total) / 60.0);
        t = paire(heures / 24, "j", heures % 24, "h");
    } else if (total >= 60) {
        t = paire(total / 60, "h", total % 60, "min");
    } else {
        t = unite(total, "min");
    }
    return (jours < 0 && total > 0 ? QStringLiteral("-") : QString()) + t;
}

} // namespace kelvarinth
