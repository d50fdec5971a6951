// TFmThmRchTransits: the transit search (chart code 18) — the moments between two dates
// at which a moving body forms an exact aspect to a natal body, a natal cusp or the start
// of a sign, written to the work table TranRes and shown in a sortable grid. The
// secondary-progression search (TFmThmRchProgress) is its descendant.
#pragma once

#include "chart/rchtransits.h"
#include "search/temps/fenetrerecherche.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace kelvarinth {

class TFmThmRchTransits : public TFmRecherche {
    Q_OBJECT
public:
    explicit TFmThmRchTransits(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                               QWidget* parent = nullptr);

    QString TitreRecherche() const override;
    QStringList LignesExport() const override;
    const QAbstractItemModel* ModeleExport() const override;
    bool Progressions() const { return progressions_; }

    // ---- Controls ----
    QDateEdit* DtpDebut() const { return dtpDebut_; }
    QDateEdit* DtpFin() const { return dtpFin_; }
    QListWidget* ClbMobiles() const { return clb_[0]; }
    QListWidget* ClbAspects() const { return clb_[1]; }
    QListWidget* ClbNatals() const { return clb_[2]; }
    QListWidget* ClbCuspides() const { return clb_[3]; }
    QListWidget* ClbSignes() const { return clb_[4]; }
    QCheckBox* CbxActif() const { return cbxActif_; }
    QLineEdit* EdLimite() const { return edLimite_; }
    QPushButton* BtsMarche() const { return btsMarche_; }
    QPushButton* BtsArret() const { return btsArret_; }
    QTabWidget* Pages() const { return pages_; }
    QTableView* GrdResultats() const { return grdResultats_; }
    QTableWidget* GrdInformation() const { return grdInformation_; }
    QMenu* PmResultats() const { return pmResultats_; }

    // The check lists as a selection, and back.
    SelectionTransits Selection() const;
    void DefinirSelection(const SelectionTransits& s);
    // Run of the rows shown (0 before the first run).
    qint32 IdTheme() const { return idTheme_; }
    // Grid column of each stored field (IdLigne, Date, Heure, Transit, Retro, Aspect,
    // PointTheme).
    int NombreLignesAffichees() const;
    // The stored instant of a grid row (universal time), or nothing for an empty row.
    std::optional<double> DateLigne(int ligne) const;

public slots:
    void BtsMarcheClick();
    // A click on a column title: the grid is sorted by that field (again: the other way).
    void TrierColonne(int colonne);
    // Opens the natal chart of the person at the row's date, its transits at that date.
    void OuvrirThemeLigne(int ligne);
    // Selection shortcuts of the check lists' menus.
    void SelectionnerTout(QListWidget* liste, bool coche);
    void SelectionnerIndices(QListWidget* liste, const QList<int>& indices);

protected:
    TFmThmRchTransits(TMdAstro& md, const PersonneTheme& etre, bool progressions, HoteTheme* hote, QWidget* parent);
    QString MessageImpression() const override;

private:
    void Construire();
    void RemplirListes();
    void ActualiserMarche();
    void RemplirInformation();
    void AfficherResultats();
    void MenuListe(QListWidget* liste, int indice);
    QString Journal(const QString& texte) const;

    bool progressions_;
    QDateEdit* dtpDebut_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QLabel* lblEnCours_ = nullptr;
    QListWidget* clb_[5] = {};
    QCheckBox* cbxActif_ = nullptr;
    QLineEdit* edLimite_ = nullptr;
    QPushButton* btsMarche_ = nullptr;
    QPushButton* btsArret_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* pageRecherche_ = nullptr;
    QTableView* grdResultats_ = nullptr;
    QSqlQueryModel* modele_ = nullptr;
    QTableWidget* grdInformation_ = nullptr;
    QMenu* pmResultats_ = nullptr;
    qint32 idTheme_ = 0;
    int colonneTri_ = -1;
    bool descendant_ = false;
};

} // namespace kelvarinth
