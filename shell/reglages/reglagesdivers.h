// TFmReglagesDivers ("Réglages divers"): display, printing, print orientation,
// spreadsheet export and new-person options. Every choice is written at once; the
// export folder when the dialog hides.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace kelvarinth {

class TMdAstro;

class TFmReglagesDivers : public QDialog {
    Q_OBJECT
public:
    // md: the database whose classifications are offered (none: the page is disabled).
    explicit TFmReglagesDivers(TMdAstro* md, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    // Choice i of a group of choices by the group's name ("RgDecans", "RgFormat" …).
    QRadioButton* Choix(const QString& groupe, int i) const;
    QCheckBox* CbAvecTheme() const { return cbAvecTheme_; }
    QCheckBox* CbFermer() const { return cbFermer_; }
    QCheckBox* CbRenommer() const { return cbRenommer_; }
    QCheckBox* CbSupprimer() const { return cbSupprimer_; }
    QLineEdit* EdDossier() const { return edDossier_; }
    QComboBox* CbGroupe() const { return cbGroupe_; }
    // Orientation pictures, by group name: "RgImp1", "RgImp2", "RgImpAsp".
    QLabel* Image(const QString& groupe) const;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QButtonGroup* Groupe(QWidget* page, const char* nom, const QString& titre, const QStringList& choix, int coche,
                         QWidget** cadre = nullptr);
    void ActualiserAvecTheme();
    void ActualiserImage(const QString& groupe, bool paysage);
    void ChargerGroupes(TMdAstro* md);

    QTabWidget* pages_ = nullptr;
    QCheckBox* cbAvecTheme_ = nullptr;
    QCheckBox* cbFermer_ = nullptr;
    QCheckBox* cbRenommer_ = nullptr;
    QCheckBox* cbSupprimer_ = nullptr;
    QLineEdit* edDossier_ = nullptr;
    QComboBox* cbGroupe_ = nullptr;
};

} // namespace kelvarinth
