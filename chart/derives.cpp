/*
 * Sets up and computes charts derived from one or two persons or from an instant. Each Init*
 * routine fills the type code, person blocks, chart instant (SiecleTheme, in Julian centuries),
 * place and working date of a Theme; the return routines find their instant by search and fill
 * Annee1/Annee2 from it. Lunar and composite returns read PlBel of a source chart, so that chart
 * must already be computed. InitThemeMondial and CalculeThemeComposite also compute.
 * CalculeComparaison casts two natal charts with shared settings and builds the aspect grid
 * between them.
 */
#include "chart/derives.h"

#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/parts.h"
#include "calc/timeangles.h"
#include "chart/decale.h"
#include "chart/pipeline.h"
#include "chart/revolutions.h"

#include <cmath>
#include <stdexcept>

#include <tuple>

namespace kelvarinth {

int AnneeDeT(double t)
{
    return DecodeDateHeure(TVersDateHeure(t)).annee;
}

void InitThemeNatal(Theme& th, const PersonneTheme& etre, double dateTravail, int typeTheme)
{
    // The chart instant is always the birth instant; dateTravail only becomes the working date
    // used for moving bodies.
    th.TypeTheme = static_cast<std::uint8_t>(typeTheme);
    th.Etre = etre;
    th.SiecleTheme = etre.SiecleNatal;
    th.Lieu = LieuDepuisCoordonnees(etre.Natal);
    th.DateTravail = dateTravail;
}

void InitRevolutionSolaire(Theme& th, const PersonneTheme& etre, double dateTravail)
{
    th.TypeTheme = 4;
    th.Etre = etre;
    th.DateTravail = dateTravail;
    // SiecleTheme must be set before AnneeDeT reads it; Annee2 is always Annee1 + 1, the span the
    // return covers.
    th.SiecleTheme = RevolutionSolaire(etre.SiecleNatal, dateTravail, th.Rapport);
    th.Lieu = LieuDepuisCoordonnees(etre.Residence);
    th.Annee1 = AnneeDeT(th.SiecleTheme);
    th.Annee2 = th.Annee1 + 1;
}

void InitRevolutionSolaireComposite(Theme& th, const Theme& composite, double dateTravail)
{
    th.TypeTheme = 41;
    th.Etre = composite.Etre;
    th.EtreA = composite.EtreA;
    th.EtreB = composite.EtreB;
    th.DateTravail = dateTravail;
    // Reads the composite Sun from composite.PlBel, so the composite must have been computed by
    // CalculeThemeComposite first, or the search starts from stale longitudes.
    th.SiecleTheme = RevolutionSolaireVers(composite.PlBel[plSol], dateTravail, th.Rapport);
    th.Lieu = LieuDepuisCoordonnees(composite.EtreA.Residence);
    th.Annee1 = AnneeDeT(th.SiecleTheme);
    th.Annee2 = th.Annee1 + 1;
}

int TypeRevolutionLunaire(int typeSource)
{
    // Example: a lunar return opened from a composite solar return (41) is itself of type 42, and
    // one opened from a natal chart (0) is of type 7.
    switch (typeSource) {
    case 5:
    case 41:
    case 42:
        return 42;
    case 4:
    case 8:
        return 8;
    default:
        return 7;
    }
}

void InitRevolutionLunaire(Theme& th, const Theme& source, double dateTravail)
{
    // The type is set first because the place choice below tests th.TypeTheme == 42.
    th.TypeTheme = static_cast<std::uint8_t>(TypeRevolutionLunaire(source.TypeTheme));
    th.Etre = source.Etre;
    th.EtreA = source.EtreA;
    th.EtreB = source.EtreB;
    // Keeps the year of the source chart (a solar return's year, for example).
    th.AnneeSource = source.Annee1;
    th.DateTravail = dateTravail;
    th.SiecleTheme = RevolutionLunaire(source.PlBel[plLun], dateTravail, th.Rapport);
    th.Lieu = LieuDepuisCoordonnees(th.TypeTheme == 42 ? source.EtreA.Residence : source.Etre.Residence);
    th.Annee1 = AnneeDeT(th.SiecleTheme);
    th.Annee2 = th.Annee1 + 1;
}

void InitThemeProgresse(Theme& th, const PersonneTheme& etre, double dateTravail)
{
    th.TypeTheme = 9;
    th.Etre = etre;
    th.DateTravail = dateTravail;
    const double tTravail = DateHeureVersT(dateTravail);
    VerifieInstant(tTravail);
    // Whole years of life, each read as one day after birth: 30 years gives SiecleTheme = natal +
    // 30 / 36525 centuries, the natal instant plus 30 days.
    const double n = AnneesEntieresEntre(tTravail, etre.SiecleNatal);
    th.SiecleTheme = etre.SiecleNatal + n / 36525.0;
    th.Lieu = LieuDepuisCoordonnees(etre.Natal);
    // The progressed instant is mapped back to the real date it stands for before its year is
    // taken.
    th.Annee1 = AnneeDeT(TReelDeProgresse(th.SiecleTheme, etre.SiecleNatal));
    th.Annee2 = th.Annee1 + 1;
}

void InitThemeLunaison(Theme& th, const PersonneTheme& etre, const LunaisonsNatales& lunaisons, int k,
                       double dateTravail)
{
    if (k < 0 || k >= static_cast<int>(NbLunaisons))
        throw std::invalid_argument("Numéro de lunaison hors de 0..4.");
    // Example: k = 2 gives type 13.
    th.TypeTheme = static_cast<std::uint8_t>(11 + k);
    th.Etre = etre;
    th.SiecleTheme = lunaisons.nouvellesLunes[k].moment.T;
    th.Lieu = LieuDepuisCoordonnees(etre.Natal);
    th.DateTravail = dateTravail;
}

MomentCycle CalPosCycThoNatal(double dateDebut, TModeLilith modeLilith, RapportTheme* rapport)
{
    // The step label names this stage in the report if anything inside throws; latitudes and
    // retrograde flags are scratch and are dropped.
    return EtapeSignalee(rapport, "TFmCal.CalPosCycThoNatal bug CalPlaBel", [&] {
        ParAstre<bool> astres{};
        astres[plSol] = astres[plLun] = true;
        LatitudesPlanetes lat{};
        DrapeauxRetro retro{};
        ParAstre<double> lon{};
        const double t = DateHeureVersT(dateDebut);
        VerifieInstant(t);
        CalPlaBel(astres, OptionsRetro{}, lat, retro, lon, modeLilith, t);
        return MomentCycle{t, lon[plSol], lon[plLun]};
    });
}

void CalPosCycAppNatal(Theme& th)
{
    // CycleDebut and CycleFin must be set before this call; InitThemePhaseNatale sets them just
    // before calling it.
    const double tDebut = DateHeureVersT(th.CycleDebut);
    const double tFin = DateHeureVersT(th.CycleFin);
    auto moment = [&](double t, const char* etape) {
        return EtapeSignalee(th.Rapport, etape, [&] {
            ParAstre<bool> astres{};
            astres[plSol] = astres[plLun] = true;
            LatitudesPlanetes lat{};
            DrapeauxRetro retro{};
            ParAstre<double> lon{};
            VerifieInstant(t);
            CalPlaBel(astres, OptionsRetro{}, lat, retro, lon, th.Reglages.LilithCal, t);
            return MomentCycle{t, lon[plSol], lon[plLun]};
        });
    };
    th.PhCycleDeb = moment(tDebut, "TFmCal.CalPosCycAppNatal bug CalPlaBel phCycleDeb");
    // The middle moment is halfway in time: cycle bounds at 0.20 and 0.21 centuries give 0.205.
    th.PhCycleMil = moment(tDebut + (tFin - tDebut) / 2.0, "TFmCal.CalPosCycAppNatal bug CalPlaBel phCycleMil");
    th.PhCycleFin = moment(tFin, "TFmCal.CalPosCycAppNatal bug CalPlaBel phCycleFin");
}

void InitThemePhaseNatale(Theme& th, const PersonneTheme& etre, int typeTheme, double debutCycle,
                          double finCycle, double dateReference)
{
    if (typeTheme < 1 || typeTheme > 3)
        throw std::invalid_argument("Type de thème de phase hors de 1..3.");
    // Settings must already be loaded: type 2 reads th.Reglages.LilithCal below.
    InitThemeNatal(th, etre, typeTheme == 1 ? debutCycle : dateReference, typeTheme);
    th.CycleDebut = debutCycle;
    th.CycleFin = finCycle;
    if (typeTheme == 2)
        th.PhCycleTho = CalPosCycThoNatal(debutCycle, th.Reglages.LilithCal, th.Rapport);
    else if (typeTheme == 3)
        CalPosCycAppNatal(th);
}

bool InitThemeMondial(Theme& th, double dateTravail, bool resynchronisation)
{
    try {
        // All changes go to a copy, so an exception anywhere in setup or computation leaves th
        // untouched.
        Theme nouveau = th;
        nouveau.TypeTheme = 17;
        nouveau.DateTravail = dateTravail;
        // The person block also carries the instant, as TU and natal century, so code reading it
        // sees this instant.
        nouveau.Etre.TpsUniversel = dateTravail;
        nouveau.SiecleTheme = DateHeureVersT(dateTravail);
        VerifieInstant(nouveau.SiecleTheme);
        nouveau.Etre.SiecleNatal = nouveau.SiecleTheme;
        nouveau.Lieu = LieuDepuisCoordonnees(CoordonneesLieu{"0000", true, "00000", true, {}, {}});
        // No houses and no Fortune, whatever the settings say.
        nouveau.Reglages.SystemeMaisons = dmAuc;
        nouveau.Reglages.AstresVisibles[plFor] = false;
        nouveau.Reglages.TransitsVisibles[plFor] = false;
        CalculeThemeGraphique(nouveau);
        // The chart is replaced only once the computation has succeeded.
        th = std::move(nouveau);
        return true;
    } catch (...) {
        SignalerEchec(th.Rapport, std::string(resynchronisation ? "[TFmThmMondial.ReInitCoord] "
                                                                : "[TFmThmMondial.InitCoord] ")
                                      + MessageException(std::current_exception()));
        return false;
    }
}

void InitThemeComposite(Theme& th, const PersonneTheme& a, const PersonneTheme& b, double dateTravail)
{
    // No instant is set: a composite has none of its own and each person is computed at their own
    // birth.
    th.TypeTheme = 5;
    th.EtreA = a;
    th.EtreB = b;
    th.LieuA = LieuDepuisCoordonnees(a.Natal);
    th.LieuB = LieuDepuisCoordonnees(b.Natal);
    th.DateTravail = dateTravail;
}

namespace {

// One person of a composite: positions and houses, no parts or points.
struct ComposantComposite {
    ParAstre<double> lon{};
    ParMaison<double> ms{};
    ParMaison<double> msAsc{};
};

ComposantComposite CalComposant(const PersonneTheme& p, const LieuTheme& lieu, const ParAstre<bool>& astres,
                                const ParametresTheme& r)
{
    ComposantComposite c;
    VerifieInstant(p.SiecleNatal);
    LatitudesPlanetes lat{};
    // A copy: the caller's flags are not changed.
    ParAstre<bool> demandes = astres;
    // Fortune of the composite comes from the composite Sun and Moon.
    if (demandes[plFor])
        demandes[plLun] = true;
    // Latitudes are computed but not kept.
    CalLgLt(demandes, r.LilithCal, lat, c.lon, p.SiecleNatal);
    if (r.SystemeMaisons != dmAuc) {
        CalMsBel(r.SystemeMaisons, c.ms, c.msAsc, lieu.Phi, CalRAMC(p.SiecleNatal, lieu.Lon));
    }
    return c;
}

} // namespace

void CalculeThemeComposite(Theme& th)
{
    const ParametresTheme& r = th.Reglages;
    const bool maisons = r.SystemeMaisons != dmAuc;
    const ParAstre<bool> astres = AstresCalcules(th);

    const ComposantComposite a = CalComposant(th.EtreA, th.LieuA, astres, r);
    const ComposantComposite b = CalComposant(th.EtreB, th.LieuB, astres, r);

    if (maisons) {
        // Cusps relative to the Ascendant, the first being 0, are averaged person by person; the
        // absolute cusps are then rebuilt from the composite Ascendant so they keep the averaged
        // spacing.
        th.MsAsc[0] = 0.0;
        for (std::size_t k = 1; k < NbMaisons; ++k)
            th.MsAsc[k] = PointMilieu(a.msAsc[k], b.msAsc[k]);
        const double asc = PointMilieu(a.ms[msMaison1], b.ms[msMaison1]);
        for (std::size_t k = 0; k < NbMaisons; ++k)
            th.MsBel[k] = Centrer(asc + th.MsAsc[k]);
    }
    // The composite Ascendant, used for positions from the Ascendant, Fortune and both grids.
    const double asc = th.MsBel[msMaison1];

    // Bodies: midpoints on the shorter arc; the South node opposite the composite North node.
    for (std::size_t i = plSol; i <= plNor; ++i)
        if (astres[i])
            th.PlBel[i] = PointMilieu(a.lon[i], b.lon[i]);
    if (astres[plSud])
        th.PlBel[plSud] = Centrer(PointMilieu(a.lon[plNor], b.lon[plNor]) + kPi);
    if (astres[plLil])
        th.PlBel[plLil] = PointMilieu(a.lon[plLil], b.lon[plLil]);
    if (astres[plFor])
        CalParts(th.PlBel[plFor], PointMilieu(a.lon[plLun], b.lon[plLun]),
                 PointMilieu(a.lon[plSol], b.lon[plSol]), asc);

    if (maisons)
        CalPlaAsc(astres, th.PlBel, asc, th.PlAsc, th.Rapport);
    DecalePlanetes(astres, th.PlBel, th.PlDecal);

    if (th.Affichage.AspectsNatal)
        CalGrilleTheme(th.PlBel, asc, th.MsBel[msMaison10], astres, maisons, r.AspectsAvec, r.AspectsVisibles,
                       OrbesDuTheme(r), th.GrilleAsp);
    if (th.Affichage.Transits) {
        const double t = DateHeureVersT(th.DateTravail);
        // Transits are of the working date, placed relative to the composite Ascendant.
        CalMobiles(r.TransitsVisibles, OptionsRetro{r.RetroNoeuds, r.RetroLilith}, r.LilithCal, asc, t,
                   Mobiles{th.TrBel, th.TrRetro, th.TrAsc, th.TrDecal}, th.Rapport);
        // The transit grid takes one orb, the Orbes entry at index NbAspects, instead of the
        // per-aspect orbs used for the natal grid.
        if (th.Affichage.AspectsTransits)
            CalGrilleMobiles(th.TrBel, r.TransitsVisibles, th.PlBel, asc, th.MsBel[msMaison10], astres,
                             maisons, r.AspectsAvec, r.AspectsVisibles, r.Orbes[NbAspects], th.GrilleTra);
    }
}

void CalculeComparaison(Comparaison& c, const PersonneTheme& a, const PersonneTheme& b,
                        const ParametresTheme& reglages, RapportTheme* rapport)
{
    CalculeComparaison(c, a, LieuDepuisCoordonnees(a.Natal), b, LieuDepuisCoordonnees(b.Natal), reglages, rapport);
}

void CalculeComparaison(Comparaison& c, const PersonneTheme& a, const LieuTheme& lieuA, const PersonneTheme& b,
                        const LieuTheme& lieuB, const ParametresTheme& reglages, RapportTheme* rapport)
{
    // Each pass handles one person: settings and report are set before InitThemeNatal, and the
    // chart keeps its current working date.
    for (auto [th, etre, lieu] : {std::tuple{&c.A, &a, &lieuA}, std::tuple{&c.B, &b, &lieuB}}) {
        th->Rapport = rapport;
        th->Reglages = reglages;
        InitThemeNatal(*th, *etre, th->DateTravail, 6);
        // Overrides the natal place set by InitThemeNatal with the place given by the caller.
        th->Lieu = *lieu;
        CalTheme(*th);
    }
    const bool maisons = reglages.SystemeMaisons != dmAuc;
    // Each chart supplies its own Ascendant, MC and computed bodies; the house flag is shared
    // because both charts use the same settings.
    CalGrilleDeuxThemes(c.A.PlBel, c.A.MsBel[msMaison1], c.A.MsBel[msMaison10], AstresCalcules(c.A), maisons,
                        c.B.PlBel, c.B.MsBel[msMaison1], c.B.MsBel[msMaison10], AstresCalcules(c.B), maisons,
                        reglages.AspectsAvec, reglages.AspectsVisibles, OrbesDuTheme(reglages), c.Grille);
}

} // namespace kelvarinth
