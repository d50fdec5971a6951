/*
 * Lays out and paints a wheel holding two charts: one zodiac ring shared by both, then each
 * chart's house cusps and bodies on an outer or inner ring chosen by AnneauxTheme from the
 * DispositionSuperpose, with the aspect lines between the charts drawn inside the zodiac.
 * ChargerStyleSuperpose first loads the device's single-chart style and dimensions, derives the
 * two-chart radii from them and colours the labels that CreerEtiquettesSuperpose built.
 * DessinerRoueSuperposee then draws with those labels and passes one list of occupied rectangles
 * to every drawing call. DessinerImageSuperposee wraps it for a whole picture and computes the
 * aspect grid itself.
 */
#include "drawing/superpose.h"

#include "calc/aspects.h"
#include "chart/pipeline.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"
#include "settings/couleurpalette.h"
#include "settings/reglagesdessin.h"
#include "settings/reglagesgeneraux.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kelvarinth {

// Outer edge of the zodiac ring; with the screen set, 105 + 23 = 128.
int ZodiaqueRayExt(const TDimSuperpose& d) { return d.ZodiaqueRayInt + d.ZodiaqueLargeur; }
// Inner end of the decan ticks, measured in from the zodiac's outer edge and floored at 0; with
// the screen set, 128 − 3 = 125.
int DecanRayIntTrait(const TDimSuperpose& d) { return std::max(0, ZodiaqueRayExt(d) - d.DecanTailleTrait); }
// Sign glyphs sit mid-ring, and the half width is truncated: 105 + 23 / 2 = 116.
int SigneRaySymbol(const TDimSuperpose& d) { return d.ZodiaqueRayInt + d.ZodiaqueLargeur / 2; }
int Maison1RayInt(const TDimSuperpose& d) { return ZodiaqueRayExt(d); }

TDimSuperpose DimSuperposeEcran()
{
    // Values follow TDimSuperpose's field order, so the inner house ring runs from 25 to 75,
    // inside the zodiac's inner radius of 105, and the body rings sit at 145 and 60.
    return TDimSuperpose{196, 105, 23, 3, 170, 190, 175, 25, 75, 95, 80, 14, 145, 60};
}

TDimSuperpose DimSuperposePapier()
{
    // Same field order at paper scale: the inner house ring runs from 150 to 450, inside the
    // zodiac's inner radius of 600.
    return TDimSuperpose{1000, 600, 100, 6, 850, 950, 900, 150, 450, 550, 500, 60, 800, 420};
}

TDimSuperpose DeriverDimSuperpose(const TDimTheme& simple)
{
    // The single-chart set is bounded first, and every radius below is read from the bounded copy,
    // not from the argument.
    const TDimTheme s = BorneDimensions(simple);
    TDimSuperpose d;
    d.RayonExtMaxi = s.RayonExtMaxi;
    d.ZodiaqueRayInt = s.ZodiaqueRayInt;
    d.ZodiaqueLargeur = s.ZodiaqueLargeur;
    d.DecanTailleTrait = s.DecanTailleTrait;
    d.Maison1RaySymbol = s.MaisonRaySymbol;
    const int zodExt = ZodiaqueRayExt(d);
    // Lines as long as the single chart's when the labels sit just past their ends, shorter
    // as the labels move out; never shorter than half the single chart's, never past the rim.
    const int brut = 3 * MaisonRayExtTrait(s) - 2 * int(s.MaisonRaySymbol);
    // The lower bound sits half of MaisonTailleTrait past the zodiac (at least 1 unit), but never
    // past the rim. Example: MaisonRayExtTrait 160 and MaisonRaySymbol 185 give brut = 480 − 370 =
    // 110; with a zodiac outer edge of 128 and a MaisonTailleTrait of 10, mini = 133, so the cusps
    // end at 133.
    const int mini = std::min(d.RayonExtMaxi, zodExt + std::max(1, int(s.MaisonTailleTrait) / 2));
    // The high bound is max(mini, rim), which equals the rim because mini never exceeds it. This
    // keeps std::clamp's low bound at or below its high bound.
    d.Maison1RayExt = std::clamp(brut, mini, std::max(mini, d.RayonExtMaxi));
    // Degree labels sit halfway between the line ends and the glyphs: with ends at 133 and glyphs
    // at 185, 133 + 52 / 2 = 159.
    d.Maison1RayDegres = d.Maison1RayExt + (d.Maison1RaySymbol - d.Maison1RayExt) / 2;
    // In this set both house rings get identical radii outside the zodiac, so the outer or inner
    // ring changes only the pens and labels a chart uses.
    d.Maison2RayInt = Maison1RayInt(d);
    d.Maison2RayExt = d.Maison1RayExt;
    d.Maison2RaySymbol = d.Maison1RaySymbol;
    d.Maison2RayDegres = d.Maison1RayDegres;
    d.AstreDecalageInc = s.AstreDecalageInc;
    // Body ring 1 (outer) takes the single chart's transit radius, and ring 2 (inner) its natal
    // radius.
    d.Astre1RaySymbol = s.TransitRaySymbol;
    d.Astre2RaySymbol = s.AstreRaySymbol;
    return d;
}

