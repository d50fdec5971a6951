// kelvarinth-cli chart: one natal chart computed by the calculation core, as a French table or
// as JSON, with the transits and progressions of a working date on request. Everything is
// computed and formatted before anything is written, so that a failure leaves standard
// output empty. The chart takes the natal settings of the store (or of the --settings
// profile); its options override them.
#include "command.h"

#include "chart_json.h"

#include "calc/aspects.h"
#include "calc/enums.h"
#include "calc/houses.h"
#include "calc/names.h"
#include "calc/parts.h"
#include "calc/positions.h"
#include "calc/timeangles.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

constexpr const char* kSynopsis =
    "chart --ut AAAA-MM-JJTHH:MM[:SS] --lat LAT --lon LON [--houses placide|campanus|regiomontanus|"
    "egales|aucune] [--lilith corrigee|moyenne] [--retro-noeuds] [--retro-lilith] "
    "[--working-date AAAA-MM-JJTHH:MM[:SS]] [--settings FICHIER.ini] [--json]";

struct Options {
    int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0;
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0; // degrees, east positive
    int maisons = dmPla;
    TModeLilith lilith = llCorrigee;
    OptionsRetro retro;
    bool json = false;
};

bool LitEntier(const std::string& t, std::size_t debut, std::size_t n, int& valeur)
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

// AAAA-MM-JJTHH:MM or AAAA-MM-JJTHH:MM:SS, universal time.
void LitInstant(const std::string& t, Options& o)
{
    const bool forme = (t.size() == 16 || t.size() == 19) && t[4] == '-' && t[7] == '-' &&
                       (t[10] == 'T' || t[10] == 't') && t[13] == ':' && (t.size() == 16 || t[16] == ':');
    if (!forme || !LitEntier(t, 0, 4, o.annee) || !LitEntier(t, 5, 2, o.mois) ||
        !LitEntier(t, 8, 2, o.jour) || !LitEntier(t, 11, 2, o.heure) || !LitEntier(t, 14, 2, o.minute) ||
        (t.size() == 19 && !LitEntier(t, 17, 2, o.seconde)))
        throw UsageError("date illisible « " + t + " » (attendu AAAA-MM-JJTHH:MM[:SS], temps universel)");
    if (!DateValide(o.annee, o.mois, o.jour) || o.heure > 23 || o.minute > 59 || o.seconde > 59)
        throw UsageError("date impossible « " + t + " »");
}

Options LitOptions(const std::vector<std::string>& args, Options o)
{
    bool ut = false, lat = false, lon = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string nom = args[i];
        std::optional<std::string> valeur;
        if (const std::size_t egal = nom.find('='); nom.rfind("--", 0) == 0 && egal != std::string::npos) {
            valeur = nom.substr(egal + 1);
            nom = nom.substr(0, egal);
        }
        auto suivante = [&]() -> std::string {
            if (valeur)
                return *valeur;
            if (i + 1 >= args.size())
                throw UsageError("valeur manquante après " + nom);
            return args[++i];
        };
        auto sansValeur = [&] {
            if (valeur)
                throw UsageError("l'option " + nom + " ne prend pas de valeur");
        };
        if (nom == "--ut") {
            LitInstant(suivante(), o);
            ut = true;
        } else if (nom == "--lat") {
            o.latitude = LitCoordonneeOption(suivante(), true, "--lat");
            lat = true;
        } else if (nom == "--lon") {
            o.longitude = LitCoordonneeOption(suivante(), false, "--lon");
            lon = true;
        } else if (nom == "--houses") {
            const std::string v = suivante();
            static const char* const systemes[] = {"placide", "campanus", "regiomontanus", "egales", "aucune"};
            int code = -1;
            for (int k = 0; k < 5; ++k)
                if (v == systemes[k])
                    code = k;
            if (code < 0)
                throw UsageError("système de maisons inconnu « " + v +
                                 " » (placide, campanus, regiomontanus, egales ou aucune)");
            o.maisons = code;
        } else if (nom == "--lilith") {
            const std::string v = suivante();
            if (v == "corrigee")
                o.lilith = llCorrigee;
            else if (v == "moyenne")
                o.lilith = llMoyenne;
            else
                throw UsageError("mode de Lilith inconnu « " + v + " » (corrigee ou moyenne)");
        } else if (nom == "--retro-noeuds") {
            sansValeur();
            o.retro.retroNoeuds = true;
        } else if (nom == "--retro-lilith") {
            sansValeur();
            o.retro.retroLilith = true;
        } else if (nom == "--json") {
            sansValeur();
            o.json = true;
        } else {
            throw UsageError("option inconnue « " + args[i] + " » (voir kelvarinth-cli --help)");
        }
    }
    if (!ut || !lat || !lon)
        throw UsageError(std::string("option obligatoire manquante : ") + (!ut ? "--ut" : !lat ? "--lat" : "--lon"));
    return o;
}

