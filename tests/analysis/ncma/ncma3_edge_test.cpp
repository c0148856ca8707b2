#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/analysis/ncma/ncma3_expected.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/analysis/hostile_input.h"

namespace kelto::test {
namespace ncma3_edge_test {

using namespace ncma;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class NCMA3Edges : public NCMA3Fixture {
protected:
    const TAnalysisResult* Result(const TWallPanel& p, std::string_view term, int layer = 0, bool seismic = false) {
        for (const auto& r : p.AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layer && r->Seismic() == seismic)
                return r.get();
        return nullptr;
    }
    double Line(const TWallPanel& p, int eq, int nth = 0) {
        for (const auto& line : p.CalcDetails())
            if (line->EqNumber() == eq && nth-- == 0) return line->Value();
        ADD_FAILURE() << "no line " << eq;
        return kNan;
    }
    std::vector<int> Equations(const TWallPanel& p) {
        std::vector<int> out;
        for (const auto& line : p.CalcDetails()) out.push_back(line->EqNumber());
        return out;
    }
    void Seismic(double accel, double deflection) {
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(accel);
        Wall->SetSeismicDeflectAmount(deflection);
    }
    // The steep slope of the trial-wedge example.
    TWallPanel& SteepPanel(double height = 3.0) {
        Seismic(0.3, 0.05);
        TWallPanel& p = ReinforcedPanel(0.0);
        p.SetTop(height);
        p.SetUpperSlopeAngle(25.0);
        p.SetUpperSlopeCrest(0.0);
        return p;
    }
};

TEST_F(NCMA3Edges, TrialWedgeBehindASteepSlope) {
    TWallPanel& panel = SteepPanel();
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    EXPECT_EQ(Engine->WedgeTrials(), kWedgeTrials);
    // The wedge (lines 213-221) finds less than the closed form at the limit
    // slope, which the coefficient never goes below.
    EXPECT_LT(kWedgeKaE, kWedgeKaEext);
    EXPECT_TRUE(Near(Engine->KaEext(), kWedgeKaEext, 1e-9));
    EXPECT_TRUE(Near(Line(panel, 158), kWedgeKaEext, 1e-9));
    for (const TExpectedLine& e : kWedgeLines) {
        SCOPED_TRACE(e.EqNumber);
        EXPECT_TRUE(Near(Line(panel, e.EqNumber), e.Value, 1e-9));
    }
    // The internal wedge is past its Mononobe-Okabe limit too.
    EXPECT_TRUE(Engine->SlopeAngleExceeded());
    // A level panel of the same height: a panel with no height is refused.
    TWallPanel& level = NewPanel();
    level.SetTop(3.0);
    Engine->Initialize(level);
    EXPECT_FALSE(Engine->SlopeAngleExceeded());
}

TEST_F(NCMA3Edges, TheWedgeCrestCapIsAFixedLengthWhateverTheDisplayUnits) {
    TWallPanel& panel = SteepPanel(20.0);
    Engine->SetIncludeDetailedCalcs(true);
    std::vector<double> seen;
    for (bool imperial : {false, true}) {
        ImperialUnits = imperial;
        Engine->AnalyzePanel(panel);
        EXPECT_EQ(Line(panel, 213), 35.052);
        for (const TExpectedLine& e : kTallWedgeLines) EXPECT_TRUE(Near(Line(panel, e.EqNumber), e.Value, 1e-9));
        EXPECT_TRUE(Near(Engine->KaEext(), kTallWedgeKaEext, 1e-9));
        seen.push_back(Engine->KaEext());
    }
    ImperialUnits = false;
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(NCMA3Edges, MononobeOkabeHoldsUpToAndIncludingTheLimitSlope) {
    // Find a peak acceleration whose inertia angle equals phi_r - beta
    // exactly (no deflection: kh = A / 2).
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetUpperSlopeAngle(20.0);
    panel.SetUpperSlopeCrest(0.0);
    const double limit = 28 * (M_PI / 180) - 20 * (M_PI / 180);
    double kh = std::tan(limit);
    for (int i = 0; i < 64 && std::atan(kh) != limit; ++i)
        kh = std::atan(kh) < limit ? std::nextafter(kh, 1.0) : std::nextafter(kh, 0.0);
    ASSERT_EQ(std::atan(kh), limit);
    Seismic(2 * kh, 0.0);
    Engine->AnalyzePanel(panel);
    EXPECT_EQ(Engine->WedgeTrials(), 0);
    Seismic(std::nextafter(2 * kh, 1.0) * (1 + 1e-12), 0.0);
    Engine->AnalyzePanel(panel);
    EXPECT_EQ(Engine->WedgeTrials(), 900);
}

class NCMA3FillWall : public NCMA3Edges {
protected:
    NCMA3FillWall() { WithFillRows = true; }
};

TEST_F(NCMA3FillWall, ConcreteReinforcedWallUsesItsOwnRowsAndEquations) {
    TWallPanel& panel = ConventionalPanel();
    panel.SetUseConcreteRein(true);
    panel.SetConcreteDepth(0.5);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_TRUE(Engine->AnalyzePanel(panel));
    const std::vector<int> equations = {127, 133, 134, 136, 245, 41,  45,  224, 243, 244, 44,  226, 227, 229,
                                        230, 231, 232, 36,  40,  43,  35,  84,  158, 191, 2,   46,  48,  237,
                                        238, 51,  54,  239, 240, 57,  137, 138, 139, 140, 141, 142, 143, 144,
                                        145, 68,  69,  146, 147, 233, 234, 235, 236, 71,  52,  53,  70,  77,
                                        78,  241, 79,  80,  82,  31,  148, 149, 150, 242, 151, 152, 153, 154};
    EXPECT_EQ(Equations(panel), equations);
    std::vector<std::string> rows;
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria& c = *r->WallCriteria()->Criteria();
        rows.push_back(c.Term() + "/" + std::to_string(c.AnalysisType()));
    }
    const std::vector<std::string> expected = {"Hemb/2", "Quarrimesh L/H Ratio/3", "Quarrimesh Depth/3",
                                               "FSsl/3", "FSslseismic/3",          "FSot/3",
                                               "FSbc/3", "FSotseismic/3",          "FSbcseismic/3"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Result(panel, "Quarrimesh Depth")->TestResult(), 0.5);
    // eq 36 carries the fill wall's interface friction, phi_r itself.
    EXPECT_TRUE(Near(Line(panel, 36), 28.0, 1e-12));
}

// The gravity example backed by 0.5 m of fill, with the slope crest beyond
// the fill zone, over it (the slope pieces A to C), and behind a 25° slope
// (a trial wedge without layers). Last, a wall of two courses whose live
// load stands 0.75 m behind the facing units, with the crest over the fill:
// the load's offset counts from the units' back, so it starts 0.25 m behind
// the fill zone (Dc 0.5), beyond the reach (0.4 + 0.3 tan 10) / 2 =
// (0.4 + 0.052898) / 2 = 0.226449: Hgl = 0 and no live thrust (read from
// the face, 0.75 <= Wc = 0.8 put it on the fill wall, Hgl = Hef = 0.452898).
// The dead load at 0.5 stands at the zone's back: 0 < 0.226449, Hgd = Hef =
// 0.4 + min(hs, hbc) = 0.4 + 0.052898 = 0.452898.
TEST_F(NCMA3FillWall, WorkedExamples) {
    Engine->SetIncludeDetailedCalcs(true);
    struct TCase {
        double crest, slope;
        std::span<const TExpectedResult> results;
        std::span<const TExpectedLine> lines;
        const char* status;
        int courses = 4;
        double liveOffset = 0.4;
    };
    const TCase cases[] = {
        {1.0, 10.0, kFillResults, kFillLines, kFillStatus},
        {0.3, 10.0, kFillNearCrestResults, kFillNearCrestLines, kFillNearCrestStatus},
        {1.0, 25.0, kFillSteepResults, kFillSteepLines, kFillSteepStatus},
        {0.3, 10.0, kFillLowFarLiveResults, kFillLowFarLiveLines, kFillLowFarLiveStatus, 2, 0.75},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.crest) + " " + std::to_string(c.courses));
        TWallPanel& panel = ConventionalPanel();
        panel.SetUseConcreteRein(true);
        panel.SetConcreteDepth(0.5);
        panel.SetUpperSlopeCrest(c.crest);
        panel.SetUpperSlopeAngle(c.slope);
        panel.SetTop(0.2 * c.courses);
        panel.SetTotalCourses(c.courses);
        panel.SetLiveOffset(c.liveOffset);
        ASSERT_TRUE(Engine->AnalyzePanel(panel));
        ExpectAnalysis(panel, c.results, c.lines);
        EXPECT_EQ(Engine->WedgeTrials(), c.slope == 25.0 ? 900 : 0);
        EXPECT_EQ(panel.Status(), c.status);
        EXPECT_EQ(StoredStatus(panel), c.status);
    }
}

