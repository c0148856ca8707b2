// Which results a BS 8006 analysis records, bad input, the factor rules and
// the state it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/shown_status.h"
#include "domain/catalogue/input_ranges.h"
#include "tests/analysis/bs8006/bs8006_fixture.h"
#include "tests/analysis/hostile_input.h"

namespace kelto::test {
namespace bs8006_edge_test {

bool Has(const std::vector<std::string>& terms, const std::string& term) {
    return std::find(terms.begin(), terms.end(), term) != terms.end();
}

class BS8006EdgeTest : public BS8006Fixture {
protected:
    // The value of the first calculation line with that equation number.
    double Line(int eq) const {
        for (const auto& line : Panel->CalcDetails())
            if (line->EqNumber() == eq) return line->Value();
        ADD_FAILURE() << "no line " << eq;
        return std::nan("");
    }

    // The example wall, or a gravity wall of five courses, 1.2 m (1.1 below
    // its coping).
    void BuildWall(bool gravity) {
        BS8006Fixture::BuildWall();
        if (!gravity) return;
        Panel->ClearLayers();
        Panel->SetTop(1.2);
        Panel->SetTotalCourses(5);
    }
    using BS8006Fixture::BuildWall;

    std::string StoredStatus() {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {Panel->OID()}));
    }
};

TEST_F(BS8006EdgeTest, StaticResultOrderOfTheExampleWall) {
    Engine->AnalyzePanel(*Panel);
    const auto terms = ResultTerms();
    ASSERT_EQ(terms.size(), 16u + 3 * 8 + 2);
    const std::vector<std::string> head(terms.begin(), terms.begin() + 16);
    EXPECT_EQ(head, (std::vector<std::string>{"Hemb", "L/H Ratio", "L", "La", "Rs", "CDRsl1A", "CDRsl1B", "CDRsl3A",
                                              "CDRsl3B", "CDRotA", "CDRotB", "CDRotC", "CDRbcltA", "CDRbcltB",
                                              "CDRbcstA", "CDRbcstB"}));
    const std::vector<std::string> layer(terms.begin() + 16, terms.begin() + 24);
    EXPECT_EQ(layer, (std::vector<std::string>{"CDRtoA", "CDRtoB", "CDRpoA", "CDRpoB", "CDRcsA", "CDRcsB", "CDRintslA",
                                               "CDRintslB"}));
    EXPECT_EQ(terms[terms.size() - 2], "CDRctA");
    EXPECT_EQ(terms.back(), "CDRctB");
}