AnneauxDuTheme AnneauxTheme(const DispositionSuperpose& disp, int theme)
{
    // Chart 1 takes the outer houses except with both switches off; the bodies follow
    // the arrangement alone.
    const bool maisons1Ext = disp.exterieur || disp.inverse;
    const bool astres1Ext = disp.inverse;
    // Chart 2 always takes the opposite rings of chart 1. With exterieur true and inverse false,
    // chart 1 gets the outer houses (1) and the inner bodies (2), while chart 2 gets the inner
    // houses and the outer bodies. With inverse true, chart 1 gets both outer rings.
    if (theme == 1)
        return AnneauxDuTheme{maisons1Ext ? 1 : 2, astres1Ext ? 1 : 2};
    return AnneauxDuTheme{maisons1Ext ? 2 : 1, astres1Ext ? 2 : 1};
}

namespace {

// House captions and body codes in index order; the codes build label names such as "Lb1Sol".
constexpr ParMaison<const char*> LegendesMaisons{"AS", "II", "III", "FC", "V", "VI",
                                                 "DS", "VIII", "IX", "MC", "XI", "XII"};
constexpr ParAstre<const char*> CodesAstres{"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat",
                                            "Ura", "Nep", "Plu", "Nor", "Sud", "Lil", "For"};

// Builds a text label; every field not set here keeps Etiquette's default.
Etiquette Texte(const QString& nom, const QString& texte, const char* famille, int tag)
{
    Etiquette e;
    e.nom = nom;
    e.texte = texte;
    e.famille = QString::fromLatin1(famille);
    e.tag = tag;
    return e;
}

// A pen with the stored width and style of trait t, in the given colour.
TPlume Plume(const Trait& t, const QColor& couleur)
{
    return TPlume{couleur, int(t.Largeur), int(t.Style)};
}

// Hides a chart's house labels, its body labels or both by clearing placee. Sign labels are not
// touched here.
void Cacher(EtiquettesAnneau& a, bool maisons, bool astres)
{
    if (maisons) {
        for (Etiquette& e : a.Maisons)
            e.placee = false;
        for (Etiquette& e : a.DegMaisons)
            e.placee = false;
    }
    if (astres) {
        for (Etiquette& e : a.Astres)
            e.placee = false;
        for (Etiquette& e : a.DegAstres)
            e.placee = false;
        for (Etiquette& e : a.Retros)
            e.placee = false;
    }
}

} // namespace

EtiquettesSuperpose CreerEtiquettesSuperpose()
{
    // Body and retrograde glyphs are copied from the single-chart set, so they keep its text,
    // hints and fonts; only their names change.
    const EtiquettesTheme simple = CreerEtiquettes();
    EtiquettesSuperpose et;
    et.Signes = simple.Signes;
    for (int n = 0; n < 2; ++n) {
        const QString prefixe = QStringLiteral("Lb%1").arg(n + 1);
        // Chart 1 gets the prefix "Lb1" and chart 2 "Lb2".
        EtiquettesAnneau& a = et.Themes[std::size_t(n)];
        for (std::size_t i = 0; i < NbMaisons; ++i) {
            // The house number has two digits: i = 0 gives "01", so chart 1's first cusp is named
            // "Lb1Cus01".
            const QString num = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            a.Maisons[i] = Texte(prefixe + QStringLiteral("Cus") + num, QString::fromLatin1(LegendesMaisons[i]),
                                 PoliceMaisons, int(i));
            a.Maisons[i].bulle = QString::fromUtf8(BullesMaisons[i]);
            // Bold for indexes 0, 3, 6 and 9, the AS, FC, DS and MC captions.
            a.Maisons[i].gras = i % 3 == 0;
            // The degree text is a placeholder "00", and the tag keeps the house index.
            a.DegMaisons[i] = Texte(prefixe + QStringLiteral("DegM") + num, QStringLiteral("00"), PoliceDegres, int(i));
        }
        for (std::size_t i = 0; i < NbAstres; ++i) {
            const QString code = QString::fromLatin1(CodesAstres[i]);
            Etiquette g = simple.Astres[i];
            g.nom = prefixe + code;
            a.Astres[i] = g;
            a.DegAstres[i] = Texte(prefixe + QStringLiteral("Deg") + code, QStringLiteral("00"), PoliceDegres, int(i));
        }
        for (std::size_t k = 0; k < NbRetros; ++k) {
            Etiquette r = simple.RetAstres[k];
            // Retrograde slot k takes the code of body plMer + k.
            r.nom = prefixe + QStringLiteral("Ret") + QString::fromLatin1(CodesAstres[plMer + k]);
            a.Retros[k] = r;
        }
    }
    return et;
}

