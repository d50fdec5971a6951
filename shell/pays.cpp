/*
 * Gives Qt grids a record-at-a-time editing layer over SQL tables, and builds the "Pays" window on
 * it. CurseurGrille loads chosen columns plus rowid into memory, keeps one current row and copies
 * it into an edit buffer while editing or inserting. Valider checks required fields and a
 * callback, then Ecrire writes the buffer in a transaction and reloads. DelegueGrille and
 * GrilleCurseur tie a QTableView to the cursor both ways, and Navigateur adds the record buttons.
 * TFmPays links three cursors by key, shows the current country on a card and lists its places,
 * allowing one editing cursor at a time.
 */
#include "shell/pays.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/legaltime.h"
#include "settings/messages.h"
#include "shell/aide.h"
#include "shell/etrecommun.h"
#include "shell/payshrecorrectif.h"
#include "shell/selcodegns.h"

#include "shell/rechercheapprofondie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelvarinth {

// ---------------------------------------------------------------- date-times

QString TexteDateGrille(const QDateTime& t)
{
    // When HorodatageRenseigne is false the text is empty, so unset date-times show as blank
    // cells.
    return HorodatageRenseigne(t) ? t.toString(QString::fromLatin1(FormatDateGrille)) : QString();
}

std::optional<QDateTime> LitDateGrille(const QString& texte, bool* vide)
{
    QString t = texte;
    // Underscores are read as blanks, so fill characters of a masked field do not count as input.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Text without any digit is taken as empty: *vide is set and an invalid QDateTime comes back
    // instead of nullopt, so clearing a field is accepted.
    const bool rien = !t.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (vide)
        *vide = rien;
    if (rien)
        return QDateTime();
    // Fixed order day/month/year, never the user's locale: what the grid shows reads back.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})(?:\\s+(\\d{1,2})\\s*:\\s*(\\d{2})\\s*:\\s*(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The groups are day, month and year: "07/03/2021" gives QDate(2021, 3, 7); an impossible date
    // such as 31/02/2021 makes d invalid and is refused below.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const bool avecHeure = m.capturedLength(4) > 0;
    // The time part is optional and defaults to midnight: "1/2/2000" reads as 1 February 2000 at
    // 00:00:00.
    const int h = avecHeure ? m.captured(4).toInt() : 0;
    const int mi = avecHeure ? m.captured(5).toInt() : 0;
    const int s = avecHeure ? m.captured(6).toInt() : 0;
    // The pattern only counts digits, so ranges are checked here: "10/05/2000 25:00:00" matches
    // the pattern but is refused for its hour.
    if (!d.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return DateHeure(d, QTime(h, mi, s));
}

QString MessageDateInvalide(const QString& titre, const QString& texte)
{
    // The text is trimmed before being quoted, so the warning does not show the field's padding.
    return QStringLiteral("\"%1\" n'est pas une date et heure valide pour \"%2\".\n\n"
                          "Tapez la date et l'heure sous la forme jj/mm/aaaa hh:mm:ss.")
        .arg(texte.trimmed(), titre);
}

namespace {

QString TexteNombre(double v)
{
    // Numbers are shown in the user's locale with up to 8 significant digits; in a French locale
    // 1.5 shows as "1,5".
    return QLocale().toString(v, 'g', 8);
}

std::optional<double> LitNombre(QString t)
{
    t = t.trimmed();
    // Commas become points and spaces are removed before reading with the C locale, so "1,5" and
    // "1 000,5" read as 1.5 and 1000.5 whatever the user's locale.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Infinite and NaN results are refused like unreadable text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool ValeurVide(const QVariant& v)
{
    // Invalid, null, empty strings and unset date-times count as empty; numbers and booleans, 0
    // and false included, never do.
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QDateTime)
        return !HorodatageRenseigne(v.toDateTime());
    return false;
}

// A double-typed variant built without a value; the code tests it with isNull, which keeps an
// empty number cell apart from 0.0.
const QVariant NombreNul = QVariant(QMetaType::fromType<double>());

} // namespace

// ---------------------------------------------------------------- CurseurGrille

CurseurGrille::CurseurGrille(TMdAstro& md, const QString& classe, const QString& table, QList<ChampGrille> champs,
                             const QString& ordre, QObject* parent)
    : QAbstractTableModel(parent), md_(md), classe_(classe), table_(table), ordre_(ordre), champs_(std::move(champs))
{
}

// Log lines carry a "[classe.methode] " prefix built from the name given to the cursor.
void CurseurGrille::Journal(const char* methode, const QString& texte) const
{
    ErreurJournal(QStringLiteral("[%1.%2] ").arg(classe_, QString::fromLatin1(methode)) + texte);
}

void CurseurGrille::DefinirLien(const QString& champ, const QVariant& valeur)
{
    // A pending edit is dropped without being written, since the buffer belongs to the previous
    // master row.
    if (EnEdition())
        Annuler();
    champLien_ = champ;
    valeurLien_ = valeur;
    lienActif_ = true;
    // With no current row, Charger clamps the old index -1 to 0, so after a link change the cursor
    // opens on the first row when there is one.
    ligne_ = -1;
    Charger();
}

// The key field, the SQL condition for dependent records and the message are used by GardeDetails
// during writes and deletes.
void CurseurGrille::DefinirDetails(const QString& champCle, const QString& condition, const QString& message)
{
    champCle_ = champCle;
    conditionDetails_ = condition;
    messageDetails_ = message;
}

int CurseurGrille::Colonne(const QString& champ) const
{
    // A linear search by field name; -1 when the cursor has no such field.
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].champ == champ)
            return i;
    return -1;
}

qint64 CurseurGrille::RowidCourant() const
{
    // 0 stands for "no current row".
    return ligne_ >= 0 && ligne_ < lignes_.size() ? lignes_[ligne_].rowid : 0;
}

void CurseurGrille::Charger(qint64 rowidCible)
{
    // The old index is kept so that, when no target rowid is found, the cursor stays at the same
    // position clamped to the new size: row 7 of a list that shrank to 5 rows becomes row 4.
    const int ancienne = ligne_;
    beginResetModel();
    lignes_.clear();
    // Loading always leaves edit mode and discards the buffer, so any unwritten change is lost.
    etat_ = Etat::Parcours;
    tampon_.clear();
    // An active link to an empty value, such as a country being inserted, shows no rows and runs
    // no query.
    const bool vide = lienActif_ && ValeurVide(valeurLien_);
    if (!vide) {
        try {
            QStringList colonnes;
            for (const ChampGrille& c : champs_)
                colonnes << c.champ;
            // Table, columns and order come from the program's fixed lists; the link value is bound.
            QString sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(colonnes.join(QStringLiteral(", ")), table_);
            if (lienActif_)
                sql += QStringLiteral(" WHERE %1 = ?").arg(champLien_);
            if (!ordre_.isEmpty())
                sql += QStringLiteral(" ORDER BY ") + ordre_;
            QSqlQuery q(md_.Base());
            q.setForwardOnly(true);
            Prepare(q, sql);
            if (lienActif_)
                q.addBindValue(valeurLien_);
            Execute(q);
            while (q.next()) {
                LigneTable l;
                l.rowid = q.value(0).toLongLong();
                for (int i = 0; i < champs_.size(); ++i) {
                    // Column 0 of the query is rowid, so field i is read at position i + 1.
                    const QVariant v = q.value(i + 1);
                    switch (champs_[i].genre) {
                    case GenreChamp::Texte:
                    case GenreChamp::Majuscules:
                        l.valeurs << LitTexte(v);
                        break;
                    case GenreChamp::Horodatage:
                        l.valeurs << LitHorodatage(v);
                        break;
                    case GenreChamp::Nombre:
                        // A NULL number is kept as NombreNul so that it stays an empty cell
                        // instead of turning into 0.
                        l.valeurs << (v.isNull() ? NombreNul : QVariant(v.toDouble()));
                        break;
                    case GenreChamp::Logique:
                        l.valeurs << LitLogique(v);
                        break;
                    }
                }
                lignes_ << l;
            }
        } catch (const ErreurBase& e) {
            // A database error is logged, and the grid shows the rows read before the error.
            Journal("Charger", e.texte());
        }
    }
    ligne_ = -1;
    // The target rowid wins over the old index; after Ecrire this puts the cursor on the written
    // record even when the ordering moved it.
    if (rowidCible != 0)
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == rowidCible)
                ligne_ = i;
    if (ligne_ < 0 && !lignes_.isEmpty())
        ligne_ = std::clamp(ancienne, 0, int(lignes_.size()) - 1);
    // Signals go out after the reset ends, so listeners read the new rows and the new current row.
    endResetModel();
    emit EtatChange();
    emit LigneChangee(ligne_);
    emit ValeursChangees();
}

QVariant CurseurGrille::Valeur(const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0)
        return {};
    // While editing, Valeur reads the buffer, so values typed but not yet written are what callers
    // see.
    if (EnEdition())
        return tampon_.value(c);
    return ValeurLigne(ligne_, champ);
}

QVariant CurseurGrille::ValeurLigne(int ligne, const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0 || ligne < 0 || ligne >= lignes_.size())
        return {};
    // The current row is read from the buffer while editing, the other rows from their loaded
    // values.
    if (EnEdition() && ligne == ligne_)
        return tampon_.value(c);
    return lignes_[ligne].valeurs.value(c);
}