// Everything a chart shows, computed before any output.
struct Theme {
    double dateHeure = 0.0, t = 0.0, jj = 0.0, ramc = 0.0;
    ParAstre<bool> astres{};
    ParAstre<double> plBel{};
    ParAstre<int> niveaux{};
    LatitudesPlanetes plLat{};
    DrapeauxRetro retro{};
    ParAstre<double> vitesses{};
    std::array<double, NbPlanetes> ascDroite{}, declinaison{};
    bool avecMaisons = false;
    ParMaison<double> msBel{}, msAsc{};
    ParPart<bool> parts{};
    ParPart<double> paBel{};
    ParPoint<bool> points{};
    ParPoint<double> ptBel{};
    GrilleAspects grille{};
};

Theme Calcule(const Options& o, const ParametresTheme& reglages)
{
    Theme th;
    th.dateHeure = EncodeDateHeure(o.annee, o.mois, o.jour, o.heure, o.minute, o.seconde);
    th.jj = DateHeureVersJJ(th.dateHeure);
    th.t = DateHeureVersT(th.dateHeure);
    const double phi = Radians(o.latitude);
    const double l = Radians(o.longitude);
    th.astres = reglages.AstresVisibles;
    th.avecMaisons = o.maisons != dmAuc;
    if (!th.avecMaisons)
        th.astres[plFor] = false; // Fortune needs the Ascendant
    CalPlaBel(th.astres, o.retro, th.plLat, th.retro, th.plBel, o.lilith, th.t);
    th.ramc = CalRAMC(th.t, l);
    if (th.avecMaisons) {
        CalMsBel(o.maisons, th.msBel, th.msAsc, phi, th.ramc);
        CalParts(th.plBel[plFor], th.plBel[plLun], th.plBel[plSol], th.msBel[msMaison1]);
        // Only the parts whose bodies are computed are written; mark the others.
        for (std::size_t p = 0; p < NbParts; ++p)
            th.parts[p] = reglages.PartsVisibles[p] &&
                          PartDisponible(static_cast<TPart>(p), true, th.astres);
        CalPaBel(th.plBel, th.msBel, th.paBel, th.parts, th.astres);
        // Points with a formula, among those shown.
        for (TPointAstro p : {ptZen, ptNad, ptGai, ptIll, ptAsk, ptRed})
            th.points[p] = reglages.PointsVisibles[p];
        CalPtBel(th.plBel, th.msBel, th.ptBel, th.points);
    }
    CalVitessesRetro(th.astres, th.retro, th.vitesses, o.lilith, th.dateHeure);
    CalEquatoriales(th.plLat, th.plBel, th.ascDroite, th.declinaison);
    DecalePlanetes(th.astres, th.plBel, th.niveaux);

    const OrbesTheme orbes = OrbesDuTheme(reglages);
    ParAstreGrille<bool> avec = reglages.AspectsAvec;
    if (!th.avecMaisons)
        avec[avMaison01] = avec[avMaison10] = false;
    CalGrilleTheme(th.plBel, th.msBel[msMaison1], th.msBel[msMaison10], th.astres, avec,
                   reglages.AspectsVisibles, orbes, th.grille);
    return th;
}

std::string Nombre(double x)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", x);
    return b;
}

std::string Deux(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string TexteUT(const Options& o)
{
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%s-%sT%s:%s:%s", o.annee, Deux(o.mois).c_str(), Deux(o.jour).c_str(),
                  Deux(o.heure).c_str(), Deux(o.minute).c_str(), Deux(o.seconde).c_str());
    return b;
}

bool Retrograde(const Theme& th, int astre)
{
    return astre >= plMer && astre <= plLil && th.retro[IndiceRetro(static_cast<TAstre>(astre))];
}

