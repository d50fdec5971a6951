/*
 * Holds the place statements and the two grid sources built on them. TableLieux works on table
 * Lieu of the main connection and sends inserts and updates through the data module. TableLieuxGns
 * works on one country's atlas table, whose name is a quoted identifier built once. SourceLieux
 * keeps a Liste query open and copies up to 256 rows at a time into memory. SourceLieuxGns counts
 * the country's places on opening, then fetches 256-row pages on demand and caches up to 64 of
 * them. After a write, both sources find the row again by counting, in their listing order, the
 * rows placed before it.
 */
#include "data/tablelieux.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "settings/messages.h"

#include <QLocale>
#include <QVariant>

namespace kelvarinth {

namespace {

// Stored widths of the place fields (data/schema.h).
constexpr int LongueurNom = 40;
constexpr int LongueurNote = 40;

// Executes a single-value count query and returns that value, or 0 when no row comes back.
int Entier(QSqlQuery& q)
{
    Execute(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// The five fields of an atlas place, in the order of its statements.
void LieLieuGns(QSqlQuery& q, const LieuGns& l)
{
    // The bind order nom, latitude, longitude, latNord, longEst follows the column lists of both
    // the INSERT and the UPDATE. Ajoute then adds CODEPAYS after these values and Modifie adds
    // NUM.
    q.addBindValue(l.nom);
    q.addBindValue(l.latitude);
    q.addBindValue(l.longitude);
    q.addBindValue(ValeurLogique(l.latNord));
    q.addBindValue(ValeurLogique(l.longEst));
}

} // namespace

// ---------------------------------------------------------------- own places

QSqlQuery TableLieux::Liste(const QString& idPays, bool avecCle) const
{
    QSqlQuery q(md_.Base());
    // With avecCle the rowid is put before every column, which is what ColCle = 0 in ColonneListe
    // assumes. Without it every column shifts down by one. The ORDER BY is the same key order that
    // Rang counts against.
    Prepare(q, QStringLiteral("SELECT %1Nom, Latitude, LatNord, Longitude, LongEst, Note FROM Lieu "
                              "WHERE IdPays = ? ORDER BY Nom, Latitude, Longitude, LatNord, LongEst")
                   .arg(avecCle ? QStringLiteral("rowid, ") : QString()));
    // In every statement here, IdPays is bound through ValeurAlpha with width 4, so all of them
    // compare the same form of the key.
    q.addBindValue(ValeurAlpha(idPays, 4));
    Execute(q);
    return q;
}

int TableLieux::NombreAvantNom(const QString& idPays, const QString& nom) const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    // Counts names that are strictly lower. When several places share a name, this gives the rank
    // of the first of them. The name is bound as given, without ValeurAlpha.
    Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = ? AND Nom < ?"));
    q.addBindValue(ValeurAlpha(idPays, 4));
    q.addBindValue(nom);
    return Entier(q);
}

int TableLieux::Rang(const Lieu& l) const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    // The row-value comparison counts places that sort strictly before l in the order Nom,
    // Latitude, Longitude, LatNord, LongEst, which gives l's 0-based rank. For example, with
    // places A, B and C, B gets rank 1.
    Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = ? AND "
                              "(Nom, Latitude, Longitude, LatNord, LongEst) < (?, ?, ?, ?, ?)"));
    q.addBindValue(ValeurAlpha(l.IdPays, 4));
    // The widths 40, 4 and 5 are the ones Modifie writes with, so the comparison matches the
    // stored values.
    q.addBindValue(ValeurAlpha(l.Nom, LongueurNom));
    q.addBindValue(ValeurAlpha(l.Latitude, 4));
    q.addBindValue(ValeurAlpha(l.Longitude, 5));
    q.addBindValue(ValeurLogique(l.LatNord));
    q.addBindValue(ValeurLogique(l.LongEst));
    return Entier(q);
}

bool TableLieux::Ajoute(Lieu& l)
{
    // The module does the insertion and may change l. Its boolean result is returned unchanged.
    return md_.AjouteLieu(l);
}

