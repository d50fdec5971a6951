#include "calc/names.h"

#include <gtest/gtest.h>

using namespace kelvarinth;

TEST(Noms, SystemesMaisonsCinqNomsDistincts)
{
    EXPECT_EQ(NomSystemeMaisons(3), "Egales");
    EXPECT_EQ(NomSystemeMaisons(4), "Aucune");
    EXPECT_EQ(NomSystemeMaisons(9), "Aucune");
    EXPECT_EQ(LitSystemeMaisons("dmReg"), dmReg);
    EXPECT_EQ(LitSystemeMaisons("n'importe"), dmPla);
    EXPECT_EQ(LitSystemeMaisons(""), dmPla);
}
