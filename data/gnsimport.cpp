/*
 * Imports one GNS text file into the user's own places of one country through the TMdAstro data
 * module. Importer asks twice for confirmation, counts the lines with CompteLignesGns, then
 * rewinds and reads each line with LecteurFichierGns. Each line is checked with AnalyseLigneGns
 * and added with AjouteLieu, and the work is committed in transactions of TailleLot places. The
 * hooks SurEnCours, SurProgression and SurEvenements are called from inside the run. Annuler,
 * reachable while SurEvenements lets the interface run, sets the flag that is checked before each
 * line.
 */
#include "data/gnsimport.h"

#include "data/dberror.h"
#include "data/gnslecteur.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QFile>

#include <memory>

namespace kelvarinth {

namespace {

QString T(const char* s)
{
    // Turns a UTF-8 literal into a QString so that the accented French texts keep their
    // characters.
    return QString::fromUtf8(s);
}

// Places committed together; a cancel keeps the places already imported.
constexpr qint64 TailleLot = 1000;

bool Oui(const QString& question)
{
    // True only when the user answers Oui; any other reply counts as a refusal.
    return MessageJournal(question, TypeMessage::Confirmation, BoutonsMessage::OuiNon) == ReponseMessage::Oui;
}

// The box shows the file; the log line also says where it failed.
void ErreurAcces(const QString& fichier)
{
    const QString texte = T("Erreur d'accès au fichier") + T(" :") + T("\n") + fichier;
    if (Messagerie* m = MessagerieCourante()) {
        try {
            m->Afficher(texte, TypeMessage::Erreur, BoutonsMessage::Ok, 0);
        } catch (...) {
            // The log line below is written all the same.
        }
    }
    JournaliserErreur("TFmImportLieuGNS.BtnImporterClick", texte);
}

} // namespace

TImportLieuGns::TImportLieuGns(TMdAstro& md) : md_(md) {}

BilanImportLieuGns TImportLieuGns::Importer(const QString& fichier, const QString& idPays)
{
    BilanImportLieuGns b;
    // Cleared on each run so that a cancel left over from an earlier run does not stop this one at
    // its first line.
    annuler_ = false;
    if (!Oui(T("Confirmez-vous l'importation du fichier") + T(": \"") + fichier + T("\" ?")))
        return b;

    // Whatever happens from here, the messages and the buttons come back.
    struct Retablit {
        TMdAstro& md;
        const std::function<void(bool)>& enCours;
        // Runs on every return after this point, exceptions included. A refusal at the first
        // question returns before the messages are switched off, so there is nothing to restore
        // then.
        ~Retablit()
        {
            md.ActiveMessages();
            if (enCours)
                enCours(false);
        }
    } retablit{md_, SurEnCours};
    md_.DesactiveMessages();
    if (SurEnCours)
        SurEnCours(true);

    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        b.inaccessible = true;
        ErreurAcces(fichier);
        return b;
    }
    // The header line is not a place: a header plus three places counts 4 lines, with or without a
    // final line end, and announces 3. max keeps an empty file at 0.
    b.lignes = std::max<qint64>(0, CompteLignesGns(f) - 1);
    if (b.lignes == 0) {
        MessageJournal(T("Fichier vide, aucune ville trouvée!"), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return b;
    }
    if (!Oui(T("Le fichier") + T(" \"") + fichier + T("\" ") + T("contient") + T(" ") + QString::number(b.lignes) + T(" ")
             + T("lieux à importer") + T(". ") + T("Confirmez-vous l'importation?")))
        return b;
    b.confirme = true;
    // CompteLignesGns left the file at its end, so reading starts again from the first byte.
    if (!f.seek(0)) {
        b.inaccessible = true;
        ErreurAcces(fichier);
        return b;
    }

    bool afficherErreurs = true;
    // Counts the fault and always logs it. Boxes keep showing only while the user answers yes;
    // after a no, faults are only logged.
    auto erreur = [&](const QString& nom, const QString& texte) {
        ++b.ignorees;
        JournaliserErreur("TFmImportLieuGNS.BtnImporterClick",
                          T("Erreur pendant l'importation de") + T(" ") + nom + T(":") + T("\n") + texte);
        if (afficherErreurs)
            afficherErreurs = Oui(T("Erreur pendant l'importation") + T(":") + T("\n") + texte + T("\n\n")
                                  + T("Afficher les prochaines erreurs éventuelles?"));
    };

    LecteurFichierGns lecteur(f);
    QString ligne;
    bool tropLongue = false;
    LieuLuGns lu;
    qint64 numero = 0;
    std::unique_ptr<TMdAstro::Transaction> lot;
    lecteur.LigneSuivante(ligne, tropLongue); // the header
    while (lecteur.LigneSuivante(ligne, tropLongue)) {
        if (annuler_) {
            b.annule = true;
            break;
        }
        ++numero;
        // A batch transaction opens at the first line after each commit, so a run that ends right
        // after a commit opens no empty one.
        if (!lot)
            lot = std::make_unique<TMdAstro::Transaction>(md_);
        const EtatLigneGns etat = tropLongue ? EtatLigneGns::LigneTropLongue : AnalyseLigneGns(ligne, lu);
        if (etat != EtatLigneGns::Valide) {
            erreur(ligne.left(80), TexteEtatLigneGns(etat));
        } else {
            Lieu l = md_.NouveauLieu();
            // Stored trimmed and in upper case: " Paris " becomes "PARIS".
            l.Nom = lu.nom.trimmed().toUpper();
            l.Latitude = lu.latitude;
            l.Longitude = lu.longitude;
            l.LatNord = lu.latNord;
            l.LongEst = lu.longEst;
            l.IdPays = idPays;
            try {
                // A false return, a place refused without an exception, counts as ignored but is
                // neither logged nor shown.
                if (md_.AjouteLieu(l))
                    ++b.inseres;
                else
                    ++b.ignorees;
            } catch (const ErreurBase& e) {
                erreur(l.Nom, e.texte());
            }
        }
        if (numero % TailleLot == 0) {
            lot->Valide();
            lot.reset();
            if (SurProgression)
                SurProgression(numero, b.lignes, b.ignorees);
            if (SurEvenements)
                SurEvenements();
        }
    }
    // Commits the last partial batch, also after a cancel, so every place added before the cancel
    // stays.
    if (lot)
        lot->Valide();
    lot.reset();
    if (SurProgression)
        SurProgression(numero, b.lignes, b.ignorees);

    MessageJournal(T("Importation terminée"), TypeMessage::Information, BoutonsMessage::Ok);
    if (b.ignorees > 0)
        MessageJournal(QString::number(b.ignorees) + T(" ") + T("lignes ont été ignorées lors de l'importation") + T(".")
                           + T("\n") + T("Consultez") + T(" \"") + LegendeAfficherMessages + T("\" ") + T("du menu")
                           + T(" \"") + LegendeMenuOutils + T("\""),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
    return b;
}

} // namespace kelvarinth