bool TableLieux::Modifie(qint64 cle, Lieu& l)
{
    // The name is put in upper case with the current locale before posting. The caller's Lieu
    // keeps that form, and SourceLieux::Ecrire copies it back into the grid.
    l.Nom = QLocale().toUpper(l.Nom);
    // The UPDATE runs inside md_.Poste for the TbLieu cursor, and Modifie returns whatever Poste
    // returns.
    return md_.Poste(Curseur::TbLieu, [&] {
        QSqlQuery q(md_.Base());
        Prepare(q, QStringLiteral("UPDATE Lieu SET Nom = ?, Latitude = ?, Longitude = ?, LatNord = ?, "
                                  "LongEst = ?, Note = ? WHERE rowid = ?"));
        q.addBindValue(ValeurAlpha(l.Nom, LongueurNom));
        q.addBindValue(ValeurAlpha(l.Latitude, 4));
        q.addBindValue(ValeurAlpha(l.Longitude, 5));
        q.addBindValue(ValeurLogique(l.LatNord));
        q.addBindValue(ValeurLogique(l.LongEst));
        q.addBindValue(ValeurAlpha(l.Note, LongueurNote));
        // cle is the rowid that Liste returned in column ColCle.
        q.addBindValue(cle);
        Execute(q);
    });
}

void TableLieux::Supprime(qint64 cle)
{
    QSqlQuery q(md_.Base());
    // Unlike Ajoute and Modifie, deletion runs its statement directly rather than through the
    // module.
    Prepare(q, QStringLiteral("DELETE FROM Lieu WHERE rowid = ?"));
    q.addBindValue(cle);
    Execute(q);
}

// ---------------------------------------------------------------- atlas places

TableLieuxGns::TableLieuxGns(const QSqlDatabase& db, const QString& code)
    : db_(db), code_(code), table_(IdentifiantSql(NomTableLieuxGns(code)))
{
}

int TableLieuxGns::Nombre() const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Only the table name is put into the text, from the identifier built in the constructor. The
    // country code is still bound as a value.
    Prepare(q, QStringLiteral("SELECT count(*) FROM %1 WHERE CODEPAYS = ?").arg(table_));
    q.addBindValue(code_);
    return Entier(q);
}

QSqlQuery TableLieuxGns::Liste() const
{
    QSqlQuery q(db_);
    // This statement has no CODEPAYS filter. It reads the whole table, ordered by country and then
    // by name.
    Prepare(q, QStringLiteral("SELECT NOM, LATIT, LATNORD, LONGT, LONGEST FROM %1 ORDER BY CODEPAYS, NOM").arg(table_));
    Execute(q);
    return q;
}

std::vector<TableLieuxGns::Ligne> TableLieuxGns::Lignes(int debut, int taille) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // LIMIT and OFFSET page through the same order that Rang counts in. NUM as the last key makes
    // that order total, so pages neither skip nor repeat rows that share a name. For example,
    // debut 512 and taille 256 give ranks 512 to 767.
    Prepare(q, QStringLiteral("SELECT NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS, NUM FROM %1 "
                              "WHERE CODEPAYS = ? ORDER BY CODEPAYS, NOM, NUM LIMIT ? OFFSET ?")
                   .arg(table_));
    q.addBindValue(code_);
    // The bind order follows the placeholders: LIMIT comes before OFFSET.
    q.addBindValue(taille);
    q.addBindValue(debut);
    Execute(q);
    std::vector<Ligne> r;
    while (q.next())
        r.push_back({{LitTexte(q.value(0)), LitTexte(q.value(1)), LitTexte(q.value(2)), LitLogique(q.value(3)),
                      LitLogique(q.value(4)), LitTexte(q.value(5))},
                     q.value(6).toLongLong()});
    return r;
}