TEST_F(NCMA3FillWall, WithoutItsRowsAFillWallStops) {
    std::erase_if(Wall->WallCriterias(),
                  [](const auto& row) { return row->Criteria() && row->Criteria()->Term() == "Quarrimesh Depth"; });
    TWallPanel& panel = ConventionalPanel();
    panel.SetUseConcreteRein(true);
    panel.SetConcreteDepth(0.5);
    try {
        Engine->AnalyzePanel(panel);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria Quarrimesh Depth");
    }
}

// Without acceleration there is no inertia force (Pir = 0) and no inertia
// moment either: the fill wall's seismic overturning and bearing are judged
// on the static forces that remain (no live load) and pass as the static
// checks do, never a failing 0. The values, worked by hand, are in the
// statics table test (NCMA3Statics); here the fixture's sloped example:
// at no acceleration KaE = Ka, so the seismic moments are the static ones
// less the live load's (Mr 7.51004, Mo 0.814432, 9.2212), and the
// eccentricity Wc/2 - (Mr - Mo) / Ns = 0.4 - 6.69561 / 16.1649 = -0.0142
// lies behind the centre: 0, and the whole 0.8 m base bears (it was 0.828,
// wider than the base, before). Nothing recorded is NaN.
TEST_F(NCMA3FillWall, ZeroAccelerationJudgesTheFillWallsSeismicChecksOnTheStaticForces) {
    TWallPanel& panel = ConventionalPanel();
    Seismic(0.0, 0.0);
    panel.SetUseConcreteRein(true);
    panel.SetConcreteDepth(0.5);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(panel);
    for (const char* term : {"FSotseismic", "FSbcseismic"}) {
        const TAnalysisResult* r = Result(panel, term, 0, true);
        ASSERT_NE(r, nullptr) << term;
        EXPECT_GT(r->TestResult(), 1.1) << term;
        EXPECT_TRUE(r->Pass()) << term;
    }
    EXPECT_TRUE(Near(Result(panel, "FSotseismic", 0, true)->TestResult(), 7.51004 / 0.814432, 1e-5));
    EXPECT_EQ(Line(panel, 153), 0.0);
    EXPECT_EQ(Line(panel, 152), 0.8);
    for (const auto& line : panel.CalcDetails()) EXPECT_FALSE(std::isnan(line->Value())) << line->EqNumber();
    EXPECT_EQ(panel.Status(), "PASS");
}

