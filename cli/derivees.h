// The derived charts as the chart commands cast them: "return", "progressed",
// "composite" and "wheel" go through these routines, so a chart drawn by "wheel" has the
// instant and place that the table and JSON commands print.
//
// Header only, like chart_json.h.
#pragma once

#include "chart_json.h"

#include "chart/derives.h"
#include "chart/lunaisons.h"

#include <stdexcept>
#include <string>

namespace kelvarinth::cli {

// Settings of a chart type with the chart options laid over them.
inline ParametresTheme ReglagesCli(const SourceReglages& source, int typeTheme, const OptionsTheme& options)
{
    ParametresTheme r = LireParametresTheme(source, typeTheme);
    AppliqueOptionsTheme(options, r);
    return r;
}

// Solar or lunar return of the working date `depuis`, at the place of residence.
inline Theme ThemeRevolution(const SourceReglages& source, const Naissance& n, double resLat, double resLon,
                             bool solaire, double depuis, const OptionsTheme& options = {})
{
    const PersonneTheme etre = PersonneCli(n.ut, n.lat, n.lon, resLat, resLon);
    Theme th;
    th.Reglages = ReglagesCli(source, solaire ? 4 : 7, options);
    th.Affichage = LireAffichageRevolution(source);
    if (solaire) {
        InitRevolutionSolaire(th, etre, depuis);
    } else {
        // The lunar return comes back to the natal Moon.
        Theme natal;
        natal.Reglages = ReglagesCli(source, 0, options);
        InitThemeNatal(natal, etre, depuis);
        natal.Lieu = LieuDepuisDegres(n.lat, n.lon);
        CalTheme(natal);
        InitRevolutionLunaire(th, natal, depuis);
    }
    th.Lieu = LieuDepuisDegres(resLat, resLon);
    CalculeThemeGraphique(th);
    return th;
}

// Progressed chart of a date, at the natal place, with the given rings.
inline Theme ThemeProgresseCli(const SourceReglages& source, const Naissance& n, double dateTravail,
                               const AffichageTheme& affichage, const OptionsTheme& options = {})
{
    Theme th;
    th.Reglages = ReglagesCli(source, 9, options);
    th.Affichage = affichage;
    InitThemeProgresse(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), dateTravail);
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeGraphique(th);
    return th;
}

// Composite chart of two persons, each at the natal place, moving rings of `dateTravail`.
inline Theme ThemeCompositeCli(const SourceReglages& source, const Naissance& a, const Naissance& b, double dateTravail,
                               const AffichageTheme& affichage, const OptionsTheme& options = {})
{
    Theme th;
    th.Reglages = ReglagesCli(source, 5, options);
    th.Affichage = affichage;
    InitThemeComposite(th, PersonneCli(a.ut, a.lat, a.lon, a.lat, a.lon), PersonneCli(b.ut, b.lat, b.lon, b.lat, b.lon),
                       dateTravail);
    th.LieuA = LieuDepuisDegres(a.lat, a.lon);
    th.LieuB = LieuDepuisDegres(b.lat, b.lon);
    CalculeThemeComposite(th);
    return th;
}

// Chart of lunation k (0: the new moon before the birth, then the next four), natal place.
inline Theme ThemeLunaisonCli(const SourceReglages& source, const Naissance& n, int k, double dateTravail,
                              const AffichageTheme& affichage, const OptionsTheme& options = {})
{
    const PersonneTheme etre = PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon);
    Theme th;
    th.Reglages = ReglagesCli(source, 11 + k, options);
    th.Affichage = affichage;
    InitThemeLunaison(th, etre, CalLunaisonsNatales(etre.SiecleNatal), k, dateTravail);
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeGraphique(th);
    return th;
}

// Chart cast like the natal one for an instant and a place: natal (type 0) or horary (16).
inline Theme ThemeNatalCli(const SourceReglages& source, const Naissance& n, int typeTheme, double dateTravail,
                           const AffichageTheme& affichage, const OptionsTheme& options = {})
{
    Theme th;
    th.Reglages = ReglagesCli(source, typeTheme, options);
    th.Affichage = affichage;
    InitThemeNatal(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), dateTravail, typeTheme);
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeGraphique(th);
    return th;
}

// Mundane chart of an instant; its failure is thrown with the library's own text.
inline Theme ThemeMondialCli(const SourceReglages& source, double instant, const AffichageTheme& affichage,
                             const OptionsTheme& options = {})
{
    class Retenue : public RapportTheme {
    public:
        void AfficherEchec(const std::string& texte) override { message = texte; }
        std::string message;
    } rapport;
    Theme th;
    th.Reglages = ReglagesCli(source, 17, options);
    th.Affichage = affichage;
    th.Rapport = &rapport;
    const bool fait = InitThemeMondial(th, instant);
    th.Rapport = nullptr;
    if (!fait)
        throw std::runtime_error(rapport.message);
    return th;
}

} // namespace kelvarinth::cli
