// The settings a chart is computed with, and how they are loaded for a chart type.
//
// The chart library never touches the settings store itself: it reads through
// SourceReglages, which the settings layer implements over its store and tests
// implement over a plain map. Keys are paths below the program's root key with "/"
// as separator ("PointVisible/Astre/Natal"); the root itself is the empty path.
#pragma once

#include "calc/enums.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kelvarinth {

// Typed reads with the default in the signature: an absent or unreadable value
// gives the default.
class SourceReglages {
public:
    virtual ~SourceReglages();
    // The key holds at least one value or sub-key.
    virtual bool CleExiste(std::string_view cle) const = 0;
    virtual std::string LireChaine(std::string_view cle, std::string_view nom,
                                   const std::string& defaut) const = 0;
    virtual int LireEntier(std::string_view cle, std::string_view nom, int defaut) const = 0;
    virtual bool LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const = 0;
};

// A store held in memory, with the same reading rules (booleans as integers, any
// non-zero integer true; text that is not an integer gives the default).
class SourceReglagesMemoire : public SourceReglages {
public:
    void Ecrire(std::string_view cle, std::string_view nom, std::string valeur);
    void EcrireEntier(std::string_view cle, std::string_view nom, int valeur);
    void EcrireBooleen(std::string_view cle, std::string_view nom, bool valeur);

    bool CleExiste(std::string_view cle) const override;
    std::string LireChaine(std::string_view cle, std::string_view nom,
                           const std::string& defaut) const override;
    int LireEntier(std::string_view cle, std::string_view nom, int defaut) const override;
    bool LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const override;

private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> valeurs_;
};

// Family of chart kinds whose visible points, orbs and aspects are stored together.
enum class FamilleTheme { Natal, RevSol, RevLun, Compo, Compar, ThmPro, Mondia };

FamilleTheme FamilleDeType(int typeTheme);
// The last component of the family's keys ("Natal", "RevSol", ...).
std::string_view IdentFamille(FamilleTheme famille);

// Everything a chart copies from the settings when it is created.
struct ParametresTheme {
    int SystemeMaisons = dmPla;          // 0..4, 4 = no houses
    int ModeRepartition = rpAstres;      // 0..3
    bool RetroLilith = false;
    bool RetroNoeuds = false;
    TModeLilith LilithCal = llCorrigee;

    ParAstre<bool> AstresVisibles{};
    ParAstre<bool> TransitsVisibles{};
    ParAstre<bool> ProgresVisibles{};    // secondary progressions
    ParAstre<bool> ProgSymVisibles{};    // symbolic progressions
    ParPart<bool> PartsVisibles{};
    ParPoint<bool> PointsVisibles{};
    ParAspect<bool> AspectsVisibles{};
    ParAstreGrille<bool> AspectsAvec{};

    ParAspect<int> OrbesDeg{};           // whole degrees as stored
    int OrbeTraProDeg = 1;               // "apTraPro", whole degrees
    // Radians: the twelve aspect orbs, then the transit/progression orb.
    std::array<double, NbAspects + 1> Orbes{};
    bool OrbeSpe = false;
    // Radians, read at [a][i][j] with i < j; all zero when OrbeSpe is off.
    kelvarinth::OrbesPaires OrbesPaires{};
};

// Loads the settings of a chart of the given type code (TypeTheme).
ParametresTheme LireParametresTheme(const SourceReglages& source, int typeTheme);
// The settings an empty store gives.
ParametresTheme ParametresParDefaut(int typeTheme);

// Which layers a graphic chart computes and shows.
struct AffichageTheme {
    bool AspectsNatal = true;
    bool Transits = false;
    bool AspectsTransits = false;
    bool ProgSec = false;
    bool AspectsProgSec = false;
    bool ProgSym = false;
};

// The five natal switches of the main window ("FmThmTraVis", ...), natal aspects on.
AffichageTheme LireAffichageNatal(const SourceReglages& source);
// The two return switches ("FmThmRSTraVis", "FmThmRSTraAspVis"), natal aspects on.
AffichageTheme LireAffichageRevolution(const SourceReglages& source);

} // namespace kelvarinth
