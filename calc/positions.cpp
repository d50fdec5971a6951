#include "calc/positions.h"

#include "calc/moon.h"
#include "calc/planets.h"
#include "calc/sun.h"
#include "calc/timeangles.h"

namespace kelvarinth {

namespace {

// One pass at T. Without `avecLatitudes` the latitude slots are neither computed nor written
// (the second pass of the retrograde test, the passes of the speeds: nothing reads them). The planets' angles and
// positions are kept in `planetes`; with `proche` (a pass over the same planets at most a day
// away) they are obtained by turning that pass's angles.
void Passe(const AstresDemandes& astres, TModeLilith modeLilith, LatitudesPlanetes& latitudes,
           ParAstre<double>& longitudes, double t, bool avecLatitudes, ArgumentsPlanetes& planetes,
           const ArgumentsPlanetes* proche)
{
    // Always: the planets need its rectangular coordinates, corrected Lilith its longitude,
    // the Moon and Mars its mean anomaly.
    AnglesSoleil anglesSoleil;
    const PositionSoleil soleil = CalSoleil(t, anglesSoleil);

    if (astres[plLun] && avecLatitudes) {
        const PositionLune lune = CalLune(t, anglesSoleil);
        longitudes[plLun] = lune.lambda;
        latitudes[plLun] = lune.beta;
    } else if (astres[plLun] || astres[plFor]) {
        longitudes[plLun] = CalLuneLongitude(t, anglesSoleil);
    }
    bool auMoinsUne = false;
    for (int i = plMer; i <= plPlu; ++i)
        auMoinsUne = auMoinsUne || astres[i];
    if (auMoinsUne) {
        // Mean anomalies common to several series, evaluated once for the whole pass.
        planetes = CalArgumentsPlanetes(t, astres, proche, &anglesSoleil);
        planetes.latitudes = avecLatitudes;
        for (int i = plMer; i <= plPlu; ++i) {
            if (!astres[i])
                continue;
            const PositionGeocentrique p =
                CalPlanete(static_cast<TAstre>(i), planetes, soleil.x, soleil.y);
            longitudes[i] = p.lambda;
            if (avecLatitudes)
                latitudes[i] = p.beta;
        }
    }
    if (astres[plNor] || astres[plSud]) {
        const double nord = CalNoeudNord(t);
        longitudes[plNor] = nord;
        longitudes[plSud] = Centrer(nord + kPi);
    }
    if (astres[plLil])
        longitudes[plLil] = CalLilith(t, modeLilith, soleil.lambda);

    longitudes[plSol] = soleil.lambda;
    if (astres[plSol] && avecLatitudes)
        latitudes[plSol] = soleil.beta;
}

} // namespace

void CalLgLt(const AstresDemandes& astres, TModeLilith modeLilith, LatitudesPlanetes& latitudes,
             ParAstre<double>& longitudes, double t)
{
    ArgumentsPlanetes planetes;
    Passe(astres, modeLilith, latitudes, longitudes, t, true, planetes, nullptr);
}

bool EstRetrograde(double p1, double p2)
{
    const double recul = p1 - p2;
    return (0.0 < recul && recul < FenetreRetro) || (p2 - p1 > FenetreRetro);
}

void CalPlaBel(const AstresDemandes& astres, const OptionsRetro& options,
               LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& longitudes,
               TModeLilith modeLilith, double t)
{
    ArgumentsPlanetes planetes;
    Passe(astres, modeLilith, latitudes, longitudes, t, true, planetes, nullptr);

    retro.fill(false);
    AstresDemandes suivants = astres;
    suivants[plSol] = false;
    suivants[plLun] = false;
    suivants[plFor] = false;
    LatitudesPlanetes latitudesApres{};
    ParAstre<double> apres{};
    // Fifteen minutes later: the planets' angles turned from the first pass.
    ArgumentsPlanetes planetesApres;
    Passe(suivants, modeLilith, latitudesApres, apres, t + PasRetro, false, planetesApres, &planetes);

    for (int i = plMer; i <= plLil; ++i) {
        if (!astres[i])
            continue;
        if ((i == plNor || i == plSud) && !options.retroNoeuds)
            continue;
        if (i == plLil && !options.retroLilith)
            continue;
        retro[IndiceRetro(static_cast<TAstre>(i))] = EstRetrograde(longitudes[i], apres[i]);
    }
}

void CalVitessesRetro(const AstresDemandes& astres, const DrapeauxRetro& retro,
                      ParAstre<double>& vitesses, TModeLilith modeLilith, double dateHeure)
{
    LatitudesPlanetes latitudes{};
    ParAstre<double> avant{};
    ParAstre<double> apres{};
    // The day after from the day before: the planets' angles turned by a day's motion.
    ArgumentsPlanetes planetesAvant, planetesApres;
    Passe(astres, modeLilith, latitudes, avant, DateHeureVersT(DecaleDateHeure(dateHeure, -0.5)), false,
          planetesAvant, nullptr);
    Passe(astres, modeLilith, latitudes, apres, DateHeureVersT(DecaleDateHeure(dateHeure, 0.5)), false,
          planetesApres, &planetesAvant);
    // Fortune against an Ascendant of 0.
    avant[plFor] = Centrer(0.0 + avant[plLun] - avant[plSol]);
    apres[plFor] = Centrer(0.0 + apres[plLun] - apres[plSol]);

    for (int i = plSol; i <= plFor; ++i) {
        if (!astres[i]) {
            vitesses[i] = 0.0;
            continue;
        }
        double v = DistanceAngulaire(avant[i], apres[i]);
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
    CalPlaBel(astres, options, latitudes, retro, longitudes, modeLilith,
              DateHeureVersT(dateHeure));
    CalVitessesRetro(astres, retro, vitesses, modeLilith, dateHeure);
}

void CalEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                     std::array<double, NbPlanetes>& ascensionsDroites,
                     std::array<double, NbPlanetes>& declinaisons)
{
    for (std::size_t i = plSol; i <= plPlu; ++i) {
        ascensionsDroites[i] = AscensionDroite(latitudes[i], longitudes[i]);
        declinaisons[i] = Declinaison(latitudes[i], longitudes[i]);
    }
}

} // namespace kelvarinth
