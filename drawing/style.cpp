/*
 * Builds the labels of a chart wheel and loads its style from the settings store for one drawing
 * device. CreerEtiquettes gives every label its name, text, hint, font, tag and boldness, drawing
 * the hints from the French tables of signs, houses and the four rings. ChargerStyle then writes
 * colours, heights, pens, background, orientation, decans and dimensions for device `d` into
 * labels that already exist, and leaves names and texts as they are. The colour-by-sign table is
 * filled from the body label colours set just before it, so the order of steps inside ChargerStyle
 * matters.
 */
#include "drawing/style.h"

#include "drawing/glyphes.h"
#include "settings/couleurpalette.h"
#include "settings/reglagesdessin.h"
#include "settings/reglagesgeneraux.h"

#include <QGuiApplication>
#include <QPalette>

namespace kelvarinth {

// Hint of each sign, from Bélier onward: its name, element and mode.
const ParSigne<const char*> BullesSignes{
    "Bélier (Feu - Cardinal)",    "Taureau (Terre - Fixe)",     "Gémeaux (Air - Mutable)",
    "Cancer (Eau - Cardinal)",    "Lion (Feu - Fixe)",          "Vierge (Terre - Mutable)",
    "Balance (Air - Cardinal)",   "Scorpion (Eau - Fixe)",      "Sagittaire (Feu - Mutable)",
    "Capricorne (Terre - Cardinal)", "Verseau (Air - Fixe)",    "Poissons (Eau - Mutable)"};

// Hints of the twelve houses; the four angles also carry their names.
const ParMaison<const char*> BullesMaisons{
    "Maison 1 - Ascendant", "Maison 2", "Maison 3", "Maison 4 - Fond-Du-Ciel", "Maison 5", "Maison 6",
    "Maison 7 - Descendant", "Maison 8", "Maison 9", "Maison 10 - Milieu-Du-Ciel", "Maison 11", "Maison 12"};

const ParAstre<const char*> BullesAstres{
    "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "Uranus", "Neptune", "Pluton",
    "Noeud lunaire Nord", "Noeud lunaire Sud", "Lilith (lune noire)", "Part de Fortune"};

const ParAstre<const char*> BullesTransits{
    "Soleil en transit", "Lune en transit", "Mercure en transit", "Vénus en transit", "Mars en transit",
    "Jupiter en transit", "Saturne en transit", "Uranus en transit", "Neptune en transit", "Pluton en transit",
    "Noeud lunaire Nord en transit", "Noeud lunaire Sud en transit", "Lilith (lune noire) en transit",
    "Part de Fortune en transit"};

const ParAstre<const char*> BullesProgSec{
    "Soleil progressé", "Lune progressée", "Mercure progressé", "Vénus progressée", "Mars progressé",
    "Jupiter progressé", "Saturne progressé", "Uranus progressé", "Neptune progressé", "Pluton progressé",
    "Noeud lunaire Nord progressé", "Noeud lunaire Sud progressé", "Lilith (lune noire) progressée",
    "Part de Fortune progressée"};

const ParAstre<const char*> BullesProgSym{
    "Soleil en progression symbolique", "Lune en progression symbolique", "Mercure en progression symbolique",
    "Vénus en progression symbolique", "Mars en progression symbolique", "Jupiter en progression symbolique",
    "Saturne en progression symbolique", "Uranus en progression symbolique", "Neptune en progression symbolique",
    "Pluton en progression symbolique", "Noeud lunaire Nord en progression symbolique",
    "Noeud lunaire Sud en progression symbolique", "Lilith (lune noire) en progression symbolique",
    "Part de Fortune en progression symbolique"};

namespace {

// Wheel legends of the houses: abbreviations for the angles, roman numerals for the others.
constexpr ParMaison<const char*> LegendesMaisons{"AS", "II", "III", "FC", "V", "VI",
                                                 "DS", "VIII", "IX", "MC", "XI", "XII"};
// The three-letter body codes of the degree and retrograde label names.
constexpr ParAstre<const char*> CodesAstres{"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat",
                                            "Ura", "Nep", "Plu", "Nor", "Sud", "Lil", "For"};

QString Texte(std::string_view sv)
{
    // The explicit size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

// A symbol label: its text is drawn in the symbol font, and the tag is the index of what it stands
// for.
Etiquette Glyphe(const QString& nom, const QString& texte, const char* bulle, int tag)
{
    Etiquette e;
    e.nom = nom;
    e.texte = texte;
    e.bulle = QString::fromUtf8(bulle);
    e.famille = QString::fromLatin1(PoliceSymboles);
    e.symbole = true;
    e.tag = tag;
    return e;
}

// A degree label starts with the two-digit placeholder "00" and has no hint.
Etiquette Degre(const QString& nom, int tag)
{
    Etiquette e;
    e.nom = nom;
    e.texte = QStringLiteral("00");
    e.famille = QString::fromLatin1(PoliceDegres);
    e.tag = tag;
    return e;
}

// A retrograde mark is "R" in the house font, with the shared retrograde hint.
Etiquette Retro(const QString& nom, int tag)
{
    Etiquette e;
    e.nom = nom;
    e.texte = QStringLiteral("R");
    e.bulle = QString::fromUtf8(BulleRetrograde);
    e.famille = QString::fromLatin1(PoliceMaisons);
    e.tag = tag;
    return e;
}

void Anneau(ParAstre<Etiquette>& glyphes, const std::array<std::string_view, 14>& noms,
            const ParAstre<const char*>& bulles)
{
    // All four rings take their glyphs from SymboleAstre, so they share symbols and differ only in
    // name and hint.
    for (std::size_t i = 0; i < NbAstres; ++i)
        glyphes[i] = Glyphe(Texte(noms[i]), SymboleAstre(int(i)), bulles[i], int(i));
}

void Retros(std::array<Etiquette, NbRetros>& r, const QString& prefixe)
{
    // Slot k stands for body plMer + k, so Sun and Moon have no retrograde slot; slot 0 with
    // prefix "LbRetTra" is named "LbRetTraMer" and tagged plMer.
    for (std::size_t k = 0; k < NbRetros; ++k)
        r[k] = Retro(prefixe + QString::fromLatin1(CodesAstres[plMer + k]), int(plMer + k));
}

TPlume Plume(const Trait& t, const QPalette& pal)
{
    // The colour is resolved against the palette with black as fallback; width and style are
    // stored as plain ints.
    return TPlume{VersQColor(t.Couleur, pal, Qt::black), int(t.Largeur), int(t.Style)};
}

} // namespace

EtiquettesTheme CreerEtiquettes()
{
    EtiquettesTheme e;
    for (std::size_t i = 0; i < NbSignes; ++i)
        e.Signes[i] = Glyphe(Texte(reg::EtiquettesSignes[i]), SymboleSigne(int(i)), BullesSignes[i], int(i));
    for (std::size_t i = 0; i < NbMaisons; ++i) {
        Etiquette m;
        m.nom = Texte(reg::EtiquettesMaisons[i]);
        m.texte = QString::fromLatin1(LegendesMaisons[i]);
        m.bulle = QString::fromUtf8(BullesMaisons[i]);
        m.famille = QString::fromLatin1(PoliceMaisons);
        // i % 3 == 0 picks indices 0, 3, 6 and 9, which are houses 1, 4, 7 and 10.
        m.gras = i % 3 == 0;  // AS, FC, DS, MC
        m.tag = int(i);
        e.Maisons[i] = m;
        // The house number is padded to two digits, so house 3 becomes "LbDegM03".
        e.DegMaisons[i] = Degre(QStringLiteral("LbDegM%1").arg(i + 1, 2, 10, QLatin1Char('0')), int(i));
    }
    // Hints name the ring: "Soleil", "Soleil en transit", "Soleil progressé".
    Anneau(e.Astres, reg::EtiquettesAstres, BullesAstres);
    Anneau(e.Transits, reg::EtiquettesTransits, BullesTransits);
    Anneau(e.ProgSec, reg::EtiquettesProgSec, BullesProgSec);
    Anneau(e.ProgSym, reg::EtiquettesProgSym, BullesProgSym);
    // Only natal bodies and transits get degree labels, named for example "LbDegSol" and
    // "LbDegTraSol".
    for (std::size_t i = 0; i < NbAstres; ++i) {
        e.DegAstres[i] = Degre(QStringLiteral("LbDeg") + QString::fromLatin1(CodesAstres[i]), int(i));
        e.DegTransits[i] = Degre(QStringLiteral("LbDegTra") + QString::fromLatin1(CodesAstres[i]), int(i));
    }
    // Symbolic progressions get no retrograde set, in line with the null retrograde pointer of
    // AnneauProgSym.
    Retros(e.RetAstres, QStringLiteral("LbRet"));
    Retros(e.RetTransits, QStringLiteral("LbRetTra"));
    Retros(e.RetProgSec, QStringLiteral("LbRetPro"));
    return e;
}

void ChargerStyle(int d, TStyleTheme& style, EtiquettesTheme& et, TDimTheme& dimensions, const TFmReg& reg)
{
    const QPalette pal = QGuiApplication::palette();
    // On the black-only printer every label colour becomes black through `qc`, whatever the store
    // holds.
    const bool noir = d == mdImprimanteNoir;

    // 1. Orientation and the coordinates bar.
    style.Orientation = LireOrientation(reg);
    style.BarreVisible = reg.Lire(reg::FmThemeBarCooVis);

    // 3. Background.
    style.Fond = VersQColor(LireFondTheme(d, reg), pal, d < 2 ? QColor(Qt::black) : QColor(Qt::white));

    // 4. Label colours (device 3 reads them with black defaults; the drawing paints black anyway).
    const CouleursGlyphes cg = LireCouleursGlyphes(d, reg);
    auto qc = [&](TCouleur c) { return noir ? QColor(Qt::black) : VersQColor(c, pal, Qt::black); };
    for (std::size_t i = 0; i < NbSignes; ++i)
        et.Signes[i].couleur = qc(cg.Signes[i]);
    for (std::size_t i = 0; i < NbMaisons; ++i)
        et.Maisons[i].couleur = qc(cg.Maisons[i]);
    for (std::size_t i = 0; i < NbAstres; ++i) {
        et.Astres[i].couleur = qc(cg.Astres[i]);
        et.Transits[i].couleur = qc(cg.Transits[i]);
        et.ProgSec[i].couleur = qc(cg.ProgSec[i]);
        et.ProgSym[i].couleur = qc(cg.ProgSym[i]);
        et.DegAstres[i].couleur = et.DegTransits[i].couleur = qc(cg.Degres);
    }
    for (Etiquette& e : et.DegMaisons)
        e.couleur = qc(cg.Degres);
    for (auto* r : {&et.RetAstres, &et.RetTransits, &et.RetProgSec})
        for (Etiquette& e : *r)
            e.couleur = qc(cg.Retrogrades);

    // 5. Planets coloured by the sign they stand in; "none" keeps the planet's colour.
    style.CouleurParSigne = reg.Lire(reg::ClrAstSgn);
    const CouleursParSigne cps = LireCouleursParSigne(d, reg);
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            style.CouleursSignes[s][p] = cps[s][p] == clNone ? et.Astres[p].couleur : qc(cps[s][p]);

    // 6. Heights; the symbolic progressions take the progressions' height.
    const HauteursGlyphes h = LireHauteursGlyphes(d, reg);
    // A stored height of zero or less becomes 1.
    auto hauteur = [&](reg::HauteurGlyphe g) { return std::max(1, int(h[std::size_t(g)])); };
    for (Etiquette& e : et.Signes)
        e.hauteur = hauteur(reg::htSgn);
    for (Etiquette& e : et.Astres)
        e.hauteur = hauteur(reg::htPla);
    for (Etiquette& e : et.Maisons)
        e.hauteur = hauteur(reg::htMai);
    for (auto* g : {&et.DegAstres, &et.DegTransits})
        for (Etiquette& e : *g)
            e.hauteur = hauteur(reg::htDeg);
    for (Etiquette& e : et.DegMaisons)
        e.hauteur = hauteur(reg::htDeg);
    for (auto* r : {&et.RetAstres, &et.RetTransits, &et.RetProgSec})
        for (Etiquette& e : *r)
            e.hauteur = hauteur(reg::htRet);
    for (Etiquette& e : et.Transits)
        e.hauteur = hauteur(reg::htTra);
    for (auto* g : {&et.ProgSec, &et.ProgSym})
        for (Etiquette& e : *g)
            e.hauteur = hauteur(reg::htPro);

    // 7. Pens of the device (all black on device 3).
    const Traits t = LireTraits(d, reg);
    style.Zodiaque = Plume(t[reg::ttZod], pal);
    for (std::size_t i = 0; i < NbMaisons; ++i)
        style.Maisons[i] = Plume(t[reg::ttMai01 + i], pal);
    style.PlaReel = Plume(t[reg::ttPlaReel], pal);
    style.PlaFict = Plume(t[reg::ttPlaFict], pal);
    for (std::size_t a = 0; a < NbAspects; ++a)
        style.Aspects[a] = Plume(t[reg::ttConjonction + a], pal);

    // 8. Decans.
    style.AvecDecans = reg.Lire(reg::ThmAvecDecan);

    // 9. Dimensions: the device's defaults, then what the store overrides.
    dimensions = BorneDimensions(LireDimensions(d, reg));
}

} // namespace kelvarinth