void CurseurGrille::DefinirAutorise(bool b)
{
    // An unchanged flag sends nothing.
    if (autorise_ == b)
        return;
    autorise_ = b;
    // The whole table is announced as changed because flags() depends on autorise_ for every cell.
    if (!lignes_.isEmpty())
        emit dataChanged(index(0, 0), index(int(lignes_.size()) - 1, int(champs_.size()) - 1));
}

void CurseurGrille::DefinirEtat(Etat e)
{
    etat_ = e;
    emit EtatChange();
}

// Converts typed text to the field's type; on an unreadable date or number it shows a warning and
// sets *ok to false.
QVariant CurseurGrille::Convertir(const ChampGrille& c, const QString& texte, bool* ok) const
{
    *ok = true;
    switch (c.genre) {
    // Trailing blanks stay while typing (the next word follows); the store drops them.
    case GenreChamp::Texte:
        // Text is cut to the field's length: with length 2, "abc" gives "ab"; Majuscules
        // upper-cases before cutting.
        return c.longueur > 0 ? texte.left(c.longueur) : texte;
    case GenreChamp::Majuscules:
        return c.longueur > 0 ? texte.toUpper().left(c.longueur) : texte.toUpper();
    case GenreChamp::Horodatage: {
        const auto d = LitDateGrille(texte);
        if (!d) {
            *ok = false;
            MessageJournal(MessageDateInvalide(c.titre, texte), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return {};
        }
        // Text without digits yields an invalid QDateTime here, which is accepted and later stored
        // as an unset date.
        return *d;
    }
    case GenreChamp::Nombre: {
        // An empty number is accepted as NombreNul, not reported as an error.
        if (texte.trimmed().isEmpty())
            return NombreNul;
        const auto v = LitNombre(texte);
        if (!v) {
            *ok = false;
            MessageJournal(QStringLiteral("\"%1\" n'est pas un nombre valide pour \"%2\".").arg(texte.trimmed(), c.titre),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
            return {};
        }
        return *v;
    }
    case GenreChamp::Logique:
        // Only "Vrai", "true" (any case) and "1" are true; anything else, "Faux" and empty text
        // included, is false.
        return texte.compare(QStringLiteral("Vrai"), Qt::CaseInsensitive) == 0 || texte == QLatin1String("1") ||
               texte.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return texte;
}

bool CurseurGrille::DefinirValeur(const QString& champ, const QVariant& valeur)
{
    const int c = Colonne(champ);
    // Unknown fields and read-only fields are refused.
    if (c < 0 || champs_[c].lectureSeule)
        return false;
    // Setting a value first puts the record into edit mode; when Modifier refuses, nothing
    // changes.
    if (!EnEdition() && !Modifier())
        return false;
    QVariant v = valeur;
    // Booleans and non-null numbers are normalised to bool and double, so they compare like the
    // values loaded from the table.
    if (champs_[c].genre == GenreChamp::Logique)
        v = valeur.toBool();
    else if (champs_[c].genre == GenreChamp::Nombre && !valeur.isNull())
        v = valeur.toDouble();
    // An unchanged value returns true without signals; the isNull test is needed because NombreNul
    // and 0.0 compare equal as variants.
    if (tampon_[c] == v && tampon_[c].isNull() == v.isNull())
        return true;
    tampon_[c] = v;
    // Only the changed cell is repainted, then listeners such as the card are told that values
    // changed.
    emit dataChanged(index(ligne_, c), index(ligne_, c));
    emit ValeursChangees();
    return true;
}

bool CurseurGrille::DefinirTexte(const QString& champ, const QString& texte)
{
    // The field and edit-mode checks run before Convertir, so a refused change never shows a
    // conversion warning.
    const int c = Colonne(champ);
    if (c < 0 || champs_[c].lectureSeule)
        return false;
    if (!EnEdition() && !Modifier())
        return false;
    bool ok = false;
    const QVariant v = Convertir(champs_[c], texte, &ok);
    // A failed conversion has already shown its warning; the buffer is left as it was.
    if (!ok)
        return false;
    return DefinirValeur(champ, v);
}

bool CurseurGrille::AllerA(int ligne)
{
    // Out-of-range rows and empty lists are refused.
    if (lignes_.isEmpty() || ligne < 0 || ligne >= lignes_.size())
        return false;
    if (ligne == ligne_)
        return true;
    // Leaving an edited row posts it first; when the post fails the cursor stays on the edited
    // row.
    if (EnEdition()) {
        // The target is remembered by rowid because posting reloads the list and may reorder its
        // rows.
        const qint64 cibleRowid = lignes_[ligne].rowid;
        if (!Valider())
            return false;
        // The target's new index is found again after the reload; if its rowid is no longer there,
        // the index passed in is kept.
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == cibleRowid)
                ligne = i;
        // When the reload puts the target on the current row there is nothing left to move.
        if (ligne == ligne_)
            return true;
    }
    ligne_ = ligne;
    emit LigneChangee(ligne_);
    emit ValeursChangees();
    return true;
}

bool CurseurGrille::Modifier()
{
    // Editing is refused on a read-only cursor, while another list holds the edit, or below when
    // there is no current row.
    if (lectureSeule_ || !autorise_)
        return false;
    if (EnEdition())
        return true;
    if (ligne_ < 0 || ligne_ >= lignes_.size())
        return false;
    // The buffer starts as a copy of the current row, so unedited fields are written back
    // unchanged.
    tampon_ = lignes_[ligne_].valeurs;
    DefinirEtat(Etat::Edition);
    return true;
}

bool CurseurGrille::Inserer()
{
    // An insertion is refused while another edit is pending.
    if (lectureSeule_ || !autorise_ || EnEdition())
        return false;
    // Under a link whose value is empty there is no master key to give the new row, so nothing is
    // inserted.
    if (lienActif_ && ValeurVide(valeurLien_))
        return false;
    // The new row is placed at the current index, or at 0 with no current row, pushing the current
    // row down: with ligne_ 3 the blank row becomes row 3.
    const int ligne = std::max(0, ligne_);
    LigneTable l;
    for (const ChampGrille& c : champs_) {
        switch (c.genre) {
        case GenreChamp::Texte:
        case GenreChamp::Majuscules:
            l.valeurs << QString();
            break;
        case GenreChamp::Horodatage:
            l.valeurs << QDateTime();
            break;
        case GenreChamp::Nombre:
            l.valeurs << NombreNul;
            break;
        case GenreChamp::Logique:
            l.valeurs << false;
            break;
        }
    }
    // Under a link, the new row's linked field is filled with the master's value.
    if (lienActif_)
        l.valeurs[Colonne(champLien_)] = valeurLien_;
    beginInsertRows({}, ligne, ligne);
    lignes_.insert(ligne, l);
    endInsertRows();
    ligne_ = ligne;
    tampon_ = l.valeurs;
    etat_ = Etat::Insertion;
    // The nouveau_ callback runs once the buffer holds the blank row and the state is Insertion,
    // so the defaults it sets go into that buffer.
    if (nouveau_)
        nouveau_(*this);
    emit dataChanged(index(ligne_, 0), index(ligne_, int(champs_.size()) - 1));
    emit EtatChange();
    emit LigneChangee(ligne_);
    emit ValeursChangees();
    return true;
}

void CurseurGrille::Annuler()
{
    // Cancelling an insertion removes its placeholder row. ligne_ then points to the row that had
    // been pushed down, or to the new last row; inserting into an empty list and cancelling leaves
    // ligne_ at -1.
    if (etat_ == Etat::Insertion) {
        beginRemoveRows({}, ligne_, ligne_);
        lignes_.removeAt(ligne_);
        endRemoveRows();
        tampon_.clear();
        etat_ = Etat::Parcours;
        if (ligne_ >= lignes_.size())
            ligne_ = int(lignes_.size()) - 1;
        emit EtatChange();
        emit LigneChangee(ligne_);
        emit ValeursChangees();
        return;
    }
    // Cancelling an edit drops the buffer, so the row's stored values show again.
    if (etat_ == Etat::Edition) {
        tampon_.clear();
        etat_ = Etat::Parcours;
        emit dataChanged(index(ligne_, 0), index(ligne_, int(champs_.size()) - 1));
        emit EtatChange();
        emit ValeursChangees();
    }
}

bool CurseurGrille::Valider()
{
    if (!EnEdition())
        return true;
    // Required fields are checked in field order; the first empty one stops the post with a
    // warning naming its title.
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].requis && ValeurVide(tampon_[i])) {
            MessageJournal(QStringLiteral("Le champ \"%1\" doit être renseigné.").arg(champs_[i].titre),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    // The verification callback returns an empty text when the record is acceptable, otherwise the
    // warning to show.
    if (verification_) {
        const QString m = verification_(*this);
        if (!m.isEmpty()) {
            MessageJournal(m, TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    }
    // Only a record that passed both checks reaches the database.
    return Ecrire();
}

namespace {

QVariant ValeurStockee(const ChampGrille& c, const QVariant& v)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        // Texts go through ValeurAlpha with the field's length, or 1 << 20, that is 1048576
        // characters, when the field sets none.
        return ValeurAlpha(v.toString(), c.longueur > 0 ? c.longueur : 1 << 20);
    case GenreChamp::Horodatage:
        return ValeurHorodatage(v.toDateTime());
    case GenreChamp::Nombre:
        // Null or invalid numbers are stored as NombreNul.
        return v.isNull() || !v.isValid() ? NombreNul : QVariant(v.toDouble());
    case GenreChamp::Logique:
        return ValeurLogique(v.toBool());
    }
    return v;
}

// The store's own guard of records that others still need, for the length of one
// statement: a trigger of this connection that aborts the delete or the key change.
class GardeDetails {
public:
    // An empty condition makes the guard do nothing; Ecrire passes one for inserts, which have no
    // dependent records yet.
    GardeDetails(const QSqlDatabase& db, const QString& table, const QString& cle, const QString& condition)
        : db_(db), table_(table)
    {
        if (condition.isEmpty())
            return;
        actif_ = true;
        QSqlQuery q(db_);
        // Fixed texts of the program only: table, key field and condition.
        Prepare(q, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1DetailsSuppression BEFORE DELETE ON main.%1 "
                                  "WHEN %2 BEGIN SELECT RAISE(ABORT, 'details'); END")
                       .arg(table, condition));
        Execute(q);
        // The key trigger fires only on a real key change; IS NOT also treats a change from or to
        // NULL as a change.
        Prepare(q, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1DetailsCle BEFORE UPDATE OF %2 ON main.%1 "
                                  "WHEN NEW.%2 IS NOT OLD.%2 AND (%3) BEGIN SELECT RAISE(ABORT, 'details'); END")
                       .arg(table, cle, condition));
        Execute(q);
    }
    ~GardeDetails()
    {
        // Triggers are dropped with plain exec, whose failure returns false instead of throwing
        // from the destructor.
        if (!actif_)
            return;
        QSqlQuery q(db_);
        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1DetailsSuppression").arg(table_));
        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1DetailsCle").arg(table_));
    }
    GardeDetails(const GardeDetails&) = delete;
    GardeDetails& operator=(const GardeDetails&) = delete;

private:
    // The guard keeps its own handle to the connection so that the destructor can drop the
    // triggers.
    QSqlDatabase db_;
    QString table_;
    bool actif_ = false;
};

} // namespace

