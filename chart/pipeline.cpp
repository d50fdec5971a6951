/*
 * Fills a chart record in stages. CalTheme computes positions, retrograde flags and latitudes at
 * the chart instant. When a house system is set, it also computes cusps, Fortune, parts, points
 * and positions from the Ascendant, then glyph levels. CalculeThemeNatal adds speeds and
 * equatorial coordinates on top of that result. CalculeThemeGraphique adds the aspect grids and
 * the transit, secondary and symbolic layers of the working date. The moving-layer helpers run
 * each stage inside EtapeSignalee, so a failing stage is reported under its label and its
 * exception still propagates.
 */
#include "chart/pipeline.h"

#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/parts.h"
#include "calc/timeangles.h"
#include "chart/decale.h"

#include <cmath>
#include <stdexcept>

namespace kelvarinth {

// Only NaN and infinities fail; any finite value passes, whatever its range.
void VerifieInstant(double t)
{
    if (!std::isfinite(t))
        throw std::domain_error("Instant de calcul invalide (" + TexteNombre(t) + ").");
}

namespace {

// The label starts the message, so VerifieAngle(x, "Latitude") throws "Latitude invalide (...)".
void VerifieAngle(double x, const char* quoi)
{
    if (!std::isfinite(x))
        throw std::domain_error(std::string(quoi) + " invalide (" + TexteNombre(x) + ").");
}

// Gathers the two retrograde options (nodes, Lilith) in the form CalPlaBel and CalMobiles take.
OptionsRetro OptionsDu(const ParametresTheme& r)
{
    return OptionsRetro{r.RetroNoeuds, r.RetroLilith};
}

} // namespace

// The per-aspect orbs and the special orb are copied, but `paires` points into `r`, so the result
// must not outlive the settings it came from.
OrbesTheme OrbesDuTheme(const ParametresTheme& r)
{
    OrbesTheme o;
    // Copies NbAspects entries only; the entry at index NbAspects is the single orb the moving
    // grids read in CalculeThemeGraphique.
    for (std::size_t a = 0; a < NbAspects; ++a)
        o.parAspect[a] = r.Orbes[a];
    o.orbeSpe = r.OrbeSpe;
    o.paires = &r.OrbesPaires;
    return o;
}

// Fortune is dropped without houses because it is computed against the first cusp.
ParAstre<bool> AstresCalcules(const Theme& th)
{
    ParAstre<bool> a = th.Reglages.AstresVisibles;
    if (th.Reglages.SystemeMaisons == dmAuc)
        a[plFor] = false;
    return a;
}

void CalTheme(Theme& th)
{
    const ParametresTheme& r = th.Reglages;
    const double t = th.SiecleTheme;
    VerifieInstant(t);

    // 1. Positions into a scratch array; only the requested bodies reach PlBel.
    ParAstre<bool> astres = r.AstresVisibles;
    // Zero-initialised scratch; slots of bodies not requested are never copied, so PlBel keeps
    // whatever it held for them.
    ParAstre<double> zod{};
    CalPlaBel(astres, OptionsDu(r), th.PlLat, th.PlRetro, zod, r.LilithCal, t);
    // Fortune (plFor) is left out here; step 3 derives it from the scratch Moon and Sun and the
    // first cusp.
    for (std::size_t i = plSol; i <= plLil; ++i)
        if (astres[i])
            th.PlBel[i] = zod[i];

    // 2. No houses: no Fortune, parts, points, nor positions from the Ascendant.
    if (r.SystemeMaisons == dmAuc) {
        // Clearing the flag here keeps a Fortune glyph out of DecalePlanetes in step 4.
        astres[plFor] = false;
    } else {
        // 3. Houses and everything that hangs on them.
        VerifieAngle(th.Lieu.Phi, "Latitude");
        VerifieAngle(th.Lieu.Lon, "Longitude");
        const double ramc = CalRAMC(t, th.Lieu.Lon);
        CalMsBel(r.SystemeMaisons, th.MsBel, th.MsAsc, th.Lieu.Phi, ramc);
        // Must follow CalMsBel: Fortune reads the first cusp it has just written.
        if (astres[plFor])
            CalParts(th.PlBel[plFor], zod[plLun], zod[plSol], th.MsBel[msMaison1]);
        // Parts read PlBel including Fortune, so they come after it.
        CalPaBel(th.PlBel, th.MsBel, th.PaBel, r.PartsVisibles, astres);
        CalPtBel(th.PlBel, th.MsBel, th.PtBel, r.PointsVisibles);
        CalPlaAsc(astres, th.PlBel, th.MsBel[msMaison1], th.PlAsc, th.Rapport);
    }

    // 4. Glyph levels.
    DecalePlanetes(astres, th.PlBel, th.PlDecal);
}

// Converts ecliptic to equatorial coordinates for Sun through Pluto only; nodes, Lilith and
// Fortune get no right ascension or declination.
void CalCoordonneesEquatoriales(const LatitudesPlanetes& latitudes, const ParAstre<double>& longitudes,
                                std::array<double, NbPlanetes>& ascensionsDroites,
                                std::array<double, NbPlanetes>& declinaisons)
{
    for (std::size_t i = plSol; i <= plPlu; ++i) {
        const double beta = latitudes[i];
        const double lambda = longitudes[i];
        const double sl = std::sin(lambda);
        const double cl = std::cos(lambda);
        // The Sun's latitude is exactly 0: its sine and cosine need no call. The tangent
        // as the quotient of both differs from tan() by an ulp at most.
        double sb = 0.0, cb = 1.0;
        if (beta != 0.0) {
            sb = std::sin(beta);
            cb = std::cos(beta);
        }
        // cb is cos(beta), positive for any latitude under 90 degrees, so the quotient is finite.
        const double tb = sb / cb;
        // atan only yields (-pi/2, pi/2); the next test moves the result into the other half-turn
        // when needed.
        double alpha = std::atan((sl * CosEps - tb * SinEps) / cl);
        // Example: lambda = 180 degrees, beta = 0 gives cl = -1 and atan close to 0; the product
        // is negative, so alpha becomes -pi, which Centrer then reduces.
        if (cl * cb < 0.0)
            alpha -= kPi;
        ascensionsDroites[i] = Centrer(alpha);
        // Declination is taken directly by asin, so it needs no quadrant correction.
        declinaisons[i] = std::asin(sb * CosEps + cb * SinEps * sl);
    }
}

// CalTheme must run first: the speeds take its retrograde flags, and the coordinates read its
// latitudes and longitudes.
void CalculeThemeNatal(Theme& th)
{
    CalTheme(th);
    // Speeds reuse the retrograde flags CalTheme found at the same instant.
    CalVitessesRetro(AstresCalcules(th), th.PlRetro, th.PlVit, th.Reglages.LilithCal,
                     TVersDateHeure(th.SiecleTheme));
    CalCoordonneesEquatoriales(th.PlLat, th.PlBel, th.PlAD, th.PlDecl);
}

void CalculeThemeGraphique(Theme& th)
{
    CalculeThemeNatal(th);
    const ParametresTheme& r = th.Reglages;
    const AffichageTheme& aff = th.Affichage;
    const ParAstre<bool> calcules = AstresCalcules(th);
    const bool maisons = r.SystemeMaisons != dmAuc;
    const double asc = th.MsBel[msMaison1];
    const double mc = th.MsBel[msMaison10];

    if (aff.AspectsNatal)
        CalGrilleTheme(th.PlBel, asc, mc, calcules, maisons, r.AspectsAvec, r.AspectsVisibles, OrbesDuTheme(r),
                       th.GrilleAsp);

    const bool mobiles = aff.Transits || aff.ProgSec || aff.ProgSym;
    // The working date is converted only when a moving layer is shown; otherwise 0 is left unused.
    const double tTravail = mobiles ? DateHeureVersT(th.DateTravail) : 0.0;
    // One orb, the entry after the per-aspect ones, serves every moving-against-natal grid.
    const double orbe = r.Orbes[NbAspects];

    if (aff.Transits) {
        CalMobiles(r.TransitsVisibles, OptionsDu(r), r.LilithCal, asc, tTravail,
                   Mobiles{th.TrBel, th.TrRetro, th.TrAsc, th.TrDecal}, th.Rapport);
        if (aff.AspectsTransits)
            CalGrilleMobiles(th.TrBel, r.TransitsVisibles, th.PlBel, asc, mc, calcules, maisons, r.AspectsAvec,
                             r.AspectsVisibles, orbe, th.GrilleTra);
    }
    if (aff.ProgSec) {
        // Checked here because TProgresse runs before CalMobiles could check the progressed
        // instant.
        VerifieInstant(tTravail);
        const double tp = TProgresse(tTravail, th.SiecleTheme);
        CalMobiles(r.ProgresVisibles, OptionsDu(r), r.LilithCal, asc, tp,
                   Mobiles{th.PsBel, th.PsRetro, th.PsAsc, th.PsDecal}, th.Rapport);
        if (aff.AspectsProgSec)
            CalGrilleMobiles(th.PsBel, r.ProgresVisibles, th.PlBel, asc, mc, calcules, maisons, r.AspectsAvec,
                             r.AspectsVisibles, orbe, th.GrillePro);
    }
    // The symbolic layer starts from the person's natal instant (Etre.SiecleNatal), not from
    // SiecleTheme.
    if (aff.ProgSym)
        CalProgSym(r.ProgSymVisibles, r.LilithCal, th.Etre.SiecleNatal, tTravail, asc, th.SyBel, th.SyAsc,
                   th.SyDecal, th.Rapport);
}

// Runs each stage under its own EtapeSignalee label. A failure is therefore reported as the stage
// it came from and rethrown, leaving the later stages unrun.
void CalMobiles(const ParAstre<bool>& astres, const OptionsRetro& options, TModeLilith modeLilith,
                double ascendant, double t, Mobiles sortie, RapportTheme* rapport)
{
    ParAstre<double> zod{};
    LatitudesPlanetes lat{};
    EtapeSignalee(rapport, "TFmCalculs.CalMobiles bug CalPlaBel", [&] {
        VerifieInstant(t);
        CalPlaBel(astres, options, lat, sortie.retro, zod, modeLilith, t);
    });
    EtapeSignalee(rapport, "TFmCalculs.CalMobiles bug PlaBel[i] := PlaZod[i]", [&] {
        // Copied unconditionally, unlike CalTheme, so bodies not requested come out as the zeros
        // of `zod`.
        for (std::size_t i = plSol; i <= plLil; ++i)
            sortie.bel[i] = zod[i];
    });
    if (astres[plFor])
        EtapeSignalee(rapport, "TFmCalculs.CalMobiles bug CalParts", [&] {
            // The Ascendant is checked only when Fortune is requested, since the earlier stages do
            // not read it.
            VerifieAngle(ascendant, "Ascendant");
            CalParts(sortie.bel[plFor], zod[plLun], zod[plSol], ascendant);
        });
    EtapeSignalee(rapport, "TFmCalculs.CalMobiles bug CalPlaAsc",
                  [&] { CalPlaAsc(astres, sortie.bel, ascendant, sortie.asc, rapport); });
    EtapeSignalee(rapport, "TFmCalculs.CalMobiles bug DecalePlanetes",
                  [&] { DecalePlanetes(astres, sortie.bel, sortie.decal); });
}

// Reads natal longitudes at t0 with CalLgLt, which sets no retrograde flags, then turns them all
// by one common arc.
void CalProgSym(const ParAstre<bool>& astres, TModeLilith modeLilith, double t0, double t,
                double ascendant, ParAstre<double>& bel, ParAstre<double>& asc, ParAstre<int>& decal,
                RapportTheme* rapport)
{
    // Only longitudes are needed: one pass (retrograde flags play no part here).
    ParAstre<double> zod{};
    LatitudesPlanetes lat{};
    EtapeSignalee(rapport, "TFmCalculs.CalProgSym bug CalPlaBel", [&] {
        VerifieInstant(t0);
        VerifieInstant(t);
        CalLgLt(astres, modeLilith, lat, zod, t0);
    });
    EtapeSignalee(rapport, "TFmCalculs.CalProgSym bug PlaBel[i] := PlaZod[i]", [&] {
        // One degree per year of life, signed and fractional.
        const double arc = AnneesEntre(t, t0) * 0.017453292519943295769;
        for (std::size_t i = plSol; i <= plLil; ++i)
            if (astres[i])
                bel[i] = Centrer(zod[i] + arc);
    });
    if (astres[plFor])
        EtapeSignalee(rapport, "TFmCalculs.CalProgSym bug CalParts", [&] {
            VerifieAngle(ascendant, "Ascendant");
            // Fortune takes the progressed Moon and Sun from `bel`, so the previous stage must
            // have written them.
            CalParts(bel[plFor], bel[plLun], bel[plSol], ascendant);
        });
    EtapeSignalee(rapport, "TFmCalculs.CalProgSym bug CalPlaAsc",
                  [&] { CalPlaAsc(astres, bel, ascendant, asc, rapport); });
    EtapeSignalee(rapport, "TFmCalculs.CalProgSym bug DecalePlanetes",
                  [&] { DecalePlanetes(astres, bel, decal); });
}

// Writes only requested slots, leaving the caller's other values in place.
void CalTraBel(const ParAstre<bool>& astres, TModeLilith modeLilith, double ascendant, double t,
               ParAstre<double>& bel, RapportTheme* rapport)
{
    ParAstre<double> zod{};
    LatitudesPlanetes lat{};
    EtapeSignalee(rapport, "TFmCalculs.CalTraBel bug CalLgLt", [&] {
        VerifieInstant(t);
        CalLgLt(astres, modeLilith, lat, zod, t);
    });
    EtapeSignalee(rapport, "TFmCalculs.CalTraBel bug PlaBel[i] := PlaZod[i]", [&] {
        for (std::size_t i = plSol; i <= plLil; ++i)
            if (astres[i])
                bel[i] = zod[i];
    });
    if (astres[plFor])
        EtapeSignalee(rapport, "TFmCalculs.CalTraBel bug CalParts", [&] {
            VerifieAngle(ascendant, "Ascendant");
            CalParts(bel[plFor], zod[plLun], zod[plSol], ascendant);
        });
}

// A single reported stage that writes straight into the caller's latitude, flag and position
// arrays.
void CalTraRet(const ParAstre<bool>& astres, const OptionsRetro& options, TModeLilith modeLilith,
               double t, LatitudesPlanetes& latitudes, DrapeauxRetro& retro, ParAstre<double>& bel,
               RapportTheme* rapport)
{
    EtapeSignalee(rapport, "TFmCalculs.CalTraRet", [&] {
        VerifieInstant(t);
        CalPlaBel(astres, options, latitudes, retro, bel, modeLilith, t);
    });
}

// Overwrites the chart's part flags from whether it has houses and from the bodies it actually
// computes.
void DisponibiliteParts(Theme& th)
{
    DisponibilitesParts(th.Reglages.SystemeMaisons != dmAuc, AstresCalcules(th), th.Reglages.PartsVisibles);
}

} // namespace kelvarinth
