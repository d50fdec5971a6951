// TFmClassification ("Classification des coordonnées"): the classifications of the
// persons in a grid; a title click orders the grid by that column.
#pragma once

#include <QDialog>

class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace kelvarinth {

class TMdAstro;

class TFmClassification : public QDialog {
    Q_OBJECT
public:
    explicit TFmClassification(TMdAstro& md, QWidget* parent = nullptr);

    QSqlQueryModel* Modele() const { return modele_; }
    QLineEdit* EdLibelle() const { return edLibelle_; }
    // Selects a classification; false when the grid does not hold it.
    bool Positionner(qint32 idGroupe);
    qint32 IdCourant() const;

public slots:
    bool BtnAjouterClick();
    bool BtnModifierClick();
    bool BtnSupprimerClick();
    void TrierPar(int colonne);

private:
    void Recharger(qint32 idCible);

    TMdAstro& md_;
    QSqlQueryModel* modele_;
    QTableView* grille_;
    QLineEdit* edLibelle_;
    int colonneTri_ = 1;
};

} // namespace kelvarinth
