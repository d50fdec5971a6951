// Provisional content of the inspector, so that the program links until the full line
// builder of chart/detailleur.h arrives: a title, the bodies and the distribution.
// Delete this file when chart/detailleur.cpp is in the tree.
#include "chart/detailleur.h"

#include "calc/houses.h"
#include "calc/names.h"
#include "calc/timeangles.h"

#include <algorithm>

namespace kelvarinth {

namespace {

// Builds a tree line with no part or point index and no children; an image of -1 means none.
LigneDetailleur Ligne(std::string texte, int image = -1)
{
    LigneDetailleur l;
    l.Texte = std::move(texte);
    l.Image = image;
    return l;
}

// Right-aligns libelle in n characters by prefixing n spaces and keeping the last n: "Sol" with n
// = 9 gives six spaces then "Sol", while a label longer than n loses its leading characters.
std::string Aligne(const std::string& libelle, std::size_t n)
{
    const std::string s = std::string(n, ' ') + libelle;
    return s.substr(s.size() - n);
}

// A heading line with image 70 and one child per body flagged in AstresVisibles, holding the
// aligned name, degrees and minutes within the sign, and the sign name; hidden bodies get no line.
LigneDetailleur Astres(const Theme& th, const std::string& titre)
{
    LigneDetailleur astres = Ligne(titre, 70);
    for (std::size_t i = 0; i < NbAstres; ++i) {
        if (!th.Reglages.AstresVisibles[i])
            continue;
        const double l = th.PlBel[i];
        astres.Enfants.push_back(Ligne(Aligne(NomAstre(int(i)), 9) + ' '
                                       + TexteDegMin(DecimalVersDMM(Degres(PosDansSigne(l)))) + ' '
                                       + NomSigne(NumSigne(l))));
    }
    return astres;
}

} // namespace

bool ThemeAvecMaisons(const Theme& th)
{
    return th.Reglages.SystemeMaisons != dmAuc;
}

RepartitionTheme CompteRepartition(const Theme& th)
{
    RepartitionTheme r;
    r.AvecMaisons = ThemeAvecMaisons(th);
    // A sign number s counts in element s % 4 and quality s % 3, so sign 5 goes to Elements[1] and
    // Qualites[2].
    const auto signe = [&r](double l) {
        const int s = NumSigne(l);
        ++r.Elements[std::size_t(s % 4)];
        ++r.Qualites[std::size_t(s % 3)];
    };
    for (std::size_t i = plSol; i <= plPlu; ++i) {
        signe(th.PlBel[i]);
        if (!r.AvecMaisons)
            continue;
        // House h counts as angular, succedent or cadent by h % 3, as diurnal for houses 6..11,
        // and as oriental for 0..2 and 9..11.
        const int h = NumMai(th.MsBel, th.PlBel[i]);
        ++r.Successions[std::size_t(h % 3)];
        ++r.Luminosites[h >= 6 && h <= 11 ? 0 : 1];
        ++r.Orientations[h <= 2 || h >= 9 ? 0 : 1];
    }
    const int mode = th.Reglages.ModeRepartition;
    // Cusps 0 and 9 count only in elements and qualities, never in the house families.
    if (mode == rpAstAsc || mode == rpAstAscMc)
        signe(th.MsBel[0]);
    if (mode == rpAstMc || mode == rpAstAscMc)
        signe(th.MsBel[9]);
    // Polarities are filled last so that they include the cusps the mode added: masculine is
    // elements 0 and 2.
    r.Polarites = {r.Elements[0] + r.Elements[2], r.Elements[1] + r.Elements[3]};
    return r;
}

ContenuDetailleur ContenuTheme(const Theme& th, const std::string& legende, const OptionsDetailleur& options)
{
    ContenuDetailleur c;
    LigneDetailleur titre = Ligne(legende, 2);
    titre.Majuscules = true;
    c.Arbre.push_back(titre);
    c.Arbre.push_back(Astres(th, "Astres"));
    c.Compte = CompteRepartition(th);
    c.Repartition = options.Repartition;
    c.GrilleNatale = th.Affichage.AspectsNatal;
    c.GrilleTransits = th.Affichage.Transits && th.Affichage.AspectsTransits;
    c.GrilleProgressions = th.Affichage.ProgSec && th.Affichage.AspectsProgSec;
    c.PagesPersonne = th.TypeTheme <= 4;
    return c;
}

ContenuDetailleur ContenuDeuxThemes(const Theme& a, const Theme& b, int typeFenetre, const OptionsDetailleur&)
{
    ContenuDetailleur c;
    LigneDetailleur titre = Ligne(typeFenetre == 44 ? "Th. Natal et Rév. Solaire" : "Th. Natals superposés",
                                  typeFenetre == 44 ? 3 : 46);
    titre.Majuscules = true;
    c.Arbre.push_back(titre);
    c.Arbre.push_back(Astres(a, "1: "));
    c.Arbre.push_back(Astres(b, "2: "));
    c.PagesPersonne = typeFenetre == 44;
    return c;
}

} // namespace kelvarinth
