// The inspector's pages that come from other libraries: the three aspect grids, the
// person's events and notes, the tools page. The dock shows the active chart; these
// pages follow what each rebuild applied.
#include "shell/cadre/principale.h"

#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "display/fenetres/thmaff.h"
#include "display/grilles/grillesaspects.h"
#include "settings/fmreg.h"
#include "shell/cadre/fmcal.h"
#include "shell/detailleur/detailleur.h"
#include "shell/detailleur/pageevenements.h"
#include "shell/detailleur/pagenotes.h"
#include "shell/detailleur/pageoutils.h"
#include "widgets/fenetreenfant.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabWidget>

namespace kelvarinth {

namespace {

void Placer(TDockDetailleur* dock, int onglet, QWidget* w)
{
    dock->PageOnglet(onglet)->layout()->addWidget(w);
}

} // namespace

TFmThmAff* TFmPrincipale::ThemeGraphiqueActif() const
{
    QMdiSubWindow* s = mdi_ ? mdi_->currentSubWindow() : nullptr;
    auto* f = s ? qobject_cast<TFmThmAff*>(s->widget()) : nullptr;
    // A wheel of two charts has no single chart to explain.
    return f && !f->DeuxThemes() ? f : nullptr;
}

QStringList TFmPrincipale::OrdreOngletsDetailleur() const
{
    QStringList noms;
    for (int onglet : detailleur_->OrdreAffiche())
        noms << TDockDetailleur::NomOnglet(onglet);
    return noms;
}

void TFmPrincipale::CreerGrillesDetailleur()
{
    grilles_ = new TGrillesAspects(TFmReg{}, this);
    Placer(detailleur_, TDockDetailleur::TsThmAsp, grilles_->GdAspThm());
    Placer(detailleur_, TDockDetailleur::TsAspTra, grilles_->GdAspTraThm());
    Placer(detailleur_, TDockDetailleur::TsAspProSec, grilles_->GdAspProSecThm());
    connect(detailleur_, &TDockDetailleur::ContenuApplique, this,
            [this](const Theme* th, const ContenuDetailleur& c) {
                grilles_->DefinirFenetreActive(th ? ThemeGraphiqueActif() : nullptr);
                if (th) {
                    grilles_->Remplir(*th, c.GrilleNatale, c.GrilleTransits, c.GrilleProgressions);
                } else {
                    for (int g = 0; g < TGrillesAspects::NbGrilles; ++g)
                        grilles_->Grille(TGrillesAspects::Genre(g))->hide();
                }
                if (evenements_ && th)
                    evenements_->DefinirDateTheme(QDateTimeDepuis(TVersDateHeure(th->SiecleTheme)));
            });
    // "Tran.-prog en couleurs" changes what the rebuild draws.
    connect(grilles_, &TGrillesAspects::ReconstruireInspecteur, this, [this] {
        detailleur_->Oublier();
        RemplirDetailleur();
    });
}

int TFmPrincipale::LargeurGrillesDetailleur() const
{
    if (!grilles_)
        return 0;
    // The natal grid is the widest: its fixed column and sixteen cells, its frame, the
    // page's margins and the frames of the tabs and the dock around it.
    const QTableWidget* t = grilles_->GdAspThm();
    const QMargins m = detailleur_->PageOnglet(TDockDetailleur::TsThmAsp)->layout()->contentsMargins();
    const QSize c = grilles_->TailleCellule();
    return c.width() * t->columnCount() + c.width() + 2 * t->frameWidth() + m.left() + m.right() +
           2 * detailleur_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
}

void TFmPrincipale::CreerPagesDetailleur()
{
    if (!modules_.astro || evenements_)
        return;
    TMdAstro& md = *modules_.astro;
    evenements_ = new PageEvenements(md);
    notes_ = new PageNotes(md);
    Placer(detailleur_, TDockDetailleur::TsEven, evenements_);
    Placer(detailleur_, TDockDetailleur::TsNotes, notes_);
    connect(detailleur_, &TDockDetailleur::PersonneChangee, this, [this](int idEtre) {
        evenements_->DefinirEtre(idEtre);
        notes_->DefinirEtre(idEtre);
    });
    connect(evenements_, &PageEvenements::SynchroniserTheme, this, &TFmPrincipale::SynchroniserThemeActif);
    if (modules_.cal) {
        outils_ = new PageOutils(md, *modules_.cal);
        Placer(detailleur_, TDockDetailleur::TsOutils, outils_);
        outils_->DefinirSynchronisable([this] {
            QMdiSubWindow* s = mdi_->currentSubWindow();
            const FenetreEnfant* e = InterfaceEnfant(s ? s->widget() : nullptr);
            return (evenements_ && evenements_->EvenementCourant() >= 0) ||
                   (e && e->TypeTheme() == TypeThemeMondial);
        });
        connect(outils_, &PageOutils::SynchroniserTheme, this, &TFmPrincipale::SynchroniserThemeActif);
        connect(detailleur_->Onglets(), &QTabWidget::currentChanged, outils_, &PageOutils::OngletDetailleurChange);
    }
    evenements_->RestaurerLargeurs();
}

void TFmPrincipale::SynchroniserThemeActif(double dateHeure)
{
    TFmThmAff* f = ThemeGraphiqueActif();
    // An animated chart keeps moving: the date would be overwritten at the next step.
    if (!f || f->EnMouvement())
        return;
    f->SynchroniserDate(dateHeure);
}

void TFmPrincipale::EnregistrerDetailleur()
{
    if (grilles_)
        grilles_->Enregistrer();
    if (evenements_)
        evenements_->EnregistrerLargeurs();
}

} // namespace kelvarinth
