/*
 * Implements the held-record cursor over its row sources. SourceTable reads a whole table into
 * memory with one SELECT of the rowid and the fields, optionally filtered on a bound link value,
 * and writes or deletes by rowid inside a transaction. CurseurGrille shows any SourceCurseur as a
 * Qt table model with a current row, a state and an edit buffer. A record being inserted is a row
 * of the view only, so RangSource and LigneVue shift the shown rows past it by one. Typed values
 * go into the buffer; Valider checks them, Ecrire writes them through the source, and Lire reloads
 * and finds the written record again.
 */
#include "data/curseur.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"
#include "settings/messages.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

// ---------------------------------------------------------------- date-times

QString TexteDateGrille(const QDateTime& t)
{
    // A stamp that HorodatageRenseigne rejects shows as a blank cell rather than as a formatted
    // default date.
    return HorodatageRenseigne(t) ? t.toString(QString::fromLatin1(FormatDateGrille)) : QString();
}

std::optional<QDateTime> LitDateGrille(const QString& texte, bool* vide)
{
    QString t = texte;
    // Unfilled mask positions arrive as '_' (MasqueDateGrille ends with ";_"), so making them
    // blanks lets the pattern's \s* absorb them: "05/03/2024 _9:30:00" reads as 9:30.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Text without any digit is an untouched mask, such as "__/__/____ __:__:__". It counts as
    // nothing typed, which gives an empty date-time and not an error.
    const bool rien = !t.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (vide)
        *vide = rien;
    if (rien)
        return QDateTime();
    // Fixed order day/month/year, never the user's locale: what the grid shows reads back.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})(?:\\s+(\\d{1,2})\\s*:\\s*(\\d{2})\\s*:\\s*(\\d{2}))?\\s*$"));
    // The time is optional as a whole: "5/3/2024" reads as midnight, while a date followed only by
    // hours and minutes does not match.
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Capture 3 is the year, 2 the month and 1 the day. QDate checks the calendar, so "31/02/2024"
    // is invalid and gives nullopt below.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const bool avecHeure = m.capturedLength(4) > 0;
    const int h = avecHeure ? m.captured(4).toInt() : 0;
    const int mi = avecHeure ? m.captured(5).toInt() : 0;
    const int s = avecHeure ? m.captured(6).toInt() : 0;
    // The pattern accepts any two digits, so the hour, minute and second ranges are checked here:
    // "24:00:00" is refused.
    if (!d.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return DateHeure(d, QTime(h, mi, s));
}

QString MessageDateInvalide(const QString& titre, const QString& texte)
{
    return QStringLiteral("\"%1\" n'est pas une date et heure valide pour \"%2\".\n\n"
                          "Tapez la date et l'heure sous la forme jj/mm/aaaa hh:mm:ss.")
        .arg(texte.trimmed(), titre);
}

namespace {

QString TexteNombre(double v)
{
    // Uses the user's locale so the decimal separator matches what LitNombre accepts; 'g' with 8
    // keeps eight significant digits, so 1.0/3 shows as 0.33333333.
    return QLocale().toString(v, 'g', 8);
}

std::optional<double> LitNombre(QString t)
{
    t = t.trimmed();
    // Both separators are accepted, and blanks are removed before the C-locale parse: "1 234,5"
    // becomes "1234.5" and reads as 1234.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Text such as "inf" or "nan" can parse to a non-finite double; it is refused like any other
    // unreadable text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Emptiness for required fields and for the link value: null or invalid, an empty string, or an
// unset date-time. The number 0 and false are not empty.
bool ValeurVide(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QDateTime)
        return !HorodatageRenseigne(v.toDateTime());
    return false;
}

// A null variant that still has the double type, so a blank number stays distinct from 0 in the
// buffer, in the database and on screen.
const QVariant NombreNul = QVariant(QMetaType::fromType<double>());

} // namespace

// ---------------------------------------------------------------- SourceTable

namespace {

// Puts a value read from the database into the grid's form for its genre; a NULL number stays
// NombreNul rather than becoming 0.
QVariant ValeurLue(const ChampGrille& c, const QVariant& v)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        return LitTexte(v);
    case GenreChamp::Horodatage:
        return LitHorodatage(v);
    case GenreChamp::Nombre:
        return v.isNull() ? NombreNul : QVariant(v.toDouble());
    case GenreChamp::Logique:
        return LitLogique(v);
    }
    return v;
}

