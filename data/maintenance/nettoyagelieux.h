// The cleaning of the places (Lieu): names normalised, then, on request, places
// entered twice removed. Lieu.PasExport is the working mark; "IdNettoyage" numbers
// the runs.
//
// Duplicates are collected by row number as they are found: only those are deleted,
// and nothing is deleted after a marking error or a stop. A duplicate has the same
// name, the same country, the same hemispheres and lies within 15' of latitude and of
// longitude (bounds included) of a place earlier in the places' order; one with a
// note is counted and kept.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvarinth {

class TMdAstro;

struct SuiviNettoyage {
    // The phase's text ("Préparation à la vérification des noms"...), shown beside
    // "Traitement en cours :".
    std::function<void(const QString& phase)> phase;
    // Progress within the phase and the number of places, and the line of corrections
    // or duplicates to show.
    std::function<void(qint64 fait, qint64 total, const QString& ligne)> progression;
    // Looked at between two places: true stops the cleaning.
    std::function<bool()> arret;
    // The deletion question; true deletes. Not asked when nothing is to go.
    std::function<bool(const QString& question)> confirmation;
    // The information "Il n'y a aucun doublon de retenu à supprimer..." and other boxes.
    std::function<void(const QString& texte)> information;
};

struct BilanNettoyage {
    int numero = 0;            // the run's number (IdNettoyage)
    qint64 lieux = 0;          // places in the table at the start
    qint64 corrections = 0;    // names changed
    qint64 doublons = 0;       // duplicates found
    qint64 retenus = 0;        // duplicates without a note, kept for deletion
    qint64 supprimes = 0;
    qint64 erreurs = 0;        // marking or renaming errors
    bool arrete = false;
    bool suppressionAnnulee = false;  // stopped, or a mark could not be written
};

// Longest place name (Lieu.Nom is Alpha(40)).
inline constexpr int LongueurNomLieu = 40;
// The name of a renamed place whose normalised name is taken: "_" and the run's
// number after the name, shortened first so that the whole holds 40 characters.
QString NomAvecNumero(const QString& nom, int numero);

// The tolerance of the duplicate search, in minutes of arc (0°15').
inline constexpr int ToleranceDoublonMinutes = 15;

class NettoyageLieux {
public:
    explicit NettoyageLieux(TMdAstro& md) : md_(md) {}
    // Runs the whole cleaning; database errors outside the marks are raised
    // (ErreurBase), what was done until then stays.
    BilanNettoyage Nettoie(bool avecDoublons, const SuiviNettoyage& suivi = {});

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
