// TFmHeureLocaleTU ("Calcul du Temps Universel depuis une heure locale"): a birth
// before the country's recorded history, in the local mean time of its longitude.
#pragma once

#include "data/legaltime.h"

#include <QDialog>

class QLabel;

namespace kelvarinth {

class TFmHeureLocaleTU : public QDialog {
    Q_OBJECT
public:
    // The conversion must be a local-mean-time outcome with its longitude.
    explicit TFmHeureLocaleTU(const ConversionTU& conversion, QWidget* parent = nullptr);

    Secondes TempsUniversel() const { return ut_; }
    QString TexteDecalage() const;
    QString TexteCorrectif() const;
    QString TexteTempsUniversel() const;

private:
    Secondes ut_ = 0;
    QLabel* lblDecalage_;
    QLabel* lblCorrectif_;
    QLabel* lblTU_;
};

} // namespace kelvarinth