TEST_F(BS8006EdgeTest, ResultsThatMustBeAbsent) {
    struct TCase {
        const char* name;
        std::function<void()> setup;
        std::vector<const char*> absent;
        std::vector<const char*> present;
    };
    const TCase cases[] = {
        {"one layer",
         [&] {
             Panel->Layers().Delete(2);
             Panel->Layers().Delete(1);
         },
         {"Rs"},
         {"La", "CDRtoA", "CDRctA"}},
        {"panel units",
         [&] {
             Wall->WallSRWUnit()->SetUnitType(utPanel);
             Wall->SetIncludeSeismic(true);
         },
         {"CDRcsA", "CDRcsB", "CDRctA", "CDRctB", "CDRcsAseis", "CDRcsBseis"},
         {"CDRtoA", "CDRintslB", "CDRtoAseis"}},
        {"no short term",
         [&] { Wall->SetBSShortterm(false); },
         {"CDRsl3A", "CDRsl3B", "CDRbcstA", "CDRbcstB"},
         {"CDRbcltA"}},
        {"no seismic", [] {}, {"CDRslAseis", "CDRotseis", "CDRtoAseis"}, {"CDRsl1A"}},
        {"seismic without base reinforcement",
         [&] { Wall->SetIncludeSeismic(true); },
         {"CDRslBseis", "CDRsl2A", "CDRsl4A"},
         {"CDRslAseis", "CDRbcseis"}},
        {"gravity wall without short term",
         [&] {
             Panel->ClearLayers();
             Panel->SetTotalCourses(5);
             Wall->SetBSShortterm(false);
             Wall->SetIncludeSeismic(true);
         },
         {"CDRbcAstc", "CDRbcBstc", "CDRbccseisst", "CDRslding1cC", "CDRsl1cs C", "CDRsl1A"},
         {"CDRbcAltc", "CDRbccseislt", "CDRiscseisi", "CDRotcs"}},
        {"base reinforcement",
         [&] {
             AddBaseReinforcement(0.6);
             Wall->SetIncludeSeismic(true);
         },
         {"CDRsl1C", "CDRsl2C", "CDRsl3C", "CDRsl4C"},
         {"CDRsl2A", "CDRsl2B", "CDRsl4A", "CDRsl4B", "CDRslBseis"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWall();
        c.setup();
        ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
        const auto terms = ResultTerms();
        for (const char* t : c.absent) EXPECT_FALSE(Has(terms, t)) << t;
        for (const char* t : c.present) EXPECT_TRUE(Has(terms, t)) << t;
    }
}

TEST_F(BS8006EdgeTest, TheOnlyLayerCarriesTheWholeHeight) {
    Panel->Layers().Delete(2);
    Panel->Layers().Delete(1);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    EXPECT_DOUBLE_EQ(Line(119), 3.0); // Sv = H1
}

TEST_F(BS8006EdgeTest, ContributoryHeights) {
    // Layers at 0.3, 0.9 and 1.5 in a wall 2.0 high: 0.6, 0.6 and 0.3 + 0.5.
    Panel->SetTop(2.1);
    Panel->Layers()[0]->SetElevation(0.3);
    Panel->Layers()[1]->SetElevation(0.9);
    Panel->Layers()[2]->SetElevation(1.5);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    std::vector<double> sv;
    for (const auto& line : Panel->CalcDetails())
        if (line->EqNumber() == 119) sv.push_back(line->Value());
    ASSERT_EQ(sv.size(), 3u);
    EXPECT_NEAR(sv[0], 0.6, 1e-12);
    EXPECT_NEAR(sv[1], 0.6, 1e-12);
    EXPECT_NEAR(sv[2], 0.8, 1e-12);
}

TEST_F(BS8006EdgeTest, ConventionalShearRowsCarryTheirCourses) {
    Panel->ClearLayers();
    Panel->SetTop(1.7);
    Panel->SetTotalCourses(8);
    Engine->AnalyzePanel(*Panel);
    std::vector<int> courses;
    for (const auto& r : Panel->AnalysisResults())
        if (r->WallCriteria()->Criteria()->Term() == "CDRisAci") courses.push_back(r->CourseNumber());
    EXPECT_EQ(courses, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Has(ResultTerms(), "CDRotcs")); // not a seismic wall
    EXPECT_FALSE(Has(ResultTerms(), "CDRslding1cC"));
}

TEST_F(BS8006EdgeTest, StatusIsOnlyWhatTheChecksSetAndThePanelIsNotSaved) {
    Panel->Save();
    ASSERT_EQ(StoredStatus(), "PEND");
    Engine->Initialize(*Panel);
    EXPECT_EQ(Panel->Status(), "PEND");
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Panel->Status(), "FAIL"); // "L" fails: the shortest layer is 1.5 m
    EXPECT_EQ(StoredStatus(), "PEND");
    EXPECT_FALSE(Engine->SlopeAngleExceeded());
}

TEST_F(BS8006EdgeTest, AMissingCriterionStopsTheAnalysisAndRestoresTheFloatingPointEnvironment) {
    RemoveCriterion("CDRotB");
    Wall->SetIncludeSeismic(true);
    std::fenv_t original;
    std::fegetenv(&original);
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO);
    std::fenv_t before;
    std::fegetenv(&before);
    std::string message;
    try {
        Engine->AnalyzePanel(*Panel);
    } catch (const TKeltoException& e) {
        message = e.what();
    }
    const int traps = fegetexcept();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetenv(&original);

    EXPECT_EQ(message, "Unable to find criteria CDRotB");
    EXPECT_EQ(traps, FE_INVALID | FE_DIVBYZERO);
    EXPECT_EQ(flags, 0);
    // The stopped run drops what it recorded and leaves the panel not analysed.
    EXPECT_TRUE(ResultTerms().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
}

TEST_F(BS8006EdgeTest, BadInputFailsOrRefusesNeverPassesSilently) {
    struct TCase {
        const char* name;
        std::function<void()> setup;
        const char* term; // a result that must fail
        int layer;
        bool seismic;
    };
    const TCase cases[] = {
        {"slope too steep for the seismic thrust",
         [&] {
             Panel->SetUpperSlopeAngle(26);
             Panel->SetUpperSlopeCrest(0);
             Wall->SetIncludeSeismic(true);
             Wall->SetSeismicPeakAccel(0.3);
         },
         "CDRslAseis", 0, true},
        {"no anchorage length anywhere",
         [&] {
             Panel->Layers().Delete(2);
             Panel->Layers().Delete(1);
             Panel->Layers()[0]->SetElevation(0.0);
             Panel->Layers()[0]->SetCourse(0);
             Panel->Layers()[0]->SetWidth(0.0);
             Wall->SetIncludeSeismic(true);
             Wall->SetSeismicPeakAccel(0.3);
         },
         "CDRtoAseis", 1, true},
        {"resultant outside the base",
         [&] {
             for (const auto& layer : Panel->Layers()) layer->SetWidth(0.35);
         },
         "CDRbcltA", 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWall();
        c.setup();
        ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
        const TAnalysisResult* r = Result(c.term, c.layer, c.seismic);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->Pass()) << r->TestResult();
        EXPECT_EQ(Panel->Status(), "FAIL");
    }
}

// Guards a slope steeper than a soil the checks read: the retained soil's
// earth pressure and the reinforced fill's failure plane (La) and crest
// toppling had no value and printed NaN, every row of a wall whose soils
// were both weaker than the slope, with no word. Refused by the check of
// the stored inputs (so every view shows the panel not analysed, with the
// reason) before anything changes, naming the weaker soil the slope
// exceeds; a slope the soils take, one they read only as flattened by a
// near crest, or one over a soil the panel does not read, is analysed and
// gives no NaN. Fills phi 32 (reinforced) and 28 (retained); H1 3.0.
TEST_F(BS8006EdgeTest, ASlopeSteeperThanASoilItsChecksReadIsRefused) {
    const std::string refused =
        "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6): the slope the checks take, ";
    const std::string advice = ": enter a gentler Upper Slope Angle or a nearer Crest Offset on the Loading Conditions "
                               "page, or a soil with a larger Friction Angle on the Site Conditions page";
    struct TCase {
        const char* Name;
        double Slope, Crest;
        int Reinforced, Retained;
        bool Gravity;
        std::string Message; // empty: analysed
    };
    const TCase cases[] = {
        {"an endless slope steeper than both fills", 34, 0, 30, 30, false,
         refused + "34\u00B0, is steeper than the retained soil's Friction Angle, 30\u00B0" + advice},
        {"an endless slope steeper than the reinforced fill alone", 30, 0, 29, 32, false,
         refused + "30\u00B0, is steeper than the reinforced soil's Friction Angle, 29\u00B0" + advice},
        {"an endless slope steeper than the retained soil alone", 30, 0, 32, 28, false,
         refused + "30\u00B0, is steeper than the retained soil's Friction Angle, 28\u00B0" + advice},
        // 7 tan 34 = 4.72 rises above 2 x 3.0 tan 34 = 4.05: read as endless.
        {"a crest beyond twice the height", 34, 7, 30, 30, false,
         refused + "34\u00B0, is steeper than the retained soil's Friction Angle, 30\u00B0" + advice},
        // 4 tan 34 = 2.698 over 2 x 3.0: the checks take atan(0.449661) = 24.2 degrees.
        {"a crest within twice the height", 34, 4, 22, 28, false,
         refused + "24.2\u00B0, is steeper than the reinforced soil's Friction Angle, 22\u00B0" + advice},
        {"a gravity wall", 30, 0, 32, 28, true,
         refused + "30\u00B0, is steeper than the retained soil's Friction Angle, 28\u00B0" + advice},
        {"a gravity wall under a slope steeper than the fill it does not read", 30, 0, 29, 32, true, ""},
        {"a slope as steep as the soils", 28, 0, 28, 28, false, ""},
        // 1 tan 34 = 0.674 over 6: atan 0.112 = 6.4 degrees; the units above
        // the top layer take the ground up to the crest.
        {"a near crest on a slope steeper than both fills", 34, 1, 30, 30, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall(c.Gravity);
        Panel->Save();
        Engine->AnalyzePanel(*Panel);
        const std::size_t results = Panel->AnalysisResults().size();
        const std::string stored = StoredStatus();
        Panel->SetUpperSlopeAngle(c.Slope);
        Panel->SetUpperSlopeCrest(c.Crest);
        Wall->ReinforcedWallSoil()->SetFrictionAngle(c.Reinforced);
        Wall->RetainedWallSoil()->SetFrictionAngle(c.Retained);
        if (c.Message.empty()) {
            EXPECT_EQ(StoredPanelRefusal(*Panel, "BS8006"), std::nullopt);
            ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
            for (const auto& r : Panel->AnalysisResults())
                EXPECT_FALSE(std::isnan(r->TestResult())) << r->WallCriteria()->Criteria()->Term();
            continue;
        }
        EXPECT_EQ(StoredPanelRefusal(*Panel, "BS8006"), c.Message);
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "analysed";
        } catch (const TInputRefused& e) {
            EXPECT_EQ(e.what(), c.Message);
        }
        EXPECT_EQ(Panel->AnalysisResults().size(), results);
        EXPECT_EQ(StoredStatus(), stored);
    }
}

// Guards the seismic checks past the limit of the Mononobe-Okabe thrust
// (the slope they take steeper than the retained soil's friction angle less
// the seismic angle xi = atan kh): every one built on the thrust printed
// NaN and failed with no word. Each fails with the reason in words (its
// number 0, printed "no value"); the lines of what has no value are left
// out, and the checks that do not read the thrust (tension, pullout,
// connection) and every static check keep their values. kh = A / 2.
TEST_F(BS8006EdgeTest, PastTheShakingsSlopeLimitTheSeismicChecksFailWithTheirReason) {
    const std::string advice = ", so its seismic earth pressure has no value: enter a gentler Upper Slope Angle or a "
                               "nearer Crest Offset on the Loading Conditions page, a soil with a larger Friction "
                               "Angle on the Site Conditions page, or a smaller Peak Acceleration on the Extreme "
                               "Events page";
    const std::string steeper = "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6) less the seismic angle "
                                "(\u03BE): the slope the seismic checks take, ";
    const std::vector<std::string> reinforced = {"CDRslAseis", "CDRotseis", "CDRbcseis", "CDRintslAseis",
                                                 "CDRintslBseis"};
    const std::vector<std::string> gravity = {"CDRsl1csA",    "CDRsl1csB",    "CDRotcs",
                                              "CDRbccseisst", "CDRbccseislt", "CDRiscseisi"};
    struct TCase {
        const char* Name;
        bool Gravity;
        double Slope, Crest, Accel;
        std::string Reason; // empty: every check has a value
    };
    const TCase cases[] = {
        // As steep as the retained soil (phi 28), which the static checks
        // take: shaken at A 0.2, xi = atan 0.1 = 5.71 degrees.
        {"an endless slope as steep as the retained soil", false, 28, 0, 0.2,
         steeper + "28\u00B0, is steeper than the retained soil's Friction Angle, 28\u00B0, less \u03BE, 5.7\u00B0" +
             advice},
        // H1 1.1: the crest 2 tan 25 = 0.932615 high, below 2 x 1.1 tan 25:
        // the checks take atan(0.932615 / 2.2) = 22.97 degrees, past 28 -
        // atan 0.15 = 28 - 8.53.
        {"a gravity wall under a slope cresting 2 m back", true, 25, 2, 0.3,
         steeper + "23\u00B0, is steeper than the retained soil's Friction Angle, 28\u00B0, less \u03BE, 8.5\u00B0" +
             advice},
        // 20 degrees against 28 - 5.71.
        {"an endless slope within the limit", false, 20, 0, 0.2, ""},
        {"a gravity wall within the limit", true, 25, 2, 0.1, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall(c.Gravity);
        Panel->SetUpperSlopeAngle(c.Slope);
        Panel->SetUpperSlopeCrest(c.Crest);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(c.Accel);
        Wall->SetSeismicDeflectAmount(0);
        Engine->SetIncludeDetailedCalcs(true);
        ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
        const std::vector<std::string>& thrust = c.Gravity ? gravity : reinforced;
        int without = 0;
        for (const auto& r : Panel->AnalysisResults()) {
            const std::string& term = r->WallCriteria()->Criteria()->Term();
            EXPECT_FALSE(std::isnan(r->TestResult())) << term;
            if (!c.Reason.empty() && Has(thrust, term)) {
                ++without;
                EXPECT_EQ(r->NoValueReason(), c.Reason) << term;
                EXPECT_EQ(r->TestResult(), 0.0) << term;
                EXPECT_FALSE(r->Pass()) << term;
            } else {
                EXPECT_EQ(r->NoValueReason(), "") << term;
            }
        }
        // The reinforced wall's three layers each slide two ways; the gravity
        // wall's courses each take their shear.
        if (!c.Reason.empty()) {
            EXPECT_EQ(without, c.Gravity ? 5 + Panel->TotalCourses() : 3 + 3 * 2);
            EXPECT_EQ(Panel->Status(), "FAIL");
        }
        for (const auto& line : Panel->CalcDetails())
            EXPECT_FALSE(std::isnan(line->Value())) << "line " << line->EqNumber();
    }
}

// A resultant outside the base leaves no width: the width, the pressure
// on it, the capacity and the ratio are 0 (never negative, and never a
// quotient of two negatives that passes), and the check fails.
TEST_F(BS8006EdgeTest, AResultantOutsideTheBaseLeavesNoWidthNoCapacityAndFails) {
    struct TCase {
        const char* Name;
        std::function<void()> Setup;
        std::vector<int> ZeroLines; // widths, pressures and capacities
        std::vector<std::pair<const char*, bool>> Failing;
    };
    const TCase cases[] = {
        {"reinforced, short layers",
         [&] {
             for (const auto& layer : Panel->Layers()) layer->SetWidth(0.35);
         },
         {105, 106, 110, 112, 114, 116},
         {{"CDRbcltA", false}, {"CDRbcltB", false}, {"CDRbcstA", false}, {"CDRbcstB", false}}},
        {"gravity wall under heavy loads",
         [&] {
             Panel->ClearLayers();
             Panel->SetTop(1.2);
             Panel->SetTotalCourses(5);
             Panel->SetLiveLoad(500);
             Panel->SetDeadLoad(500);
             Wall->SetIncludeSeismic(true);
             Wall->SetSeismicPeakAccel(0.2);
         },
         {47, 48, 51, 52, 188, 189},
         {{"CDRbcAltc", false},
          {"CDRbcBltc", false},
          {"CDRbcAstc", false},
          {"CDRbcBstc", false},
          {"CDRbccseisst", true},
          {"CDRbccseislt", true}}},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Setup();
        Engine->AnalyzePanel(*Panel);
        for (int eq : c.ZeroLines) EXPECT_EQ(Line(eq), 0.0) << eq;
        for (const auto& [term, seismic] : c.Failing) {
            const TAnalysisResult* r = Result(term, 0, seismic);
            ASSERT_NE(r, nullptr) << term;
            EXPECT_EQ(r->TestResult(), 0.0) << term;
            EXPECT_FALSE(r->Pass()) << term;
        }
        EXPECT_EQ(Panel->Status(), "FAIL");
    }
}

// No factor of safety is printed below 0:
//  - layers 0.35 m long: at the bottom layer (z = 3.0 - 0.4 = 2.6) the
//    vertical stress would spread over (L - 2e) / L = 1 - (z / L)^2 Kab h /
//    (3 sigma) = 1 - 55.2 Kab h / (3 sigma); the surcharges start beyond
//    the layer's end, so sigma = ffsr gr z and h / (3 sigma) is at least
//    ffse 18 / (3 ffsr 19) = 0.32 (A), while Kab = 0.36: nothing is left,
//    so the layer has no tension Tp (0) and its tension, pullout and
//    connection checks fail with 0, static and seismic;
//  - the top layer of those, at 2.2 m, ends 0.35 - 2.2 (tan 29 - tan 5)
//    = -0.68 m beyond the failure plane: no anchorage, its length and
//    pullout capacity are 0 and both pullout checks fail, static and
//    seismic.
TEST_F(BS8006EdgeTest, NoFactorIsBelowZero) {
    struct TLine {
        int Eq;
        int Layer;
        bool Seismic;
    };
    struct TResult {
        const char* Term;
        int Layer;
        bool Seismic;
    };
    struct TCase {
        const char* Name;
        std::function<void()> Setup;
        std::vector<TLine> Zero;
        std::vector<TResult> Failing;
    };
    const TCase cases[] = {
        {"short layers",
         [&] {
             for (const auto& layer : Panel->Layers()) layer->SetWidth(0.35);
             Wall->SetIncludeSeismic(true);
             Wall->SetSeismicPeakAccel(0.2);
         },
         {{120, 1, false}, {121, 1, false}, {138, 3, false}, {139, 3, false}, {141, 3, false}, {232, 3, true}},
         {{"CDRtoA", 1, false},
          {"CDRtoB", 1, false},
          {"CDRpoA", 1, false},
          {"CDRpoB", 1, false},
          {"CDRcsA", 1, false},
          {"CDRcsB", 1, false},
          {"CDRpoA", 3, false},
          {"CDRpoB", 3, false},
          {"CDRtoAseis", 1, true},
          {"CDRtoBseis", 1, true},
          {"CDRpoAseis", 1, true},
          {"CDRpoBseis", 1, true},
          {"CDRcsAseis", 1, true},
          {"CDRcsBseis", 1, true},
          {"CDRpoAseis", 3, true},
          {"CDRpoBseis", 3, true}}},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Setup();
        Engine->AnalyzePanel(*Panel);
        for (const TLine& l : c.Zero) {
            bool found = false;
            for (const auto& line : Panel->CalcDetails())
                if (line->EqNumber() == l.Eq && line->LayerNumber() == l.Layer && line->Seismic() == l.Seismic) {
                    EXPECT_EQ(line->Value(), 0.0) << l.Eq;
                    EXPECT_FALSE(std::signbit(line->Value())) << l.Eq;
                    found = true;
                }
            EXPECT_TRUE(found) << l.Eq;
        }
        for (const TResult& f : c.Failing) {
            const TAnalysisResult* r = Result(f.Term, f.Layer, f.Seismic);
            ASSERT_NE(r, nullptr) << f.Term << " " << f.Layer;
            EXPECT_EQ(r->TestResult(), 0.0) << f.Term << " " << f.Layer;
            EXPECT_FALSE(std::signbit(r->TestResult())) << f.Term;
            EXPECT_FALSE(r->Pass()) << f.Term << " " << f.Layer;
        }
    }
}

// The seismic bearing of a gravity wall takes its eccentricity from the
// seismic overturning moment: ec = Motcs / V1. Worked by hand for the
// fixture's units (gamma_c = 40 / (0.45 x 0.2 x 0.3) x 0.0098 = 14.5185
// kN/m3, Wu 0.3, B' = 0.15 + 0.3 = 0.45) on level ground without loads,
// retained phi 28 (Kab = tan^2 31 = 0.361033), delta 28, A 0.2 (Kh = 0.1,
// KaEc = 0.396656), foundation phi 30 (Nc = 30.1396, Ngamma = 22.4025),
// c' 3, cu 40:
//  - top 0.6, H1 = 0.5: ph = 0.5 x 0.361033 x 18 x 0.25 = 0.812325,
//    V1 = 14.5185 x 0.5 x 0.3 = 2.17778, PIRc = 0.1 x V1 = 0.217778,
//    PaEc = 0.5 x 0.396656 x 18 x 0.25 = 0.892475; Motcs = 0.5 PaEc x 0.6
//    x 0.5 + 0.5/3 ph + 0.5/2 PIRc = 0.323703, so ec = 0.148639 and
//    B'' = 0.45 - 2 ec = 0.152722; qrc = V1 / B'' = 14.2598;
//    qult = 3 Nc + 0.5 B'' x 20 x Ngamma = 124.632, ratio 8.74012; short
//    term (40 Nc + 0.5 B'' x 20 x Ngamma) / 1.3 / qrc = 66.8797. (The static
//    eccentricity, (H1/3 ph) / V1 = 0.062168, gave 24.43.)
//  - top 0.8, H1 = 0.7: Motcs = 0.845557 over V1 = 3.04889 gives
//    ec = 0.277333 and B'' = -0.104666: no width, both fail with 0 (the
//    static eccentricity, 0.121849, left 0.206 and passed with 9.25).
TEST_F(BS8006EdgeTest, SeismicBearingOfAGravityWallTakesTheSeismicOverturningMoment) {
    struct TCase {
        double Top;
        int Courses;
        double Width, LongTerm, ShortTerm;
    };
    const TCase cases[] = {{0.6, 3, 0.15272150689212632, 8.740116898311275, 66.87971320952144},
                           {0.8, 4, 0.0, 0.0, 0.0}};
    Panel->ClearLayers();
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadLoad(0.0);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.2);
    Wall->SetSeismicDeflectAmount(0.0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Top);
        Panel->SetTop(c.Top);
        Panel->SetTotalCourses(c.Courses);
        Engine->AnalyzePanel(*Panel);
        const TAnalysisResult* lt = Result("CDRbccseislt", 0, true);
        const TAnalysisResult* st = Result("CDRbccseisst", 0, true);
        ASSERT_NE(lt, nullptr);
        ASSERT_NE(st, nullptr);
        EXPECT_NEAR(lt->TestResult(), c.LongTerm, 1e-9 * c.LongTerm);
        EXPECT_NEAR(st->TestResult(), c.ShortTerm, 1e-9 * c.ShortTerm);
        EXPECT_EQ(lt->Pass(), c.Width > 0);
        EXPECT_EQ(st->Pass(), c.Width > 0);
    }
}

