// What the chart commands of kelvarinth-cli share: their option readers, the settings they
// compute with (a profile given by --settings, else the user's store), and the French text
// and JSON forms of a chart record and of its moving rings.
//
// Header only: each command file that includes it gets its own copy of these inline
// functions, and the dispatcher's build picks up cmd_*.cpp files alone.
#pragma once

#include "command.h"
#include "nombres.h"

#include "calc/aspects.h"
#include "calc/houses.h"
#include "calc/names.h"
#include "calc/parts.h"
#include "calc/timeangles.h"
#include "chart/decale.h"
#include "chart/parametres.h"
#include "chart/pipeline.h"
#include "chart/theme.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

// ---- Reading options ----

// "--name value" and "--name=value" forms over a list of arguments.
class LecteurOptions {
public:
    explicit LecteurOptions(const std::vector<std::string>& args) : args_(args) {}

    // Next option name, or false at the end.
    bool Suivante(std::string& nom)
    {
        if (i_ >= args_.size())
            return false;
        nom = args_[i_++];
        valeur_.reset();
        if (const std::size_t egal = nom.find('='); nom.rfind("--", 0) == 0 && egal != std::string::npos) {
            valeur_ = nom.substr(egal + 1);
            nom = nom.substr(0, egal);
        }
        nom_ = nom;
        return true;
    }
    std::string Valeur()
    {
        if (valeur_)
            return *valeur_;
        if (i_ >= args_.size())
            throw UsageError("valeur manquante après " + nom_);
        return args_[i_++];
    }
    void SansValeur() const
    {
        if (valeur_)
            throw UsageError("l'option " + nom_ + " ne prend pas de valeur");
    }
    [[noreturn]] void Inconnue() const
    {
        throw UsageError("option inconnue « " + nom_ + " » (voir kelvarinth-cli --help)");
    }

private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
    std::string nom_;
    std::optional<std::string> valeur_;
};

inline bool LitChiffres(const std::string& t, std::size_t debut, std::size_t n, int& valeur)
{
    if (debut + n > t.size())
        return false;
    valeur = 0;
    for (std::size_t i = debut; i < debut + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        valeur = valeur * 10 + (t[i] - '0');
    }
    return true;
}

// AAAA-MM-JJTHH:MM[:SS], universal time, to a date-time.
inline double LitDateHeure(const std::string& t, const std::string& option)
{
    int a = 0, mo = 0, j = 0, h = 0, mi = 0, s = 0;
    const bool forme = (t.size() == 16 || t.size() == 19) && t[4] == '-' && t[7] == '-' &&
                       (t[10] == 'T' || t[10] == 't') && t[13] == ':' && (t.size() == 16 || t[16] == ':');
    if (!forme || !LitChiffres(t, 0, 4, a) || !LitChiffres(t, 5, 2, mo) || !LitChiffres(t, 8, 2, j) ||
        !LitChiffres(t, 11, 2, h) || !LitChiffres(t, 14, 2, mi) || (t.size() == 19 && !LitChiffres(t, 17, 2, s)))
        throw UsageError(option + " : date illisible « " + t + " » (attendu AAAA-MM-JJTHH:MM[:SS], temps universel)");
    if (!DateValide(a, mo, j) || h > 23 || mi > 59 || s > 59)
        throw UsageError(option + " : date impossible « " + t + " »");
    return EncodeDateHeure(a, mo, j, h, mi, s);
}

// Decimal degrees ("48.8667", "-73,98") or degrees, hemisphere letter, minutes ("48N52").
inline double LitCoordonneeOption(const std::string& t, bool latitude, const std::string& option)
{
    const char* nom = latitude ? "latitude" : "longitude";
    const double limite = latitude ? 90.0 : 180.0;
    const std::string positifs = latitude ? "Nn" : "Ee";
    const std::string negatifs = latitude ? "Ss" : "WwOo";
    const std::size_t lettre = t.find_first_of(positifs + negatifs);
    auto illisible = [&] { return UsageError(option + " : " + nom + " illisible « " + t + " »"); };
    double valeur = 0.0;
    if (lettre != std::string::npos) {
        int degres = 0, minutes = 0;
        const std::size_t nm = t.size() - lettre - 1;
        if (lettre < 1 || lettre > 3 || nm < 1 || nm > 2 || !LitChiffres(t, 0, lettre, degres) ||
            !LitChiffres(t, lettre + 1, nm, minutes) || minutes > 59)
            throw illisible();
        valeur = degres + minutes / 60.0;
        if (negatifs.find(t[lettre]) != std::string::npos)
            valeur = -valeur;
    } else {
        const std::optional<double> v = LitDecimal(t);
        if (!v)
            throw illisible();
        valeur = *v;
    }
    if (!(std::fabs(valeur) <= limite))
        throw UsageError(option + " : " + nom + " hors limites « " + t + " » (±" +
                         std::to_string(static_cast<int>(limite)) + "° au plus)");
    return valeur;
}