std::string Json(const Options& o, const Theme& th, const std::string& anneaux)
{
    static const char* const lilith[] = {"corrigee", "moyenne"};
    std::string j = "{\"ut\": \"" + TexteUT(o) + "\", \"T\": " + Nombre(th.t) + ", \"jd\": " + Nombre(th.jj) +
                    ", \"ramc\": " + Nombre(Degres(th.ramc)) + ", \"houses\": " + std::to_string(o.maisons) +
                    ", \"lilith\": \"" + lilith[o.lilith == llMoyenne ? 1 : 0] + "\", \"bodies\": [";
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        const bool calcule = th.astres[i];
        // A body the settings hide has no values at all.
        const bool planete = calcule && i < static_cast<int>(NbPlanetes);
        j += i ? ", " : "";
        j += "{\"id\": \"" + std::string(IdentsAstres[i]) + "\"";
        j += ", \"lon\": " + (calcule ? Nombre(Degres(th.plBel[i])) : "null");
        j += ", \"lat\": " + (planete ? Nombre(Degres(th.plLat[i])) : "null");
        j += ", \"ra\": " + (planete ? Nombre(Degres(th.ascDroite[i])) : "null");
        j += ", \"decl\": " + (planete ? Nombre(Degres(th.declinaison[i])) : "null");
        j += ", \"speed\": " + (calcule ? Nombre(Degres(th.vitesses[i])) : "null");
        j += ", \"retro\": ";
        j += (!calcule || i == plSol || i == plLun || i == plFor) ? "null" : (Retrograde(th, i) ? "true" : "false");
        j += ", \"level\": " + (calcule ? std::to_string(th.niveaux[i]) : std::string("null")) + "}";
    }
    j += "], \"cusps\": ";
    if (th.avecMaisons) {
        j += "[";
        for (std::size_t k = 0; k < NbMaisons; ++k)
            j += (k ? ", " : "") + Nombre(Degres(th.msBel[k]));
        j += "]";
    } else {
        j += "null";
    }
    j += ", \"parts\": {";
    bool premier = true;
    for (std::size_t p = 0; p < NbParts; ++p)
        if (th.avecMaisons && th.parts[p]) {
            j += (premier ? "\"" : ", \"") + std::string(IdentsParts[p]) + "\": " + Nombre(Degres(th.paBel[p]));
            premier = false;
        }
    j += "}, \"points\": {";
    premier = true;
    for (std::size_t p = 0; p < NbPoints; ++p)
        if (th.avecMaisons && th.points[p]) {
            j += (premier ? "\"" : ", \"") + std::string(IdentsPoints[p]) + "\": " + Nombre(Degres(th.ptBel[p]));
            premier = false;
        }
    j += "}, \"aspects\": [";
    for (std::size_t r = 0; r < NbAstresGrille; ++r) {
        j += r ? ", [" : "[";
        for (std::size_t c = 0; c < NbAstresGrille; ++c)
            j += (c ? ", " : "") + std::to_string(th.grille[r][c]);
        j += "]";
    }
    j += "]" + anneaux + "}\n";
    return j;
}

// Text of a longitude: sign, degree and minute within the sign, retrograde mark.
std::string Position(double lambda, bool retro)
{
    std::string signe = NomSigne(NumSigne(lambda));
    const std::string pos = TexteRetro(DecimalVersDMM(Degres(PosDansSigne(lambda))), retro);
    return pos + " " + signe;
}

std::string Colonne(const std::string& t, std::size_t largeur)
{
    // Width in characters, not bytes: accented letters take two bytes in UTF-8.
    std::size_t n = 0;
    for (unsigned char c : t)
        n += (c & 0xC0) != 0x80;
    return n >= largeur ? t + " " : t + std::string(largeur - n, ' ');
}

std::string Vitesse(double radiansParJour)
{
    char b[32];
    std::snprintf(b, sizeof b, "%+.4f°/j", Degres(radiansParJour));
    return b;
}

