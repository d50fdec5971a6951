// Per-family settings of a chart: visible bodies, parts and points, aspects drawn,
// aspect partners and orbs, read and written one set or item at a time (the dialogs).
// A chart being created loads them all at once through LireParametresTheme
// (settings/chartsettings.h).
#pragma once

#include "calc/enums.h"
#include "settings/fmreg.h"

#include <QString>

namespace kelvarinth {

enum class TFamille : int { Natal, RevSol, RevLun, Compo, Compar, ThmPro, Mondia };

// Family of a chart type code: 4, 41 RevSol; 5 Compo; 6 Compar; 7, 8, 42 RevLun;
// 9 ThmPro; 17 Mondia; every other code Natal.
TFamille FamillePourType(int typeTheme);
// Last element of the family keys ("Natal", "RevSol", …).
QString NomFamille(TFamille famille);

// Keys of a family.
QString CleAstresVisibles(TFamille f);    // "PointVisible/Astre/" + family
QString CleTransitsVisibles(TFamille f);  // "PointVisible/Transit/" + family
QString CleOrbes(TFamille f);             // "Aspect/Orbe/" + family
QString CleOrbesPaires(TFamille f, TAspect a);  // "Aspect/Orbe/" + family + "/" + "osConjo"…
QString CleAspectsVisibles(TFamille f);   // "Aspect/Visible/" + family
QString CleAspectsAvec(TFamille f);       // "Aspect/Avec/" + family
// Value name of a pair of aspect partners: "avSoleil_avLune".
QString NomPaire(TAstreGrille p, TAstreGrille q);

// Readers of one set, with the factory defaults. Transits of "Compar" are not stored:
// that family reads the defaults.
ParAstre<bool> LireAstresVisibles(TFamille f, const TFmReg& reg = {});
ParAstre<bool> LireTransitsVisibles(TFamille f, const TFmReg& reg = {});
ParAstre<bool> LireProgresVisibles(const TFmReg& reg = {});  // secondary, "Natal" only
ParAstre<bool> LireProgSymVisibles(const TFmReg& reg = {});  // symbolic, "Natal" only
ParPart<bool> LirePartsVisibles(const TFmReg& reg = {});
ParPoint<bool> LirePointsVisibles(const TFmReg& reg = {});
ParAspect<bool> LireAspectsVisibles(TFamille f, const TFmReg& reg = {});
ParAstreGrille<bool> LireAspectsAvec(TFamille f, const TFmReg& reg = {});
ParAspect<qint32> LireOrbes(TFamille f, const TFmReg& reg = {});  // whole degrees
// Special orb of a pair for one aspect, whole degrees: the pair's value when the
// aspect's sub-key holds it, else the aspect's orb of the family.
qint32 LireOrbePaire(TFamille f, TAspect a, TAstreGrille p, TAstreGrille q, const TFmReg& reg = {});

// Writers of one item (the dialogs write each change at once).
bool EcrireAstreVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg = {});
bool EcrireTransitVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg = {});
bool EcrireProgresVisible(TAstre a, bool visible, const TFmReg& reg = {});
bool EcrireProgSymVisible(TAstre a, bool visible, const TFmReg& reg = {});
bool EcrirePartVisible(TPart p, bool visible, const TFmReg& reg = {});
bool EcrirePointVisible(TPointAstro p, bool visible, const TFmReg& reg = {});
bool EcrireAspectVisible(TFamille f, TAspect a, bool visible, const TFmReg& reg = {});
bool EcrireAspectAvec(TFamille f, TAstreGrille p, bool avec, const TFmReg& reg = {});
bool EcrireOrbe(TFamille f, TAspect a, qint32 degres, const TFmReg& reg = {});
bool EcrireOrbePaire(TFamille f, TAspect a, TAstreGrille p, TAstreGrille q, qint32 degres,
                     const TFmReg& reg = {});

} // namespace kelvarinth
