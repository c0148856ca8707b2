#include <gtest/gtest.h>

#include "tests/analysis/ncma/ncma3_expected.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace ncma3_examples_test {

using namespace ncma;

using NCMA3Examples = NCMA3Fixture;

TEST_F(NCMA3Examples, ReinforcedStaticPanel) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kReinforcedResults, kReinforcedLines);
    EXPECT_EQ(panel.Status(), kReinforcedStatus);
    EXPECT_EQ(StoredStatus(panel), kReinforcedStatus);
}

TEST_F(NCMA3Examples, ReinforcedStaticPanelWithBatter) {
    TWallPanel& panel = ReinforcedPanel(4.0);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kBatteredResults, kBatteredLines);
    EXPECT_EQ(panel.Status(), kBatteredStatus);
    EXPECT_EQ(StoredStatus(panel), kBatteredStatus);
}

TEST_F(NCMA3Examples, GravityWallWithSeismicLoading) {
    TWallPanel& panel = ConventionalPanel();
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kConventionalResults, kConventionalLines);
    EXPECT_EQ(panel.Status(), kConventionalStatus);
    EXPECT_EQ(StoredStatus(panel), kConventionalStatus);
}

TEST_F(NCMA3Examples, SeismicReinforcedPanelOnTheMononobeOkabePath) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.2);
    Wall->SetSeismicDeflectAmount(0.05);
    TWallPanel& panel = ReinforcedPanel(0.0);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kSeismicResults, kSeismicLines);
    EXPECT_EQ(panel.Status(), kSeismicStatus);
    EXPECT_EQ(StoredStatus(panel), kSeismicStatus);
    EXPECT_EQ(Engine->WedgeTrials(), 0);
}

// Behind a 25° slope too steep for Mononobe-Okabe under A = 0.3, once with
// the crest 1.0 m back (over the reinforced zone: the three-piece slope
// weights, static and seismic) and once unbounded (the internal wedge past
// its limit shares its inertia among the layers).
TEST_F(NCMA3Examples, SeismicPanelsBehindASteepSlope) {
    struct TCase {
        double crest;
        const TExpectedResult* results;
        std::size_t resultCount;
        const TExpectedLine* lines;
        std::size_t lineCount;
        const char* status;
    };
    const TCase cases[] = {
        {1.0, kNearCrestResults, std::size(kNearCrestResults), kNearCrestLines, std::size(kNearCrestLines),
         kNearCrestStatus},
        {0.0, kSteepSeismicResults, std::size(kSteepSeismicResults), kSteepSeismicLines, std::size(kSteepSeismicLines),
         kSteepSeismicStatus},
    };
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.crest);
        TWallPanel& panel = ReinforcedPanel(0.0);
        panel.SetUpperSlopeAngle(25.0);
        panel.SetUpperSlopeCrest(c.crest);
        ASSERT_TRUE(Engine->AnalyzePanel(panel));
        ExpectAnalysis(panel, std::span(c.results, c.resultCount), std::span(c.lines, c.lineCount));
        EXPECT_EQ(Engine->WedgeTrials(), 900);
        EXPECT_EQ(panel.Status(), c.status);
        EXPECT_EQ(StoredStatus(panel), c.status);
    }
}

// The same walls without the vertical components of the earth and surcharge
// forces: the battered panel under seismic loading, and the gravity wall.
TEST_F(NCMA3Examples, WithoutVerticalForces) {
    VerticalForces = false;
    Engine->SetIncludeDetailedCalcs(true);
    {
        TWallPanel& plain = ConventionalPanel();
        ASSERT_TRUE(Engine->AnalyzePanel(plain));
        ExpectAnalysis(plain, kConventionalNoVerticalResults, kConventionalNoVerticalLines);
        EXPECT_EQ(plain.Status(), kConventionalNoVerticalStatus);
    }
    Wall->SetSeismicPeakAccel(0.2);
    Wall->SetSeismicDeflectAmount(0.05);
    TWallPanel& panel = ReinforcedPanel(4.0);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kNoVerticalResults, kNoVerticalLines);
    EXPECT_EQ(panel.Status(), kNoVerticalStatus);
}

// A dead load beyond the reinforced zone and the internal wedge bears on
// neither: the internal checks drop it, the external ones keep it.
TEST_F(NCMA3Examples, DeadLoadBeyondTheReinforcedZone) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetDeadOffset(2.5);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kFarDeadLoadResults, kFarDeadLoadLines);
    EXPECT_EQ(panel.Status(), kFarDeadLoadStatus);
}

// Strong shaking (A = 0.6) behind a 25° slope whose crest lies 2.0 m back:
// the internal wedge passes its limit with the slope crest below the wedge
// height, and the external wedge meets a level crest.
TEST_F(NCMA3Examples, StrongShakingBelowTheWedgeHeight) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.6);
    Wall->SetSeismicDeflectAmount(0.05);
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetUpperSlopeAngle(25.0);
    panel.SetUpperSlopeCrest(2.0);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    ExpectAnalysis(panel, kStrongShakingResults, kStrongShakingLines);
    EXPECT_EQ(panel.Status(), kStrongShakingStatus);
    EXPECT_TRUE(Engine->SlopeAngleExceeded());
}

TEST_F(NCMA3Examples, WithoutDetailedCalculationsTheResultsAreTheSame) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    EXPECT_TRUE(panel.CalcDetails().empty());
    ASSERT_EQ(panel.AnalysisResults().size(), std::size(kReinforcedResults));
    for (std::size_t i = 0; i < std::size(kReinforcedResults); ++i)
        EXPECT_TRUE(Near(panel.AnalysisResults()[i]->TestResult(), kReinforcedResults[i].Value)) << i;
}

} // namespace ncma3_examples_test
} // namespace kelto::test