TEST_F(NCMA3Edges, APlainWallIgnoresAStaleFillDepth) {
    TWallPanel& panel = ConventionalPanel();
    panel.SetConcreteDepth(0.5);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(panel);
    ExpectAnalysis(panel, kConventionalResults, kConventionalLines);
}

// Layers out of order are refused (see the statics table test); in order
// the largest gap counts, the bottom layer's elevation among them.
TEST_F(NCMA3Edges, EmpiricalLimitsOfSingleAndOrderedLayers) {
    struct TCase {
        std::vector<double> elevations;
        double rs;
    };
    const TCase cases[] = {
        {{0.6}, 0.6},           // one layer: its own elevation
        {{0.4, 1.0, 2.0}, 1.0}, // the largest gap
        {{0.8, 1.0, 1.4}, 0.8}, // the bottom layer's elevation
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.elevations.size());
        TWallPanel& panel = NewPanel();
        panel.SetTop(3.0);
        int course = 1;
        for (double e : c.elevations) AddLayer(panel, course++, e, 2.2);
        panel.Save();
        Engine->SetIncludeDetailedCalcs(true);
        Engine->AnalyzePanel(panel);
        EXPECT_TRUE(Near(Result(panel, "Rs")->TestResult(), c.rs, 1e-12));
        if (c.elevations.size() == 1) {
            // The anchorage limit is the layer's own length beyond the plane.
            EXPECT_TRUE(Near(Result(panel, "La")->TestResult(), Line(panel, 94), 1e-12));
            EXPECT_EQ(Line(panel, 89), 3.0);
            EXPECT_EQ(Line(panel, 90), 1.5);
        }
    }
}

