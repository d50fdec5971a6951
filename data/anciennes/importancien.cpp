/*
 * Imports the older person and place files into the database through TMdAstro and returns a
 * BilanImportAncien that counts what was read, added, skipped and refused and keeps the messages
 * for the user. ImporteFichier reads consecutive fixed-size records from one .coo, .co2 or .vi2
 * file; ImporteDossierVetera reads the first record of each file in a folder. Both turn the data
 * module's messages off with MessagesCoupes and group additions into transactions through Lots, so
 * a stop or error keeps what was already committed, and Termine commits the last batch. The
 * callbacks in SuiviImportAncien are each optional: arret is polled before every record or file,
 * while progression and avertissement report along the way.
 */
#include "data/anciennes/importancien.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace kelvarinth {

namespace {

// Records posted under one transaction: a disk sync per batch, not per person.
constexpr int TailleLot = 200;

// The data module's messages off for the import, back as they were afterwards.
class MessagesCoupes {
public:
    // The state is read before disabling, so the destructor turns messages back on only if they
    // were on; a module that was already silent stays silent.
    explicit MessagesCoupes(TMdAstro& md) : md_(md), actifs_(md.MessagesActifs()) { md_.DesactiveMessages(); }
    ~MessagesCoupes()
    {
        if (actifs_)
            md_.ActiveMessages();
    }
    // No copies, so the restore happens once.
    MessagesCoupes(const MessagesCoupes&) = delete;
    MessagesCoupes& operator=(const MessagesCoupes&) = delete;

private:
    TMdAstro& md_;
    bool actifs_;
};

// Batches of posts; what was committed stays when the import stops.
class Lots {
public:
    explicit Lots(TMdAstro& md) : md_(md) {}
    // Opens a transaction only when none is open, so consecutive adds share it.
    void Avant()
    {
        if (!t_)
            t_.emplace(md_);
    }
    void Apres()
    {
        // n_ counts adds that returned, whether true or false; every 200th commits and the next
        // Avant opens a new one. After 450 such adds, two batches are committed and 50 wait for
        // Termine.
        if (++n_ % TailleLot == 0)
            Valide();
    }
    // With no open transaction this does nothing, so a second call has no effect.
    void Valide()
    {
        if (t_) {
            t_->Valide();
            t_.reset();
        }
    }

private:
    TMdAstro& md_;
    std::optional<TMdAstro::Transaction> t_;
    qint64 n_ = 0;
};

// Country code by name, case ignored.
QHash<QString, QString> PaysParNom(TMdAstro& md)
{
    // Names are trimmed and case-folded, and empty ones are left out; rows come in IdPays order
    // and later duplicates are not inserted, so the lowest IdPays wins a shared name.
    QHash<QString, QString> r;
    QSqlQuery q(md.Base());
    q.setForwardOnly(true);
    Prepare(q, QStringLiteral("SELECT IdPays, Nom FROM Pays ORDER BY IdPays"));
    Execute(q);
    while (q.next()) {
        const QString nom = LitTexte(q.value(1)).trimmed().toCaseFolded();
        if (!nom.isEmpty() && !r.contains(nom))
            r.insert(nom, LitTexte(q.value(0)));
    }
    return r;
}

QString Inconnu()
{
    // The country code given when a country is absent or matches no local name.
    return QStringLiteral("????");
}

// A new person (defaults first) with the fields of an old record.
Etre EtreDepuis(const TMdAstro& md, const PersonneAncienne& p, std::optional<qint32> idGroupe)
{
    // Starts from NouvelEtre, so fields not copied here keep the module's defaults; the country
    // codes are set by the callers.
    Etre e = md.NouvelEtre();
    e.Nom = p.Nom;
    e.Prenom = p.Prenom;
    e.Pseudo = p.Pseudo;
    e.TpsUniversel = p.TpsUniversel;
    e.TpsLegal = p.TpsLegal;
    e.NatVille = p.NatVille;
    e.RevVille = p.RevVille;
    e.NatLatitude = p.NatLatitude;
    e.NatLongitude = p.NatLongitude;
    e.NatLatNord = p.NatLatNord;
    e.NatLongEst = p.NatLongEst;
    e.RevLatitude = p.RevLatitude;
    e.RevLongitude = p.RevLongitude;
    e.RevLatNord = p.RevLatNord;
    e.RevLongEst = p.RevLongEst;
    e.Commentaire = p.Commentaire;
    e.IdGroupe = idGroupe;
    return e;
}

} // namespace

QString TexteLignesIgnorees(qint64 n)
{
    return QString::number(n) + QStringLiteral(" lignes ont été ignorées pendant l'importation.");
}

