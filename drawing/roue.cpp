/*
 * Paints one chart record's wheel layer by layer through the TFmDes drawing calls, from the zodiac
 * out to the cycle arcs, with houses drawn only when the chart has a house system. The Anneau*
 * helpers give each ring its positions, visibility mask, offsets and retrograde flags, and
 * PointsDuTheme gives the natal ends of the aspect lines. The labels of every layer left out are
 * hidden through CacheSymbole. PreparerImage saves the painter and builds the context;
 * DessinerImage runs DessinerRoue on it and then restores the painter.
 */
#include "drawing/roue.h"

#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <QPainter>

#include <algorithm>

namespace kelvarinth {

bool AvecMaisons(const Theme& th)
{
    // Houses exist unless the system is dmAuc; Fortune and the two angle points of the aspect
    // lines follow this test.
    return th.Reglages.SystemeMaisons != dmAuc;
}

namespace {

// Works on a copy, so the stored settings mask keeps Fortune; only the returned mask loses it when
// there are no houses.
ParAstre<bool> SansFortuneSansMaisons(ParAstre<bool> v, const Theme& th)
{
    if (!AvecMaisons(th))
        v[plFor] = false;
    return v;
}

// One overload per label array shape (per body, per retrograde slot, per house); each hides every
// label of the array.
void Cacher(const ContexteDessin& c, ParAstre<Etiquette>& g)
{
    for (Etiquette& e : g)
        TFmDes::CacheSymbole(c, e);
}

void Cacher(const ContexteDessin& c, std::array<Etiquette, NbRetros>& g)
{
    for (Etiquette& e : g)
        TFmDes::CacheSymbole(c, e);
}

void Cacher(const ContexteDessin& c, ParMaison<Etiquette>& g)
{
    for (Etiquette& e : g)
        TFmDes::CacheSymbole(c, e);
}

} // namespace

AnneauAstres AnneauNatal(const Theme& th)
{
    // The natal mask comes from AstresCalcules rather than from a settings mask, so it follows
    // what the chart computed.
    return AnneauAstres{&th.PlBel, AstresCalcules(th), &th.PlDecal, &th.PlRetro};
}

AnneauAstres AnneauTransits(const Theme& th)
{
    return AnneauAstres{&th.TrBel, SansFortuneSansMaisons(th.Reglages.TransitsVisibles, th), &th.TrDecal,
                        &th.TrRetro};
}

AnneauAstres AnneauProgSec(const Theme& th)
{
    return AnneauAstres{&th.PsBel, SansFortuneSansMaisons(th.Reglages.ProgresVisibles, th), &th.PsDecal,
                        &th.PsRetro};
}

AnneauAstres AnneauProgSym(const Theme& th)
{
    ParAstre<bool> v = th.Reglages.ProgSymVisibles;
    // Fortune is always off on this ring, and the null retrograde pointer gives it no retrograde
    // marks.
    v[plFor] = false;
    return AnneauAstres{&th.SyBel, v, &th.SyDecal, nullptr};
}

TFmDes::PointsNatals PointsDuTheme(const Theme& th)
{
    TFmDes::PointsNatals p;
    const ParAstre<bool> calcules = AstresCalcules(th);
    for (std::size_t i = 0; i < NbAstres; ++i) {
        p.lambda[i] = th.PlBel[i];
        p.presents[i] = calcules[i];
    }
    // Slots past the 14 bodies hold the cusps of houses 1 and 10; both are present only with
    // houses.
    p.lambda[avMaison01] = th.MsBel[msMaison1];
    p.lambda[avMaison10] = th.MsBel[msMaison10];
    p.presents[avMaison01] = p.presents[avMaison10] = AvecMaisons(th);
    return p;
}

void DisposerRoue(ContexteDessin& c, int largeur, int hauteur, int zoom, int decalageY)
{
    // Zoom is clamped to -5..5, so the factor spans 0.5..1.5: zoom 3 gives 1.3, and zoom 9 is
    // treated as 5, giving 1.5.
    const double facteur = 1.0 + std::clamp(zoom, -5, 5) / 10.0;
    c.cx = largeur / 2;
    c.cy = hauteur / 2 + decalageY;
    // Half the height maps to the largest outer radius. Height 601, RayonExtMaxi 300 and zoom 0
    // give s = 300/300 = 1.0, because of integer halving; max(1, …) avoids a division by zero.
    c.s = double(hauteur / 2) / std::max(1, int(c.dm.RayonExtMaxi)) * facteur;
}

void DessinerRoue(ContexteDessin c, const Theme& th, const TStyleTheme& style, EtiquettesTheme& et,
                  const TFmDes& options, CouchesCycle cycles)
{
    const bool maisons = AvecMaisons(th);
    // One set of occupied boxes for the whole wheel: no ring's marks cover another's.
    std::vector<QRect> occupees;
    // A list the caller passes in is reused, so the wheel also avoids marks already noted there.
    // Otherwise a local list is used; `c` is a copy, so the pointer to it does not outlive this
    // call.
    if (!c.occupees) {
        occupees.reserve(128);
        c.occupees = &occupees;
    }
    c.orientation = style.Orientation;
    c.cuspides = maisons ? &th.MsBel : nullptr;
    const AffichageTheme& aff = th.Affichage;
    const ParAstreGrille<bool>& avec = th.Reglages.AspectsAvec;

    TFmDes::AffZodiaque(c, style.AvecDecans, style.Zodiaque, et.Signes);
    if (maisons) {
        TFmDes::AffMaisons(c, options.DegresMaisons, avec, style.Maisons, et.Maisons, et.DegMaisons);
    } else {
        Cacher(c, et.Maisons);
        Cacher(c, et.DegMaisons);
    }
    // Only the aspect partners the chart has get an inner tick.
    ParAstreGrille<bool> avecPresents = avec;
    const TFmDes::PointsNatals pts = PointsDuTheme(th);
    for (std::size_t i = 0; i < NbAstresGrille; ++i)
        avecPresents[i] = avec[i] && pts.presents[i];
    TFmDes::AffAstres(c, style.CouleurParSigne, style.CouleursSignes, options.DegresAstres, avecPresents,
                      AnneauNatal(th), aff.Transits, style.PlaReel, style.PlaFict, et.Astres, et.RetAstres,
                      et.DegAstres);
    if (aff.AspectsNatal)
        TFmDes::AffAspects(c, pts, th.GrilleAsp, style.Aspects);
    if (aff.Transits) {
        const AnneauAstres tr = AnneauTransits(th);
        TFmDes::AffTransits(c, options.DegresTransits, tr, et.Transits, et.RetTransits, et.DegTransits);
        if (aff.AspectsTransits)
            TFmDes::AffAspTransits(c, tr, pts, th.GrilleTra, style.Aspects);
    } else {
        Cacher(c, et.Transits);
        Cacher(c, et.RetTransits);
        Cacher(c, et.DegTransits);
    }
    if (aff.ProgSec) {
        const AnneauAstres ps = AnneauProgSec(th);
        TFmDes::AffProgSec(c, ps, et.ProgSec, et.RetProgSec);
        if (aff.AspectsProgSec)
            TFmDes::AffAspProgSec(c, ps, pts, th.GrillePro, style.Aspects);
    } else {
        Cacher(c, et.ProgSec);
        Cacher(c, et.RetProgSec);
    }
    if (aff.ProgSym)
        TFmDes::AffProgSym(c, AnneauProgSym(th), et.ProgSym);
    else
        Cacher(c, et.ProgSym);
    // The cycle arcs take the transit Moon's label colour, whether or not the transits are drawn.
    const QColor couleurCycle = et.Transits[plLun].couleur;
    if (cycles.premier) {
        const double a = th.PhCycleTho.Lune;
        // The theoretical cycle starts and ends at the Moon angle `a`, with its middle at the
        // opposite angle a + π passed through Centrer.
        TFmDes::AffCycle(c, couleurCycle, a, Centrer(a + kPi), a);
    }
    if (cycles.second)
        TFmDes::AffCycle(c, couleurCycle, th.PhCycleDeb.Lune, th.PhCycleMil.Lune, th.PhCycleFin.Lune);
}

bool PreparerImage(QPainter& p, int largeur, int hauteur, TModeDessin mode, const QColor& fond,
                   const TDimTheme& dm, int zoom, ContexteDessin& c)
{
    // Returns before save(), so the caller restores the painter only after a true result.
    if (largeur <= 0 || hauteur <= 0 || !p.isActive())
        return false;
    p.save();
    p.fillRect(QRect(0, 0, largeur, hauteur), fond);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The flip is combined with the painter's existing transform (second argument true).
    if (ModeImprimante(mode))
        p.setTransform(MiroirImprimante(hauteur), true);
    c = ContexteDessin{};
    // Screen mode is drawn as mdCanevas in a picture; every other mode is kept.
    c.mode = mode == mdEcran ? mdCanevas : mode;
    c.p = &p;
    // Dimensions are bounded first, because DisposerRoue reads RayonExtMaxi from them.
    c.dm = BorneDimensions(dm);
    DisposerRoue(c, largeur, hauteur, zoom);
    return true;
}

void DessinerImage(QPainter& p, int largeur, int hauteur, TModeDessin mode, const Theme& th,
                   const TStyleTheme& style, EtiquettesTheme& et, const TDimTheme& dm, int zoom)
{
    ContexteDessin c;
    if (!PreparerImage(p, largeur, hauteur, mode, style.Fond, dm, zoom, c))
        return;
    // Default options and no cycle layers; the restore pairs with the save in PreparerImage.
    DessinerRoue(c, th, style, et, TFmDes{});
    p.restore();
}

} // namespace kelvarinth
