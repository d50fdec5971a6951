// kelvarinth-cli lieux: the places whose name starts with a text, from the user's own
// places (Lieu) and from the GNS atlas. The text and the names are compared in the form
// the atlas stores (folded, upper case, "SAINT" → "ST"), so "Saint-Étienne" finds the
// atlas's ST ETIENNE as well as a place of the user typed SAINT-ÉTIENNE. Own places come
// first, by country and name; then the atlas's, by GNS country and name.
#include "application.h"
#include "command.h"
#include "json.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Finds the places whose normalised name starts with a search text, first among the user's own
// places and then in the GNS atlas, and prints them as JSON or one line each. The user database is
// opened first, because the atlas is opened in its documents folder. The Pays table gives both the
// GNS code of the requested country and, for each GNS code, the user country code to show. Every
// database step runs inside DansBase, so a failure names the database and its file.
constexpr const char* kSynopsis = "lieux <texte> [--pays <IdPays>] [--json]";

struct Trouve {
    // latitude and longitude are the packed texts as stored, degrees then two digits of minutes.
    // source is "lieu" or "gns".
    QString nom, pays, source, latitude, longitude;
    bool latNord = true, longEst = true;
};

// Worked example: "4851" with 2 degree digits gives 48 + 51/60 = 48.85, negated when positif is
// false; "00220" with 3 digits gives 2.333333.
double Degres(const QString& packe, int chiffresDegres, bool positif)
{
    const double d = packe.left(chiffresDegres).toInt() + packe.mid(chiffresDegres, 2).toInt() / 60.0;
    return positif ? d : -d;
}

