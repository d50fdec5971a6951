/*
 * Lets Qt grids browse and edit the rows of one SQL table through an in-memory copy. CurseurGrille
 * loads the rows with their rowid, keeps a current row and a state (browsing, editing, inserting);
 * while not browsing, all edits go to a buffer copy of the current row, and Valider checks it,
 * writes it by rowid inside a transaction, then reloads and returns to the same record.
 * DelegueGrille builds the cell editors and converts their text back through the cursor;
 * Navigateur drives the same cursor with buttons; GrilleCurseur ties a QTableView to it in both
 * directions. The date-time helpers fix a day/month/year form that both display and input use.
 */
#include "shell/grille.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "settings/messages.h"
#include "shell/etrecommun.h"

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
    // A date-time not filled in per HorodatageRenseigne shows as an empty cell rather than a
    // formatted value.
    return HorodatageRenseigne(t) ? t.toString(QString::fromLatin1(FormatDateGrille)) : QString();
}

std::optional<QDateTime> LitDateGrille(const QString& texte, bool* vide)
{
    QString t = texte;
    // Underscores are the blanks of the grid's input mask; turning them into spaces lets a partly
    // typed mask still reach the pattern.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // A text without any digit, such as an untouched mask, counts as empty and gives a null
    // date-time, not a failure.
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
    // QDate validates the triple itself, so day 31 of month 2 yields an invalid date and the parse
    // fails below.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Hours, minutes and seconds are optional together; without them the time is midnight.
    const bool avecHeure = m.capturedLength(4) > 0;
    const int h = avecHeure ? m.captured(4).toInt() : 0;
    const int mi = avecHeure ? m.captured(5).toInt() : 0;
    const int s = avecHeure ? m.captured(6).toInt() : 0;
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
    // Up to 8 significant digits in the user's locale, the form the grid shows.
    return QLocale().toString(v, 'g', 8);
}

std::optional<double> LitNombre(QString t)
{
    t = t.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Empty means invalid, null, an empty string or a date-time not filled in; any other value,
// including 0 or false, counts as given.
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

// A null QVariant typed double: it stands for an empty number cell and stays distinct from 0.
const QVariant NombreNul = QVariant(QMetaType::fromType<double>());

} // namespace

// ---------------------------------------------------------------- CurseurGrille

CurseurGrille::CurseurGrille(TMdAstro& md, const QString& classe, const QString& table, QList<ChampGrille> champs,
                             const QString& ordre, QObject* parent)
    : QAbstractTableModel(parent), md_(md), classe_(classe), table_(table), ordre_(ordre), champs_(std::move(champs))
{
}

void CurseurGrille::Journal(const char* methode, const QString& texte) const
{
    // Log lines are prefixed with "[class.method]" so a failure can be traced to the grid that
    // raised it.
    ErreurJournal(QStringLiteral("[%1.%2] ").arg(classe_, QString::fromLatin1(methode)) + texte);
}

void CurseurGrille::DefinirLien(const QString& champ, const QVariant& valeur)
{
    // A pending edit is dropped, not written, because its row may not belong to the new link
    // value.
    if (EnEdition())
        Annuler();
    champLien_ = champ;
    valeurLien_ = valeur;
    lienActif_ = true;
    // Forgetting the row means Charger starts the new link at its first row instead of clamping an
    // index that belonged to other rows.
    ligne_ = -1;
    Charger();
}

int CurseurGrille::Colonne(const QString& champ) const
{
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].champ == champ)
            return i;
    return -1;
}

qint64 CurseurGrille::RowidCourant() const
{
    return ligne_ >= 0 && ligne_ < lignes_.size() ? lignes_[ligne_].rowid : 0;
}

