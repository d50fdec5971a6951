/*
 * Maps a chart type to a family, and reads and writes per-family visibility flags, aspect orbs and
 * orbs for individual pairs, under keys built as a base key, '/', and the family name.
 * Progressions, parts and points use single keys shared by every family. Every Lire function
 * starts from built-in defaults, and the boolean lists go through LireDrapeaux, one value per
 * identifier. Each Ecrire function writes one value under the same key and name that the matching
 * reader uses.
 */
#include "settings/reglagestheme.h"

#include "calc/names.h"
#include "settings/reglagesgeneraux.h"

#include <string_view>

namespace kelvarinth {

namespace {

QString Texte(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

QString Sous(const char* base, TFamille f)
{
    // For example, base key B and family Natal give B + "/" + the Natal name from reg::Familles.
    return QString::fromUtf8(base) + QLatin1Char('/') + NomFamille(f);
}

// One boolean per identifier of a list, with the list's defaults.
template <std::size_t N>
std::array<bool, N> LireDrapeaux(const TFmReg& reg, const QString& cle,
                                 const std::array<std::string_view, N>& idents,
                                 const std::array<bool, N>& defauts)
{
    std::array<bool, N> v{};
    const CleReg k = reg.OuvrirCle(cle);
    // A missing value keeps the list's default at the same index, so the identifier and default
    // lists must line up.
    for (std::size_t i = 0; i < N; ++i)
        v[i] = k.LireBooleen(Texte(idents[i]), defauts[i]);
    return v;
}

} // namespace

TFamille FamillePourType(int typeTheme)
{
    // Only the listed codes map to other families; any other value, including a negative one,
    // gives Natal.
    switch (typeTheme) {
    case 4:
    case 41:
        return TFamille::RevSol;
    case 5:
        return TFamille::Compo;
    case 6:
        return TFamille::Compar;
    case 7:
    case 8:
    case 42:
        return TFamille::RevLun;
    case 9:
        return TFamille::ThmPro;
    case 17:
        return TFamille::Mondia;
    default:
        return TFamille::Natal;
    }
}

QString NomFamille(TFamille famille)
{
    // The family's index selects its name, so reg::Familles must follow the order of TFamille.
    return QString::fromUtf8(reg::Familles[std::size_t(famille)]);
}

QString CleAstresVisibles(TFamille f) { return Sous(reg::CleAstre, f); }
QString CleTransitsVisibles(TFamille f) { return Sous(reg::CleTransit, f); }
QString CleOrbes(TFamille f) { return Sous(reg::CleAspectOrbe, f); }
QString CleAspectsVisibles(TFamille f) { return Sous(reg::CleAspectVisible, f); }
QString CleAspectsAvec(TFamille f) { return Sous(reg::CleAspectAvec, f); }

QString CleOrbesPaires(TFamille f, TAspect a)
{
    // Pair orbs sit in a subkey per aspect below the family's orb key.
    return CleOrbes(f) + QLatin1Char('/') + Texte(IdentsOrbes[a]);
}

QString NomPaire(TAstreGrille p, TAstreGrille q)
{
    // Identifiers are joined by '_' in argument order, so (p, q) and (q, p) give different names.
    return Texte(IdentsAstresGrille[p]) + QLatin1Char('_') + Texte(IdentsAstresGrille[q]);
}

ParAstre<bool> LireAstresVisibles(TFamille f, const TFmReg& reg)
{
    return LireDrapeaux(reg, CleAstresVisibles(f), IdentsAstres, AstresVisiblesParDefaut);
}

ParAstre<bool> LireTransitsVisibles(TFamille f, const TFmReg& reg)
{
    // The Compar family never reads the store and always returns the built-in transit defaults.
    if (f == TFamille::Compar)
        return TransitsVisiblesParDefaut;
    return LireDrapeaux(reg, CleTransitsVisibles(f), IdentsAstres, TransitsVisiblesParDefaut);
}

ParAstre<bool> LireProgresVisibles(const TFmReg& reg)
{
    return LireDrapeaux(reg, QString::fromUtf8(reg::CleProgres), IdentsAstres,
                        ProgressionsSecondairesVisiblesParDefaut);
}

ParAstre<bool> LireProgSymVisibles(const TFmReg& reg)
{
    return LireDrapeaux(reg, QString::fromUtf8(reg::CleProgSym), IdentsAstres,
                        ProgressionsSymboliquesVisiblesParDefaut);
}

ParPart<bool> LirePartsVisibles(const TFmReg& reg)
{
    return LireDrapeaux(reg, QString::fromUtf8(reg::CleParts), IdentsParts, PartsVisiblesParDefaut);
}

ParPoint<bool> LirePointsVisibles(const TFmReg& reg)
{
    return LireDrapeaux(reg, QString::fromUtf8(reg::ClePoints), IdentsPoints, PointsVisiblesParDefaut);
}

ParAspect<bool> LireAspectsVisibles(TFamille f, const TFmReg& reg)
{
    return LireDrapeaux(reg, CleAspectsVisibles(f), IdentsAspects, AspectsVisiblesParDefaut);
}

ParAstreGrille<bool> LireAspectsAvec(TFamille f, const TFmReg& reg)
{
    return LireDrapeaux(reg, CleAspectsAvec(f), IdentsAstresGrille, AvecParDefaut);
}

ParAspect<qint32> LireOrbes(TFamille f, const TFmReg& reg)
{
    ParAspect<qint32> orbes{};
    const CleReg k = reg.OuvrirCle(CleOrbes(f));
    // An absent value keeps the built-in orb for that aspect.
    for (std::size_t a = 0; a < NbAspects; ++a)
        orbes[a] = k.LireEntier(Texte(IdentsAspects[a]), OrbesParDefaut[a]);
    return orbes;
}

qint32 LireOrbePaire(TFamille f, TAspect a, TAstreGrille p, TAstreGrille q, const TFmReg& reg)
{
    // There are three fallback levels: a stored pair orb, else the family's stored orb for the
    // aspect, else the built-in orb.
    const qint32 orbe = reg.LireEntier(CleOrbes(f), Texte(IdentsAspects[a]), OrbesParDefaut[a]);
    return reg.LireEntier(CleOrbesPaires(f, a), NomPaire(p, q), orbe);
}

bool EcrireAstreVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(CleAstresVisibles(f), Texte(IdentsAstres[a]), visible);
}

bool EcrireTransitVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg)
{
    // For Compar this value is written, but LireTransitsVisibles does not read it.
    return reg.EcrireBooleen(CleTransitsVisibles(f), Texte(IdentsAstres[a]), visible);
}