// Every factor a check divides by, even one whose default was set to 0 (which
// lets a load factor be 0), is refused at 0 by its row.
TEST_F(BS8006EdgeTest, AZeroDivisorFactorIsRefusedBeforeAnythingChanges) {
    Engine->AnalyzePanel(*Panel);
    const std::size_t before = Panel->AnalysisResults().size();
    for (const std::string_view name : DividingFactors()) {
        const std::string term(name);
        SCOPED_TRACE(term);
        const auto wc = Wall->FindFactor(term);
        ASSERT_NE(wc, nullptr);
        const double good = wc->TestValue();
        const double standard = wc->Criteria()->DefaultValue();
        for (double bad : {0.0, -1.0, std::nan("")}) {
            wc->Criteria()->SetDefaultValue(bad == 0 ? 0.0 : standard);
            wc->SetTestValue(bad);
            try {
                Engine->AnalyzePanel(*Panel);
                ADD_FAILURE() << "no error";
            } catch (const TInputRefused& e) {
                const std::string text = e.what();
                EXPECT_EQ(text.rfind("The criterion " + std::string(term) + " (", 0), 0u) << text;
                EXPECT_NE(text.find(": enter a value above 0 on the Design Criteria page"), std::string::npos) << text;
            }
            wc->SetTestValue(good);
            wc->Criteria()->SetDefaultValue(standard);
            EXPECT_EQ(Panel->AnalysisResults().size(), before);
        }
    }
    // A load factor the standard itself sets to 0 may be 0: that switches
    // its load off.
    Wall->FindFactor("fqoB")->SetTestValue(0);
    EXPECT_NO_THROW(Engine->AnalyzePanel(*Panel));
}