// ---- Settings ----

// The store the chart commands read: the INI profile of --settings, or the user's store.
// A profile that cannot be used is a usage error.
inline TFmReg MagasinCli(const std::optional<std::string>& fichier)
{
    if (!fichier)
        return TFmReg();
    const QString f = QString::fromStdString(*fichier);
    const QString raison = TFmReg::VerifierFichier(f);
    if (!raison.isEmpty())
        throw UsageError("--settings : " + raison.toStdString());
    return TFmReg(f);
}

// Options every chart command understands besides its own.
struct OptionsCommunes {
    std::optional<std::string> reglages;   // --settings
    bool json = false;                     // --json
};

// Takes --settings if `nom` is it (for the commands that have no --json).
inline bool LitOptionReglages(LecteurOptions& l, const std::string& nom, std::optional<std::string>& reglages)
{
    if (nom != "--settings")
        return false;
    reglages = l.Valeur();
    return true;
}

// Takes --settings and --json if `nom` is one of them.
inline bool LitOptionCommune(LecteurOptions& l, const std::string& nom, OptionsCommunes& o)
{
    if (LitOptionReglages(l, nom, o.reglages))
        return true;
    if (nom == "--json") {
        l.SansValeur();
        o.json = true;
        return true;
    }
    return false;
}

// Birth data: the universal time of birth and the natal place, all three required.
struct Naissance {
    double ut = 0.0;
    double lat = 0.0; // degrees, north positive
    double lon = 0.0; // degrees, east positive
    bool aUt = false, aLat = false, aLon = false;
};

// Takes --ut, --lat or --lon if `nom` is one of them. A prefix names the person of a
// two-person command: "a-" reads --a-ut, --a-lat and --a-lon.
inline bool LitOptionNaissance(LecteurOptions& l, const std::string& nom, Naissance& n, const std::string& prefixe = "")
{
    const std::string debut = "--" + prefixe;
    if (nom.rfind(debut, 0) != 0)
        return false;
    const std::string champ = nom.substr(debut.size());
    if (champ == "ut") {
        n.ut = LitDateHeure(l.Valeur(), nom);
        n.aUt = true;
    } else if (champ == "lat") {
        n.lat = LitCoordonneeOption(l.Valeur(), true, nom);
        n.aLat = true;
    } else if (champ == "lon") {
        n.lon = LitCoordonneeOption(l.Valeur(), false, nom);
        n.aLon = true;
    } else {
        return false;
    }
    return true;
}

// "--ut AAAA-MM-JJTHH:MM[:SS] --lat LAT --lon LON" of the synopses, with the same prefix.
inline std::string SynopsisNaissance(const std::string& prefixe = "")
{
    return "--" + prefixe + "ut AAAA-MM-JJTHH:MM[:SS] --" + prefixe + "lat LAT --" + prefixe + "lon LON";
}

// Help lines on the birth options, for the commands that take them without a prefix.
inline constexpr const char* AideNaissance =
    "  --lat, --lon : degrés décimaux (nord et est positifs) ou 48N52, 2E20, 73W59\n"
    "  --ut : temps universel, secondes facultatives\n";

// Refuses birth data that lacks one of its options, naming the first one missing.
inline void VerifieNaissance(const Naissance& n, const std::string& prefixe = "")
{
    if (!n.aUt || !n.aLat || !n.aLon)
        throw UsageError("option obligatoire manquante : --" + prefixe + (!n.aUt ? "ut" : !n.aLat ? "lat" : "lon"));
}

// What the natal chart commands may change of the settings, and their working date.
// Options left unset keep the settings' values.
struct OptionsTheme {
    std::optional<int> maisons;        // --houses
    std::optional<TModeLilith> lilith; // --lilith
    bool retroNoeuds = false;          // --retro-noeuds
    bool retroLilith = false;          // --retro-lilith
    std::optional<double> dateTravail; // --working-date
};

