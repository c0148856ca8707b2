#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_published_example_test {

constexpr double kFt = 0.3048;
constexpr double kLbPerFt = 4.4482216152605 / kFt / 1000; // kN/m

// FHWA NHI-10-025 (GEC-11 Vol. II), Appendix E, Example E1: a 20 ft geogrid
// wall of modular blocks under a 2H:1V slope whose crest is 18 ft behind the
// face, eleven layers 18 ft long. The published pullout table (the manual
// rounds La and Zp) against this engine's lines 104 Le, 105 Zp and 103 Pr.
TEST_F(AASHTOFixture, PublishedGeogridExamplePulloutTable) {
    const double wu = 1.0 * kFt;
    TWallSRWUnit* unit = Wall->WallSRWUnit();
    unit->SetHeight(8.0 / 12 * kFt);
    unit->SetDepth(wu);
    unit->SetBatter(0); // the example treats its 3 degrees as vertical
    Wall->SetCopingInHeight(true);
    const double pcf = 0.45359237 * 9.80665 / std::pow(kFt, 3) / 1000;
    SetSoil(Wall->ReinforcedWallSoil(), 34, 125 * pcf, 0, 0.67);
    SetSoil(Wall->RetainedWallSoil(), 34, 125 * pcf, 0, 0.5);
    Rein->SetPulloutCoeff(0.45 / std::tan(34 * std::numbers::pi / 180));
    Rein->SetaaAlphaCorrection(0.8);
    // The published resistance is nominal.
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "", "PULLOUT")->SetTestValue(1.0);
    Panel->SetTop(20 * kFt);
    Panel->SetUpperSlopeAngle(std::atan(0.5) * 180 / std::numbers::pi);
    Panel->SetUpperSlopeCrest(18 * kFt);
    Panel->SetLiveLoad(0);
    Panel->SetHeq(0);
    Panel->SetIncludeBarrierImpact(false);
    // Depths 2/3, 8/3, ..., 56/3 and 58/3 ft, listed from the bottom up.
    std::vector<double> depth = {58.0 / 3};
    for (int k = 9; k >= 0; --k) depth.push_back(2.0 / 3 + 2 * k);
    std::vector<double> elev, width;
    std::vector<int> course;
    for (std::size_t i = 0; i < depth.size(); ++i) {
        elev.push_back((20 - depth[i]) * kFt);
        width.push_back(18 * kFt + wu);
        course.push_back(static_cast<int>(i) + 1);
    }
    SetLayers(elev, width, course);

    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);

    struct TRow {
        double z, le, zp, pr; // ft, ft, ft, lb/ft
    };
    const TRow published[] = {
        {0.67, 7.72, 7.74, 5378},     {2.67, 8.78, 9.47, 7483},     {4.67, 9.84, 11.21, 9928},
        {6.67, 10.91, 12.94, 12706},  {8.67, 11.97, 14.68, 15815},  {10.67, 13.04, 16.41, 19259},
        {12.67, 14.10, 18.14, 23020}, {14.67, 15.16, 19.88, 27124}, {16.67, 16.23, 21.61, 31566},
        {18.67, 17.29, 23.35, 36335}, {19.33, 17.64, 23.92, 37975},
    };
    for (std::size_t i = 0; i < std::size(published); ++i) {
        const TRow& row = published[i];
        const int layerNumber = 11 - static_cast<int>(i); // the shallowest layer is the top one
        SCOPED_TRACE("Z = " + std::to_string(row.z));
        EXPECT_NEAR(LineValue(104, layerNumber) / kFt, row.le, 0.01);
        EXPECT_NEAR(LineValue(105, layerNumber) / kFt, row.zp, 0.01);
        EXPECT_NEAR(LineValue(103, layerNumber) / kLbPerFt, row.pr, row.pr * 0.001);
    }
}

} // namespace aashto_published_example_test
} // namespace kelto::test