void ChargerStyleSuperpose(int d, TStyleSuperpose& style, EtiquettesSuperpose& et, TDimTheme& simple,
                           TDimSuperpose& derive, const TFmReg& reg)
{
    // The single-chart style of the device gives the zodiac, background, decans, heights
    // and aspect pens.
    EtiquettesTheme un = CreerEtiquettes();
    // un is a throwaway single-chart label set that only supplies colours and heights below.
    // style.Base and simple are filled for the caller.
    ChargerStyle(d, style.Base, un, simple, reg);
    derive = DeriverDimSuperpose(simple);

    const QPalette pal = QGuiApplication::palette();
    const bool noir = d == mdImprimanteNoir;
    const CouleursGlyphes cg = LireCouleursGlyphes(d, reg);
    // On the black-and-white printer every colour is black. Otherwise the stored colour is
    // resolved against the application palette, falling back to cyan for chart 1 and green for
    // chart 2.
    auto qc = [&](TCouleur c, QColor defaut) { return noir ? QColor(Qt::black) : VersQColor(c, pal, defaut); };
    style.Symboles = {qc(cg.SuperSyb1, Qt::cyan), qc(cg.SuperSyb2, Qt::green)};
    const std::array<QColor, 2> traits{qc(cg.SuperTrt1, Qt::cyan), qc(cg.SuperTrt2, Qt::green)};
    const Traits t = LireTraits(d, reg);
    for (std::size_t n = 0; n < 2; ++n)
        for (std::size_t i = 0; i < NbMaisons; ++i)
            style.Maisons[n][i] = Plume(t[reg::ttMai01 + i], traits[n]);

    for (std::size_t i = 0; i < NbSignes; ++i) {
        // Only colour and height are copied, so the sign labels keep their own names and placement
        // state.
        et.Signes[i].couleur = un.Signes[i].couleur;
        et.Signes[i].hauteur = un.Signes[i].hauteur;
    }
    for (std::size_t n = 0; n < 2; ++n) {
        EtiquettesAnneau& a = et.Themes[n];
        const QColor c = style.Symboles[n];
        for (std::size_t i = 0; i < NbMaisons; ++i) {
            // Every house, degree and body mark of a chart takes that chart's symbol colour, and
            // heights come from the matching single-chart labels.
            a.Maisons[i].couleur = a.DegMaisons[i].couleur = c;
            a.Maisons[i].hauteur = un.Maisons[i].hauteur;
            a.DegMaisons[i].hauteur = un.DegMaisons[i].hauteur;
        }
        for (std::size_t i = 0; i < NbAstres; ++i) {
            a.Astres[i].couleur = a.DegAstres[i].couleur = c;
            // Both body rings take the natal glyph height.
            a.Astres[i].hauteur = un.Astres[i].hauteur;
            a.DegAstres[i].hauteur = un.DegAstres[i].hauteur;
        }
        for (std::size_t k = 0; k < NbRetros; ++k) {
            // Retrograde marks keep the single chart's retrograde colour instead of the chart
            // colour.
            a.Retros[k].couleur = un.RetAstres[k].couleur;
            a.Retros[k].hauteur = un.RetAstres[k].hauteur;
        }
    }
}

DispositionSuperpose LireDispositionSuperpose(const TFmReg& reg)
{
    DispositionSuperpose d;
    // Any stored style other than ssInt means outer house rings. reference and aspects keep their
    // defaults: chart 1, with lines on.
    d.exterieur = LireSuperStyle(reg) != ssInt;
    d.inverse = LireSuperDispo(reg) == sdExt;
    d.orientation = int(LireOrientation(reg));
    return d;
}