TEST_F(NCMA3Edges, LoadOffsetsCopingCoverageAndUnitType) {
    Engine->SetIncludeDetailedCalcs(true);
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetDeadOffset(6.0); // exactly 2 x Ht: still bears
    Engine->AnalyzePanel(panel);
    EXPECT_GT(Line(panel, 49), 0.0);
    panel.SetDeadOffset(6.001);
    Engine->AnalyzePanel(panel);
    EXPECT_EQ(Line(panel, 49), 0.0);

    panel.SetDeadOffset(0.5);
    Wall->SetCopingInHeight(false);
    Engine->AnalyzePanel(panel);
    EXPECT_TRUE(Near(Result(panel, "Hemb")->TestResult(), 0.4 / 2.5, 1e-12));
    Wall->SetCopingInHeight(true);

    // A coverage ratio divides the layer forces; without one it is 1.
    Engine->AnalyzePanel(panel);
    const double full = Result(panel, "FSto", 1)->TestResult();
    EXPECT_TRUE(Near(full, kReinforcedResults[8].Value));
    auto rc = std::make_shared<TCriteria>(Std, ctFactor, atReinforced, false, "", "RC", "Coverage", 0.8, ">=", mcnop);
    Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, rc, 0.8));
    Engine->AnalyzePanel(panel);
    EXPECT_TRUE(Near(Result(panel, "FSto", 1)->TestResult(), full * 0.8));

    Wall->WallSRWUnit()->SetUnitType(1);
    Seismic(0.2, 0.05);
    Engine->AnalyzePanel(panel);
    for (const char* term : {"FScs", "FSct", "FScsseismic", "FSctseismic"})
        for (const auto& r : panel.AnalysisResults()) EXPECT_NE(r->WallCriteria()->Criteria()->Term(), term);
    EXPECT_NE(Result(panel, "FStoseismic", 3, true), nullptr);
}

TEST_F(NCMA3Edges, UndefinedArithmeticNeverPasses) {
    // Frictionless foundation: the bearing factors stay finite.
    for (double cohesion : {0.0, 5.0}) {
        SCOPED_TRACE(cohesion);
        Wall->FoundationWallSoil()->SetFrictionAngle(0);
        Wall->FoundationWallSoil()->SetCohesion(cohesion);
        TWallPanel& panel = ReinforcedPanel(0.0);
        Engine->AnalyzePanel(panel);
        EXPECT_TRUE(std::isfinite(Result(panel, "FSbc")->TestResult()));
        TWallPanel& plain = ConventionalPanel();
        Engine->AnalyzePanel(plain);
        EXPECT_TRUE(std::isfinite(Result(plain, "FSbc")->TestResult()));
        Wall->SetIncludeSeismic(false);
    }
    Wall->FoundationWallSoil()->SetFrictionAngle(26);
    Wall->FoundationWallSoil()->SetCohesion(5.0);

    // The top layer at the top of the facing: nothing above it to topple,
    // no demand, and both checks pass on +infinity, never on 0/0.
    Seismic(0.2, 0.05);
    TWallPanel& top = ReinforcedPanel(0.0);
    top.Layers()[2]->SetCourse(15);
    top.Layers()[2]->SetElevation(3.0);
    Engine->AnalyzePanel(top);
    EXPECT_EQ(Result(top, "FSct", 0)->TestResult(), kInf);
    EXPECT_TRUE(Result(top, "FSct", 0)->Pass());
    EXPECT_EQ(Result(top, "FSctseismic", 0, true)->TestResult(), kInf);
    EXPECT_TRUE(Result(top, "FSctseismic", 0, true)->Pass());

    // Shaking beyond the retained soil's friction on level ground leaves no
    // trial wedge that is a number: the seismic checks fail, none passes on
    // a zero coefficient. The strongest shaking the formulas hold (kh =
    // 0.725 / 2, 19.9°) over a retained soil of 18°.
    Seismic(0.725, 0.0);
    const int retainedAngle = Wall->RetainedWallSoil()->FrictionAngle();
    Wall->RetainedWallSoil()->SetFrictionAngle(18);
    TWallPanel& level = ReinforcedPanel(0.0);
    level.SetUpperSlopeAngle(0.0);
    Engine->AnalyzePanel(level);
    Wall->RetainedWallSoil()->SetFrictionAngle(retainedAngle);
    EXPECT_EQ(Engine->WedgeTrials(), 900);
    EXPECT_TRUE(std::isnan(Engine->KaEext()));
    for (const char* term : {"FSslseismic", "FSotseismic"}) {
        ASSERT_NE(Result(level, term, 0, true), nullptr) << term;
        EXPECT_FALSE(Result(level, term, 0, true)->Pass()) << term;
    }
}

