/*
 * Checks how the AASHTO engine handles a back slope. For each slope and crest case it compares the
 * heights, the lean angle, the force and weights and the eccentricity written to the detailed
 * calculation lines against worked values. It then checks that a slope steeper than the fills is
 * refused before anything is stored.
 */
#include <gtest/gtest.h>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_slope_test {

using namespace aashto;

using AASHTOSlopes = AASHTOFixture;

// Each case sets the slope angle and crest, reruns the analysis and reads the detailed lines.
// CDRot must equal 3.3 × 0.25 / ec: on level ground 0.825 / 0.59596 ≈ 1.3843. With the crest at
// 9.0 the table expects F2 to be 0 and ec to fall to 0.384.
TEST_F(AASHTOSlopes, EachBackSlopeCaseTakesItsHeightsWeightsAndEccentricityForm) {
    // Worked in reference/aashto_slope_cases.py.
    struct TCase {
        const char* form;
        double beta, crest;
        double hs, betaibDeg, hext, F2, V1, V2, V3, ec;
    };
    const TCase cases[] = {
        {"level", 0, 0, 0.0, 0.0, 4.0, 16.000000000000004, 264.0, 0.0, 0.0, 0.5959595959595961},
        {"no crest", 15, 0, 2.1435935394489816, 14.999999999999998, 4.803847577293368, 21.499131283034064, 264.0,
         22.909655952860987, 0.0, 0.6581411997550449},
        {"crest within L", 15, 2.0, 0.5358983848622454, 3.832363985964413, 4.535898384862246, 18.26640780133253, 264.0,
         10.182069312382662, 10.182069312382662, 0.6648408839703107},
        {"crest beyond L", 15, 5.0, 1.3397459621556136, 9.507002189909525, 4.803847577293368, 20.053634248728255, 264.0,
         22.909655952860987, 0.0, 0.6680657571954796},
        {"crest beyond L", 15, 9.0, 2.4115427318801044, 14.999999999999998, 4.803847577293368, 0.0, 264.0,
         22.909655952860987, 0.0, 0.38420765642350113},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " crest " + std::to_string(c.crest));
        Panel->SetUpperSlopeAngle(c.beta);
        Panel->SetUpperSlopeCrest(c.crest);
        Engine->AnalyzePanel(*Panel);
        EXPECT_TRUE(Near(LineValue(44), c.hs));
        EXPECT_TRUE(Near(LineValue(45), c.betaibDeg));
        EXPECT_TRUE(Near(LineValue(46), c.hext));
        EXPECT_TRUE(Near(LineValue(48), c.F2));
        EXPECT_TRUE(Near(LineValue(65), c.V1));
        EXPECT_TRUE(Near(LineValue(66), c.V2));
        EXPECT_TRUE(Near(LineValue(67), c.V3));
        EXPECT_TRUE(Near(LineValue(73), c.ec));
        EXPECT_TRUE(Near(ResultOf("CDRot")->TestResult(), 3.3 * 0.25 / c.ec));
    }
}

// The default panel must first end as "FAIL", so that a refused run can be shown to leave that
// stored status alone.
TEST_F(AASHTOSlopes, ASlopeSteeperThanTheReinforcedSoilStopsTheAnalysisWithAWarning) {
    Engine->AnalyzePanel(*Panel);
    const std::string before = StoredStatus();
    ASSERT_EQ(before, "FAIL");
    // The steepest slope the loading page takes, over fills of 30°.
    Wall->ReinforcedWallSoil()->SetFrictionAngle(30);
    Wall->RetainedWallSoil()->SetFrictionAngle(30);
    Panel->SetUpperSlopeAngle(34);
    Panel->SetUpperSlopeCrest(0);
    try {
        Engine->AnalyzePanel(*Panel);
        FAIL() << "no warning";
    } catch (const TInputRefused& w) {
        // The refusal message is compared byte for byte, including its UTF-8 symbols.
        EXPECT_STREQ(w.what(), "Slope angle (\xCE\xB2) exceeds Soil Friction Angle (\xCF\x86)");
    }
    // A refused run leaves no results, sets the panel back to "PEND" and keeps the earlier stored
    // status.
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_EQ(StoredStatus(), before);
}

} // namespace aashto_slope_test
} // namespace kelto::test