int TableLieuxGns::RangPremierCommencantPar(const QString& debut) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // The text from MotifCommencePar is matched with LIKE, with backslash as the escape character.
    // LIMIT 1 in the listing order keeps only the first match.
    Prepare(q, QStringLiteral("SELECT NOM, NUM FROM %1 WHERE CODEPAYS = ? AND NOM LIKE ? ESCAPE '\\' "
                              "ORDER BY CODEPAYS, NOM, NUM LIMIT 1")
                   .arg(table_));
    q.addBindValue(code_);
    q.addBindValue(MotifCommencePar(debut));
    Execute(q);
    if (!q.next())
        return -1;
    // The rank of the match is found by a second query, through Rang.
    return Rang(q.value(0).toString(), q.value(1).toLongLong());
}

int TableLieuxGns::Rang(const QString& nom, qint64 num) const
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // The rank is the number of places with a smaller NOM, plus the places with the same NOM and a
    // smaller NUM. That is the 0-based position in the order CODEPAYS, NOM, NUM. For example, 10
    // names before PARIS and 2 PARIS rows with a lower NUM give rank 12.
    Prepare(q, QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE CODEPAYS = ? AND NOM < ?) + "
                              "(SELECT count(*) FROM %1 WHERE CODEPAYS = ? AND NOM = ? AND NUM < ?)")
                   .arg(table_));
    // code_ and nom are each bound twice, once for each subquery, because the placeholders are
    // positional.
    q.addBindValue(code_);
    q.addBindValue(nom);
    q.addBindValue(code_);
    q.addBindValue(nom);
    q.addBindValue(num);
    Execute(q);
    return q.next() ? q.value(0).toInt() : -1;
}

qint64 TableLieuxGns::Ajoute(const LieuGns& l)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("INSERT INTO %1 (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(table_));
    LieLieuGns(q, l);
    q.addBindValue(code_);
    Execute(q);
    // The returned id becomes the grid row's key in SourceLieuxGns::Ecrire.
    return q.lastInsertId().toLongLong();
}

void TableLieuxGns::Modifie(qint64 num, const LieuGns& l)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("UPDATE %1 SET NOM = ?, LATIT = ?, LONGT = ?, LATNORD = ?, LONGEST = ? WHERE NUM = ?")
                   .arg(table_));
    LieLieuGns(q, l);
    q.addBindValue(num);
    Execute(q);
}

void TableLieuxGns::Supprime(qint64 num)
{
    QSqlQuery q(db_);
    Prepare(q, QStringLiteral("DELETE FROM %1 WHERE NUM = ?").arg(table_));
    q.addBindValue(num);
    Execute(q);
}

// ---------------------------------------------------------------- cursor sources

namespace {

Lieu LieuDesValeurs(const QList<QVariant>& v, const QString& idPays)
{
    Lieu l;
    // Values are read in the order of SourceLieux::Champs. Only the name is trimmed. QList::value
    // gives a default value for a missing index, so a short list gives empty fields.
    l.Nom = v.value(0).toString().trimmed();
    l.Latitude = v.value(1).toString();
    l.LatNord = v.value(2).toBool();
    l.Longitude = v.value(3).toString();
    l.LongEst = v.value(4).toBool();
    l.Note = v.value(5).toString();
    // The country comes from the cursor's link, not from the edited row.
    l.IdPays = idPays;
    return l;
}

LieuGns LieuGnsDesValeurs(const QList<QVariant>& v, const QString& code)
{
    LieuGns l;
    l.nom = v.value(0).toString();
    l.latitude = v.value(1).toString();
    l.latNord = v.value(2).toBool();
    l.longitude = v.value(3).toString();
    l.longEst = v.value(4).toBool();
    // As in SourceLieux, the country code comes from the link.
    l.codePays = code;
    return l;
}

} // namespace

QList<ChampGrille> SourceLieux::Champs()
{
    // The text widths are the same ones TableLieux binds with: LongueurNom, 4, 5 and LongueurNote.
    return {
        ChampGrille(QStringLiteral("Nom"), QStringLiteral("Nom"), GenreChamp::Texte, LongueurNom),
        ChampGrille(QStringLiteral("Latitude"), QStringLiteral("Latitude"), GenreChamp::Texte, 4),
        ChampGrille(QStringLiteral("LatNord"), QStringLiteral("Nord"), GenreChamp::Logique),
        ChampGrille(QStringLiteral("Longitude"), QStringLiteral("Longitude"), GenreChamp::Texte, 5),
        ChampGrille(QStringLiteral("LongEst"), QStringLiteral("Est"), GenreChamp::Logique),
        ChampGrille(QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, LongueurNote),
    };
}