void CurseurGrille::Charger(qint64 rowidCible)
{
    const int ancienne = ligne_;
    beginResetModel();
    lignes_.clear();
    etat_ = Etat::Parcours;
    tampon_.clear();
    // An active link with an empty value loads no rows at all, so a detail grid stays empty while
    // its master has no key.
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
                        // A NULL number keeps the typed null so it shows as an empty cell, not as
                        // 0.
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
            Journal("Charger", e.texte());
        }
    }
    ligne_ = -1;
    // The target rowid wins when found; for example after an insert, the new row is current
    // wherever the order puts it.
    if (rowidCible != 0)
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == rowidCible)
                ligne_ = i;
    // Otherwise the old index is clamped: with old row 7 and now 5 rows the cursor goes to row 4;
    // from -1 it goes to row 0.
    if (ligne_ < 0 && !lignes_.isEmpty())
        ligne_ = std::clamp(ancienne, 0, int(lignes_.size()) - 1);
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
    // During an edit the buffer is the current row's truth, so readers see typed values before
    // they are written.
    if (EnEdition())
        return tampon_.value(c);
    return ValeurLigne(ligne_, champ);
}

QVariant CurseurGrille::ValeurLigne(int ligne, const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0 || ligne < 0 || ligne >= lignes_.size())
        return {};
    // The buffer replaces only the current row; other rows are read from the loaded copy.
    if (EnEdition() && ligne == ligne_)
        return tampon_.value(c);
    return lignes_[ligne].valeurs.value(c);
}

