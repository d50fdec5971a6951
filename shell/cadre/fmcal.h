// The calculation module as the running program holds it: the three reference dates
// Alpha, Gamma and Oméga, loaded from the store at creation and written through at
// every change. The calculation routines themselves are plain functions (calc/).
#pragma once

#include <QObject>
#include <QString>

namespace kelvarinth {

enum TDateReference : int { drAlpha = 0, drGamma = 1, drOmega = 2 };

class TFmCal : public QObject {
    Q_OBJECT
public:
    // Loads "DateAlpha", "DateGamma", "DateOmega" (1980, 2006, 2040 by default).
    explicit TFmCal(QObject* parent = nullptr);

    double Date(TDateReference d) const { return dates_[d]; }
    double DateAlpha() const { return dates_[drAlpha]; }
    double DateGamma() const { return dates_[drGamma]; }
    double DateOmega() const { return dates_[drOmega]; }
    // Keeps the date and stores it at once.
    void DefinirDate(TDateReference d, double dateHeure);

    // "Alpha", "Gamma", "Oméga".
    static QString NomDate(TDateReference d);

signals:
    void DateChangee(int date);

private:
    double dates_[3];
};

} // namespace kelvarinth