// Guards the slopes whose earth pressure has no value: the gravity wall
// printed NaN and FAIL on every check under a slope steeper than the
// retained soil, and on every seismic check past phi_r - theta_e, and a
// reinforced wall on a fill weaker than the slope NaN on every layer. Each
// is refused in words, as the external plane refuses a slope steeper than
// the retained soil; a hair within the limit every number stands.
// The gravity example (retained soil 28 deg) shakes with A 0.3 and a 0.05 m
// deflection: kh = 0.74 x 0.3 x (0.3 / 1.9685)^0.25 = 0.138708, theta_e =
// 7.897 deg, so its endless slope reaches the limit at 20.103 deg.
TEST_F(NCMA3Edges, ASlopeTheSoilCannotHoldIsRefusedInWords) {
    TWallPanel& gravity = ConventionalPanel();
    const auto endless = [](double slope) {
        return [slope](TWall&, TWallPanel& p) {
            p.SetUpperSlopeAngle(slope);
            p.SetUpperSlopeCrest(0.0);
        };
    };
    const auto still = [](double slope) {
        return [slope](TWall& w, TWallPanel& p) {
            w.SetIncludeSeismic(false);
            p.SetUpperSlopeAngle(slope);
            p.SetUpperSlopeCrest(0.0);
        };
    };
    hostile::ExpectSlopeRefusals(
        *Engine, *Wall, gravity, [&] { return StoredStatus(gravity); },
        {{"a gravity wall past the seismic limit", endless(20.2), endless(20.0), kSeismicSlopeSteeperThanSoil},
         {"a gravity wall under a slope steeper than the retained soil", still(29.0), still(27.9),
          kSlopeSteeperThanSoil}});
    // The reinforced example on a fill of 26 deg under the retained soil of
    // 28: the external plane holds a 27 deg slope, the internal one not.
    TWallPanel& reinforced = ReinforcedPanel(0.0);
    Wall->SetIncludeSeismic(false);
    Wall->ReinforcedWallSoil()->SetFrictionAngle(26);
    hostile::ExpectSlopeRefusals(
        *Engine, *Wall, reinforced, [&] { return StoredStatus(reinforced); },
        {{"a reinforced fill weaker than the slope", endless(27.0), endless(25.9), kSlopeSteeperThanSoil}});
}

