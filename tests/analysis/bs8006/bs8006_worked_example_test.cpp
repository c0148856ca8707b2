// The worked examples: every result and every calculation line of a panel
// against values worked out independently from the design formulas
// (reference/bs8006_reference.py), to 1e-6 relative.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "tests/analysis/bs8006/bs8006_fixture.h"
#include "tests/analysis/bs8006/bs8006_reference_values.h"

namespace kelto::test {
namespace bs8006_worked_example_test {

using namespace bs8006;

::testing::AssertionResult Near(double actual, double expected) {
    if (std::isinf(expected) && actual == expected) return ::testing::AssertionSuccess();
    const double tol = 1e-6 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class BS8006WorkedExampleTest : public BS8006Fixture {
protected:
    void Analyze() {
        Engine->SetIncludeDetailedCalcs(true);
        ASSERT_TRUE(Engine->AnalyzePanel(*Panel));
    }

    void ExpectResults(std::span<const TExpectedResult> expected) {
        ASSERT_EQ(Panel->AnalysisResults().size(), expected.size()) << ::testing::PrintToString(ResultTerms());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const TExpectedResult& e = expected[i];
            const TAnalysisResult* r = Panel->AnalysisResults()[i];
            SCOPED_TRACE("result " + std::to_string(i) + " " + e.Term + " layer " + std::to_string(e.Layer));
            EXPECT_EQ(r->WallCriteria()->Criteria()->Term(), e.Term);
            EXPECT_EQ(r->LayerNumber(), e.Layer);
            EXPECT_EQ(r->CourseNumber(), e.Course);
            EXPECT_EQ(r->Seismic(), e.Seismic);
            EXPECT_TRUE(Near(r->TestResult(), e.Value));
        }
    }

    void ExpectLines(std::span<const TExpectedLine> expected) {
        ASSERT_EQ(Panel->CalcDetails().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const TExpectedLine& e = expected[i];
            const TCalcDetail* line = Panel->CalcDetails()[i];
            SCOPED_TRACE("line " + std::to_string(i) + " eq " + std::to_string(e.Eq) + " layer " +
                         std::to_string(e.Layer));
            EXPECT_EQ(line->EqNumber(), e.Eq);
            EXPECT_EQ(line->LayerNumber(), e.Layer);
            EXPECT_EQ(line->CourseNumber(), e.Course);
            EXPECT_EQ(line->Seismic(), e.Seismic);
            EXPECT_EQ(line->Criteria() ? line->Criteria()->Term() : std::string(), e.Term);
            EXPECT_TRUE(Near(line->Value(), e.Value));
        }
    }
};

TEST_F(BS8006WorkedExampleTest, ReinforcedPanelWithoutBaseReinforcement) {
    Analyze();
    ExpectResults(kReinforcedNoBaseResults);
    ExpectLines(kReinforcedNoBaseLines);
    // Some checks of the example fail: the status says so, and the engine
    // neither passes the panel at the end nor saves it.
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_FALSE(Engine->SlopeAngleExceeded());
}

TEST_F(BS8006WorkedExampleTest, ReinforcedPanelWithBaseReinforcement) {
    AddBaseReinforcement(0.5);
    AddBaseReinforcement(0.7); // the later one counts
    Analyze();
    ExpectResults(kReinforcedWithBaseResults);
    ExpectLines(kReinforcedWithBaseLines);
}

TEST_F(BS8006WorkedExampleTest, AbutmentLoadsAndReinforcementCoverage) {
    Panel->SetBSAbutment(true);
    Panel->SetBSAbutmentWidth(1.0);
    Panel->SetBSAbutmentOffset(0.5);
    Panel->SetBSStripLoad(30.0);
    Panel->SetBSHorzShear(12.0);
    // Coverage of 0.8 raises every layer's design load by 1/0.8.
    auto rc = std::make_shared<TCriteria>(BS, ctFactor, atReinforced, false, "", "RC", "Coverage", 0.8, ">=", mcnop);
    Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, rc, 0.8));
    Analyze();
    ExpectResults(kReinforcedAbutmentResults);
    ExpectLines(kReinforcedAbutmentLines);
}

// A pad 0.6 wide centred 1.5 behind the units, past the crest: its weight
// and shear in the external checks, static and seismic, and the layers'
// share spread from the pad's own width.
TEST_F(BS8006WorkedExampleTest, AbutmentOnASeismicWall) {
    Panel->SetBSAbutment(true);
    Panel->SetBSAbutmentWidth(0.6);
    Panel->SetBSAbutmentOffset(1.5);
    Panel->SetBSStripLoad(150.0);
    Panel->SetBSHorzShear(40.0);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    Analyze();
    ExpectResults(kSeismicAbutmentResults);
    ExpectLines(kSeismicAbutmentLines);
}

TEST_F(BS8006WorkedExampleTest, SeismicReinforcedPanel) {
    AddBaseReinforcement(0.7);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    Analyze();
    ExpectResults(kReinforcedSeismicResults);
    ExpectLines(kReinforcedSeismicLines);
}

// Level ground and an endless slope have no crest: their tables carry no
// dx line (the crest's distance behind the plane once printed as minus the
// plane's run).
TEST_F(BS8006WorkedExampleTest, SeismicPanelsOfOtherWedgeShapes) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    {
        SCOPED_TRACE("battered facing, level top");
        Wall->WallSRWUnit()->SetBatter(25.0);
        Panel->SetUpperSlopeAngle(0.0);
        Panel->SetUpperSlopeCrest(0.0);
        Analyze();
        ExpectResults(kSeismicBatteredLevelResults);
        ExpectLines(kSeismicBatteredLevelLines);
    }
    {
        SCOPED_TRACE("slope without crest");
        Wall->WallSRWUnit()->SetBatter(5.0);
        Panel->SetUpperSlopeAngle(15.0);
        Analyze();
        ExpectResults(kSeismicInfiniteSlopeResults);
        ExpectLines(kSeismicInfiniteSlopeLines);
    }
}

TEST_F(BS8006WorkedExampleTest, ConventionalPanelWithItsSeismicChecks) {
    Panel->ClearLayers();
    Panel->SetTop(1.2);
    Panel->SetTotalCourses(5);
    Panel->SetLiveOffset(0.5); // inside H1: left out of overturning
    Panel->SetDeadOffset(1.5); // beyond H1: counted
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    Analyze();
    ExpectResults(kConventionalResults);
    ExpectLines(kConventionalLines);
}

} // namespace bs8006_worked_example_test
} // namespace kelto::test