void SourceLieux::DefinirLien(const QString& champ, const QVariant& valeur)
{
    (void)champ;
    // The name of the link field is ignored. Whatever value is given becomes the country for the
    // next Ouvrir.
    idPays_ = valeur.toString();
}

void SourceLieux::Fermer()
{
    // Dropping the query makes PeutLireSuite false, and clearing lignes_ makes Nombre 0.
    requete_.reset();
    lignes_.clear();
}

void SourceLieux::Ouvrir()
{
    // Closing first discards any earlier country's rows. Reading the first block at once gives the
    // grid rows to show right after opening.
    Fermer();
    // Liste is called with its default avecCle, so the ColonneListe indices hold.
    requete_.emplace(TableLieux(md_).Liste(idPays_));
    LireSuite();
}

void SourceLieux::LireSuite()
{
    // Nothing is read once the query has run out or the source is closed.
    if (!requete_)
        return;
    QSqlQuery& q = *requete_;
    // At most TailleBloc rows are read per call, and the query is dropped at the first missing
    // row. For example, 600 places take three calls: 256, then 256, then 88 before the end.
    for (int n = 0; n < TailleBloc; ++n) {
        if (!q.next()) {
            requete_.reset();
            return;
        }
        LigneSource l;
        l.cle = q.value(TableLieux::ColCle).toLongLong();
        l.valeurs = {LitTexte(q.value(TableLieux::ColNom)),       LitTexte(q.value(TableLieux::ColLatitude)),
                     LitLogique(q.value(TableLieux::ColLatNord)), LitTexte(q.value(TableLieux::ColLongitude)),
                     LitLogique(q.value(TableLieux::ColLongEst)), LitTexte(q.value(TableLieux::ColNote))};
        lignes_ << l;
    }
}

LigneSource SourceLieux::Ligne(int rang) const
{
    // Ranks outside what has been read so far give an empty LigneSource instead of failing.
    return rang >= 0 && rang < lignes_.size() ? lignes_[rang] : LigneSource{};
}

std::optional<qint64> SourceLieux::Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs)
{
    // The place is built from the edited values and the linked country. Both insertion and update
    // go through TableLieux, so the module's checks apply.
    Lieu l = LieuDesValeurs(valeurs, idPays_);
    TableLieux table(md_);
    if (!(insertion ? table.Ajoute(l) : table.Modifie(cle, l)))
        return std::nullopt;
    // The grid's name cell takes back l.Nom, which the write may have changed (Modifie puts it in
    // upper case).
    valeurs[0] = l.Nom;
    // A new place's row key is not handed back by the module: Rang finds the place.
    return insertion ? 0 : cle;
}

void SourceLieux::Supprimer(qint64 cle)
{
    TableLieux(md_).Supprime(cle);
}

int SourceLieux::Rang(qint64 cle, const QList<QVariant>& valeurs) const
{
    (void)cle;
    // The key is ignored and the rank is counted from the values. That is how a new place,
    // returned with key 0, is found again.
    return TableLieux(md_).Rang(LieuDesValeurs(valeurs, idPays_));
}

bool SourceLieux::MessagesActifs() const
{
    return md_.MessagesActifs();
}

QList<ChampGrille> SourceLieuxGns::Champs()
{
    // There is no Note field. NOM is as wide as LongueurNomGnsMax allows.
    return {
        ChampGrille(QStringLiteral("NOM"), QStringLiteral("NOM"), GenreChamp::Texte, LongueurNomGnsMax),
        ChampGrille(QStringLiteral("LATIT"), QStringLiteral("LATIT"), GenreChamp::Texte, 4),
        ChampGrille(QStringLiteral("LATNORD"), QStringLiteral("LATNORD"), GenreChamp::Logique),
        ChampGrille(QStringLiteral("LONGT"), QStringLiteral("LONGT"), GenreChamp::Texte, 5),
        ChampGrille(QStringLiteral("LONGEST"), QStringLiteral("LONGEST"), GenreChamp::Logique),
    };
}