TEST_F(BS8006EdgeTest, AFactorTheWallLacksTakesItsDefault) {
    Engine->AnalyzePanel(*Panel);
    const double withRow = Result("CDRcsA", 1)->TestResult();
    RemoveCriterion("fsA");
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Result("CDRcsA", 1)->TestResult(), withRow);

    // A row moved to another category is not the factor: the default again.
    Wall->FindFactor("fsB")->Criteria()->SetCategory("Local");
    const double before = Result("CDRcsB", 1)->TestResult();
    Wall->FindFactor("fsB")->SetTestValue(2.6);
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Result("CDRcsB", 1)->TestResult(), before);
}

TEST_F(BS8006EdgeTest, ALayerWithoutReinforcementIsRefused) {
    Engine->AnalyzePanel(*Panel);
    const std::size_t before = Panel->AnalysisResults().size();
    Panel->Layers()[1]->SetWallReinforcement(nullptr);
    try {
        Engine->AnalyzePanel(*Panel);
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Reinforcement layer 2 has no reinforcement product");
    }
    EXPECT_EQ(Panel->AnalysisResults().size(), before);
}

TEST_F(BS8006EdgeTest, ALevelFrictionlessFoundationUsesTheLimitOfNc) {
    Wall->FoundationWallSoil()->SetFrictionAngle(0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    // qult = c'f · (π + 2) + 0.5 · L' · γf · 0
    EXPECT_NEAR(Line(114), 3.0 * (std::numbers::pi + 2), 1e-12);
    EXPECT_TRUE(std::isfinite(Result("CDRbcltA")->TestResult()));
}

TEST_F(BS8006EdgeTest, SwitchesOfTheSharedValues) {
    struct TCase {
        const char* name;
        std::function<void()> setup;
        int eq;
        double expected;
    };
    const double pi = std::numbers::pi;
    const double rankine = std::pow(std::tan(pi / 4 - 14 * pi / 180), 2); // φb = 28°
    const TCase cases[] = {
        {"level top: Rankine", [&] { Panel->SetUpperSlopeAngle(0); }, 23, rankine},
        {"level top: hs", [&] { Panel->SetUpperSlopeAngle(0); }, 8, 0.0},
        {"level top: Ht", [&] { Panel->SetUpperSlopeAngle(0); }, 6, 3.0},
        // Coulomb with δ = 28°, β = atan(tan 0.01° · 1 / 6) ≈ 0, θ = 90° is
        // 0.318913, below Rankine's: a slope of a hair keeps level ground's.
        {"a slope of a hair: Rankine", [&] { Panel->SetUpperSlopeAngle(0.01); }, 23, rankine},
        // An endless 15° slope, betaI = 15°: Γ = (1 + √(sin 56° sin 13° /
        // (sin 62° sin 105°)))² = 2.153904, Kab = sin² 118° / (sin 62° Γ) =
        // 0.409929, above Rankine's 0.361033.
        {"endless slope: Coulomb", [&] { Panel->SetUpperSlopeCrest(0); }, 23, 0.40992888067235744},
        {"live offset 2·H1 counts", [&] { Panel->SetLiveOffset(6.0); }, 13, 10.0},
        {"live offset beyond 2·H1", [&] { Panel->SetLiveOffset(6.0001); }, 13, 0.0},
        // The block weighs over its own length, however short.
        {"L + Wu = 3: B = L", [&] { Panel->Layers()[0]->SetWidth(2.7); }, 11, 2.7},
        {"L + Wu > 3: B = L", [&] { Panel->Layers()[0]->SetWidth(2.75); }, 11, 2.75},
        {"crest 0: infinite slope", [&] { Panel->SetUpperSlopeCrest(0); }, 12, 15.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWall();
        c.setup();
        Engine->SetIncludeDetailedCalcs(true);
        Engine->AnalyzePanel(*Panel);
        EXPECT_NEAR(Line(c.eq), c.expected, 1e-9);
    }
}

TEST_F(BS8006EdgeTest, BatterSwitchesTheRankineCoefficientOfTheFill) {
    // 20° is still a vertical back; 20.5° leans it (Coulomb form).
    const double pi = std::numbers::pi;
    struct TCase {
        double batter, kaint;
    };
    const TCase cases[] = {
        {20.0, std::pow(std::tan(pi / 4 - 16 * pi / 180), 2)},
        {0.0, std::pow(std::tan(pi / 4 - 16 * pi / 180), 2)},
        {20.5, 0.1839451452390723},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.batter);
        Wall->WallSRWUnit()->SetBatter(c.batter);
        Engine->SetIncludeDetailedCalcs(true);
        Engine->AnalyzePanel(*Panel);
        EXPECT_NEAR(Line(174), c.kaint, 1e-12);
        EXPECT_NEAR(Engine->Kaint(), c.kaint, 1e-12);
    }
}

TEST_F(BS8006EdgeTest, CrestTopplingForTheLayoutEnginesRecordsNothing) {
    Engine->Initialize(*Panel);
    Engine->CalcBackSlope();
    Engine->CalcKaRein();
    EXPECT_FALSE(Engine->CalcCrestToppling(true));
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(true));
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
    // Reported, it is recorded on the top layer's course and still answers false.
    EXPECT_FALSE(Engine->CalcCrestToppling(false));
    ASSERT_EQ(ResultTerms(), (std::vector<std::string>{"CDRctA", "CDRctB"}));
    EXPECT_EQ(Panel->AnalysisResults()[0]->CourseNumber(), 11);
    EXPECT_EQ(Panel->AnalysisResults()[0]->LayerNumber(), 0);
}