namespace {

// The last batch committed, and the closing lines.
void Termine(BilanImportAncien& b, Lots& lots, const QString& prefixe)
{
    // A failed last commit becomes the result's erreur, yet the closing messages are still added.
    try {
        lots.Valide();
    } catch (const ErreurBase& e) {
        b.erreur = e.texte();
        b.messages << e.texte();
        EcrireJournal(prefixe + QLatin1Char(' ') + e.texte());
    }
    b.messages << QStringLiteral("Importation terminée");
    if (b.ignores > 0)
        b.messages << TexteLignesIgnorees(b.ignores);
}

} // namespace

QString ImportAncien::Classe(GenreAncien genre)
{
    // These names serve here only to build the journal prefix.
    switch (genre) {
    case GenreAncien::Coo:
        return QStringLiteral("TFmImportCooDosV5");
    case GenreAncien::Co2:
        return QStringLiteral("TFmImportCoordOrvel6");
    case GenreAncien::Vi2:
        return QStringLiteral("TFmImportLieuOrvel6");
    case GenreAncien::Vetera:
        return QStringLiteral("TFmImportCoordVetera");
    }
    return {};
}

BilanImportAncien ImportAncien::ImporteFichier(GenreAncien genre, const QString& chemin, std::optional<qint32> idGroupe,
                                               const QString& idPays, const SuiviImportAncien& suivi)
{
    BilanImportAncien b;
    const QString prefixe = QLatin1Char('[') + Classe(genre) + QStringLiteral(".BtnImporterClick]");
    const bool lieux = genre == GenreAncien::Vi2;
    // Any kind other than Coo and Co2 takes the .vi2 record size.
    const int taille = genre == GenreAncien::Coo ? TailleCoo : genre == GenreAncien::Co2 ? TailleCo2 : TailleVi2;
    const QString natif = QDir::toNativeSeparators(chemin);

    QFile f(chemin);
    // A folder or a missing path fails the same way as an unreadable file.
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        EcrireJournal(prefixe + (lieux ? QStringLiteral(" Erreur d'accès au fichier DOS :\n") : QStringLiteral(" Erreur d'accès au fichier :\n"))
                      + natif);
        b.erreur = QStringLiteral("Erreur d'accès au fichier :\n") + natif;
        b.messages << b.erreur;
        return b;
    }
    const qint64 total = f.size();
    // An empty file is not an error: vide is set instead of erreur, and nothing is silenced or
    // committed.
    if (total == 0) {
        b.vide = lieux ? QStringLiteral("Fichier vide, aucune ville trouvée!") : QStringLiteral("Fichier vide, aucune coordonnée trouvée!");
        b.messages << b.vide;
        return b;
    }

    MessagesCoupes coupes(md_);
    Lots lots(md_);
    // The country table is loaded only for .co2, the one format here with country names.
    const QHash<QString, QString> pays = genre == GenreAncien::Co2 ? PaysParNom(md_) : QHash<QString, QString>();
    // Each refusal passes through here: it counts one ignored record, writes the journal with the
    // prefix, keeps the message and forwards it.
    auto refuse = [&](const QString& journal, const QString& avertissement) {
        ++b.ignores;
        EcrireJournal(prefixe + QLatin1Char(' ') + journal);
        b.messages << avertissement;
        if (suivi.avertissement)
            suivi.avertissement(avertissement);
    };

    qint64 fait = 0;
    // The loop ends at the end of the file, on a stop request, on an empty read, or after refusing
    // a truncated last record.
    while (fait < total) {
        if (suivi.arret && suivi.arret()) {
            b.arrete = true;
            break;
        }
        const QByteArray octets = f.read(taille);
        if (octets.isEmpty())
            break;
        // fait counts bytes, so progression is in bytes out of total: a 1000-byte .vi2 file
        // reports 42, 84 and so on up to 966, and its last 34 bytes are refused as incomplete.
        fait += octets.size();
        ++b.lus;
        if (octets.size() < taille) {
            // A record cut short at the end of the file.
            const QString t = QStringLiteral("Enregistrement %1 incomplet en fin de fichier: %2 octets au lieu de %3.")
                                  .arg(b.lus)
                                  .arg(octets.size())
                                  .arg(taille);
            refuse(t, t);
            if (suivi.progression)
                suivi.progression(fait, total, QString());
            break;
        }

        if (lieux) {
            const LieuAncien v = LitVi2(octets.constData());
            if (suivi.progression)
                suivi.progression(fait, total, v.Nom);
            // Deleted places are counted as skipped with no message, before their notes or refusal
            // are looked at.
            if (v.supprime) {
                ++b.sautes;
                continue;
            }
            for (const QString& n : v.notes)
                b.messages << v.Nom + QStringLiteral(": ") + n;
            if (!v.refus.isEmpty()) {
                refuse(QStringLiteral("Erreur pendant l'importation de ") + v.Nom + QStringLiteral(":\n") + v.refus,
                       QStringLiteral("Erreur pendant l'importation:\n") + v.refus);
                continue;
            }
            Lieu l = md_.NouveauLieu();
            l.Nom = v.Nom;
            l.Latitude = v.Latitude;
            l.Longitude = v.Longitude;
            l.LatNord = v.LatNord;
            l.LongEst = v.LongEst;
            l.IdPays = idPays;
            // A place for which AjouteLieu returns false is neither counted nor reported; on an
            // exception, Apres is skipped.
            try {
                lots.Avant();
                if (md_.AjouteLieu(l))
                    ++b.ajoutes;
                lots.Apres();
            } catch (const ErreurBase& e) {
                refuse(QStringLiteral("Erreur pendant l'importation de ") + v.Nom + QStringLiteral(":\n") + e.texte(),
                       QStringLiteral("Erreur pendant l'importation:\n") + e.texte());
            }
            continue;
        }

        PersonneAncienne p = genre == GenreAncien::Coo ? LitCoo(octets.constData()) : LitCo2(octets.constData());
        if (suivi.progression)
            suivi.progression(fait, total, p.Prenom + QLatin1Char(' ') + p.Nom);
        if (!p.enUsage) {
            ++b.sautes;
            continue;
        }
        // Other versions are counted apart, not as ignored, though they are still logged and
        // reported.
        if (genre == GenreAncien::Co2 && p.version != 3) {
            ++b.autresVersions;
            const QString t = QStringLiteral("Version de coordonnées différente d'Kelvarinth v6.\nversion coord.: ")
                + QString::number(p.version) + QStringLiteral("\n") + QStringLiteral("Cette ligne de coordonnées est ignorée.")
                + QStringLiteral("\n") + p.Nom.left(25) + QLatin1Char(' ') + p.Prenom.left(25);
            EcrireJournal(prefixe + QLatin1Char(' ') + t);
            b.messages << t;
            if (suivi.avertissement)
                suivi.avertissement(t);
            continue;
        }
        const QString qui = genre == GenreAncien::Coo ? p.Prenom + QLatin1Char(' ') + p.Nom
                                                      : p.Prenom + QLatin1Char(' ') + p.Nom + QLatin1Char(' ') + p.Pseudo;
        for (const QString& n : p.notes)
            b.messages << qui + QStringLiteral(": ") + n;
        if (!p.refus.isEmpty()) {
            const QString t = QStringLiteral("Erreur pendant l'importation de: ") + qui + QLatin1Char('\n') + p.refus;
            refuse(t, t);
            continue;
        }
        Etre e = EtreDepuis(md_, p, idGroupe);
        if (genre == GenreAncien::Coo) {
            e.NatPaysCode = e.RevPaysCode = Inconnu();
        } else {
            // A country no local country bears keeps its name in the comment.
            auto code = [&](const QString& nom, const char* libelle) {
                if (nom.isEmpty())
                    return Inconnu();
                const auto it = pays.constFind(nom.toCaseFolded());
                if (it != pays.cend())
                    return *it;
                if (!e.Commentaire.isEmpty() && !e.Commentaire.endsWith(QLatin1Char('\n')))
                    e.Commentaire += QLatin1Char('\n');
                e.Commentaire += QString::fromUtf8(libelle) + nom + QLatin1Char('\n');
                return Inconnu();
            };
            e.NatPaysCode = code(p.NatPays, "Pays de naissance : ");
            e.RevPaysCode = code(p.RevPays, "Pays actuel : ");
        }
        // A false return and an exception are both refusals; Apres runs only when AjouteEtre
        // returns.
        try {
            lots.Avant();
            if (md_.AjouteEtre(e))
                ++b.ajoutes;
            else
                refuse(QStringLiteral("Erreur pendant l'importation de: ") + qui + QStringLiteral("\nenregistrement refusé"),
                       QStringLiteral("Erreur pendant l'importation de: ") + qui + QStringLiteral("\nenregistrement refusé"));
            lots.Apres();
        } catch (const ErreurBase& err) {
            const QString t = QStringLiteral("Erreur pendant l'importation de: ") + qui + QLatin1Char('\n') + err.texte();
            refuse(t, t);
        }
    }
    Termine(b, lots, prefixe);
    return b;
}

