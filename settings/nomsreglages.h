// Every key path, value name and default of the settings store, in one place.
// Value names are case-sensitive in the INI store: always use these constants.
// Per-item values are named after the identifiers of the shared enumerations
// (calc/enums.h); the lists below are those that belong to the store alone.
#pragma once

#include "calc/names.h"
#include "settings/couleur.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvarinth {

// A value with its key, name and default; the reader of a setting is TFmReg::Lire.
struct ReglageChaine { const char* cle; const char* nom; const char* defaut; };
struct ReglageEntier { const char* cle; const char* nom; std::int32_t defaut; };
struct ReglageBooleen { const char* cle; const char* nom; bool defaut; };
struct ReglageReel { const char* cle; const char* nom; double defaut; };
struct ReglageCouleur { const char* cle; const char* nom; TCouleur defaut; };

namespace reg {

// ---- Keys, relative to the root ("" is the root itself) --------------------------
inline constexpr char CleRacine[] = "";
inline constexpr char CleAspectOrbe[] = "Aspect/Orbe";            // + "/" family [+ "/" orb sub-key]
inline constexpr char CleAspectVisible[] = "Aspect/Visible";      // + "/" family
inline constexpr char CleAspectAvec[] = "Aspect/Avec";            // + "/" family
inline constexpr char CleAstre[] = "PointVisible/Astre";          // + "/" family
inline constexpr char CleTransit[] = "PointVisible/Transit";      // + "/" family
inline constexpr char CleProgres[] = "PointVisible/Progres/Natal";
inline constexpr char CleProgSym[] = "PointVisible/ProgSym/Natal";
inline constexpr char CleParts[] = "PointVisible/Parts/Natal";
inline constexpr char ClePoints[] = "PointVisible/Points/Natal";
inline constexpr char CleCouleur[] = "Couleur";                   // + "/" device
inline constexpr char CleFontColor[] = "Font/Color";              // [+ "/" device [+ "/" sign]]
inline constexpr char CleFontHeight[] = "Font/Height";            // + "/" device
inline constexpr char CleTextImp[] = "Font/TextImp/Theme";
inline constexpr char CleTraitColor[] = "Trait/Color";            // + "/" device
inline constexpr char CleTraitWidth[] = "Trait/Width";            // + "/" device
inline constexpr char CleTraitStyle[] = "Trait/Style";            // + "/" device
inline constexpr char CleDimension[] = "Dimension";               // + "/" device
inline constexpr char CleOnglets[] = "Inspec/Onglets";
inline constexpr char CleReouvrir[] = "Reouvrir";
inline constexpr char CleEtreListe[] = "EtreListe";

// Last element of a device key.
inline constexpr char Ecran[] = "Ecran";
inline constexpr char Papier[] = "Papier";

// Chart-kind families, last element of the visible-points and aspect keys.
inline constexpr std::array<std::string_view, 7> Familles{
    "Natal", "RevSol", "RevLun", "Compo", "Compar", "ThmPro", "Mondia"};

// ---- Root values -------------------------------------------------------------------
inline constexpr ReglageChaine Langue{"", "Langue", "*"};
inline constexpr ReglageBooleen AppShowHint{"", "AppShowHint", true};
inline constexpr ReglageBooleen BarOutilsVis{"", "BarOutilsVis", true};
inline constexpr ReglageBooleen BarStaAideVis{"", "BarStaAideVis", true};
inline constexpr ReglageBooleen ChargerPoliceLocal{"", "ChargerPoliceLocal", true};
inline constexpr ReglageBooleen MajFenetreAuto{"", "MajFenetreAuto", true};
inline constexpr ReglageBooleen MajSynchroAuto{"", "MajSynchroAuto", false};
inline constexpr ReglageBooleen ReouvertureCoord{"", "ReouvertureCoord", true};
inline constexpr ReglageBooleen FmThemeBarCooVis{"", "FmThemeBarCooVis", true};
// Default true for single-chart windows; two-chart windows read it with false.
inline constexpr ReglageBooleen FmThemeBarCooTop{"", "FmThemeBarCooTop", true};
inline constexpr ReglageBooleen FmThmTraVis{"", "FmThmTraVis", true};
inline constexpr ReglageBooleen FmThmTraAspVis{"", "FmThmTraAspVis", true};
inline constexpr ReglageBooleen FmThmProSecVis{"", "FmThmProSecVis", true};
inline constexpr ReglageBooleen FmThmProSecAspVis{"", "FmThmProSecAspVis", false};
inline constexpr ReglageBooleen FmThmProSymVis{"", "FmThmProSymVis", true};
inline constexpr ReglageBooleen FmThmRSTraVis{"", "FmThmRSTraVis", true};
inline constexpr ReglageBooleen FmThmRSTraAspVis{"", "FmThmRSTraAspVis", true};
// Enumerated texts: decoded by the readers of settings/reglages.h.
inline constexpr ReglageChaine Orientation{"", "Orientation", "orAsc"};
inline constexpr ReglageChaine Domification{"", "Domification", "dmPla"};
inline constexpr ReglageChaine Repartition{"", "Repartition", "rpAstres"};
inline constexpr ReglageChaine LilithCal{"", "LilithCal", "llCorrigee"};
inline constexpr ReglageBooleen RetroLilith{"", "RetroLilith", false};
inline constexpr ReglageBooleen RetroNoeuds{"", "RetroNoeuds", false};
inline constexpr ReglageBooleen ThmAvecDecan{"", "ThmAvecDecan", false};
inline constexpr ReglageBooleen GraphStatique{"", "GraphStatique", false};
inline constexpr ReglageChaine SuperStyle{"", "SuperStyle", "ssExt"};
inline constexpr ReglageChaine SuperDispo{"", "SuperDispo", "sdInt"};
inline constexpr ReglageBooleen ImpMonochrome{"", "ImpMonochrome", false};
inline constexpr ReglageBooleen ThmSansCadre{"", "ThmSansCadre", false};
inline constexpr ReglageBooleen DimAspImpDemi{"", "DimAspImpDemi", false};
inline constexpr ReglageBooleen Imp1ThmPay{"", "Imp1ThmPay", false};
inline constexpr ReglageBooleen Imp2ThmPor{"", "Imp2ThmPor", false};
inline constexpr ReglageBooleen ImpAspPay{"", "ImpAspPay", false};
inline constexpr ReglageBooleen ImpAspEtThm{"", "ImpAspEtThm", false};
inline constexpr ReglageBooleen FmOrbesWsMax{"", "FmOrbesWsMax", false};
inline constexpr ReglageEntier PassTolRapide{"", "PassTolRapide", 1};
inline constexpr ReglageEntier PassTolLent{"", "PassTolLent", 10};
inline constexpr ReglageChaine ExpExcelFormat{"", "ExpExcelFormat", "LGN2"};
inline constexpr ReglageBooleen ExpExcelFermer{"", "ExpExcelFermer", false};
inline constexpr ReglageBooleen ExpExcelRenomm{"", "ExpExcelRenomm", false};
inline constexpr ReglageBooleen ExpExcelDelete{"", "ExpExcelDelete", false};
// Default: the user's documents folder (LireExpExcelPath).
inline constexpr ReglageChaine ExpExcelPath{"", "ExpExcelPath", ""};
inline constexpr ReglageBooleen InspecVis{"", "InspecVis", false};
inline constexpr ReglageBooleen InspecGch{"", "InspecGch", false};
// At least 30 (LireInspecWidth).
inline constexpr ReglageEntier InspecWidth{"", "InspecWidth", 301};
inline constexpr ReglageBooleen InspecTvAffSec{"", "InspecTvAffSec", false};
inline constexpr ReglageBooleen InspecRepVis{"", "InspecRepVis", true};
inline constexpr ReglageBooleen InspecSabVis{"", "InspecSabVis", false};
inline constexpr ReglageBooleen InspecParVis{"", "InspecParVis", false};
inline constexpr ReglageBooleen InspecPatVis{"", "InspecPatVis", false};
inline constexpr ReglageBooleen InspecDclVis{"", "InspecDclVis", false};
inline constexpr ReglageBooleen InspecPasVis{"", "InspecPasVis", false};
inline constexpr ReglageBooleen InspecGdTraProClr{"", "InspecGdTraProClr", false};
inline constexpr ReglageEntier InspecGdColW{"", "InspecGdColW", 20};
inline constexpr ReglageEntier InspecGdRowH{"", "InspecGdRowH", 26};
inline constexpr ReglageCouleur InspecGdColor{"", "InspecGdColor", clBtnFace};
inline constexpr ReglageEntier InspecGdVieDateW{"", "InspecGdVieDateW", 93};
// Default: the grid's own default column width, given by the caller
// (TFmReg::LireEntier(r.cle, r.nom, largeur)); -1 here means "not stored".
inline constexpr ReglageEntier InspecGdVieEvmtW{"", "InspecGdVieEvmtW", -1};
inline constexpr ReglageEntier IdEtre{"", "IdEtre", 0};
// Day counts since 30 December 1899 (fraction: time of day), 12:00 on 1 January.
inline constexpr ReglageReel DateAlpha{"", "DateAlpha", 29221.5};   // 1980
inline constexpr ReglageReel DateGamma{"", "DateGamma", 38718.5};   // 2006
inline constexpr ReglageReel DateOmega{"", "DateOmega", 51136.5};   // 2040
inline constexpr ReglageChaine WarningGdePol{"", "WarningGdePol", "_"};
inline constexpr ReglageBooleen TraceLog{"", "TraceLog", true};
inline constexpr ReglageBooleen TraceLogFull{"", "TraceLogFull", false};
inline constexpr ReglageBooleen TraceDVLP{"", "TraceDVLP", false};
// One name per line, the last 4 kept.
inline constexpr ReglageChaine FmEtreItemsPre{"", "FmEtreItemsPre", ""};
inline constexpr ReglageChaine FmEtreItemsNom{"", "FmEtreItemsNom", ""};

// Root values owned by the persons, places, import/export, two-chart and translation
// code; their types and defaults are given there.
inline constexpr char PaysCodeDefaut[] = "PaysCodeDefaut";
inline constexpr char IdGroupe[] = "IdGroupe";
inline constexpr char IdNettoyage[] = "IdNettoyage";
inline constexpr char ImportExp[] = "ImportExp";
inline constexpr char ImpExpAst[] = "ImpExpAst";
inline constexpr char ImpGNS[] = "ImpGNS";
inline constexpr char ImpExpCoord[] = "ImpExpCoord";
inline constexpr char ImpExpHeure[] = "ImpExpHeure";
inline constexpr char ImpExpLieux[] = "ImpExpLieux";
inline constexpr char ImpTrad[] = "ImpTrad";
inline constexpr char ImpExpTexte[] = "ImpExpTexte";
inline constexpr char PathBasePerso[] = "PathBasePerso";
inline constexpr char PathBasePersoGNS[] = "PathBasePersoGNS";
inline constexpr char FmEtreFiltreActif[] = "FmEtreFiltreActif";
inline constexpr char FmEtreFiltreItem[] = "FmEtreFiltreItem";
inline constexpr char FmEtreWsMax[] = "FmEtreWsMax";
inline constexpr char FmLieuWsMax[] = "FmLieuWsMax";
inline constexpr char IdEtre1[] = "IdEtre1";
inline constexpr char IdEtre2[] = "IdEtre2";
inline constexpr char FmComparaisonWsMax[] = "FmComparaisonWsMax";
inline constexpr char FmThmCompaGdColW[] = "FmThmCompaGdColW";
inline constexpr char FmThmCompaGdRowH[] = "FmThmCompaGdRowH";
inline constexpr char FmThmCompaGdColor[] = "FmThmCompaGdColor";
inline constexpr char LangAddDfo[] = "LangAddDfo";

// ---- Values of the sub-keys -------------------------------------------------------
inline constexpr ReglageEntier ApTraPro{CleAspectOrbe, "apTraPro", 1};
inline constexpr ReglageBooleen OrbeSpe{CleAspectOrbe, "OrbeSpe", false};
inline constexpr ReglageBooleen ClrAstSgn{CleFontColor, "ClrAstSgn", false};
inline constexpr ReglageChaine TextImpName{CleTextImp, "Name", "Arial"};
inline constexpr ReglageCouleur TextImpColor{CleTextImp, "Color", clWindowText};
// Stored negated (a negative font height is a character height); read as |h|.
inline constexpr ReglageEntier TextImpHeight{CleTextImp, "Height", 40};

// "Couleur/" device.
inline constexpr char FondThmColor[] = "FondThmColor";
// "Font/Color/" device, besides the glyph labels.
inline constexpr char FtDeg[] = "FtDeg";
inline constexpr char FtRet[] = "FtRet";

// "Font/Height/" device: glyph heights, in this order.
enum HauteurGlyphe : int { htSgn, htPla, htMai, htDeg, htRet, htTra, htPro };
inline constexpr std::array<std::string_view, 7> NomsHauteurs{
    "FtSgn", "FtPla", "FtMai", "FtDeg", "FtRet", "FtTra", "FtPro"};

// "Trait/…/" device: line kinds, in this order.
enum TypeTrait : int {
    ttZod, ttMai01, ttMai02, ttMai03, ttMai04, ttMai05, ttMai06, ttMai07, ttMai08,
    ttMai09, ttMai10, ttMai11, ttMai12, ttPlaReel, ttPlaFict,
    // One per aspect, in the order of TAspect.
    ttConjonction, ttDemiSextil, ttDemiQuintil, ttDemiCarre, ttSextil, ttQuintil,
    ttCarre, ttTrigone, ttSesquiCarre, ttBiquintil, ttQuinconce, ttOpposition
};
inline constexpr std::size_t NbTraits = 27;
inline constexpr std::array<std::string_view, NbTraits> NomsTraits{
    "TtZod", "TtMai01", "TtMai02", "TtMai03", "TtMai04", "TtMai05", "TtMai06",
    "TtMai07", "TtMai08", "TtMai09", "TtMai10", "TtMai11", "TtMai12",
    "TtPlaReel", "TtPlaFict", "TtConjonction", "TtDemiSextil", "TtDemiQuintil",
    "TtDemiCarre", "TtSextil", "TtQuintil", "TtCarre", "TtTrigone", "TtSesquiCarre",
    "TtBiquintil", "TtQuinconce", "TtOpposition"};

// Glyph labels whose colours are stored under their names ("Font/Color/" device).
inline constexpr std::array<std::string_view, 12> EtiquettesSignes{
    "LbSgnBelier", "LbSgnTaureau", "LbSgnGemeaux", "LbSgnCancer", "LbSgnLion",
    "LbSgnVierge", "LbSgnBalance", "LbSgnScorpion", "LbSgnSagittaire",
    "LbSgnCapricorne", "LbSgnVerseau", "LbSgnPoissons"};
inline constexpr std::array<std::string_view, 12> EtiquettesMaisons{
    "LbMaison01", "LbMaison02", "LbMaison03", "LbMaison04", "LbMaison05", "LbMaison06",
    "LbMaison07", "LbMaison08", "LbMaison09", "LbMaison10", "LbMaison11", "LbMaison12"};
// Natal bodies; the first ten are also the value names under the per-sign keys.
inline constexpr std::array<std::string_view, 14> EtiquettesAstres{
    "LbSol", "LbLun", "LbMer", "LbVen", "LbMar", "LbJup", "LbSat", "LbUra", "LbNep",
    "LbPlu", "LbNor", "LbSud", "LbLil", "LbFor"};
inline constexpr std::array<std::string_view, 14> EtiquettesTransits{
    "LbTraSol", "LbTraLun", "LbTraMer", "LbTraVen", "LbTraMar", "LbTraJup", "LbTraSat",
    "LbTraUra", "LbTraNep", "LbTraPlu", "LbTraNor", "LbTraSud", "LbTraLil", "LbTraFor"};
inline constexpr std::array<std::string_view, 14> EtiquettesProgSec{
    "LbProSecSol", "LbProSecLun", "LbProSecMer", "LbProSecVen", "LbProSecMar",
    "LbProSecJup", "LbProSecSat", "LbProSecUra", "LbProSecNep", "LbProSecPlu",
    "LbProSecNor", "LbProSecSud", "LbProSecLil", "LbProSecFor"};
inline constexpr std::array<std::string_view, 14> EtiquettesProgSym{
    "LbProSymSol", "LbProSymLun", "LbProSymMer", "LbProSymVen", "LbProSymMar",
    "LbProSymJup", "LbProSymSat", "LbProSymUra", "LbProSymNep", "LbProSymPlu",
    "LbProSymNor", "LbProSymSud", "LbProSymLil", "LbProSymFor"};
inline constexpr char LbSuperSyb1[] = "LbSuperSyb1";
inline constexpr char LbSuperSyb2[] = "LbSuperSyb2";
inline constexpr char LbSuperTrt1[] = "LbSuperTrt1";
inline constexpr char LbSuperTrt2[] = "LbSuperTrt2";

// "Dimension/" device, in the order of the TDimTheme fields they override.
inline constexpr char DmZodRayInt[] = "DmZodRayInt";
inline constexpr char DmZodLarge[] = "DmZodLarge";
inline constexpr char DmMaiDimTt[] = "DmMaiDimTt";
inline constexpr char DmMaiRaySyb[] = "DmMaiRaySyb";
inline constexpr char DmAspDimTtInt[] = "DmAspDimTtInt";
inline constexpr char DmAspConjEsp[] = "DmAspConjEsp";
inline constexpr char DmAspConjInc[] = "DmAspConjInc";
inline constexpr char DmPlaReelTt[] = "DmPlaReelTt";
inline constexpr char DmPlaDecInc[] = "DmPlaDecInc";
inline constexpr char DmPlaRaySyb[] = "DmPlaRaySyb";
inline constexpr char DmPlaFictTt[] = "DmPlaFictTt";
inline constexpr char DmTraRaySyb[] = "DmTraRaySyb";
inline constexpr char DmTraDecInc[] = "DmTraDecInc";
inline constexpr char DmProRaySyb[] = "DmProRaySyb";
inline constexpr char DmProSymRaySyb[] = "DmProSymRaySyb";
inline constexpr char DmProDecInc[] = "DmProDecInc";

// "Inspec/Onglets": tabs of the inspector, in their built-in order.
inline constexpr std::array<std::string_view, 8> Onglets{
    "TsTheme", "TsThmRepart", "TsThmAsp", "TsAspTra", "TsAspProSec", "TsEven",
    "TsNotes", "TsOutils"};

// "Reouvrir": entries k = 0..9 named ValeurReNom(k), ValeurReSex(k), ValeurReNum(k)
// (calc/names.h).
inline constexpr int NbReouvrir = 10;

// The store's lists agree with the shared enumerations' identifiers.
static_assert([] {
    for (std::size_t i = 0; i < NbMaisons; ++i)
        if (NomsTraits[ttMai01 + i] != IdentsMaisons[i])
            return false;
    for (std::size_t i = 0; i < NbPlanetes; ++i)
        if (EtiquettesAstres[i] != IdentsLabelsPlanetes[i])
            return false;
    return true;
}());

} // namespace reg
} // namespace kelvarinth