inline constexpr const char* OptionsThemeSynopsis =
    "[--houses placide|campanus|regiomontanus|egales|aucune] [--lilith corrigee|moyenne] [--retro-noeuds] "
    "[--retro-lilith] [--working-date AAAA-MM-JJTHH:MM[:SS]]";

// Takes one of the chart options if `nom` is one of them.
inline bool LitOptionTheme(LecteurOptions& l, const std::string& nom, OptionsTheme& o)
{
    if (nom == "--working-date") {
        o.dateTravail = LitDateHeure(l.Valeur(), nom);
    } else if (nom == "--houses") {
        const std::string v = l.Valeur();
        static const char* const systemes[] = {"placide", "campanus", "regiomontanus", "egales", "aucune"};
        for (int k = 0; k < 5; ++k)
            if (v == systemes[k])
                o.maisons = k;
        if (!o.maisons)
            throw UsageError("système de maisons inconnu « " + v +
                             " » (placide, campanus, regiomontanus, egales ou aucune)");
    } else if (nom == "--lilith") {
        const std::string v = l.Valeur();
        if (v == "corrigee")
            o.lilith = llCorrigee;
        else if (v == "moyenne")
            o.lilith = llMoyenne;
        else
            throw UsageError("mode de Lilith inconnu « " + v + " » (corrigee ou moyenne)");
    } else if (nom == "--retro-noeuds") {
        l.SansValeur();
        o.retroNoeuds = true;
    } else if (nom == "--retro-lilith") {
        l.SansValeur();
        o.retroLilith = true;
    } else {
        return false;
    }
    return true;
}

// The settings with the chart options laid over them; the retrograde marks are only ever
// added, never taken away from settings that ask for them.
inline void AppliqueOptionsTheme(const OptionsTheme& o, ParametresTheme& r)
{
    if (o.maisons)
        r.SystemeMaisons = *o.maisons;
    if (o.lilith)
        r.LilithCal = *o.lilith;
    r.RetroNoeuds = r.RetroNoeuds || o.retroNoeuds;
    r.RetroLilith = r.RetroLilith || o.retroLilith;
}

// ---- Output ----

inline std::string NombreJson(double x)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", x);
    return b;
}

inline std::string DeuxChiffres(int n)
{
    // Formatted, not concatenated: GCC 12 warns falsely on the concatenation once inlined.
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// "AAAA-MM-JJTHH:MM:SS" of a date-time.
inline std::string TexteISO(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%s-%sT%s:%s:%s", d.annee, DeuxChiffres(d.mois).c_str(), DeuxChiffres(d.jour).c_str(),
                  DeuxChiffres(d.heure).c_str(), DeuxChiffres(d.minute).c_str(), DeuxChiffres(d.seconde).c_str());
    return b;
}

// "JJ/MM/AAAA HH:MM:SS TU".
inline std::string TexteDateTU(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    return DeuxChiffres(d.jour) + "/" + DeuxChiffres(d.mois) + "/" + std::to_string(d.annee) + " " + DeuxChiffres(d.heure) + ":" +
           DeuxChiffres(d.minute) + ":" + DeuxChiffres(d.seconde) + " TU";
}

inline bool RetroDe(const DrapeauxRetro& retro, int astre)
{
    return astre >= plMer && astre <= plLil && retro[IndiceRetro(static_cast<TAstre>(astre))];
}

// One moving ring: every body with its longitude (null when not requested), retrograde flag
// (null for the Sun, the Moon, Fortune, and bodies not requested; always null for the
// symbolic ring) and glyph level; then the 14 x 16 aspect grid when there is one.
inline std::string JsonAnneau(const ParAstre<bool>& astres, const ParAstre<double>& bel, const DrapeauxRetro* retro,
                              const ParAstre<int>& niveaux, const GrilleMobiles* grille)
{
    std::string j = "{\"bodies\": [";
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        j += i ? ", " : "";
        j += "{\"id\": \"" + std::string(IdentsAstres[i]) + "\", \"lon\": ";
        j += astres[i] ? NombreJson(Degres(bel[i])) : "null";
        j += ", \"retro\": ";
        const bool sansRetro = !retro || !astres[i] || i == plSol || i == plLun || i == plFor;
        j += sansRetro ? "null" : (RetroDe(*retro, i) ? "true" : "false");
        j += ", \"level\": " + (astres[i] ? std::to_string(niveaux[i]) : std::string("null")) + "}";
    }
    j += "]";
    if (grille) {
        j += ", \"aspects\": [";
        for (std::size_t r = 0; r < NbAstres; ++r) {
            j += r ? ", [" : "[";
            for (std::size_t c = 0; c < NbAstresGrille; ++c)
                j += (c ? ", " : "") + std::to_string((*grille)[r][c]);
            j += "]";
        }
        j += "]";
    }
    return j + "}";
}

