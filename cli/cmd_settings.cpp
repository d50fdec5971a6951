// kelvarinth-cli settings: reads and writes the values of the settings store (the
// user's, or the --settings profile) in the store's own text forms. KEY is the key path
// and the value name joined by backslashes ("Couleur\Ecran\FondThmColor"; "/" also
// separates); --list gives every value the program reads, with its current value.
#include "chart_json.h"
#include "command.h"
#include "json.h"

#include "settings/catalogue.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

const std::string kSynopsis = "settings --get CLE | --set CLE=VALEUR | --list [--json] [--settings FICHIER.ini]";

// get and set keep their raw argument text. LitOptions lets exactly one of get, set and list be
// present.
struct Options {
    std::optional<std::string> get;
    std::optional<std::string> set;
    bool list = false;
    bool json = false;
    std::optional<std::string> reglages;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    // This counts action options, so a repeated one, such as --get A --get B, is refused just like
    // two different ones.
    int actions = 0;
    while (l.Suivante(nom)) {
        if (LitOptionReglages(l, nom, o.reglages))
            continue;
        if (nom == "--get") {
            o.get = l.Valeur();
            ++actions;
        } else if (nom == "--set") {
            o.set = l.Valeur();
            ++actions;
        } else if (nom == "--list") {
            l.SansValeur();
            o.list = true;
            ++actions;
        } else if (nom == "--json") {
            l.SansValeur();
            o.json = true;
        } else {
            l.Inconnue();
        }
    }
    if (actions != 1)
        throw UsageError("une et une seule action : --get, --set ou --list");
    // --set prints nothing, so --json is refused with it.
    if (o.json && !o.list && !o.get)
        throw UsageError("--json va avec --get ou --list");
    return o;
}

EntreeReglage Trouve(const std::string& cle)
{
    // An empty key is refused before the catalogue lookup.
    if (cle.empty())
        throw UsageError("clé vide");
    const std::optional<EntreeReglage> e = TrouverReglage(QString::fromStdString(cle));
    if (!e)
        throw UsageError("clé inconnue « " + cle + " » (voir settings --list)");
    return *e;
}

// This builds one setting as a JSON object: its key path, type name, the text the program reads,
// its default, and whether a value is stored rather than only defaulted.
std::string Json(const EntreeReglage& e, const CleReg& cle)
{
    return "{\"cle\": " + ChaineJson(e.Chemin()) + ", \"type\": " + ChaineJson(NomType(e.type)) +
           ", \"valeur\": " + ChaineJson(LireTexteReglage(e, cle)) + ", \"defaut\": " + ChaineJson(e.defaut) +
           ", \"stocke\": " + (ReglageStocke(e, cle) ? "true" : "false") + "}";
}

int Run(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const TFmReg magasin = MagasinCli(o.reglages);
    if (o.get) {
        const EntreeReglage e = Trouve(*o.get);
        // Only the key holding this one value is opened.
        const CleReg cle = magasin.OuvrirCle(e.cle);
        // Without --json, only the value's text is printed, on its own line.
        std::cout << (o.json ? Json(e, cle) : LireTexteReglage(e, cle).toStdString()) << "\n";
        return 0;
    }
    if (o.set) {
        // The split is at the first '=', so a value may itself contain '='. For example, "A\B=x=y"
        // sets A\B to "x=y".
        const std::size_t egal = o.set->find('=');
        if (egal == std::string::npos)
            throw UsageError("CLE=VALEUR attendu après --set");
        const EntreeReglage e = Trouve(o.set->substr(0, egal));
        // A returned reason means the text was refused, and it becomes a usage error naming the
        // key path. No reason means the write went through, and nothing is printed.
        if (const std::optional<QString> raison =
                EcrireTexteReglage(e, QString::fromStdString(o.set->substr(egal + 1)), magasin)) {
            throw UsageError(e.Chemin().toStdString() + " : " + raison->toStdString());
        }
        return 0;
    }
    // Everything is formatted before anything is written.
    std::ostringstream out;
    const std::vector<EntreeReglage>& tout = CatalogueReglages();
    // The catalogue keeps the values of a key together: each key is opened once.
    std::optional<CleReg> cle;
    // The returned reference stays valid only until a later call emplaces another key. Each use
    // below finishes before the next call.
    const auto ouvrir = [&](const EntreeReglage& e) -> const CleReg& {
        if (!cle || cle->Chemin() != e.cle)
            cle.emplace(magasin.OuvrirCle(e.cle));
        return *cle;
    };
    if (o.json)
        out << "[\n";
    for (std::size_t i = 0; i < tout.size(); ++i) {
        const EntreeReglage& e = tout[i];
        // A comma follows every object except the last, so the array is valid JSON. The text form
        // writes one KEY=VALUE line per entry.
        if (o.json)
            out << "  " << Json(e, ouvrir(e)) << (i + 1 < tout.size() ? ",\n" : "\n");
        else
            out << e.Chemin().toStdString() << "=" << LireTexteReglage(e, ouvrir(e)).toStdString() << "\n";
    }
    if (o.json)
        out << "]\n";
    std::cout << out.str();
    return 0;
}

const Register enregistrement{"settings", kSynopsis, Run,
                   "  --get CLE          la valeur lue par le programme (stockée, sinon par défaut)\n"
                   "  --set CLE=VALEUR   écrit la valeur sous la forme du magasin (clWhite, 1, -29...)\n"
                   "  --list             chaque valeur lue par le programme, CLE=VALEUR par ligne\n"
                   "  --json             avec --get ou --list : objets {cle, type, valeur, defaut, stocke}\n"
                   "  --settings F.ini   un profil de réglages au lieu du magasin de l'utilisateur\n"
                   "  CLE : chemin de la clé et nom de la valeur, par exemple Couleur\\Ecran\\FondThmColor\n"};

} // namespace

} // namespace kelvarinth::cli
