/*
 * Runs the conventional gravity-wall analysis of the AS4678 fixture and checks what the engine
 * records on a panel against fixed tables. Each test builds a panel with GravityPanel. Some tests
 * also switch on the concrete section with UseConcrete, and some register its criteria with
 * AddQuarrimeshCriteria before the run. Each then calls Engine->AnalyzePanel and compares the
 * result rows, the numbered calculation lines, the in-memory status and the stored status. State
 * set on Scope.Data, on the wall's foundation soil or on the engine carries over to every later
 * run in the same test, so several tests rerun one panel after changing a single input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "domain/support/srw_const.h"
#include "tests/analysis/as4678/as4678_fixture.h"

namespace kelto::test {
namespace as4678_conventional_test {

using namespace as4678;

// A gravity wall of the fixture's units, 0.7 high (0.6 without the coping),
// under a 10 degree slope ending 1 m behind the face, with a live load of 1
// and a dead load of 2 set back 1 m; then the same wall 1.3 high with loads
// of 5 and 10, backed by a 0.5 m concrete section.
const TLine kPassiveOffLines[] = {
    {1, 0, 0, 0.366604510010036},
    {2, 0, 0, 0.0},
    {9, 0, 0, 0.049999999999999996},
    {3, 0, 0, 0.3},
    {4, 0, 0, 0.6},
    {5, 0, 0, 0.17632698070846498},
    {6, 0, 0, 0.21159237685015797},
    {7, 0, 0, 8.359174401329032},
    {15, 0, 0, 0.8571320903683409},
    {14, 0, 0, 1.4464104024965752},
    {10, 0, 0, 2.303542492864916},
    {11, 0, 0, 0.19865057814328715},
    {12, 0, 0, 0.335222850616797},
    {13, 0, 0, 0.5338734287600841},
    {16, 0, 0, 2.8224},
    {17, 0, 0, 3.356273428760084},
    {18, 0, 0, 2.3165516125281433},
    {19, 0, 0, 0.0},
    {20, 0, 0, 2.241315558807229},
    {21, 0, 0, 2.3165516125281433},
    {22, 0, 0, 1.0056474407151255},
    {28, 0, 0, 0.3},
    {29, 0, 0, 0.19999999999999998},
    {23, 0, 0, 0.12097804358305314},
    {24, 0, 0, 0.34144843020880916},
    {25, 0, 0, 0.26398536238870207},
    {26, 0, 0, 0.2709780435830531},
    {30, 0, 0, 0.5464217076098172},
    {27, 0, 0, 0.48377230093176843},
    {31, 0, 0, 0.8853460508512871},
    {39, 0, 0, 0.17097804358305313},
    {40, 0, 0, 0.48256843020880913},
    {41, 0, 0, 0.31398536238870206},
    {42, 0, 0, 0.3209780435830531},
    {43, 0, 0, 0.6515859723697727},
    {32, 0, 0, 0.6},
    {33, 0, 0, 0.6863393408670876},
    {34, 0, 0, 0.11866635958238762},
    {35, 0, 0, 0.06266728083522474},
    {36, 0, 0, 0.21266728083522474},
    {45, 0, 0, 0.4467827488521225},
    {46, 0, 0, 0.37041336134233727},
    {47, 0, 0, 0.29863767357540066},
    {37, 0, 0, 12.85110315114117},
    {38, 0, 0, 3.828979796764885},
};
// CDRot here is 0.885, below the 1.0 the other ratios pass at, so this run leaves the panel
// failing. The other values repeat rows of the line table: CDRbsc is row 22, CDRot is row 31 and
// CDRbc is row 38.
const TResult kPassiveOffResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.5000000000000001, true},
    {atConventional, "External", "CDRbsc", 0, 0, 1.0056474407151255, true},
    {atConventional, "External", "CDRot", 0, 0, 0.8853460508512871, false},
    {atConventional, "External", "CDRbc", 0, 0, 3.828979796764885, true},
};

// Differs from kPassiveOffLines only in rows 21 and 22. Row 21 rises from 2.3166 to 3.3812, and
// row 22 rises by the same factor of about 1.4596, from 1.0056 to 1.4678. That makes row 22, and
// so CDRbsc, the only ratio passive pressure moves.
const TLine kPassiveOnLines[] = {
    {1, 0, 0, 0.366604510010036},
    {2, 0, 0, 0.0},
    {9, 0, 0, 0.049999999999999996},
    {3, 0, 0, 0.3},
    {4, 0, 0, 0.6},
    {5, 0, 0, 0.17632698070846498},
    {6, 0, 0, 0.21159237685015797},
    {7, 0, 0, 8.359174401329032},
    {15, 0, 0, 0.8571320903683409},
    {14, 0, 0, 1.4464104024965752},
    {10, 0, 0, 2.303542492864916},
    {11, 0, 0, 0.19865057814328715},
    {12, 0, 0, 0.335222850616797},
    {13, 0, 0, 0.5338734287600841},
    {16, 0, 0, 2.8224},
    {17, 0, 0, 3.356273428760084},
    {18, 0, 0, 2.3165516125281433},
    {19, 0, 0, 0.0},
    {20, 0, 0, 2.241315558807229},
    {21, 0, 0, 3.3811765029615772},
    {22, 0, 0, 1.4678159892576617},
    {28, 0, 0, 0.3},
    {29, 0, 0, 0.19999999999999998},
    {23, 0, 0, 0.12097804358305314},
    {24, 0, 0, 0.34144843020880916},
    {25, 0, 0, 0.26398536238870207},
    {26, 0, 0, 0.2709780435830531},
    {30, 0, 0, 0.5464217076098172},
    {27, 0, 0, 0.48377230093176843},
    {31, 0, 0, 0.8853460508512871},
    {39, 0, 0, 0.17097804358305313},
    {40, 0, 0, 0.48256843020880913},
    {41, 0, 0, 0.31398536238870206},
    {42, 0, 0, 0.3209780435830531},
    {43, 0, 0, 0.6515859723697727},
    {32, 0, 0, 0.6},
    {33, 0, 0, 0.6863393408670876},
    {34, 0, 0, 0.11866635958238762},
    {35, 0, 0, 0.06266728083522474},
    {36, 0, 0, 0.21266728083522474},
    {45, 0, 0, 0.4467827488521225},
    {46, 0, 0, 0.37041336134233727},
    {47, 0, 0, 0.29863767357540066},
    {37, 0, 0, 12.85110315114117},
    {38, 0, 0, 3.828979796764885},
};
// Only CDRbsc differs from the passive-off results, and CDRot still fails, so the panel's status
// stays FAIL in both cases.
const TResult kPassiveOnResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.5000000000000001, true},
    {atConventional, "External", "CDRbsc", 0, 0, 1.4678159892576617, true},
    {atConventional, "External", "CDRot", 0, 0, 0.8853460508512871, false},
    {atConventional, "External", "CDRbc", 0, 0, 3.828979796764885, true},
};

// Unlike the other tables, this one has a row 8, and row 2 reads 0.5, the depth UseConcrete sets.
// Every later row shifts with it.
const TLine kConcreteLines[] = {
    {1, 0, 0, 0.34408490019648724},
    {2, 0, 0, 0.5},
    {9, 0, 0, 0.13333333333333333},
    {3, 0, 0, 0.8},
    {4, 0, 0, 1.2},
    {5, 0, 0, 0.17632698070846498},
    {6, 0, 0, 0.42318475370031594},
    {7, 0, 0, 4.201947045726404},
    {8, 0, 0, 22.0375},
    {15, 0, 0, 8.044805825261758},
    {14, 0, 0, 5.430243932051687},
    {10, 0, 0, 13.475049757313446},
    {11, 0, 0, 1.8644796364489962},
    {12, 0, 0, 1.2585237546030728},
    {13, 0, 0, 3.1230033910520687},
    {16, 0, 0, 16.924800000000005},
    {17, 0, 0, 20.047803391052074},
    {18, 0, 0, 13.83730266885495},
    {19, 0, 0, 0.0},
    {20, 0, 0, 2.241315558807229},
    {21, 0, 0, 13.83730266885495},
    {22, 0, 0, 1.0268832336848994},
    {28, 0, 0, 0.6},
    {29, 0, 0, 0.39999999999999997},
    {23, 0, 0, 0.30862275383277293},
    {24, 0, 0, 5.2233783840689165},
    {25, 0, 0, 0.6946373914440709},
    {26, 0, 0, 0.708622753832773},
    {30, 0, 0, 6.998981067977729},
    {27, 0, 0, 7.418808736482408},
    {31, 0, 0, 1.0599841126054057},
    {39, 0, 0, 0.4419560871661063},
    {40, 0, 0, 7.480018384068918},
    {41, 0, 0, 0.8279707247774042},
    {42, 0, 0, 0.8419560871661063},
    {43, 0, 0, 10.091849188622685},
    {32, 0, 0, 1.1},
    {33, 0, 0, 0.6721459450928055},
    {34, 0, 0, 0.24572533657101833},
    {35, 0, 0, 0.3085493268579634},
    {36, 0, 0, 0.45854932685796335},
    {45, 0, 0, 0.2653460730153548},
    {46, 0, 0, 0.16393009164625844},
    {47, 0, 0, 0.13668441457734212},
    {37, 0, 0, 14.145754383050798},
    {38, 0, 0, 0.7056012126178605},
};
// The ratios are recorded under atQuarrimesh, not atConventional, with two empirical rows as well.
// The L/H ratio is 0.667 against a minimum of 0.5, and the depth is 0.5 against 0.3. CDRbc at
// 0.706 is below 1.0, so the panel fails.
const TResult kConcreteResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.2, true},
    {atQuarrimesh, "", "Quarrimesh L/H Ratio", 0, 0, 0.6666666666666667, true},
    {atQuarrimesh, "", "Quarrimesh Depth", 0, 0, 0.5, true},
    {atQuarrimesh, "External", "CDRbsc", 0, 0, 1.0268832336848994, true},
    {atQuarrimesh, "External", "CDRot", 0, 0, 1.0599841126054057, true},
    {atQuarrimesh, "External", "CDRbc", 0, 0, 0.7056012126178605, false},
};

// The gravity wall 1.3 high with loads of 5 and 10 and no concrete: the
// resultant lies outside the base (d - 2 econ = -1.11), so no width bears:
// LB1, LB, the inclination factors, the capacity and the ratio are 0
// instead of negative widths and a ratio of two negative numbers.
const TLine kOutsideLines[] = {
    {1, 0, 0, 0.34408490019648724},
    {2, 0, 0, 0.0},
    {9, 0, 0, 0.049999999999999996},
    {3, 0, 0, 0.3},
    {4, 0, 0, 1.2},
    {5, 0, 0, 0.17632698070846498},
    {6, 0, 0, 0.42318475370031594},
    {7, 0, 0, 4.201947045726404},
    {15, 0, 0, 8.044805825261758},
    {14, 0, 0, 5.430243932051687},
    {10, 0, 0, 13.475049757313446},
    {11, 0, 0, 1.8644796364489962},
    {12, 0, 0, 1.2585237546030728},
    {13, 0, 0, 3.1230033910520687},
    {16, 0, 0, 5.6448},
    {17, 0, 0, 8.76780339105207},
    {18, 0, 0, 6.051672938749499},
    {19, 0, 0, 0.0},
    {20, 0, 0, 2.241315558807229},
    {21, 0, 0, 6.051672938749499},
    {22, 0, 0, 0.44910208479675673},
    {28, 0, 0, 0.6},
    {29, 0, 0, 0.39999999999999997},
    {23, 0, 0, 0.14195608716610625},
    {24, 0, 0, 0.8013137208352366},
    {25, 0, 0, 0.27797072477740414},
    {26, 0, 0, 0.29195608716610627},
    {30, 0, 0, 6.998981067977729},
    {27, 0, 0, 1.6954926603103657},
    {31, 0, 0, 0.24224849929480632},
    {39, 0, 0, 0.19195608716610624},
    {40, 0, 0, 1.0835537208352366},
    {41, 0, 0, 0.32797072477740413},
    {42, 0, 0, 0.34195608716610626},
    {43, 0, 0, 2.1338828298629693},
    {32, 0, 0, 0.6},
    {33, 0, 0, 1.5368786406713144},
    {34, 0, 0, 0.704882223189426},
    {35, 0, 0, 0.0},
    {36, 0, 0, 0.0},
    {45, 0, 0, 0.0},
    {46, 0, 0, 0.0},
    {47, 0, 0, 0.0},
    {37, 0, 0, 0.0},
    {38, 0, 0, 0.0},
};
// All three external ratios fail here. The bearing ratio is recorded as exactly 0 with a failing
// flag.
const TResult kOutsideResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.2, true},
    {atConventional, "External", "CDRbsc", 0, 0, 0.44910208479675673, false},
    {atConventional, "External", "CDRot", 0, 0, 0.24224849929480632, false},
    {atConventional, "External", "CDRbc", 0, 0, 0.0, false},
};

// Helpers that build and persist panels on the fixture's As, Wall, Engine and Scope. Each test
// starts from the fixture's own wall and assessment.
class AS4678ConventionalTest : public TAS4678Fixture {
protected:
    // Only height and the two loads vary between tests. Base widths of 0.2 and 0.3, a 10 degree
    // slope with its crest 1 m back, and a 1 m dead-load offset stay fixed. The panel is saved
    // once here, so StoredStatus later shows only what the analysis itself wrote back.
    TWallPanel* GravityPanel(double height, double live, double dead) {
        TWallPanel* panel = NewPanel({}, 10);
        panel->SetTop(height);
        panel->SetBottomLeftBase(0.2);
        panel->SetBottomRightBase(0.3);
        panel->SetUpperSlopeAngle(10.0);
        panel->SetUpperSlopeCrest(1.0);
        panel->SetLiveLoad(live);
        panel->SetDeadLoad(dead);
        panel->SetDeadOffset(1.0);
        panel->Save();
        return panel;
    }

    // The concrete-section rows come with the shipped database, not with
    // the registration.
    void AddQuarrimeshCriteria() {
        // Each row is a TCriteria with ">=" and the given value as its minimum. The term is passed
        // twice, as both of the text arguments. The analysis rows share a minimum of 1.0, which
        // matches the pass flags in kConcreteResults.
        auto add = [&](ECriteriaType type, const char* cat, const char* term, double value) {
            As->Criterias().push_back(
                std::make_shared<TCriteria>(As, type, atQuarrimesh, false, cat, term, term, value, ">=", mcnop));
        };
        add(ctAnalysis, "External", "CDRbsc", 1.0);
        add(ctAnalysis, "External", "CDRot", 1.0);
        add(ctAnalysis, "External", "CDRbc", 1.0);
        add(ctEmpirical, "", "Quarrimesh L/H Ratio", 0.5);
        add(ctEmpirical, "", "Quarrimesh Depth", 0.3);
        // The criteria are saved and then reloaded into the wall, so the wall picks up the new
        // rows. This has to happen before the panel is analysed; the last concrete test shows that
        // a run without them throws.
        As->Save();
        Wall->LoadCriteria();
    }

    // The depth of 0.5 is what appears as row 2 of kConcreteLines.
    void UseConcrete(TWallPanel& panel) {
        panel.SetUseConcreteRein(true);
        panel.SetConcreteDepth(0.5);
        panel.SetConcreteUnitWeight(23.5);
        panel.Save();
    }
};

// Both cases run on one panel. Only the passive option on Scope.Data changes between them, so any
// row that moves is due to that option alone.
TEST_F(AS4678ConventionalTest, AGravityWallWithAndWithoutPassiveResistance) {
    TWallPanel* panel = GravityPanel(0.7, 1.0, 2.0);
    // Detailed calculations are switched on because this test compares the numbered lines as well
    // as the results.
    Engine->SetIncludeDetailedCalcs(true);
    struct TCase {
        bool passive;
        std::span<const TResult> results;
        std::span<const TLine> lines;
    };
    // The passive-off case runs first. Each case expects the same four result terms in the same
    // order.
    for (const TCase& c :
         {TCase{false, kPassiveOffResults, kPassiveOffLines}, TCase{true, kPassiveOnResults, kPassiveOnLines}}) {
        SCOPED_TRACE(c.passive ? "passive on" : "passive off");
        Scope.Data.SetPassivePressureOption(c.passive);
        EXPECT_TRUE(Engine->AnalyzePanel(*panel));
        ExpectResults(*panel, c.results);
        ExpectLines(*panel, c.lines);
        // The conventional analysis neither closes nor saves the panel.
        EXPECT_EQ(panel->Status(), "FAIL");
        EXPECT_EQ(StoredStatus(*panel), "PEND");
    }
}

// With no live load, all three ratios exceed 1.0. The analysis marks the panel PASS in memory,
// while the stored record keeps the PEND written by GravityPanel.
TEST_F(AS4678ConventionalTest, APassingWallIsPassedInMemoryOnly) {
    // Without the live load the 0.7 m wall passes every check.
    TWallPanel* panel = GravityPanel(0.7, 0.0, 2.0);
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    ASSERT_EQ(panel->AnalysisResults().size(), 4u);
    // The values follow the row order of the other tables: Hemb, CDRbsc, CDRot, CDRbc.
    const double expected[] = {0.5, 1.1427850290417931, 1.0302042107470768, 6.296615403701034};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(panel->AnalysisResults()[i]->TestResult(), expected[i]));
    EXPECT_EQ(panel->Status(), "PASS");
    EXPECT_EQ(StoredStatus(*panel), "PEND");
}

TEST_F(AS4678ConventionalTest, AGravityWallOnAFrictionlessFoundationHasTheLimitingBearingCapacity) {
    // Clay: no friction, cohesion 60. The limit of the bearing factors as
    // the angle vanishes, and the written formula at 1e-6 degrees.
    TWallPanel* panel = GravityPanel(0.7, 1.0, 2.0);
    Scope.Data.SetPassivePressureOption(false);
    Wall->FoundationWallSoil()->SetCohesion(60);
    // Finds the bearing row by its term, not by position. If the row is missing, ADD_FAILURE
    // records a non-fatal failure, and the 0 it returns then fails the comparison as well.
    const auto bearing = [&] {
        for (const auto& r : panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == "CDRbc") return r->TestResult();
        ADD_FAILURE() << "no bearing result";
        return 0.0;
    };
    // The soil is changed between runs without a save, and the same panel is analysed again each
    // time.
    Wall->FoundationWallSoil()->SetFrictionAngle(0);
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    EXPECT_TRUE(Near(bearing(), 12.491191753049025));
    Wall->FoundationWallSoil()->SetFrictionAngle(1e-6);
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    // The tolerance is 1e-4 of a capacity of about 12.5, i.e. 0.00125. That is far wider than the
    // 3.4e-7 gap between the two expected values, so either value passes this check.
    EXPECT_NEAR(bearing(), 12.491192089444567, 1e-4 * 12.5);
}

TEST_F(AS4678ConventionalTest, AResultantOutsideTheBaseLeavesNoBearing) {
    TWallPanel* panel = GravityPanel(1.3, 5.0, 10.0);
    Engine->SetIncludeDetailedCalcs(true);
    // The run still reports success even though no width bears. The zeros show up in the result
    // and line tables, not as an error.
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    ExpectResults(*panel, kOutsideResults);
    ExpectLines(*panel, kOutsideLines);
}

TEST_F(AS4678ConventionalTest, AConcreteSectionIsCheckedUnderItsOwnCriteria) {
    // Must come first. Without these criteria the analysis throws, as the next test shows.
    AddQuarrimeshCriteria();
    TWallPanel* panel = GravityPanel(1.3, 5.0, 10.0);
    UseConcrete(*panel);
    Engine->SetIncludeDetailedCalcs(true);
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    ExpectResults(*panel, kConcreteResults);
    ExpectLines(*panel, kConcreteLines);
    EXPECT_EQ(panel->Status(), "FAIL");
    EXPECT_EQ(StoredStatus(*panel), "PEND");
}

// With the section on but its criteria absent, the run stops at the first criterion it cannot
// find.
TEST_F(AS4678ConventionalTest, AConcreteSectionWithoutItsCriteriaStopsAfterTheEmbedment) {
    TWallPanel* panel = GravityPanel(1.3, 5.0, 10.0);
    UseConcrete(*panel);
    try {
        // FAIL() is fatal and returns from the test, so the checks after the try block run only
        // when the exception was thrown.
        Engine->AnalyzePanel(*panel);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria Quarrimesh L/H Ratio");
    }
    // The embedment row recorded before the stop is dropped with the run.
    EXPECT_TRUE(panel->AnalysisResults().empty());
    // Unlike a completed run, which sets PASS or FAIL, the interrupted run leaves the in-memory
    // status at PEND.
    EXPECT_EQ(panel->Status(), "PEND");
    EXPECT_EQ(StoredStatus(*panel), "PEND");
}

// Guards a plain gravity column with a concrete depth left from an earlier
// edit: the depth counts only while the concrete section is on, so the
// results are exactly those of the column without it.
TEST_F(AS4678ConventionalTest, AStaleConcreteDepthCountsOnlyWithTheSectionOn) {
    // The first run uses the panel as saved, with the section off.
    TWallPanel* panel = GravityPanel(0.8, 5.0, 10.0);
    Engine->AnalyzePanel(*panel);
    std::vector<std::pair<std::string, double>> plain;
    for (const auto& r : panel->AnalysisResults())
        plain.emplace_back(r->WallCriteria()->Criteria()->Term(), r->TestResult());
    // These setters change the panel without a save before the second run. The concrete depth and
    // weight differ from those in UseConcrete, so a leak of either into the results would change
    // them.
    panel->SetUseConcreteRein(false);
    panel->SetConcreteDepth(0.8);
    panel->SetConcreteUnitWeight(23.0);
    Engine->AnalyzePanel(*panel);
    std::vector<std::pair<std::string, double>> stale;
    for (const auto& r : panel->AnalysisResults())
        stale.emplace_back(r->WallCriteria()->Criteria()->Term(), r->TestResult());
    // The (term, value) pairs are compared in order with exact double equality. Any change to a
    // value, even in the last digit, or to the row order fails the test.
    EXPECT_EQ(stale, plain);
}

} // namespace as4678_conventional_test
} // namespace kelto::test