// ", "transits": {...}, "progressions": {...}, "symbolic": {...}" of a computed chart.
inline std::string JsonAnneaux(const Theme& th)
{
    const ParametresTheme& r = th.Reglages;
    std::string j;
    if (th.Affichage.Transits)
        j += ", \"transits\": " + JsonAnneau(r.TransitsVisibles, th.TrBel, &th.TrRetro, th.TrDecal,
                                             th.Affichage.AspectsTransits ? &th.GrilleTra : nullptr);
    if (th.Affichage.ProgSec)
        j += ", \"progressions\": " + JsonAnneau(r.ProgresVisibles, th.PsBel, &th.PsRetro, th.PsDecal,
                                                 th.Affichage.AspectsProgSec ? &th.GrillePro : nullptr);
    if (th.Affichage.ProgSym)
        j += ", \"symbolic\": " + JsonAnneau(r.ProgSymVisibles, th.SyBel, nullptr, th.SyDecal, nullptr);
    return j;
}

// Text of a longitude: degree and minute within the sign, retrograde mark, sign.
inline std::string PositionTexte(double lambda, bool retro)
{
    return TexteRetro(DecimalVersDMM(Degres(PosDansSigne(lambda))), retro) + " " + NomSigne(NumSigne(lambda));
}

// Pads to a width in characters (accented letters take two bytes in UTF-8).
inline std::string ColonneTexte(const std::string& t, std::size_t largeur)
{
    std::size_t n = 0;
    for (unsigned char c : t)
        n += (c & 0xC0) != 0x80;
    return n >= largeur ? t + " " : t + std::string(largeur - n, ' ');
}

// The moving rings as French text.
inline std::string TexteAnneaux(const Theme& th)
{
    const ParametresTheme& r = th.Reglages;
    std::string s;
    auto anneau = [&](const char* titre, const ParAstre<bool>& astres, const ParAstre<double>& bel,
                      const DrapeauxRetro* retro, const GrilleMobiles* grille) {
        s += std::string("\n") + titre + " au " + TexteDateTU(th.DateTravail) + "\n";
        for (int i = 0; i < static_cast<int>(NbAstres); ++i)
            if (astres[i])
                s += ColonneTexte(NomAstre(i), 10) + PositionTexte(bel[i], retro && RetroDe(*retro, i)) + "\n";
        if (!grille)
            return;
        for (int i = 0; i < static_cast<int>(NbAstres); ++i)
            for (std::size_t c = 0; c < NbAstresGrille; ++c)
                if (const int a = (*grille)[i][c]; a >= 0)
                    s += "  " + ColonneTexte(NomAstre(i), 10) + ColonneTexte(NomAspect(a), 14) +
                         NomAstreGrille(static_cast<int>(c)) + " natal\n";
    };
    if (th.Affichage.Transits)
        anneau("Transits", r.TransitsVisibles, th.TrBel, &th.TrRetro,
               th.Affichage.AspectsTransits ? &th.GrilleTra : nullptr);
    if (th.Affichage.ProgSec)
        anneau("Progressions secondaires", r.ProgresVisibles, th.PsBel, &th.PsRetro,
               th.Affichage.AspectsProgSec ? &th.GrillePro : nullptr);
    if (th.Affichage.ProgSym)
        anneau("Progressions symboliques", r.ProgSymVisibles, th.SyBel, nullptr, nullptr);
    return s;
}

// ---- A whole chart record ----

