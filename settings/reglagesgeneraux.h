// General settings with more to them than a value and a default: enumerated texts,
// values restored by deletion, the export folder, the inspector's tabs and the list
// of recently opened persons. Plain values are read with TFmReg::Lire(reg::X).
#pragma once

#include "calc/enums.h"
#include "settings/fmreg.h"

#include <QString>

#include <array>
#include <vector>

namespace kelvarinth {

// Alignment of the wheel ("Orientation").
enum TOrientation : int { orAsc, orBel, orMil };
// Superposed charts ("SuperStyle", "SuperDispo").
enum TSuperStyle : int { ssExt, ssInt };
enum TSuperDispo : int { sdInt, sdExt };

// Enumerated texts are decoded by exact comparison with their identifiers; any other
// text gives the default code (and a log line), an absent value the default code.
TOrientation LireOrientation(const TFmReg& reg = {});
TSystemeMaisons LireDomification(const TFmReg& reg = {});
TModeRepartition LireRepartition(const TFmReg& reg = {});
TModeLilith LireLilithCal(const TFmReg& reg = {});
TSuperStyle LireSuperStyle(const TFmReg& reg = {});
TSuperDispo LireSuperDispo(const TFmReg& reg = {});

// Writers: the default code deletes the value where the store says so ("Orientation",
// "LilithCal", "SuperStyle", "SuperDispo"); "Domification" and "Repartition" write every
// valid code. A code outside the list deletes the value.
bool EcrireOrientation(int code, const TFmReg& reg = {});
bool EcrireDomification(int code, const TFmReg& reg = {});
bool EcrireRepartition(int code, const TFmReg& reg = {});
bool EcrireLilithCal(int code, const TFmReg& reg = {});
bool EcrireSuperStyle(int code, const TFmReg& reg = {});
bool EcrireSuperDispo(int code, const TFmReg& reg = {});

// Booleans kept only while true: writes "1" for true, deletes the value for false.
// Used for "ThmAvecDecan", "GraphStatique", "ThmSansCadre", "DimAspImpDemi",
// "Imp1ThmPay", "Imp2ThmPor", "ImpAspPay", "FmOrbesWsMax", "InspecVis", "InspecGch".
bool EcrireVraiOuSupprimer(const ReglageBooleen& r, bool valeur, const TFmReg& reg = {});

// "ExpExcelPath": the stored folder, else the user's documents folder.
QString LireExpExcelPath(const TFmReg& reg = {});
// "InspecWidth": at least 30 pixels.
qint32 LireInspecWidth(const TFmReg& reg = {});

// Dates α, γ, ω ("DateAlpha", "DateGamma", "DateOmega"), indexed 0, 1, 2.
std::array<double, 3> LireDatesReference(const TFmReg& reg = {});

// "Inspec/Onglets": position of each tab (index = tab in the built-in order of
// reg::Onglets). Positions that are not a permutation of 0..7 give the built-in order
// and a log line.
std::array<int, 8> LireOrdreOnglets(const TFmReg& reg = {});
bool EcrireOrdreOnglets(const std::array<int, 8>& positions, const TFmReg& reg = {});

// "Reouvrir": recently opened persons, oldest first.
struct EntreeReouvrir {
    QString nom;    // display name
    QString sexe;   // "M", "F" or empty
    qint32 numero;  // person identifier
    friend bool operator==(const EntreeReouvrir&, const EntreeReouvrir&) = default;
};
// Entries 0, 1, … up to the first whose number is missing, negative or unreadable
// (at most 10).
std::vector<EntreeReouvrir> LireReouvrir(const TFmReg& reg = {});
// Writes entry k (0..9); false for another k or a refused write.
bool EcrireEntreeReouvrir(int k, const EntreeReouvrir& entree, const TFmReg& reg = {});
// Deletes the 30 values (the list is not kept from one run to the next).
bool SupprimerReouvrir(const TFmReg& reg = {});

} // namespace kelvarinth