std::string Table(const Options& o, const Theme& th)
{
    std::string s;
    const DateHeureDecodee d = DecodeDateHeure(th.dateHeure);
    const double lat = std::fabs(o.latitude), lon = std::fabs(o.longitude);
    s += "Thème du " + Deux(d.jour) + "/" + Deux(d.mois) + "/" + std::to_string(d.annee) + " à " + Deux(o.heure) +
         ":" + Deux(o.minute) + ":" + Deux(o.seconde) + " TU, latitude " + TexteLibre(DecimalVersDMM(lat)) +
         (o.latitude >= 0 ? " N" : " S") + ", longitude " + TexteLibre(DecimalVersDMM(lon)) +
         (o.longitude >= 0 ? " E" : " O") + "\n";
    s += "Jour julien " + Nombre(th.jj) + ", T = " + Nombre(th.t) + ", RAMC " +
         TexteLongSecondes(DecimalVersDMMSS(Degres(th.ramc))) + "\n";
    s += "Maisons : " + std::string(NomSystemeMaisons(o.maisons)) + ", Lilith : " +
         std::string(TexteModeLilith(o.lilith)) + "\n\n";

    s += Colonne("Astre", 10) + Colonne("Position", 22) + Colonne("Vitesse", 14) + "Maison\n";
    for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
        if (!th.astres[i])
            continue;
        s += Colonne(NomAstre(i), 10) + Colonne(Position(th.plBel[i], Retrograde(th, i)), 22) +
             Colonne(Vitesse(th.vitesses[i]), 14);
        if (th.avecMaisons)
            s += NomMaison(NumMai(th.msBel, th.plBel[i]));
        s += "\n";
    }
    if (th.avecMaisons) {
        s += "\nCuspides\n";
        for (std::size_t k = 0; k < NbMaisons; ++k)
            s += Colonne(NomMaison(static_cast<int>(k)), 10) + Position(th.msBel[k], false) + "\n";
        s += "\nParts\n";
        for (std::size_t p = 0; p < NbParts; ++p)
            if (th.parts[p])
                s += Colonne(NomPart(static_cast<int>(p)), 18) + Position(th.paBel[p], false) + "\n";
        s += "\nPoints\n";
        for (std::size_t p = 0; p < NbPoints; ++p)
            if (th.points[p])
                s += Colonne(NomPoint(static_cast<int>(p)), 18) + Position(th.ptBel[p], false) + "\n";
    } else {
        s += "\nPas de maisons, de parts ni de points (système « Aucune »).\n";
    }
    s += "\nAspects\n";
    int n = 0;
    for (std::size_t i = 0; i < NbAstresGrille; ++i)
        for (std::size_t j = i + 1; j < NbAstresGrille; ++j) {
            const int a = th.grille[i][j];
            if (a < 0)
                continue;
            const double li = i == avMaison01 ? th.msBel[0] : i == avMaison10 ? th.msBel[9] : th.plBel[i];
            const double lj = j == avMaison01 ? th.msBel[0] : j == avMaison10 ? th.msBel[9] : th.plBel[j];
            const double ecart = std::fabs(DistanceAngulaire(li, lj) - AngleAspect(a));
            s += Colonne(NomAstreGrille(static_cast<int>(i)), 10) + Colonne(NomAspect(a), 14) +
                 Colonne(NomAstreGrille(static_cast<int>(j)), 10) + "orbe " +
                 TexteDegMin(DecimalVersDMM(Degres(ecart))) + "\n";
            ++n;
        }
    if (n == 0)
        s += "Aucun aspect.\n";
    return s;
}

int Chart(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << "Usage : kelvarinth-cli " << kSynopsis << "\n"
                      << "  --lat, --lon : degrés décimaux (nord et est positifs) ou 48N52, 2E20, 73W59\n"
                      << "  --ut : temps universel, secondes facultatives\n";
            return 0;
        }
    // The working date and the settings profile first: the profile gives the defaults
    // of the other options.
    const OptionsAnneaux anneaux = ExtraitOptionsAnneaux(args);
    const SourceReglagesReg source(MagasinCli(anneaux.reglages));
    ParametresTheme reglages = LireParametresTheme(source, 0);
    Options depart;
    depart.maisons = reglages.SystemeMaisons;
    depart.lilith = reglages.LilithCal;
    depart.retro = OptionsRetro{reglages.RetroNoeuds, reglages.RetroLilith};
    const Options o = LitOptions(anneaux.reste, depart);
    reglages.SystemeMaisons = o.maisons;
    reglages.LilithCal = o.lilith;
    reglages.RetroNoeuds = o.retro.retroNoeuds;
    reglages.RetroLilith = o.retro.retroLilith;
    ConnecterJournalTheme();
    const Theme th = Calcule(o, reglages);
    std::string sortie;
    if (anneaux.dateTravail) {
        const kelvarinth::Theme mobiles =
            CalculeAnneaux(th.t, o.latitude, o.longitude, reglages, *anneaux.dateTravail);
        sortie = o.json ? Json(o, th, JsonAnneaux(mobiles)) : Table(o, th) + TexteAnneaux(mobiles);
    } else {
        sortie = o.json ? Json(o, th, "") : Table(o, th);
    }
    std::cout << sortie << std::flush;
    return std::cout ? 0 : 1;
}

const Register enregistrement("chart", kSynopsis, Chart);

} // namespace

} // namespace kelvarinth::cli