// The chart in the JSON form of `chart` (bodies with their glyph levels, cusps, parts,
// points, aspect grid), followed by its moving rings. `entete` holds leading members
// ("\"return\": \"solaire\", " ...). A chart without one instant (composite) has null
// "ut", "T", "jd" and "ramc"; speeds and equatorial coordinates are null where the chart
// has none.
inline std::string JsonTheme(const Theme& th, const std::string& entete, bool instant, bool vitesses)
{
    const ParametresTheme& r = th.Reglages;
    const ParAstre<bool> astres = AstresCalcules(th);
    const bool maisons = r.SystemeMaisons != dmAuc;
    std::string j = "{" + entete;
    if (instant) {
        const double dh = TVersDateHeure(th.SiecleTheme);
        j += "\"ut\": \"" + TexteISO(dh) + "\", \"T\": " + NombreJson(th.SiecleTheme) +
             ", \"jd\": " + NombreJson(DateHeureVersJJ(dh)) +
             ", \"ramc\": " + NombreJson(Degres(CalRAMC(th.SiecleTheme, th.Lieu.Lon)));
        j += ", \"lat\": " + NombreJson(Degres(th.Lieu.Phi)) + ", \"lon\": " + NombreJson(Degres(th.Lieu.Lon));
    } else {
        j += "\"ut\": null, \"T\": null, \"jd\": null, \"ramc\": null, \"lat\": null, \"lon\": null";
    }
    j += ", \"houses\": " + std::to_string(r.SystemeMaisons) + ", \"lilith\": \"" +
         (r.LilithCal == llMoyenne ? "moyenne" : "corrigee") + "\", \"bodies\": [";
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const bool calcule = astres[i];
        const bool planete = vitesses && i < static_cast<int>(NbPlanetes) && calcule;
        j += i ? ", " : "";
        j += "{\"id\": \"" + std::string(IdentsAstres[i]) + "\"";
        j += ", \"lon\": " + (calcule ? NombreJson(Degres(th.PlBel[i])) : "null");
        j += ", \"lat\": " + (planete ? NombreJson(Degres(th.PlLat[i])) : "null");
        j += ", \"ra\": " + (planete ? NombreJson(Degres(th.PlAD[i])) : "null");
        j += ", \"decl\": " + (planete ? NombreJson(Degres(th.PlDecl[i])) : "null");
        j += ", \"speed\": " + (vitesses && calcule ? NombreJson(Degres(th.PlVit[i])) : "null");
        j += ", \"retro\": ";
        j += (!vitesses || !calcule || i == plSol || i == plLun || i == plFor) ? "null"
                                                                              : (RetroDe(th.PlRetro, i) ? "true" : "false");
        j += ", \"level\": " + (calcule ? std::to_string(th.PlDecal[i]) : std::string("null")) + "}";
    }
    j += "], \"cusps\": ";
    if (maisons) {
        j += "[";
        for (std::size_t k = 0; k < NbMaisons; ++k)
            j += (k ? ", " : "") + NombreJson(Degres(th.MsBel[k]));
        j += "]";
    } else {
        j += "null";
    }
    // Parts and points only where the chart computes them.
    j += ", \"parts\": {";
    bool premier = true;
    for (std::size_t p = 0; p < NbParts; ++p)
        if (maisons && r.PartsVisibles[p] && PartDisponible(static_cast<TPart>(p), true, astres)) {
            j += (premier ? "\"" : ", \"") + std::string(IdentsParts[p]) + "\": " + NombreJson(Degres(th.PaBel[p]));
            premier = false;
        }
    j += "}, \"points\": {";
    premier = true;
    for (TPointAstro p : {ptZen, ptNad, ptGai, ptIll, ptAsk, ptRed})
        if (maisons && r.PointsVisibles[p]) {
            j += (premier ? "\"" : ", \"") + std::string(IdentsPoints[p]) + "\": " + NombreJson(Degres(th.PtBel[p]));
            premier = false;
        }
    j += "}, \"aspects\": [";
    for (std::size_t l = 0; l < NbAstresGrille; ++l) {
        j += l ? ", [" : "[";
        for (std::size_t c = 0; c < NbAstresGrille; ++c)
            j += (c ? ", " : "") + std::to_string(th.GrilleAsp[l][c]);
        j += "]";
    }
    j += "]" + JsonAnneaux(th) + "}\n";
    return j;
}

