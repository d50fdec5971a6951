/*
 * Reads and writes general settings that need more than a plain value and default: enumerations
 * stored as identifier text, booleans kept only while true, the export folder, the inspector width
 * and tab order, reference dates and the list of recently opened persons. Enumerations go through
 * LireCode and EcrireCode, which map a code to its index in an identifier list. Readers fall back
 * to a default and log text they cannot decode through JournaliserErreur. Group writers attempt
 * every value and return true only if all writes succeeded.
 */
#include "settings/reglagesgeneraux.h"

#include "calc/names.h"
#include "settings/journal.h"

#include <QStandardPaths>

#include <span>
#include <string_view>

namespace kelvarinth {

namespace {

// A code is its index in these lists, so their order must match the enum values declared in the
// header.
constexpr std::array<std::string_view, 3> IdentsOrientation{"orAsc", "orBel", "orMil"};
constexpr std::array<std::string_view, 2> IdentsSuperStyle{"ssExt", "ssInt"};
constexpr std::array<std::string_view, 2> IdentsSuperDispo{"sdInt", "sdExt"};

QString Texte(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

// Code of an enumerated text: its index among the identifiers; the default code
// for an absent value, and for an unknown text with a log line.
int LireCode(const TFmReg& reg, const ReglageChaine& r, std::span<const std::string_view> idents,
             int defaut, const char* methode)
{
    const CleReg cle = reg.OuvrirCle(r.cle);
    // An absent value returns the default without a log line.
    if (!cle.ValeurExiste(r.nom))
        return defaut;
    // The default code indexes the list, so it must lie inside it.
    const QString identDefaut = Texte(idents[std::size_t(defaut)]);
    const QString texte = cle.LireChaine(r.nom, identDefaut);
    // The comparison is exact and case-sensitive; a text differing only in case is unknown.
    for (std::size_t i = 0; i < idents.size(); ++i)
        if (texte == Texte(idents[i]))
            return int(i);
    // The logged text is cut to 80 characters.
    JournaliserErreur(methode, QStringLiteral("Valeur « %1 » inconnue (\"%2\") : valeur par défaut %3.")
                                   .arg(QString::fromUtf8(r.nom), texte.left(80), identDefaut));
    return defaut;
}

// Writes the identifier of a code; the default code (when it is restored by
// deletion) and codes out of range delete the value instead.
bool EcrireCode(const TFmReg& reg, const ReglageChaine& r, std::span<const std::string_view> idents, int code,
                bool supprimerDefaut)
{
    // With supprimerDefaut, code 0 is deleted rather than written; a code of −1 or at least the
    // list's size is deleted for every setting.
    if (code < 0 || std::size_t(code) >= idents.size() || (supprimerDefaut && code == 0))
        return reg.SupprimerValeur(r.cle, r.nom);
    return reg.EcrireChaine(r.cle, r.nom, Texte(idents[std::size_t(code)]));
}

} // namespace

TOrientation LireOrientation(const TFmReg& reg)
{
    // An absent or unknown text gives orAsc.
    return TOrientation(LireCode(reg, reg::Orientation, IdentsOrientation, orAsc, "TFmReg.LireOrientation"));
}

TSystemeMaisons LireDomification(const TFmReg& reg)
{
    return TSystemeMaisons(LireCode(reg, reg::Domification, IdentsSystemesMaisons, dmPla, "TFmReg.LireDomification"));
}

TModeRepartition LireRepartition(const TFmReg& reg)
{
    return TModeRepartition(LireCode(reg, reg::Repartition, IdentsModesRepartition, rpAstres, "TFmReg.LireRepartition"));
}

TModeLilith LireLilithCal(const TFmReg& reg)
{
    return TModeLilith(LireCode(reg, reg::LilithCal, IdentsModesLilith, llCorrigee, "TFmReg.LireLilithCal"));
}

TSuperStyle LireSuperStyle(const TFmReg& reg)
{
    return TSuperStyle(LireCode(reg, reg::SuperStyle, IdentsSuperStyle, ssExt, "TFmReg.LireSuperStyle"));
}

TSuperDispo LireSuperDispo(const TFmReg& reg)
{
    return TSuperDispo(LireCode(reg, reg::SuperDispo, IdentsSuperDispo, sdInt, "TFmReg.LireSuperDispo"));
}

bool EcrireOrientation(int code, const TFmReg& reg)
{
    return EcrireCode(reg, reg::Orientation, IdentsOrientation, code, true);
}

bool EcrireDomification(int code, const TFmReg& reg)
{
    // With supprimerDefaut false, code 0 is written like any other valid code.
    return EcrireCode(reg, reg::Domification, IdentsSystemesMaisons, code, false);
}

bool EcrireRepartition(int code, const TFmReg& reg)
{
    return EcrireCode(reg, reg::Repartition, IdentsModesRepartition, code, false);
}

bool EcrireLilithCal(int code, const TFmReg& reg)
{
    return EcrireCode(reg, reg::LilithCal, IdentsModesLilith, code, true);
}

bool EcrireSuperStyle(int code, const TFmReg& reg)
{
    return EcrireCode(reg, reg::SuperStyle, IdentsSuperStyle, code, true);
}

bool EcrireSuperDispo(int code, const TFmReg& reg)
{
    return EcrireCode(reg, reg::SuperDispo, IdentsSuperDispo, code, true);
}

bool EcrireVraiOuSupprimer(const ReglageBooleen& r, bool valeur, const TFmReg& reg)
{
    // False restores the value through Restaurer instead of storing false.
    return valeur ? reg.Ecrire(r, true) : reg.Restaurer(r);
}

QString LireExpExcelPath(const TFmReg& reg)
{
    // The user's documents folder is the fallback when no folder is stored.
    return reg.LireChaine(reg::ExpExcelPath.cle, reg::ExpExcelPath.nom,
                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

qint32 LireInspecWidth(const TFmReg& reg)
{
    // Any smaller stored value, including 0 or a negative one, is raised to 30.
    return std::max<qint32>(30, reg.Lire(reg::InspecWidth));
}

std::array<double, 3> LireDatesReference(const TFmReg& reg)
{
    // The root key is opened once and serves all three dates.
    const CleReg cle = reg.OuvrirCle(reg::CleRacine);
    return {cle.LireReel(reg::DateAlpha.nom, reg::DateAlpha.defaut),
            cle.LireReel(reg::DateGamma.nom, reg::DateGamma.defaut),
            cle.LireReel(reg::DateOmega.nom, reg::DateOmega.defaut)};
}

std::array<int, 8> LireOrdreOnglets(const TFmReg& reg)
{
    std::array<int, 8> positions{};
    std::array<bool, 8> pris{};
    bool valide = true;
    const CleReg cle = reg.OuvrirCle(reg::CleOnglets);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Each tab defaults to its own index, so an empty store gives the built-in order.
        positions[i] = cle.LireEntier(reg::Onglets[i], int(i));
        // The positions must form a permutation; in {1, 1, …}, the second 1 is already taken, so
        // the whole order is invalid.
        if (positions[i] < 0 || positions[i] >= int(positions.size()) || pris[std::size_t(positions[i])])
            valide = false;
        else
            pris[std::size_t(positions[i])] = true;
    }
    if (valide)
        return positions;
    JournaliserErreur("TFmReg.LireOrdreOnglets",
                      QStringLiteral("Ordre des onglets de l'inspecteur incohérent : ordre d'origine."));
    // A single bad entry resets every tab to its built-in index, not just the faulty one.
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    return positions;
}

bool EcrireOrdreOnglets(const std::array<int, 8>& positions, const TFmReg& reg)
{
    // A move of one tab changes two positions: only the values that differ from the
    // store are written.
    bool ok = true;
    const CleReg cle = reg.OuvrirCle(reg::CleOnglets);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        qint32 stockee = -1;
        // A value already stored with the same position is skipped; a value that is absent, or
        // that differs, is written.
        if (cle.LireEntierSiPresent(reg::Onglets[i], stockee) && stockee == positions[i])
            continue;
        // The write comes first so that every differing position is written even after a failure.
        ok = reg.EcrireEntier(reg::CleOnglets, reg::Onglets[i], positions[i]) && ok;
    }
    return ok;
}

std::vector<EntreeReouvrir> LireReouvrir(const TFmReg& reg)
{
    std::vector<EntreeReouvrir> liste;
    const CleReg cle = reg.OuvrirCle(reg::CleReouvrir);
    // Reading stops at the first entry whose number is missing or negative, so later entries are
    // never read and the returned list has no gaps.
    for (int k = 0; k < reg::NbReouvrir; ++k) {
        const QString nomNum = QString::fromStdString(ValeurReNum(k));
        qint32 numero = -1;
        if (!cle.LireEntierSiPresent(nomNum, numero) || numero < 0)
            break;
        // Name and sex default to empty strings when absent.
        liste.push_back({cle.LireChaine(QString::fromStdString(ValeurReNom(k)), QString()),
                         cle.LireChaine(QString::fromStdString(ValeurReSex(k)), QString()), numero});
    }
    return liste;
}

bool EcrireEntreeReouvrir(int k, const EntreeReouvrir& entree, const TFmReg& reg)
{
    // Only indexes 0 to NbReouvrir − 1 are accepted; any other index writes nothing.
    if (k < 0 || k >= reg::NbReouvrir)
        return false;
    const bool nom = reg.EcrireChaine(reg::CleReouvrir, QString::fromStdString(ValeurReNom(k)), entree.nom);
    const bool sexe = reg.EcrireChaine(reg::CleReouvrir, QString::fromStdString(ValeurReSex(k)), entree.sexe);
    const bool num = reg.EcrireEntier(reg::CleReouvrir, QString::fromStdString(ValeurReNum(k)), entree.numero);
    // All three writes are attempted; the result is false if any of them failed.
    return nom && sexe && num;
}

bool SupprimerReouvrir(const TFmReg& reg)
{
    bool ok = true;
    for (int k = 0; k < reg::NbReouvrir; ++k) {
        // For each entry, the name, sex and number are deleted, and the loop continues after a
        // refused deletion.
        ok = reg.SupprimerValeur(reg::CleReouvrir, QString::fromStdString(ValeurReNom(k))) && ok;
        ok = reg.SupprimerValeur(reg::CleReouvrir, QString::fromStdString(ValeurReSex(k))) && ok;
        ok = reg.SupprimerValeur(reg::CleReouvrir, QString::fromStdString(ValeurReNum(k))) && ok;
    }
    return ok;
}

} // namespace kelvarinth
