// TFmSelCodeGns ("Sélection du code GNS"): the countries of the GNS place database,
// in name order, from which the user picks the code of a country.
#pragma once

#include "data/gnsbase.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kelvarinth {

class TFmSelCodeGns : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelCodeGns(const QList<PaysGns>& pays, QWidget* parent = nullptr);

    // Selects a code; false when the list does not hold it.
    bool SelectionnerCode(const QString& code);
    // Selects the first country (in name order) whose name starts with the text,
    // ignoring case; false, and the selection left alone, when none does.
    bool SelectionnerNom(const QString& debut);
    // Code and name of the selected country (empty when none).
    QString Code() const;
    QString Nom() const;
    int NombrePays() const;
    QTableView* Grille() const { return grille_; }
    bool OkActif() const;

public slots:
    void BtnOkClick();

private:
    QStandardItemModel* modele_;
    QTableView* grille_;
    QPushButton* btnOk_;
};

} // namespace kelvarinth
