/*
 * Finds the instants at which a moving body forms an exact aspect to a natal point or a sign
 * start, stepping through time. Visees turns the selection into a sorted list of aimed longitudes.
 * At each step end, ChercheTransits computes the selected bodies and looks up the aims lying on
 * the arc each body swept since the previous step. It refines each crossing with Moteur::Affine
 * and reports the step's passages in time order. Capitales and the two text functions build the
 * row labels.
 */
#include "chart/rchtransits.h"

#include "calc/aspects.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelvarinth {

namespace {

// One aimed longitude: target point turned by the aspect angle, either way.
struct Visee {
    double lon = 0.0;
    TAspect aspect = apConjonction;
    CibleTransit cible;
};

// Passage instants are refined to about 3 milliseconds, or until the body stands within
// this angle of the target.
constexpr double PrecisionPassage = 1e-12;
constexpr double PrecisionAngle = 1e-10;

double PointVise(const NatalRecherche& n, const CibleTransit& c)
{
    switch (c.genre) {
    case GenreCible::Astre: return n.PlBel[c.indice];
    case GenreCible::Cuspide: return n.MsBel[c.indice];
    case GenreCible::Signe: break;
    }
    // A sign target is its start, the index times 30 degrees; for example, index 3 gives pi/2.
    return c.indice * (kPi / 6.0);
}

void VerifieSelection(const NatalRecherche& n, const SelectionTransits& s)
{
    if (s.Mobiles[plFor] && !n.Maisons)
        throw std::invalid_argument("La part de fortune mobile demande les maisons du thème natal.");
    for (std::size_t i = 0; i < NbAstres; ++i)
        if (s.Natals[i] && !n.Astres[i])
            throw std::invalid_argument("Point natal non calculé : " + NomAstre(static_cast<int>(i)) + ".");
    for (std::size_t k = 0; k < NbMaisons; ++k)
        if (s.Cuspides[k] && !n.Maisons)
            throw std::invalid_argument("Le thème natal n'a pas de maisons : les cuspides ne peuvent pas être visées.");
}

// Every aimed longitude, sorted. The conjunction aims at the point, the opposition at the
// point plus half a turn, every other aspect at the point minus and plus its angle; all
// normalised, so that a square to 0 Belier is an ingress into Capricorne or Cancer.
std::vector<Visee> Visees(const NatalRecherche& n, const SelectionTransits& s)
{
    std::vector<CibleTransit> cibles;
    for (int i = 0; i < static_cast<int>(NbAstres); ++i)
        if (s.Natals[i])
            cibles.push_back({GenreCible::Astre, i});
    for (int k = 0; k < static_cast<int>(NbMaisons); ++k)
        if (s.Cuspides[k])
            cibles.push_back({GenreCible::Cuspide, k});
    for (int k = 0; k < static_cast<int>(NbSignes); ++k)
        if (s.Signes[k])
            cibles.push_back({GenreCible::Signe, k});
    std::vector<Visee> v;
    for (int a = 0; a < static_cast<int>(NbAspects); ++a) {
        if (!s.Aspects[a])
            continue;
        const double angle = AngleAspect(a);
        for (const CibleTransit& c : cibles) {
            const double p = PointVise(n, c);
            const TAspect asp = static_cast<TAspect>(a);
            // Conjunction and opposition get a single aim, since both directions give the same
            // longitude; any other aspect gets two. For example, a trine (about 2.094 rad) to a
            // natal point at 0.5 rad aims at about 2.594 and, normalised, 4.689.
            if (a == apConjonction) {
                v.push_back({Centrer(p), asp, c});
            } else if (a == apOpposition) {
                v.push_back({Centrer(p + kPi), asp, c});
            } else {
                v.push_back({Centrer(p - angle), asp, c});
                v.push_back({Centrer(p + angle), asp, c});
            }
        }
    }
    std::sort(v.begin(), v.end(), [](const Visee& a, const Visee& b) { return a.lon < b.lon; });
    return v;
}

// Bundles the natal settings with the Ascendant passed to the position routine, and computes one
// body at a time through a mask with only that body set.
struct Moteur {
    const NatalRecherche& natal;
    double ascendant = 0.0;

    double Longitude(TAstre astre, double t) const
    {
        ParAstre<bool> un{};
        un[astre] = true;
        ParAstre<double> bel{};
        CalTraBel(un, natal.ModeLilith, ascendant, t, bel, nullptr);
        return bel[astre];
    }

