/*
 * Turns the cities.json town list into GNS text files, one per GNS code, plus a g_pays.tsv index
 * of the codes written. TableIsoFips::Lit loads the ISO→GNS table. Convertit then asks Fips for
 * each town's code and uses DmsDepuisDecimal both to check and to format its coordinates.
 * LigneGnsVille builds the line, and every file is kept in memory until all towns are read. Every
 * failure goes through Erreur as a std::runtime_error.
 */
#include "conversion.h"

#include "data/gnsnoms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

namespace kelvarinth::citiesgns {

namespace {

[[noreturn]] void Erreur(const QString& texte)
{
    // Every error of this file ends here, with the message converted to a std::string for what().
    throw std::runtime_error(texte.toStdString());
}

QByteArray LitTout(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        Erreur(QStringLiteral("Lecture impossible : %1").arg(fichier));
    return f.readAll();
}

// True only for exactly two characters, each an ASCII capital or a digit: "FR" and "A1" pass,
// while "fr" and "FRA" fail.
bool CodeDeuxCaracteres(const QString& c)
{
    if (c.size() != 2)
        return false;
    for (QChar x : c)
        if (!((x >= QLatin1Char('A') && x <= QLatin1Char('Z')) || (x >= QLatin1Char('0') && x <= QLatin1Char('9'))))
            return false;
    return true;
}

// A name inside one column: no tabs or line ends.
QString Colonne(QString s)
{
    // A tab or line end left in a name would split one GNS line into extra columns or lines.
    for (QChar& c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s.trimmed();
}

} // namespace

TableIsoFips TableIsoFips::Lit(const QString& fichier)
{
    TableIsoFips t;
    // Carriage returns are removed per line below, so CRLF files read the same as LF files.
    const QList<QByteArray> lignes = LitTout(fichier).split('\n');
    bool entete = true;
    // Counts every physical line, blank and comment lines included, so error messages give the
    // line as it appears in the file.
    int numero = 0;
    for (const QByteArray& brute : lignes) {
        ++numero;
        const QString ligne = QString::fromUtf8(brute).remove(QLatin1Char('\r'));
        // Blank and comment lines are skipped before the heading test, so the heading is the first
        // other line.
        if (ligne.trimmed().isEmpty() || ligne.startsWith(QLatin1Char('#')))
            continue;
        if (entete) {
            entete = false;
            continue;
        }
        const QStringList c = ligne.split(QLatin1Char('\t'));
        auto mauvais = [&](const char* pourquoi) {
            Erreur(QStringLiteral("%1, ligne %2 : %3").arg(fichier).arg(numero).arg(QString::fromUtf8(pourquoi)));
        };
        // mauvais throws, so the code below only sees rows of exactly four columns: iso, admin1,
        // fips, name.
        if (c.size() != 4)
            mauvais("quatre colonnes attendues");
        const QString& iso = c[0];
        const QString& admin1 = c[1];
        const QString& fips = c[2];
        const QString& nom = c[3];
        if (!CodeDeuxCaracteres(iso) || !CodeDeuxCaracteres(fips))
            mauvais("code de pays invalide");
        if (nom.isEmpty() || nom.size() > 43)
            mauvais("nom vide ou de plus de 43 caractères");
        // A code may appear on several rows only with the same name, so the insert below then
        // rewrites an identical value.
        if (t.noms_.contains(fips) && t.noms_.value(fips) != nom)
            mauvais("deux noms pour le même code GNS");
        t.noms_.insert(fips, nom);
        // An empty admin1 marks the row for the whole country, any other value a division row; a
        // repeated country or division throws.
        if (admin1.isEmpty()) {
            if (t.pays_.contains(iso))
                mauvais("pays en double");
            t.pays_.insert(iso, fips);
        } else {
            if (t.sous_[iso].contains(admin1))
                mauvais("division en double");
            t.sous_[iso].insert(admin1, fips);
        }
    }
    // Each country with divisions must also have a whole-country row, which gives Fips its
    // fallback.
    for (auto it = t.sous_.cbegin(); it != t.sous_.cend(); ++it)
        if (!t.pays_.contains(it.key()))
            Erreur(QStringLiteral("%1 : %2 a des divisions mais pas de ligne pour tout le pays").arg(fichier, it.key()));
    return t;
}

// Looks up the division only when admin1 is non-empty and the country has divisions. Otherwise, or
// for an unknown admin1, it returns the country code, and empty text when iso has no whole-country
// row.
QString TableIsoFips::Fips(const QString& iso, const QString& admin1) const
{
    const auto s = sous_.constFind(iso);
    if (s != sous_.cend() && !admin1.isEmpty()) {
        const auto f = s->constFind(admin1);
        if (f != s->cend())
            return *f;
    }
    return pays_.value(iso);
}

QStringList TableIsoFips::CodesIso() const
{
    // QHash keys come in no fixed order, so they are sorted for stable output.
    QStringList r = pays_.keys();
    r.sort();
    return r;
}

QStringList TableIsoFips::CodesFips() const
{
    QStringList r = noms_.keys();
    r.sort();
    return r;
}

// Example "48.85341", limite 90: valeur 4885341, echelle 100000, and 4885341×3600/100000 gives
// 175872 seconds. That is 48 degrees, 51 minutes (3072/60) and 12 seconds, so the result is
// "485112".
QString DmsDepuisDecimal(const QString& decimal, int limite)
{
    const QString s = decimal.trimmed();
    qsizetype i = 0;
    bool negatif = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negatif = s[i] == QLatin1Char('-');
        ++i;
    }
    // Up to 3 whole and 18 decimal digits exceed 64 bits; the product with 3600 still fits in 128.
    unsigned __int128 valeur = 0;
    unsigned __int128 echelle = 1;
    int chiffresEntiers = 0;
    int chiffresDecimaux = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only the first point is accepted; a second one fails the digit test and empties the
        // result.
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
        const unsigned chiffre = unsigned(c.unicode() - u'0');
        if (!point) {
            // Leading zeros count too, so "0090" is rejected.
            if (++chiffresEntiers > 3)
                return QString();
            valeur = valeur * 10 + chiffre;
        } else if (chiffresDecimaux < 18) {
            ++chiffresDecimaux;
            valeur = valeur * 10 + chiffre;
            echelle *= 10;
        }
    }
    // Rejects "", "-", "." and "+.".
    if (chiffresEntiers + chiffresDecimaux == 0)
        return QString();
    // The sign is ignored here, so both -90 and 90 pass with limite 90, while "90.5" (905 > 900)
    // fails.
    if (valeur > static_cast<unsigned __int128>(limite) * echelle)
        return QString();
    // Whole seconds, cut: floor(value × 3600).
    const unsigned __int128 secondes128 = valeur * 3600 / echelle;
    const auto secondes = static_cast<qint64>(secondes128);
    // Tests the digits, not the seconds: "-0.0" loses its minus, but "-0.0001" keeps it although
    // it cuts to zero seconds.
    const bool nul = valeur == 0;
    // Degrees are not padded; minutes and seconds always take two digits.
    return QString((negatif && !nul) ? QStringLiteral("-") : QString()) + QString::number(secondes / 3600)
        + QStringLiteral("%1").arg((secondes % 3600) / 60, 2, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

QString EnteteGns()
{
    // Twenty-six names whose order must match the list built in LigneGnsVille.
    return QStringLiteral("RC\tUFI\tUNI\tLAT\tLONG\tDMS_LAT\tDMS_LONG\tMGRS\tJOG\tFC\tDSG\tPC\tCC1\tADM1\tADM2\tPOP\t"
                          "ELEV\tCC2\tNT\tLC\tSHORT_FORM\tGENERIC\tSORT_NAME\tFULL_NAME\tFULL_NAME_ND\tMODIFY_DATE");
}

// The number fills both UFI and UNI. SORT_NAME is the folded name in capitals without spaces,
// FULL_NAME the cleaned name, and FULL_NAME_ND its folded form.
QString LigneGnsVille(const Ville& v, const QString& fips, qint64 numero)
{
    const QString plie = PlieNomLieu(Colonne(v.nom));
    QString tri = plie.toUpper();
    tri.remove(QLatin1Char(' '));
    const QString n = QString::number(numero);
    const QStringList c = {
        QStringLiteral("1"), n, n, v.lat.trimmed(), v.lng.trimmed(), DmsDepuisDecimal(v.lat, 90),
        DmsDepuisDecimal(v.lng, 180), QString(), QString(), QStringLiteral("P"), QStringLiteral("PPL"), QString(),
        fips, Colonne(v.admin1), QString(), QString(), QString(), QString(), QStringLiteral("N"), QString(), QString(),
        QString(), tri, Colonne(v.nom), plie, QString(),
    };
    return c.join(QLatin1Char('\t'));
}

// lat and lng must be JSON strings, because a JSON number reads as empty text and is counted as a
// rejected coordinate.
BilanConversion Convertit(const QString& citiesJson, const TableIsoFips& table, const QString& dossier)
{
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(LitTout(citiesJson), &erreur);
    if (doc.isNull() || !doc.isArray())
        Erreur(QStringLiteral("%1 : tableau JSON attendu (%2)").arg(citiesJson, erreur.errorString()));
    if (!QDir().mkpath(dossier))
        Erreur(QStringLiteral("Dossier impossible à créer : %1").arg(dossier));

    BilanConversion b;
    // std::map keeps the files, and the g_pays.tsv lines, in sorted code order; nothing is written
    // before every town is processed.
    std::map<QString, QByteArray> fichiers;
    // Incremented only for written lines, so the numbers run from 1 without gaps across all files.
    qint64 numero = 0;
    const QJsonArray villes = doc.array();
    for (const QJsonValue& val : villes) {
        const QJsonObject o = val.toObject();
        Ville v{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("lat")).toString(),
                o.value(QStringLiteral("lng")).toString(), o.value(QStringLiteral("country")).toString(),
                o.value(QStringLiteral("admin1")).toString()};
        ++b.villes;
        const QString fips = table.Fips(v.pays, v.admin1);
        if (fips.isEmpty()) {
            ++b.paysInconnus[v.pays];
            continue;
        }
        // Checked here so that a rejected town takes no number; LigneGnsVille computes the same
        // text again.
        if (DmsDepuisDecimal(v.lat, 90).isEmpty() || DmsDepuisDecimal(v.lng, 180).isEmpty()) {
            ++b.coordonneesRejetees;
            continue;
        }
        QByteArray& contenu = fichiers[fips];
        // The heading goes in once, when a code's buffer is first created.
        if (contenu.isEmpty())
            contenu = EnteteGns().toUtf8() + '\n';
        contenu += LigneGnsVille(v, fips, ++numero).toUtf8() + '\n';
        ++b.ecrites;
        ++b.parFips[fips];
        // A refused name is still written; it is only counted, per code.
        if (NormaliseNomGns(PlieNomLieu(Colonne(v.nom)).toUpper().trimmed()).etat == EtatNomGns::Accepte)
            ++b.nomsAcceptes;
        else
            ++b.refusesParFips[fips];
    }

    // QSaveFile only replaces the target on commit, so a failed or short write leaves any previous
    // file as it was and throws.
    auto ecrit = [](const QString& chemin, const QByteArray& contenu) {
        QSaveFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
            Erreur(QStringLiteral("Écriture impossible : %1").arg(chemin));
    };
    QByteArray pays = "CODE\tNOM\n";
    for (const auto& [fips, contenu] : fichiers) {
        ecrit(QDir(dossier).filePath(fips.toLower() + QStringLiteral(".txt")), contenu);
        // Lists only codes that received at least one town, with the name from the table.
        pays += fips.toUtf8() + '\t' + table.Nom(fips).toUtf8() + '\n';
    }
    ecrit(QDir(dossier).filePath(QStringLiteral("g_pays.tsv")), pays);
    return b;
}

} // namespace kelvarinth::citiesgns
