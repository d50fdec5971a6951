/*
 * Reads and writes a device's drawing settings: background, glyph colours, planet colours by sign,
 * glyph heights, the printed-text font, pens and wheel dimensions. Each group has a ParDefaut
 * function that gives the device's defaults. Its Lire function starts from those defaults and
 * replaces each value it finds in the store, and its Ecrire functions write single values or the
 * whole group. Keys are a base key plus "/Ecran" or "/Papier", so devices 0 and 1 share one set of
 * stored values and every other device code shares the other. Device 3 also gets all-black glyph
 * and pen defaults, and it skips some colour reads.
 */
#include "settings/reglagesdessin.h"

#include "calc/names.h"

#include <cstdlib>
#include <string_view>

namespace kelvarinth {

namespace {

// Passes the view's length explicitly, so the view does not need a terminating null.
QString Texte(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

// Every other code, including an out-of-range one, is treated as paper.
bool EstEcran(int peripherique)
{
    return peripherique == 0 || peripherique == 1;
}

QString CleDe(const char* base, int peripherique)
{
    // Devices 0 and 1 produce the same key, as do 2 and 3, so a value written for one device is
    // read by its partner.
    return QString::fromUtf8(base) + QLatin1Char('/') + NomPeripherique(peripherique);
}

// Dimension fields in the order of their stored names, with their defaults.
struct ChampDimension {
    const char* nom;  // null: not stored
    // Member pointer to the TDimTheme field this row fills, which lets the default, read and write
    // loops handle every field without naming it.
    qint32 TDimTheme::*champ;
    // Default in pixels on screen; the next field holds the default in tenths of a millimetre on
    // paper.
    qint32 ecran;
    qint32 papier;
    // When false, the field is read if present but EcrireDimensions never writes it; this applies
    // to "DmAspDimTtInt" and "DmPlaFictTt".
    bool ecritParDialogue;
};

// There is one row per TDimTheme field, in struct order; the two unnamed rows only ever receive
// their default.
constexpr std::array<ChampDimension, 18> ChampsDimensions{{
    {nullptr, &TDimTheme::RayonExtMaxi, 196, 1000, false},
    {reg::DmZodRayInt, &TDimTheme::ZodiaqueRayInt, 75, 350, true},
    {reg::DmZodLarge, &TDimTheme::ZodiaqueLargeur, 23, 100, true},
    {nullptr, &TDimTheme::DecanTailleTrait, 3, 3, false},
    {reg::DmMaiDimTt, &TDimTheme::MaisonTailleTrait, 80, 450, true},
    {reg::DmMaiRaySyb, &TDimTheme::MaisonRaySymbol, 185, 950, true},
    {reg::DmAspDimTtInt, &TDimTheme::AspTailleTrait, 5, 5, false},
    {reg::DmAspConjEsp, &TDimTheme::AspConjEspace, 15, 40, true},
    {reg::DmAspConjInc, &TDimTheme::AspConjInc, 4, 10, true},
    {reg::DmPlaReelTt, &TDimTheme::AstreTailleTrait, 15, 100, true},
    {reg::DmPlaDecInc, &TDimTheme::AstreDecalageInc, 17, 100, true},
    {reg::DmPlaRaySyb, &TDimTheme::AstreRaySymbol, 122, 630, true},
    {reg::DmPlaFictTt, &TDimTheme::FictifTailleTrait, 10, 40, false},
    {reg::DmTraRaySyb, &TDimTheme::TransitRaySymbol, 170, 870, true},
    {reg::DmTraDecInc, &TDimTheme::TransitDecalageInc, 15, 60, true},
    {reg::DmProRaySyb, &TDimTheme::ProgSecRaySymbol, 104, 500, true},
    {reg::DmProSymRaySyb, &TDimTheme::ProgSymRaySymbol, 66, 450, true},
    {reg::DmProDecInc, &TDimTheme::ProgDecalageInc, 6, 30, true},
}};

} // namespace

QString NomPeripherique(int peripherique)
{
    // Uses the same test as EstEcran, so any code other than 0 and 1 gives the paper name.
    return QString::fromUtf8(EstEcran(peripherique) ? reg::Ecran : reg::Papier);
}

// ---- Background ------------------------------------------------------------------

TCouleur FondThemeParDefaut(int peripherique)
{
    // Device 3 gets white like device 2, because EstEcran is false for it.
    return EstEcran(peripherique) ? clBlack : clWhite;
}

TCouleur LireFondTheme(int peripherique, const TFmReg& reg)
{
    // The device default is passed as the fallback for a value the store lacks.
    return reg.LireCouleur(CleDe(reg::CleCouleur, peripherique), reg::FondThmColor, FondThemeParDefaut(peripherique));
}

bool EcrireFondTheme(int peripherique, TCouleur c, const TFmReg& reg)
{
    return reg.EcrireCouleur(CleDe(reg::CleCouleur, peripherique), reg::FondThmColor, c);
}

// ---- Glyph colours ---------------------------------------------------------------

CouleursGlyphes CouleursGlyphesParDefaut(int peripherique)
{
    CouleursGlyphes c;
    // For device 3, choix turns every coloured default black; houses and degrees are already black
    // off screen, so every default is black.
    const bool noir = peripherique == 3;
    const bool ecran = EstEcran(peripherique);
    auto choix = [noir](TCouleur couleur) { return noir ? clBlack : couleur; };
    // Fire, earth, air and water follow each other round the zodiac. On the screen's
    // black the dark green of earth and the dark blue of the symbolic progressions are
    // lightened to stay readable, and degree numbers are grey so that they never take
    // the colour of a ring's glyphs.
    const std::array<TCouleur, 4> Elements{clRed, ecran ? VertTerreEcran : clGreen, clYellow, clAqua};
    // Signs cycle through the four element colours by index modulo 4; for example, sign 5 gives 5
    // % 4 = 1 and takes the earth colour.
    for (std::size_t s = 0; s < NbSignes; ++s)
        c.Signes[s] = choix(Elements[s % 4]);
    // House glyphs contrast with the background: white on the screen's black, black on paper's
    // white.
    c.Maisons.fill(ecran ? clWhite : clBlack);
    c.Astres.fill(choix(clAqua));
    c.Transits.fill(choix(clLime));
    c.ProgSec.fill(choix(clTeal));
    c.ProgSym.fill(choix(ecran ? BleuProgSymEcran : clBlue));
    // The chained assignment gives the first superposed chart the same colour for its symbols and
    // its strokes.
    c.SuperSyb1 = c.SuperTrt1 = choix(clAqua);
    c.SuperSyb2 = c.SuperTrt2 = choix(clLime);
    c.Retrogrades = choix(clRed);
    c.Degres = ecran ? clSilver : clBlack;
    return c;
}

CouleursGlyphes LireCouleursGlyphes(int peripherique, const TFmReg& reg)
{
    CouleursGlyphes c = CouleursGlyphesParDefaut(peripherique);
    // The key is opened once and reused for every label; starting from the defaults means that any
    // label missing from the store keeps its default.
    const CleReg k = reg.OuvrirCle(CleDe(reg::CleFontColor, peripherique));
    // The current value is passed as the fallback, so a label is overwritten only when the store
    // supplies a value.
    auto lire = [&k](std::string_view nom, TCouleur& couleur) { couleur = k.LireCouleur(Texte(nom), couleur); };
    for (std::size_t i = 0; i < NbSignes; ++i)
        lire(reg::EtiquettesSignes[i], c.Signes[i]);
    for (std::size_t i = 0; i < NbMaisons; ++i)
        lire(reg::EtiquettesMaisons[i], c.Maisons[i]);
    // A single loop serves all four rings because each has NbAstres labels indexed the same way.
    for (std::size_t i = 0; i < NbAstres; ++i) {
        lire(reg::EtiquettesAstres[i], c.Astres[i]);
        lire(reg::EtiquettesTransits[i], c.Transits[i]);
        lire(reg::EtiquettesProgSec[i], c.ProgSec[i]);
        lire(reg::EtiquettesProgSym[i], c.ProgSym[i]);
    }
    lire(reg::LbSuperSyb1, c.SuperSyb1);
    lire(reg::LbSuperTrt1, c.SuperTrt1);
    lire(reg::LbSuperSyb2, c.SuperSyb2);
    lire(reg::LbSuperTrt2, c.SuperTrt2);
    lire(reg::FtDeg, c.Degres);
    // On device 3 the retrograde colour stays at its black default even when a value is stored.
    if (peripherique != 3)
        lire(reg::FtRet, c.Retrogrades);
    return c;
}

bool EcrireCouleurGlyphe(int peripherique, QAnyStringView etiquette, TCouleur c, const TFmReg& reg)
{
    // The caller's label is used unchanged as the value name, so it must match one of the names
    // LireCouleursGlyphes reads for the colour to be read back.
    return reg.EcrireCouleurEtiquette(CleDe(reg::CleFontColor, peripherique), etiquette, c);
}

// ---- Planets by sign -------------------------------------------------------------

CouleursParSigne CouleursParSigneParDefaut()
{
    CouleursParSigne c{};
    // The dignity colour table supplies every default; each entry is converted to a TCouleur.
    const CouleursDignites& d = CouleursDignitesParDefaut();
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            c[s][p] = TCouleur{d[s][p]};
    return c;
}

CouleursParSigne LireCouleursParSigne(int peripherique, const TFmReg& reg)
{
    CouleursParSigne c = CouleursParSigneParDefaut();
    for (std::size_t s = 0; s < NbSignes; ++s) {
        // Each sign has its own subkey (the device's font colour key, '/', then the sign
        // identifier), which holds one value per planet label.
        const CleReg k = reg.OuvrirCle(CleDe(reg::CleFontColor, peripherique) + QLatin1Char('/') + Texte(IdentsSignes[s]));
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            c[s][p] = k.LireCouleur(Texte(IdentsLabelsPlanetes[p]), c[s][p]);
    }
    return c;
}

bool EcrireCouleurParSigne(int peripherique, TSigne s, TAstre planete, TCouleur c, const TFmReg& reg)
{
    // Only planets indexed below NbPlanetes have a slot; any other astre returns false and nothing
    // is written.
    if (std::size_t(planete) >= NbPlanetes)
        return false;
    return reg.EcrireCouleur(CleDe(reg::CleFontColor, peripherique) + QLatin1Char('/') + Texte(IdentsSignes[s]),
                             Texte(IdentsLabelsPlanetes[planete]), c);
}

// ---- Glyph heights ---------------------------------------------------------------

HauteursGlyphes HauteursGlyphesParDefaut(int peripherique)
{
    // Values are in pixels on screen and tenths of a millimetre on paper, in reg::HauteurGlyphe
    // order.
    if (EstEcran(peripherique))
        return {29, 29, 11, 9, 9, 27, 19};
    return {100, 130, 50, 30, 20, 110, 70};
}

HauteursGlyphes LireHauteursGlyphes(int peripherique, const TFmReg& reg)
{
    HauteursGlyphes h = HauteursGlyphesParDefaut(peripherique);
    const CleReg k = reg.OuvrirCle(CleDe(reg::CleFontHeight, peripherique));
    for (std::size_t i = 0; i < h.size(); ++i) {
        // EcrireHauteurGlyphe stores heights negated, so the absolute value is kept; a stored −29
        // reads as 29, and a stored positive 29 also gives 29.
        const qint32 v = k.LireEntier(Texte(reg::NomsHauteurs[i]), h[i]);
        // |INT32_MIN| does not fit: keep the default.
        if (v != INT32_MIN)
            h[i] = std::abs(v);
    }
    return h;
}

bool EcrireHauteurGlyphe(int peripherique, reg::HauteurGlyphe h, qint32 hauteur, const TFmReg& reg)
{
    // The height is stored negated, and the reader's std::abs turns it back into a positive value.
    return reg.EcrireEntier(CleDe(reg::CleFontHeight, peripherique), Texte(reg::NomsHauteurs[std::size_t(h)]),
                            -hauteur);
}

qint32 HauteurProgSym(int peripherique)
{
    // This height is fixed per device and never read from the store.
    return EstEcran(peripherique) ? 19 : 70;
}

// ---- Font of printed texts -------------------------------------------------------

PoliceTexteImp LirePoliceTexteImp(const TFmReg& reg)
{
    const CleReg k = reg.OuvrirCle(reg::CleTextImp);
    PoliceTexteImp p;
    p.Nom = k.LireChaine(reg::TextImpName.nom, QString::fromUtf8(reg::TextImpName.defaut));
    p.Couleur = k.LireCouleur(reg::TextImpColor.nom, reg::TextImpColor.defaut);
    const qint32 h = k.LireEntier(reg::TextImpHeight.nom, reg::TextImpHeight.defaut);
    // INT32_MIN has no positive counterpart, so it falls back to the default instead of going
    // through std::abs.
    p.Hauteur = h == INT32_MIN ? reg::TextImpHeight.defaut : std::abs(h);
    return p;
}

bool EcrirePoliceTexteImp(const PoliceTexteImp& p, const TFmReg& reg)
{
    // Each result is kept in its own variable, so all three writes are attempted even when an
    // earlier one fails.
    const bool nom = reg.Ecrire(reg::TextImpName, p.Nom);
    const bool couleur = reg.Ecrire(reg::TextImpColor, p.Couleur);
    // The height is negated, as for glyph heights, and LirePoliceTexteImp takes the absolute
    // value.
    const bool hauteur = reg.Ecrire(reg::TextImpHeight, -p.Hauteur);
    return nom && couleur && hauteur;
}

// ---- Pens ------------------------------------------------------------------------

Traits TraitsParDefaut(int peripherique)
{
    using namespace reg;
    const bool ecran = EstEcran(peripherique);
    const TCouleur trace = ecran ? clWhite : clBlack;
    Traits t{};
    t[ttZod] = {trace, 0, 0};
    for (int m = ttMai01; m <= ttMai12; ++m) {
        // Houses 1, 4, 7 and 10 get width 2 and solid style; the other cusps get the thinnest
        // width and style 2, which is dotted.
        const bool angle = m == ttMai01 || m == ttMai04 || m == ttMai07 || m == ttMai10;
        t[std::size_t(m)] = angle ? Trait{trace, 2, 0} : Trait{trace, 0, 2};
    }
    t[ttPlaReel] = {trace, 0, 0};
    t[ttPlaFict] = {ecran ? clFuchsia : clBlack, 0, 0};
    // Aspect lines use the thinnest width on screen and width 2 on paper.
    const qint32 largeurAspect = ecran ? 0 : 2;
    for (int a : {ttConjonction, ttDemiSextil, ttSextil, ttTrigone})
        t[std::size_t(a)] = {clBlue, largeurAspect, 0};
    for (int a : {ttDemiCarre, ttCarre, ttSesquiCarre, ttOpposition})
        t[std::size_t(a)] = {clRed, largeurAspect, 2};
    for (int a : {ttDemiQuintil, ttQuintil, ttBiquintil})
        t[std::size_t(a)] = {clFuchsia, largeurAspect, 2};
    t[ttQuinconce] = {clGreen, largeurAspect, 2};
    // This override comes after every pen has been set, so on device 3 no pen keeps a colour.
    if (peripherique == 3)
        for (Trait& trait : t)
            trait.Couleur = clBlack;
    return t;
}

Traits LireTraits(int peripherique, const TFmReg& reg)
{
    Traits t = TraitsParDefaut(peripherique);
    // Widths and styles are read for every device; colours are read only off device 3, so its
    // black defaults stay.
    const CleReg largeurs = reg.OuvrirCle(CleDe(reg::CleTraitWidth, peripherique));
    const CleReg styles = reg.OuvrirCle(CleDe(reg::CleTraitStyle, peripherique));
    for (std::size_t i = 0; i < reg::NbTraits; ++i) {
        const QString nom = Texte(reg::NomsTraits[i]);
        // The default is passed as the fallback, so only stored values replace it.
        t[i].Largeur = largeurs.LireEntier(nom, t[i].Largeur);
        t[i].Style = styles.LireEntier(nom, t[i].Style);
    }
    if (peripherique != 3) {
        const CleReg couleurs = reg.OuvrirCle(CleDe(reg::CleTraitColor, peripherique));
        for (std::size_t i = 0; i < reg::NbTraits; ++i)
            t[i].Couleur = couleurs.LireCouleur(Texte(reg::NomsTraits[i]), t[i].Couleur);
    }
    return t;
}

bool EcrireTrait(int peripherique, reg::TypeTrait type, const Trait& trait, const TFmReg& reg)
{
    const QString nom = Texte(reg::NomsTraits[std::size_t(type)]);
    // All three writes are attempted before their results are combined; the colour is written even
    // for device 3, where LireTraits does not read it back.
    const bool couleur = reg.EcrireCouleur(CleDe(reg::CleTraitColor, peripherique), nom, trait.Couleur);
    const bool largeur = reg.EcrireEntier(CleDe(reg::CleTraitWidth, peripherique), nom, trait.Largeur);
    const bool style = reg.EcrireEntier(CleDe(reg::CleTraitStyle, peripherique), nom, trait.Style);
    return couleur && largeur && style;
}

// ---- Dimensions ------------------------------------------------------------------

TDimTheme DimensionsParDefaut(int peripherique)
{
    TDimTheme d;
    const bool ecran = EstEcran(peripherique);
    // Each row's member pointer fills its field, including the unnamed rows that are never stored.
    for (const ChampDimension& c : ChampsDimensions)
        d.*c.champ = ecran ? c.ecran : c.papier;
    return d;
}

TDimTheme LireDimensions(int peripherique, const TFmReg& reg)
{
    TDimTheme d = DimensionsParDefaut(peripherique);
    const CleReg k = reg.OuvrirCle(CleDe(reg::CleDimension, peripherique));
    for (const ChampDimension& c : ChampsDimensions)
        if (c.nom)
            k.LireEntierSiPresent(c.nom, d.*c.champ);
    return d;
}

bool EcrireDimensions(int peripherique, const TDimTheme& d, const TFmReg& reg)
{
    bool ok = true;
    const QString cle = CleDe(reg::CleDimension, peripherique);
    for (const ChampDimension& c : ChampsDimensions)
        if (c.nom && c.ecritParDialogue)
            ok = reg.EcrireEntier(cle, c.nom, d.*c.champ) && ok;
    return ok;
}

} // namespace kelvarinth
