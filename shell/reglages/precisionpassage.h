// TFmRef_PrecisionPassage ("Précision de calcul des passages"): the step, in days, of
// the passage date searches of the fast and of the slow bodies; each move is stored.
#pragma once

#include <QDialog>

class QLabel;
class QSlider;

namespace kelvarinth {

class TFmRef_PrecisionPassage : public QDialog {
    Q_OBJECT
public:
    explicit TFmRef_PrecisionPassage(QWidget* parent = nullptr);

    QSlider* TbRapide() const { return tbRapide_; }
    QSlider* TbLent() const { return tbLent_; }
    QLabel* LbRapide() const { return lbRapide_; }
    QLabel* LbLent() const { return lbLent_; }

    // "Précision = 1 jour", "Précision = 10 jours".
    static QString Legende(int jours);

private:
    QSlider* tbRapide_ = nullptr;
    QSlider* tbLent_ = nullptr;
    QLabel* lbRapide_ = nullptr;
    QLabel* lbLent_ = nullptr;
};

} // namespace kelvarinth
