// TFmThmNatal: the natal chart window (type 0) of the current person, its moving rings
// at the main window's reference date.
#pragma once

#include "display/fenetres/thmaff.h"

namespace kelvarinth {

struct Etre;

// A person record of the database as a chart takes it.
PersonneTheme PersonneDepuisEtre(const Etre& e);
// Display name: first name, name and pseudonym capitalised.
QString NomAffiche(const PersonneTheme& p);
// "legal (universal)  latitude longitude" of the natal place (legal time only when known).
QString TexteNaissance(const PersonneTheme& p);
// "(universal date-time)  latitude longitude" of a chart's instant and place.
QString TexteInstant(double siecle, const CoordonneesLieu& lieu);

class TFmThmNatal : public TFmThmAff {
    Q_OBJECT
public:
    // The chart of `etre` with the natal settings of the store and the five natal
    // switches of the main window; working date: the host's reference date.
    explicit TFmThmNatal(const PersonneTheme& etre, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

protected:
    // The natal chart family: type 0, or the natal phase charts 1 .. 3 of the cycle that
    // runs from `debutCycle` to `finCycle` (date-times), with their title and status texts.
    TFmThmNatal(const PersonneTheme& etre, int typeTheme, double debutCycle, double finCycle, const QString& titre,
                const QString& barre, HoteTheme* hote, QWidget* parent);
};

} // namespace kelvarinth