TEST_F(BS8006EdgeTest, MissingInputIsRefusedBeforeTheResultsAreCleared) {
    Engine->AnalyzePanel(*Panel);
    const std::size_t before = Panel->AnalysisResults().size();
    struct TCase {
        const char* message;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const TCase cases[] = {
        {"Reinforcement layer 3 has no reinforcement product",
         [&] { Panel->Layers()[2]->SetWallReinforcement(nullptr); },
         [&] { Panel->Layers()[2]->SetWallReinforcement(Rein); }},
        {"The wall has no facing unit", [&] { Wall->SetWallSRWUnit(nullptr); }, [] {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        c.spoil();
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no error";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Panel->AnalysisResults().size(), before);
        c.mend();
    }
}

TEST_F(BS8006EdgeTest, SeismicLayerChecksUseEachLayersOwnProduct) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Engine->AnalyzePanel(*Panel);
    std::vector<double> bottom;
    for (const char* term : {"CDRtoAseis", "CDRpoAseis", "CDRintslAseis", "CDRcsAseis"})
        bottom.push_back(Result(term, 1, true)->TestResult());

    // Another product on the top layer only: the bottom layer's seismic
    // checks must not see it.
    TWallReinforcement* other = Wall->AddReinforcement();
    other->SetTult(80.0);
    other->SetbsRFw(1.2);
    other->SetDurability(1.3);
    other->SetInstallDamage(1.4);
    other->SetCreep(2.5);
    other->Setbsfs(1.1);
    other->SetSlidingCoeff(0.4);
    other->SetPulloutCoeff(0.3);
    other->SetLoadIP1(1.0);
    other->SetLoadIP2(2.0);
    Panel->Layers()[2]->SetWallReinforcement(other);
    Engine->AnalyzePanel(*Panel);
    std::vector<double> again;
    for (const char* term : {"CDRtoAseis", "CDRpoAseis", "CDRintslAseis", "CDRcsAseis"})
        again.push_back(Result(term, 1, true)->TestResult());
    EXPECT_EQ(again, bottom);
    EXPECT_NE(Result("CDRpoAseis", 3, true)->TestResult(), Result("CDRpoAseis", 2, true)->TestResult());
}

TEST_F(BS8006EdgeTest, SpacingTakesTheLargestGapIncludingBottomAndTop) {
    // Layers at 0.2 and 0.8 with 0.3 above the top one: 0.6.
    Panel->Layers().Delete(2);
    Panel->SetTop(1.2);
    Panel->Layers()[0]->SetElevation(0.2);
    Panel->Layers()[1]->SetElevation(0.8);
    Engine->AnalyzePanel(*Panel);
    EXPECT_NEAR(Result("Rs")->TestResult(), 0.6, 1e-12);
}

TEST_F(BS8006EdgeTest, WithoutGroundAccelerationTheDynamicThrustIsTheStaticCoulombOne) {
    // An endless slope, where the static coefficient is Coulomb's.
    Panel->SetUpperSlopeCrest(0);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    EXPECT_NEAR(Line(205), Line(23), 1e-12); // Kae, Kab
    EXPECT_EQ(Line(201), 0.0);               // PIR
    EXPECT_EQ(Line(227), 0.0);               // Tmd
    EXPECT_NE(Result("CDRbcseis", 0, true), nullptr);
}

TEST_F(BS8006EdgeTest, AZeroLoadFactorSwitchesItsLoadOff) {
    // Combination B leaves the traffic load out: its factor is 0 by the
    // standard's own default.
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_GT(Panel->LiveLoad(), 0);
    Wall->FindFactor("fqoB")->SetTestValue(0);
    Engine->AnalyzePanel(*Panel);
    const double withoutFactor = Line(72); // RvB
    Panel->SetLiveLoad(0);
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Line(72), withoutFactor);
}

TEST_F(BS8006EdgeTest, MeaninglessValuesAreRefusedBeforeAnythingChanges) {
    Panel->Save();
    hostile::ExpectRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(); });
    // A load factor the standard itself sets to 0 (it leaves the load out of
    // that combination) may be 0, never below; one of the same description
    // whose default is not 0 is above 0.
    hostile::ExpectCriterionRefusals(
        *Engine, *Wall, *Panel, [this] { return StoredStatus(); },
        {{"fqoB", -1.5,
          "The criterion fqoB (Traffic Load: On reinforced soil block) is -1.5: enter a value 0 or above on the "
          "Design Criteria page"},
         {"fqoA", 0,
          "The criterion fqoA (Traffic Load: On reinforced soil block) is 0: enter a value above 0 on the "
          "Design Criteria page"},
         {"fdbB", 0,
          "The criterion fdbB (Dead Load: Behind reinforced soil block) is 0: enter a value above 0 on the "
          "Design Criteria page"},
         {"CDRpoA", 0, "The criterion CDRpoA (Pullout A) is 0: enter a value 1 or above on the Design Criteria page"}});
}

