// Folder search/recherche/: the analyses over many charts: the search in all natal
// charts, the distribution table and the comparison of two charts.
//
// TFmRchSimpleNatals: "Recherche dans tous les thèmes natals" (chart code 22). Casts the
// natal chart of every person of the person list, in its order and with the main
// window's classification filter, and lists those whose chart holds the chosen body in a
// sign and/or house, or the chosen cusp in a sign. The rows go to the search's work
// table; a listed person's natal chart or record can then be opened.
#pragma once

#include "chart/rchnatals.h"
#include "data/tablerchnatals.h"
#include "widgets/fenetreenfant.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kelvarinth {

class TMdAstro;

class TFmRchSimpleNatals : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    // What the result actions open for a person number (the main window's windows).
    struct Actions {
        std::function<void(qint32)> ouvrirTheme;
        std::function<void(qint32)> ouvrirCoordonnees;
    };
    // Persons cast between two looks at the user's events.
    static constexpr int PersonnesParPas = 250;

    TFmRchSimpleNatals(TMdAstro& md, Actions actions, QWidget* parent = nullptr);
    ~TFmRchSimpleNatals() override;

    int TypeTheme() const override { return 22; }
    bool Resultat() const override { return true; }
    bool Occupee() const override { return enCours_; }

    // ---- Handlers ----
    void RbAstreClick();
    void RbCuspideClick();
    // The search run; rows already written stay when it fails or is stopped.
    void BtnDemarrerClick();
    void BtnArretClick();
    void BtnThemeClick();
    void BtnCoordClick();

    // ---- State, for the menus and the tests ----
    // The condition the controls describe.
    ConditionNatals Condition() const;
    // Chooses an element and the conditions ("Ignorer": nullopt) as the user would.
    void Choisir(ModeRchNatals mode, int element, std::optional<int> signe, std::optional<int> maison = std::nullopt);
    // The listed texts and the persons' numbers, in order.
    QStringList Textes() const;
    QList<qint32> Ids() const;
    // The rows of the work table (those of the last run).
    QList<LigneRchNatals> Lignes() const;
    // Persons cast by the last run, and whether it was stopped.
    long PersonnesVues() const { return vues_; }
    bool Interrompue() const { return interrompue_; }
    // Called at every look at the events during a run (tests stop a run from here).
    void DefinirSuiviPas(std::function<void(long faits)> suivi) { suivi_ = std::move(suivi); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ChoisirMode(bool cuspide);
    void ActualiserBoutons();
    std::optional<qint32> IdSelectionne() const;

    TMdAstro& md_;
    Actions actions_;
    TableRchNatals table_;
    QRadioButton* rbAstre_;
    QRadioButton* rbCuspide_;
    QListWidget* lstElements_;
    QGroupBox* gbSigne_;
    QGroupBox* gbMaison_;
    QGroupBox* gbCuspideSigne_;
    QButtonGroup* rgSigne_;
    QButtonGroup* rgMaison_;
    QButtonGroup* rgCuspideSigne_;
    QListWidget* lstResultats_;
    QPushButton* btnDemarrer_;
    QPushButton* btnArret_;
    QPushButton* btnTheme_;
    QPushButton* btnCoord_;
    QWidget* barreEtat_;
    QLabel* lbEtat_;
    QProgressBar* progression_;
    QMenu* pmResultats_;
    QList<qint32> ids_;
    bool enCours_ = false;
    bool arret_ = false;
    bool fermer_ = false;
    bool interrompue_ = false;
    long vues_ = 0;
    std::function<void(long)> suivi_;
};

} // namespace kelvarinth
