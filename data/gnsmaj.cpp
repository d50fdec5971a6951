/*
 * Rebuilds the place tables of the GNS database from source files, one per country of G_Pays,
 * named by NomFichierSourceGns inside dossierSource_. Importer walks the countries from index
 * premier, skips invalid codes and missing files, and hands each file to ImporterFichier. In one
 * write transaction, ImporterFichier drops and recreates the country's table, inserts every
 * accepted line, adds the order index and commits. On a cancel or an error it rolls back instead,
 * so the previous table stays. The shared etat_ carries the run's position to SurProgression, and
 * SurMessage receives the report lines. When deplacer_ is set, an imported file is moved into an
 * "old" subfolder.
 */
#include "data/gnsmaj.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnslecteur.h"
#include "data/gnsnoms.h"
#include "settings/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace kelvarinth {

namespace {

// Lines between two reports to the window (and two chances for its buttons).
constexpr qint64 PasProgression = 256;

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

void Exec(QSqlQuery& q, const QString& sql)
{
    // Turns a failed statement into the ErreurBase that ImporterFichier catches to roll back.
    if (!q.exec(sql))
        throw ErreurDepuis(q.lastError());
}

QString Guillemets(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// One ignored line in the log: where, why, and what the line held.
void JournaliseLigne(const QString& fichier, qint64 numero, const QString& raison, const QString& contenu)
{
    // The content is cut at 120 characters so that a long line does not flood the log.
    EcrireJournal(T("[TFmMajBaseGns.Importer] ") + Guillemets(fichier) + T(" ligne ") + QString::number(numero)
                  + T(" ignorée (") + raison + T("): ") + contenu.left(120));
}

QString RaisonNom(EtatNomGns e)
{
    switch (e) {
    case EtatNomGns::Vide:
        return T("nom vide");
    case EtatNomGns::TropLong:
        return T("nom de plus de 40 caractères");
    case EtatNomGns::CaractereRefuse:
        return T("caractère refusé dans le nom");
    case EtatNomGns::Accepte:
        break;
    }
    return QString();
}

} // namespace

TMajBaseGns::TMajBaseGns(QSqlDatabase db, QString dossierSource) : db_(std::move(db)), dossierSource_(std::move(dossierSource)) {}

void TMajBaseGns::Message(const QString& texte)
{
    if (SurMessage)
        SurMessage(texte);
}

void TMajBaseGns::Progression()
{
    // Called after etat_ is updated. The events hook is where stopper_ and annuler_ can change,
    // and an exception from either hook leaves through ImporterFichier's rethrow.
    if (SurProgression)
        SurProgression(etat_);
    if (SurEvenements)
        SurEvenements();
}

bool TMajBaseGns::DeplaceDansOld(const QString& fichier, const QString& dossierOld)
{
    const QString cible = QDir(dossierOld).filePath(QFileInfo(fichier).fileName());
    // An older copy in "old" is removed first, because a rename does not overwrite. If that
    // removal fails, the file stays where it is.
    if (QFileInfo::exists(cible) && !QFile::remove(cible))
        return false;
    if (QFile::rename(fichier, cible))
        return true;
    // Another device: copy, then remove the source.
    if (!QFile::copy(fichier, cible))
        return false;
    // After a successful copy, a failed removal returns false with the file in both folders.
    return QFile::remove(fichier);
}

std::vector<BilanFichierGns> TMajBaseGns::Importer(int premier)
{
    std::vector<BilanFichierGns> bilans;
    // A second call while a run is in progress, as from a hook that lets the interface run,
    // returns an empty list without touching the database.
    if (enCours_)
        return bilans;
    enCours_ = true;
    stopper_ = false;
    annuler_ = false;
    struct FinRun {
        bool& enCours;
        // Clears enCours_ on every way out, exceptions from the hooks included.
        ~FinRun() { enCours = false; }
    } fin{enCours_};

    QList<PaysGns> pays;
    try {
        pays = LitPaysGns(db_);
    } catch (const ErreurBase& e) {
        JournaliserErreur("TFmMajBaseGns.BtnImporterClick", e.texte());
        Message(TexteErreur("TFmMajBaseGns.BtnImporterClick", e.texte()));
        return bilans;
    }
    if (premier < 0)
        premier = 0;

    const QString dossierOld = QDir(dossierSource_).filePath(QStringLiteral("old"));
    // The folder is created only when moving is asked for; if it cannot be made, imported files
    // stay in place.
    const bool oldExiste = deplacer_ && QDir().mkpath(dossierOld);

    etat_ = EtatMajGns{};
    // Countries before premier are not counted: 5 countries with premier 2 give nbPays 3, and
    // etat_.pays then goes from 1 to 3.
    etat_.nbPays = int(pays.size()) - premier;
    for (qsizetype i = premier; i < pays.size(); ++i) {
        // Both flags are checked only between countries here. stopper_ lets the current file
        // finish, while annuler_ also breaks the line loop inside ImporterFichier.
        if (stopper_ || annuler_)
            break;
        const QString& code = pays[i].code;
        ++etat_.pays;
        etat_.code = code;
        etat_.ligne = etat_.nbLignes = etat_.ignorees = 0;
        etat_.nomLu.clear();
        Progression();
        if (!CodeGnsValide(code)) {
            const QString texte = T("Code pays GNS invalide: \"") + code + T("\"");
            JournaliserErreur("TFmMajBaseGns.BtnImporterClick", texte);
            Message(TexteErreur("TFmMajBaseGns.BtnImporterClick", texte));
            continue;
        }
        const QString fichier = QDir(dossierSource_).filePath(NomFichierSourceGns(code));
        // A country without a source file is skipped silently and gets no entry in the result.
        if (!QFileInfo::exists(fichier))
            continue;
        BilanFichierGns b = ImporterFichier(code, fichier);
        // Only a committed import moves its file; an error, a cancel or an unreadable file leaves
        // it in place for the next run.
        if (b.issue == BilanFichierGns::Issue::Importe) {
            if (deplacer_ && oldExiste) {
                if (DeplaceDansOld(fichier, dossierOld)) {
                    b.deplace = true;
                    Message(Guillemets(fichier) + T(" => ") + T("déplacé dans") + T(" \"\\old\"."));
                } else {
                    const QString texte = T("Impossible de déplacer le fichier ") + Guillemets(fichier) + T(" dans ")
                        + Guillemets(dossierOld);
                    JournaliserErreur("TFmMajBaseGns.BtnImporterClick", texte);
                    Message(TexteErreur("TFmMajBaseGns.BtnImporterClick", texte));
                }
            }
        } else if (b.issue == BilanFichierGns::Issue::Annule) {
            Message(Guillemets(fichier) + T(" => ") + T("importation annulée") + T("."));
        }
        // An empty message ends each country's report.
        Message(QString());
        bilans.push_back(std::move(b));
    }
    // The stop message is given only when annuler_ is clear; a cancel is reported on its file
    // instead.
    if (stopper_ && !annuler_)
        Message(T("Importation stoppée") + T("."));
    return bilans;
}

BilanFichierGns TMajBaseGns::ImporterFichier(const QString& code, const QString& fichier)
{
    BilanFichierGns b;
    b.code = code;
    b.fichier = fichier;
    Message(T("Fichier à importer") + T(": \"") + fichier + T("\""));

    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        EcrireJournal(T("[TFmMajBaseGns.Importer] ") + T("Erreur d'accès au fichier") + T(": ") + fichier);
        Message(T("Erreur d'accès au fichier") + T(": ") + fichier);
        b.issue = BilanFichierGns::Issue::Inaccessible;
        return b;
    }
    // The header is not counted, so a header plus N places gives N. The count leaves the device at
    // its end, hence the seek below.
    b.lignes = std::max<qint64>(0, CompteLignesGns(f) - 1);
    if (b.lignes == 0)
        Message(T("Fichier vide, aucune ville trouvée!"));
    else
        Message(Guillemets(fichier) + T(" => ") + T("lignes à importer") + T(": ") + QString::number(b.lignes) + T(". "));
    if (!f.seek(0)) {
        EcrireJournal(T("[TFmMajBaseGns.Importer] ") + T("Erreur d'accès au fichier") + T(": ") + fichier);
        Message(T("Erreur d'accès au fichier") + T(": ") + fichier);
        b.issue = BilanFichierGns::Issue::Inaccessible;
        return b;
    }
    etat_.nbLignes = b.lignes;
    etat_.ligne = etat_.ignorees = 0;
    Progression();

