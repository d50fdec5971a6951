/*
 * Checks the name tables: converting house systems, distribution modes and Lilith modes between
 * codes and text, two-way grid glyphs, table sizes, single entries, runtime renaming, default
 * visibility flags and the default dignity colours. DefinitNom changes a shared name table, so any
 * test that renames must call RetablitNomsParDefaut before it ends, or later tests read the
 * changed name.
 */
#include "calc/names.h"

#include <gtest/gtest.h>

using namespace kelvarinth;

TEST(Noms, SystemesMaisonsCinqNomsDistincts)
{
    EXPECT_EQ(NomSystemeMaisons(3), "Egales");
    EXPECT_EQ(NomSystemeMaisons(4), "Aucune");
    // Code 9 gives the same text as code 4, so a number past the named systems still yields a name
    // instead of failing.
    EXPECT_EQ(NomSystemeMaisons(9), "Aucune");
    EXPECT_EQ(LitSystemeMaisons("dmReg"), dmReg);
    // Unknown and empty text both fall back to dmPla rather than signalling an error.
    EXPECT_EQ(LitSystemeMaisons("n'importe"), dmPla);
    EXPECT_EQ(LitSystemeMaisons(""), dmPla);
}

TEST(Noms, RepartitionEtLilith)
{
    EXPECT_EQ(NomModeRepartition(rpAstAscMc), "Astres,ASC,MC");
    EXPECT_EQ(NomModeRepartition(4), "indéterminée");
    // Codes on either side of the valid range both give "indéterminée".
    EXPECT_EQ(NomModeRepartition(-1), "indéterminée");
    EXPECT_EQ(LitModeRepartition("rpAstMc"), rpAstMc);
    // Unknown text falls back to rpAstres, just as the empty Lilith text below falls back to
    // llCorrigee.
    EXPECT_EQ(LitModeRepartition("?"), rpAstres);
    EXPECT_EQ(TexteModeLilith(llMoyenne), "Moyenne");
    EXPECT_EQ(TexteModeLilith(llCorrigee), "Corrigée");
    EXPECT_EQ(LitModeLilith("llMoyenne"), llMoyenne);
    EXPECT_EQ(LitModeLilith(""), llCorrigee);
    // A lone ampersand is dropped and a doubled one becomes one literal ampersand.
    EXPECT_EQ(SansEsperluettes("&Fichier && co"), "Fichier & co");
}

TEST(Noms, GlyphesDeGrilleDansLesDeuxSens)
{
    // Every code in [-3, 12), negatives included, must survive glyph then parse, so the two
    // lookups must stay exact inverses over that whole range.
    for (int code = -3; code < 12; ++code)
        EXPECT_EQ(CodeGrilleDeTexte(GlypheCodeGrille(code)), code) << code;
    EXPECT_EQ(GlypheCodeGrille(apConjonction), "M");
    EXPECT_EQ(GlypheCodeGrille(apOpposition), "X");
    EXPECT_EQ(CodeGrilleDeTexte("Tx"), apTrigone); // first character only
    // Neither a letter that is not a glyph nor a lowercase letter is recognised.
    EXPECT_EQ(CodeGrilleDeTexte("Y"), GrilleInconnu);
    EXPECT_EQ(CodeGrilleDeTexte("a"), GrilleInconnu);
}

TEST(Noms, TablesEtTraduction)
{
    // These sizes pin each table's length, so adding or removing an entry fails here until the
    // count is updated.
    const std::pair<ListeNoms, std::size_t> tailles[] = {
        {ListeNoms::Astres, 14}, {ListeNoms::Signes, 12},  {ListeNoms::MaisonsCourts, 12},
        {ListeNoms::MaisonsLongs, 12}, {ListeNoms::Parts, 31}, {ListeNoms::Points, 12},
        {ListeNoms::Aspects, 12}, {ListeNoms::AstresGrille, 16}, {ListeNoms::PhasesLune, 9},
        {ListeNoms::Lunaisons, 5}};
    for (const auto& [liste, n] : tailles)
        EXPECT_EQ(TailleListe(liste), n);
    EXPECT_EQ(NomAstre(plVen), "Vénus");
    EXPECT_EQ(NomSigne(sgPoi), "Poissons");
    EXPECT_EQ(NomMaison(msMaison10), "MC");
    EXPECT_EQ(NomLongMaison(msMaison4), "Fond-du-Ciel");
    EXPECT_EQ(NomPart(paFid), "Fidèlité");
    EXPECT_EQ(NomAstreGrille(avMaison10), "Maison 10");
    EXPECT_EQ(NomPhaseLune(phNouvelleLuneSuivante), "Nouvelle lune");
    EXPECT_EQ(IdentsAstres[plFor], "plFor");
    EXPECT_EQ(IdentsOrbes[osQuinc], "osQuinc");
    EXPECT_EQ(GlyphesAstresGrille[avMaison10], "\"");
    // Renaming changes the display table only, so plSol now reads "Sun" while its identifier keeps
    // its code name.
    DefinitNom(ListeNoms::Astres, plSol, "Sun");
    EXPECT_EQ(NomAstre(plSol), "Sun");
    EXPECT_EQ(IdentsAstres[plSol], "plSol"); // identifiers are never translated
    RetablitNomsParDefaut();
    EXPECT_EQ(NomAstre(plSol), "Soleil");
}

TEST(Defauts, VisibilitesEtCouleurs)
{
    EXPECT_FALSE(TransitsVisiblesParDefaut[plMar]);
    EXPECT_TRUE(TransitsVisiblesParDefaut[plJup]);
    EXPECT_TRUE(TransitsVisiblesParDefaut[plLil]);
    EXPECT_FALSE(TransitsVisiblesParDefaut[plFor]);
    EXPECT_TRUE(ProgressionsSecondairesVisiblesParDefaut[plVen]);
    EXPECT_FALSE(ProgressionsSecondairesVisiblesParDefaut[plSud]);
    EXPECT_TRUE(ProgressionsSecondairesVisiblesParDefaut[plFor]);
    EXPECT_TRUE(ProgressionsSymboliquesVisiblesParDefaut[plPlu]);
    EXPECT_FALSE(ProgressionsSymboliquesVisiblesParDefaut[plNor]);
    EXPECT_FALSE(PointsVisiblesParDefaut[ptSud]);
    EXPECT_TRUE(PointsVisiblesParDefaut[ptGai]);
    EXPECT_FALSE(AvecParDefaut[avMaison01]);

    // The table is indexed by sign first, then body.
    const CouleursDignites& c = CouleursDignitesParDefaut();
    EXPECT_EQ(c[sgLio][plSol], CouleurDomicile);
    EXPECT_EQ(c[sgBel][plSol], CouleurExaltation);
    EXPECT_EQ(c[sgBel][plMer], CouleurAucune);
    EXPECT_EQ(c[sgCan][plNep], CouleurExaltation);
    EXPECT_EQ(c[sgLio][plNep], CouleurExaltation);
    EXPECT_EQ(c[sgBal][plPlu], CouleurChute);
    // Counts every cell that holds a colour, so a dignity added to or removed from the table
    // changes this total.
    int marquees = 0;
    for (const auto& ligne : c)
        for (std::uint32_t v : ligne)
            marquees += v != CouleurAucune;
    EXPECT_EQ(marquees, 49); // the cells of the dignity table
}