GrilleAspects GrilleEntreThemes(const Theme& t1, const Theme& t2)
{
    GrilleAspects g{};
    const ParametresTheme& r = t1.Reglages;
    // Each chart passes its bodies, Ascendant, Midheaven, which bodies were computed and whether
    // it has houses. The allowed aspects, the visible aspects and the orbs all come from chart 1's
    // settings.
    CalGrilleDeuxThemes(t1.PlBel, t1.MsBel[msMaison1], t1.MsBel[msMaison10], AstresCalcules(t1), AvecMaisons(t1),
                        t2.PlBel, t2.MsBel[msMaison1], t2.MsBel[msMaison10], AstresCalcules(t2), AvecMaisons(t2),
                        r.AspectsAvec, r.AspectsVisibles, OrbesDuTheme(r), g);
    return g;
}

namespace {

// Half the height of a glyph of the ring, in wheel units.
double DemiGlyphe(const Etiquette& glyphe)
{
    // Example: a height of 20 with a RapportTailleSymboles of 0.5 gives 20 × 0.5 / 2 = 5.
    return glyphe.hauteur * RapportTailleSymboles / 2.0;
}

void AspectsEntre(const ContexteDessin& c, const TFmDes::PointsNatals& p1, const TFmDes::PointsNatals& p2,
                  const GrilleAspects& grille, const ParAspect<TPlume>& plumes, int rayon)
{
    const int pas = PasConjonction(c.dm);
    const int espace = std::max(0, int(c.dm.AspConjEspace));
    // Rows are chart 1's points and columns chart 2's. A pair is drawn only when both points exist
    // and the grid holds a code in range.
    for (std::size_t i = 0; i < NbAstresGrille; ++i) {
        if (!p1.presents[i])
            continue;
        for (std::size_t j = 0; j < NbAstresGrille; ++j) {
            const int code = grille[i][j];
            if (code < 0 || code >= int(NbAspects) || !p2.presents[j])
                continue;
            const double ti = TFmDes::AngleDessin(c, p1.lambda[i]);
            const double tj = TFmDes::AngleDessin(c, p2.lambda[j]);
            const TPlume& plume = plumes[std::size_t(code)];
            // Any aspect other than a conjunction joins the two points with one chord at the given
            // radius.
            if (code != apConjonction) {
                TFmDes::TraceSegment(c, plume, TFmDes::PolaireXY(c, ti, rayon), TFmDes::PolaireXY(c, tj, rayon));
                continue;
            }
            // A bundle of short chords just inside the line ends, at least one.
            for (int rho = rayon; rho >= std::max(0, rayon - espace); rho -= pas)
                TFmDes::TraceSegment(c, plume, TFmDes::PolaireXY(c, ti, rho), TFmDes::PolaireXY(c, tj, rho));
        }
    }
}

} // namespace

