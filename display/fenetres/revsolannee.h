// TFmRevSolAnnee ("Tracer la révolution d'une année"): the choice of a year among the
// hundred after the birth of the current person, then its solar return window. The
// dialog keeps a copy of the person taken when it opens.
#pragma once

#include "chart/theme.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace kelvarinth {

class HoteTheme;

class TFmRevSolAnnee : public QDialog {
    Q_OBJECT
public:
    // `anneeCourante`: the year the list opens on (0: the clock's year).
    TFmRevSolAnnee(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent = nullptr, int anneeCourante = 0);

    // Entries "y/y+1" for the 100 years after the birth year.
    QListWidget* ListeAnnees() const { return lbAnnees_; }
    // The large label that repeats the chosen entry.
    QString AnneeAffichee() const;
    QString NomAffiche() const;
    // Selects the entry of the year after the current one, ten rows below the top.
    void SelectionInitiale();

public slots:
    // Opens the return of the selected entry's first year, then closes the dialog.
    void BtnTracerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    PersonneTheme etre_;
    HoteTheme* hote_;
    int anneeCourante_;
    int anneeNaissance_;
    QListWidget* lbAnnees_;
    QLabel* lblAnnee_;
    QLabel* lblNom_;
};

} // namespace kelvarinth