TEST_F(BS8006EdgeTest, NoInputValueCrashesOrPassesWhenItMustBeRefused) {
    Panel->Save();
    Wall->SetIncludeSeismic(true);
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(); });
    Panel->ClearLayers();
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(); });
}

// Guards a gravity wall whose courses rise above the design height (here the
// coping counted outside the height of a 16-course panel 3.1 m high): those
// courses carry no earth pressure and get no shear rows.
TEST_F(BS8006EdgeTest, CoursesAboveTheDesignHeightGetNoShearRows) {
    Panel->ClearLayers();
    Panel->SetTotalCourses(16);
    Wall->SetIncludeSeismic(true);
    Engine->AnalyzePanel(*Panel);
    std::vector<int> courses, seismic;
    for (const auto& r : Panel->AnalysisResults()) {
        const std::string& term = r->WallCriteria()->Criteria()->Term();
        if (term == "CDRisAci") courses.push_back(r->CourseNumber());
        if (term == "CDRiscseisi") seismic.push_back(r->CourseNumber());
    }
    // H1 = 3.0 m: course 15 tops out at it, course 16 lies above.
    ASSERT_EQ(courses.size(), 15u);
    EXPECT_EQ(courses.back(), 15);
    EXPECT_EQ(seismic.size(), 15u);
}

// A product missing one of its factors once passed the seismic tension
// checks on an infinite or a static-free quotient while the static ones
// guarded it.
class BS8006MissingValue : public BS8006Fixture, public testing::WithParamInterface<hostile::TMissingValue> {};

TEST_P(BS8006MissingValue, FailsTheSeismicCheckItsStaticSiblingGuards) {
    hostile::ExpectMissingValueFails(*Engine, *Wall, *Panel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Guards, BS8006MissingValue, testing::ValuesIn(hostile::MissingValues("BS8006")),
                         hostile::MissingValueName);

} // namespace bs8006_edge_test
} // namespace kelto::test
