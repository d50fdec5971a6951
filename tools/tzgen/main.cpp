// kelvarinth-tzgen: builds the template database (BdTmpA13) with the world's legal-time
// history: one Pays row per zone of zone.tab, one Zone per IANA zone, their ZoneEte
// periods and PaysEte regimes, from the time zone database the OS ships.
//
// Usage: kelvarinth-tzgen --zoneinfo DIR --iso-json FILE --iso-mo FILE --noms FILE
//                         --fips FILE --sortie FILE
#include "countrynames.h"
#include "tzhistory.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>

using namespace kelvarinth;
using namespace kelvarinth::tzgen;

namespace {

// Last year of the history read from the compiled zone files.
constexpr int AnneeFin = 2037;

// One zone.tab line carried through every pass of Genere: iso, nom and commentaire come from the
// file, histoire from the period pass, the names and gns from the naming pass, and idZone and
// idPays from the code allocation, after which Ecrit reads all of them.
struct EntreeZone {
    QString iso, nom, commentaire;
    QString ville;        // city part of the name, blanks for underscores
    HistoireZone histoire;
    QString idZone, idPays, nomFr, nomEn, gns;
};

// Upper-case A-Z letters of a name, accents dropped.
QString Lettres(const QString& t)
{
    // Form D splits an accented letter into its base letter and a combining mark, and only the
    // base letter passes the A-Z test; spaces, hyphens and apostrophes go as well, so "Côte
    // d'Ivoire" gives "COTEDIVOIRE".
    QString r;
    for (const QChar c : t.normalized(QString::NormalizationForm_D).toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            r += c;
    return r;
}

// Codes to try for a name, best first: the prefix followed by letters of the name in
// their order, then by any letters. Only one or two letters are ever added.
QStringList Candidats(const QString& prefixe, const QString& lettres, int longueur)
{
    QStringList r;
    const qsizetype reste = longueur - prefixe.size();
    // Example: prefix "FRA", letters "NCE", length 4 gives FRAN, FRAC, FRAE, then FRAA to FRAZ; a
    // repeated letter of the name repeats a candidate, which Premier simply skips once taken. Any
    // other remaining length gives an empty list.
    if (reste == 1) {
        for (const QChar c : lettres)
            r << prefixe + c;
        for (char a = 'A'; a <= 'Z'; ++a)
            r << prefixe + QLatin1Char(a);
    } else if (reste == 2) {
        // Pairs keep the order of the name's letters: "NEWYORK" gives NE, NW, NY, NO and so on
        // before EW.
        for (qsizetype i = 0; i < lettres.size(); ++i)
            for (qsizetype j = i + 1; j < lettres.size(); ++j)
                r << prefixe + lettres[i] + lettres[j];
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char b = 'A'; b <= 'Z'; ++b)
                r << prefixe + QLatin1Char(a) + QLatin1Char(b);
    }
    return r;
}

// Returns the first candidate not yet in pris and records it there, so later calls sharing the
// same set never receive it again; throws when every candidate is taken, naming the first one.
QString Premier(const QStringList& candidats, QSet<QString>& pris)
{
    for (const QString& c : candidats)
        if (!pris.contains(c)) {
            pris.insert(c);
            return c;
        }
    throw std::runtime_error("plus aucun code libre pour " + candidats.value(0).toStdString());
}

// An option's value is the argument right after its name; an option that is absent or given last
// throws.
QString Arg(const QStringList& args, const QString& nom)
{
    const int i = int(args.indexOf(nom));
    if (i < 0 || i + 1 >= args.size())
        throw std::runtime_error("option manquante : " + nom.toStdString());
    return args[i + 1];
}

// Seconds to fractional hours: 19800 gives 5.5.
double Heures(int secondes)
{
    return secondes / 3600.0;
}

// Writes every zone into the new file inside one transaction, in this order per zone: its Zone
// row, its ZoneEte rows, its Pays row, then its PaysEte rows; the version text comes last. Any
// failing statement throws before COMMIT.
void Ecrit(const QString& fichier, const std::vector<EntreeZone>& zones, const std::string& version)
{
    CreeBaseAstro(fichier);
    const QString nom = QStringLiteral("kelvarinth-tzgen");
    {
        // A named connection keeps this work apart from the default one; it is removed only after
        // the block, once db and every query using it are destroyed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(fichier);
        if (!db.open())
            throw ErreurDepuis(db.lastError());
        PrepareConnexion(db);
        QSqlQuery q(db);
        // BEGIN IMMEDIATE takes the write lock at once, so all the inserts below commit together.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw ErreurDepuis(q.lastError());

        QSqlQuery zone(db), zoneEte(db), pays(db), paysEte(db);
        Prepare(zone, QStringLiteral("INSERT INTO Zone (IdZone, Appellation, Correction, Meridien, Note) "
                                     "VALUES (?, ?, ?, ?, ?)"));
        Prepare(zoneEte, QStringLiteral("INSERT INTO ZoneEte (IdZoneEte, DateDebut, DateFin, Correctif, Note) "
                                        "VALUES (?, ?, ?, ?, ?)"));
        Prepare(pays, QStringLiteral("INSERT INTO Pays (IdPays, Nom, Anglais, DebutPays, IdZone, DebutZone, Note, IdGNS) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        Prepare(paysEte, QStringLiteral("INSERT INTO PaysEte (IdPays, DateDebut, DateFin, Correctif, Note) "
                                        "VALUES (?, ?, ?, ?, ?)"));
        for (const EntreeZone& z : zones) {
            const HistoireZone& h = z.histoire;
            zone.addBindValue(ValeurAlpha(z.idZone, 2));
            zone.addBindValue(ValeurAlpha(z.ville, 15));
            // Correction holds the negated standard offset in hours, so a zone at UT+1 stores
            // -1.0; Meridien is the same offset as text from MeridienDe.
            zone.addBindValue(-Heures(h.standard));
            zone.addBindValue(ValeurAlpha(QString::fromStdString(MeridienDe(h.standard)), 6));
            zone.addBindValue(ValeurAlpha(QString::fromStdString(h.abrevStandard), 20));
            Execute(zone);
            for (const auto& l : h.zoneEte) {
                // ZoneEte rows reuse the zone code as IdZoneEte, so one code has as many rows as
                // the zone has periods.
                zoneEte.addBindValue(ValeurAlpha(z.idZone, 2));
                zoneEte.addBindValue(TexteHorodatageStocke(l.debut));
                zoneEte.addBindValue(TexteHorodatageStocke(l.fin));
                zoneEte.addBindValue(Heures(l.correctifSecondes));
                zoneEte.addBindValue(ValeurAlpha(QString::fromStdString(l.note), 80));
                Execute(zoneEte);
            }
            pays.addBindValue(ValeurAlpha(z.idPays, 4));
            // The widths 30 for the names and 15 for the city match the limits Genere checks
            // before anything is written.
            pays.addBindValue(ValeurAlpha(z.nomFr, 30));
            pays.addBindValue(ValeurAlpha(z.nomEn, 30));
            pays.addBindValue(TexteHorodatageStocke(h.debutPays));
            pays.addBindValue(ValeurAlpha(z.idZone, 2));
            pays.addBindValue(TexteHorodatageStocke(h.debutZone));
            pays.addBindValue(ValeurAlpha(z.nom, 80));
            pays.addBindValue(ValeurAlpha(z.gns, 2));
            Execute(pays);
            for (const auto& l : h.paysEte) {
                paysEte.addBindValue(ValeurAlpha(z.idPays, 4));
                paysEte.addBindValue(TexteHorodatageStocke(l.debut));
                paysEte.addBindValue(TexteHorodatageStocke(l.fin));
                paysEte.addBindValue(Heures(l.correctifSecondes));
                paysEte.addBindValue(ValeurAlpha(QString::fromStdString(l.note), 80));
                Execute(paysEte);
            }
        }
        QSqlQuery v(db);
        // The UPDATE has no WHERE clause, so every row of Version gets the tzdata version text.
        Prepare(v, QStringLiteral("UPDATE Version SET Commentaire = ?"));
        v.addBindValue(ValeurAlpha(QStringLiteral("Historique de l'heure légale : base des fuseaux horaires IANA "
                                                  "(tzdata) version %1")
                                       .arg(QString::fromStdString(version)),
                                   200));
        Execute(v);
        // Statements are finished before COMMIT so none stays active on the connection while the
        // transaction ends and the database closes.
        for (QSqlQuery* x : {&zone, &zoneEte, &pays, &paysEte, &v})
            x->finish();
        if (!q.exec(QStringLiteral("COMMIT")))
            throw ErreurDepuis(q.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

int Genere(const QStringList& args)
{
    const QString zoneinfo = Arg(args, QStringLiteral("--zoneinfo"));
    const QString sortie = Arg(args, QStringLiteral("--sortie"));
    // The program looks for exactly this file in its template folder.
    if (QFileInfo(sortie).fileName() != QLatin1String(NomFichierBase) ||
        QFileInfo(sortie).dir().dirName() != QLatin1String(NomDossierBaseInitiale))
        throw std::runtime_error(std::string("le modèle doit être ") + NomDossierBaseInitiale + "/" + NomFichierBase);
    const NomsPays noms(Arg(args, QStringLiteral("--iso-json")), Arg(args, QStringLiteral("--iso-mo")),
                        Arg(args, QStringLiteral("--noms")), Arg(args, QStringLiteral("--fips")));
    // Zone lines come from tzdata.zi in the zoneinfo folder; LignesZones throws when that file has
    // no version line.
    const std::string zi = (zoneinfo + QStringLiteral("/tzdata.zi")).toStdString();
    const LignesZones lignes(zi);

    // zone.tab: country code, coordinates, zone name, comment.
    std::vector<EntreeZone> zones;
    {
        QFile f(zoneinfo + QStringLiteral("/zone.tab"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("Fichier illisible : " + f.fileName().toStdString());
        // The whole file is split on '\n'; blank and '#' lines are skipped, and a row with fewer
        // than three tab-separated columns stops the run.
        for (const QByteArray& l : f.readAll().split('\n')) {
            if (l.isEmpty() || l.startsWith('#'))
                continue;
            const QStringList c = QString::fromUtf8(l).split(QLatin1Char('\t'));
            if (c.size() < 3)
                throw std::runtime_error("Ligne mal formée dans zone.tab : " + l.toStdString());
            EntreeZone z;
            z.iso = c[0];
            z.nom = c[2];
            // The comment column is optional; value() gives an empty string when it is absent.
            z.commentaire = c.value(3);
            // Last segment of the zone name: "America/Argentina/Buenos_Aires" gives "Buenos
            // Aires".
            z.ville = z.nom.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' '));
            zones.push_back(z);
        }
    }

    int incoherences = 0;
    std::map<QString, int> parPays;
    for (EntreeZone& z : zones) {
        int n = 0;
        // n counts the zone's periods outside summer time whose offset differs from their line's
        // standard offset; the counts are summed into the single warning below.
        const auto periodes = PeriodesZone(z.nom.toStdString(), lignes, AnneeFin, &n);
        incoherences += n;
        try {
            // Errors from Construit are rethrown with the zone name in front, so the message shows
            // which zone failed.
            z.histoire = Construit(periodes);
        } catch (const std::exception& e) {
            throw std::runtime_error(z.nom.toStdString() + " : " + e.what());
        }
        // A count above one later adds the city to the names and switches to the two-plus-two
        // country code; the map's size is the country total printed at the end.
        ++parPays[z.iso];
    }
    if (incoherences)
        std::cerr << "Attention : " << incoherences
                  << " périodes sans heure d'été ont un décalage différent de l'heure normale.\n";

    // Names, and the codes that follow from them.
    QStringList erreurs;
    for (EntreeZone& z : zones) {
        const QString fr = noms.francais(z.iso), en = noms.anglais(z.iso);
        // An unknown country is collected instead of thrown, so one run lists every problem; the
        // whole list is thrown after the loop.
        if (fr.isEmpty() || en.isEmpty()) {
            erreurs << QStringLiteral("pays inconnu des codes ISO : %1").arg(z.iso);
            continue;
        }
        const bool plusieurs = parPays[z.iso] > 1;
        // A name kept in the table for this zone wins; otherwise a country with several zones gets
        // the city in brackets, as "%1 (%2)" with country and city.
        z.nomFr = noms.francaisZone(z.nom);
        if (z.nomFr.isEmpty())
            z.nomFr = plusieurs ? QStringLiteral("%1 (%2)").arg(fr, z.ville) : fr;
        z.nomEn = noms.anglaisZone(z.nom);
        if (z.nomEn.isEmpty())
            z.nomEn = plusieurs ? QStringLiteral("%1 (%2)").arg(en, z.ville) : en;
        // Both names are checked after the fallbacks, so a long table name and a long
        // country-plus-city name are reported alike.
        for (const QString& n : {z.nomFr, z.nomEn})
            if (n.size() > 30)
                erreurs << QStringLiteral("nom de plus de 30 caractères pour %1 : « %2 » (ajoutez une forme courte "
                                          "dans country_names.tsv)")
                               .arg(z.nom, n);
        if (z.ville.size() > 15)
            erreurs << QStringLiteral("appellation de plus de 15 caractères : %1").arg(z.ville);
        z.gns = noms.gns(z.iso, z.commentaire);
    }
    if (!erreurs.isEmpty())
        throw std::runtime_error(erreurs.join(QLatin1Char('\n')).toStdString());

    // Zone codes: the country code for a country's first zone, free pairs for the others.
    QSet<QString> codesZones;
    // All ISO codes are reserved in this first pass, before any pair is handed out, so the second
    // pass's pairs (AA, AB and on, since no letters are given) never equal a country's code.
    for (EntreeZone& z : zones)
        if (!codesZones.contains(z.iso)) {
            z.idZone = z.iso;
            codesZones.insert(z.iso);
        }
    for (EntreeZone& z : zones)
        if (z.idZone.isEmpty())
            z.idZone = Premier(Candidats(QString(), QString(), 2), codesZones);

    // Country codes: four letters of the French name for a country with one zone (France
    // is "FRAN"); two letters of the country and two of the city for the others.
    QSet<QString> codesPays;
    // Single-zone countries choose first and in order of their letter-only French names, so the
    // result follows that order rather than zone.tab's; multi-zone countries then take what is
    // left.
    std::vector<EntreeZone*> seuls;
    for (EntreeZone& z : zones)
        if (parPays[z.iso] == 1)
            seuls.push_back(&z);
    std::stable_sort(seuls.begin(), seuls.end(),
                     [](const EntreeZone* a, const EntreeZone* b) { return Lettres(a->nomFr) < Lettres(b->nomFr); });
    for (EntreeZone* z : seuls) {
        const QString l = Lettres(z->nomFr);
        // Three letters of the name plus a later one come first, then two letters plus two later
        // ones: "FRANCE" yields FRAN, then FRAC, FRAE, FRAA to FRAZ, and only after those the FR
        // pairs.
        QStringList c = Candidats(l.left(3), l.mid(3), 4);
        c << Candidats(l.left(2), l.mid(2), 4);
        z->idPays = Premier(c, codesPays);
    }
    for (EntreeZone& z : zones)
        if (parPays[z.iso] > 1) {
            // The prefix comes from the plain French country name, not nomFr, which may hold a
            // table name or the city; "États-Unis" with "New York" gives ET plus NE, "ETNE".
            const QString prefixe = Lettres(noms.francais(z.iso)).left(2);
            z.idPays = Premier(Candidats(prefixe, Lettres(z.ville), 4), codesPays);
        }

    // The base is built under a .tmp name and renamed only after Ecrit succeeds, so a failed run
    // leaves an existing output untouched; a leftover .tmp from an earlier run is removed first.
    const QString tmp = sortie + QStringLiteral(".tmp");
    QFile::remove(tmp);
    QDir().mkpath(QFileInfo(sortie).absolutePath());
    Ecrit(tmp, zones, lignes.version());
    // QFile::rename does not replace an existing file, hence the removal just before it.
    QFile::remove(sortie);
    if (!QFile::rename(tmp, sortie))
        throw std::runtime_error("Impossible de renommer " + tmp.toStdString());

    std::size_t ze = 0, pe = 0;
    int recule = 0;
    for (const EntreeZone& z : zones) {
        ze += z.histoire.zoneEte.size();
        pe += z.histoire.paysEte.size();
        // Counted only for the summary line below.
        recule += z.histoire.finHeureMoyenneRecule ? 1 : 0;
    }
    std::cout << "tzdata " << lignes.version() << " : " << zones.size() << " zones, " << parPays.size()
              << " pays, " << ze << " périodes ZoneEte, " << pe << " régimes PaysEte, " << recule
              << " zones dont l'heure moyenne locale finit en reculant l'horloge -> " << sortie.toStdString() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Any exception derived from std::exception ends the run with its message and exit status 1.
    try {
        return Genere(app.arguments());
    } catch (const std::exception& e) {
        std::cerr << "kelvarinth-tzgen : " << e.what() << "\n";
        return 1;
    }
}
