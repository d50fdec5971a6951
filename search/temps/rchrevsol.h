// TFmThmRchRevSol: the solar return search (chart code 21) — the person's first hundred
// solar returns cast at the place of residence, those in which a chosen cusp falls in a
// chosen sign or a chosen body in a chosen house written to the work table RevoRes and
// shown in a sortable grid; any listed return can be drawn.
#pragma once

#include "chart/rchrevsol.h"
#include "search/temps/fenetrerecherche.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

namespace kelvarinth {

class TFmThmRchRevSol : public TFmRecherche {
    Q_OBJECT
public:
    explicit TFmThmRchRevSol(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote = nullptr,
                             QWidget* parent = nullptr);

    QString TitreRecherche() const override;
    QStringList LignesExport() const override;
    const QAbstractItemModel* ModeleExport() const override;
    bool Offre(CommandeEnfant c) const override { return c == CommandeEnfant::ExporterResultatsTexte; }

    QRadioButton* RbCuspide() const { return rbCuspide_; }
    QRadioButton* RbAstre() const { return rbAstre_; }
    QListWidget* LstElement() const { return lstElement_; }
    // The condition of the mode shown: "Cuspide en" (Tous, Bélier ...) or "Astre en".
    QButtonGroup* GrpCuspideEn() const { return grpCuspide_; }
    QButtonGroup* GrpAstreEn() const { return grpAstre_; }
    QPushButton* BtsDemarrer() const { return btsDemarrer_; }
    QPushButton* BtsFermer() const { return btsFermer_; }
    QLabel* LblResultat() const { return lblResultat_; }
    QTableView* GrdResultats() const { return grdResultats_; }
    QMenu* PmResultats() const { return pmResultats_; }
    qint32 IdTheme() const { return idTheme_; }
    int NombreLignesAffichees() const;

    // Mode, element (cusp or body) and condition (-1: "Tous"; a sign, or a house).
    void DefinirRecherche(ModeRevSol mode, int element, int condition);

public slots:
    void BtsDemarrerClick();
    void TrierColonne(int colonne);
    // "Tracer la révolution solaire": the return of the row, from the day after it.
    void TracerRevolution(int ligne);

protected:
    QString MessageImpression() const override { return {}; }

private:
    void ChangerMode();
    void AfficherResultats();

    QRadioButton* rbCuspide_ = nullptr;
    QRadioButton* rbAstre_ = nullptr;
    QListWidget* lstElement_ = nullptr;
    QWidget* boiteCuspide_ = nullptr;
    QWidget* boiteAstre_ = nullptr;
    QButtonGroup* grpCuspide_ = nullptr;
    QButtonGroup* grpAstre_ = nullptr;
    QPushButton* btsDemarrer_ = nullptr;
    QPushButton* btsFermer_ = nullptr;
    QLabel* lblResultat_ = nullptr;
    QTableView* grdResultats_ = nullptr;
    QSqlQueryModel* modele_ = nullptr;
    QMenu* pmResultats_ = nullptr;
    qint32 idTheme_ = 0;
    int colonneTri_ = -1;
    bool descendant_ = false;
};

} // namespace kelvarinth
