// Import of a GNS file into the user's own places (Lieu) for a chosen country: the work
// of the window TFmImportLieuGNS without its widgets. The window sets the hooks, calls
// Importer() from "Importer..." and Annuler() from "Annuler"; the questions and warnings
// go through the message boxes (settings/messages.h).
//
// The data module's messages are switched off for the run and switched on again, and
// the window's buttons given back (SurEnCours(false)), on every way out: refusal, empty
// file, unreadable file, cancel, error.
#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace kelvarinth {

class TMdAstro;

struct BilanImportLieuGns {
    bool confirme = false;     // the user said yes to both questions
    bool inaccessible = false; // the file could not be read
    bool annule = false;       // "Annuler" during the run
    qint64 lignes = 0;         // places announced (lines − 1)
    qint64 inseres = 0;
    qint64 ignorees = 0;       // bad lines and refused insertions
};

class TImportLieuGns {
public:
    explicit TImportLieuGns(TMdAstro& md);

    std::function<void(bool enCours)> SurEnCours;               // the window's buttons
    std::function<void(qint64 ligne, qint64 total, qint64 ignorees)> SurProgression;
    std::function<void()> SurEvenements;                        // lets the user interface run

    void Annuler() { annuler_ = true; }

    // The captions, without "&", that the ignored-lines warning names: the main
    // window's "Afficher les messages..." and its tools menu (set after translation).
    QString LegendeAfficherMessages = QStringLiteral("Afficher les messages...");
    QString LegendeMenuOutils = QStringLiteral("Outils");

    // "Importer...": the places of `fichier` into the country `idPays`.
    BilanImportLieuGns Importer(const QString& fichier, const QString& idPays);

private:
    TMdAstro& md_;
    std::atomic<bool> annuler_{false};
};

} // namespace kelvarinth
