// Folder shell/outils/: windows of the Outils menu (calculator, dates, log viewer, mail,
// problem report).
//
// "Calculette astrologique": a longitude typed in decimal degrees, shown as the
// position within its sign and as the whole longitude from 0° Bélier.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelvarinth {

class TFmCalculetteAstro : public QDialog {
    Q_OBJECT
public:
    explicit TFmCalculetteAstro(QWidget* parent = nullptr);

    // The number a text stands for: decimal comma or point, 0 when unreadable.
    static double LireValeur(const QString& texte);

    QLineEdit* EdValeur() const { return edValeur_; }
    QString TexteDansSigne() const;
    QString TexteDepuisBelier() const;

private slots:
    void EdValeurChange(const QString& texte);

private:
    QLineEdit* edValeur_;
    QLabel* lbDansSigne_;
    QLabel* lbDepuisBelier_;
};

} // namespace kelvarinth
