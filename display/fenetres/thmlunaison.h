// The charts of the natal lunations (types 11 .. 15): TFmThmLunaison0 for the new moon
// before the birth, TFmThmLunaison1 .. 4 for the next four, each cast for its new moon
// at the natal place, opened from the lunations table with the lunations it lists.
#pragma once

#include "chart/lunaisons.h"
#include "display/fenetres/thmaff.h"

namespace kelvarinth {

class TFmThmLunaison0 : public TFmThmAff {
    Q_OBJECT
public:
    // Valide() is false when the new moon or the reference date is out of the computed
    // dates (shown).
    TFmThmLunaison0(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
    int Lunaison() const { return lunaison_; }

protected:
    TFmThmLunaison0(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, int k, HoteTheme* hote,
                    QWidget* parent);

private:
    int lunaison_;
};

class TFmThmLunaison1 : public TFmThmLunaison0 {
    Q_OBJECT
public:
    TFmThmLunaison1(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
};

class TFmThmLunaison2 : public TFmThmLunaison0 {
    Q_OBJECT
public:
    TFmThmLunaison2(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
};

class TFmThmLunaison3 : public TFmThmLunaison0 {
    Q_OBJECT
public:
    TFmThmLunaison3(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
};

class TFmThmLunaison4 : public TFmThmLunaison0 {
    Q_OBJECT
public:
    TFmThmLunaison4(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote = nullptr,
                    QWidget* parent = nullptr);
};

// The window of lunation k (0 .. 4), for the lunations table's buttons.
TFmThmLunaison0* CreerThemeLunaison(int k, const PersonneTheme& etre, const LunaisonsNatales& lunaisons,
                                    HoteTheme* hote = nullptr, QWidget* parent = nullptr);

} // namespace kelvarinth
