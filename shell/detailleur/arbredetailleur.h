// Folder shell/detailleur/: the inspector docked beside the main window's child windows
// (its tabs, the tree of the active chart, the distribution pies).
//
// TArbreDetailleur: the tree "TvThm" of the inspector's "Thème" tab. It shows the lines
// of a ContenuDetailleur, read-only, in a fixed-pitch font so the padded labels line up.
// A refill whose lines have the same shape as the shown ones only changes texts, so the
// tree neither collapses nor flickers while an animation refreshes it at every step.
#pragma once

#include "chart/detailleur.h"

#include <QTreeWidget>

#include <vector>

class QAction;
class QMenu;

namespace kelvarinth {

class TArbreDetailleur : public QTreeWidget {
    Q_OBJECT
public:
    // Data kept on each item: the TPart or TPointAstro index of a part or point line
    // (-1 otherwise), the image index of the main menu's pictures (-1 none).
    static constexpr int RolePart = Qt::UserRole;
    static constexpr int RolePoint = Qt::UserRole + 1;
    static constexpr int RoleImage = Qt::UserRole + 2;

    explicit TArbreDetailleur(QWidget* parent = nullptr);

    // Shows these lines; a title line is upper-cased by the user's locale. Returns true
    // when the items were made anew (a different shape), false when only texts changed.
    bool Remplir(const std::vector<LigneDetailleur>& lignes);
    void Vider();

    // The pop-up menu "PmTvThm" and its item "Afficher les secondes".
    QMenu* Menu() const { return pmTvThm_; }
    QAction* ActionSecondes() const { return mniSecondes_; }
    // Checks "Afficher les secondes" without storing it (start-up).
    void DefinirSecondes(bool coche);

signals:
    // A press on a part or point line.
    void PartPressee(int k);
    void PointPresse(int k);
    // "Afficher les secondes" was toggled (and stored).
    void SecondesBasculees(bool coche);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void AjusterLargeur();
    void ItemPresse(QTreeWidgetItem* item);
    QTreeWidgetItem* NouvelItem(const LigneDetailleur& l) const;
    void Appliquer(QTreeWidgetItem* item, const LigneDetailleur& l) const;
    QString TexteLigne(const LigneDetailleur& l) const;

    QMenu* pmTvThm_;
    QAction* mniSecondes_;
};

} // namespace kelvarinth
