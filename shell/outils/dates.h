// "Gestion des dates": the reference dates Alpha, Gamma and Oméga, each written back
// at once when edited, the clock, and the choice of the date the main window uses
// for transits and progressions.
#pragma once

#include "shell/cadre/fmcal.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QTimeEdit;
class QTimer;

namespace kelvarinth {

// The reference the main window uses (its SourceDate).
enum TSourceDate : int { daHorloge = 0, daAlpha = 1, daGamma = 2, daOmega = 3 };

// Earliest date a date picker accepts, as the database does.
QDate DateMiniSaisie();
// A date picker in the long French date format whose range starts at DateMiniSaisie.
void PreparerSaisieDate(QDateEdit* saisie);

class TFmDates : public QDialog {
    Q_OBJECT
public:
    TFmDates(TFmCal& cal, int sourceDate, QWidget* parent = nullptr);

    // The reference chosen with the four buttons (TSourceDate).
    int Source() const;
    void ChoisirSource(int source);

    QDateEdit* SaisieDate(TDateReference d) const { return dates_[d]; }
    QTimeEdit* SaisieHeure(TDateReference d) const { return heures_[d]; }
    QLabel* Horloge() const { return lbHorloge_; }
    // Refreshes the clock line.
    void AfficherHorloge();

    // Name of a reference ("Horloge", "Alpha", "Gamma", "Oméga").
    static QString NomSource(int source);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void SaisieChangee(TDateReference d);
    void Recharger(TDateReference d);

    TFmCal& cal_;
    QDateEdit* dates_[3];
    QTimeEdit* heures_[3];
    QLabel* lbHorloge_;
    QButtonGroup* choix_;
    QTimer* minuterie_;
};

} // namespace kelvarinth
