#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_checks_test {

using namespace aashto;

using AASHTOChecks = AASHTOFixture;

std::shared_ptr<TWallCriteria> Row(TWall& wall, EAnalysisType at, const char* cat, const char* term) {
    return TAnalysisEngine::FindFactor(wall, at, cat, term);
}

void DropRow(TWall& wall, const char* term) {
    std::erase_if(wall.WallCriterias(), [term](const auto& wc) { return wc->Criteria()->Term() == term; });
}

TEST_F(AASHTOChecks, FactorsComeFromTheWallOrTheCodeDefaults) {
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const double bearing = ResultOf("CDRbc")->TestResult();
    const double impact = ResultOf("CDRtoIMP", 1)->TestResult();

    DropRow(*Wall, "EVMAX");
    DropRow(*Wall, "COMBIMPTO");
    Row(*Wall, atReinforced, "", "BEARING")->SetTestValue(0.7);
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(LineValue(68), 1.35); // the registered value
    EXPECT_EQ(LineValue(78), 0.7);  // the reinforced bearing factor only
    EXPECT_TRUE(Near(ResultOf("CDRbc")->TestResult(), bearing * 0.7 / 0.65));
    EXPECT_TRUE(Near(ResultOf("CDRtoIMP", 1)->TestResult(), impact * 1.2)); // the code's 1.2 without a row
}

TEST_F(AASHTOChecks, ContributoryHeightsAndBarrierLoads) {
    struct TCase {
        std::vector<double> elev;
        std::vector<double> sv, z;
        std::vector<double> tensionLoad, pulloutLoad; // the barrier loads added to each layer's tension
    };
    const TCase cases[] = {
        {{0.2, 0.8, 1.4}, {0.5, 0.6, 0.9}, {1.75, 1.2, 0.45}, {0, 8.8, 33.5}, {0, 8.8, 19.0}},
        {{0.6}, {2.0}, {1.0}, {33.5}, {19.0}},
        {{0.4, 1.2}, {0.8, 1.2}, {1.6, 0.6}, {8.8, 33.5}, {8.8, 19.0}},
    };
    Panel->SetTop(2.1); // design height 2.0
    Panel->SetBottomLeftBase(0.3);
    Panel->SetBottomRightBase(0.3);
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.elev.size()) + " layers");
        std::vector<double> width(c.elev.size(), 3.0);
        std::vector<int> course;
        for (std::size_t i = 0; i < c.elev.size(); ++i) course.push_back(static_cast<int>(i) * 3 + 1);
        SetLayers(c.elev, width, course);
        Engine->AnalyzePanel(*Panel);
        const int n = static_cast<int>(c.elev.size());
        for (int i = 0; i < n; ++i) {
            const int ln = i + 1;
            EXPECT_TRUE(Near(LineValue(93, ln), c.sv[static_cast<std::size_t>(i)]));
            EXPECT_TRUE(Near(LineValue(94, ln), c.z[static_cast<std::size_t>(i)]));
            const double tmax = LineValue(95, ln);
            EXPECT_TRUE(Near(LineValue(100, ln), tmax + c.tensionLoad[static_cast<std::size_t>(i)]));
            if (c.pulloutLoad[static_cast<std::size_t>(i)] > 0)
                EXPECT_TRUE(Near(LineValue(113, ln), tmax + c.pulloutLoad[static_cast<std::size_t>(i)]));
            else
                EXPECT_TRUE(Near(LineValue(113, ln), LineValue(102, ln))); // the pullout demand itself
        }
        int spacing = 0;
        for (const auto& r : Panel->AnalysisResults()) spacing += r->WallCriteria()->Criteria()->Term() == "Rs";
        EXPECT_EQ(spacing, n >= 2 ? 1 : 0);
    }
}

TEST_F(AASHTOChecks, FacingsOtherThanBlocksHaveNoConnectionOrToppling) {
    Wall->WallSRWUnit()->SetUnitType(2);
    Wall->SetIncludeSeismic(true);
    Engine->AnalyzePanel(*Panel);
    for (const auto& r : Panel->AnalysisResults()) {
        const std::string& term = r->WallCriteria()->Criteria()->Term();
        EXPECT_TRUE(term != "CDRcs" && term != "CDRcsseismic" && term != "CDRct") << term;
    }
    EXPECT_NE(ResultOf("CDRposeismic", 5, true), nullptr);
}

