/*
 * Computes the Part of Fortune, the parts and the points of a chart from longitudes the caller has
 * already computed, each result brought back by Centrer. A sign-to-ruler table lets a part read
 * the ruler of a house cusp. A table of needs, checked by Satisfait, decides for both CalPaBel and
 * PartDisponible which parts the computed bodies allow. Slots of paBel and ptBel that are not
 * requested or not allowed keep their old values and are never zeroed.
 */
#include "calc/parts.h"

#include "calc/timeangles.h"

namespace kelvarinth {

namespace {

// Ruler of each sign in sign order, sgBel to sgPoi. The last two signs take Uranus and Neptune and
// no sign takes Pluto, so a ruler lookup can return the longitude of Uranus or Neptune.
constexpr ParSigne<TAstre> kMaitres{plMar, plVen, plMer, plLun, plSol, plMer,
                                    plVen, plMar, plJup, plSat, plUra, plNep};

// What a part needs besides houses.
enum class Besoin { Rien, DixPlanetes, Pluton, Uranus, Neptune, UranusNeptune };

// One need per part in TPart order. DixPlanetes marks exactly the seven parts whose formula reads
// a cusp ruler through r(). The other needs mark parts whose formula names Pluto, Uranus or
// Neptune. The Sun to Saturn are never checked, so their longitudes must be valid whenever a part
// is requested.
constexpr ParPart<Besoin> kBesoins{
    Besoin::Rien,        Besoin::DixPlanetes, Besoin::Rien,        Besoin::Rien,
    Besoin::DixPlanetes, Besoin::Rien,        Besoin::Rien,        Besoin::Rien,
    Besoin::DixPlanetes, Besoin::DixPlanetes, Besoin::DixPlanetes, Besoin::DixPlanetes,
    Besoin::Rien,        Besoin::Pluton,      Besoin::Rien,        Besoin::Rien,
    Besoin::Rien,        Besoin::Rien,        Besoin::Rien,        Besoin::Uranus,
    Besoin::Neptune,     Besoin::Pluton,      Besoin::Uranus,      Besoin::Neptune,
    Besoin::Rien,        Besoin::Rien,        Besoin::Pluton,      Besoin::Neptune,
    Besoin::DixPlanetes, Besoin::UranusNeptune, Besoin::Uranus};

// DixPlanetes requires every flag from plSol to plPlu. Leaving out Pluto alone therefore bars all
// seven ruler-based parts, even though Pluto rules no sign.
bool Satisfait(Besoin b, const ParAstre<bool>& pl)
{
    switch (b) {
    case Besoin::Rien: return true;
    case Besoin::DixPlanetes:
        for (int i = plSol; i <= plPlu; ++i)
            if (!pl[i])
                return false;
        return true;
    case Besoin::Pluton: return pl[plPlu];
    case Besoin::Uranus: return pl[plUra];
    case Besoin::Neptune: return pl[plNep];
    case Besoin::UranusNeptune: return pl[plUra] && pl[plNep];
    }
    // Reached only by a value outside the enumerators, which counts as an unmet need.
    return false;
}

} // namespace

void CalParts(double& fortune, double lune, double soleil, double ascendant)
{
    // Example: ASC 1.0, Moon 2.0 and Sun 0.5 rad give 2.5 before Centrer.
    fortune = Centrer(ascendant + lune - soleil);
}

TAstre MaitreSigne(int signe)
{
    // No range check: signe must be a sign index 0..11, as NumSigne yields.
    return kMaitres[static_cast<std::size_t>(signe)];
}

double MaitreCuspide(double cuspide, const ParAstre<double>& plBel)
{
    // Example: a cusp in the fifth sign (index 4, sgLio) reads plSol, so the Sun's longitude is
    // returned.
    return plBel[MaitreSigne(NumSigne(cuspide))];
}

void CalPaBel(const ParAstre<double>& plBel, const ParMaison<double>& msBel, ParPart<double>& paBel,
              const ParPart<bool>& partsDemandees, const ParAstre<bool>& plCalcules)
{
    const double asc = msBel[msMaison1];
    const double mc = msBel[msMaison10];
    const double sol = plBel[plSol];
    const double lun = plBel[plLun];
    const double mer = plBel[plMer];
    const double ven = plBel[plVen];
    const double mar = plBel[plMar];
    const double jup = plBel[plJup];
    const double sat = plBel[plSat];
    const double ura = plBel[plUra];
    const double nep = plBel[plNep];
    const double plu = plBel[plPlu];
    // Rulers are read only by parts that need all ten planets.
    auto r = [&](int maison) { return MaitreCuspide(msBel[static_cast<std::size_t>(maison)], plBel); };

    // A skipped part keeps whatever paBel held before, so callers must consult the same flags
    // before reading it.
    for (int p = 0; p < static_cast<int>(NbParts); ++p) {
        if (!partsDemandees[p] || !Satisfait(kBesoins[p], plCalcules))
            continue;
        double x = 0.0;
        switch (static_cast<TPart>(p)) {
        case paAme: x = asc + sol - lun; break;
        case paCar: x = asc + r(msMaison10) - sol; break;
        case paVoc: x = mc + lun - sol; break;
        case paPro: x = asc + jup - mar; break;
        case paLia: x = asc + msBel[msMaison5] - r(msMaison5); break;
        case paPas: x = asc + mar - sol; break;
        case paAmo: x = asc + ven - jup; break;
        case paMar: x = asc + msBel[msMaison7] - ven; break;
        case paCh1: x = asc + sol - r(msMaison7); break;
        case paCf1: x = asc + lun - r(msMaison7); break;
        case paCh2: x = asc + sol - r(msMaison9); break;
        case paCf2: x = asc + lun - r(msMaison9); break;
        case paCha: x = asc + ven - lun; break;
        case paMag: x = asc + ven - plu; break;
        case paFid: x = asc + ven - sat; break;
        case paCom: x = asc + mer - sol; break;
        case paCro: x = asc + jup - sol; break;
        case paHar: x = asc + ven - sol; break;
        case paDet: x = asc + sat - sol; break;
        case paInt: x = asc + ura - sol; break;
        case paCla: x = asc + nep - sol; break;
        case paTra: x = asc + plu - sol; break;
        case paAmi: x = asc + lun - ura; break;
        case paIma: x = asc + nep - lun; break;
        case paLit: x = asc + sat - mer; break;
        case paEnt: x = asc + mar - mer; break;
        case paKar: x = asc + sat - plu; break;
        case paDha: x = asc + jup - nep; break;
        case paSpi: x = asc + msBel[msMaison9] - r(msMaison9); break;
        case paEso: x = asc + ura - nep; break;
        case paAst: x = asc + mer - ura; break;
        }
        // Centrer is applied once to the whole sum, so x may lie outside one turn before this
        // line.
        paBel[p] = Centrer(x);
    }
}

bool PartDisponible(TPart part, bool avecMaisons, const ParAstre<bool>& plCalcules)
{
    // CalPaBel does not look at houses; the avecMaisons condition is added only here.
    return avecMaisons && Satisfait(kBesoins[part], plCalcules);
}

void DisponibilitesParts(bool avecMaisons, const ParAstre<bool>& plCalcules, ParPart<bool>& parts)
{
    for (int p = paCar; p < static_cast<int>(NbParts); ++p)
        parts[p] = PartDisponible(static_cast<TPart>(p), avecMaisons, plCalcules);
}

void CalPtBel(const ParAstre<double>& plBel, const ParMaison<double>& msBel, ParPoint<double>& ptBel,
              const ParPoint<bool>& pointsDemandes)
{
    const double asc = msBel[msMaison1];
    if (pointsDemandes[ptZen])
        ptBel[ptZen] = Centrer(msBel[msMaison7] + kDemiPi);
    if (pointsDemandes[ptNad])
        ptBel[ptNad] = Centrer(asc + kDemiPi);
    if (pointsDemandes[ptGai])
        ptBel[ptGai] = Centrer(plBel[plSol] + kPi);
    if (pointsDemandes[ptIll])
        ptBel[ptIll] = Centrer(Centrer(asc + plBel[plLun] - plBel[plSol]) + kPi);
    if (pointsDemandes[ptAsk])
        ptBel[ptAsk] = Centrer(asc + plBel[plLun] - plBel[plSat]);
    if (pointsDemandes[ptRed])
        ptBel[ptRed] = Centrer(plBel[plSol] + plBel[plLun] - asc);
}

} // namespace kelvarinth
