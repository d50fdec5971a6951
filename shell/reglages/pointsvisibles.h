// TFmPointsVisibles ("Astres et aspects visibles sur le thème"): the check lists of the
// bodies, transits, progressions, parts, other points, aspects and aspect partners of
// one chart family. A list that the family does not have is hidden and never written.
// Changed lists are written whole when the family changes and when the dialog hides.
#pragma once

#include "settings/reglagestheme.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace kelvarinth {

class TFmPointsVisibles : public QDialog {
    Q_OBJECT
public:
    enum ListePoints : int { lsTheme, lsTransits, lsProgSec, lsProgSym, lsParts, lsPoints, lsTypes, lsAvec };
    static constexpr int NbListes = 8;

    // typeTheme: the active chart window's type code, -1 when none is active.
    explicit TFmPointsVisibles(int typeTheme = -1, QWidget* parent = nullptr);

    QComboBox* ListeFamille() const { return cbType_; }
    QListWidget* Liste(ListePoints l) const { return listes_[std::size_t(l)]; }
    QGroupBox* Cadre(ListePoints l) const { return cadres_[std::size_t(l)]; }
    QTabWidget* Pages() const { return pages_; }
    QPushButton* BtnDefaut() const { return btnDefaut_; }
    // Whether a family has a list.
    static bool FamilleALaListe(TFamille f, ListePoints l);

public slots:
    void BtnDefautClick();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void Charger();
    void Enregistrer();
    void Coche(ListePoints l, QListWidgetItem* item);

    QComboBox* cbType_ = nullptr;
    QPushButton* btnDefaut_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<QListWidget*, NbListes> listes_{};
    std::array<QGroupBox*, NbListes> cadres_{};
    std::array<bool, NbListes> modifiees_{};
    TFamille famille_ = TFamille::Natal;  // the family the lists show
    int avertissementsSaturne_ = 0;
    int avertissementsParts_ = 0;
};

} // namespace kelvarinth
