/*
 * Builds, once, a flat catalogue of every setting the program declares: each entry has a key, a
 * name, a type, and its default written as text. Construire fills a Catalogue in a fixed order.
 * First come the single declared values, then the groups of reopen slots and tabs, then the flags
 * and orbs of each family, and last the colours, heights, strokes and dimensions of devices 0 and
 * 2. CatalogueReglages caches that list. TrouverReglage finds an entry from a path through a hash
 * built from the cache on its first call. The read and write functions move a stored value to and
 * from the same text form as the defaults, parsing the text by the entry's type.
 */
#include "settings/catalogue.h"

#include "calc/names.h"
#include "settings/reglagesdessin.h"
#include "settings/reglagestheme.h"

#include <QHash>

#include <cmath>
#include <string_view>
#include <variant>

namespace kelvarinth {

namespace {

// Passes the view's length explicitly, so a view that does not end in a null character still
// converts correctly.
QString Texte(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

// The canonical boolean text; LireTexteReglage compares the default against "1" when it reads, so
// defaults must use this form.
QString Booleen(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Appends entries in call order without checking for duplicates; the catalogue's order is
// therefore the order of the calls in Construire.
class Catalogue {
public:
    std::vector<EntreeReglage> entrees;

    void Ajouter(const QString& cle, const QString& nom, TypeReglage t, const QString& defaut)
    {
        entrees.push_back({cle, nom, t, defaut});
    }
    // Each overload turns one typed descriptor into an entry, converting its default to text with
    // the helper that matches its type.
    void Ajouter(const ReglageChaine& r) { Ajouter(QString::fromUtf8(r.cle), QString::fromUtf8(r.nom), TypeReglage::Chaine, QString::fromUtf8(r.defaut)); }
    void Ajouter(const ReglageEntier& r) { Ajouter(QString::fromUtf8(r.cle), QString::fromUtf8(r.nom), TypeReglage::Entier, QString::number(r.defaut)); }
    void Ajouter(const ReglageBooleen& r) { Ajouter(QString::fromUtf8(r.cle), QString::fromUtf8(r.nom), TypeReglage::Booleen, Booleen(r.defaut)); }
    // 'g' with 17 significant digits lets the default double be parsed back to exactly the same
    // value.
    void Ajouter(const ReglageReel& r) { Ajouter(QString::fromUtf8(r.cle), QString::fromUtf8(r.nom), TypeReglage::Reel, QString::number(r.defaut, 'g', 17)); }
    void Ajouter(const ReglageCouleur& r) { Ajouter(QString::fromUtf8(r.cle), QString::fromUtf8(r.nom), TypeReglage::Couleur, CouleurVersTexte(r.defaut)); }

    // One boolean per identifier.
    template <std::size_t N>
    void Drapeaux(const QString& cle, const std::array<std::string_view, N>& idents, const std::array<bool, N>& defauts)
    {
        // Adds one boolean entry under the same key for each identifier; idents and defauts share
        // N, so their lengths must match at compile time.
        for (std::size_t i = 0; i < N; ++i)
            Ajouter(cle, Texte(idents[i]), TypeReglage::Booleen, Booleen(defauts[i]));
    }
    void Couleur(const QString& cle, std::string_view nom, TCouleur defaut)
    {
        Ajouter(cle, Texte(nom), TypeReglage::Couleur, CouleurVersTexte(defaut));
    }
};

using Racine = std::variant<const ReglageChaine*, const ReglageEntier*, const ReglageBooleen*, const ReglageReel*,
                            const ReglageCouleur*>;

// The root values and the single values of sub-keys that the settings table declares.
const Racine ValeursSimples[] = {
    &reg::Langue, &reg::AppShowHint, &reg::BarOutilsVis, &reg::BarStaAideVis, &reg::ChargerPoliceLocal,
    &reg::MajFenetreAuto, &reg::MajSynchroAuto, &reg::ReouvertureCoord, &reg::FmThemeBarCooVis,
    &reg::FmThemeBarCooTop, &reg::FmThmTraVis, &reg::FmThmTraAspVis, &reg::FmThmProSecVis,
    &reg::FmThmProSecAspVis, &reg::FmThmProSymVis, &reg::FmThmRSTraVis, &reg::FmThmRSTraAspVis,
    &reg::Orientation, &reg::Domification, &reg::Repartition, &reg::LilithCal, &reg::RetroLilith,
    &reg::RetroNoeuds, &reg::ThmAvecDecan, &reg::GraphStatique, &reg::SuperStyle, &reg::SuperDispo,
    &reg::ImpMonochrome, &reg::ThmSansCadre, &reg::DimAspImpDemi, &reg::Imp1ThmPay, &reg::Imp2ThmPor,
    &reg::ImpAspPay, &reg::ImpAspEtThm, &reg::FmOrbesWsMax, &reg::PassTolRapide, &reg::PassTolLent,
    &reg::ExpExcelFormat, &reg::ExpExcelFermer, &reg::ExpExcelRenomm, &reg::ExpExcelDelete,
    &reg::ExpExcelPath, &reg::InspecVis, &reg::InspecGch, &reg::InspecWidth, &reg::InspecTvAffSec,
    &reg::InspecRepVis, &reg::InspecSabVis, &reg::InspecParVis, &reg::InspecPatVis, &reg::InspecDclVis,
    &reg::InspecPasVis, &reg::InspecGdTraProClr, &reg::InspecGdColW, &reg::InspecGdRowH, &reg::InspecGdColor,
    &reg::InspecGdVieDateW, &reg::InspecGdVieEvmtW, &reg::IdEtre, &reg::DateAlpha, &reg::DateGamma,
    &reg::DateOmega, &reg::WarningGdePol, &reg::TraceLog, &reg::TraceLogFull, &reg::TraceDVLP,
    &reg::FmEtreItemsPre, &reg::FmEtreItemsNom, &reg::ApTraPro, &reg::OrbeSpe, &reg::ClrAstSgn,
    &reg::TextImpName, &reg::TextImpColor, &reg::TextImpHeight};

// Device settings: every key is suffixed with the device name, so devices 0 and 2 each get their
// own copy of every colour, height, stroke and dimension.
void AjouterPeripherique(Catalogue& c, int dev)
{
    const QString d = NomPeripherique(dev);
    c.Couleur(QString::fromLatin1(reg::CleCouleur) + '/' + d, reg::FondThmColor, FondThemeParDefaut(dev));

    const QString cleFont = QString::fromLatin1(reg::CleFontColor) + '/' + d;
    const CouleursGlyphes g = CouleursGlyphesParDefaut(dev);
    // Glyph colours follow one after another: signs, houses, then bodies, with three more passes
    // over the bodies for transits, secondary progressions and symbolic progressions.
    for (std::size_t i = 0; i < NbSignes; ++i)
        c.Couleur(cleFont, reg::EtiquettesSignes[i], g.Signes[i]);
    for (std::size_t i = 0; i < NbMaisons; ++i)
        c.Couleur(cleFont, reg::EtiquettesMaisons[i], g.Maisons[i]);
    for (std::size_t i = 0; i < NbAstres; ++i)
        c.Couleur(cleFont, reg::EtiquettesAstres[i], g.Astres[i]);
    for (std::size_t i = 0; i < NbAstres; ++i)
        c.Couleur(cleFont, reg::EtiquettesTransits[i], g.Transits[i]);
    for (std::size_t i = 0; i < NbAstres; ++i)
        c.Couleur(cleFont, reg::EtiquettesProgSec[i], g.ProgSec[i]);
    for (std::size_t i = 0; i < NbAstres; ++i)
        c.Couleur(cleFont, reg::EtiquettesProgSym[i], g.ProgSym[i]);
    c.Couleur(cleFont, reg::LbSuperSyb1, g.SuperSyb1);
    c.Couleur(cleFont, reg::LbSuperTrt1, g.SuperTrt1);
    c.Couleur(cleFont, reg::LbSuperSyb2, g.SuperSyb2);
    c.Couleur(cleFont, reg::LbSuperTrt2, g.SuperTrt2);
    c.Couleur(cleFont, reg::FtDeg, g.Degres);
    c.Couleur(cleFont, reg::FtRet, g.Retrogrades);

    // Per-sign planet colours take no device argument, so both devices get the same defaults,
    // under the sub-key cleFont/sign.
    const CouleursParSigne parSigne = CouleursParSigneParDefaut();
    for (std::size_t s = 0; s < NbSignes; ++s)
        for (std::size_t p = 0; p < NbPlanetes; ++p)
            c.Couleur(cleFont + '/' + Texte(IdentsSignes[s]), IdentsLabelsPlanetes[p], parSigne[s][p]);

    // Heights are stored negated.
    const HauteursGlyphes h = HauteursGlyphesParDefaut(dev);
    // For example, a default height of 12 is stored as the text "-12".
    for (std::size_t i = 0; i < h.size(); ++i)
        c.Ajouter(QString::fromLatin1(reg::CleFontHeight) + '/' + d, Texte(reg::NomsHauteurs[i]), TypeReglage::Entier,
                  QString::number(-h[i]));

    const Traits t = TraitsParDefaut(dev);
    // Three separate passes give each stroke a colour, a width and a style, each under its own
    // key.
    for (std::size_t i = 0; i < reg::NbTraits; ++i)
        c.Couleur(QString::fromLatin1(reg::CleTraitColor) + '/' + d, reg::NomsTraits[i], t[i].Couleur);
    for (std::size_t i = 0; i < reg::NbTraits; ++i)
        c.Ajouter(QString::fromLatin1(reg::CleTraitWidth) + '/' + d, Texte(reg::NomsTraits[i]), TypeReglage::Entier,
                  QString::number(t[i].Largeur));
    for (std::size_t i = 0; i < reg::NbTraits; ++i)
        c.Ajouter(QString::fromLatin1(reg::CleTraitStyle) + '/' + d, Texte(reg::NomsTraits[i]), TypeReglage::Entier,
                  QString::number(t[i].Style));

    const TDimTheme dm = DimensionsParDefaut(dev);
    // Pairs each dimension name with its default; the loop that follows writes each pair as an
    // integer entry.
    const std::pair<const char*, qint32> dims[] = {
        {reg::DmZodRayInt, dm.ZodiaqueRayInt},     {reg::DmZodLarge, dm.ZodiaqueLargeur},
        {reg::DmMaiDimTt, dm.MaisonTailleTrait},   {reg::DmMaiRaySyb, dm.MaisonRaySymbol},
        {reg::DmAspDimTtInt, dm.AspTailleTrait},   {reg::DmAspConjEsp, dm.AspConjEspace},
        {reg::DmAspConjInc, dm.AspConjInc},        {reg::DmPlaReelTt, dm.AstreTailleTrait},
        {reg::DmPlaDecInc, dm.AstreDecalageInc},   {reg::DmPlaRaySyb, dm.AstreRaySymbol},
        {reg::DmPlaFictTt, dm.FictifTailleTrait},  {reg::DmTraRaySyb, dm.TransitRaySymbol},
        {reg::DmTraDecInc, dm.TransitDecalageInc}, {reg::DmProRaySyb, dm.ProgSecRaySymbol},
        {reg::DmProSymRaySyb, dm.ProgSymRaySymbol}, {reg::DmProDecInc, dm.ProgDecalageInc}};
    for (const auto& [nom, defaut] : dims)
        c.Ajouter(QString::fromLatin1(reg::CleDimension) + '/' + d, QString::fromLatin1(nom), TypeReglage::Entier,
                  QString::number(defaut));
}

// The Compar family gets no transit-visibility flags; each other family gets all five groups.
// Special orbs add one entry per aspect for each unordered pair of grid bodies. With 4 grid bodies
// that is 4·3/2 = 6 pair entries per aspect, each defaulting to that aspect's orb.
void AjouterFamille(Catalogue& c, TFamille f)
{
    c.Drapeaux(CleAstresVisibles(f), IdentsAstres, AstresVisiblesParDefaut);
    if (f != TFamille::Compar)
        c.Drapeaux(CleTransitsVisibles(f), IdentsAstres, TransitsVisiblesParDefaut);
    c.Drapeaux(CleAspectsVisibles(f), IdentsAspects, AspectsVisiblesParDefaut);
    c.Drapeaux(CleAspectsAvec(f), IdentsAstresGrille, AvecParDefaut);
    for (std::size_t a = 0; a < NbAspects; ++a)
        c.Ajouter(CleOrbes(f), Texte(IdentsAspects[a]), TypeReglage::Entier, QString::number(OrbesParDefaut[a]));
    // Special orbs: every pair p < q; the aspect's orb of the family by default.
    for (std::size_t a = 0; a < NbAspects; ++a)
        for (int p = 0; p < int(NbAstresGrille) - 1; ++p)
            for (int q = p + 1; q < int(NbAstresGrille); ++q)
                c.Ajouter(CleOrbesPaires(f, TAspect(a)), NomPaire(TAstreGrille(p), TAstreGrille(q)), TypeReglage::Entier,
                          QString::number(OrbesParDefaut[a]));
}

// The order of these steps is the catalogue's order, and so the order of CatalogueReglages().
std::vector<EntreeReglage> Construire()
{
    Catalogue c;
    // std::visit calls the Ajouter overload that matches the descriptor type held in each variant.
    for (const Racine& r : ValeursSimples)
        std::visit([&c](auto* v) { c.Ajouter(*v); }, r);
    // An empty key puts the entry at the root, so Chemin gives just its name.
    for (const char* nom : {reg::IdGroupe})
        c.Ajouter(QString(), QString::fromLatin1(nom), TypeReglage::Entier, QStringLiteral("0"));
    // Each reopen slot k gets three values: two strings defaulting to empty and an integer
    // defaulting to -1.
    for (int k = 0; k < reg::NbReouvrir; ++k) {
        c.Ajouter(QString::fromLatin1(reg::CleReouvrir), Texte(ValeurReNom(k)), TypeReglage::Chaine, QString());
        c.Ajouter(QString::fromLatin1(reg::CleReouvrir), Texte(ValeurReSex(k)), TypeReglage::Chaine, QString());
        c.Ajouter(QString::fromLatin1(reg::CleReouvrir), Texte(ValeurReNum(k)), TypeReglage::Entier, QStringLiteral("-1"));
    }
    // The default of each tab entry is its own position in reg::Onglets.
    for (std::size_t i = 0; i < reg::Onglets.size(); ++i)
        c.Ajouter(QString::fromLatin1(reg::CleOnglets), Texte(reg::Onglets[i]), TypeReglage::Entier, QString::number(i));
    // Each listed family name is matched against every family from 0 to Mondia. A name that
    // matches none adds nothing, and a name matched by several families adds a block for each.
    for (std::string_view nom : reg::Familles) {
        for (int f = 0; f <= int(TFamille::Mondia); ++f)
            if (NomFamille(TFamille(f)) == Texte(nom))
                AjouterFamille(c, TFamille(f));
    }
    c.Drapeaux(QString::fromLatin1(reg::CleProgres), IdentsAstres, ProgressionsSecondairesVisiblesParDefaut);
    c.Drapeaux(QString::fromLatin1(reg::CleProgSym), IdentsAstres, ProgressionsSymboliquesVisiblesParDefaut);
    c.Drapeaux(QString::fromLatin1(reg::CleParts), IdentsParts, PartsVisiblesParDefaut);
    c.Drapeaux(QString::fromLatin1(reg::ClePoints), IdentsPoints, PointsVisiblesParDefaut);
    AjouterPeripherique(c, 0);
    AjouterPeripherique(c, 2);
    // Moves the list out of the local Catalogue rather than copying it.
    return std::move(c.entrees);
}

} // namespace

// Turns slashes in the key into backslashes and joins the name with a backslash. For example, key
// "A/B" and name "C" give "A\B\C"; an empty key gives only the name.
QString EntreeReglage::Chemin() const
{
    QString k = cle;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return k.isEmpty() ? nom : k + QLatin1Char('\\') + nom;
}

QString NomType(TypeReglage t)
{
    switch (t) {
    case TypeReglage::Chaine: return QStringLiteral("chaine");
    case TypeReglage::Entier: return QStringLiteral("entier");
    case TypeReglage::Booleen: return QStringLiteral("booleen");
    case TypeReglage::Reel: return QStringLiteral("reel");
    case TypeReglage::Couleur: return QStringLiteral("couleur");
    }
    return {};
}

// A function-local static, so the catalogue is built on the first call and shared by every later
// one.
const std::vector<EntreeReglage>& CatalogueReglages()
{
    static const std::vector<EntreeReglage> c = Construire();
    return c;
}

// The index maps each entry's Chemin to its position. When two entries share a path, QHash::insert
// keeps the later position. Incoming slashes are turned into backslashes, so "A/B/C" and "A\B\C"
// find the same entry. An unknown path gives nullopt; a found entry is returned as a copy.
std::optional<EntreeReglage> TrouverReglage(const QString& chemin)
{
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> h;
        const auto& c = CatalogueReglages();
        for (std::size_t i = 0; i < c.size(); ++i)
            h.insert(c[i].Chemin(), i);
        return h;
    }();
    QString k = chemin;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const auto it = index.constFind(k);
    if (it == index.constEnd())
        return std::nullopt;
    return CatalogueReglages()[*it];
}

// Opens the entry's key in the store and delegates to the CleReg overload.
QString LireTexteReglage(const EntreeReglage& e, const TFmReg& reg)
{
    return LireTexteReglage(e, reg.OuvrirCle(e.cle));
}

// Reads with the entry's default as fallback and returns the value in the same text form as the
// defaults. An integer default that cannot be parsed falls back to 0 through toInt, and a colour
// default that cannot be parsed falls back to clBlack.
QString LireTexteReglage(const EntreeReglage& e, const CleReg& cle)
{
    switch (e.type) {
    case TypeReglage::Chaine: return cle.LireChaine(e.nom, e.defaut);
    case TypeReglage::Entier: return QString::number(cle.LireEntier(e.nom, e.defaut.toInt()));
    case TypeReglage::Booleen: return Booleen(cle.LireBooleen(e.nom, e.defaut == QLatin1String("1")));
    case TypeReglage::Reel: return QString::number(cle.LireReel(e.nom, e.defaut.toDouble()), 'g', 17);
    case TypeReglage::Couleur:
        return CouleurVersTexte(cle.LireCouleur(e.nom, TexteVersCouleur(e.defaut).value_or(clBlack)));
    }
    return {};
}

// True only when the store holds a value under this key and name, meaning the default is not in
// use.
bool ReglageStocke(const EntreeReglage& e, const TFmReg& reg)
{
    return reg.ValeurExiste(e.cle, e.nom);
}

bool ReglageStocke(const EntreeReglage& e, const CleReg& cle)
{
    return cle.ValeurExiste(e.nom);
}

// Returns an error message when the text is refused and nullopt when it was stored. Strings are
// written as given; every other type is parsed from the trimmed text.
std::optional<QString> EcrireTexteReglage(const EntreeReglage& e, const QString& texte, const TFmReg& reg)
{
    const QString t = texte.trimmed();
    bool ok = false;
    bool ecrit = false;
    switch (e.type) {
    case TypeReglage::Chaine:
        ecrit = reg.EcrireChaine(e.cle, e.nom, texte);
        ok = true;
        break;
    case TypeReglage::Entier: {
        // toInt fails outside the qint32 range, so an out-of-range value returns the message
        // instead of being written.
        const qint32 v = t.toInt(&ok);
        if (!ok)
            return QStringLiteral("entier attendu (de -2147483648 à 2147483647) : « %1 »").arg(texte);
        ecrit = reg.EcrireEntier(e.cle, e.nom, v);
        break;
    }
    case TypeReglage::Booleen: {
        // Matching is case-insensitive: "TRUE" or "Oui" give true, "0", "false" and "non" give
        // false, and anything else is refused.
        const QString b = t.toLower();
        bool v = false;
        if (b == QLatin1String("1") || b == QLatin1String("true") || b == QLatin1String("oui"))
            v = true;
        else if (b != QLatin1String("0") && b != QLatin1String("false") && b != QLatin1String("non"))
            return QStringLiteral("booléen attendu (1 ou 0) : « %1 »").arg(texte);
        ok = true;
        ecrit = reg.EcrireBooleen(e.cle, e.nom, v);
        break;
    }
    case TypeReglage::Reel: {
        const double v = t.toDouble(&ok);
        // Infinities and NaN parse as numbers but are refused here.
        if (!ok || !std::isfinite(v))
            return QStringLiteral("nombre réel attendu : « %1 »").arg(texte);
        ecrit = reg.EcrireReel(e.cle, e.nom, v);
        break;
    }
    case TypeReglage::Couleur: {
        const std::optional<TCouleur> c = TexteVersCouleur(t);
        if (!c)
            return QStringLiteral("couleur attendue (identifiant comme clWhite, ou $ et 8 chiffres hexadécimaux) : « %1 »")
                .arg(texte);
        ok = true;
        ecrit = reg.EcrireCouleur(e.cle, e.nom, *c);
        break;
    }
    }
    // Reached after any type's write call; a refusal by the store becomes this message.
    if (!ecrit)
        return QStringLiteral("écriture refusée par le magasin de réglages");
    return std::nullopt;
}

} // namespace kelvarinth
