/*
 * Cleans the Lieu table in one call to Nettoie. It first takes a new run number from the settings
 * and clears PasExport on every place. It then normalises each name in passes over the places not
 * yet written, and each write sets PasExport to 1. When duplicates are requested, it marks every
 * place again, loads them all in name order, unmarks and collects the nearby later copies that
 * have no note, and deletes those rows after confirmation. Writes are grouped into transactions of
 * TailleLot rows. The TMdAstro messages are switched off for the whole run and switched back on by
 * a guard.
 */
#include "data/maintenance/nettoyagelieux.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/nomsreglages.h"

#include <QSqlQuery>

#include <cstdlib>
#include <optional>
#include <vector>

namespace kelvarinth {

namespace {

// Prefix of every journal line of the cleaning; Journal joins it to the text.
const char Prefixe[] = "[TFmNettoieLieux.BtnNettoyerClick]\n";

// Writes in batches: one disk sync per few hundred places.
constexpr int TailleLot = 500;

// One place loaded for the duplicate search, holding the raw coordinate texts compared by Minutes
// and Proches.
struct LieuNettoye {
    qint64 rowid = 0;
    QString nom, latitude, longitude, note, pays;
    bool latNord = true, longEst = true;
};

// A coordinate in minutes of arc; nothing when it is not digits.
std::optional<int> Minutes(const QString& s, int chiffresDegres)
{
    // Degrees are the first chiffresDegres characters and minutes the rest. The size check
    // requires exactly two minute digits: with 2 degree digits, "4530" gives 45*60+30 = 2730, and
    // with 3 degree digits, "00530" gives 330.
    bool ok1 = false, ok2 = false;
    const int d = s.left(chiffresDegres).toInt(&ok1);
    const int m = s.mid(chiffresDegres).toInt(&ok2);
    if (!ok1 || !ok2 || s.size() != chiffresDegres + 2)
        return std::nullopt;
    return d * 60 + m;
}

bool Proches(const LieuNettoye& a, const LieuNettoye& b)
{
    // Latitudes have two degree digits and longitudes three.
    const auto la = Minutes(a.latitude, 2), lb = Minutes(b.latitude, 2);
    const auto oa = Minutes(a.longitude, 3), ob = Minutes(b.longitude, 3);
    // A place whose coordinate is not digits is never a duplicate.
    if (!la || !lb || !oa || !ob)
        return false;
    // The bound is inclusive: 4530 and 4545 differ by 15 minutes and count as near, while 4530 and
    // 4546 do not.
    return std::abs(*la - *lb) <= ToleranceDoublonMinutes && std::abs(*oa - *ob) <= ToleranceDoublonMinutes;
}

void Journal(const QString& texte)
{
    EcrireJournal(QString::fromLatin1(Prefixe) + texte);
}

} // namespace

QString NomAvecNumero(const QString& nom, int numero)
{
    // For run 12 the suffix is "_12". The name is cut to 40 - 3 = 37 characters, and trailing
    // spaces are trimmed before the suffix goes on.
    const QString suffixe = QLatin1Char('_') + QString::number(numero);
    // qMax keeps the cut at zero characters if the suffix ever exceeds the length. The trim can
    // make the result shorter than 40 characters.
    return nom.left(qMax<qsizetype>(0, LongueurNomLieu - suffixe.size())).trimmed() + suffixe;
}

BilanNettoyage NettoyageLieux::Nettoie(bool avecDoublons, const SuiviNettoyage& suivi)
{
    BilanNettoyage b;
    // Each callback of suivi is optional, and these wrappers call it only when it is set.
    auto phase = [&](const char* texte) {
        if (suivi.phase)
            suivi.phase(QString::fromUtf8(texte));
    };
    auto progression = [&](qint64 fait, qint64 total, const QString& ligne) {
        if (suivi.progression)
            suivi.progression(fait, total, ligne);
    };
    // The stop is latched: once the callback has returned true, b.arrete stays set and the
    // callback is not asked again.
    auto arret = [&] {
        if (!b.arrete && suivi.arret && suivi.arret())
            b.arrete = true;
        return b.arrete;
    };
    const bool messages = md_.MessagesActifs();
    md_.DesactiveMessages();
    // Restores the messages on every exit, including an exception. It restores them only if they
    // were on before the run.
    struct Retablit {
        TMdAstro& md;
        bool actifs;
        ~Retablit()
        {
            if (actifs)
                md.ActiveMessages();
        }
    } retablit{md_, messages};

    // 1. The run's number.
    const TFmReg reg;
    // The number is read, incremented and written back before any work, so every call gets a new
    // number even if it fails later. With no stored value the first run is 1.
    b.numero = reg.LireEntier(reg::CleRacine, reg::IdNettoyage, 0) + 1;
    reg.EcrireEntier(reg::CleRacine, reg::IdNettoyage, b.numero);

    QSqlQuery q(md_.Base());
    Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu"));
    Execute(q);
    // An empty result gives 0.
    b.lieux = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();

    // 2. Every mark cleared.
    phase("Préparation à la vérification des noms");
    // If this reset fails, the error is counted and the run goes on. Any rows still at PasExport =
    // 1 are then skipped by the name passes below.
    try {
        TMdAstro::Transaction t(md_);
        Prepare(q, QStringLiteral("UPDATE Lieu SET PasExport = 0 WHERE PasExport IS NOT 0"));
        Execute(q);
        t.Valide();
    } catch (const ErreurBase& e) {
        ++b.erreurs;
        Journal(QStringLiteral("Erreur lors de reset PasExport avant correction: ") + e.texte());
    }

    // 3. Names normalised, pass after pass until one changes nothing.
    phase("vérification des noms");
    QString derniere;
    // Each pass rereads only the rows not written yet, so a later pass retries rows whose write
    // failed. The loop also ends on a stop.
    for (bool change = true; change && !arret();) {
        change = false;
        std::vector<std::pair<qint64, QString>> aVoir;
        // The ids and names are collected first and the result is closed before any update, so the
        // writes do not run while the SELECT is still open.
        Prepare(q, QStringLiteral("SELECT rowid, Nom FROM Lieu WHERE PasExport IS NOT 1 ORDER BY Nom, Latitude, Longitude, LatNord, LongEst"));
        Execute(q);
        while (q.next())
            aVoir.emplace_back(q.value(0).toLongLong(), LitTexte(q.value(1)));
        q.finish();
        // The transaction is opened lazily and committed every TailleLot rows. With 1200 rows it
        // commits at 500 and 1000, and the last 200 rows are committed after the loop.
        std::optional<TMdAstro::Transaction> lot;
        qint64 fait = 0;
        for (const auto& [rowid, ancien] : aVoir) {
            if (arret())
                break;
            if (!lot)
                lot.emplace(md_);
            // The name is uppercased before it is normalised. It is written even when it is
            // unchanged, so that PasExport = 1 marks the row as done.
            const QString nouveau = NormaliseNomNettoyage(ancien.toUpper());
            auto ecrit = [&](const QString& nom) {
                QSqlQuery u(md_.Base());
                Prepare(u, QStringLiteral("UPDATE Lieu SET Nom = ?, PasExport = 1 WHERE rowid = ?"));
                u.addBindValue(ValeurAlpha(nom, LongueurNomLieu));
                u.addBindValue(rowid);
                Execute(u);
            };
            try {
                ecrit(nouveau);
                if (nouveau != ancien) {
                    ++b.corrections;
                    change = true;
                    derniere = ancien + QStringLiteral(" => ") + nouveau;
                    Journal(QStringLiteral("Correction niv 1 de: ") + ancien + QStringLiteral(" => ") + nouveau);
                }
            } catch (const ErreurBase& e) {
                // A key violation means the normalised name is already taken, and the write is
                // tried again with the numbered name. Any other error is counted and leaves the
                // row unmarked.
                if (e.nature() != NatureErreurBase::ViolationCle) {
                    ++b.erreurs;
                    Journal(QStringLiteral("Erreur pendant la correction de: ") + ancien + QStringLiteral(" Erreur: ") + e.texte());
                } else {
                    // Run 7 turns "PARIS" into "PARIS_7".
                    const QString numerote = NomAvecNumero(nouveau, b.numero);
                    try {
                        ecrit(numerote);
                        ++b.corrections;
                        change = true;
                        derniere = ancien + QStringLiteral(" => ") + numerote;
                        Journal(QStringLiteral("Correction niv 2 de: ") + ancien + QStringLiteral(" => ") + numerote);
                    } catch (const ErreurBase& e2) {
                        ++b.erreurs;
                        Journal(QStringLiteral("Erreur pendant l'ajout de \"_\" au nom: ") + nouveau + QStringLiteral(" Erreur: ")
                                + e2.texte());
                    }
                }
            }
            ++fait;
            // A batch cut short by a stop is committed after the loop, so the rows written so far
            // are kept.
            if (fait % TailleLot == 0) {
                lot->Valide();
                lot.reset();
            }
            // The total is the number of rows of this pass, not of the table.
            progression(fait, qint64(aVoir.size()),
                        derniere.isEmpty() ? QString::number(b.corrections) + QStringLiteral(" corrections.")
                                           : QString::number(b.corrections) + QStringLiteral(" corrections. Dernière: ") + derniere);
        }
        if (lot)
            lot->Valide();
        // A pass whose only changes failed changes nothing: the loop ends.
    }

    // The duplicate search is skipped when the name passes were stopped.
    if (avecDoublons && !b.arrete) {
        // 4a. Every place marked.
        phase("Préparation à la recherche des doublons");
        try {
            TMdAstro::Transaction t(md_);
            // Every place is set to 1 here, and step 4b sets to 0 only the duplicates it collects.
            // After the run, PasExport = 0 therefore identifies the duplicates chosen for
            // deletion.
            Prepare(q, QStringLiteral("UPDATE Lieu SET PasExport = 1 WHERE PasExport IS NOT 1"));
            Execute(q);
            t.Valide();
        } catch (const ErreurBase& e) {
            ++b.erreurs;
            Journal(QStringLiteral("Erreur lors de reset PasExport avant traitement doublons: ") + e.texte());
        }

        // 4b. Nearby places of the same name and country: the later ones are unmarked.
        phase("recherche de proximité et marquage");
        std::vector<LieuNettoye> lieux;
        // Sorting by name puts places of the same name next to each other, which lets the inner
        // loop stop at the first different name.
        Prepare(q, QStringLiteral("SELECT rowid, Nom, Latitude, Longitude, LatNord, LongEst, Note, IdPays FROM Lieu "
                                  "ORDER BY Nom, Latitude, Longitude, LatNord, LongEst"));
        Execute(q);
        while (q.next()) {
            LieuNettoye l;
            l.rowid = q.value(0).toLongLong();
            l.nom = LitTexte(q.value(1));
            l.latitude = LitTexte(q.value(2));
            l.longitude = LitTexte(q.value(3));
            l.latNord = LitLogique(q.value(4));
            l.longEst = LitLogique(q.value(5));
            l.note = LitTexte(q.value(6));
            l.pays = LitTexte(q.value(7));
            lieux.push_back(std::move(l));
        }
        q.finish();
        // Tracks in memory which places are still candidates. A place taken as a duplicate is
        // neither used as a reference A nor matched a second time.
        std::vector<bool> marque(lieux.size(), true);
        std::vector<qint64> retenus;
        std::optional<TMdAstro::Transaction> lot;
        qint64 ecrits = 0;
        for (std::size_t i = 0; i < lieux.size() && !arret(); ++i) {
            // Progress is reported before the skip, so the count reaches the total.
            progression(qint64(i + 1), qint64(lieux.size()), QStringLiteral("Nombre de doublons: ") + QString::number(b.doublons));
            if (!marque[i])
                continue;
            const LieuNettoye& a = lieux[i];
            // Only the places after A: of two duplicates the later one goes, and a note
            // on it keeps both.
            for (std::size_t j = i + 1; j < lieux.size() && lieux[j].nom == a.nom; ++j) {
                const LieuNettoye& c = lieux[j];
                if (!marque[j] || c.pays != a.pays || c.latNord != a.latNord || c.longEst != a.longEst)
                    continue;
                // Places whose coordinate texts are exactly equal are neither counted nor removed
                // by this search.
                if (c.latitude == a.latitude && c.longitude == a.longitude)
                    continue;
                if (!Proches(a, c))
                    continue;
                ++b.doublons;
                // A duplicate with a note is counted but not unmarked. It stays a candidate and
                // can serve as the reference for places after it.
                if (!c.note.isEmpty())
                    continue;
                try {
                    if (!lot)
                        lot.emplace(md_);
                    QSqlQuery u(md_.Base());
                    Prepare(u, QStringLiteral("UPDATE Lieu SET PasExport = 0 WHERE rowid = ?"));
                    u.addBindValue(c.rowid);
                    Execute(u);
                    // The in-memory mark is dropped only after the write succeeds. On an error the
                    // place stays a candidate and is not collected.
                    marque[j] = false;
                    retenus.push_back(c.rowid);
                    // Commits every TailleLot successful writes.
                    if (++ecrits % TailleLot == 0) {
                        lot->Valide();
                        lot.reset();
                    }
                } catch (const ErreurBase& e) {
                    ++b.erreurs;
                    Journal(QStringLiteral("Erreur lors du marquage du doublon: ") + c.nom + QStringLiteral(" Erreur: ") + e.texte());
                }
            }
        }
        // If the final commit fails, the error is counted, and that count cancels the deletion
        // below.
        if (lot) {
            try {
                lot->Valide();
            } catch (const ErreurBase& e) {
                ++b.erreurs;
                Journal(QStringLiteral("Erreur lors du marquage des doublons: ") + e.texte());
            }
            lot.reset();
        }

        // 4c. Only the duplicates collected above go, and only after a whole marking.
        phase("suppression des doublons retenus");
        b.retenus = qint64(retenus.size());
        progression(0, b.retenus, QStringLiteral("Nombre de doublons retenus: ") + QString::number(b.retenus));
        // Nothing is deleted after a stop or after any error of the run, including errors of the
        // name passes.
        if (b.arrete || b.erreurs > 0) {
            b.suppressionAnnulee = true;
            Journal(QStringLiteral("Suppression des doublons annulée: ")
                    + (b.arrete ? QStringLiteral("nettoyage interrompu.") : QStringLiteral("erreur pendant le marquage.")));
        } else if (retenus.empty()) {
            if (suivi.information)
                suivi.information(QStringLiteral("Il n'y a aucun doublon de retenu à supprimer.") + QLatin1Char(' ')
                                  + QStringLiteral("Ceux qui existent dans votre fichier de lieux contiennent des notes et ne sont pas "
                                                   "supprimés automatiquement"));
        } else if (suivi.confirmation && suivi.confirmation(QStringLiteral("Confirmez-vous la suppression des doublons retenus?"))) {
            TMdAstro::Transaction t(md_);
            QSqlQuery d(md_.Base());
            Prepare(d, QStringLiteral("DELETE FROM Lieu WHERE rowid = ?"));
            for (const qint64 rowid : retenus) {
                d.addBindValue(rowid);
                Execute(d);
                // A rowid that no longer exists adds 0, so supprimes can be lower than retenus.
                b.supprimes += d.numRowsAffected();
            }
            t.Valide();
        }
    }
    phase("nettoyage terminé.");
    return b;
}

} // namespace kelvarinth