void CurseurGrille::DefinirAutorise(bool b)
{
    if (autorise_ == b)
        return;
    autorise_ = b;
    // Permission changes cell editability, so every cell is announced as changed to make views
    // query flags() again.
    if (!lignes_.isEmpty())
        emit dataChanged(index(0, 0), index(int(lignes_.size()) - 1, int(champs_.size()) - 1));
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
        return c.longueur > 0 ? texte.left(c.longueur) : texte;
    case GenreChamp::Majuscules:
        return c.longueur > 0 ? texte.toUpper().left(c.longueur) : texte.toUpper();
    case GenreChamp::Horodatage: {
        const auto d = LitDateGrille(texte);
        // A bad date-time shows a warning and reports failure through ok, so the caller leaves the
        // buffer unchanged.
        if (!d) {
            *ok = false;
            MessageJournal(MessageDateInvalide(c.titre, texte), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return {};
        }
        return *d;
    }
    case GenreChamp::Nombre: {
        // A blank number is valid and means empty, not zero.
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
        // Only "Vrai" and "true" ignoring case, or exactly "1", mean true; any other text,
        // including "Faux", is false.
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
    // Setting a value on a browsed row first enters edit mode; it fails when editing is not
    // allowed or there is no current row.
    if (!EnEdition() && !Modifier())
        return false;
    QVariant v = valeur;
    // Values are normalized to the field's type so the comparison below and the later write see
    // one representation.
    if (champs_[c].genre == GenreChamp::Logique)
        v = valeur.toBool();
    else if (champs_[c].genre == GenreChamp::Nombre && !valeur.isNull())
        v = valeur.toDouble();
    // The null test keeps an empty number and 0 apart, so typing 0 into an empty cell still counts
    // as a change.
    if (tampon_[c] == v && tampon_[c].isNull() == v.isNull())
        return true;
    tampon_[c] = v;
    // Only the changed cell is announced; ValeursChangees lets bound forms refresh.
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
    bool ok = false;
    const QVariant v = Convertir(champs_[c], texte, &ok);
    // A refused conversion has already shown its message; the buffer keeps its old value.
    if (!ok)
        return false;
    return DefinirValeur(champ, v);
}

bool CurseurGrille::AllerA(int ligne)
{
    if (lignes_.isEmpty() || ligne < 0 || ligne >= lignes_.size())
        return false;
    if (ligne == ligne_)
        return true;
    // Leaving an edited row validates it first; a refused validation keeps the cursor on the
    // edited row.
    if (EnEdition()) {
        // Valider reloads the rows and the order may move them, so the target is found again by
        // its rowid, not by index.
        const qint64 cibleRowid = lignes_[ligne].rowid;
        if (!Valider())
            return false;
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == cibleRowid)
                ligne = i;
        // After the reload the target can already be current, and Charger has emitted the row
        // signals.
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
    if (lectureSeule_ || !autorise_)
        return false;
    if (EnEdition())
        return true;
    if (ligne_ < 0 || ligne_ >= lignes_.size())
        return false;
    // The buffer starts as a copy of the row, so Annuler can drop it with no trace.
    tampon_ = lignes_[ligne_].valeurs;
    DefinirEtat(Etat::Edition);
    return true;
}

bool CurseurGrille::Inserer()
{
    if (lectureSeule_ || !autorise_ || EnEdition())
        return false;
    // A linked grid needs a master key to insert, since the link column must be filled.
    if (lienActif_ && ValeurVide(valeurLien_))
        return false;
    // The new row goes at the current position, or at 0 when there is none.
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
    // The link column is prefilled so the new record belongs to the current master value.
    if (lienActif_)
        l.valeurs[Colonne(champLien_)] = valeurLien_;
    beginInsertRows({}, ligne, ligne);
    lignes_.insert(ligne, l);
    endInsertRows();
    ligne_ = ligne;
    tampon_ = l.valeurs;
    etat_ = Etat::Insertion;
    // The optional new-record hook can fill defaults into the buffer before the views hear of the
    // insertion.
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
    // Cancelling an insertion removes its placeholder row; the cursor clamps to the last row, or
    // -1 when none remains.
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
    // Cancelling an edit drops the buffer and repaints the row from the loaded values; browsing is
    // a no-op.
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
    // Required fields are checked in column order and the first empty one stops validation with
    // its message.
    for (int i = 0; i < champs_.size(); ++i)
        if (champs_[i].requis && ValeurVide(tampon_[i])) {
            MessageJournal(QStringLiteral("Le champ \"%1\" doit être renseigné.").arg(champs_[i].titre),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    // The optional check returns an empty text to accept, or the message to show on refusal.
    if (verification_) {
        const QString m = verification_(*this);
        if (!m.isEmpty()) {
            MessageJournal(m, TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    }
    return Ecrire();
}

namespace {

QVariant ValeurStockee(const ChampGrille& c, const QVariant& v)
{
    switch (c.genre) {
    case GenreChamp::Texte:
    case GenreChamp::Majuscules:
        // With no field length set, a large cap is passed so the text is not cut.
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

} // namespace

bool CurseurGrille::Ecrire()
{
    const bool insertion = etat_ == Etat::Insertion;
    // An update targets the loaded row's rowid; an insertion gets its rowid from the database
    // after the write.
    qint64 rowid = insertion ? 0 : lignes_[ligne_].rowid;
    bool doublon = false;
    QString refus;
    try {
        TMdAstro::Transaction t(md_);
        const auto ecriture = [&] {
            QSqlQuery q(md_.Base());
            QStringList colonnes;
            for (const ChampGrille& c : champs_)
                colonnes << c.champ;
            // Both forms bind every field in field order; UPDATE adds the rowid as the last bound
            // value.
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
                q.addBindValue(ValeurStockee(champs_[i], tampon_[i]));
            if (!insertion)
                q.addBindValue(rowid);
            Execute(q);
            if (insertion)
                rowid = q.lastInsertId().toLongLong();
        };
        try {
            // With a module cursor the write goes through md_.Poste; when that declines, Ecrire
            // returns false with no message and without marking the transaction valid.
            if (curseurModule_) {
                if (!md_.Poste(*curseurModule_, ecriture))
                    return false;
            } else {
                ecriture();
            }
        } catch (const ErreurBase& e) {
            // A key violation becomes the duplicate message only when messages are on and one is
            // set; a foreign-key error becomes the rule's message; anything else reaches the outer
            // handler and the log.
            if (e.nature() == NatureErreurBase::ViolationCle && md_.MessagesActifs() && !messageDoublon_.isEmpty())
                doublon = true;
            else if (e.nature() == NatureErreurBase::CleEtrangere && !MessageRegle(e).isEmpty())
                refus = MessageRegle(e);
            else
                throw;
        }
        // The transaction is marked valid only when the write was neither a duplicate nor refused
        // by a rule.
        if (!doublon && refus.isEmpty())
            t.Valide();
    } catch (const ErreurBase& e) {
        Journal("Valider", e.texte());
        return false;
    }
    if (doublon) {
        MessageJournal(messageDoublon_, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    if (!refus.isEmpty()) {
        MessageJournal(refus, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // Reloading re-reads the stored values and makes the written record current again through its
    // rowid.
    Charger(rowid);
    return true;
}

bool CurseurGrille::Supprimer()
{
    // Deletion needs rights, no edit in progress and a current row, then the user's confirmation.
    if (lectureSeule_ || !autorise_ || EnEdition() || ligne_ < 0 || ligne_ >= lignes_.size())
        return false;
    if (MessageJournal(QStringLiteral("Supprimer l'enregistrement ?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon) != ReponseMessage::Oui)
        return false;
    return SupprimerAvecDetails(lignes_[ligne_].rowid);
}

bool CurseurGrille::SupprimerAvecDetails(qint64 rowid)
{
    QString refus;
    try {
        TMdAstro::Transaction t(md_);
        try {
            QSqlQuery q(md_.Base());
            Prepare(q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_));
            q.addBindValue(rowid);
            Execute(q);
        } catch (const ErreurBase& e) {
            // Only a foreign-key error with a rule message is shown to the user; any other error
            // is logged and gives false.
            refus = MessageRegle(e);
            if (e.nature() != NatureErreurBase::CleEtrangere || refus.isEmpty())
                throw;
        }
        if (refus.isEmpty())
            t.Valide();
    } catch (const ErreurBase& e) {
        Journal("Supprimer", e.texte());
        return false;
    }
    if (!refus.isEmpty()) {
        MessageJournal(refus, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    // Reloading without a target keeps the same index clamped to the shorter list, so the next
    // record becomes current.
    Charger();
    return true;
}

int CurseurGrille::rowCount(const QModelIndex& parent) const
{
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
        // Fields of hours show the number followed by its correction text in parentheses.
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
    // The edited row displays the buffer, so typed values are visible before Valider.
    const QVariant v = (EnEdition() && i.row() == ligne_) ? tampon_.value(i.column()) : lignes_[i.row()].valeurs.value(i.column());
    if (role == Qt::DisplayRole)
        return TexteValeur(c, v);
    if (role == Qt::EditRole) {
        // For editing, a number gives only its value without the correction suffix, so the editor
        // text converts back cleanly.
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
        // Only the current row gets a marker: the arrow while browsing, the pencil while editing
        // or inserting.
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
    const bool modifiable = !lectureSeule_ && !champs_[i.column()].lectureSeule &&
                            (EnEdition() ? i.row() == ligne_ : autorise_);
    return modifiable ? f | Qt::ItemIsEditable : f;
}

bool CurseurGrille::setData(const QModelIndex& i, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !i.isValid() || i.column() >= champs_.size())
        return false;
    // Editing another row first moves the cursor there, which validates a pending edit and can
    // refuse.
    if (i.row() != ligne_ && !AllerA(i.row()))
        return false;
    const ChampGrille& c = champs_[i.column()];
    // Strings go through field conversion, including "Vrai"/"Faux" from the combo box; other types
    // are stored as given.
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
    colonneBouton_ = colonne;
    action_ = std::move(action);
}

QWidget* DelegueGrille::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChampGrille& c = curseur_->Champs().at(index.column());
    // Boolean fields get a Vrai/Faux combo, whose text setData converts back through Convertir.
    if (c.genre == GenreChamp::Logique) {
        auto* cb = new QComboBox(parent);
        cb->addItems({QStringLiteral("Vrai"), QStringLiteral("Faux")});
        return cb;
    }
    // The button column gets a line edit with a "..." button; the line edit is named so
    // setEditorData and setModelData can find it inside the container.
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
            if (action_)
                action_();
        });
        return w;
    }
    auto* e = new QLineEdit(parent);
    // Date-time cells use the grid's input mask; its blanks are handled by LitDateGrille.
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
        // Index 0 is "Vrai"; any other text selects "Faux".
        cb->setCurrentIndex(t == QLatin1String("Vrai") ? 0 : 1);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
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
    // An incomplete masked input passes its displayed text, blanks included, so the date parser
    // can tell an emptied mask from a wrong date.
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
    // The order of these buttons gives the indexes that the bindings below and Actualiser use.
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
        const int largeur = b->fontMetrics().horizontalAdvance(b->text()) + 24;
        b->setMinimumWidth(std::max(largeur, 32));
        b->setMaximumWidth(std::max(largeur + 16, 48));
        h->addWidget(b);
        boutons_ << b;
    }
    h->addStretch();
    // Each button runs its cursor action and then emits Agi, whatever the action's result.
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
    // The buttons follow both the state and the current row, the two inputs of Actualiser.
    connect(curseur_, &CurseurGrille::EtatChange, this, &Navigateur::Actualiser);
    connect(curseur_, &CurseurGrille::LigneChangee, this, &Navigateur::Actualiser);
    Actualiser();
}

QPushButton* Navigateur::Bouton(const char* nom) const
{
    for (QPushButton* b : boutons_)
        if (b->objectName() == QLatin1String(nom))
            return b;
    return nullptr;
}

void Navigateur::Actualiser()
{
    const bool edition = curseur_->EnEdition();
    // Moving, inserting, deleting and editing need browsing state and permission; Valider and
    // Annuler are enabled only while editing.
    const bool parcours = !edition && curseur_->Autorise();
    const bool lignes = curseur_->NombreLignes() > 0;
    const int l = curseur_->Ligne();
    boutons_[0]->setEnabled(parcours && lignes && l > 0);
    boutons_[1]->setEnabled(parcours && lignes && l > 0);
    boutons_[2]->setEnabled(parcours && lignes && l < curseur_->NombreLignes() - 1);
    boutons_[3]->setEnabled(parcours && lignes && l < curseur_->NombreLignes() - 1);
    // Insertion is allowed with no link value or a link value whose text is not empty.
    const bool lien = curseur_->ValeurLien().isNull() || !curseur_->ValeurLien().toString().isEmpty();
    boutons_[4]->setEnabled(parcours && lien);
    boutons_[5]->setEnabled(parcours && lignes);
    boutons_[6]->setEnabled(parcours && lignes);
    boutons_[7]->setEnabled(edition);
    boutons_[8]->setEnabled(edition);
}

QTableView* GrilleCurseur(CurseurGrille* curseur, const char* nom, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setModel(curseur);
    g->setItemDelegate(new DelegueGrille(curseur, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < curseur->Champs().size(); ++i) {
        const ChampGrille& c = curseur->Champs()[i];
        if (c.cache)
            g->setColumnHidden(i, true);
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
        if (ligne < 0)
            return;
        const QModelIndex actuel = g->currentIndex();
        if (actuel.row() == ligne)
            return;
        const int col = actuel.isValid() ? actuel.column() : 0;
        g->setCurrentIndex(curseur->index(ligne, col));
        g->scrollTo(curseur->index(ligne, col));
    };
    QObject::connect(curseur, &CurseurGrille::LigneChangee, g, suivre);
    // After a reload the views lose their current index, so it is set back to the cursor's row.
    QObject::connect(curseur, &QAbstractItemModel::modelReset, g, [curseur, suivre] { suivre(curseur->Ligne()); });
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [g, curseur](const QModelIndex& i) {
                         if (!i.isValid() || i.row() == curseur->Ligne())
                             return;
                         // When the cursor refuses the move, such as a failed validation, the view
                         // snaps back to the cursor's row.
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
    // The first cursor still editing stops the close with a beep and a message; with none, closing
    // is allowed.
    for (const CurseurGrille* c : curseurs)
        if (c->EnEdition()) {
            QApplication::beep();
            MessageJournal(QString::fromUtf8(MsgTerminerEdition), TypeMessage::Avertissement, BoutonsMessage::Ok);
            return false;
        }
    return true;
}

} // namespace kelvarinth