    // The instant in (t0, t1] at which the body reaches `cible`, moving forwards or
    // backwards, given its longitudes p at t0 and c at t1. Regula falsi with the Illinois
    // step keeps the target bracketed and converges in a handful of positions.
    double Affine(TAstre astre, double cible, double t0, double t1, double p, double c, bool direct) const
    {
        const double sens = direct ? 1.0 : -1.0;
        double a = t0, b = t1;
        // The sign flip makes fa at most zero and fb at least zero in both directions, so the
        // target stays between a and b whichever way the body moves.
        double fa = sens * EcartSigne(p, cible), fb = sens * EcartSigne(c, cible);
        int cote = 0;
        for (int i = 0; i < 100 && b - a > PrecisionPassage; ++i) {
            // Secant point of the bracket; when fb - fa is not positive, or rounding puts the
            // point outside (a, b), the midpoint is used instead.
            double m = fb - fa > 0.0 ? b - fb * (b - a) / (fb - fa) : 0.5 * (a + b);
            if (!(m > a && m < b))
                m = 0.5 * (a + b);
            const double e = EcartSigne(Longitude(astre, m), cible);
            const double fm = sens * e;
            if (std::fabs(e) <= PrecisionAngle)
                return m;
            // A point at or past the target replaces b, otherwise a. When the same end moves twice
            // running, the value kept at the other end is halved so that end does not stall.
            if (direct ? e >= 0.0 : e < 0.0) {
                b = m;
                fb = fm;
                if (cote == 1)
                    fa *= 0.5;
                cote = 1;
            } else {
                a = m;
                fa = fm;
                if (cote == -1)
                    fb *= 0.5;
                cote = -1;
            }
        }
        // Out of iterations or with the bracket under PrecisionPassage: b, the end at or past the
        // target.
        return b;
    }

    bool Retrograde(TAstre astre, double t) const
    {
        // Only bodies from plMer to plLil in enum order can be flagged; the others are reported
        // direct.
        if (astre < plMer || astre > plLil)
            return false;
        ParAstre<bool> un{};
        un[astre] = true;
        LatitudesPlanetes lat{};
        DrapeauxRetro retro{};
        ParAstre<double> bel{};
        CalPlaBel(un, natal.Retro, lat, retro, bel, natal.ModeLilith, t);
        return retro[IndiceRetro(astre)];
    }
};

} // namespace

SelectionTransits SelectionTransitsParDefaut(bool progressions)
{
    SelectionTransits s;
    if (progressions) {
        for (TAstre a : {plSol, plLun, plMer, plVen, plFor})
            s.Mobiles[a] = true;
    } else {
        s.Mobiles.fill(true);
    }
    s.Aspects[apConjonction] = true;
    for (std::size_t i = 0; i < NbPlanetes; ++i)
        s.Natals[i] = true;
    return s;
}

NatalRecherche NatalDuTheme(const Theme& th)
{
    NatalRecherche n;
    n.SiecleNatal = th.SiecleTheme;
    n.PlBel = th.PlBel;
    n.Astres = AstresCalcules(th);
    n.Maisons = th.Reglages.SystemeMaisons != dmAuc;
    n.MsBel = th.MsBel;
    n.ModeLilith = th.Reglages.LilithCal;
    n.Retro = OptionsRetro{th.Reglages.RetroNoeuds, th.Reglages.RetroLilith};
    return n;
}

