#include <gtest/gtest.h>

#include <cmath>

#include "analysis/check_ratio.h"
#include "domain/support/check_value.h"
#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_conventional_test {

using namespace aashto;

// Worked by hand in tests/analysis/aashto/reference/aashto_conventional.py.
const std::vector<TExpectedLine> kGravityLines = {
    {68, 0, 0, false, 1.35},
    {69, 0, 0, false, 1.0},
    {55, 0, 0, false, 1.5},
    {56, 0, 0, false, 0.9},
    {57, 0, 0, false, 1.75},
    {158, 0, 0, true, 1.0},
    {42, 0, 0, false, 0.6},
    {2, 0, 0, false, 1.0},
    {82, 0, 0, false, 18.401122218708668},
    {81, 0, 0, false, 30.139627791519086},
    {83, 0, 0, false, 22.402486271104557},
    {141, 0, 0, true, 19.034434354835188},
    {39, 0, 0, false, 29.999999999999996},
    {6, 0, 0, false, 0.0},
    {7, 0, 0, false, 0.0},
    {4, 0, 0, false, 0.3333333333333334},
    {139, 0, 0, true, 0.5513565466383173},
    {140, 0, 0, true, 0.42348083562140165},
    {142, 0, 0, true, 0.0},
    {143, 0, 0, true, 0.4619519551724044},
    {144, 0, 0, true, 0.4619519551724044},
    {8, 0, 0, false, 3.1666666666666674},
    {9, 0, 0, false, 1.6666666666666672},
    {49, 0, 0, false, 3.1666666666666674},
    {52, 0, 0, false, 0.0},
    {50, 0, 0, false, 1.6666666666666672},
    {53, 0, 0, false, 0.0},
    {11, 0, 0, false, 7.666666666666668},
    {60, 0, 0, true, 0.3333333333333333},
    {61, 0, 0, true, 0.5},
    {15, 0, 0, false, 11.977777777777774},
    {16, 0, 0, false, 0.671279704941824},
    {17, 0, 0, false, 8.0404391325254},
    {19, 0, 0, false, 1.0487529303293999},
    {153, 0, 0, true, 4.132333333333332},
    {156, 0, 0, true, 5.237887193064015},
    {157, 0, 0, true, 9.917943596532007},
    {159, 0, 0, true, 8.0404391325254},
    {72, 0, 0, true, 0.8106961946564093},
    {20, 0, 0, false, 0.1476642052503323},
    {74, 0, 0, false, 0.15},
    {22, 0, 0, false, 1.0158182868062566},
    {161, 0, 0, true, 0.2855380032213234},
    {162, 0, 0, true, 0.19999999999999998},
    {22, 0, 0, true, 0.7004321587448308},
    {78, 0, 0, false, 0.55},
    {23, 0, 0, false, 0.10938089277802393},
    {77, 0, 0, false, 42.414425908442695},
    {25, 0, 0, false, 0.5312382144439521},
    {26, 0, 0, false, 260.78291441093774},
    {24, 0, 0, false, 143.43060292601578},
    {27, 0, 0, false, 3.3816466886910184},
    {164, 0, 0, true, 11.977777777777774},
    // Under shaking the pad narrows to 0.75 - 2 x 0.285538 = 0.178924 and
    // the capacity stands on it too: qn = 5 x 30.139628 + 0.5 x 0.178924 x
    // 18.5 x 22.402486 = 187.7753 against 11.977778 / 0.178924 = 66.9434:
    // 0.55 x 187.7753 / 66.9434 = 1.542743 (on the static pad width, 2.14).
    {27, 0, 0, true, 1.542742692197109},
    {29, 0, 0, false, 2.0266666666666677},
    {30, 0, 0, false, 1.333333333333334},
    {31, 0, 0, false, 2.0266666666666677},
    {32, 0, 0, false, 0.0},
    {33, 0, 0, false, 1.333333333333334},
    {34, 0, 0, false, 0.0},
    {36, 0, 0, false, 9.582222222222219},
    {35, 0, 0, false, 5.373333333333337},
    {28, 0, 0, false, 6.0},
    {37, 0, 0, false, 1.1166253101736965},
};

const std::vector<TExpectedResult> kGravityResults = {
    {atCommon, "", "MinHemb", 0, 0, false, 0.2, false},
    {atCommon, "", "Hemb", 0, 0, false, 0.25, true},
    {atConventional, "External", "CDRsl", 0, 0, false, 1.0487529303293999, true},
    {atConventional, "External", "CDRslseismic", 0, 0, true, 0.8106961946564093, false},
    {atConventional, "External", "CDRot", 0, 0, false, 1.0158182868062566, true},
    {atConventional, "External", "CDRotseismic", 0, 0, true, 0.7004321587448308, false},
    {atConventional, "External", "CDRbc", 0, 0, false, 3.3816466886910184, true},
    {atConventional, "External", "CDRbcseismic", 0, 0, true, 1.542742692197109, true},
    {atConventional, "Internal", "CDRsl", 0, 0, false, 1.1166253101736965, true},
};