BilanImportAncien ImportAncien::ImporteDossierVetera(const QString& dossier, std::optional<qint32> idGroupe,
                                                     const SuiviImportAncien& suivi)
{
    BilanImportAncien b;
    const QString prefixe = QStringLiteral("[TFmImportCoordVetera.BtnImporterClick]");
    QDir d(dossier);
    if (!d.exists()) {
        b.erreur = QStringLiteral("Erreur d'accès au fichier :\n") + QDir::toNativeSeparators(dossier);
        EcrireJournal(prefixe + QStringLiteral(" Erreur d'accès au fichier :\n") + QDir::toNativeSeparators(dossier));
        b.messages << b.erreur;
        return b;
    }
    // Sorted by name; dot-files are dropped below even though the filter takes hidden files.
    const QFileInfoList fichiers = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QFileInfoList retenus;
    for (const QFileInfo& i : fichiers)
        if (!i.fileName().startsWith(QLatin1Char('.')))
            retenus << i;

    MessagesCoupes coupes(md_);
    Lots lots(md_);
    auto signale = [&](const QString& journal, const QString& avertissement) {
        EcrireJournal(prefixe + QLatin1Char(' ') + journal);
        b.messages << avertissement;
        if (suivi.avertissement)
            suivi.avertissement(avertissement);
    };
    qint64 n = 0;
    for (const QFileInfo& i : retenus) {
        if (suivi.arret && suivi.arret()) {
            b.arrete = true;
            break;
        }
        // n counts files tried, unreadable ones included, so progression reports files out of the
        // kept list, not bytes.
        ++n;
        const QString chemin = QDir::toNativeSeparators(i.absoluteFilePath());
        QFile f(i.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            EcrireJournal(prefixe + QStringLiteral(" Erreur d'accès au fichier :\n") + chemin);
            b.messages << QStringLiteral("Erreur d'accès au fichier :\n") + chemin;
            // An unreadable file counts as not recognised and is not counted in lus.
            ++b.nonReconnus;
            if (suivi.avertissement)
                suivi.avertissement(QStringLiteral("Erreur d'accès au fichier :\n") + chemin);
            continue;
        }
        // Only the first 68 bytes are read; anything after them in the file is not used.
        const QByteArray octets = f.read(TailleVetera);
        f.close();
        if (suivi.progression)
            suivi.progression(n, retenus.size(), i.fileName());
        // An empty file gives a message only: it counts in neither lus, ignores nor nonReconnus.
        if (octets.isEmpty()) {
            b.messages << QLatin1Char('"') + chemin + QStringLiteral("\" Fichier vide, aucune coordonnée trouvée!");
            continue;
        }
        ++b.lus;
        const EtatVetera etat = EtatFichierVetera(octets);
        // A file shorter than a record arrives here as NonReconnu.
        if (etat != EtatVetera::Reconnu) {
            ++b.nonReconnus;
            const QString raison = etat == EtatVetera::NonReconnu ? QStringLiteral("Ce fichier n'est pas reconnu comme un fichier coordonnées!")
                                                                 : QStringLiteral("Version du fichier coordonnée inconnue!");
            const QString t = QStringLiteral("Erreur pendant l'importation de: \n") + chemin + QLatin1Char('\n') + raison;
            signale(t, t);
            continue;
        }
        const PersonneAncienne p = LitVetera(octets.constData());
        const QString qui = p.Prenom + QLatin1Char(' ') + p.Nom;
        if (!p.refus.isEmpty()) {
            // Unlike refuse in ImporteFichier, signale does not count, so each refusal here counts
            // itself.
            ++b.ignores;
            const QString t = QStringLiteral("Erreur pendant l'importation de: ") + qui + QLatin1Char('\n') + p.refus;
            signale(t, t);
            continue;
        }
        Etre e = EtreDepuis(md_, p, idGroupe);
        e.NatPaysCode = e.RevPaysCode = Inconnu();
        try {
            lots.Avant();
            if (md_.AjouteEtre(e)) {
                ++b.ajoutes;
            } else {
                ++b.ignores;
                const QString t = QStringLiteral("Erreur pendant l'importation de: ") + qui + QStringLiteral("\nenregistrement refusé");
                signale(t, t);
            }
            lots.Apres();
        } catch (const ErreurBase& err) {
            ++b.ignores;
            const QString t = QStringLiteral("Erreur pendant l'importation de: ") + qui + QLatin1Char('\n') + err.texte();
            signale(t, t);
        }
    }
    Termine(b, lots, prefixe);
    return b;
}

} // namespace kelvarinth
