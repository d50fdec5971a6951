#include "shell/etres/etremodele.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/journal.h"

#include <QColor>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>

namespace kelvarinth {

namespace {
const char* const Champs[] = {"IdEtre",    "NomGroupe",    "Prenom",  "Nom",      "Pseudo",  "Sexe",      "TpsLegal",
                              "TpsUniversel", "NatPays", "NatVille", "RevPays", "RevVille", "JourJulien"};
const char* const Titres[] = {"N°",        "Classification", "Prénom", "Nom",      "Pseudo",      "Sexe",
                              "Heure légale", "Temps universel", "Pays natal", "Ville natale", "Pays actuel",
                              "Ville actuelle", "Jour julien"};
} // namespace

QString ModeleEtres::Champ(int colonne)
{
    return QString::fromLatin1(Champs[colonne]);
}

ModeleEtres::ModeleEtres(TMdAstro& md, QObject* parent) : QAbstractTableModel(parent), md_(md) {}

// The order key; an index on it (COLLATE NOCASE, the person number after it) lets the
// database hand out any page of the list without sorting the whole table.
QString ModeleEtres::Cle() const
{
    return parNom_ ? QStringLiteral("e.Nom") : QStringLiteral("e.Prenom");
}

// Without a filter the condition is left out, so that the order index alone answers
// (a covering index scan).
QString ModeleEtres::Condition() const
{
    return filtre_ ? QStringLiteral("e.IdGroupe = ?") : QStringLiteral("1");
}

void ModeleEtres::LierFiltre(QSqlQuery& q) const
{
    if (filtre_)
        q.addBindValue(*filtre_);
}

void ModeleEtres::DefinirOrdre(bool parNom)
{
    parNom_ = parNom;
    Recharger();
}

void ModeleEtres::DefinirFiltre(std::optional<qint32> idGroupe)
{
    filtre_ = idGroupe;
    Recharger();
}

void ModeleEtres::Recharger()
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT count(*) FROM Etre e WHERE %1").arg(Condition()));
    LierFiltre(q);
    Execute(q);
    const int total = q.next() ? q.value(0).toInt() : 0;
    beginResetModel();
    total_ = total;
    pages_.clear();
    usage_.clear();
    endResetModel();
}

const ModeleEtres::Page* ModeleEtres::PageDe(int ligne) const
{
    const int numero = ligne / TaillePage;
    if (auto it = pages_.constFind(numero); it != pages_.constEnd()) {
        usage_.removeOne(numero);
        usage_.append(numero);
        return &it.value();
    }
    Page page;
    try {
        QSqlQuery q(md_.Base());
        q.setForwardOnly(true);
        // The numbers of the page first (the order index alone), then their rows. The
        // index is walked from the nearer end: the last page costs what the first does.
        const int debut = numero * TaillePage;
        const int fin = std::min(debut + TaillePage, total_);
        const bool depuisFin = debut > total_ / 2;
        Prepare(q, QStringLiteral(
                       "SELECT e.IdEtre, g.Libelle, e.Prenom, e.Nom, e.Pseudo, e.Sexe, e.TpsLegal, e.TpsUniversel, "
                       "pn.Nom, e.NatVille, pr.Nom, e.RevVille, e.JourJulien "
                       "FROM (SELECT e.IdEtre AS id, %1 AS k FROM Etre e WHERE %2 "
                       "ORDER BY %1 COLLATE NOCASE %3, e.IdEtre %3 LIMIT ? OFFSET ?) p "
                       "JOIN Etre e ON e.IdEtre = p.id LEFT JOIN Groupe g ON g.IdGroupe = e.IdGroupe "
                       "LEFT JOIN Pays pn ON pn.IdPays = e.NatPaysCode LEFT JOIN Pays pr ON pr.IdPays = e.RevPaysCode "
                       "ORDER BY p.k COLLATE NOCASE, p.id")
                       .arg(Cle(), Condition(), depuisFin ? QStringLiteral("DESC") : QStringLiteral("ASC")));
        LierFiltre(q);
        q.addBindValue(std::max(fin - debut, 0));
        q.addBindValue(depuisFin ? total_ - fin : debut);
        Execute(q);
        // Dates and Julian days are formatted once here rather than at every paint.
        while (q.next()) {
            QList<QVariant> l;
            l.reserve(NombreColonnes);
            for (int c = 0; c < NombreColonnes; ++c) {
                const QVariant v = q.value(c);
                if (c == ColTpsLegal || c == ColTpsUniversel) {
                    const QDateTime t = LitHorodatage(v);
                    l << (HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString());
                } else if (c == ColJourJulien) {
                    l << (v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 6));
                } else {
                    l << v;
                }
            }
            page << l;
        }
    } catch (const ErreurBase& e) {
        // Read while painting: logged, never a box.
        EcrireJournal(QStringLiteral("[TFmEtre.DbGridEtre] ") + e.texte());
        return nullptr;
    }
    // A few thousand rows kept: enough for the pages on screen and around them.
    constexpr int PagesGardees = 32;
    while (usage_.size() >= PagesGardees)
        pages_.remove(usage_.takeFirst());
    usage_.append(numero);
    return &pages_.insert(numero, page).value();
}

