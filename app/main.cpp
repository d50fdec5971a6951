// Kelvarinth 3: the desktop program.
#include "data/dateformats.h"
#include "data/mdastro.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/fenetresrecherches.h"
#include "search/recherche/fenetresrecherche.h"
#include "shell/cadre/demarrage.h"
#include "shell/cadre/fenetresenregistrees.h"
#include "shell/cadre/fmcal.h"
#include "shell/cadre/principale.h"
#include "widgets/aide.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QPointer>

namespace {

using namespace kelvarinth;

// The main window as the chart windows see it.
class HotePrincipale : public HoteTheme {
public:
    // Attacher stores the main window. Until it is called, every override below falls back to the
    // HoteTheme base behaviour. Because p_ is a QPointer, it reads as null once the main window is
    // destroyed, and the fallbacks apply again.
    void Attacher(TFmPrincipale& p) { p_ = &p; }

    double DateReference() const override { return p_ ? p_->DateReference() : HoteTheme::DateReference(); }
    // With no main window attached, the clock counts as the date source. Otherwise the clock is
    // the source only when the main window's source is daHorloge.
    bool SourceEstHorloge() const override { return !p_ || p_->SourceDate() == daHorloge; }
    double DateMemo(int k) const override
    {
        // Memorised date k is read from the calendar module when the main window has one, with k
        // converted through TDateReference; otherwise the base class answers.
        TFmCal* cal = p_ ? p_->ModulesAttaches().cal : nullptr;
        return cal ? cal->Date(TDateReference(k)) : HoteTheme::DateMemo(k);
    }
    void DefinirDateMemo(int k, double dateHeure) override
    {
        // Writes go to the same place that DateMemo reads from, so a date set here is the one
        // DateMemo(k) then returns.
        if (TFmCal* cal = p_ ? p_->ModulesAttaches().cal : nullptr)
            cal->DefinirDate(TDateReference(k), dateHeure);
        else
            HoteTheme::DefinirDateMemo(k, dateHeure);
    }
    void ActualiserBarreOutils() override
    {
        if (p_)
            p_->ActualiserBarreOutils();
    }
    void ActualiserDetailleur() override
    {
        if (p_)
            p_->RemplirDetailleur();
    }
    bool DetailleurVisible() const override { return p_ && p_->DetailleurVisible(); }
    // Adding an event needs the astro module with its tables open. AjouterEvenement checks this
    // first, which is what lets it dereference the astro pointer without a null test.
    bool PeutAjouterEvenement() const override
    {
        return p_ && p_->ModulesAttaches().astro && p_->ModulesAttaches().astro->TablesOuvertes();
    }
    void OuvrirFenetre(QWidget* fenetre) override
    {
        if (!p_) {
            HoteTheme::OuvrirFenetre(fenetre);
            return;
        }
        // AjouterFenetre returns the MDI subwindow holding the new window, and making it active
        // brings the chart to the front.
        p_->Mdi()->setActiveSubWindow(p_->AjouterFenetre(fenetre));
    }
    // Returns false and writes nothing when PeutAjouterEvenement fails. NouvelEvenement builds the
    // event from the being and the converted date; only the text is set here before it is stored.
    bool AjouterEvenement(int idEtre, double dateHeure, const QString& texte) override
    {
        if (!PeutAjouterEvenement())
            return false;
        TMdAstro& astro = *p_->ModulesAttaches().astro;
        Evenement ev = astro.NouvelEvenement(idEtre, QDateTimeDepuis(dateHeure));
        ev.Texte = texte;
        astro.AjouteEvenement(ev);
        return true;
    }

    QWidget* CreerRepartition(const Theme& th) override { return CreerFenetreRepartition(th); }
    bool OffreRepartition() const override { return true; }

private:
    QPointer<TFmPrincipale> p_;
};

// A single host at namespace scope, so the address handed to the registrations below stays valid
// for the whole run.
HotePrincipale hote;

// The program's icon: the installed theme's (what the desktop menu shows), else the
// one built into the program.
QIcon IconeProgramme()
{
    // If the icon theme has no "kelvarinth" icon, the resource icon is used.
    return QIcon::fromTheme(QStringLiteral("kelvarinth"), QIcon(QStringLiteral(":/icones/kelvarinth.svg")));
}

// The chart windows the main window's commands open.
void EnregistrerFenetres(TFmPrincipale& principale)
{
    // Every window, the main one first, takes the application's icon.
    QApplication::setWindowIcon(IconeProgramme());
    // The host is bound to the main window before any registration receives &hote, so windows they
    // create already reach the main window.
    hote.Attacher(principale);
    EnregistrerFenetresEtres(principale);
    EnregistrerFenetresPays(principale);
    EnregistrerFenetresGns(principale);
    EnregistrerFenetresReglages(principale);
    EnregistrerFenetresThemes(principale, &hote);
    EnregistrerFenetresEchange(principale);
    EnregistrerFenetresMaintenance(principale);
    EnregistrerFenetresImpression(principale);
    EnregistrerFenetresRecherches(principale, &hote);
    EnregistrerFenetresRecherche(principale);
    EnregistrerFenetresSuperposes(principale, &hote);
    // Returns nullptr, opening no window, when there is no astro module or no record for the
    // current being.
    principale.Registre().Enregistrer(QStringLiteral("MniThemeNatal"), [](TFmPrincipale& p) -> QWidget* {
        TMdAstro* astro = p.ModulesAttaches().astro;
        const std::optional<Etre> etre = astro ? astro->LitEtre(p.IdEtreCourant()) : std::nullopt;
        if (!etre)
            return nullptr;
        auto* w = new TFmThmNatal(PersonneDepuisEtre(*etre), &hote);
        // A chart that could not be computed was told to the user: no window.
        if (w->Valide())
            return w;
        delete w;
        return nullptr;
    });
}

} // namespace

int main(int argc, char** argv)
{
    // LancerKelvarinth receives EnregistrerFenetres as the callback that fills the main window's
    // registry.
    return kelvarinth::LancerKelvarinth(argc, argv, EnregistrerFenetres);
}