bool CurseurGrille::Ecrire()
{
    // Ecrire runs inside a TMdAstro::Transaction and calls Valide only when no duplicate-key or
    // dependent-record error was caught; those show their message and return false, other database
    // errors are logged, and a successful write reloads on its rowid.
    const bool insertion = etat_ == Etat::Insertion;
    // rowid is 0 for an insert and is set from lastInsertId once the row exists.
    qint64 rowid = insertion ? 0 : lignes_[ligne_].rowid;
    bool doublon = false;
    bool details = false;
    try {
        TMdAstro::Transaction t(md_);
        const auto ecriture = [&] {
            QSqlQuery q(md_.Base());
            QStringList colonnes;
            for (const ChampGrille& c : champs_)
                colonnes << c.champ;
            if (insertion) {
                QStringList marques;
                for (int i = 0; i < champs_.size(); ++i)
                    marques << QStringLiteral("?");
                // With fields A and B on table T this prepares "INSERT INTO T (A, B) VALUES (?,
                // ?)".
                Prepare(q, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table_, colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))));
            } else {
                QStringList affectations;
                for (const QString& c : colonnes)
                    affectations << c + QStringLiteral(" = ?");
                // With fields A and B this prepares "UPDATE T SET A = ?, B = ? WHERE rowid = ?";
                // the rowid is bound after the field values.
                Prepare(q, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table_, affectations.join(QStringLiteral(", "))));
            }
            // Values are bound in field order, each converted to its stored form by ValeurStockee.
            for (int i = 0; i < champs_.size(); ++i)
                q.addBindValue(ValeurStockee(champs_[i], tampon_[i]));
            if (!insertion)
                q.addBindValue(rowid);
            // The guard lives from just before Execute to the end of the lambda, so its triggers
            // exist only for this statement.
            GardeDetails garde(md_.Base(), table_, champCle_, insertion ? QString() : conditionDetails_);
            Execute(q);
            if (insertion)
                rowid = q.lastInsertId().toLongLong();
        };
        try {
            // With a module cursor the write goes through md_.Poste; a false return ends Ecrire
            // with false, no message and no Valide.
            if (curseurModule_) {
                if (!md_.Poste(*curseurModule_, ecriture))
                    return false;
            } else {
                ecriture();
            }
        } catch (const ErreurBase& e) {
            // A key violation becomes the duplicate message only when messages are on and one is
            // defined; a foreign-key error becomes the details message only when one is defined;
            // any other error goes to the outer handler.
            if (e.nature() == NatureErreurBase::ViolationCle && md_.MessagesActifs() && !messageDoublon_.isEmpty())
                doublon = true;
            else if (e.nature() == NatureErreurBase::CleEtrangere && !messageDetails_.isEmpty())
                details = true;
            else
                throw;
        }
        // After a handled error the transaction is left without Valide.
        if (!doublon && !details)
            t.Valide();
    } catch (const ErreurBase& e) {
        Journal("Valider", e.texte());
        return false;
    }
    if (doublon) {
        MessageJournal(messageDoublon_, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    if (details) {
        MessageJournal(messageDetails_, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // The reload puts the cursor on the written record by its rowid.
    Charger(rowid);
    return true;
}

bool CurseurGrille::Supprimer()
{
    // Deleting is refused on a read-only or not allowed cursor, during an edit, or without a
    // current row.
    if (lectureSeule_ || !autorise_ || EnEdition() || ligne_ < 0 || ligne_ >= lignes_.size())
        return false;
    // Nothing is deleted unless the user answers Oui.
    if (MessageJournal(QStringLiteral("Supprimer l'enregistrement ?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return false;
    return SupprimerAvecDetails(lignes_[ligne_].rowid);
}

bool CurseurGrille::SupprimerAvecDetails(qint64 rowid)
{
    bool details = false;
    try {
        TMdAstro::Transaction t(md_);
        try {
            // The guard uses the details condition, so a record that is still referenced raises an
            // error instead of being deleted.
            GardeDetails garde(md_.Base(), table_, champCle_, conditionDetails_);
            QSqlQuery q(md_.Base());
            Prepare(q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_));
            q.addBindValue(rowid);
            Execute(q);
        } catch (const ErreurBase& e) {
            // Only a foreign-key error with a details message defined is turned into that message;
            // anything else is logged by the outer handler.
            if (e.nature() != NatureErreurBase::CleEtrangere || messageDetails_.isEmpty())
                throw;
            details = true;
        }
        if (!details)
            t.Valide();
    } catch (const ErreurBase& e) {
        Journal("Supprimer", e.texte());
        return false;
    }
    if (details) {
        MessageJournal(messageDetails_, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // The reload keeps the old index clamped, so deleting the last row moves the cursor to the new
    // last row.
    Charger();
    return true;
}

int CurseurGrille::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: items have no children.
    return parent.isValid() ? 0 : int(lignes_.size());
}

int CurseurGrille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(champs_.size());
}

QString CurseurGrille::TexteValeur(const ChampGrille& c, const QVariant& v)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        return v.toString();
    case GenreChamp::Horodatage:
        return TexteDateGrille(v.toDateTime());
    case GenreChamp::Nombre:
        if (v.isNull() || !v.isValid())
            return {};
        // Hour fields show the number followed by TexteCorrection of the same value in
        // parentheses.
        if (c.heures)
            return TexteNombre(v.toDouble()) + QStringLiteral("  (") + TexteCorrection(v.toDouble()) + QLatin1Char(')');
        return TexteNombre(v.toDouble());
    case GenreChamp::Logique:
        return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    }
    return v.toString();
}

QVariant CurseurGrille::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= lignes_.size() || i.column() >= champs_.size())
        return {};
    const ChampGrille& c = champs_[i.column()];
    // The edited row shows its buffer, so typed values appear before they are written.
    const QVariant v = (EnEdition() && i.row() == ligne_) ? tampon_.value(i.column()) : lignes_[i.row()].valeurs.value(i.column());
    if (role == Qt::DisplayRole)
        return TexteValeur(c, v);
    if (role == Qt::EditRole) {
        // For editing, a number is given as plain locale text without the correction part, so the
        // editor receives only the number.
        if (c.genre == GenreChamp::Nombre)
            return v.isNull() || !v.isValid() ? QString() : TexteNombre(v.toDouble());
        return TexteValeur(c, v);
    }
    return {};
}

QVariant CurseurGrille::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < champs_.size())
        return champs_[section].titre;
    if (o == Qt::Vertical && role == Qt::DisplayRole) {
        // Only the current row's header shows a marker: "▶" when browsing, "✎" when editing or
        // inserting.
        if (section != ligne_)
            return QString();
        return etat_ == Etat::Parcours ? QStringLiteral("▶") : QStringLiteral("✎");
    }
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags CurseurGrille::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (!i.isValid() || i.column() >= champs_.size())
        return f;
    // A cell is editable when neither the cursor nor the field is read-only and, during an edit,
    // only on the edited row; otherwise when the cursor is allowed to edit.
    const bool modifiable = !lectureSeule_ && !champs_[i.column()].lectureSeule &&
                            (EnEdition() ? i.row() == ligne_ : autorise_);
    return modifiable ? f | Qt::ItemIsEditable : f;
}