// A resultant behind the heel leaves no bearing width: the width, the
// pressure and the capacity are 0, never negative, and the check fails with
// 0 where the quotient of the two negative values would pass comfortably.
// Worked by hand (Nc = 22.254, Ngamma = 12.539, Nq = 11.854 for 26 degrees):
//  - the reinforced example under a 500 kPa live load: pqlh = 491.35 at
//    hext/2, Mo = 861.228, Mr = 210.761, N = 170.056, so
//    e = 1.1 + 650.467 / 170.056 = 4.92501 and B = 2.2 - 2e = -7.65003 < 0
//    (Qa = 1128.81 / B and Qult = 5 Nc + 9.5 B Ngamma + 7.6 Nq would be
//    -147.557 and -709.899: 4.81);
//  - the gravity example under a 200 kPa dead load: Mo = 19.7191,
//    Ww ew = 5.1744 x 0.031531, Nb = 16.2256, ec = 1.20525 and
//    bf = 0.15 + 0.3 - 2 ec = -1.96051 < 0 (9.24 from the two negatives).
//    Under shaking Mo = 19.8635 about the base, and about its centre
//    ec = (19.8635 - 5.1744 x 0.031531) / Ns = 19.7003 / 16.3054 = 1.20822
//    (Ns = Ww + psv + pqdv + PDynV / 2) and bf = 0.45 - 2 ec = -1.96644 < 0;
//  - the gravity example under a 10 kPa live load, which the static
//    overturning moment counts and the seismic one does not: the static
//    width is gone (fails with 0) while the seismic one is left, and the
//    seismic check is judged on the capacity of its own width: 0.45 - 2 x
//    0.160428 = 0.129144 m, Qult = 156.318 + 119.119 x 0.129144 = 171.702,
//    Qa = 5.75495 / 0.129144 = 44.5623, 3.853 (the gravity example's, the
//    live load being out of the seismic checks).
TEST_F(NCMA3Edges, AResultantBehindTheHeelLeavesNoWidthNoCapacityAndFails) {
    struct TCase {
        const char* Name;
        bool Layers;
        double Live, Dead;
        std::vector<std::pair<int, bool>> Zero; // width, pressure, capacity (line, seismic)
        const char* Term;
        bool Seismic;
    };
    const TCase cases[] = {
        {"reinforced", true, 500.0, 0.0, {{79, false}, {81, false}, {82, false}}, "FSbc", false},
        {"gravity", false, 0.0, 200.0, {{27, false}, {26, false}, {30, false}}, "FSbc", false},
        {"gravity under shaking", false, 0.0, 200.0, {{152, true}, {151, true}}, "FSbcseismic", true},
        {"gravity under a live load", false, 10.0, 2.0, {{27, false}, {30, false}}, "FSbc", false},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWallPanel& panel = c.Layers ? ReinforcedPanel(0.0) : ConventionalPanel();
        panel.SetLiveLoad(c.Live);
        panel.SetDeadLoad(c.Dead);
        Engine->AnalyzePanel(panel);
        for (const auto& [eq, seismic] : c.Zero) {
            bool found = false;
            for (const auto& line : panel.CalcDetails())
                if (line->EqNumber() == eq && line->Seismic() == seismic) {
                    EXPECT_EQ(line->Value(), 0.0) << eq;
                    found = true;
                }
            EXPECT_TRUE(found) << eq;
        }
        if (c.Live == 10.0) {
            for (const auto& line : panel.CalcDetails()) {
                if (line->EqNumber() == 152 && line->Seismic()) {
                    EXPECT_TRUE(Near(line->Value(), 0.129144, 1e-5));
                }
                if (line->EqNumber() == 82 && line->Seismic()) {
                    EXPECT_TRUE(Near(line->Value(), 171.702, 1e-5));
                }
            }
            const TAnalysisResult* seismic = Result(panel, "FSbcseismic", 0, true);
            EXPECT_TRUE(Near(seismic->TestResult(), 171.702 / 44.5623, 1e-5));
            EXPECT_TRUE(seismic->Pass());
        }
        const TAnalysisResult* r = Result(panel, c.Term, 0, c.Seismic);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TestResult(), 0.0);
        EXPECT_FALSE(r->Pass());
    }
}
// A layer that ends in front of the failure plane has no anchorage: its
// length there, its pullout capacity and both pullout factors are 0 (never
// negative) and fail. The reinforced example on level ground, its top layer
// at 2.2 m cut to 0.5 m: behind the 0.3 m unit only 0.2 m are left, and the
// internal plane, flatter than 60 degrees, lies more than 2.2 / tan 60 =
// 1.27 m behind the face there, so Le < 0.2 - 1.27 < 0. The overburden at the plane is the depth
// below the level top, d = 3.0 - 2.2 = 0.8.
TEST_F(NCMA3Edges, ALayerEndingInFrontOfTheFailurePlaneHasNoPulloutCapacity) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetUpperSlopeAngle(0.0);
    panel.SetUpperSlopeCrest(0.0);
    panel.Layers()[2]->SetWidth(0.5);
    Seismic(0.3, 0.0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(panel);
    struct TLine {
        int Eq;
        bool Seismic;
        double Value;
    };
    // Le, the capacity AC, d and FSpo; the seismic FSpo.
    const TLine expected[] = {{94, false, 0.0}, {93, false, 0.0}, {95, false, 0.8}, {96, false, 0.0}, {199, true, 0.0}};
    for (const TLine& e : expected) {
        bool found = false;
        for (const auto& line : panel.CalcDetails())
            if (line->EqNumber() == e.Eq && line->LayerNumber() == 3 && line->Seismic() == e.Seismic) {
                EXPECT_TRUE(Near(line->Value(), e.Value)) << e.Eq;
                EXPECT_FALSE(std::signbit(line->Value())) << e.Eq;
                found = true;
            }
        EXPECT_TRUE(found) << e.Eq;
    }
    for (bool seismic : {false, true}) {
        const TAnalysisResult* r = Result(panel, seismic ? "FSposeismic" : "FSpo", 3, seismic);
        ASSERT_NE(r, nullptr) << seismic;
        EXPECT_EQ(r->TestResult(), 0.0) << seismic;
        EXPECT_FALSE(std::signbit(r->TestResult())) << seismic;
        EXPECT_FALSE(r->Pass()) << seismic;
    }
}

TEST_F(NCMA3Edges, AGenuinelyZeroDemandPasses) {
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    TWallPanel& panel = ConventionalPanel();
    panel.SetUpperSlopeAngle(0.0);
    panel.SetDeadLoad(0.0);
    panel.SetLiveLoad(0.0);
    Wall->SetIncludeSeismic(false);
    Engine->AnalyzePanel(panel);
    // A fill of 1e-12 kN/m3 (no soil weighs nothing) pushes with less than
    // 1e-10 kN/m on a wall that resists with several: the ratios are vast
    // and pass.
    EXPECT_GT(Result(panel, "FSsl")->TestResult(), 1e10);
    EXPECT_TRUE(Result(panel, "FSsl")->Pass());
    EXPECT_GT(Result(panel, "FSot")->TestResult(), 1e10);
    EXPECT_TRUE(Result(panel, "FSot")->Pass());
}

