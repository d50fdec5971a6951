// TFmThsNatalNatal: the natal charts of two persons on one wheel ("Thèmes natals
// superposés", type 43), chart 1 person A, chart 2 person B, each at its natal place.
#pragma once

#include "display/superposes/thsaff.h"

namespace kelvarinth {

// The texts of a chart place: packed latitude and longitude ("48N52 2E20"); a place the
// database could not read shows as stored.
QString TexteLieuTheme(const CoordonneesLieu& lieu);

class TFmThsNatalNatal : public TFmThsAff {
    Q_OBJECT
public:
    TFmThsNatalNatal(const PersonneTheme& a, const PersonneTheme& b, HoteTheme* hote = nullptr,
                     QWidget* parent = nullptr);
};

} // namespace kelvarinth
