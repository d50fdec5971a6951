// TFmEcartAngulaire, "Ecart angulaire": the angular distance between two points of a
// chart, with each point's position in its sign. The chart window measures; this dialog
// only lays the values out.
#pragma once

#include "display/dialogues/elements.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelvarinth {


class TFmEcartAngulaire : public QDialog {
    Q_OBJECT
public:
    struct Point {
        GlypheDialogue glyphe;
        QString signe;     // sign glyph; empty: no sign shown
        QString position;  // degrees and minutes in the sign; may be empty
    };
    // `fleche`: the arrow text; empty keeps the placeholder "...".
    TFmEcartAngulaire(const QColor& fond, const Point& source, const Point& cible, const QString& ecart,
                      const QString& familleSignes, const QString& fleche, QWidget* parent = nullptr);

    QString TexteEcart() const;
    QString TexteFleche() const;
    QString SigneSource() const;
    QString SigneCible() const;
    QString PositionSource() const;
    QString PositionCible() const;
    QString GlypheSource() const;
    QString GlypheCible() const;

private:
    QLabel* lbEcart_;
    QLabel* lbFleche_;
    QLabel* lbSource_;
    QLabel* lbCible_;
    QLabel* lbPosSource_;
    QLabel* lbSgnSource_;
    QLabel* lbPosCible_;
    QLabel* lbSgnCible_;
};

} // namespace kelvarinth
