/*
 * Two Qt table models over the TMdAstro database. ModeleEtres shows the rows of ListeEtres: the
 * row count comes from one count query, and rows are fetched a page at a time and kept in a cache
 * that drops the least recently used page first. Changing the order or the filter resets the count
 * and the cache. ModeleEvenements holds every event of one IdEtre in memory and allows one edit at
 * a time. Inserer or Modifier opens the edit, setData fills text buffers, and then Enregistrer
 * writes to the table and reloads, or Annuler drops the edit.
 */
#include "shell/etres/etremodele.h"

#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "settings/journal.h"

#include <QColor>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>

namespace kelvarinth {

namespace {
// Champs and Titres are both indexed by the column number, so each needs at least NombreColonnes
// entries in the same order as the Col constants.
const char* const Champs[] = {"IdEtre",    "NomGroupe",    "Prenom",  "Nom",      "Pseudo",  "Sexe",      "TpsLegal",
                              "TpsUniversel", "NatPays", "NatVille", "RevPays", "RevVille", "JourJulien"};
const char* const Titres[] = {"N°",        "Classification", "Prénom", "Nom",      "Pseudo",      "Sexe",
                              "Heure légale", "Temps universel", "Pays natal", "Ville natale", "Pays actuel",
                              "Ville actuelle", "Jour julien"};
} // namespace

QString ModeleEtres::Champ(int colonne)
{
    // There is no bounds check, so colonne must be a valid column index.
    return QString::fromLatin1(Champs[colonne]);
}

ModeleEtres::ModeleEtres(TMdAstro& md, QObject* parent) : QAbstractTableModel(parent), md_(md) {}

ListeEtres ModeleEtres::Liste() const
{
    // A new list is built on each call from the current order and filter, so every query sees the
    // latest settings.
    return ListeEtres(md_, parNom_, filtre_);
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
    // The count is taken before beginResetModel, so a failing query leaves the model and its cache
    // as they were.
    const int total = Liste().Nombre();
    beginResetModel();
    total_ = total;
    // Cached pages belong to the old order or filter. usage_ holds page numbers from least to most
    // recently used.
    pages_.clear();
    usage_.clear();
    endResetModel();
}

const ModeleEtres::Page* ModeleEtres::PageDe(int ligne) const
{
    // With a TaillePage of 100, row 250 falls on page 2, at offset 50 inside that page.
    const int numero = ligne / TaillePage;
    if (auto it = pages_.constFind(numero); it != pages_.constEnd()) {
        // A cache hit moves the page to the back of usage_, so eviction always takes pages from
        // the front.
        usage_.removeOne(numero);
        usage_.append(numero);
        return &it.value();
    }
    Page page;
    try {
        const int debut = numero * TaillePage;
        // The last page stops at total_ rather than at a full page.
        const int fin = std::min(debut + TaillePage, total_);
        QSqlQuery q = Liste().Page(debut, fin, total_);
        // Dates and Julian days are formatted once here rather than at every paint.
        while (q.next()) {
            QList<QVariant> l;
            l.reserve(NombreColonnes);
            for (int c = 0; c < NombreColonnes; ++c) {
                const QVariant v = q.value(c);
                if (c == ColTpsLegal || c == ColTpsUniversel) {
                    const QDateTime t = LitHorodatage(v);
                    // An unset timestamp is shown as an empty cell.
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
        // A failed page is not cached, so data() returns an empty value and the page is read again
        // at the next paint.
        return nullptr;
    }
    // A few thousand rows kept: enough for the pages on screen and around them.
    constexpr int PagesGardees = 32;
    // The oldest pages are evicted before inserting, so the cache never holds more than
    // PagesGardees pages.
    while (usage_.size() >= PagesGardees)
        pages_.remove(usage_.takeFirst());
    usage_.append(numero);
    // The returned pointer points into pages_, so callers use it at once, before the cache changes
    // again.
    return &pages_.insert(numero, page).value();
}

qint32 ModeleEtres::Id(int ligne) const
{
    if (ligne < 0 || ligne >= total_)
        return 0;
    // Reading through data() loads the page if it is not yet cached.
    return data(index(ligne, ColIdEtre), Qt::EditRole).toInt();
}

int ModeleEtres::LigneDe(qint32 idEtre)
{
    // The database rank is checked against the loaded row, so a rank past total_, or one pointing
    // at a different IdEtre, gives -1.
    const std::optional<int> rang = Liste().Rang(idEtre);
    if (!rang)
        return -1;
    const int ligne = *rang;
    return ligne < total_ && Id(ligne) == idEtre ? ligne : -1;
}

int ModeleEtres::LigneCommencantPar(bool parNom, const QString& texte)
{
    // Switching the order resets the model, and the search then runs on the new order.
    if (parNom != parNom_)
        DefinirOrdre(parNom);
    // The count of entries sorting before texte is the row where texte would fall. That row is
    // returned only if its name really begins with texte.
    const int ligne = Liste().NombreAvant(texte);
    if (ligne < 0)
        return -1;
    if (ligne >= total_)
        return -1;
    const QString valeur = data(index(ligne, parNom ? ColNom : ColPrenom), Qt::EditRole).toString();
    return valeur.startsWith(texte, Qt::CaseInsensitive) ? ligne : -1;
}

QList<qint32> ModeleEtres::Ids() const
{
    return Liste().Ids();
}

int ModeleEtres::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table, so no index has children.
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
    // Only the display and edit roles read rows, so other roles never trigger a page load.
    if (!index.isValid() || index.row() >= total_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Page* page = PageDe(index.row());
    const int r = index.row() % TaillePage;
    // A page can be shorter than expected if rows disappeared after the count was taken.
    if (!page || r >= page->size())
        return {};
    return page->at(r).at(index.column());
}

// ---------------------------------------------------------------- events

ModeleEvenements::ModeleEvenements(TMdAstro& md, QObject* parent) : QAbstractTableModel(parent), md_(md) {}

// An idEtre of zero or less gives an empty list. The rows are read before the reset, so a failed
// read leaves the model unchanged. Terminer drops any edit in progress.
void ModeleEvenements::Charger(qint32 idEtre)
{
    QList<Evenement> lignes;
    if (idEtre > 0)
        lignes = dateDesc_ ? TableEvenements(md_).ListeDateDesc(idEtre) : TableEvenements(md_).Liste(idEtre);
    beginResetModel();
    idEtre_ = idEtre;
    lignes_ = std::move(lignes);
    Terminer();
    endResetModel();
}

void ModeleEvenements::DefinirOrdreDateDesc(bool dateDesc)
{
    const bool avant = dateDesc_;
    dateDesc_ = dateDesc;
    try {
        Charger(idEtre_);
    } catch (...) {
        dateDesc_ = avant;
        throw;
    }
}

void ModeleEvenements::Terminer()
{
    // A value of -1 means no row is being edited.
    ligneEditee_ = -1;
    insertion_ = false;
    saisieDate_.clear();
    saisieTexte_.clear();
}

std::optional<Evenement> ModeleEvenements::Ligne(int ligne) const
{
    // The row added by Inserer is not a stored event yet, so it is hidden here.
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
    // Only one edit is allowed at a time, and a new row needs a loaded IdEtre.
    if (EnEdition() || idEtre_ <= 0)
        return -1;
    const int r = int(lignes_.size());
    beginInsertRows({}, r, r);
    // The new row goes at the end whatever the order. The reload after Enregistrer moves it to its
    // sorted place.
    lignes_ << Evenement{idEtre_, defaut.Date, defaut.Texte};
    ligneEditee_ = r;
    insertion_ = true;
    // An unset default date gives empty entry text, which data() then shows in red.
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
    // The row is repainted so that its edit background and buffers appear.
    emit dataChanged(index(ligne, 0), index(ligne, NombreColonnes - 1));
    return true;
}

void ModeleEvenements::Annuler()
{
    if (!EnEdition())
        return;
    const int r = ligneEditee_;
    // An inserted row is removed from the list, while a modified row is simply repainted with its
    // stored values.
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
        // The stored row is found by its old date, which is passed along with the new values.
        TableEvenements(md_).Modifie(idEtre_, lignes_.at(ligneEditee_).Date, date, texte);
    }
    // The reload also ends the edit through Terminer, and it places the row in sorted order.
    Charger(idEtre_);
}

void ModeleEvenements::Supprimer(int ligne)
{
    const std::optional<Evenement> ev = Ligne(ligne);
    // This does nothing during an edit or on the row added by Inserer.
    if (!ev || EnEdition())
        return;
    TableEvenements(md_).Supprime(idEtre_, ev->Date);
    Charger(idEtre_);
}

QDateTime ModeleEvenements::LireDate(const QString& texte)
{
    const QString t = texte.simplified();
    if (t.isEmpty())
        return {};
    // The formats are tried from most to least precise. For example, a date typed without a time
    // matches only the third format.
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
    // The format is lowercased for the tooltip shown while editing the date.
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
    // When no edit is open, ligneEditee_ is -1 and matches no row.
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
        // An unreadable date is shown in red, and the rest of the edited row in pale yellow.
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
    // Every section other than ColDate gets the event title.
    return section == ColDate ? QStringLiteral("Date") : QStringLiteral("Evénement");
}

Qt::ItemFlags ModeleEvenements::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the edited row is editable, so views open editors only there.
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
