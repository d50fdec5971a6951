// The plain list of the persons table opened by "&Ouvrir...": the chosen row becomes
// the current person.
#pragma once

#include "shell/etres/resumeetres.h"

#include <QDialog>

class QTableWidget;

namespace kelvarinth {

class TFmListeEtres : public QDialog {
    Q_OBJECT
public:
    // Shows the persons with the row of idCourant selected (the first when absent).
    TFmListeEtres(const QList<LignePersonne>& personnes, qint32 idCourant, QWidget* parent = nullptr);

    // Number of the selected person, 0 when the list is empty.
    qint32 IdChoisi() const;
    // Selects a person's row; false when the list does not hold it.
    bool Positionner(qint32 id);
    QTableWidget* Grille() const { return grille_; }

private:
    QTableWidget* grille_;
};

} // namespace kelvarinth