void SourceLieuxGns::DefinirLien(const QString& champ, const QVariant& valeur)
{
    (void)champ;
    code_ = valeur.toString();
}

void SourceLieuxGns::Fermer()
{
    // total_ set to 0 makes every Ligne call return empty until the next Ouvrir. The cached blocks
    // of the previous country are dropped.
    table_.reset();
    blocs_.clear();
    total_ = 0;
}

void SourceLieuxGns::Ouvrir()
{
    Fermer();
    TableLieuxGns t(db_, code_);
    // If the constructor or Nombre throws, table_ stays empty and total_ stays 0 from Fermer.
    total_ = t.Nombre();
    table_.emplace(std::move(t));
}

const std::vector<TableLieuxGns::Ligne>& SourceLieuxGns::Bloc(int n) const
{
    auto it = blocs_.constFind(n);
    if (it != blocs_.constEnd())
        return *it;
    // Once 64 blocks are cached, the whole cache is cleared instead of dropping one block. This
    // keeps at most 64 × 256 rows in memory.
    if (blocs_.size() >= BlocsGardes)
        blocs_.clear();
    std::vector<TableLieuxGns::Ligne> b;
    try {
        if (table_)
            b = table_->Lignes(n * TailleBloc, TailleBloc);
    } catch (const ErreurBase& e) {
        // A block that cannot be read shows empty rows; the list stays usable.
        ErreurJournal(QStringLiteral("[SourceLieuxGns.Bloc] ") + e.texte());
    }
    // Empty blocks, including blocks from failed reads, are cached too, so they are not read again
    // until the cache is cleared. The returned reference points into blocs_ and is only good until
    // a later Bloc call clears or grows the hash.
    return *blocs_.insert(n, std::move(b));
}

LigneSource SourceLieuxGns::Ligne(int rang) const
{
    if (rang < 0 || rang >= total_)
        return {};
    // A rank is split into a block number and an index. For example, rank 600 is block 2 (600 /
    // 256), index 88.
    const std::vector<TableLieuxGns::Ligne>& b = Bloc(rang / TailleBloc);
    const auto k = static_cast<size_t>(rang % TailleBloc);
    // A block shorter than the index gives an empty row, as when its read failed.
    if (k >= b.size())
        return {};
    const TableLieuxGns::Ligne& g = b[k];
    // The values follow Champs (NOM, LATIT, LATNORD, LONGT, LONGEST), not the column order of
    // TableLieuxGns::Lignes.
    return {g.num, {g.lieu.nom, g.lieu.latitude, g.lieu.latNord, g.lieu.longitude, g.lieu.longEst}};
}

std::optional<qint64> SourceLieuxGns::Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs)
{
    TableLieuxGns table(db_, code_);
    LieuGns l = LieuGnsDesValeurs(valeurs, code_);
    // The name is put into atlas form through NomRechercheLieu and then NormaliseNomGns. That form
    // is what is stored and what goes back into the grid.
    l.nom = NormaliseNomGns(NomRechercheLieu(l.nom)).nom;
    if (insertion)
        cle = table.Ajoute(l);
    else
        table.Modifie(cle, l);
    valeurs[0] = l.nom;
    return cle;
}

void SourceLieuxGns::Supprimer(qint64 cle)
{
    TableLieuxGns(db_, code_).Supprime(cle);
}

int SourceLieuxGns::Rang(qint64 cle, const QList<QVariant>& valeurs) const
{
    // The rank uses the name as written back by Ecrire together with the NUM key.
    return table_ ? table_->Rang(valeurs.value(0).toString(), cle) : -1;
}

int SourceLieuxGns::PremiereLigneCommencantPar(const QString& debut) const
{
    // Returns -1 when nothing is open.
    return table_ ? table_->RangPremierCommencantPar(debut) : -1;
}

} // namespace kelvarinth
