/*
 * Provides the search key that matches names whatever their accents and case, and a query model
 * that lists every person with the name of the country for the two-person choice. Trier builds and
 * runs the query and has to be called before any lookup. LigneDe and LigneCommencantPar first scan
 * the rows already fetched, then call fetchMore one page at a time until a row matches or the
 * query has no more rows, so one lookup can load the whole table. data reformats the two time
 * columns for display.
 */
#include "data/choixetres.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace kelvarinth {

QString CleRecherche(const QString& texte)
{
    // Compatibility decomposition splits an accented letter into its base letter and combining
    // marks, and the loop drops the marks. For example, "É" becomes "E".
    const QString decompose = texte.normalized(QString::NormalizationForm_KD);
    QString cle;
    cle.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Both typographic quotes become a plain apostrophe, so "d’Artagnan" matches a search for
        // "d'Artagnan".
        cle += c == QChar(0x2019) || c == QChar(0x2018) ? QLatin1Char('\'') : c;
    }
    // Ligatures the decomposition keeps.
    cle.replace(QChar(0x0153), QLatin1String("oe")).replace(QChar(0x0152), QLatin1String("OE"));
    cle.replace(QChar(0x00E6), QLatin1String("ae")).replace(QChar(0x00C6), QLatin1String("AE"));
    // Case folding is used rather than toLower because it is the form meant for comparisons that
    // ignore case.
    return cle.toCaseFolded();
}

ModeleChoixEtres::ModeleChoixEtres(TMdAstro& md, QObject* parent) : QSqlQueryModel(parent), md_(md)
{
}

void ModeleChoixEtres::Trier(bool parNom)
{
    parNom_ = parNom;
    QSqlQuery q(md_.Base());
    // The French order: "Élodie" among the E, "d'Artagnan" among the D.
    Prepare(q, parNom ? QStringLiteral("SELECT e.IdEtre, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, "
                                       "e.TpsUniversel, e.NatVille, p.Nom FROM Etre e "
                                       "LEFT JOIN Pays p ON p.IdPays = e.NatPaysCode "
                                       "ORDER BY e.Nom COLLATE FRANCAIS, e.Prenom COLLATE FRANCAIS, e.IdEtre")
                      : QStringLiteral("SELECT e.IdEtre, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, "
                                       "e.TpsUniversel, e.NatVille, p.Nom FROM Etre e "
                                       "LEFT JOIN Pays p ON p.IdPays = e.NatPaysCode "
                                       "ORDER BY e.Prenom COLLATE FRANCAIS, e.Nom COLLATE FRANCAIS, e.IdEtre"));
    Execute(q);
    // The model takes the executed query and reads its rows from it page by page.
    setQuery(std::move(q));
    // The std::array has exactly NbColonnes entries, so a list with more titles than columns does
    // not compile.
    const std::array<const char*, NbColonnes> titres{"IdEtre",       "Prenom",      "Nom",
                                                     "Pseudo",       "Sexe",        "TpsLegal",
                                                     "TpsUniversel", "Ville natale", "NatPays"};
    for (int i = 0; i < NbColonnes; ++i)
        setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titres[std::size_t(i)]));
}

QVariant ModeleChoixEtres::data(const QModelIndex& index, int role) const
{
    // Only the display role is reformatted; every other role returns the stored value.
    if (role == Qt::DisplayRole && (index.column() == colTpsLegal || index.column() == colTpsUniversel)) {
        const QDateTime t = LitHorodatage(QSqlQueryModel::data(index, role));
        return HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString();
    }
    return QSqlQueryModel::data(index, role);
}

qint32 ModeleChoixEtres::IdEtre(int ligne) const
{
    // A row outside the model gives 0.
    return ligne >= 0 && ligne < rowCount() ? record(ligne).value(colIdEtre).toInt() : 0;
}

int ModeleChoixEtres::LigneDe(qint32 idEtre)
{
    // Only the rows read so far are in the model: read on until the person comes.
    for (int debut = 0;;) {
        const int n = rowCount();
        for (int i = debut; i < n; ++i)
            if (IdEtre(i) == idEtre)
                return i;
        if (!canFetchMore())
            return -1;
        // Scanning resumes at `n`, so rows already checked are not checked again after each fetch.
        debut = n;
        fetchMore();
    }
}

int ModeleChoixEtres::LigneCommencantPar(const QString& debut, bool parNom)
{
    // The key of `debut` is computed once. An empty `debut` matches the first row, because every
    // text starts with an empty key.
    const QString cle = CleRecherche(debut);
    // The column comes from the `parNom` argument and not from the current sort order parNom_.
    const int colonne = parNom ? colNom : colPrenom;
    for (int depuis = 0;;) {
        const int n = rowCount();
        for (int i = depuis; i < n; ++i)
            if (CleRecherche(record(i).value(colonne).toString()).startsWith(cle))
                return i;
        if (!canFetchMore())
            return -1;
        depuis = n;
        fetchMore();
    }
}

} // namespace kelvarinth