BilanRecherche ChercheTransits(const NatalRecherche& natal, const RechercheTransits& r,
                               const SortiePassage& sortie, const ContinuerRecherche& continuer)
{
    VerifieInstant(natal.SiecleNatal);
    VerifieSelection(natal, r.Selection);
    const SelectionTransits& s = r.Selection;
    const std::vector<Visee> visees = Visees(natal, s);

    Moteur m{natal, natal.Maisons ? natal.MsBel[msMaison1] : 0.0};
    const double pas = r.Progressions ? PasProgressions : PasTransits;
    const double tDebutReel = DateHeureVersT(r.Debut);
    const double tFinReel = DateHeureVersT(r.Fin);
    VerifieInstant(tDebutReel);
    VerifieInstant(tFinReel);
    const double debut = r.Progressions ? TProgresse(tDebutReel, natal.SiecleNatal) : tDebutReel;
    const double fin = r.Progressions ? TProgresse(tFinReel, natal.SiecleNatal) : tFinReel;
    // For example, a range of 2.5 steps gives ceil(2.5 - 1e-9) + 1 = 4 steps, ending at debut,
    // debut + pas, debut + 2 pas and fin.
    const long n = NombrePas(debut, fin, pas);

    BilanRecherche bilan;
    // Nothing aimed or an empty range gives an empty result, with no position computed.
    if (visees.empty() || n == 0)
        return bilan;

    ParAstre<double> avant{}, apres{};
    // Positions at debut - pas, which is FinDuPas(k = -1), the start of step 0.
    CalTraBel(s.Mobiles, natal.ModeLilith, m.ascendant, debut - pas, avant, nullptr);
    std::vector<PassageTransit> trouves;
    trouves.reserve(64);

    for (long k = 0; k < n; ++k) {
        const double x = FinDuPas(debut, fin, pas, k);
        const double x0 = FinDuPas(debut, fin, pas, k - 1);
        const double tReelX = r.Progressions ? TReelDeProgresse(x, natal.SiecleNatal) : x;
        if (continuer && !continuer(TVersDateHeure(tReelX))) {
            bilan.interrompue = true;
            break;
        }
        CalTraBel(s.Mobiles, natal.ModeLilith, m.ascendant, x, apres, nullptr);
        ++bilan.pas;
        trouves.clear();
        for (int b = 0; b < static_cast<int>(NbAstres); ++b) {
            if (!s.Mobiles[b])
                continue;
            const TAstre astre = static_cast<TAstre>(b);
            // The arc swept during the step, taken the short way: [p, c) forwards, or [c, p)
            // backwards. Every aimed longitude on it is a passage.
            const double p = avant[b], c = apres[b];
            const double d = EcartSigne(c, p);
            // Direction and arc come from the short-way change in longitude since the previous
            // step end; bas is the end of the arc lowest in the forward sense.
            const bool direct = d >= 0.0;
            const double bas = direct ? p : c;
            const double longueur = std::fabs(d);
            if (longueur == 0.0)
                continue;
            // lower_bound gives the first aim at or above bas. The walk then goes forward at most
            // once round the list, wrapping from the last aim to the first, and stops at the first
            // aim off the arc. For example, with bas 6.2 and length 0.2, an aim at 0.05 lies 0.133
            // ahead and is kept.
            auto it = std::lower_bound(visees.begin(), visees.end(), bas,
                                       [](const Visee& v, double lon) { return v.lon < lon; });
            for (std::size_t vu = 0; vu < visees.size(); ++vu, ++it) {
                if (it == visees.end())
                    it = visees.begin();
                // The arc is half-open, so an aim lying exactly on a step end is found in only one
                // of the two steps that meet there.
                if (!(Centrer(it->lon - bas) < longueur))
                    break;
                PassageTransit pt;
                pt.Astre = astre;
                pt.Aspect = it->aspect;
                pt.Cible = it->cible;
                pt.Longitude = it->lon;
                pt.T = m.Affine(astre, it->lon, x0, x, p, c, direct);
                // The first step starts one step early: passages before the start are not
                // in the range asked for.
                if (pt.T < debut)
                    continue;
                pt.TFinPas = x;
                if (!r.Progressions && (astre == plLun || astre == plFor)) {
                    // The hour of the passage, as the table shows it.
                    const double heure = pas / 24.0;
                    // pas / 24 is one hour of a one-day step. For example, a passage 5.3 hours
                    // after x0 gives h = 6 and TFinPas = x0 + 6 hours; the clamp puts a passage
                    // exactly at x0 in the first hour.
                    const double h = std::ceil((pt.T - x0) / heure);
                    pt.TFinPas = x0 + std::clamp(h, 1.0, 24.0) * heure;
                }
                pt.TReel = r.Progressions ? TReelDeProgresse(pt.T, natal.SiecleNatal) : pt.T;
                pt.Retro = m.Retrograde(astre, pt.T);
                trouves.push_back(pt);
            }
        }
        std::stable_sort(trouves.begin(), trouves.end(),
                         [](const PassageTransit& a, const PassageTransit& b) { return a.T < b.T; });
        for (const PassageTransit& pt : trouves) {
            sortie(pt);
            ++bilan.lignes;
        }
        // This step's positions become the next step's start, so each step computes the bodies
        // once.
        avant = apres;
        // The limit is checked after a whole step is reported, so the count can pass it. With
        // Limite 10, a step taking the rows from 9 to 12 reports all three and then stops, while a
        // step reaching exactly 10 goes on.
        if (r.Limite > 0 && bilan.lignes > r.Limite) {
            bilan.limiteAtteinte = true;
            break;
        }
    }
    return bilan;
}

namespace {

// Capitals of a French UTF-8 text: ASCII letters, the Latin-1 letters and oe.
std::string Capitales(const std::string& t)
{
    std::string r = t;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(r[i]);
        if (c >= 'a' && c <= 'z') {
            r[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            const unsigned char d = static_cast<unsigned char>(r[i + 1]);
            // Subtracting 0x20 from the second byte of a U+00E0..U+00FE letter gives its capital;
            // 0xB7 in this range is not a letter. The ++i skips the byte just handled, a lead byte
            // ending the string is left as is, and other multibyte sequences pass unchanged.
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7)
                r[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        } else if (c == 0xC5 && i + 1 < r.size()) {
            if (static_cast<unsigned char>(r[i + 1]) == 0x93)
                r[i + 1] = static_cast<char>(0x92);
            ++i;
        }
    }
    return r;
}

} // namespace

std::string TexteAstreTransit(TAstre astre)
{
    return Capitales(NomAstre(astre));
}

std::string TextePointTheme(const CibleTransit& c)
{
    switch (c.genre) {
    case GenreCible::Astre:
        // Bodies below NbPlanetes are labelled Astre, the remaining points Point.
        return (c.indice < static_cast<int>(NbPlanetes) ? "Astre " : "Point ") + Capitales(NomAstre(c.indice));
    case GenreCible::Cuspide: return "Cuspide " + Capitales(NomLongMaison(c.indice));
    case GenreCible::Signe: break;
    }
    return "0° signe " + Capitales(NomSigne(c.indice));
}

} // namespace kelvarinth
