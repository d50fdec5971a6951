// The language dialog of the first start: one radio button per language of the
// interface; OK gives the code to store in "Langue".
#pragma once

#include <QDialog>

class QRadioButton;

namespace kelvarinth {

class TFmLangue : public QDialog {
    Q_OBJECT
public:
    // langue: the stored "Langue"; "ENG", "ESP" and "PTG" select their button,
    // anything else "Français".
    explicit TFmLangue(const QString& langue, QWidget* parent = nullptr);
    // "FRA", "ENG", "ESP" or "PTG", after the radio button checked.
    QString Code() const;
    void ChoisirCode(const QString& code);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QRadioButton* boutons_[4];
};

} // namespace kelvarinth