void DessinerRoueSuperposee(ContexteDessin c, const Theme& t1, const Theme& t2, const TStyleSuperpose& style,
                            EtiquettesSuperpose& et, const DispositionSuperpose& disp, const TDimSuperpose& d,
                            const GrilleAspects* entre, const TFmDes& options)
{
    std::vector<QRect> occupees;
    // Without a caller's list, a local one is used. c is a copy, so the pointer to the local list
    // does not outlive this call; every drawing call below shares that list.
    if (!c.occupees) {
        occupees.reserve(128);
        c.occupees = &occupees;
    }
    // No mark past the rim.
    c.rayonMaxi = d.RayonExtMaxi;
    const std::array<const Theme*, 2> themes{&t1, &t2};
    // The reference chart fixes the angle; without houses 0° Bélier is on the left.
    const Theme& ref = disp.reference == 2 ? t2 : t1;
    c.orientation = disp.orientation;
    c.cuspides = AvecMaisons(ref) ? &ref.MsBel : nullptr;

    const int zodExt = ZodiaqueRayExt(d);
    TFmDes::AffZodiaqueSup(c, style.Base.AvecDecans, zodExt, DecanRayIntTrait(d), SigneRaySymbol(d), zodExt,
                           d.ZodiaqueRayInt, style.Base.Zodiaque, et.Signes);

    for (std::size_t n = 0; n < 2; ++n) {
        const Theme& th = *themes[n];
        EtiquettesAnneau& a = et.Themes[n];
        if (!AvecMaisons(th)) {
            // No houses: no cusps piled up at 0° Bélier.
            Cacher(a, true, false);
            continue;
        }
        // A chart whose houses go on ring 1 uses the Maison1 radii, and the other chart uses the
        // Maison2 radii.
        const bool exterieur = AnneauxTheme(disp, int(n) + 1).maisons == 1;
        if (exterieur)
            TFmDes::AffMaisonsSup(c, options.DegresMaisons, th.MsBel, d.Maison1RayDegres, d.Maison1RaySymbol,
                                  d.Maison1RayExt, Maison1RayInt(d), style.Maisons[n], a.Maisons, a.DegMaisons);
        else
            TFmDes::AffMaisonsSup(c, options.DegresMaisons, th.MsBel, d.Maison2RayDegres, d.Maison2RaySymbol,
                                  d.Maison2RayExt, d.Maison2RayInt, style.Maisons[n], a.Maisons, a.DegMaisons);
    }

    // Radii of both body rings: each stays in its band, the inner one below the outer one,
    // a ring inside the zodiac within it, the outer one inside the rim.
    const double demi = DemiGlyphe(et.Themes[0].Astres[0]);
    // The outermost glyph keeps room for its degrees beneath it.
    const double sousGlyphe = options.DegresAstres ? et.Themes[0].DegAstres[0].hauteur + 2.0 : 0.0;
    // demi is taken from chart 1's first body glyph and stands for every glyph of both rings.
    const int r1 = d.Astre1RaySymbol, r2 = d.Astre2RaySymbol;
    // A ring inside the zodiac spans from the centre to the zodiac's inner edge. A ring outside it
    // spans from the zodiac's outer edge up to the other ring when that ring lies farther out,
    // else up to the rim less room for degrees. Screen set with demi 8 and no degrees: the ring at
    // 60 gets 8 to 97, and the ring at 145 gets 136 to 188.
    auto bande = [&](int r, int autre, double& haut, double& bas) {
        if (r < d.ZodiaqueRayInt) {
            bas = demi;
            haut = d.ZodiaqueRayInt - demi;
        } else {
            bas = zodExt + demi;
            haut = autre > r ? autre - demi : d.RayonExtMaxi - demi - sousGlyphe;
        }
    };

    // Lines need both the layout switch and a grid; DessinerImageSuperposee always passes a grid.
    if (disp.aspects && entre) {
        // The lines end inside the zodiac, or inside the inner body ring when it lies there.
        const int rInt = std::min(r1, r2);
        // Example: an inner ring at 60 with demi 8 ends the lines at 60 − 16 = 44. When both rings
        // lie outside the zodiac, the lines stop AspTailleTrait inside the zodiac's inner radius.
        const int rayon = rInt < d.ZodiaqueRayInt ? std::max(0, int(rInt - 2 * demi))
                                                  : std::max(0, d.ZodiaqueRayInt - int(c.dm.AspTailleTrait));
        AspectsEntre(c, PointsDuTheme(t1), PointsDuTheme(t2), *entre, style.Base.Aspects, rayon);
    }

    for (std::size_t n = 0; n < 2; ++n) {
        const Theme& th = *themes[n];
        EtiquettesAnneau& a = et.Themes[n];
        const bool exterieur = AnneauxTheme(disp, int(n) + 1).astres == 1;
        const int r = exterieur ? r1 : r2;
        double haut = 0, bas = 0;
        // The other ring's radius caps this ring's band when it lies farther out.
        bande(r, exterieur ? r2 : r1, haut, bas);
        TFmDes::AffAstresSup(c, options.DegresAstres, AnneauNatal(th), d.AstreDecalageInc, r, haut, bas, a.Astres,
                             a.Retros, a.DegAstres);
    }
}

void DessinerImageSuperposee(QPainter& p, int largeur, int hauteur, TModeDessin mode, const Theme& t1,
                             const Theme& t2, const TStyleSuperpose& style, EtiquettesSuperpose& et,
                             const DispositionSuperpose& disp, const TDimTheme& simple, const TDimSuperpose& d,
                             int zoom)
{
    // The wheel's size is the two-chart set's.
    TDimTheme dm = simple;
    // Only the rim changes, so PreparerImage fits the two-chart wheel to the picture while the
    // other single-chart sizes still set the conjunction steps and the aspect line ends. The rim
    // is at least 1.
    dm.RayonExtMaxi = std::max(1, d.RayonExtMaxi);
    ContexteDessin c;
    // When preparation fails, nothing is drawn and the restore below is skipped.
    if (!PreparerImage(p, largeur, hauteur, mode, style.Base.Fond, dm, zoom, c))
        return;
    // The cross-chart grid is recomputed for every picture, and the default TFmDes options apply.
    const GrilleAspects g = GrilleEntreThemes(t1, t2);
    DessinerRoueSuperposee(c, t1, t2, style, et, disp, d, &g, TFmDes{});
    p.restore();
}

} // namespace kelvarinth