qint32 ModeleEtres::Id(int ligne) const
{
    if (ligne < 0 || ligne >= total_)
        return 0;
    return data(index(ligne, ColIdEtre), Qt::EditRole).toInt();
}

int ModeleEtres::LigneDe(qint32 idEtre)
{
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT %1 FROM Etre e WHERE e.IdEtre = ? AND %2").arg(Cle(), Condition()));
    q.addBindValue(idEtre);
    LierFiltre(q);
    Execute(q);
    if (!q.next())
        return -1;
    const QVariant cle = q.value(0);
    // The rows before it in the list's order: empty keys first, then smaller keys,
    // then equal keys with smaller numbers; each count runs along the order index.
    QSqlQuery c(md_.Base());
    if (cle.isNull()) {
        Prepare(c, QStringLiteral("SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL "
                                  "AND e.IdEtre < ?")
                       .arg(Cle(), Condition()));
        LierFiltre(c);
        c.addBindValue(idEtre);
    } else {
        Prepare(c, QStringLiteral("SELECT (SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 < ? COLLATE NOCASE) "
                                  "+ (SELECT count(*) FROM Etre e WHERE %2 "
                                  "AND %1 = ? COLLATE NOCASE AND e.IdEtre < ?)")
                       .arg(Cle(), Condition()));
        LierFiltre(c);
        LierFiltre(c);
        c.addBindValue(cle);
        LierFiltre(c);
        c.addBindValue(cle);
        c.addBindValue(idEtre);
    }
    Execute(c);
    if (!c.next())
        return -1;
    const int ligne = c.value(0).toInt();
    return ligne < total_ && Id(ligne) == idEtre ? ligne : -1;
}

int ModeleEtres::LigneCommencantPar(bool parNom, const QString& texte)
{
    if (parNom != parNom_)
        DefinirOrdre(parNom);
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT (SELECT count(*) FROM Etre e WHERE %2 AND %1 IS NULL) "
                              "+ (SELECT count(*) FROM Etre e WHERE %2 "
                              "AND %1 < ? COLLATE NOCASE)")
                   .arg(Cle(), Condition()));
    LierFiltre(q);
    LierFiltre(q);
    q.addBindValue(texte);
    Execute(q);
    if (!q.next())
        return -1;
    const int ligne = q.value(0).toInt();
    if (ligne >= total_)
        return -1;
    const QString valeur = data(index(ligne, parNom ? ColNom : ColPrenom), Qt::EditRole).toString();
    return valeur.startsWith(texte, Qt::CaseInsensitive) ? ligne : -1;
}

QList<qint32> ModeleEtres::Ids() const
{
    QSqlQuery q(md_.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT e.IdEtre FROM Etre e WHERE %2 ORDER BY %1 COLLATE "
                              "NOCASE, e.IdEtre")
                   .arg(Cle(), Condition()));
    LierFiltre(q);
    Execute(q);
    QList<qint32> r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

int ModeleEtres::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : total_;
}

