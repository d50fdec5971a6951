// TFmThmRepartition: the distribution table of a chart ("Répartition"), chart codes 26
// to 37 after the chart it was opened from. It copies that chart's record (person,
// instant, place, settings, computed positions) and counts the ten planets by element,
// quality and polarity of their signs and by succession, luminosity and orientation of
// their houses, with the angles of the distribution mode; six pies (the inspector's pie
// panel) and the table of counts, element by quality included. A chart without houses
// counts the planets' signs only.
#pragma once

#include "chart/detailleur.h"
#include "chart/theme.h"
#include "widgets/fenetreenfant.h"

#include <QWidget>

class QTableWidget;

namespace kelvarinth {

class TRepartitionDetailleur;

class TFmThmRepartition : public QWidget, public FenetreEnfant {
    Q_OBJECT
public:
    explicit TFmThmRepartition(const Theme& source, QWidget* parent = nullptr);

    // The code of the distribution table of a chart of this code (26 natal, 27
    // progressed, 28 horary, 29 mundane, 30 and 31 returns, 32 composite, 33..37
    // lunations); -1 for a chart that has none.
    static int CodeRepartition(int typeSource);

    int TypeTheme() const override { return th_.TypeTheme; }
    bool Resultat() const override { return true; }
    bool Offre(CommandeEnfant c) const override { return c == CommandeEnfant::MettreAJour; }
    // After a change of option: the distribution mode is read again and the counts redone.
    void Executer(CommandeEnfant c) override;

    const Theme& ThemeCompte() const { return th_; }
    const RepartitionTheme& Compte() const { return compte_; }
    TRepartitionDetailleur* Camemberts() const { return pies_; }
    QTableWidget* Tableau() const { return gdCompte_; }
    QTableWidget* TableauElementsQualites() const { return gdElementQualite_; }

private:
    void Remplir();

    Theme th_;
    RepartitionTheme compte_;
    TRepartitionDetailleur* pies_;
    QTableWidget* gdCompte_;
    QTableWidget* gdElementQualite_;
};

} // namespace kelvarinth
