// The GNS update: rebuilds the place table of each country of G_Pays from its GNS file
// ("fr.txt" for FR) found in the source folder, country after country. This is the
// work of the update window TFmMajBaseGns without its widgets: the window sets the
// hooks (message list, bars, letting events through), its "Annuler" and "Stopper"
// buttons call Annuler() and Stopper(), and it reads the counts.
//
// Each country is rebuilt in one transaction: the old table is dropped, the new one
// created and filled, and the whole is committed only when the file was read to its
// end; only then is the file moved into "old". A file that cannot be read, a cancelled
// file, an error or a crash leaves the country's previous table as it was, so every
// country is always either fully old or fully new.
#pragma once

#include "data/gnsbase.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace kelvarinth {

// What became of one country's file.
struct BilanFichierGns {
    enum class Issue {
        Absent,       // no file for this country: nothing done
        Importe,      // table rebuilt and committed
        Annule,       // "Annuler" during the file: rolled back
        Inaccessible, // the file could not be opened: nothing changed
        Erreur,       // a database error: rolled back
    };
    QString code;
    QString fichier;
    Issue issue = Issue::Absent;
    bool deplace = false;        // moved into "old"
    qint64 lignes = 0;           // lines to import (the header excluded)
    qint64 lues = 0;             // lines read
    qint64 inseres = 0;          // places stored
    qint64 doublons = 0;         // same name and coordinates as a stored place
    qint64 malformees = 0;       // missing columns, overlong line
    qint64 coordonnees = 0;      // DMS_LAT or DMS_LONG not a coordinate
    qint64 nomsVides = 0;        // name reduced to nothing
    qint64 nomsRefuses = 0;      // characters other than letters, digits, blanks
    qint64 nomsTropLongs = 0;    // over 40 characters
    qint64 erreursBase = 0;      // any other database refusal
    qint64 Ignorees() const
    {
        return doublons + malformees + coordonnees + nomsVides + nomsRefuses + nomsTropLongs + erreursBase;
    }
};

// Where the update is, for the window's bars and the main window's country bar.
struct EtatMajGns {
    int pays = 0;        // countries started so far in this run
    int nbPays = 0;      // countries of this run
    QString code;
    qint64 ligne = 0;    // lines read in the current file
    qint64 nbLignes = 0; // lines to import in the current file
    qint64 ignorees = 0; // lines ignored so far in the current file
    QString nomLu;       // raw name of the last line read
};

class TMajBaseGns {
public:
    // The texts of the update as the window shows them.
    static constexpr char TexteStopperIndice[] = "Arrêter après le fichier en cours";
    static constexpr char TexteAnnulerIndice[] = "Interrompre l'importation";
    static constexpr char TexteArretEnregistre[] = "Arrêt enregistré...";
    static constexpr char TexteFermetureRefusee[] =
        "Veuillez arrêter la mise à jour de la base GNS avant de fermer la fenêtre!";

    // Works on the connection of the GNS database (TMdGns::Base()).
    TMajBaseGns(QSqlDatabase db, QString dossierSource);

    QString DossierSource() const { return dossierSource_; }
    // Whether a file read to its end is moved into "old" (the window's update does it;
    // a build that must be repeatable from the same sources turns it off).
    void DefinitDeplacementDansOld(bool deplacer) { deplacer_ = deplacer; }
    void DefinitDossierSource(const QString& dossier) { dossierSource_ = dossier; }

    // Hooks, all optional.
    std::function<void(const QString&)> SurMessage;          // a line of the message list
    std::function<void(const EtatMajGns&)> SurProgression;   // bars; at each country and every few lines
    std::function<void()> SurEvenements;                     // lets the user interface run

    // "Stopper": the current file is finished, then the run ends.
    void Stopper() { stopper_ = true; }
    // "Annuler": the current file is abandoned (rolled back, not moved), the run ends.
    void Annuler() { annuler_ = true; }
    bool EnCours() const { return enCours_; }

    // "Importer...": updates the countries of G_Pays from position `premier` (0-based,
    // code order) to the last. Refuses to start twice.
    std::vector<BilanFichierGns> Importer(int premier = 0);

    // Rebuilds one country's table from one file, in one transaction; the file is not
    // moved (Importer does that after a success).
    BilanFichierGns ImporterFichier(const QString& code, const QString& fichier);

private:
    void Message(const QString& texte);
    void Progression();
    bool DeplaceDansOld(const QString& fichier, const QString& dossierOld);

    QSqlDatabase db_;
    QString dossierSource_;
    std::atomic<bool> stopper_{false};
    std::atomic<bool> annuler_{false};
    bool enCours_ = false;
    bool deplacer_ = true;
    EtatMajGns etat_;
};

} // namespace kelvarinth
