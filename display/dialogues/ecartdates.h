// TFmEcartDates, "Date de passage": the date at which a moving body reaches an aspect to
// a point, found by the chart window's passage search.
#pragma once

#include "display/dialogues/elements.h"

#include <QDialog>

class QLabel;

namespace kelvarinth {

class HoteTheme;

class TFmEcartDates : public QDialog {
    Q_OBJECT
public:
    // `pas`: the search step in days (0 or less: none); `aspect`: display name and glyph.
    TFmEcartDates(const QColor& fond, const GlypheDialogue& source, const GlypheDialogue& cible, int pas,
                  double dateHeure, const QString& ecart, const QString& nomAspect, const GlypheDialogue& aspect,
                  HoteTheme& hote, QWidget* parent = nullptr);

    QString TexteEcart() const;
    QString TexteAspect() const;
    QString GlypheAspect() const;
    QString TexteDate() const;
    QString TextePrecision() const;
    double DateHeure() const { return date_; }
    QLabel* LigneDate() const { return lbDate_; }

private:
    double date_;
    QLabel* lbEcart_;
    QLabel* lbAspectGlyphe_;
    QLabel* lbAspect_;
    QLabel* lbDate_;
    QLabel* lbPrecision_;
};

} // namespace kelvarinth
