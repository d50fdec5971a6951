// The log viewer: the trace log read-only, scrolled to its end, with "Vider..." to
// clear it after a confirmation.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kelvarinth {

class TFmJournal : public QDialog {
    Q_OBJECT
public:
    explicit TFmJournal(QWidget* parent = nullptr);

    // Reads the log again (empty when it cannot be read).
    void Charger();
    QPlainTextEdit* Texte() const { return texte_; }
    QPushButton* BtnVider() const { return btnVider_; }

public slots:
    // Asks "Vider le fichier de suivi des messages et des erreurs?"; on Oui clears
    // the log and shows it again.
    void BtnViderClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AllerALaFin();
    QPlainTextEdit* texte_;
    QPushButton* btnVider_;
};

} // namespace kelvarinth