TEST_F(NCMA3Edges, BadInputIsRefusedBeforeTheResultsAreCleared) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    Engine->AnalyzePanel(panel);
    const std::size_t kept = panel.AnalysisResults().size();
    ASSERT_GT(kept, 0u);
    struct TCase {
        std::function<void()> spoil, mend;
        const char* message;
    };
    const TCase cases[] = {
        {[&] { panel.SetDeadLoad(kNan); }, [&] { panel.SetDeadLoad(5.0); },
         "The Dead Load is nan: enter a Dead Load from 0 to 1000 kN/m\u00B2 on the Loading Conditions page"},
        {[&] { Rein->SetTult(kInf); }, [&] { Rein->SetTult(40.0); },
         "Reinforcement layer 1's Tult is inf: enter a Tult above 0 on the Reinforcement page"},
        {[&] { Wall->WallSRWUnit()->SetBatter(kNan); }, [&] { Wall->WallSRWUnit()->SetBatter(0.0); },
         "The facing unit's Facia Batter is nan: enter a Facia Batter 0 or above and below 90 on the Facing Unit Maintenance "
         "page"},
        {[&] { Wall->RetainedWallSoil()->SetUnitWeight(kInf); }, [&] { Wall->RetainedWallSoil()->SetUnitWeight(18.5); },
         "The retained soil's Unit Weight is inf: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page"},
        {[&] { Wall->SetSeismicPeakAccel(kNan); }, [&] { Wall->SetSeismicPeakAccel(0.0); },
         "The Peak Acceleration is nan: enter a Peak Acceleration from 0 to 0.725 on the Extreme Events page"},
        {[&] { Wall->FoundationWallSoil()->SetUseType("SPARE"); },
         [&] { Wall->FoundationWallSoil()->SetUseType("FOUNDATION"); }, "The wall has no FOUNDATION soil"},
        {[&] { panel.Layers()[1]->SetWallReinforcement(nullptr); },
         [&] { panel.Layers()[1]->SetWallReinforcement(Rein); }, "Reinforcement layer 2 has no reinforcement product"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        c.spoil();
        try {
            Engine->AnalyzePanel(panel);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(panel.AnalysisResults().size(), kept);
        c.mend();
    }
    Wall->SetWallSRWUnit(nullptr);
    EXPECT_THROW(Engine->AnalyzePanel(panel), TKeltoException);
    EXPECT_EQ(panel.AnalysisResults().size(), kept);
}

TEST_F(NCMA3Edges, NoResultDependsOnThePanelBefore) {
    TWallPanel& steep = SteepPanel();
    TWallPanel& layered = ReinforcedPanel(0.0);
    TWallPanel& plain = ConventionalPanel();
    Engine->SetIncludeDetailedCalcs(true);
    for (TWallPanel* second : {&layered, &plain}) {
        Engine->AnalyzePanel(steep);
        Engine->AnalyzePanel(*second);
        std::vector<double> results, lines;
        for (const auto& r : second->AnalysisResults()) results.push_back(r->TestResult());
        for (const auto& l : second->CalcDetails()) lines.push_back(l->Value());

        TNCMA3Analysis fresh;
        fresh.SetIncludeDetailedCalcs(true);
        fresh.AnalyzePanel(*second);
        ASSERT_EQ(results.size(), second->AnalysisResults().size());
        ASSERT_EQ(lines.size(), second->CalcDetails().size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            const double v = second->AnalysisResults()[i]->TestResult();
            EXPECT_EQ(std::memcmp(&v, &results[i], sizeof v), 0) << "result " << i;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double v = second->CalcDetails()[i]->Value();
            EXPECT_EQ(std::memcmp(&v, &lines[i], sizeof v), 0) << "line " << i;
        }
    }
}

TEST_F(NCMA3Edges, TheLayoutTrialsRecordNothingAndForgetThePanelBefore) {
    TWallPanel& steep = SteepPanel();
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetUpperSlopeAngle(0.0);
    Engine->SetIncludeDetailedCalcs(true);
    auto trial = [&](TNCMA3Analysis& engine) {
        engine.Initialize(panel);
        engine.CalcBackSlope();
        engine.CalcKaRein();
        const std::size_t lines = panel.CalcDetails().size();
        const bool a = engine.CalcCrestToppling(true);
        const bool b = engine.CalcSeismicCrestToppling(true);
        EXPECT_TRUE(panel.AnalysisResults().empty());
        EXPECT_EQ(panel.CalcDetails().size(), lines);
        return std::pair{a, b};
    };
    TNCMA3Analysis fresh;
    fresh.SetIncludeDetailedCalcs(true);
    const auto expected = trial(fresh);
    Engine->AnalyzePanel(steep);
    EXPECT_EQ(trial(*Engine), expected);

    Wall->SetIncludeSeismic(false);
    Engine->Initialize(panel);
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(true));
}