bool CurseurGrille::setData(const QModelIndex& i, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !i.isValid() || i.column() >= champs_.size())
        return false;
    // Editing a cell of another row first moves the cursor there, which posts any pending edit; a
    // refused move drops the entry.
    if (i.row() != ligne_ && !AllerA(i.row()))
        return false;
    const ChampGrille& c = champs_[i.column()];
    // Strings go through DefinirTexte for conversion and its warnings; other values go straight to
    // DefinirValeur.
    if (value.typeId() == QMetaType::QString)
        return DefinirTexte(c.champ, value.toString());
    return DefinirValeur(c.champ, value);
}

// ---------------------------------------------------------------- DelegueGrille

DelegueGrille::DelegueGrille(CurseurGrille* curseur, QObject* parent) : QStyledItemDelegate(parent), curseur_(curseur)
{
}

void DelegueGrille::DefinirBouton(int colonne, std::function<void()> action)
{
    // Only one column per grid can carry a button.
    colonneBouton_ = colonne;
    action_ = std::move(action);
}

QWidget* DelegueGrille::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChampGrille& c = curseur_->Champs().at(index.column());
    // Logique fields are edited with a two-choice list, "Vrai" then "Faux".
    if (c.genre == GenreChamp::Logique) {
        auto* cb = new QComboBox(parent);
        cb->addItems({QStringLiteral("Vrai"), QStringLiteral("Faux")});
        return cb;
    }
    // The button column gets a line edit with a "..." button; the line edit takes the focus for
    // the whole widget.
    if (index.column() == colonneBouton_) {
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* e = new QLineEdit(w);
        e->setObjectName(QStringLiteral("EdCellule"));
        auto* b = new QToolButton(w);
        b->setObjectName(QStringLiteral("BtnCellule"));
        b->setText(QStringLiteral("..."));
        h->addWidget(e, 1);
        h->addWidget(b);
        w->setFocusProxy(e);
        connect(b, &QToolButton::clicked, this, [this, w] {
            // The editor closes without writing; the button's dialog writes the value.
            emit const_cast<DelegueGrille*>(this)->closeEditor(w, QAbstractItemDelegate::NoHint);
            // The action runs after the editor has been asked to close, so it works on the cursor
            // rather than on the editor's text.
            if (action_)
                action_();
        });
        return w;
    }
    auto* e = new QLineEdit(parent);
    // Date fields get the input mask; other fields get the field's length as their maximum.
    if (c.genre == GenreChamp::Horodatage)
        e->setInputMask(QString::fromLatin1(MasqueDateGrille));
    else if (c.longueur > 0)
        e->setMaxLength(c.longueur);
    (void)option;
    return e;
}

void DelegueGrille::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString t = index.data(Qt::EditRole).toString();
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        // "Vrai" selects the first item, anything else "Faux".
        cb->setCurrentIndex(t == QLatin1String("Vrai") ? 0 : 1);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    // For the button column the line edit is found inside the composite widget by its object name.
    if (!e)
        e = editor->findChild<QLineEdit*>(QStringLiteral("EdCellule"));
    if (e)
        e->setText(t);
}

void DelegueGrille::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, cb->currentText(), Qt::EditRole);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        e = editor->findChild<QLineEdit*>(QStringLiteral("EdCellule"));
    if (!e)
        return;
    // An untouched cell writes nothing (and never puts the record in edit mode).
    if (e->text() == index.data(Qt::EditRole).toString() || (e->displayText() == index.data(Qt::EditRole).toString()))
        return;
    // When the input is acceptable or there is no mask, text() is sent; a partly typed masked date
    // sends displayText with its fill characters, which LitDateGrille reads as blanks.
    model->setData(index, e->hasAcceptableInput() || e->inputMask().isEmpty() ? e->text() : e->displayText(), Qt::EditRole);
}

// ---------------------------------------------------------------- Navigateur

Navigateur::Navigateur(CurseurGrille* curseur, const QString& nom, QWidget* parent) : QWidget(parent), curseur_(curseur)
{
    setObjectName(nom);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    struct Def {
        const char* nom;
        const char* texte;
        const char* bulle;
    };
    // The button order matters: relier and Actualiser address the buttons by these indexes, 0 for
    // the first record to 8 for Annuler.
    static const Def defs[] = {
        {"BtnPremier", "|<", "Premier enregistrement"},     {"BtnPrecedent", "<", "Enregistrement précédent"},
        {"BtnSuivant", ">", "Enregistrement suivant"},      {"BtnDernier", ">|", "Dernier enregistrement"},
        {"BtnInserer", "+", "Insérer un enregistrement"},   {"BtnSupprimer", "-", "Supprimer l'enregistrement"},
        {"BtnModifier", "Modifier", "Modifier l'enregistrement"},
        {"BtnValider", "Valider", "Valider les modifications"},
        {"BtnAnnuler", "Annuler", "Annuler les modifications"},
    };
    for (const Def& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.texte), this);
        b->setObjectName(QString::fromLatin1(d.nom));
        b->setToolTip(QString::fromUtf8(d.bulle));
        b->setAutoDefault(false);
        // The width is the text's width plus 24, at least 32; the maximum is that plus 16, at
        // least 48. Text 10 pixels wide gives a minimum of 34 and a maximum of 50.
        const int largeur = b->fontMetrics().horizontalAdvance(b->text()) + 24;
        b->setMinimumWidth(std::max(largeur, 32));
        b->setMaximumWidth(std::max(largeur + 16, 48));
        h->addWidget(b);
        boutons_ << b;
    }
    h->addStretch();
    // Each click runs its cursor action, then emits Agi, whatever the action returned.
    const auto relier = [this](int i, auto action) {
        connect(boutons_[i], &QPushButton::clicked, this, [this, action] {
            action();
            emit Agi();
        });
    };
    relier(0, [this] { curseur_->Premier(); });
    relier(1, [this] { curseur_->Precedent(); });
    relier(2, [this] { curseur_->Suivant(); });
    relier(3, [this] { curseur_->Dernier(); });
    relier(4, [this] { curseur_->Inserer(); });
    relier(5, [this] { curseur_->Supprimer(); });
    relier(6, [this] { curseur_->Modifier(); });
    relier(7, [this] { curseur_->Valider(); });
    relier(8, [this] { curseur_->Annuler(); });
    connect(curseur_, &CurseurGrille::EtatChange, this, &Navigateur::Actualiser);
    connect(curseur_, &CurseurGrille::LigneChangee, this, &Navigateur::Actualiser);
    Actualiser();
}

QPushButton* Navigateur::Bouton(const char* nom) const
{
    // nullptr when no button carries that object name.
    for (QPushButton* b : boutons_)
        if (b->objectName() == QLatin1String(nom))
            return b;
    return nullptr;
}

void Navigateur::Actualiser()
{
    const bool edition = curseur_->EnEdition();
    // Moving, inserting, deleting and editing need the cursor to be browsing and allowed to edit.
    const bool parcours = !edition && curseur_->Autorise();
    const bool lignes = curseur_->NombreLignes() > 0;
    const int l = curseur_->Ligne();
    // First and previous need a row above the current one; with 5 rows on row 4, next and last are
    // off.
    boutons_[0]->setEnabled(parcours && lignes && l > 0);
    boutons_[1]->setEnabled(parcours && lignes && l > 0);
    boutons_[2]->setEnabled(parcours && lignes && l < curseur_->NombreLignes() - 1);
    boutons_[3]->setEnabled(parcours && lignes && l < curseur_->NombreLignes() - 1);
    const bool lien = curseur_->ValeurLien().isNull() || !curseur_->ValeurLien().toString().isEmpty();
    boutons_[4]->setEnabled(parcours && lien);
    boutons_[5]->setEnabled(parcours && lignes);
    boutons_[6]->setEnabled(parcours && lignes);
    // Post and cancel are on only during an edit or an insertion.
    boutons_[7]->setEnabled(edition);
    boutons_[8]->setEnabled(edition);
}

QTableView* GrilleCurseur(CurseurGrille* curseur, const char* nom, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setModel(curseur);
    // The delegate is parented to the grid, so it is destroyed with it.
    g->setItemDelegate(new DelegueGrille(curseur, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press starts editing the current cell, so typing over a cell works without a double
    // click.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < curseur->Champs().size(); ++i) {
        const ChampGrille& c = curseur->Champs()[i];
        if (c.cache)
            g->setColumnHidden(i, true);
        // Columns are as wide as their title plus 24, widened for dates and hour fields to fit
        // sample texts, and for texts to one 'M' per character up to 20: a field of length 80 gets
        // 20 'M's.
        int largeur = g->fontMetrics().horizontalAdvance(c.titre) + 24;
        if (c.genre == GenreChamp::Horodatage)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 24);
        else if (c.heures)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QStringLiteral("-0,15  (- 00:09)")) + 24);
        else if (c.genre == GenreChamp::Texte || c.genre == GenreChamp::Majuscules)
            largeur = std::max(largeur, g->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(c.longueur, 20));
        g->setColumnWidth(i, largeur);
    }
    // The grid follows the cursor, and a click moves the cursor.
    const auto suivre = [g, curseur](int ligne) {
        // A cursor without a current row leaves the grid where it is.
        if (ligne < 0)
            return;
        const QModelIndex actuel = g->currentIndex();
        // When the grid is already on the row nothing is done, which stops the loop with the click
        // handler below.
        if (actuel.row() == ligne)
            return;
        // The column of the current cell is kept while the row changes.
        const int col = actuel.isValid() ? actuel.column() : 0;
        g->setCurrentIndex(curseur->index(ligne, col));
        g->scrollTo(curseur->index(ligne, col));
    };
    QObject::connect(curseur, &CurseurGrille::LigneChangee, g, suivre);
    // A model reset clears the view's current index, so it is set again from the cursor.
    QObject::connect(curseur, &QAbstractItemModel::modelReset, g, [curseur, suivre] { suivre(curseur->Ligne()); });
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [g, curseur](const QModelIndex& i) {
                         // A click on another row moves the cursor; when AllerA refuses, for
                         // example when the pending edit fails to post, the grid goes back to the
                         // cursor's row.
                         if (!i.isValid() || i.row() == curseur->Ligne())
                             return;
                         if (!curseur->AllerA(i.row()))
                             g->setCurrentIndex(curseur->index(curseur->Ligne(), std::max(0, i.column())));
                     });
    // The row indicator (current row, edit mode) lives in the row headers.
    for (auto signal : {&CurseurGrille::EtatChange, &CurseurGrille::ValeursChangees})
        QObject::connect(curseur, signal, g->verticalHeader(), [g] { g->verticalHeader()->viewport()->update(); });
    return g;
}

