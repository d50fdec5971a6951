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
    return HorodatageRenseigne(t) ? t.toString(QString::fromLatin1(FormatDateGrille)) : QString();
}

std::optional<QDateTime> LitDateGrille(const QString& texte, bool* vide)
{
    QString t = texte;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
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
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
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
    ErreurJournal(QStringLiteral("[%1.%2] ").arg(classe_, QString::fromLatin1(methode)) + texte);
}

void CurseurGrille::DefinirLien(const QString& champ, const QVariant& valeur)
{
    if (EnEdition())
        Annuler();
    champLien_ = champ;
    valeurLien_ = valeur;
    lienActif_ = true;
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
    if (rowidCible != 0)
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == rowidCible)
                ligne_ = i;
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
    if (EnEdition())
        return tampon_.value(c);
    return ValeurLigne(ligne_, champ);
}

QVariant CurseurGrille::ValeurLigne(int ligne, const QString& champ) const
{
    const int c = Colonne(champ);
    if (c < 0 || ligne < 0 || ligne >= lignes_.size())
        return {};
    if (EnEdition() && ligne == ligne_)
        return tampon_.value(c);
    return lignes_[ligne].valeurs.value(c);
}

void CurseurGrille::DefinirAutorise(bool b)
{
    if (autorise_ == b)
        return;
    autorise_ = b;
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
    if (!EnEdition() && !Modifier())
        return false;
    QVariant v = valeur;
    if (champs_[c].genre == GenreChamp::Logique)
        v = valeur.toBool();
    else if (champs_[c].genre == GenreChamp::Nombre && !valeur.isNull())
        v = valeur.toDouble();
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
    bool ok = false;
    const QVariant v = Convertir(champs_[c], texte, &ok);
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
    if (EnEdition()) {
        const qint64 cibleRowid = lignes_[ligne].rowid;
        if (!Valider())
            return false;
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].rowid == cibleRowid)
                ligne = i;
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
    tampon_ = lignes_[ligne_].valeurs;
    DefinirEtat(Etat::Edition);
    return true;
}

bool CurseurGrille::Inserer()
{
    if (lectureSeule_ || !autorise_ || EnEdition())
        return false;
    if (lienActif_ && ValeurVide(valeurLien_))
        return false;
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
    if (lienActif_)
        l.valeurs[Colonne(champLien_)] = valeurLien_;
    beginInsertRows({}, ligne, ligne);
    lignes_.insert(ligne, l);
    endInsertRows();
    ligne_ = ligne;
    tampon_ = l.valeurs;
    etat_ = Etat::Insertion;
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

namespace {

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

} // namespace

bool CurseurGrille::Ecrire()
{
    const bool insertion = etat_ == Etat::Insertion;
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
            if (curseurModule_) {
                if (!md_.Poste(*curseurModule_, ecriture))
                    return false;
            } else {
                ecriture();
            }
        } catch (const ErreurBase& e) {
            if (e.nature() == NatureErreurBase::ViolationCle && md_.MessagesActifs() && !messageDoublon_.isEmpty())
                doublon = true;
            else if (e.nature() == NatureErreurBase::CleEtrangere && !MessageRegle(e).isEmpty())
                refus = MessageRegle(e);
            else
                throw;
        }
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
    Charger(rowid);
    return true;
}

bool CurseurGrille::Supprimer()
{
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
    const QVariant v = (EnEdition() && i.row() == ligne_) ? tampon_.value(i.column()) : lignes_[i.row()].valeurs.value(i.column());
    if (role == Qt::DisplayRole)
        return TexteValeur(c, v);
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
    if (i.row() != ligne_ && !AllerA(i.row()))
        return false;
    const ChampGrille& c = champs_[i.column()];
    if (value.typeId() == QMetaType::QString)
        return DefinirTexte(c.champ, value.toString());
    return DefinirValeur(c.champ, value);
}

} // namespace kelvarinth
