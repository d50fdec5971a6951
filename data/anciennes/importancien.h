// Imports of the files written by the DOS editions (".coo", ".co2", ".vi2") and of
// a folder of Vetera person files, into the database of a data module. Every record
// stands alone: one that cannot be stored is counted as ignored, logged, and handed
// to the caller's warning chain; the import goes on. Nothing existing is changed.
#pragma once

#include "data/anciennes/formatsdos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelvarinth {

class TMdAstro;

enum class GenreAncien { Coo, Co2, Vi2, Vetera };

struct SuiviImportAncien {
    // Bytes (files of records) or files (Vetera folder) done, their total, and the
    // name of the record being read.
    std::function<void(qint64 fait, qint64 total, const QString& nom)> progression;
    // Looked at before each record: true stops the import.
    std::function<bool()> arret;
    // A record refused or of another version: the warning text, already logged; the
    // window shows it followed by "Afficher les prochaines erreurs éventuelles?".
    std::function<void(const QString& avertissement)> avertissement;
};

struct BilanImportAncien {
    qint64 lus = 0;            // records read, a short last one included
    qint64 ajoutes = 0;
    qint64 sautes = 0;         // not in use or deleted: skipped without a message
    qint64 autresVersions = 0; // ".co2" records of another version
    qint64 ignores = 0;        // refused records ("lignes ignorées")
    qint64 nonReconnus = 0;    // Vetera files refused as not coordinate files
    bool arrete = false;       // stopped by the user
    QString erreur;            // the file could not be opened: the error box's text
    QString vide;              // the file was empty: the warning's text
    QStringList messages;      // everything said, in order (for the command line)
};

class ImportAncien {
public:
    explicit ImportAncien(TMdAstro& md) : md_(md) {}

    // One file of records (".coo", ".co2" persons; ".vi2" places of the country
    // `idPays`). `idGroupe` classifies the persons.
    BilanImportAncien ImporteFichier(GenreAncien genre, const QString& chemin, std::optional<qint32> idGroupe,
                                     const QString& idPays, const SuiviImportAncien& suivi = {});
    // Every file of a folder, one Vetera person each.
    BilanImportAncien ImporteDossierVetera(const QString& dossier, std::optional<qint32> idGroupe,
                                           const SuiviImportAncien& suivi = {});

    // The window class each format's log lines name.
    static QString Classe(GenreAncien genre);

private:
    TMdAstro& md_;
};

// The final box's text: count + " lignes ont été ignorées pendant l'importation.".
QString TexteLignesIgnorees(qint64 n);

} // namespace kelvarinth