bool EcrireProgresVisible(TAstre a, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(reg::CleProgres, Texte(IdentsAstres[a]), visible);
}

bool EcrireProgSymVisible(TAstre a, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(reg::CleProgSym, Texte(IdentsAstres[a]), visible);
}

bool EcrirePartVisible(TPart p, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(reg::CleParts, Texte(IdentsParts[p]), visible);
}

bool EcrirePointVisible(TPointAstro p, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(reg::ClePoints, Texte(IdentsPoints[p]), visible);
}

bool EcrireAspectVisible(TFamille f, TAspect a, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(CleAspectsVisibles(f), Texte(IdentsAspects[a]), visible);
}

bool EcrireAspectAvec(TFamille f, TAstreGrille p, bool avec, const TFmReg& reg)
{
    return reg.EcrireBooleen(CleAspectsAvec(f), Texte(IdentsAstresGrille[p]), avec);
}

bool EcrireOrbe(TFamille f, TAspect a, qint32 degres, const TFmReg& reg)
{
    return reg.EcrireEntier(CleOrbes(f), Texte(IdentsAspects[a]), degres);
}

bool EcrireOrbePaire(TFamille f, TAspect a, TAstreGrille p, TAstreGrille q, qint32 degres, const TFmReg& reg)
{
    // The value is stored under the (p, q) order given, so LireOrbePaire finds it only when called
    // with the same order.
    return reg.EcrireEntier(CleOrbesPaires(f, a), NomPaire(p, q), degres);
}

} // namespace kelvarinth
