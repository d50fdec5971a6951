// TFmThmEdition ("Correction du thème natal..."): the natal chart of the current person
// with a date and time panel on the right. Every change of the birth date or time (by
// the pickers or the one-day and one-minute arrows) casts the chart again at once;
// "Modifier" writes the corrected universal time back to the person, with a note of the
// change in front of its comment, then the window closes.
#pragma once

#include "display/fenetres/thmaff.h"

class QDateEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

namespace kelvarinth {

class TMdAstro;

class TFmThmEdition : public TFmThmAff {
    Q_OBJECT
public:
    // `md`: where the person is written back (its record is the one of etre.IdEtre).
    TFmThmEdition(const PersonneTheme& etre, TMdAstro* md, HoteTheme* hote = nullptr, QWidget* parent = nullptr);

    QDateEdit* DpNatDate() const { return dpNatDate_; }
    QTimeEdit* DpNatHeure() const { return dpNatHeure_; }
    // The universal time of birth the pickers hold (date-time).
    double TpsUniverselEdite() const;
    // Number of recasts since the window opened.
    int NombreRefontes() const { return refontes_; }

    static constexpr int LargeurPanneau = 113;

public slots:
    // The arrows: -1 (left) or +1 (right) day, minute.
    void UpJourClick(int sens);
    void UpMinuteClick(int sens);
    // Asks, writes the person on Yes, and closes the window in any case.
    void BtnModifClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreerPanneau();
    void PlacerPanneau();
    // Casts the chart for the pickers' date and time.
    void RefondreEdition();
    // Sets the pickers without casting.
    void DefinirPickers(double tpsUniversel);
    // The note put in front of the comment.
    QString BlocCommentaire(const QDateTime& legalAvant, const QDateTime& universelAvant,
                            const QDateTime& universelApres) const;

    TMdAstro* md_;
    int idEtre_;  // the bookmark: the record being corrected
    QWidget* pnBtn_ = nullptr;
    QDateEdit* dpNatDate_ = nullptr;
    QTimeEdit* dpNatHeure_ = nullptr;
    bool miseAJour_ = false;
    int refontes_ = 0;
};

} // namespace kelvarinth