// The chart as a French table: bodies, cusps, parts, points, aspects, then the moving rings.
inline std::string TexteTheme(const Theme& th, bool vitesses)
{
    const ParametresTheme& r = th.Reglages;
    const ParAstre<bool> astres = AstresCalcules(th);
    const bool maisons = r.SystemeMaisons != dmAuc;
    std::string s = "Maisons : " + std::string(NomSystemeMaisons(r.SystemeMaisons)) + ", Lilith : " +
                    std::string(TexteModeLilith(r.LilithCal)) + "\n\n";
    s += ColonneTexte("Astre", 10) + ColonneTexte("Position", 22) + (vitesses ? ColonneTexte("Vitesse", 14) : "") + "Maison\n";
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        if (!astres[i])
            continue;
        s += ColonneTexte(NomAstre(i), 10) + ColonneTexte(PositionTexte(th.PlBel[i], vitesses && RetroDe(th.PlRetro, i)), 22);
        if (vitesses) {
            char b[32];
            std::snprintf(b, sizeof b, "%+.4f°/j", Degres(th.PlVit[i]));
            s += ColonneTexte(b, 14);
        }
        if (maisons)
            s += NomMaison(NumMai(th.MsBel, th.PlBel[i]));
        s += "\n";
    }
    if (maisons) {
        s += "\nCuspides\n";
        for (std::size_t k = 0; k < NbMaisons; ++k)
            s += ColonneTexte(NomMaison(static_cast<int>(k)), 10) + PositionTexte(th.MsBel[k], false) + "\n";
        // Sections the chart's family does not list are left out.
        std::string parts, points;
        for (std::size_t p = 0; p < NbParts; ++p)
            if (r.PartsVisibles[p] && PartDisponible(static_cast<TPart>(p), true, astres))
                parts += ColonneTexte(NomPart(static_cast<int>(p)), 18) + PositionTexte(th.PaBel[p], false) + "\n";
        for (TPointAstro p : {ptZen, ptNad, ptGai, ptIll, ptAsk, ptRed})
            if (r.PointsVisibles[p])
                points += ColonneTexte(NomPoint(p), 18) + PositionTexte(th.PtBel[p], false) + "\n";
        if (!parts.empty())
            s += "\nParts\n" + parts;
        if (!points.empty())
            s += "\nPoints\n" + points;
    } else {
        s += "\nPas de maisons, de parts ni de points (système « Aucune »).\n";
    }
    if (th.Affichage.AspectsNatal) {
        s += "\nAspects\n";
        int n = 0;
        for (std::size_t i = 0; i < NbAstresGrille; ++i)
            for (std::size_t k = i + 1; k < NbAstresGrille; ++k)
                if (const int a = th.GrilleAsp[i][k]; a >= 0) {
                    const auto lon = [&](std::size_t c) {
                        return c == avMaison01 ? th.MsBel[msMaison1] : c == avMaison10 ? th.MsBel[msMaison10] : th.PlBel[c];
                    };
                    const double ecart = std::fabs(DistanceAngulaire(lon(i), lon(k)) - AngleAspect(a));
                    s += ColonneTexte(NomAstreGrille(static_cast<int>(i)), 10) + ColonneTexte(NomAspect(a), 14) +
                         ColonneTexte(NomAstreGrille(static_cast<int>(k)), 10) + "orbe " +
                         TexteDegMin(DecimalVersDMM(Degres(ecart))) + "\n";
                    ++n;
                }
        if (n == 0)
            s += "Aucun aspect.\n";
    }
    return s + TexteAnneaux(th);
}

// "latitude 48°52' N, longitude 2°20' E" of a place in degrees.
inline std::string TexteLieu(double latitude, double longitude)
{
    return "latitude " + TexteLibre(DecimalVersDMM(std::fabs(latitude))) + (latitude >= 0 ? " N" : " S") +
           ", longitude " + TexteLibre(DecimalVersDMM(std::fabs(longitude))) + (longitude >= 0 ? " E" : " O");
}

// A person for the derived-chart commands: birth instant and natal place, residence.
inline PersonneTheme PersonneCli(double tpsUniversel, double lat, double lon, double resLat, double resLon)
{
    PersonneTheme p;
    p.TpsUniversel = tpsUniversel;
    p.SiecleNatal = DateHeureVersT(tpsUniversel);
    const LieuTheme natal = LieuDepuisDegres(lat, lon);
    const LieuTheme residence = LieuDepuisDegres(resLat, resLon);
    p.Natal = CoordonneesLieu{natal.Latitude, natal.LatNord, natal.Longitude, natal.LongEst, {}, {}};
    p.Residence = CoordonneesLieu{residence.Latitude, residence.LatNord, residence.Longitude, residence.LongEst, {}, {}};
    return p;
}

// Writes the output only once everything is computed; status 1 when it cannot be written.
inline int Ecrit(const std::string& sortie)
{
    std::cout << sortie << std::flush;
    return std::cout ? 0 : 1;
}

} // namespace kelvarinth::cli