int ModeleEtres::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ModeleEtres::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NombreColonnes)
        return QString::fromUtf8(Titres[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

QVariant ModeleEtres::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= total_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Page* page = PageDe(index.row());
    const int r = index.row() % TaillePage;
    if (!page || r >= page->size())
        return {};
    return page->at(r).at(index.column());
}

// ---------------------------------------------------------------- events

ModeleEvenements::ModeleEvenements(TMdAstro& md, QObject* parent) : QAbstractTableModel(parent), md_(md) {}

void ModeleEvenements::Charger(qint32 idEtre)
{
    QList<Evenement> lignes;
    if (idEtre > 0) {
        QSqlQuery q(md_.Base());
        q.setForwardOnly(true);
        Prepare(q, QStringLiteral("SELECT Date, Evenement FROM EtreVie WHERE IdEtre = ? ORDER BY Date"));
        q.addBindValue(idEtre);
        Execute(q);
        while (q.next())
            lignes << Evenement{idEtre, LitHorodatage(q.value(0)), LitTexte(q.value(1))};
    }
    beginResetModel();
    idEtre_ = idEtre;
    lignes_ = std::move(lignes);
    Terminer();
    endResetModel();
}

void ModeleEvenements::Terminer()
{
    ligneEditee_ = -1;
    insertion_ = false;
    saisieDate_.clear();
    saisieTexte_.clear();
}

std::optional<Evenement> ModeleEvenements::Ligne(int ligne) const
{
    if (ligne < 0 || ligne >= lignes_.size() || (insertion_ && ligne == ligneEditee_))
        return std::nullopt;
    return lignes_.at(ligne);
}

int ModeleEvenements::LigneDe(const QDateTime& date) const
{
    for (int r = 0; r < lignes_.size(); ++r)
        if (!(insertion_ && r == ligneEditee_) && CompareHorodatages(lignes_.at(r).Date, date) == 0)
            return r;
    return -1;
}

int ModeleEvenements::Inserer(const Evenement& defaut)
{
    if (EnEdition() || idEtre_ <= 0)
        return -1;
    const int r = int(lignes_.size());
    beginInsertRows({}, r, r);
    lignes_ << Evenement{idEtre_, defaut.Date, defaut.Texte};
    ligneEditee_ = r;
    insertion_ = true;
    saisieDate_ = HorodatageRenseigne(defaut.Date) ? TexteDateHeureLong(defaut.Date) : QString();
    saisieTexte_ = defaut.Texte;
    endInsertRows();
    return r;
}

bool ModeleEvenements::Modifier(int ligne)
{
    if (EnEdition() || ligne < 0 || ligne >= lignes_.size())
        return false;
    ligneEditee_ = ligne;
    insertion_ = false;
    saisieDate_ = TexteDateHeureLong(lignes_.at(ligne).Date);
    saisieTexte_ = lignes_.at(ligne).Texte;
    emit dataChanged(index(ligne, 0), index(ligne, NombreColonnes - 1));
    return true;
}

void ModeleEvenements::Annuler()
{
    if (!EnEdition())
        return;
    const int r = ligneEditee_;
    if (insertion_) {
        beginRemoveRows({}, r, r);
        lignes_.removeAt(r);
        Terminer();
        endRemoveRows();
    } else {
        Terminer();
        emit dataChanged(index(r, 0), index(r, NombreColonnes - 1));
    }
}

void ModeleEvenements::Enregistrer(const QDateTime& date, const QString& texte)
{
    if (!EnEdition())
        return;
    TMdAstro::VerifieDate(date);
    if (insertion_) {
        md_.AjouteEvenement(Evenement{idEtre_, date, texte});
    } else {
        QSqlQuery q(md_.Base());
        Prepare(q, QStringLiteral("UPDATE EtreVie SET Date = ?, Evenement = ? WHERE IdEtre = ? AND Date = ?"));
        q.addBindValue(ValeurHorodatage(date));
        q.addBindValue(ValeurAlpha(texte, LongueurTexte));
        q.addBindValue(idEtre_);
        q.addBindValue(ValeurHorodatage(lignes_.at(ligneEditee_).Date));
        Execute(q);
    }
    Charger(idEtre_);
}

void ModeleEvenements::Supprimer(int ligne)
{
    const std::optional<Evenement> ev = Ligne(ligne);
    if (!ev || EnEdition())
        return;
    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("DELETE FROM EtreVie WHERE IdEtre = ? AND Date = ?"));
    q.addBindValue(idEtre_);
    q.addBindValue(ValeurHorodatage(ev->Date));
    Execute(q);
    Charger(idEtre_);
}

QDateTime ModeleEvenements::LireDate(const QString& texte)
{
    const QString t = texte.simplified();
    if (t.isEmpty())
        return {};
    for (const QString& f : {FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue(),
                             FormatDateCourte() + QStringLiteral(" HH:mm"), FormatDateCourte()}) {
        const QDateTime d = QLocale().toDateTime(t, f);
        if (d.isValid())
            return DateHeure(d.date(), d.time());
    }
    return {};
}

QString ModeleEvenements::FormatSaisie()
{
    return (FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue()).toLower();
}

int ModeleEvenements::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleEvenements::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ModeleEvenements::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lignes_.size())
        return {};
    const bool editee = index.row() == ligneEditee_;
    const Evenement& ev = lignes_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == ColDate)
            return editee ? saisieDate_ : TexteDateHeureLong(ev.Date);
        return editee ? saisieTexte_ : ev.Texte;
    case Qt::BackgroundRole:
        // The row being edited stands out; a date that cannot be read is marked.
        if (!editee)
            return {};
        if (index.column() == ColDate && !LireDate(saisieDate_).isValid())
            return QColor(255, 200, 200);
        return QColor(255, 255, 210);
    case Qt::ToolTipRole:
        if (editee && index.column() == ColDate)
            return QStringLiteral("Format : ") + FormatSaisie();
        return {};
    default:
        return {};
    }
}

QVariant ModeleEvenements::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    return section == ColDate ? QStringLiteral("Date") : QStringLiteral("Evénement");
}

Qt::ItemFlags ModeleEvenements::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.row() == ligneEditee_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeleEvenements::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() != ligneEditee_)
        return false;
    if (index.column() == ColDate)
        saisieDate_ = value.toString().trimmed();
    else
        saisieTexte_ = value.toString();
    emit dataChanged(index, index);
    return true;
}

} // namespace kelvarinth