// Puts a buffer value into its stored form before binding; text is limited to the field's length,
// or to 1 << 20 (1048576) characters when none is set.
QVariant ValeurStockee(const ChampGrille& c, const QVariant& v)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        return ValeurAlpha(v.toString(), c.longueur > 0 ? c.longueur : 1 << 20);
    case GenreChamp::Horodatage:
        return ValeurHorodatage(v.toDateTime());
    case GenreChamp::Nombre:
        return v.isNull() || !v.isValid() ? NombreNul : QVariant(v.toDouble());
    case GenreChamp::Logique:
        return ValeurLogique(v.toBool());
    }
    return v;
}

// Defaults of an inserted record: empty text, an unset date-time, a blank number and false.
QVariant ValeurNeuve(const ChampGrille& c)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        return QString();
    case GenreChamp::Horodatage:
        return QDateTime();
    case GenreChamp::Nombre:
        return NombreNul;
    case GenreChamp::Logique:
        return false;
    }
    return {};
}

} // namespace

SourceTable::SourceTable(TMdAstro& md, const QString& table, const QList<ChampGrille>& champs, const QString& ordre)
    : md_(md), table_(table), ordre_(ordre), champs_(champs)
{
}

void SourceTable::DefinirLien(const QString& champ, const QVariant& valeur)
{
    champLien_ = champ;
    valeurLien_ = valeur;
}

bool SourceTable::MessagesActifs() const
{
    return md_.MessagesActifs();
}

void SourceTable::Ouvrir()
{
    // The rows are cleared before the query, so an error thrown while preparing or executing
    // leaves the source empty rather than stale.
    lignes_.clear();
    QStringList colonnes;
    for (const ChampGrille& c : champs_)
        colonnes << c.champ;
    // Table, columns and order come from the program's fixed lists; the link value is bound.
    QString sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(colonnes.join(QStringLiteral(", ")), table_);
    if (!champLien_.isEmpty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(champLien_);
    if (!ordre_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordre_;
    // Forward-only, because each result row is visited once, in order.
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, sql);
    if (!champLien_.isEmpty())
        q.addBindValue(valeurLien_);
    Execute(q);
    QList<LigneSource> lignes;
    while (q.next()) {
        LigneSource l;
        // Column 0 is the rowid; field i is at column i + 1, in the order of champs_.
        l.cle = q.value(0).toLongLong();
        for (int i = 0; i < champs_.size(); ++i)
            l.valeurs << ValeurLue(champs_[i], q.value(i + 1));
        lignes << l;
    }
    // The list is replaced only once the whole result has been read.
    lignes_ = std::move(lignes);
}

LigneSource SourceTable::Ligne(int rang) const
{
    // Out of range gives a row with key 0 and no values, which the cursor treats as no record.
    return rang >= 0 && rang < lignes_.size() ? lignes_[rang] : LigneSource{};
}

std::optional<qint64> SourceTable::Ecrire(bool insertion, qint64 cle, QList<QVariant>& valeurs)
{
    // Valide is reached only after a successful write; a throw or a post refused by the module
    // returns before it.
    TMdAstro::Transaction t(md_);
    // Captures cle by reference, so an insertion's new rowid becomes the returned key.
    const auto ecriture = [&] {
        QSqlQuery q(md_.Base());
        QStringList colonnes;
        for (const ChampGrille& c : champs_)
            colonnes << c.champ;
        if (insertion) {
            QStringList marques;
            for (int i = 0; i < champs_.size(); ++i)
                marques << QStringLiteral("?");
            Prepare(q, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table_, colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))));
        } else {
            QStringList affectations;
            for (const QString& c : colonnes)
                affectations << c + QStringLiteral(" = ?");
            Prepare(q, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table_, affectations.join(QStringLiteral(", "))));
        }
        for (int i = 0; i < champs_.size(); ++i)
            q.addBindValue(ValeurStockee(champs_[i], valeurs.value(i)));
        if (!insertion)
            q.addBindValue(cle);
        Execute(q);
        if (insertion)
            cle = q.lastInsertId().toLongLong();
    };
    if (curseurModule_) {
        // The module's Poste may refuse the write, and nullopt then reports it as already shown.
        if (!md_.Poste(*curseurModule_, ecriture))
            return std::nullopt;
    } else {
        ecriture();
    }
    t.Valide();
    return cle;
}

