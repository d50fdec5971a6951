// TFmDateRetroDirect, "Rétrograde / Direct": the date at which a body turns retrograde
// or direct, found by the chart window's station search. Closed by its frame.
#pragma once

#include "display/dialogues/elements.h"

#include <QDialog>

class QLabel;

namespace kelvarinth {

class HoteTheme;

class TFmDateRetroDirect : public QDialog {
    Q_OBJECT
public:
    // `etat`: "rétrograde" or "direct".
    TFmDateRetroDirect(const QColor& fond, const GlypheDialogue& glyphe, int pas, double dateHeure,
                       const QString& etat, HoteTheme& hote, QWidget* parent = nullptr);

    QString TexteEtat() const;
    QString TexteDate() const;
    QString TextePrecision() const;
    double DateHeure() const { return date_; }
    QLabel* LigneDate() const { return lbDate_; }

private:
    double date_;
    QLabel* lbEtat_;
    QLabel* lbDate_;
    QLabel* lbPrecision_;
};

} // namespace kelvarinth
