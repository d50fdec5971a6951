// Plain transcription of the position and house formulas, kept as the reference of the
// optimised calculation core: every result of calc/ must stay within 1e-9 rad of these.
// Compiled only into a test executable.
#include "literal/literal.h"

#include "calc/timeangles.h"

namespace kelvarinth::literal {

// Fills only the slots of the requested bodies, except the Sun's longitude, which is always
// written; latitude slots of unrequested bodies keep whatever the caller put there.
void CalLgLt(const AstresDemandes& astres, TModeLilith modeLilith, LatitudesPlanetes& latitudes,
             ParAstre<double>& longitudes, double t)
{
    // Always: the planets need its rectangular coordinates, corrected Lilith its longitude.
    const PositionSoleil soleil = literal::CalSoleil(t, true);

    // Fortune is built from the Moon's longitude, so that longitude is computed for either body,
    // but the latitude only for the Moon.
    if (astres[plLun] || astres[plFor]) {
        longitudes[plLun] = literal::CalLuneLongitude(t);
        if (astres[plLun])
            latitudes[plLun] = literal::CalLuneLatitude(t);
    }
    for (int i = plMer; i <= plPlu; ++i) {
        if (!astres[i])
            continue;
        const PositionGeocentrique p =
            literal::CalPlanete(static_cast<TAstre>(i), t, soleil.x, soleil.y);
        longitudes[i] = p.lambda;
        latitudes[i] = p.beta;
    }
    // Either node fills both slots: the South node is the point opposite the North node.
    if (astres[plNor] || astres[plSud]) {
        const double nord = literal::CalNoeudNord(t);
        longitudes[plNor] = nord;
        longitudes[plSud] = Centrer(nord + kPi);
    }
    if (astres[plLil])
        longitudes[plLil] = literal::CalLilith(t, modeLilith, soleil.lambda);

    // Written whether or not the Sun was requested, because Fortune is derived from Moon minus
    // Sun.
    longitudes[plSol] = soleil.lambda;
    if (astres[plSol])
        latitudes[plSol] = soleil.beta;
}

// p1 is the earlier longitude and p2 the later one. A small backward step counts as retrograde,
// e.g. p1 = 1.0 and p2 = 0.99. So does a forward jump larger than FenetreRetro, which is a
// backward step across 0. Equal longitudes give direct.
bool EstRetrograde(double p1, double p2)
{
    const double recul = p1 - p2;
    return (0.0 < recul && recul < FenetreRetro) || (p2 - p1 > FenetreRetro);
}

void CalPlaBel(const AstresDemandes& astres, const OptionsRetro& options,
               LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& longitudes,
               TModeLilith modeLilith, double t)
{
    literal::CalLgLt(astres, modeLilith, latitudes, longitudes, t);

    // Flags of skipped bodies must read as direct.
    retro.fill(false);
    // The Sun, the Moon and Fortune carry no flag, so the later pass leaves them out.
    AstresDemandes suivants = astres;
    suivants[plSol] = false;
    suivants[plLun] = false;
    suivants[plFor] = false;
    LatitudesPlanetes latitudesApres{};
    ParAstre<double> apres{};
    literal::CalLgLt(suivants, modeLilith, latitudesApres, apres, t + PasRetro);

    // Nodes and Lilith keep a direct flag unless their option asks for one.
    for (int i = plMer; i <= plLil; ++i) {
        if (!astres[i])
            continue;
        if ((i == plNor || i == plSud) && !options.retroNoeuds)
            continue;
        if (i == plLil && !options.retroLilith)
            continue;
        retro[IndiceRetro(static_cast<TAstre>(i))] = literal::EstRetrograde(longitudes[i], apres[i]);
    }
}

void CalVitessesRetro(const AstresDemandes& astres, const DrapeauxRetro& retro,
                      ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure)
{
    LatitudesPlanetes latitudes{};
    ParAstre<double> avant{};
    ParAstre<double> apres{};
    // Positions half a day before and after the date, so the difference is the daily motion
    // centred on it.
    literal::CalLgLt(astres, modeLilith, latitudes, avant,
            DateHeureVersT(DecaleDateHeure(dateHeure, -0.5)));
    literal::CalLgLt(astres, modeLilith, latitudes, apres,
            DateHeureVersT(DecaleDateHeure(dateHeure, 0.5)));
    // Fortune against an Ascendant of 0.
    avant[plFor] = Centrer(0.0 + avant[plLun] - avant[plSol]);
    apres[plFor] = Centrer(0.0 + apres[plLun] - apres[plSol]);

    for (int i = plSol; i <= plFor; ++i) {
        // Unrequested bodies get a zero speed rather than a stale value.
        if (!astres[i]) {
            vitesses[i] = 0.0;
            continue;
        }
        double v = DistanceAngulaire(avant[i], apres[i]);
        // The sign comes from the flag, not from the difference, and only for Mercury through
        // Lilith.
        if (i >= plMer && i <= plLil && retro[IndiceRetro(static_cast<TAstre>(i))])
            v = -v;
        vitesses[i] = v;
    }
}

void CalVitesses(const AstresDemandes& astres, const OptionsRetro& options,
                 ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure)
{
    LatitudesPlanetes latitudes{};
    ParAstre<double> longitudes{};
    DrapeauxRetro retro{};
    // Flags are decided at the instant itself, then applied to the motion over the surrounding
    // day.
    literal::CalPlaBel(astres, options, latitudes, retro, longitudes, modeLilith,
              DateHeureVersT(dateHeure));
    literal::CalVitessesRetro(astres, retro, vitesses, modeLilith, dateHeure);
}

void CalEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                     std::array<double, NbPlanetes>& ascensionsDroites,
                     std::array<double, NbPlanetes>& declinaisons)
{
    // Covers the Sun to Pluto whatever was requested, so it reads every latitude slot.
    for (std::size_t i = plSol; i <= plPlu; ++i) {
        ascensionsDroites[i] = AscensionDroite(latitudes[i], longitudes[i]);
        declinaisons[i] = Declinaison(latitudes[i], longitudes[i]);
    }
}

} // namespace kelvarinth::literal