    QSqlDatabase& db = db_;
    QSqlQuery q(db);
    bool transaction = false;
    try {
        const QString table = NomTableLieuxGns(code);
        // IMMEDIATE takes the write lock at once. The drop, the create and every insert share this
        // transaction, so a rollback brings back the old table and its rows.
        Exec(q, QStringLiteral("BEGIN IMMEDIATE"));
        transaction = true;
        SupprimeTableLieuxGns(db, code);
        CreeTableLieuxGns(db, code);

        QSqlQuery ins(db);
        Prepare(ins, QStringLiteral("INSERT INTO main.%1 (NOM, LATIT, LONGT, LATNORD, LONGEST, CODEPAYS) "
                                    "VALUES (?, ?, ?, ?, ?, ?)")
                         .arg(IdentifiantSql(table)));
        // The country code is bound once, since that column never changes within a file.
        ins.bindValue(5, code);

        LecteurFichierGns lecteur(f);
        QString ligne;
        bool tropLongue = false;
        LieuLuGns lieu;
        lecteur.LigneSuivante(ligne, tropLongue); // the header
        while (lecteur.LigneSuivante(ligne, tropLongue)) {
            if (annuler_)
                break;
            ++b.lues;
            const qint64 numero = lecteur.NumeroLigne();
            const EtatLigneGns etat = tropLongue ? EtatLigneGns::LigneTropLongue : AnalyseLigneGns(ligne, lieu);
            if (etat != EtatLigneGns::Valide) {
                // Coordinate faults are counted apart from missing columns and too-long lines.
                if (etat == EtatLigneGns::LatitudeIllisible || etat == EtatLigneGns::LongitudeIllisible)
                    ++b.coordonnees;
                else
                    ++b.malformees;
                JournaliseLigne(fichier, numero, TexteEtatLigneGns(etat), ligne);
            } else {
                // The name is trimmed and upper-cased before NormaliseNomGns checks it. Refusals
                // are counted by kind and logged with the name as read.
                const NomGns nom = NormaliseNomGns(lieu.nom.trimmed().toUpper());
                if (nom.etat != EtatNomGns::Accepte) {
                    switch (nom.etat) {
                    case EtatNomGns::Vide: ++b.nomsVides; break;
                    case EtatNomGns::TropLong: ++b.nomsTropLongs; break;
                    default: ++b.nomsRefuses; break;
                    }
                    JournaliseLigne(fichier, numero, RaisonNom(nom.etat), lieu.nom);
                } else {
                    ins.bindValue(0, nom.nom);
                    ins.bindValue(1, lieu.latitude);
                    ins.bindValue(2, lieu.longitude);
                    ins.bindValue(3, lieu.latNord ? 1 : 0);
                    ins.bindValue(4, lieu.longEst ? 1 : 0);
                    if (ins.exec()) {
                        ++b.inseres;
                    } else {
                        const ErreurBase e = ErreurDepuis(ins.lastError());
                        // A key violation comes from the unique index on name and coordinates, so
                        // the same place twice in a file counts as a duplicate, not an error.
                        if (e.nature() == NatureErreurBase::ViolationCle) {
                            ++b.doublons;
                            JournaliseLigne(fichier, numero, T("doublon"), nom.nom);
                        } else {
                            ++b.erreursBase;
                            JournaliserErreur("TFmImportLieuGNS.BtnImporterClick",
                                              T("Erreur pendant l'importation de") + T(" ") + nom.nom + T(":") + T("\n")
                                                  + e.texte());
                        }
                    }
                }
                // Only lines that passed AnalyseLigneGns update the name shown with the progress.
                etat_.nomLu = lieu.nom;
            }
            // Fires every 256 lines read, valid or not, so etat_.ligne runs 256, 512 and so on.
            if (b.lues % PasProgression == 0) {
                etat_.ligne = b.lues;
                etat_.ignorees = b.Ignorees();
                Progression();
            }
        }
        // Releases the prepared insert before the transaction ends.
        ins.finish();
        if (annuler_) {
            q.exec(QStringLiteral("ROLLBACK"));
            transaction = false;
            b.issue = BilanFichierGns::Issue::Annule;
        } else {
            // The order index is built once after the fill rather than kept up during every
            // insert.
            CreeIndexOrdreGns(db, code);
            Exec(q, QStringLiteral("COMMIT"));
            transaction = false;
            b.issue = BilanFichierGns::Issue::Importe;
        }
    } catch (const ErreurBase& e) {
        // A failure before BEGIN leaves no transaction to roll back. A code that NomTableLieuxGns
        // refuses also ends here.
        if (transaction)
            q.exec(QStringLiteral("ROLLBACK"));
        b.issue = BilanFichierGns::Issue::Erreur;
        JournaliserErreur("TFmMajBaseGns.BtnImporterClick", e.texte());
        Message(TexteErreur("TFmMajBaseGns.BtnImporterClick", e.texte()));
    } catch (...) {
        // A hook that throws ends the run; the country keeps its previous table.
        if (transaction)
            q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    f.close();
    // The last progress report carries the file's final counts, even after an error.
    etat_.ligne = b.lues;
    etat_.ignorees = b.Ignorees();
    etat_.nomLu.clear();
    Progression();
    if (b.Ignorees() > 0)
        Message(Guillemets(fichier) + T(" => ") + T("lignes ignorées") + T(": ") + QString::number(b.Ignorees()) + T("."));
    return b;
}

} // namespace kelvarinth
