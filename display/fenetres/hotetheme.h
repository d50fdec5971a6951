// What a chart window asks of the program around it: the reference date and the date
// memos, the tool bar and inspector refreshes, events, help. The main window supplies
// its own; without one (tests, pictures made off screen) the chart windows fall back on
// HoteTheme itself, which reads and writes the settings store and does nothing else.
#pragma once

#include <QString>

class QWidget;

namespace kelvarinth {

struct Theme;

class HoteTheme {
public:
    virtual ~HoteTheme();

    // DateReference of the main window: the clock in universal time, or a date memo.
    virtual double DateReference() const;
    // The reference date is the clock.
    virtual bool SourceEstHorloge() const;
    // Date memos Alpha (0), Gamma (1), Oméga (2); setting one stores it at once.
    virtual double DateMemo(int k) const;
    virtual void DefinirDateMemo(int k, double dateHeure);
    // "Synchronisation automatique" is ticked.
    virtual bool SynchronisationAutomatique() const;

    // The animation buttons and speed bar follow the active chart window.
    virtual void ActualiserBarreOutils() {}
    // The inspector shows the active chart again.
    virtual void ActualiserDetailleur() {}
    virtual bool DetailleurVisible() const { return false; }

    // Adds an event to a person's life, shown on the inspector's events page; false
    // when the program cannot (no database).
    virtual bool PeutAjouterEvenement() const { return false; }
    virtual bool AjouterEvenement(int idEtre, double dateHeure, const QString& texte);

    // Shows a chart window opened from another one's menu and takes it over (it is
    // destroyed when closed). The main window makes it a child window; alone, it is a
    // top-level window.
    virtual void OuvrirFenetre(QWidget* fenetre);

    // The distribution window of a chart, from the chart menu's "Répartition des astres";
    // null when the program offers none (the search library makes it).
    virtual QWidget* CreerRepartition(const Theme&) { return nullptr; }
    virtual bool OffreRepartition() const { return false; }
};

// The stand-alone host (no main window).
HoteTheme& HoteAutonome();

// Names of the date memos: "Alpha", "Gamma", "Oméga".
QString NomDateMemo(int k);

} // namespace kelvarinth
