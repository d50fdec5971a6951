// The start-up picture: version, credits, a usage notice and a quotation, in the
// language chosen at the first start. The main window releases it once it is ready.
#pragma once

#include <QIcon>
#include <QWidget>

namespace kelvarinth {

// The program's icon: the ring of the splash picture.
QIcon IconeKelvarinth();

class TFmSplash : public QWidget {
    Q_OBJECT
public:
    // langue: the stored "Langue" code; empty when the value is absent.
    explicit TFmSplash(const QString& langue, QWidget* parent = nullptr);

    enum class LangueTextes { Francais, Anglais, Espagnol };
    // French for "FRA" and when no language is stored, Spanish for "ESP" and "PTG",
    // English for anything else.
    static LangueTextes LanguePour(const QString& langue);
    static QString Notice(LangueTextes l);
    static QString Citation(LangueTextes l);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int anneau_ = 0;  // width of the picture's column
};

} // namespace kelvarinth
