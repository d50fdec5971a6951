#include "settings/reglagestheme.h"

#include "calc/names.h"
#include "settings/reglagesgeneraux.h"

#include <string_view>

namespace kelvarinth {

namespace {

constexpr double RadiansParDegre = 0.017453292519943295769;

QString Texte(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

QString Sous(const char* base, TFamille f)
{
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
    for (std::size_t i = 0; i < N; ++i)
        v[i] = k.LireBooleen(Texte(idents[i]), defauts[i]);
    return v;
}

} // namespace

TFamille FamillePourType(int typeTheme)
{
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
    return QString::fromUtf8(reg::Familles[std::size_t(famille)]);
}

QString CleAstresVisibles(TFamille f) { return Sous(reg::CleAstre, f); }
QString CleTransitsVisibles(TFamille f) { return Sous(reg::CleTransit, f); }
QString CleOrbes(TFamille f) { return Sous(reg::CleAspectOrbe, f); }
QString CleAspectsVisibles(TFamille f) { return Sous(reg::CleAspectVisible, f); }
QString CleAspectsAvec(TFamille f) { return Sous(reg::CleAspectAvec, f); }

QString CleOrbesPaires(TFamille f, TAspect a)
{
    return CleOrbes(f) + QLatin1Char('/') + Texte(IdentsOrbes[a]);
}

QString NomPaire(TAstreGrille p, TAstreGrille q)
{
    return Texte(IdentsAstresGrille[p]) + QLatin1Char('_') + Texte(IdentsAstresGrille[q]);
}

ParAstre<bool> LireAstresVisibles(TFamille f, const TFmReg& reg)
{
    return LireDrapeaux(reg, CleAstresVisibles(f), IdentsAstres, AstresVisiblesParDefaut);
}

ParAstre<bool> LireTransitsVisibles(TFamille f, const TFmReg& reg)
{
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
    for (std::size_t a = 0; a < NbAspects; ++a)
        orbes[a] = k.LireEntier(Texte(IdentsAspects[a]), OrbesParDefaut[a]);
    return orbes;
}

qint32 LireOrbePaire(TFamille f, TAspect a, TAstreGrille p, TAstreGrille q, const TFmReg& reg)
{
    const qint32 orbe = reg.LireEntier(CleOrbes(f), Texte(IdentsAspects[a]), OrbesParDefaut[a]);
    return reg.LireEntier(CleOrbesPaires(f, a), NomPaire(p, q), orbe);
}

bool EcrireAstreVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg)
{
    return reg.EcrireBooleen(CleAstresVisibles(f), Texte(IdentsAstres[a]), visible);
}

bool EcrireTransitVisible(TFamille f, TAstre a, bool visible, const TFmReg& reg)
{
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
    return reg.EcrireEntier(CleOrbesPaires(f, a), NomPaire(p, q), degres);
}

ReglagesTheme LireReglagesTheme(int typeTheme, const TFmReg& reg)
{
    ReglagesTheme r;
    r.Famille = FamillePourType(typeTheme);
    const bool natal = r.Famille == TFamille::Natal;

    r.SystemeMaisons = (typeTheme == 17 || typeTheme == 29) ? dmAuc : LireDomification(reg);
    r.ModeRepartition = LireRepartition(reg);
    {
        const CleReg racine = reg.OuvrirCle(reg::CleRacine);
        r.RetroLilith = racine.LireBooleen(reg::RetroLilith.nom, reg::RetroLilith.defaut);
        r.RetroNoeuds = racine.LireBooleen(reg::RetroNoeuds.nom, reg::RetroNoeuds.defaut);
    }
    r.LilithCal = LireLilithCal(reg);

    r.AstresVisibles = LireAstresVisibles(r.Famille, reg);
    r.TransitsVisibles = LireTransitsVisibles(r.Famille, reg);
    if (typeTheme == 17) {
        r.AstresVisibles[plFor] = false;
        r.TransitsVisibles[plFor] = false;
    }
    if (natal) {
        r.ProgresVisibles = LireProgresVisibles(reg);
        r.ProgSymVisibles = LireProgSymVisibles(reg);
        r.PartsVisibles = LirePartsVisibles(reg);
        r.PointsVisibles = LirePointsVisibles(reg);
    }

    {
        const CleReg orbe = reg.OuvrirCle(reg::CleAspectOrbe);
        r.Orbes[NbAspects] = orbe.LireEntier(reg::ApTraPro.nom, reg::ApTraPro.defaut) * RadiansParDegre;
        r.OrbeSpe = orbe.LireBooleen(reg::OrbeSpe.nom, reg::OrbeSpe.defaut);
    }
    r.OrbesDeg = LireOrbes(r.Famille, reg);
    for (std::size_t a = 0; a < NbAspects; ++a)
        r.Orbes[a] = r.OrbesDeg[a] * RadiansParDegre;

    if (r.OrbeSpe) {
        for (std::size_t a = 0; a < NbAspects; ++a) {
            const CleReg paires = reg.OuvrirCle(CleOrbesPaires(r.Famille, TAspect(a)));
            const bool existe = paires.Existe();
            for (std::size_t p = 0; p + 1 < NbAstresGrille; ++p)
                for (std::size_t q = p + 1; q < NbAstresGrille; ++q) {
                    const qint32 deg = existe ? paires.LireEntier(NomPaire(TAstreGrille(p), TAstreGrille(q)),
                                                                  r.OrbesDeg[a])
                                              : r.OrbesDeg[a];
                    r.OrbesPaires[a][p][q] = r.OrbesPaires[a][q][p] = deg * RadiansParDegre;
                }
        }
    }

    r.AspectsVisibles = LireAspectsVisibles(r.Famille, reg);
    r.AspectsAvec = LireAspectsAvec(r.Famille, reg);
    return r;
}

} // namespace kelvarinth