// A resultant outside the base leaves no width: the pressure on it and the
// capacity are 0, never negative, and the check fails with 0 rather than
// fall back to the full base.
TEST_F(AASHTOChecks, AResultantOutsideTheBaseLeavesNoWidthNoCapacityAndFails) {
    struct TCase {
        const char* Name;
        bool Layers;
        std::vector<int> Zero; // pressure, width, capacity
    };
    const TCase cases[] = {
        {"reinforced: eb beyond half the 3.3 m base", true, {77, 80}},
        {"gravity: eb beyond half the unit and the pad", false, {77, 25, 26, 24}},
    };
    Panel->SetLiveLoad(1000);
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Layers) Panel->ClearLayers();
        Engine->AnalyzePanel(*Panel);
        for (int eq : c.Zero) EXPECT_EQ(LineValue(eq), 0.0) << eq;
        EXPECT_EQ(ResultOf("CDRbc")->TestResult(), 0.0);
        EXPECT_FALSE(ResultOf("CDRbc")->Pass());
    }
}

TEST_F(AASHTOChecks, GravityWallWithoutBackfillPressure) {
    TWallSRWUnit* unit = Wall->WallSRWUnit();
    unit->SetDepth(0.6);
    unit->SetBatter(12);
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    Panel->SetTop(1.1);
    Panel->SetLiveLoad(0);
    Panel->ClearLayers();
    Engine->AnalyzePanel(*Panel);
    // Only the nearly weightless fill drives (1e-12 kN/m3 pushes with less
    // than 1e-11 kN/m on a block that resists with several kN/m): a vast
    // sliding ratio passes. Its weight moves nothing below by 1e-11.
    EXPECT_GT(ResultOf("CDRsl")->TestResult(), 1e10);
    EXPECT_TRUE(ResultOf("CDRsl")->Pass());
    // The batter puts the resultant behind the centre, judged by its size:
    // (Wu / 4) / (tan 12 deg x Ht / 2) = 0.15 / 0.1062783 = 1.411389.
    EXPECT_TRUE(Near(ResultOf("CDRot")->TestResult(), 1.4113890328435361));
    EXPECT_TRUE(ResultOf("CDRot")->Pass());
}

// No factor of safety is printed below 0: a layer that ends in front of the
// failure plane has no capacity, records 0 and fails.
TEST_F(AASHTOChecks, NoFactorIsBelowZero) {
    struct TLine {
        int Eq;
        int Layer;
        bool Seismic;
        double Value;
    };
    struct TResult {
        const char* Term;
        int Layer;
        bool Seismic;
    };
    struct TCase {
        const char* Name;
        std::function<void()> Arrange;
        std::vector<TLine> Lines;
        std::vector<TResult> Zero;
    };
    const TCase cases[] = {
        // Top layer at 3.2 m, 1.0 m long, behind a 0.3 m unit; the plane at
        // 45 + 34 / 2 = 62 deg lies 3.2 / tan 62 = 1.701 m behind the face
        // there, so Le = 1.0 - 0.3 - 1.701 < 0: Le 0, capacity 0. The
        // overburden is the depth below the level top, 4.0 - 3.2 = 0.8.
        {"top layer ending in front of the failure plane",
         [&] {
             Wall->SetIncludeSeismic(true);
             SetLayers({0.2, 0.8, 1.6, 2.4, 3.2}, {3.3, 3.3, 3.3, 3.6, 1.0}, {1, 4, 8, 12, 16});
         },
         {{104, 5, false, 0.0},
          {111, 5, false, 0.0},
          {105, 5, false, 0.8},
          {103, 5, false, 0.0},
          {112, 5, false, 0.0},
          {114, 5, false, 0.0},
          {115, 5, false, 0.0},
          {104, 5, true, 0.0},
          {105, 5, true, 0.8},
          {103, 5, true, 0.0},
          {180, 5, true, 0.0}},
         {{"CDRpo", 5, false}, {"CDRpoIMP", 5, false}, {"CDRposeismic", 5, true}}},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ApplyDefaults();
        c.Arrange();
        Engine->AnalyzePanel(*Panel);
        for (const TLine& l : c.Lines) {
            const auto& lines = Panel->CalcDetails();
            const auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& d) {
                return d->EqNumber() == l.Eq && d->LayerNumber() == l.Layer && d->Seismic() == l.Seismic;
            });
            ASSERT_NE(it, lines.end()) << l.Eq;
            EXPECT_TRUE(Near((*it)->Value(), l.Value)) << l.Eq;
            if (l.Value == 0) {
                EXPECT_FALSE(std::signbit((*it)->Value())) << l.Eq;
            }
        }
        for (const TResult& r : c.Zero) {
            const TAnalysisResult* result = ResultOf(r.Term, r.Layer, r.Seismic);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->TestResult(), 0.0) << r.Term;
            EXPECT_FALSE(std::signbit(result->TestResult())) << r.Term;
            EXPECT_FALSE(result->Pass()) << r.Term;
        }
    }
}

} // namespace aashto_checks_test
} // namespace kelto::test
