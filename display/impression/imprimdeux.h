// TFmImprimDeux, "Imprimer deux thèmes sur une seule page": the captions of the open
// chart windows that have a printed page in two lists; the two charts chosen (two
// different windows) are printed side by side on one page, or previewed.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvarinth {

class TFmThmAff;

class TFmImprimDeux : public QDialog {
    Q_OBJECT
public:
    // The windows in the main window's order; those without a printed page are left out.
    explicit TFmImprimDeux(const QList<TFmThmAff*>& fenetres, QWidget* parent = nullptr);

    int NombreFenetres() const { return int(fenetres_.size()); }
    // Chooses entry `i` of the left or right list (tests and the lists' clicks).
    void ChoisirGauche(int i);
    void ChoisirDroite(int i);
    bool ImpressionPossible() const;

public slots:
    void BtnImprimerClick();
    void BtnApercuClick();

private:
    void Actualiser();
    bool Choix(TFmThmAff*& gauche, TFmThmAff*& droite) const;

    QList<QPointer<TFmThmAff>> fenetres_;
    QListWidget* ltGauche_ = nullptr;
    QListWidget* ltDroite_ = nullptr;
    QLabel* lbTitre1_ = nullptr;
    QLabel* lbTitre2_ = nullptr;
    QPushButton* btnImprimer_ = nullptr;
    QPushButton* btnApercu_ = nullptr;
};

} // namespace kelvarinth
