// TFmPays ("Pays"): the countries with their card, their legal-time regimes, the
// periods of their zone, their own places and their GNS atlas places. Opened from
// "&Pays..." of the main window.
#pragma once

#include "data/mdastro.h"
#include "shell/lieux/grilleedition.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class QToolButton;

namespace kelvarinth {

class TMdGns;
class RechercheApprofondie;
// The zone periods (ZoneEte) of a zone, as the country window ("Début", "Fin",
// "Correctif") and the zone window ("Date de début", "Date de fin", "Correction")
// title them; a duplicate gets the module's message.
CurseurGrille* CurseurPeriodesZone(TMdAstro& md, const QString& classe, bool titresFuseaux, QObject* parent);

class TFmPays : public QDialog {
    Q_OBJECT
public:
    explicit TFmPays(TMdAstro& md, TMdGns* gns = nullptr, QWidget* parent = nullptr);
    ~TFmPays() override;

    CurseurGrille* Pays() const { return pays_; }
    CurseurGrille* Regimes() const { return regimes_; }
    CurseurGrille* Periodes() const { return periodes_; }
    QSqlQueryModel* Lieux() const { return lieux_; }
    QSqlQueryModel* LieuxGns() const { return lieuxGns_; }
    Navigateur* NavPays() const { return navPays_; }
    Navigateur* NavRegimes() const { return navRegimes_; }
    Navigateur* NavPeriodes() const { return navPeriodes_; }
    QTabWidget* Pages() const { return pages_; }
    QTableView* GrilleLieux() const { return grilleLieux_; }
    QTableView* GrilleRegimes() const { return grilleRegimes_; }
    // The deep search of the "Lieux" page.
    RechercheApprofondie* Recherche() const { return recherche_; }
    QLineEdit* EdChercher() const { return edChercher_; }
    QLineEdit* EdNom() const { return edNom_; }
    QLineEdit* EdDebutPays() const { return edDebutPays_; }
    QLineEdit* EdIdGns() const { return edIdGns_; }
    QComboBox* CbFuseau() const { return cbFuseau_; }
    QLabel* LblNoteFuseau() const { return lblNoteFuseau_; }
    QLabel* LblCorrectif() const { return lblCorrectif_; }
    // True when no list is being edited.
    bool PeutFermer() const;

public slots:
    // "Chercher": first country whose name starts with the text, ignoring case.
    void Chercher(const QString& texte);
    // "Code GNS": the GNS country list; on OK the country takes the chosen code.
    bool BtnCodeGnsClick();
    // The Correctif cell's button: the correction editor on the current regime.
    bool BtnCorrectifClick();
    // Posts the card's pending fields and the country.
    bool ValiderPays();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void PaysChange();
    void AfficherFiche();
    void AfficherFuseau(const QString& idZone);
    void ChargerFuseaux();
    void ChargerLieux();
    void ChargerLieuxGns();
    void ActualiserListes();
    void PageChangee(int page);
    bool ValiderDatesFiche();

    TMdAstro& md_;
    TMdGns* gns_;
    CurseurGrille* pays_;
    CurseurGrille* regimes_;
    CurseurGrille* periodes_;
    QSqlQueryModel* lieux_;
    QSqlQueryModel* lieuxGns_;
    Navigateur* navPays_;
    Navigateur* navRegimes_;
    Navigateur* navPeriodes_;
    QTabWidget* pages_;
    QTableView* grilleRegimes_;
    QTableView* grillePeriodes_;
    QTableView* grilleLieux_;
    QTableView* grilleGns_;
    QLineEdit* edChercher_;
    QLineEdit* edNom_;
    QLineEdit* edAnglais_;
    QComboBox* cbFuseau_;
    QLineEdit* edDebutPays_;
    QLineEdit* edDebutZone_;
    QLineEdit* edNote_;
    QLabel* lblNoteFuseau_;
    QLabel* lblCorrectif_;
    QLabel* lblTitreFuseau_;
    QLabel* lblTitreCorrectif_;
    QLineEdit* edIdPays_;
    QLineEdit* edIdGns_;
    QPushButton* btnCodeGns_;
    QLabel* lblLieu_;
    QLabel* lblLieuGns_;
    QWidget* pageLieux_;
    RechercheApprofondie* recherche_ = nullptr;
    bool affichage_ = false;
};

} // namespace kelvarinth