bool PeutFermerListes(const QList<CurseurGrille*>& curseurs)
{
    for (const CurseurGrille* c : curseurs)
        if (c->EnEdition()) {
            // The first cursor found in edit mode stops the close, with a beep and the message
            // asking to finish editing.
            QApplication::beep();
            MessageJournal(QString::fromUtf8(MsgTerminerEdition), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    return true;
}

// ---------------------------------------------------------------- TFmPays

namespace {

constexpr int ContexteAidePays = 103;

// Pages of the window, in their order.
enum PagePays { PageRegimes = 0, PagePeriodes = 1, PageLieux = 2, PageLieuxGns = 3 };

// Shown when deleting a country, or changing its key, is refused because other records still refer
// to it.
const char MessagePaysUtilise[] =
    "Ce pays ne peut pas être supprimé, ni changer de clé pays-zone, tant qu'il est utilisé par au moins un "
    "lieu, un régime horaire ou une coordonnée de naissance.\n\nPour supprimer ce pays, il est nécessaire de "
    "supprimer au préalable ses lieux et ses régimes horaires et de modifier le pays de toutes les coordonnées "
    "qui y font référence.";

// Places shown with their flags as "Vrai" / "Faux".
class ModeleLieux : public QSqlQueryModel {
public:
    // drapeaux lists the columns whose numbers are shown as "Faux" for 0 and "Vrai" otherwise.
    ModeleLieux(QList<int> drapeaux, QObject* parent) : QSqlQueryModel(parent), drapeaux_(std::move(drapeaux)) {}
    QVariant data(const QModelIndex& i, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(i, role);
        // Only the display text is changed; EditRole keeps the raw value that the place labels
        // read.
        if (role == Qt::DisplayRole && drapeaux_.contains(i.column()) && !v.isNull())
            return v.toInt() != 0 ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        return v;
    }

private:
    QList<int> drapeaux_;
};

QTableView* GrilleLecture(QAbstractItemModel* modele, const char* nom, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setModel(modele);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // These grids never edit; they only show query results.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QLineEdit* Champ(const char* nom, int longueur, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    if (longueur > 0)
        e->setMaxLength(longueur);
    return e;
}

QString VerifieCodes(const CurseurGrille& c)
{
    // The key must be 1 to 4 capital letters or digits: "FRAN" passes, "" and "F-R" fail.
    static const QRegularExpression clePays(QStringLiteral("^[A-Z0-9]{1,4}$"));
    if (!clePays.match(c.Texte(QStringLiteral("IdPays"))).hasMatch())
        return QStringLiteral("La clé pays-zone doit être formée de 1 à 4 caractères, lettres de A à Z ou chiffres de 0 à 9.");
    const QString gns = c.Texte(QStringLiteral("IdGNS"));
    // The GNS code is optional; when given, CodeGnsValide decides.
    if (!gns.isEmpty() && !CodeGnsValide(gns))
        return QStringLiteral("Le code GNS \"%1\" est incorrect: il doit être formé de deux caractères, lettres de A à Z "
                              "ou chiffres de 0 à 9.")
            .arg(gns);
    return {};
}

QString VerifiePeriode(const CurseurGrille& c)
{
    const QDateTime debut = c.Date(QStringLiteral("DateDebut"));
    const QDateTime fin = c.Date(QStringLiteral("DateFin"));
    // Only two set dates are compared; an end equal to the start is accepted.
    if (HorodatageRenseigne(debut) && HorodatageRenseigne(fin) && CompareHorodatages(fin, debut) < 0)
        return QStringLiteral("La date de fin doit être postérieure à la date de début.");
    return {};
}

QList<ChampGrille> ChampsPeriodesZone(bool titresFuseaux)
{
    return {
        {QStringLiteral("IdZoneEte"), QStringLiteral("IdZoneEte"), GenreChamp::Majuscules, 2, true, true},
        {QStringLiteral("DateDebut"), titresFuseaux ? QStringLiteral("Date de début") : QStringLiteral("Début"),
         GenreChamp::Horodatage, 0, true},
        {QStringLiteral("DateFin"), titresFuseaux ? QStringLiteral("Date de fin") : QStringLiteral("Fin"),
         GenreChamp::Horodatage, 0, true},
        {QStringLiteral("Correctif"), titresFuseaux ? QStringLiteral("Correction") : QStringLiteral("Correctif"),
         GenreChamp::Nombre, 0, false, false, false, true},
        {QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, 80},
    };
}

} // namespace

CurseurGrille* CurseurPeriodesZone(TMdAstro& md, const QString& classe, bool titresFuseaux, QObject* parent)
{
    // Periods are ordered by zone, start and end, and checked by VerifiePeriode before posting.
    auto* c = new CurseurGrille(md, classe, QStringLiteral("ZoneEte"), ChampsPeriodesZone(titresFuseaux),
                                QStringLiteral("IdZoneEte, DateDebut, DateFin"), parent);
    c->DefinirCurseurModule(Curseur::TbZoneEte2);
    c->DefinirVerification(VerifiePeriode);
    return c;
}

TFmPays::TFmPays(TMdAstro& md, TMdGns* gns, QWidget* parent) : QDialog(parent), md_(md), gns_(gns)
{
    setObjectName(QStringLiteral("FmPays"));
    setWindowTitle(QStringLiteral("Pays"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    DefinirContexteAide(this, ContexteAidePays);

    // Countries are listed by name, then key.
    pays_ = new CurseurGrille(md_, QStringLiteral("TFmPays"), QStringLiteral("Pays"),
                              {
                                  {QStringLiteral("IdPays"), QStringLiteral("Clé pays-zone"), GenreChamp::Majuscules, 4, true},
                                  {QStringLiteral("Nom"), QStringLiteral("Pays ou zone géographique"), GenreChamp::Texte, 30},
                                  {QStringLiteral("Anglais"), QStringLiteral("English"), GenreChamp::Texte, 30},
                                  {QStringLiteral("DebutPays"), QStringLiteral("Début régime horaire du pays"), GenreChamp::Horodatage},
                                  {QStringLiteral("IdZone"), QStringLiteral("Fuseau"), GenreChamp::Majuscules, 2},
                                  {QStringLiteral("DebutZone"), QStringLiteral("Début régime horaire du fuseau"), GenreChamp::Horodatage},
                                  {QStringLiteral("Note"), QStringLiteral("Commentaire"), GenreChamp::Texte, 80},
                                  {QStringLiteral("IdGNS"), QStringLiteral("Code GNS"), GenreChamp::Majuscules, 2},
                              },
                              QStringLiteral("Nom, IdPays"), this);
    pays_->DefinirMessageDoublon(QStringLiteral("Ce pays est déjà présent dans le fichier!"));
    pays_->DefinirVerification(VerifieCodes);
    // A country counts as in use when a Lieu, a PaysEte row or an Etre row (by NatPaysCode or
    // RevPaysCode) refers to it; OLD is the row the trigger is about to delete or change.
    pays_->DefinirDetails(QStringLiteral("IdPays"),
                          QStringLiteral("EXISTS (SELECT 1 FROM main.Lieu WHERE IdPays = OLD.IdPays) "
                                         "OR EXISTS (SELECT 1 FROM main.PaysEte WHERE IdPays = OLD.IdPays) "
                                         "OR EXISTS (SELECT 1 FROM main.Etre WHERE NatPaysCode = OLD.IdPays "
                                         "OR RevPaysCode = OLD.IdPays)"),
                          QString::fromUtf8(MessagePaysUtilise));

    regimes_ = new CurseurGrille(md_, QStringLiteral("TFmPays"), QStringLiteral("PaysEte"),
                                 {
                                     {QStringLiteral("IdPays"), QStringLiteral("IdPays"), GenreChamp::Majuscules, 4, true, true},
                                     {QStringLiteral("DateDebut"), QStringLiteral("Début"), GenreChamp::Horodatage, 0, true},
                                     {QStringLiteral("DateFin"), QStringLiteral("Fin"), GenreChamp::Horodatage, 0, true},
                                     {QStringLiteral("Correctif"), QStringLiteral("Correctif"), GenreChamp::Nombre, 0, true,
                                      false, false, true},
                                     {QStringLiteral("Note"), QStringLiteral("Note"), GenreChamp::Texte, 80},
                                 },
                                 QStringLiteral("IdPays, DateDebut, DateFin, Correctif"), this);
    regimes_->DefinirMessageDoublon(QStringLiteral("Ce régime horaire est déjà présent dans le fichier!"));
    regimes_->DefinirVerification(VerifiePeriode);
    // A new regime starts with a Correctif of 0.0 instead of an empty number.
    regimes_->DefinirNouveau([](CurseurGrille& c) { c.DefinirValeur(QStringLiteral("Correctif"), 0.0); });

    periodes_ = CurseurPeriodesZone(md_, QStringLiteral("TFmPays"), false, this);

    // Columns 2 and 4 of both place queries are the north and east flags, shown as Vrai or Faux.
    lieux_ = new ModeleLieux({2, 4}, this);
    lieuxGns_ = new ModeleLieux({2, 4}, this);

    auto* l = new QVBoxLayout(this);

    // Card of the country.
    auto* fiche = new QGridLayout;
    fiche->setColumnStretch(1, 3);
    fiche->setColumnStretch(3, 2);
    edNom_ = Champ("EdNom", 30, this);
    edAnglais_ = Champ("EdAnglais", 30, this);
    cbFuseau_ = new QComboBox(this);
    cbFuseau_->setObjectName(QStringLiteral("CbFuseau"));
    edDebutPays_ = Champ("EdDebutPays", 0, this);
    edDebutZone_ = Champ("EdDebutZone", 0, this);
    // Both date fields use the grid's date mask, so the card and the grids read dates the same
    // way.
    for (QLineEdit* e : {edDebutPays_, edDebutZone_}) {
        e->setInputMask(QString::fromLatin1(MasqueDateGrille));
        e->setToolTip(QStringLiteral("jj/mm/aaaa hh:mm:ss"));
    }
    edNote_ = Champ("EdNote", 80, this);
    lblNoteFuseau_ = new QLabel(this);
    lblNoteFuseau_->setObjectName(QStringLiteral("LblNoteFuseau"));
    lblCorrectif_ = new QLabel(this);
    lblCorrectif_->setObjectName(QStringLiteral("LblCorrectif"));
    for (QLabel* lb : {lblNoteFuseau_, lblCorrectif_}) {
        lb->setFrameShape(QFrame::StyledPanel);
        lb->setMinimumHeight(edNom_->sizeHint().height());
    }
    edIdPays_ = Champ("EdIdPays", 4, this);
    // Up to 4 (key) or 2 (GNS code) letters or digits of either case are accepted; the edit
    // handler below upper-cases them.
    edIdPays_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,4}")), edIdPays_));
    edIdGns_ = Champ("EdIdGns", 2, this);
    edIdGns_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,2}")), edIdGns_));
    edIdGns_->setToolTip(QStringLiteral("Deux caractères, lettres de A à Z ou chiffres de 0 à 9"));
    btnCodeGns_ = new QPushButton(QStringLiteral("Code GNS"), this);
    btnCodeGns_->setObjectName(QStringLiteral("BtnCodeGns"));
    btnCodeGns_->setToolTip(QStringLiteral("Choisir le pays dans la liste des pays GNS"));
    btnCodeGns_->setAutoDefault(false);
    edChercher_ = Champ("EdChercher", 30, this);
    edChercher_->setToolTip(QStringLiteral("Aller au premier pays dont le nom commence par le texte tapé"));

    const auto etiquette = [this](const QString& texte, QWidget* pour) {
        auto* lb = new QLabel(texte, this);
        lb->setBuddy(pour);
        return lb;
    };
    fiche->addWidget(etiquette(QStringLiteral("Pays ou zone géographique"), edNom_), 0, 0);
    fiche->addWidget(edNom_, 0, 1);
    fiche->addWidget(etiquette(QStringLiteral("Chercher"), edChercher_), 0, 2);
    fiche->addWidget(edChercher_, 0, 3);
    fiche->addWidget(etiquette(QStringLiteral("English"), edAnglais_), 1, 0);
    fiche->addWidget(edAnglais_, 1, 1);
    fiche->addWidget(etiquette(QStringLiteral("Clé pays-zone"), edIdPays_), 1, 2);
    fiche->addWidget(edIdPays_, 1, 3);
    lblTitreFuseau_ = etiquette(QStringLiteral("Fuseau"), cbFuseau_);
    fiche->addWidget(lblTitreFuseau_, 2, 0);
    fiche->addWidget(cbFuseau_, 2, 1);
    fiche->addWidget(etiquette(QStringLiteral("Code GNS"), edIdGns_), 2, 2);
    auto* gnsLigne = new QHBoxLayout;
    gnsLigne->addWidget(edIdGns_);
    gnsLigne->addWidget(btnCodeGns_);
    fiche->addLayout(gnsLigne, 2, 3);
    fiche->addWidget(etiquette(QStringLiteral("Début régime horaire du pays"), edDebutPays_), 3, 0);
    fiche->addWidget(edDebutPays_, 3, 1);
    fiche->addWidget(etiquette(QStringLiteral("Début régime horaire du fuseau"), edDebutZone_), 3, 2);
    fiche->addWidget(edDebutZone_, 3, 3);
    fiche->addWidget(etiquette(QStringLiteral("Commentaire"), edNote_), 4, 0);
    fiche->addWidget(edNote_, 4, 1, 1, 3);
    fiche->addWidget(new QLabel(QStringLiteral("Note sur fuseau horaire"), this), 5, 0);
    fiche->addWidget(lblNoteFuseau_, 5, 1);
    lblTitreCorrectif_ = new QLabel(QStringLiteral("Correctif"), this);
    fiche->addWidget(lblTitreCorrectif_, 5, 2);
    fiche->addWidget(lblCorrectif_, 5, 3);
    l->addLayout(fiche);
    navPays_ = new Navigateur(pays_, QStringLiteral("DBNavPays"), this);
    l->addWidget(navPays_);

    // Pages.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgPays"));
    auto* pgRegimes = new QWidget(pages_);
    auto* vr = new QVBoxLayout(pgRegimes);
    grilleRegimes_ = GrilleCurseur(regimes_, "DbGridRegimes", pgRegimes);
    // The cast holds because GrilleCurseur sets a DelegueGrille on every grid it builds.
    static_cast<DelegueGrille*>(grilleRegimes_->itemDelegate())
        ->DefinirBouton(regimes_->Colonne(QStringLiteral("Correctif")), [this] { BtnCorrectifClick(); });
    vr->addWidget(grilleRegimes_, 1);
    navRegimes_ = new Navigateur(regimes_, QStringLiteral("DBNavRegimes"), pgRegimes);
    vr->addWidget(navRegimes_);
    pages_->addTab(pgRegimes, QStringLiteral("Régimes horaires avant l'adoption du fuseau"));

    auto* pgPeriodes = new QWidget(pages_);
    auto* vp = new QVBoxLayout(pgPeriodes);
    grillePeriodes_ = GrilleCurseur(periodes_, "DbGridPeriodes", pgPeriodes);
    vp->addWidget(grillePeriodes_, 1);
    navPeriodes_ = new Navigateur(periodes_, QStringLiteral("DBNavPeriodes"), pgPeriodes);
    vp->addWidget(navPeriodes_);
    pages_->addTab(pgPeriodes, QStringLiteral("Horaires d'été du fuseau"));

    pageLieux_ = new QWidget(pages_);
    auto* vl = new QVBoxLayout(pageLieux_);
    recherche_ = new RechercheApprofondie(pageLieux_);
    recherche_->setObjectName(QStringLiteral("RechercheApprofondie"));
    vl->addWidget(recherche_);
    grilleLieux_ = GrilleLecture(lieux_, "DbGridLieux", pageLieux_);
    vl->addWidget(grilleLieux_, 1);
    lblLieu_ = new QLabel(pageLieux_);
    lblLieu_->setObjectName(QStringLiteral("LblLieu"));
    vl->addWidget(lblLieu_);
    pages_->addTab(pageLieux_, QStringLiteral("Lieux"));

    auto* pgGns = new QWidget(pages_);
    auto* vg = new QVBoxLayout(pgGns);
    grilleGns_ = GrilleLecture(lieuxGns_, "DbGridLieuxGns", pgGns);
    vg->addWidget(grilleGns_, 1);
    lblLieuGns_ = new QLabel(pgGns);
    lblLieuGns_->setObjectName(QStringLiteral("LblLieuGns"));
    vg->addWidget(lblLieuGns_);
    pages_->addTab(pgGns, QStringLiteral("Lieux GNS"));
    l->addWidget(pages_, 1);

    auto* bas = new QHBoxLayout;
    auto* aide = new QPushButton(QStringLiteral("Aide"), this);
    aide->setObjectName(QStringLiteral("BtnAide"));
    aide->setAutoDefault(false);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    fermer->setAutoDefault(false);
    bas->addWidget(aide);
    bas->addStretch();
    bas->addWidget(fermer);
    l->addLayout(bas);
    resize(900, 680);

    // The card writes into the country's edit buffer.
    const auto texte = [this](QLineEdit* e, const char* champ, bool majuscules) {
        // Each keystroke in a card field writes into the country's buffer; upper-case fields are
        // rewritten with the caret kept in place. When the cursor refuses, the card is redrawn
        // from the cursor, which undoes the keystroke.
        connect(e, &QLineEdit::textEdited, this, [this, e, champ, majuscules](const QString& t) {
            if (majuscules && t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
            if (!pays_->DefinirTexte(QString::fromLatin1(champ), e->text()))
                AfficherFiche();
        });
    };
    texte(edNom_, "Nom", false);
    texte(edAnglais_, "Anglais", false);
    texte(edNote_, "Note", false);
    texte(edIdPays_, "IdPays", true);
    texte(edIdGns_, "IdGNS", true);
    for (QLineEdit* e : {edDebutPays_, edDebutZone_}) {
        // Typing a date only puts the country into edit mode; the text is read when the field is
        // left or at posting, since a partly typed date would not parse.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!pays_->Modifier())
                AfficherFiche();
        });
        connect(e, &QLineEdit::editingFinished, this, [this] { ValiderDatesFiche(); });
    }
    // activated fires only on a user choice; the item data is the zone key, empty for the blank
    // first item.
    connect(cbFuseau_, &QComboBox::activated, this, [this](int i) {
        const QString id = cbFuseau_->itemData(i).toString();
        if (!pays_->DefinirValeur(QStringLiteral("IdZone"), id))
            AfficherFiche();
        else
            AfficherFuseau(id);
    });
    connect(edChercher_, &QLineEdit::textEdited, this, &TFmPays::Chercher);
    // Leaving the search field clears it, ready for the next search.
    connect(edChercher_, &QLineEdit::editingFinished, edChercher_, &QLineEdit::clear);
    connect(btnCodeGns_, &QPushButton::clicked, this, &TFmPays::BtnCodeGnsClick);
    connect(aide, &QPushButton::clicked, this, [] { OuvrirAide(ContexteAidePays); });
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
    // Posting the country goes through the window: the card's dates are read first.
    QPushButton* valider = navPays_->Bouton("BtnValider");
    // The navigator's own handler is removed, so the post button runs ValiderPays instead of the
    // cursor's Valider directly.
    valider->disconnect(navPays_);
    connect(valider, &QPushButton::clicked, this, &TFmPays::ValiderPays);

    // A new current country relinks the detail lists; changed values only redraw the card.
    connect(pays_, &CurseurGrille::LigneChangee, this, &TFmPays::PaysChange);
    connect(pays_, &CurseurGrille::ValeursChangees, this, &TFmPays::AfficherFiche);
    // Any change of edit state in the three cursors updates which lists may edit.
    for (CurseurGrille* c : {pays_, regimes_, periodes_})
        connect(c, &CurseurGrille::EtatChange, this, &TFmPays::ActualiserListes);
    connect(pages_, &QTabWidget::currentChanged, this, &TFmPays::PageChangee);
    connect(grilleLieux_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // The label describes the selected place from its name, latitude, longitude and the two
        // flags, read raw through EditRole.
        const auto v = [&](int c) { return lieux_->data(lieux_->index(i.row(), c), Qt::EditRole); };
        lblLieu_->setText(i.isValid() ? Nomlatlong(v(0).toString(), v(1).toString(), v(3).toString(), v(2).toInt() != 0,
                                                   v(4).toInt() != 0)
                                      : QString());
    });
    connect(grilleGns_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        const auto v = [&](int c) { return lieuxGns_->data(lieuxGns_->index(i.row(), c), Qt::EditRole); };
        lblLieuGns_->setText(i.isValid() ? Nomlatlong(v(0).toString(), v(1).toString(), v(3).toString(),
                                                      v(2).toInt() != 0, v(4).toInt() != 0)
                                         : QString());
    });
    // The in-depth search works on the places grid, column 0.
    recherche_->DefinirListe(grilleLieux_, 0);

    // The zone list is filled before the countries load, so the card can find the country's zone
    // in it.
    ChargerFuseaux();
    pays_->Charger();
    // Opens on France when the list holds it.
    for (int i = 0; i < pays_->NombreLignes(); ++i)
        if (pays_->ValeurLigne(i, QStringLiteral("IdPays")).toString().compare(QStringLiteral("fran"), Qt::CaseInsensitive) == 0) {
            pays_->AllerA(i);
            break;
        }
    pages_->setCurrentIndex(PageLieux);
    // PaysChange then links the regimes, periods and places to the chosen country.
    PageChangee(PageLieux);
    PaysChange();
    ActualiserListes();
}