TEST_F(NCMA3Edges, AMissingCriterionStopsTheAnalysisAndRestoresTheCallersFloatingPoint) {
    Seismic(0.2, 0.05);
    TWallPanel& panel = ReinforcedPanel(0.0);
    const std::string stored = StoredStatus(panel);
    std::erase_if(Wall->WallCriterias(), [](const auto& row) {
        return row->Criteria() && row->Criteria()->Term() == "FSslseismic" &&
               row->Criteria()->AnalysisType() == atReinforced && row->Criteria()->Category() == "External";
    });
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    const int traps = fegetexcept();
    try {
        Engine->AnalyzePanel(panel);
        ADD_FAILURE() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria FSslseismic");
    }
    const int after = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(after, traps);
    // The static rows of the stopped run are dropped: the panel is back to
    // not analysed, so a caller that saves it stores no partial status.
    EXPECT_TRUE(panel.AnalysisResults().empty());
    EXPECT_EQ(panel.Status(), "PEND");
    EXPECT_EQ(StoredStatus(panel), stored);
}

TEST_F(NCMA3Edges, MeaninglessValuesAreRefusedBeforeAnythingChanges) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    hostile::ExpectRefusals(*Engine, *Wall, panel, [&] { return StoredStatus(panel); });
    hostile::ExpectCriterionRefusals(
        *Engine, *Wall, panel, [&] { return StoredStatus(panel); },
        {{"FSpo", -1.5, "The criterion FSpo (Pullout) is -1.5: enter a value above 0 on the Design Criteria page"},
         {"MinHemb", -0.15,
          "The criterion MinHemb (Minimum Embedment) is -0.15: enter a value 0 or above on the Design Criteria "
          "page"}});
}

TEST_F(NCMA3Edges, NoInputValueCrashesOrPassesWhenItMustBeRefused) {
    Seismic(0.3, 0.05);
    TWallPanel& panel = ReinforcedPanel(0.0);
    hostile::Sweep(*Engine, *Wall, panel, [&] { return StoredStatus(panel); });
    TWallPanel& gravity = ConventionalPanel();
    hostile::Sweep(*Engine, *Wall, gravity, [&] { return StoredStatus(gravity); });
}

// Guards the top layer on the top course: the design height and the course
// sum are different sums of the same elevations, and their rounding
// remainder once gave crest-toppling factors near 1e28. The remainder is no
// height: nothing above the layer, no demand, the same +infinity as an exact
// zero.
TEST_F(NCMA3Edges, ATopLayerOnTheTopCourseHasNoHeightAboveItToTopple) {
    Seismic(0.3, 0.05);
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.Layers()[2]->SetCourse(15);
    panel.Layers()[2]->SetElevation(3.0);
    panel.SetTop(panel.ElevationAt(15) + 5.8e-15);
    ASSERT_NE(panel.Height() - panel.ElevationAt(15), 0.0);
    Engine->AnalyzePanel(panel);
    int seen = 0;
    for (const auto& r : panel.AnalysisResults()) {
        const std::string& term = r->WallCriteria()->Criteria()->Term();
        if (term != "FSct" && term != "FSctseismic") continue;
        ++seen;
        EXPECT_TRUE(r->Pass()) << term << " " << r->TestResult();
        EXPECT_EQ(r->TestResult(), kInf) << term;
    }
    EXPECT_EQ(seen, 2);
}

// A missing creep factor once passed the seismic tension check on an
// infinite quotient. (A crest with nothing pushing on it is no demand and
// passes both toppling checks: see the statics table test.)
class NCMA3MissingValue : public NCMA3Fixture, public testing::WithParamInterface<hostile::TMissingValue> {};

TEST_P(NCMA3MissingValue, FailsTheSeismicCheckItsStaticSiblingGuards) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    hostile::ExpectMissingValueFails(*Engine, *Wall, panel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Guards, NCMA3MissingValue, testing::ValuesIn(hostile::MissingValues("NCMA3")),
                         hostile::MissingValueName);

} // namespace ncma3_edge_test
} // namespace kelto::test