// A gravity column of deep battered units on a seismic wall.
class AASHTOConventional : public AASHTOFixture {
protected:
    void SetUp() override {
        AASHTOFixture::SetUp();
        TWallSRWUnit* unit = Wall->WallSRWUnit();
        unit->SetDepth(0.6);
        unit->SetMass(110);
        unit->SetCenterOfGravity(0.3);
        unit->SetBatter(12);
        unit->SetShearCapacity(4);
        unit->SetMaxShearCapacity(6);
        unit->SetShearAngle(30);
        Wall->SetIncludeSeismic(true);
        Panel->SetTop(1.1);
        Panel->SetBottomLeftBase(0.2);
        Panel->SetBottomRightBase(0.2);
        Panel->SetLiveLoad(5);
        Panel->ClearLayers();
        Wall->Save();
        Panel->Save();
    }
};

TEST_F(AASHTOConventional, ReproducesTheHandWorkedGravityPanel) {
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(*Panel));
    ExpectResults(kGravityResults);
    ExpectLines(kGravityLines);
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_EQ(StoredStatus(), "FAIL");
    EXPECT_FALSE(Engine->SlopeAngleExceeded());
}

// A resultant at the base centre leaves the eccentricity ratio emax / |e|
// without a bound because a length is 0, not because a load is: it passes
// as the largest number, "> 9,999", never as "no load". A vertical column
// (tan 0 = 0) with a retained soil of 1e-12 kN/m3 (a weightless one is
// refused) and no live load has e = Pa x H/3 / V1, of the order of 1e-13 m
// under its own weight: the ratio is finite, above 1e10, and prints the
// same; exactly at the centre the shared rule gives the unbounded ratio.
TEST_F(AASHTOConventional, AResultantAtTheCentreIsNoLoadFreeRatio) {
    Wall->WallSRWUnit()->SetBatter(0);
    Wall->SetIncludeSeismic(false);
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    Panel->SetLiveLoad(0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const TAnalysisResult* ot = ResultOf("CDRot");
    ASSERT_NE(ot, nullptr);
    EXPECT_TRUE(std::isfinite(ot->TestResult()));
    EXPECT_GT(ot->TestResult(), 1e10);
    EXPECT_TRUE(ot->Pass());
    EXPECT_EQ(FormatCheckValue(mcnop, 2, true, ot->TestResult(), ot->Pass(), ">="), "> 9,999");
    EXPECT_EQ(RatioOverLength(0.25, 0.0), kUnboundedRatio);
    EXPECT_EQ(FormatCheckValue(mcnop, 2, true, kUnboundedRatio, true, ">="), "> 9,999");
}

TEST_F(AASHTOConventional, AConventionalBearingRowReplacesTheCodeFactor) {
    auto cri =
        std::make_shared<TCriteria>(AStd, ctFactor, atConventional, false, "", "BEARING", "Bearing", 0.7, ">=", mcnop);
    Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, cri, 0.7));
    Engine->AnalyzePanel(*Panel);
    EXPECT_TRUE(Near(ResultOf("CDRbc")->TestResult(), 3.3816466886910184 * 0.7 / 0.55));
    EXPECT_TRUE(Near(ResultOf("CDRbcseismic", 0, true)->TestResult(), 1.542742692197109 * 0.7 / 0.55));
}

TEST_F(AASHTOConventional, ASteepSlopeRunsTheTrialWedgeOnThisPanelsPressureHeight) {
    // A reinforced panel analysed first leaves another pressure height behind.
    TWallPanel* tall = Wall->AddPanel();
    tall->SetTop(6.1);
    TLayer* layer = tall->AddLayer();
    layer->SetElevation(0.4);
    layer->SetWidth(4.0);
    layer->SetCourse(2);
    layer->SetWallReinforcement(Rein);
    tall->Save();
    Engine->AnalyzePanel(*tall);

    Panel->SetUpperSlopeAngle(15);
    Panel->SetUpperSlopeCrest(0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    // The wedge on this panel's pressure height, the slope running to the
    // wedge's cap, Hw = 3 Ht = 3 m, as the farthest crest it reads
    // (reference/aashto_conventional.py; guards the wedge that stopped at Ht
    // + 2 Ht tan 15 and found 0.943912, held at the limit's 1.174175, less
    // than a crest 3 m back). By hand: hext = 1 + 0.6 tan 15 = 1.160770,
    // xs = (3 - 1.160770) / tan 15 = 6.864102; every plane meets the level
    // ground (no layers); at 19.4 deg A = 0.5 x 3 / 0.352156 x 3 - 0.5 x
    // 1.839230 x 6.864102 = 12.778443 - 6.312332 = 6.466110, W = 19 A =
    // 122.856093, P = W sin(19.4 + 19.034434 - 30) / cos 19.034434 / sin(90 -
    // 19.4 + 30 + 15) = 122.856093 x 0.146678 / 0.945323 / 0.901833 = 21.1375;
    // KaEext = 21.1375 / (0.5 x 19 x 1.160770^2) = 1.651349.
    EXPECT_TRUE(Near(LineValue(139), 1.6513485357934208));
    // 34 deg less arctan 0.345 is just below the 15 deg slope.
    EXPECT_TRUE(Engine->SlopeAngleExceeded());
}

} // namespace aashto_conventional_test
} // namespace kelto::test
