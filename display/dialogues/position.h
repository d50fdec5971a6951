// TFmPosition, "Position": one glyph of a chart and where it stands in its sign, shown
// when a glyph is dropped on itself.
#pragma once

#include "display/dialogues/elements.h"

#include <QDialog>

class QLabel;

namespace kelvarinth {

class TFmPosition : public QDialog {
    Q_OBJECT
public:
    TFmPosition(const QString& nom, const GlypheDialogue& glyphe, const QString& position,
                const GlypheDialogue& signe, QWidget* parent = nullptr);

    QString TexteNom() const;
    QString TextePosition() const;
    QString TexteSigne() const;

private:
    QLabel* lbNom_;
    QLabel* lbPosition_;
    QLabel* lbSigne_;
};

} // namespace kelvarinth