TFmPays::~TFmPays() = default;

void TFmPays::ChargerFuseaux()
{
    // Signals are blocked while the list is rebuilt; item data holds the zone key, UserRole + 1
    // the note and UserRole + 2 the correction.
    QSignalBlocker b(cbFuseau_);
    cbFuseau_->clear();
    // The first item is empty with an empty key: the choice of no zone.
    cbFuseau_->addItem(QString(), QString());
    try {
        QSqlQuery q(md_.Base());
        Prepare(q, QStringLiteral("SELECT IdZone, Appellation, Note, Correction FROM Zone ORDER BY Appellation, IdZone"));
        Execute(q);
        while (q.next()) {
            const QString id = LitTexte(q.value(0));
            const QString nom = LitTexte(q.value(1));
            // A zone without a name is shown by its key.
            cbFuseau_->addItem(nom.isEmpty() ? id : nom, id);
            const int i = cbFuseau_->count() - 1;
            cbFuseau_->setItemData(i, LitTexte(q.value(2)), Qt::UserRole + 1);
            cbFuseau_->setItemData(i, q.value(3), Qt::UserRole + 2);
        }
    } catch (const ErreurBase& e) {
        // A failed read is logged and leaves only the empty item in the list.
        ErreurJournal(QStringLiteral("[TFmPays.FormCreate] ") + e.texte());
    }
}

