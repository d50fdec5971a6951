// The chart-family choice list shared by the orbs and the visible points dialogs: its
// items in list order and the family each one edits.
#pragma once

#include "settings/reglagestheme.h"

#include <QString>

#include <array>

class QComboBox;
class QWidget;

namespace kelvarinth {

// List order: "Thème natal", "Révolution solaire", "Thème composite", "Comparaison
// thèmes", "Thème progressé", "Révolution lunaire", "Thème mondial".
inline constexpr std::array<TFamille, 7> FamillesListe{TFamille::Natal, TFamille::RevSol, TFamille::Compo,
                                                      TFamille::Compar, TFamille::ThmPro, TFamille::RevLun,
                                                      TFamille::Mondia};
QString LibelleFamille(TFamille f);
// The list, filled, named `nom`, on the family of a chart type code (-1: no chart
// window is active, the natal family).
QComboBox* ListeFamilles(QWidget* parent, const char* nom, int typeTheme);
TFamille FamilleChoisie(const QComboBox* liste);

} // namespace kelvarinth