void SourceTable::Supprimer(qint64 cle)
{
    TMdAstro::Transaction t(md_);
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_));
    q.addBindValue(cle);
    Execute(q);
    t.Valide();
}

// ---------------------------------------------------------------- CurseurGrille

CurseurGrille::CurseurGrille(TMdAstro& md, const QString& classe, const QString& table, QList<ChampGrille> champs,
                             const QString& ordre, QObject* parent)
    : CurseurGrille(std::make_unique<SourceTable>(md, table, champs, ordre), classe, champs, parent)
{
    // Kept so that DefinirCurseurModule can reach the table source; with any other source it stays
    // null and that call does nothing.
    table_ = static_cast<SourceTable*>(source_.get());
}

CurseurGrille::CurseurGrille(std::unique_ptr<SourceCurseur> source, const QString& classe, QList<ChampGrille> champs,
                             QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)), classe_(classe), champs_(std::move(champs))
{
}

CurseurGrille::~CurseurGrille() = default;

void CurseurGrille::Journal(const char* methode, const QString& texte) const
{
    ErreurJournal(QStringLiteral("[%1.%2] ").arg(classe_, QString::fromLatin1(methode)) + texte);
}

void CurseurGrille::DefinirCurseurModule(Curseur c)
{
    if (table_)
        table_->DefinirCurseurModule(c);
}

bool CurseurGrille::DefinirLien(const QString& champ, const QVariant& valeur)
{
    // A pending edit is dropped, not posted, when the master changes.
    if (EnEdition())
        Annuler();
    champLien_ = champ;
    valeurLien_ = valeur;
    lienActif_ = true;
    source_->DefinirLien(champ, valeur);
    // With -1, Lire's fallback clamps to the first row of the new rows.
    ligne_ = -1;
    return Charger();
}

int CurseurGrille::Colonne(const QString& champ) const
{
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].champ == champ)
            return i;
    return -1;
}

// Example: inserting at shown row 2 over source rows 0-4, shown rows 0 and 1 map to 0 and 1, row 2
// to -1, and row 3 to source row 2. LigneVue is the inverse.
int CurseurGrille::RangSource(int ligne) const
{
    if (etat_ != Etat::Insertion || ligne < ligne_)
        return ligne;
    return ligne == ligne_ ? -1 : ligne - 1;
}

qint64 CurseurGrille::CleLigne(int ligne) const
{
    if (ligne < 0 || ligne >= rowCount())
        return 0;
    const int r = RangSource(ligne);
    return r < 0 ? 0 : source_->Ligne(r).cle;
}

qint64 CurseurGrille::RowidCourant() const
{
    return CleLigne(ligne_);
}

// The row being inserted gives an empty list; data reads that row from the buffer instead.
QList<QVariant> CurseurGrille::ValeursStockees(int ligne) const
{
    const int r = RangSource(ligne);
    if (r < 0 || ligne >= rowCount())
        return {};
    return source_->Ligne(r).valeurs;
}