void TFmPays::AfficherFuseau(const QString& idZone)
{
    // findData gives -1 for an unknown key; both an empty and an unknown key select the blank
    // item, and the test below clears the two labels.
    const int i = idZone.isEmpty() ? 0 : cbFuseau_->findData(idZone);
    {
        QSignalBlocker b(cbFuseau_);
        cbFuseau_->setCurrentIndex(std::max(i, 0));
    }
    if (i > 0) {
        lblNoteFuseau_->setText(cbFuseau_->itemData(i, Qt::UserRole + 1).toString());
        const QVariant c = cbFuseau_->itemData(i, Qt::UserRole + 2);
        // A NULL correction leaves the label empty instead of showing 0.
        lblCorrectif_->setText(c.isNull() ? QString() : TexteCorrection(c.toDouble()));
    } else {
        lblNoteFuseau_->clear();
        lblCorrectif_->clear();
    }
}

void TFmPays::AfficherFiche()
{
    // This guard keeps the card from being redrawn again while a redraw is under way.
    if (affichage_)
        return;
    affichage_ = true;
    const auto poser = [](QLineEdit* e, const QString& t) {
        // Text is replaced only when it differs, so the field being typed in keeps its caret.
        if (e->text() != t) {
            QSignalBlocker b(e);
            e->setText(t);
        }
    };
    poser(edNom_, pays_->Texte(QStringLiteral("Nom")));
    poser(edAnglais_, pays_->Texte(QStringLiteral("Anglais")));
    poser(edNote_, pays_->Texte(QStringLiteral("Note")));
    poser(edIdPays_, pays_->Texte(QStringLiteral("IdPays")));
    poser(edIdGns_, pays_->Texte(QStringLiteral("IdGNS")));
    for (auto [e, champ] : {std::pair{edDebutPays_, "DebutPays"}, std::pair{edDebutZone_, "DebutZone"}}) {
        const QString t = TexteDateGrille(pays_->Date(QString::fromLatin1(champ)));
        QSignalBlocker b(e);
        // An unset date clears the masked field back to its blanks.
        if (t.isEmpty())
            e->clear();
        else if (e->text() != t)
            e->setText(t);
    }
    AfficherFuseau(pays_->Texte(QStringLiteral("IdZone")));
    // The card is locked when the cursor is neither editing nor allowed to, and when there is no
    // current country.
    const bool lecture = !pays_->EnEdition() && !pays_->Autorise();
    for (QLineEdit* e : {edNom_, edAnglais_, edNote_, edIdPays_, edIdGns_, edDebutPays_, edDebutZone_})
        e->setReadOnly(lecture || pays_->Ligne() < 0);
    cbFuseau_->setEnabled(!lecture && pays_->Ligne() >= 0);
    btnCodeGns_->setEnabled(!lecture && pays_->Ligne() >= 0);
    affichage_ = false;
}

bool TFmPays::ValiderDatesFiche()
{
    // Each date field is compared with the buffer through the same formatting; an unchanged field,
    // or an empty field over an unset date, is skipped so untouched fields write nothing.
    for (auto [e, champ] : {std::pair{edDebutPays_, "DebutPays"}, std::pair{edDebutZone_, "DebutZone"}}) {
        const QString nom = QString::fromLatin1(champ);
        const QString affiche = TexteDateGrille(pays_->Date(nom));
        bool vide = false;
        const auto lu = LitDateGrille(e->text(), &vide);
        if (lu && ((vide && affiche.isEmpty()) || TexteDateGrille(*lu) == affiche))
            continue;
        // A date that does not convert gets the focus back and stops posting; Convertir has
        // already warned.
        if (!pays_->DefinirTexte(nom, e->text())) {
            e->setFocus();
            return false;
        }
    }
    return true;
}

