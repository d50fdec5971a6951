// TFmReglage ("Dimensions et couleurs du thème"): glyph heights, pens of the 27 line
// kinds and the dimensions of the wheel, for the screen or for paper, over a preview of
// the current person's chart drawn by the wheel drawing itself with what the store
// holds. Every change is written at once.
#pragma once

#include "chart/theme.h"
#include "drawing/style.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesdessin.h"

#include <QDialog>
#include <QImage>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTabWidget;

namespace kelvarinth {

class TFmReglage : public QDialog {
    Q_OBJECT
public:
    // The preview shows the chart of `personne` with its transits and progressions at
    // the instant `maintenant` (days since 30 December 1899, universal time).
    TFmReglage(const PersonneTheme& personne, double maintenant, QWidget* parent = nullptr);

    static constexpr int NbDimensions = 14;
    // Value names of the Dimension page, in page order.
    static const std::array<const char*, NbDimensions> NomsDimensions;

    QTabBar* Peripheriques() const { return tbPeripherique_; }
    // Device code of the tab shown: 0 screen, 2 paper.
    int Peripherique() const;
    QTabWidget* Pages() const { return pages_; }
    QSpinBox* UdHauteur(reg::HauteurGlyphe h) const { return udHauteurs_[std::size_t(h)]; }
    QSpinBox* UdTextImp() const { return udTextImp_; }
    QGroupBox* GbTexteImp() const { return gbTexteImp_; }
    QListWidget* ListeTraits() const { return lbxTraits_; }
    QPushButton* BtnCouleurTrait() const { return btnCouleurTrait_; }
    QSpinBox* UdEpaisseur() const { return udEpaisseur_; }
    QComboBox* CbStyle() const { return cbStyle_; }
    QPushButton* BtnAppliquer() const { return btnAppliquer_; }
    QPushButton* BtnDefautTrait() const { return btnDefautTrait_; }
    QPushButton* BtnAnnuler() const { return btnAnnuler_; }
    Trait TraitEnCours() const { return traitEnCours_; }
    QSpinBox* UdDimension(int i) const { return udDimensions_[std::size_t(i)]; }
    QLabel* LbUnite() const { return lbUnite_; }
    QCheckBox* CbMonochrome() const { return cbMonochrome_; }
    QPushButton* BtnDefaut() const { return btnDefaut_; }
    QAction* MniGroupeNature() const { return mniGroupeNature_; }
    QAction* MniGroupeElement() const { return mniGroupeElement_; }
    QMenu* MenuFond() const { return pmFond_; }

    // The preview as it is painted at this size; the labels of that painting.
    QImage Apercu(QSize taille);
    const EtiquettesTheme& EtiquettesApercu() const { return etiquettes_; }
    // The label of the preview painted under a point, or an empty text.
    QString EtiquetteEn(QPoint p) const;

public slots:
    // A colour chosen for a glyph of the preview (its label name): the glyph's group
    // by nature or element takes it when the grouping item is checked.
    void AppliquerCouleurGlyphe(const QString& etiquette, const QColor& c);
    // Background of the screen's charts.
    void AppliquerFond(const QColor& c);
    void FondSysteme();
    void FondParDefaut();
    // The pending pen's colour ("Couleur...").
    void ChoisirCouleurTrait(const QColor& c);
    void BtnAppliquerClick();
    void BtnDefautTraitClick();
    void BtnAnnulerClick();
    void BtnDefautClick();

private:
    friend class ApercuReglage;
    void ChoisirPeripherique();
    void Recharger();
    void ChargerTrait();
    void TraitModifie();
    void DessinerApercu(QPainter& p, QSize taille);
    void DessinerExemple(QPainter& p, QSize taille) const;
    void MenuApercu(QPoint pos);
    QString Cle(const char* base) const;

    Theme th_;
    EtiquettesTheme etiquettes_;
    QTabBar* tbPeripherique_ = nullptr;
    QWidget* pnApercu_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<QSpinBox*, 7> udHauteurs_{};
    std::array<QLabel*, 7> exemples_{};
    QGroupBox* gbTexteImp_ = nullptr;
    QSpinBox* udTextImp_ = nullptr;
    QListWidget* lbxTraits_ = nullptr;
    QPushButton* btnCouleurTrait_ = nullptr;
    QSpinBox* udEpaisseur_ = nullptr;
    QComboBox* cbStyle_ = nullptr;
    QPushButton* btnAppliquer_ = nullptr;
    QPushButton* btnDefautTrait_ = nullptr;
    QPushButton* btnAnnuler_ = nullptr;
    QWidget* pnExemple_ = nullptr;
    Trait traitEnCours_{};
    std::array<QSpinBox*, NbDimensions> udDimensions_{};
    QLabel* lbUnite_ = nullptr;
    QCheckBox* cbMonochrome_ = nullptr;
    QPushButton* btnDefaut_ = nullptr;
    QMenu* pmFond_ = nullptr;
    QAction* mniCouleurFond_ = nullptr;
    QAction* mniFondSysteme_ = nullptr;
    QAction* mniFondDefaut_ = nullptr;
    QAction* mniGroupeNature_ = nullptr;
    QAction* mniGroupeElement_ = nullptr;
};

} // namespace kelvarinth