bool CurseurGrille::Charger(qint64 rowidCible)
{
    return Lire(rowidCible, nullptr);
}

bool CurseurGrille::Lire(qint64 cle, const QList<QVariant>* ecrit)
{
    const int ancienne = ligne_;
    // A full model reset: the state returns to browsing and the buffer is discarded, whatever the
    // outcome of the read.
    beginResetModel();
    etat_ = Etat::Parcours;
    tampon_.clear();
    cleTampon_ = 0;
    bool lu = true;
    int rang = -1;
    // An active link with an empty value shows no rows, without querying.
    if (lienActif_ && ValeurVide(valeurLien_)) {
        source_->Fermer();
    } else {
        try {
            source_->Ouvrir();
        } catch (const ErreurBase& e) {
            // A failed read is logged under the calling action and leaves an empty source; Lire
            // then returns false.
            Journal(ecrit ? "Valider" : "Charger", e.texte());
            source_->Fermer();
            lu = false;
        }
        // A failure to rank the written record is logged, but the load still counts as read; the
        // key scan below takes over.
        try {
            if (lu && ecrit)
                rang = source_->Rang(cle, *ecrit);
        } catch (const ErreurBase& e) {
            Journal("Valider", e.texte());
        }
    }
    // Reads pages until rank r is read; the size check stops a source that claims more rows but
    // adds none.
    const auto lireJusqua = [this](int r) {
        while (r >= source_->Nombre() && source_->PeutLireSuite()) {
            const int avant = source_->Nombre();
            source_->LireSuite();
            if (source_->Nombre() == avant)
                break;
        }
    };
    ligne_ = -1;
    if (rang >= 0) {
        // The source knows where the record went.
        lireJusqua(rang);
        if (rang < source_->Nombre())
            ligne_ = rang;
    }
    // The key scan reads page by page and stops at the first row holding the key or at the end of
    // the source.
    if (ligne_ < 0 && cle != 0) {
        for (int i = 0; ligne_ < 0; ++i) {
            lireJusqua(i);
            if (i >= source_->Nombre())
                break;
            if (source_->Ligne(i).cle == cle)
                ligne_ = i;
        }
    }
    // Fallback: the old row number is clamped to the rows now present. Old row 7 with 5 rows gives
    // row 4, and -1 gives row 0.
    if (ligne_ < 0) {
        lireJusqua(ancienne);
        if (source_->Nombre() > 0)
            ligne_ = std::clamp(ancienne, 0, source_->Nombre() - 1);
    }
    endResetModel();
    // Signals follow endResetModel, so listeners already see the new rows and position.
    emit EtatChange();
    emit LigneChangee(ligne_);
    emit ValeursChangees();
    return lu;
}

QVariant CurseurGrille::Valeur(const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0)
        return {};
    // While editing, the current row's values come from the buffer, including unposted changes.
    if (EnEdition())
        return tampon_.value(c);
    return ValeurLigne(ligne_, champ);
}

QVariant CurseurGrille::ValeurLigne(int ligne, const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0 || ligne < 0 || ligne >= rowCount())
        return {};
    if (EnEdition() && ligne == ligne_)
        return tampon_.value(c);
    return ValeursStockees(ligne).value(c);
}

void CurseurGrille::DefinirAutorise(bool b)
{
    if (autorise_ == b)
        return;
    autorise_ = b;
    // Editability in flags depends on autorise_, so every cell is announced as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(champs_.size()) - 1));
}

void CurseurGrille::DefinirEtat(Etat e)
{
    etat_ = e;
    emit EtatChange();
}