std::string Nombre(double v)
{
    char b[32];
    // Six decimals, then trailing zeros and a bare point are cut: 48.850000 gives 48.85 and
    // 2.000000 gives 2.
    std::snprintf(b, sizeof b, "%.6f", v);
    std::string s = b;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// Runs `travail` on one database; a failure names that database and its file, so the
// user knows which one to repair or move aside.
template <typename Fichier, typename F>
auto DansBase(const char* quelle, Fichier&& fichier, F&& travail) -> decltype(travail())
{
    try {
        return travail();
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& e) {
        // One line, whatever the database's message holds.
        std::string raison = e.what();
        for (char& c : raison)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        // The file is asked for only now: the data module knows it once started.
        throw std::runtime_error(std::string(quelle) + " « " + fichier().toStdString() + " » inutilisable : " + raison);
    }
}

constexpr char BaseUtilisateur[] = "base de l'utilisateur";
constexpr char AtlasGns[] = "atlas GNS";

// "PARIS 48°51' Nord  002°20' Est", as places are shown in lists.
QString NomLatLong(const Trouve& t)
{
    // Cuts the packed texts by position: two degree digits for latitude, three for longitude, then
    // two minute digits.
    return t.nom + QStringLiteral(" ") + t.latitude.left(2) + QStringLiteral("°") + t.latitude.mid(2, 2)
        + QStringLiteral("' ") + (t.latNord ? QStringLiteral("Nord") : QStringLiteral("Sud")) + QStringLiteral("  ")
        + t.longitude.left(3) + QStringLiteral("°") + t.longitude.mid(3, 2) + QStringLiteral("' ")
        + (t.longEst ? QStringLiteral("Est") : QStringLiteral("Ouest"));
}

int Lieux(const std::vector<std::string>& args)
{
    QString texte;
    QString pays;
    bool json = false;
    bool avecTexte = false;
    // Any argument beginning with "--" other than the two options is refused. Anything else is the
    // search text, and only one is allowed.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--pays") {
            if (i + 1 >= args.size())
                throw UsageError("--pays demande un code de pays");
            pays = QString::fromStdString(args[++i]).trimmed().toUpper();
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            throw UsageError("option inconnue « " + a + " »");
        } else if (!avecTexte) {
            texte = QString::fromStdString(a);
            avecTexte = true;
        } else {
            throw UsageError("un seul texte à chercher (entre guillemets s'il a des blancs)");
        }
    }
    if (!avecTexte)
        throw UsageError(std::string("usage : ") + kSynopsis);
    // The text is normalised once, and every name is compared in the same normalised form.
    const QString cherche = NomRechercheLieu(texte);
    if (cherche.isEmpty())
        throw UsageError("le texte à chercher est vide une fois normalisé");

    // The application object lives until return, across all database work below.
    const std::unique_ptr<QCoreApplication> app = ApplicationCoeur();

    TMdAstro md;
    const auto fichierMd = [&] { return md.FichierBase(); };
    DansBase(BaseUtilisateur, fichierMd, [&] { md.MdAstroCreate(); });
    // The atlas is placed in the user database's documents folder, known only after MdAstroCreate
    // has run.
    TMdGns gns({md.DossierDocuments(), QString()});
    const auto fichierGns = [&] { return gns.FichierBase(); };
    DansBase(AtlasGns, fichierGns, [&] { gns.DataModuleCreate(); });

    // Countries: the one asked for, and which country carries each GNS code.
    QHash<QString, QString> paysDeGns;
    QString gnsDuPays;
    DansBase(BaseUtilisateur, fichierMd, [&] {
        QSqlQuery q(md.Base());
        q.setForwardOnly(true);
        Prepare(q, QStringLiteral("SELECT IdPays, IdGNS FROM Pays ORDER BY IdPays"));
        Execute(q);
        // With no country asked, every country is accepted. Rows come in IdPays order, and the
        // contains check keeps the first country found for each GNS code.
        bool connu = pays.isEmpty();
        while (q.next()) {
            const QString id = LitTexte(q.value(0));
            const QString code = LitTexte(q.value(1));
            if (!code.isEmpty() && !paysDeGns.contains(code))
                paysDeGns.insert(code, id);
            if (id == pays) {
                connu = true;
                gnsDuPays = code;
            }
        }
        if (!connu)
            throw UsageError("pays inconnu « " + pays.toStdString() + " »");
    });

    std::vector<Trouve> trouves;
    DansBase(BaseUtilisateur, fichierMd, [&] {
        QSqlQuery q(md.Base());
        q.setForwardOnly(true);
        // Only the country filter is done in SQL; the prefix test runs in C++ because it compares
        // normalised names.
        if (pays.isEmpty()) {
            Prepare(q, QStringLiteral("SELECT Nom, Latitude, Longitude, LatNord, LongEst, IdPays FROM Lieu "
                                      "ORDER BY IdPays, Nom"));
        } else {
            Prepare(q, QStringLiteral("SELECT Nom, Latitude, Longitude, LatNord, LongEst, IdPays FROM Lieu "
                                      "WHERE IdPays = ? ORDER BY IdPays, Nom"));
            q.addBindValue(pays);
        }
        Execute(q);
        while (q.next()) {
            const QString n = LitTexte(q.value(0));
            if (!NomRechercheLieu(n).startsWith(cherche))
                continue;
            trouves.push_back({n, LitTexte(q.value(5)), QStringLiteral("lieu"), LitTexte(q.value(1)),
                               LitTexte(q.value(2)), LitLogique(q.value(3)), LitLogique(q.value(4))});
        }
    });

    DansBase(AtlasGns, fichierGns, [&] {
        QList<PaysGns> codes;
        // With no country, every GNS country is searched. With a country, only its GNS code is
        // searched, and only if CodeGnsValide accepts it; otherwise the atlas adds nothing.
        if (pays.isEmpty())
            codes = LitPaysGns(gns.Base());
        else if (CodeGnsValide(gnsDuPays))
            codes.append({gnsDuPays, QString()});
        for (const PaysGns& p : codes) {
            // A country whose atlas table does not exist is skipped rather than failing the
            // search.
            if (!TableLieuxGnsExiste(gns.Base(), p.code))
                continue;
            // Atlas places show the user's country code for their GNS code, or the GNS code itself
            // when no country carries it.
            const QString idPays = pays.isEmpty() ? paysDeGns.value(p.code, p.code) : pays;
            for (const LieuGns& l : LieuxGnsCommencantPar(gns.Base(), p.code, cherche))
                trouves.push_back(
                    {l.nom, idPays, QStringLiteral("gns"), l.latitude, l.longitude, l.latNord, l.longEst});
        }
    });

    if (json) {
        std::string s = "[";
        for (std::size_t i = 0; i < trouves.size(); ++i) {
            const Trouve& t = trouves[i];
            s += i ? ",\n " : "";
            // Both the stored packed texts and their decimal degrees are written; south and west
            // give negative decimals.
            s += "{\"nom\": " + ChaineJson(t.nom) + ", \"pays\": " + ChaineJson(t.pays) + ", \"source\": " + ChaineJson(t.source)
                + ", \"latitude\": " + ChaineJson(t.latitude) + ", \"latnord\": " + (t.latNord ? "true" : "false")
                + ", \"longitude\": " + ChaineJson(t.longitude) + ", \"longest\": " + (t.longEst ? "true" : "false")
                + ", \"lat\": " + Nombre(Degres(t.latitude, 2, t.latNord))
                + ", \"lon\": " + Nombre(Degres(t.longitude, 3, t.longEst)) + "}";
        }
        std::cout << s << "]\n";
    } else if (trouves.empty()) {
        std::cout << "Aucun lieu trouvé.\n";
    } else {
        for (const Trouve& t : trouves)
            std::cout << NomLatLong(t).toStdString() << "  (" << t.pays.toStdString() << ", "
                      << t.source.toStdString() << ")\n";
    }
    return 0;
}

const Register enregistrement("lieux", kSynopsis, Lieux);

} // namespace

} // namespace kelvarinth::cli
