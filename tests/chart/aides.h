// Small helpers shared by the chart tests.
#pragma once

#include "chart/theme.h"

#include <string>
#include <vector>

namespace kelvarinth::test {

// T at which the apparent Sun stands at `lambda`, found by bisection in [t1, t2] (the Sun
// must cross `lambda` once in that interval).
double InstantSoleilA(double lambda, double t1, double t2);

// Date-time of a calendar instant (universal time).
double DH(int annee, int mois, int jour, int heure = 0, int minute = 0, int seconde = 0);

// A person born at the given universal date-time, in Paris (48N52 2E20), living in Lyon
// (45N45 4E51).
PersonneTheme Personne(double tpsUniversel);

// Collects the failure reports of the chart library (shown and logged).
struct Rapports : RapportTheme {
    std::vector<std::string> affiches;
    std::vector<std::string> journal;
    Rapports();
    ~Rapports() override;
    void AfficherEchec(const std::string& texte) override { affiches.push_back(texte); }
};

} // namespace kelvarinth::test