QVariant CurseurGrille::Convertir(const ChampGrille& c, const QString& texte, bool* ok) const
{
    *ok = true;
    switch (c.genre) {
    // Trailing blanks stay while typing (the next word follows); the store drops them.
    case GenreChamp::Texte:
        // Text is cut to the field's length; no other check is made here.
        return c.longueur > 0 ? texte.left(c.longueur) : texte;
    case GenreChamp::Majuscules:
        return c.longueur > 0 ? texte.toUpper().left(c.longueur) : texte.toUpper();
    case GenreChamp::Horodatage: {
        // Clearing a date is accepted: empty text gives an empty QDateTime, not nullopt.
        const auto d = LitDateGrille(texte);
        if (!d) {
            *ok = false;
            MessageJournal(MessageDateInvalide(c.titre, texte), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return {};
        }
        return *d;
    }
    case GenreChamp::Nombre: {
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
    // Never refused: "Vrai", "true" (any case) and "1" are true, and any other text is false.
    case GenreChamp::Logique:
        return texte.compare(QStringLiteral("Vrai"), Qt::CaseInsensitive) == 0 || texte == QLatin1String("1") ||
               texte.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return texte;
}

bool CurseurGrille::DefinirValeur(const QString& champ, const QVariant& valeur)
{
    const int c = Colonne(champ);
    if (c < 0 || champs_[c].lectureSeule)
        return false;
    // Enters edit mode from the stored row when browsing; this fails when the cursor is read-only,
    // not allowed, or has no current row.
    if (!EnEdition() && !Modifier())
        return false;
    QVariant v = valeur;
    if (champs_[c].genre == GenreChamp::Logique)
        v = valeur.toBool();
    else if (champs_[c].genre == GenreChamp::Nombre && !valeur.isNull())
        v = valeur.toDouble();
    // QVariant equality treats a blank double as 0, so the null test keeps blank-to-0 and
    // 0-to-blank from being skipped as no change.
    if (tampon_[c] == v && tampon_[c].isNull() == v.isNull())
        return true;
    tampon_[c] = v;
    emit dataChanged(index(ligne_, c), index(ligne_, c));
    emit ValeursChangees();
    return true;
}

bool CurseurGrille::DefinirTexte(const QString& champ, const QString& texte)
{
    const int c = Colonne(champ);
    if (c < 0 || champs_[c].lectureSeule)
        return false;
    if (!EnEdition() && !Modifier())
        return false;
    QString t = texte;
    // The field's check runs first and may rewrite the text in place. A refusal leaves the cursor
    // in edit mode, entered just above.
    if (champs_[c].saisie && !champs_[c].saisie(t))
        return false;
    bool ok = false;
    const QVariant v = Convertir(champs_[c], t, &ok);
    if (!ok)
        return false;
    return DefinirValeur(champ, v);
}

void CurseurGrille::LireSuite()
{
    const int avant = source_->Nombre();
    source_->LireSuite();
    const int apres = source_->Nombre();
    if (apres > avant) {
        // Rows read after an inserted row show after it.
        beginInsertRows({}, LigneVue(avant), LigneVue(apres - 1));
        endInsertRows();
    }
}

void CurseurGrille::LireJusqua(int ligne)
{
    // Stops when the row is read, when a page adds no row, or when the source is whole.
    for (int avant = -1; ligne >= rowCount() && rowCount() != avant && source_->PeutLireSuite();) {
        avant = rowCount();
        LireSuite();
    }
}

bool CurseurGrille::AllerA(int ligne)
{
    LireJusqua(ligne);
    if (rowCount() == 0 || ligne < 0 || ligne >= rowCount())
        return false;
    if (ligne == ligne_)
        return true;
    if (EnEdition()) {
        // The target's key is taken before posting, because the post reloads and rows may move;
        // the new row's key 0 skips the search.
        const qint64 cible = CleLigne(ligne);
        if (!Valider())
            return false;
        for (int i = 0; i < rowCount() && cible != 0; ++i)
            if (CleLigne(i) == cible)
                ligne = i;
        // Clamped in case the reload left fewer rows than the target number.
        ligne = std::min(ligne, rowCount() - 1);
        if (ligne == ligne_)
            return true;
    }
    // A plain move does not reload; only the position signals are sent.
    ligne_ = ligne;
    emit LigneChangee(ligne_);
    emit ValeursChangees();
    return true;
}

bool CurseurGrille::Dernier()
{
    // Reads every page first, so the last row is the true last one; with no rows AllerA(-1)
    // returns false.
    while (source_->PeutLireSuite()) {
        const int avant = source_->Nombre();
        LireSuite();
        if (source_->Nombre() == avant)
            break;
    }
    return AllerA(rowCount() - 1);
}

bool CurseurGrille::Modifier()
{
    if (lectureSeule_ || !autorise_)
        return false;
    if (EnEdition())
        return true;
    if (ligne_ < 0 || ligne_ >= rowCount())
        return false;
    // The buffer starts as a copy of the stored values and the key, so a cancel simply drops it.
    const LigneSource l = source_->Ligne(RangSource(ligne_));
    tampon_ = l.valeurs;
    cleTampon_ = l.cle;
    DefinirEtat(Etat::Edition);
    return true;
}

bool CurseurGrille::Inserer()
{
    if (lectureSeule_ || !autorise_ || EnEdition())
        return false;
    if (lienActif_ && ValeurVide(valeurLien_))
        return false;
    // The new row takes the current row's place and pushes it down, or goes first when there is
    // none.
    const int ligne = std::max(0, ligne_);
    QList<QVariant> valeurs;
    for (const ChampGrille& c : champs_)
        valeurs << ValeurNeuve(c);
    if (const int lien = lienActif_ ? Colonne(champLien_) : -1; lien >= 0)
        valeurs[lien] = valeurLien_;
    // ligne_ and etat_ change between begin and end, so rowCount already counts the extra row when
    // views query it.
    beginInsertRows({}, ligne, ligne);
    ligne_ = ligne;
    tampon_ = valeurs;
    cleTampon_ = 0;
    etat_ = Etat::Insertion;
    endInsertRows();
    // Runs in the insertion state, so the defaults set through DefinirValeur go straight to the
    // buffer.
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
    if (etat_ == Etat::Insertion) {
        beginRemoveRows({}, ligne_, ligne_);
        tampon_.clear();
        etat_ = Etat::Parcours;
        endRemoveRows();
        // Inserting into an empty list and then cancelling leaves ligne_ at -1.
        if (ligne_ >= rowCount())
            ligne_ = rowCount() - 1;
        emit EtatChange();
        emit LigneChangee(ligne_);
        emit ValeursChangees();
        return;
    }
    if (etat_ == Etat::Edition) {
        tampon_.clear();
        etat_ = Etat::Parcours;
        // The edited row repaints from its stored values.
        emit dataChanged(index(ligne_, 0), index(ligne_, int(champs_.size()) - 1));
        emit EtatChange();
        emit ValeursChangees();
    }
}

bool CurseurGrille::Valider()
{
    if (!EnEdition())
        return true;
    // Only the first empty required field is reported; the verification and the write are not
    // reached.
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].requis && ValeurVide(tampon_[i])) {
            MessageJournal(QStringLiteral("Le champ \"%1\" doit être renseigné.").arg(champs_[i].titre),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    if (verification_) {
        const QString m = verification_(*this);
        if (!m.isEmpty()) {
            MessageJournal(m, TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    }
    return Ecrire();
}

bool CurseurGrille::Ecrire()
{
    const bool insertion = etat_ == Etat::Insertion;
    // A copy is passed by reference so the source can put it in stored form; Lire then uses it to
    // rank the record.
    QList<QVariant> valeurs = tampon_;
    std::optional<qint64> cle;
    QString refus;
    try {
        // On any failure the buffer and the edit state remain, so the user can correct the record
        // and post again.
        cle = source_->Ecrire(insertion, cleTampon_, valeurs);
    } catch (const ErreurBase& e) {
        // Constraint failures become the system's messages here, and only here.
        if (e.nature() == NatureErreurBase::ViolationCle && source_->MessagesActifs() && !messageDoublon_.isEmpty())
            refus = messageDoublon_;
        else if (e.nature() == NatureErreurBase::CleEtrangere && !MessageRegle(e).isEmpty())
            refus = MessageRegle(e);
        else {
            Journal("Valider", e.texte());
            return false;
        }
    }
    if (!refus.isEmpty()) {
        MessageJournal(refus, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // nullopt means the module refused and already showed its message.
    if (!cle)
        return false;
    // Reloads and places the current row on the written record; the returned read status is not
    // used.
    Lire(*cle, &valeurs);
    return true;
}

bool CurseurGrille::Supprimer()
{
    // Refused while editing, so a pending record must be posted or cancelled first.
    if (lectureSeule_ || !autorise_ || EnEdition() || ligne_ < 0 || ligne_ >= rowCount())
        return false;
    if (MessageJournal(questionSuppression_, TypeMessage::Confirmation, BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return false;
    return SupprimerAvecDetails(RowidCourant());
}

bool CurseurGrille::SupprimerAvecDetails(qint64 rowid)
{
    try {
        source_->Supprimer(rowid);
    } catch (const ErreurBase& e) {
        const QString refus = MessageRegle(e);
        // A refusal due to a foreign key with a known rule is shown to the user; any other error
        // is only logged.
        if (e.nature() == NatureErreurBase::CleEtrangere && !refus.isEmpty())
            MessageJournal(refus, TypeMessage::Avertissement, BoutonsMessage::Ok);
        else
            Journal("Supprimer", e.texte());
        return false;
    }
    // Reloads with key 0, so the position stays at the same row number, clamped if it was the
    // last.
    Charger();
    return true;
}

int CurseurGrille::rowCount(const QModelIndex& parent) const
{
    // The row being inserted exists only in the view, so it adds one to the source's count.
    return parent.isValid() ? 0 : source_->Nombre() + (etat_ == Etat::Insertion ? 1 : 0);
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
        // The decimal value is followed by two spaces and TexteCorrection's text in parentheses.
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
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= champs_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const ChampGrille& c = champs_[i.column()];
    const QVariant v = (EnEdition() && i.row() == ligne_) ? tampon_.value(i.column()) : ValeursStockees(i.row()).value(i.column());
    if (role == Qt::DisplayRole)
        return c.affichage ? c.affichage(v) : TexteValeur(c, v);
    if (role == Qt::EditRole) {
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
        if (section != ligne_)
            return QString();
        // Only the current row gets a marker: ▶ when browsing, ✎ when editing or inserting.
        return etat_ == Etat::Parcours ? QStringLiteral("▶") : QStringLiteral("✎");
    }
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags CurseurGrille::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (!i.isValid() || i.column() >= champs_.size())
        return f;
    // While editing, only the current row is editable; otherwise any row is, when allowed, since
    // setData moves there first.
    const bool modifiable = !lectureSeule_ && !champs_[i.column()].lectureSeule &&
                            (EnEdition() ? i.row() == ligne_ : autorise_);
    return modifiable ? f | Qt::ItemIsEditable : f;
}

bool CurseurGrille::setData(const QModelIndex& i, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !i.isValid() || i.column() >= champs_.size())
        return false;
    // Moving first posts any pending edit; if the post fails, the new value is not applied.
    if (i.row() != ligne_ && !AllerA(i.row()))
        return false;
    const ChampGrille& c = champs_[i.column()];
    // Strings go through the field's check and conversion; other values go straight to the buffer.
    if (value.typeId() == QMetaType::QString)
        return DefinirTexte(c.champ, value.toString());
    return DefinirValeur(c.champ, value);
}

bool CurseurGrille::canFetchMore(const QModelIndex& parent) const
{
    // Qt views call this to read pages on demand; a source whose PeutLireSuite stays false never
    // pages.
    return !parent.isValid() && source_->PeutLireSuite();
}

void CurseurGrille::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        LireSuite();
}

} // namespace kelvarinth