bool TFmPays::ValiderPays()
{
    // With no edit pending there is nothing to post.
    if (!pays_->EnEdition())
        return true;
    if (!ValiderDatesFiche())
        return false;
    const bool ok = pays_->Valider();
    // The zone list is reread after a successful post.
    if (ok)
        ChargerFuseaux();
    AfficherFiche();
    return ok;
}

void TFmPays::PaysChange()
{
    AfficherFiche();
    // A country being inserted has no key yet, so its regimes and periods are linked to an empty
    // value and show nothing.
    if (pays_->EnEdition() && pays_->EtatCourant() == CurseurGrille::Etat::Insertion) {
        regimes_->DefinirLien(QStringLiteral("IdPays"), QString());
        periodes_->DefinirLien(QStringLiteral("IdZoneEte"), QString());
    } else {
        regimes_->DefinirLien(QStringLiteral("IdPays"), pays_->Texte(QStringLiteral("IdPays")));
        periodes_->DefinirLien(QStringLiteral("IdZoneEte"), pays_->Texte(QStringLiteral("IdZone")));
    }
    ChargerLieux();
    ChargerLieuxGns();
    ActualiserListes();
}

void TFmPays::ChargerLieux()
{
    // During an insertion the places are queried with an empty key.
    const QString id = pays_->EtatCourant() == CurseurGrille::Etat::Insertion ? QString() : pays_->Texte(QStringLiteral("IdPays"));
    try {
        QSqlQuery q(md_.Base());
        Prepare(q, QStringLiteral("SELECT Nom, Latitude, LatNord, Longitude, LongEst, Note FROM Lieu WHERE IdPays = ? "
                                  "ORDER BY Nom, Latitude, Longitude"));
        q.addBindValue(id);
        Execute(q);
        // The query is handed to the model, which reads its rows.
        lieux_->setQuery(std::move(q));
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.ChargerLieux] ") + e.texte());
        lieux_->clear();
    }
    const QStringList titres = {QStringLiteral("Nom"), QStringLiteral("Latitude"), QStringLiteral("Nord"),
                                QStringLiteral("Longitude"), QStringLiteral("Est"), QStringLiteral("Note")};
    for (int i = 0; i < titres.size(); ++i)
        lieux_->setHeaderData(i, Qt::Horizontal, titres[i]);
    // The name column is as wide as 18 'M' characters.
    grilleLieux_->setColumnWidth(0, grilleLieux_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    lblLieu_->clear();
    // Selecting the first place fills its label through the currentRowChanged handler.
    if (lieux_->rowCount() > 0)
        grilleLieux_->setCurrentIndex(lieux_->index(0, 0));
}

void TFmPays::ChargerLieuxGns()
{
    lieuxGns_->clear();
    lblLieuGns_->clear();
    const QString code = pays_->EtatCourant() == CurseurGrille::Etat::Insertion ? QString() : pays_->Texte(QStringLiteral("IdGNS"));
    // No GNS code, an unknown one or a missing table: the list stays empty.
    if (!gns_ || !gns_->Ouverte() || code.isEmpty() || !gns_->OuvreTableLieux(code))
        return;
    try {
        QSqlQuery q(gns_->Base());
        // The table name comes from a checked code and is quoted.
        Prepare(q, QStringLiteral("SELECT NOM, LATIT, LATNORD, LONGT, LONGEST FROM %1 ORDER BY CODEPAYS, NOM")
                       .arg(IdentifiantSql(gns_->TableLieux())));
        Execute(q);
        // Rows are fetched as the grid scrolls.
        lieuxGns_->setQuery(std::move(q));
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.ChargerLieuxGns] ") + e.texte());
        lieuxGns_->clear();
        return;
    }
    const QStringList titres = {QStringLiteral("NOM"), QStringLiteral("LATIT"), QStringLiteral("LATNORD"),
                                QStringLiteral("LONGT"), QStringLiteral("LONGEST")};
    for (int i = 0; i < titres.size(); ++i)
        lieuxGns_->setHeaderData(i, Qt::Horizontal, titres[i]);
    grilleGns_->setColumnWidth(0, grilleGns_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    if (lieuxGns_->rowCount() > 0)
        grilleGns_->setCurrentIndex(lieuxGns_->index(0, 0));
}

void TFmPays::ActualiserListes()
{
    // One editable list at a time: the others' navigators are off meanwhile.
    const QList<CurseurGrille*> listes = {pays_, regimes_, periodes_};
    // A cursor may edit only when no other cursor is editing, which leaves one editable list at a
    // time.
    for (CurseurGrille* c : listes) {
        bool autre = false;
        for (CurseurGrille* d : listes)
            autre = autre || (d != c && d->EnEdition());
        c->DefinirAutorise(!autre);
    }
    // Regimes and periods belong to a posted country.
    if (pays_->EtatCourant() == CurseurGrille::Etat::Insertion || pays_->Ligne() < 0) {
        regimes_->DefinirAutorise(false);
        periodes_->DefinirAutorise(false);
    }
    // Each navigator first updates its buttons, then the whole navigator is switched off when its
    // cursor can neither edit nor post.
    for (Navigateur* n : {navPays_, navRegimes_, navPeriodes_}) {
        n->Actualiser();
        n->setEnabled(true);
    }
    navPays_->setEnabled(pays_->EnEdition() || pays_->Autorise());
    navRegimes_->setEnabled(regimes_->EnEdition() || regimes_->Autorise());
    navPeriodes_->setEnabled(periodes_->EnEdition() || periodes_->Autorise());
    // Searching is possible only while browsing the countries.
    edChercher_->setEnabled(!pays_->EnEdition() && pays_->Autorise());
    AfficherFiche();
}

void TFmPays::PageChangee(int page)
{
    // The regimes are the country's own time: the zone's name and correction are hidden.
    const bool regimes = page == PageRegimes;
    lblTitreFuseau_->setVisible(!regimes);
    cbFuseau_->setVisible(!regimes);
    lblTitreCorrectif_->setVisible(!regimes);
    lblCorrectif_->setVisible(!regimes);
    edDebutZone_->setEnabled(!regimes);
    lblNoteFuseau_->setEnabled(!regimes);
}

void TFmPays::Chercher(const QString& texte)
{
    const QString t = texte.trimmed();
    // Searches wait for the end of an edit, as moving would post it.
    if (t.isEmpty() || pays_->EnEdition())
        return;
    for (int i = 0; i < pays_->NombreLignes(); ++i)
        if (pays_->ValeurLigne(i, QStringLiteral("Nom")).toString().startsWith(t, Qt::CaseInsensitive)) {
            pays_->AllerA(i);
            return;
        }
}

bool TFmPays::BtnCodeGnsClick()
{
    // The same rule as for the card: a current country that is being edited or may be.
    if (pays_->Ligne() < 0 || (!pays_->EnEdition() && !pays_->Autorise()))
        return false;
    if (!gns_ || !gns_->Ouverte()) {
        MessageJournal(QStringLiteral("La base de données des lieux GNS n'est pas ouverte."), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return false;
    }
    QList<PaysGns> liste;
    try {
        liste = LitPaysGns(gns_->Base());
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmPays.BtnCodeGnsClick] ") + e.texte());
        return false;
    }
    TFmSelCodeGns choix(liste, this);
    const QString actuel = pays_->Texte(QStringLiteral("IdGNS"));
    // The current code is selected when the list has it; otherwise the English name is looked for.
    if (actuel.isEmpty() || !choix.SelectionnerCode(actuel))
        choix.SelectionnerNom(pays_->Texte(QStringLiteral("Anglais")));
    // A cancelled dialog or an empty code changes nothing.
    if (ExecuterDialogue(choix) != QDialog::Accepted || choix.Code().isEmpty())
        return false;
    // DefinirValeur puts the country into edit mode when needed; a refusal leaves the code as it
    // was.
    if (!pays_->DefinirValeur(QStringLiteral("IdGNS"), choix.Code()))
        return false;
    AfficherFiche();
    return true;
}

bool TFmPays::BtnCorrectifClick()
{
    if (regimes_->Ligne() < 0)
        return false;
    // The regime is put in edit mode first, as the editor writes into it.
    if (!regimes_->Modifier())
        return false;
    const QVariant v = regimes_->Valeur(QStringLiteral("Correctif"));
    // An empty correction opens the editor at 0.0.
    TFmPaysHreCorrectif editeur(v.isNull() ? 0.0 : v.toDouble(), this);
    // An empty Valeur means no correction was chosen, even when the dialog was accepted.
    if (ExecuterDialogue(editeur) != QDialog::Accepted || !editeur.Valeur())
        return false;
    return regimes_->DefinirValeur(QStringLiteral("Correctif"), *editeur.Valeur());
}

bool TFmPays::PeutFermer() const
{
    // The same test as PeutFermerListes, without the beep and the message.
    return !pays_->EnEdition() && !regimes_->EnEdition() && !periodes_->EnEdition();
}

void TFmPays::closeEvent(QCloseEvent* e)
{
    // The window stays open while any of its lists is being edited.
    if (!PeutFermerListes({pays_, regimes_, periodes_})) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFmPays::reject()
{
    // Escape calls reject rather than close, so the same check runs here.
    if (!PeutFermerListes({pays_, regimes_, periodes_}))
        return;
    QDialog::reject();
}

} // namespace kelvarinth
