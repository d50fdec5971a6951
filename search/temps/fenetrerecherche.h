// TFmRecherche: what every search window over one person shares — the person, the data
// module and the host, the "Marche" / "Arrêt" run on the user-interface thread with its
// progress bar, the text export of the result table and the "Imprimer..." answer.
#pragma once

#include "chart/theme.h"
#include "widgets/fenetreenfant.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QAbstractItemView;
class QTableView;
class QMenu;
class QProgressBar;

namespace kelvarinth {

class HoteTheme;
class TMdAstro;

class TFmRecherche : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    TFmRecherche(TMdAstro& md, const PersonneTheme& etre, int typeTheme, HoteTheme* hote, QWidget* parent);

    int TypeTheme() const override { return typeTheme_; }
    bool Resultat() const override { return true; }
    bool Occupee() const override { return enCours_; }
    bool Offre(CommandeEnfant c) const override;
    void Executer(CommandeEnfant c) override;

    const PersonneTheme& Personne() const { return etre_; }
    // The title the exports write ("Rch. Transits sur natal" ...).
    virtual QString TitreRecherche() const = 0;
    // The lines of the text export, header included.
    virtual QStringList LignesExport() const = 0;
    // The result table "Exporter les résultats vers Excel..." sends to the spreadsheet;
    // none when the window has no single result table.
    virtual const QAbstractItemModel* ModeleExport() const { return nullptr; }
    // Writes the text export to `chemin`; false when it could not (shown and logged).
    bool ExporterTexte(const QString& chemin);
    // The save dialog in the text-export folder, then ExporterTexte.
    void ExporterResultatsTexte();

    QProgressBar* Progression() const { return progression_; }
    bool EnCours() const { return enCours_; }

public slots:
    // "Arrêt": the run stops before its next step.
    void BtsArretClick() { arret_ = true; }

protected:
    // The run's bracket: progress bar shown over `pas` steps, busy flag, stop mark cleared.
    void DebutRecherche(long pas);
    // Called before each step: moves the bar, lets pending events through; false once
    // "Arrêt" was pressed.
    bool PasSuivant();
    void FinRecherche();
    // An error box and its log line (which names where it was caught).
    static void Signaler(const QString& boite, const QString& journal);
    // Adds to a row menu "Copier la date dans" Alpha, Gamma, Oméga (their current values in
    // the captions), which copies the date `date` gives; disabled when it gives none.
    // `texte` and `nom` name the submenu; its items are `prefixe` + "Alpha", "Gamma", "Omega".
    QMenu* AjouterCopieDate(QMenu* menu, std::function<std::optional<double>()> date,
                            const QString& texte = QStringLiteral("Copier la date dans"),
                            const QString& nom = QStringLiteral("MniCopierDate"),
                            const QString& prefixe = QStringLiteral("MniCopier"));
    // The stop limit: 0 when "Actif" is not ticked, else the count typed; nothing (the
    // warning shown) when the text is not a positive whole number.
    static std::optional<long> LireLimite(const QCheckBox* actif, QLineEdit* limite);
    // Opens the person's natal chart with its working date (and transits) at `dateHeure`.
    void OuvrirNatalALaDate(double dateHeure);
    // A read-only result grid over `modele`, whole rows selected, titles clickable.
    static QTableView* CreerGrilleResultats(QWidget* parent, QAbstractItemModel* modele);
    // Marks the column the rows are sorted by (none when `colonne` < 0).
    static void MarquerTri(QTableView* grille, int colonne, bool descendant);
    // Opens `menu` on a right click in the grid, the clicked row made current first.
    static void AttacherMenu(QAbstractItemView* grille, QMenu* menu);
    // The message of the information the window menu's "Imprimer..." shows.
    virtual QString MessageImpression() const = 0;
    void closeEvent(QCloseEvent* e) override;

    TMdAstro& md_;
    PersonneTheme etre_;
    HoteTheme* hote_;

private:
    int typeTheme_;
    QProgressBar* progression_;
    bool enCours_ = false;
    bool arret_ = false;
    // Closing was asked during the run: the window closes when the run has ended.
    bool fermerApres_ = false;
};

// The person block of the definition rows, and a person's display name.
struct PersonneRecherche;
PersonneRecherche PersonneDeRecherche(const PersonneTheme& p);

} // namespace kelvarinth
