// Global stability search: one trial circle worked out by hand from the
// formulas, the fixed profile, and the search's rules and refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/project/project.h"
#include "domain/support/srw_const.h"
#include "domain/project/stability_result.h"
#include "domain/catalogue/standard.h"
#include "engines/stability/gs.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "tests/analysis/stub_engine.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/engines/stability/bad_input.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace gs_test {

constexpr double Ft = 0.3048;
const double SoilGamma = 127.0 / 6.36588;
const double WaterGamma = 62.4 / 6.36588;

class GSTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        AddGlobalCriteria();
        GS = Manager->GS();
    }

    // A plumb 3 m panel on level ground: toe at 0.4, crest level at 3.0, no
    // bench, no slope; live 10 kPa and dead 5 kPa from 0.5 m behind the
    // face. Entry points from 2 m behind the face, exits from 1 m in front,
    // 1 m apart; three slices per circle.
    TWallPanel& HandPanel() {
        Wall->WallSRWUnit()->SetBatter(0.0);
        Wall->SetBenchWidth(0.0);
        TWallPanel& p = *Wall->AddPanel();
        p.SetBottom(0.0);
        p.SetTop(3.0);
        p.SetBottomLeftBase(0.4);
        p.SetBottomRightBase(0.4);
        p.SetBottomGrade(0.4);
        p.SetTopGrade(3.0);
        p.SetUpperSlopeAngle(0.0);
        p.SetUpperSlopeCrest(0.0);
        p.SetToeAngle(0.0);
        p.SetLiveLoad(10.0);
        p.SetLiveOffset(0.5);
        p.SetDeadLoad(5.0);
        p.SetDeadOffset(0.5);
        p.SetGSEntryPoints(2);
        p.SetGSSpacing(1.0);
        p.SetGSEntryStart(2.0);
        p.SetGSExitStart(-1.0);
        p.SetWedges(3);
        p.SetSearchLimit(9);
        p.Save();
        return p;
    }

    // The reinforced example (3 m, 10 degree slope, batter 4 degrees) with
    // entries from 3 m behind the face and exits from 8 m in front of it.
    TWallPanel& SearchPanel() {
        TWallPanel& p = ReinforcedPanel(4.0);
        // The derivations below have the dead load from 0.5 m and the live
        // load from 1.0 m behind the face at the toe. The loads start their
        // offsets behind the units at the top, 3.0 tan 4 + 0.3 = 0.509787
        // behind the toe: the dead load from there (no slice of these
        // circles lies in the 0.0098 m between) and the live load 1.0 -
        // 0.509787 behind it.
        p.SetDeadOffset(0.0);
        p.SetLiveOffset(1.0 - (3.0 * std::tan(4 * std::numbers::pi / 180) + 0.3));
        p.SetBottomGrade(0.4);
        p.SetTopGrade(3.0);
        p.SetGSEntryPoints(5);
        p.SetGSSpacing(1.2192);
        p.SetGSEntryStart(3.0);
        p.SetGSExitStart(-8.0);
        p.SetWedges(20);
        p.SetSearchLimit(9);
        // For the internal compound search it replaces.
        p.SetTotalCourses(15);
        p.SetICSEntryPoints(3);
        Wall->SetICSRadiusPoints(3);
        return p;
    }

    TGS* GS = nullptr;
};

// ---------------------------------------------------------------------------
// The hand circle: entry point 1 and exit point 1 of HandPanel, trial factor
// 1.0 (the static start).
//
// Profile (all heights by the search's look-up: segment lines, vertices where
// neighbouring lines meet, x 0 where two slopes are equal):
// - ground (0.4 at x < 0 and 3.0 from x = 0: every segment of the plumb face
//   is level or narrower than 0.001, so every vertex has x 0);
// - facing and base (0.4 at x < 0, 0 from x = 0);
// - foundation: (-40, -1), (-21, -1), (-3, -6), (30, -6) ft; its sloping
//   segment s = -1.524 / 5.4864, i = -0.3048 + 6.4008 s; -1.8288 from
//   x = -0.9144;
// - water: (-20, -10), (-5, -3), (0, -3), (10, -2), (25, -7) ft: -0.9144 for
//   -1.524 <= x < 0, 0.1 x - 0.9144 for 0 <= x < 3.048 (its last segment is
//   never read).
//
// Circle: xE = -1, yE = 0.4, xN = 2, yN = 3; chord = sqrt(3^2 + 2.6^2);
// m = 2.6 / 3, theta = atan m; XRightMidChord = cos(theta) chord / 2 = 1.5,
// YRightMidChord = 1.3; XM = 0.5, YM = 1.7; rho = atan(-1 / m); step =
// chord / 9; dx = -cos(rho) step, dy = sin(rho) step;
// XCircle = min(0.5 - 1.3, 0.5 - 1.5 - dx) = -0.8;
// YCircle = max(3, |0.5 tan rho| + 1.3 - 0.4 + dy) = 3;
// perpendicular = (3 - 1.7) / sin(rho); R = sqrt(perp^2 + chord^2 / 4)
// = 2.6266666666666665; AlphaCircle = 2 asin(chord / 2 / R).
//
// Slices, b = 1: x = -1, 0, 1, 2; base y = 0 (w = 0), 3 - sqrt(R^2 - 0.8^2)
// = 0.49812514745885483, 3 - sqrt(R^2 - 1.8^2) = 1.087049980324165, and 0
// at x = 2 ((2.8)^2 > R^2). alpha(1) = atan((y1 - 0.4) / 1), alpha(w) =
// atan(y(w) - y(w-1)).
// Areas (record minus the record below, at w, or the mean at w and w - 1):
// ground - facing 3, facing - foundation 1.8288, foundation - water < 0 -> 0;
// so W = (3 + 1.8288) gamma = 96.33508642952742 in every slice
// (gamma = 127 / 6.36588).
// YWater = -0.9144, -0.9144, -0.8144, -0.7144 (w = 0..3).
// h = ((y(w) - YWater(w)) + (y(w-1) - YWater(w-1))) / 2 = 1.1634625737294275,
// 1.6569875638915101, 1.3079249901620829; water slope s = 0, 0.1, 0.1;
// u = cos(cos(s) s) h gamma_w = 11.404560657869183, 16.16188470265932,
// 12.75720672343588.
// The foundation governs every slice (the water line is at or below every
// base), phi = 30 degrees, c = 0; the first record below the water line is
// the foundation, so the water term is b u tan(30) cos(alpha):
// 6.55295403703723, 8.040343251581497, 4.986544206414115.
// Live and dead load on slices 2 and 3 (x >= 0.5): 10 and 5.
// MAlpha = cos(alpha) + sin(alpha tan 30) / 1.0 = 1.051662002616833,
// 1.1641480029353541, 0.21744972014162145.
// FR = (tan30 W + dead + water) / MAlpha = 59.11789335815984,
// 58.97826664732741, 301.70483662236836 -> SumFR 419.8009966278556.
// FS = (sin30 W + dead + live) / MAlpha = 45.80135356693425,
// 54.260749539997654, 290.49263974045914 -> SumFS 390.554742847391.
// GlobalFS = SumFR / SumFS = 1.0748838781658134.
//
// With a layer at 0.8 m, 2.0 m long (pullout coefficient 0.85): the layer is
// below YCircle, so z = R - |XCircle| = 1.8266666666666667; end = 0.3 + 2.0;
// La = 0.47333333333333316; xm = z + La / 2 = 2.0633333333333335, ground 3
// there, overburden 2.2; pullout = 2 0.85 La (2.2 gamma) tan30
// = 20.390286958009337. The layer crosses slice 2 only (y1 <= 0.8 < y2), so
// SumFGrid = cos(alpha(2)) min(LTDS, pullout):
// Tult 40 -> LTDS 40 / (1.6 1.1 1.05) = 21.645..., pullout governs:
// 17.569789186218895, GlobalFS (17.57 + SumFR) / SumFS = 1.1198706297236718;
// Tult 20 -> LTDS 10.822510822510822 governs: 9.325481000275804,
// GlobalFS 1.098761404097997.
// The reinforced-zone record the layer adds (0 from x = 0 to 2, then x - 2)
// leaves every slice's weight as it was.
// ---------------------------------------------------------------------------
namespace hand {
constexpr double XCircle = -0.7999999999999998;
constexpr double YCircle = 3.0;
constexpr double Radius = 2.6266666666666665;
constexpr double Alpha = 1.7134112563654775;
constexpr double YWater[] = {-0.9144, -0.8144, -0.7144};
constexpr double U[] = {11.404560657869183, 16.16188470265932, 12.75720672343588};
constexpr double SumFR = 419.8009966278556;
constexpr double SumFS = 390.554742847391;
constexpr double FS = 1.0748838781658134;
constexpr double GridPullout = 17.569789186218895;
constexpr double FSPullout = 1.1198706297236718;
constexpr double GridLTDS = 9.325481000275804;
constexpr double FSLTDS = 1.098761404097997;
} // namespace hand

TEST_F(GSTest, OneCircleMatchesTheHandWorkedSlices) {
    TWallPanel& p = HandPanel();
    GS->Initialize(*Wall, p);
    GS->SetSeismic(false);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(Near(GS->XRightMidChord(1, 1), 1.5));
    EXPECT_TRUE(Near(GS->YRightMidChord(1, 1), 1.3));
    EXPECT_TRUE(Near(GS->XCircle(1, 1), hand::XCircle));
    EXPECT_TRUE(Near(GS->YCircle(1, 1), hand::YCircle));
    EXPECT_TRUE(Near(GS->RadiusCircle(1, 1), hand::Radius));
    EXPECT_TRUE(Near(GS->AlphaCircle(1, 1), hand::Alpha));
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(Near(GS->YWater(1, 1, w), hand::YWater[w - 1]));
        EXPECT_TRUE(Near(GS->uWater(1, 1, w), hand::U[w - 1]));
    }
    EXPECT_TRUE(Near(GS->SumFR(1, 1), hand::SumFR));
    EXPECT_TRUE(Near(GS->SumFS(1, 1), hand::SumFS));
    EXPECT_EQ(GS->SumFGrid(1, 1), 0.0);
    EXPECT_TRUE(Near(GS->GlobalFS(1, 1), hand::FS));
}

// The loads start their offsets behind the back of the 0.3 m units at the
// top (x = 0.3 on the plumb hand panel), where the ground line starts, not
// at the face. Slice 2 ends at x = 1: loads 0.7 behind the units reach it
// (1.0 >= 0.3 + 0.7), as the hand circle has them; 0.75 behind leave it
// (1.0 < 1.05), and its FR loses the dead load and its FS both, over its
// MAlpha 1.1641480029353541: SumFR = 419.8009966278556 - 5 / MAlpha =
// 415.506010, SumFS = 390.554742847391 - 15 / MAlpha = 377.669783.
TEST_F(GSTest, TheLoadsStartBehindTheUnitsAtTheTop) {
    TWallPanel& p = HandPanel();
    constexpr double kMAlpha2 = 1.1641480029353541;
    struct TCase {
        double Offset, SumFR, SumFS;
    };
    for (const TCase& c :
         {TCase{0.7, hand::SumFR, hand::SumFS}, TCase{0.75, hand::SumFR - 5 / kMAlpha2, hand::SumFS - 15 / kMAlpha2}}) {
        SCOPED_TRACE(c.Offset);
        p.SetLiveOffset(c.Offset);
        p.SetDeadOffset(c.Offset);
        GS->Initialize(*Wall, p);
        GS->SetSeismic(false);
        GS->FSTarget = 1.0;
        EXPECT_TRUE(Near(GS->SumFR(1, 1), c.SumFR));
        EXPECT_TRUE(Near(GS->SumFS(1, 1), c.SumFS));
    }
}

TEST_F(GSTest, ALayerAcrossTheCircleAddsTheLesserOfStrengthAndPullout) {
    TWallPanel& p = HandPanel();
    AddLayer(p, 4, 0.8, 2.0);
    GS->Initialize(*Wall, p);
    GS->SetSeismic(false);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(Near(GS->SumFR(1, 1), hand::SumFR));
    EXPECT_TRUE(Near(GS->SumFS(1, 1), hand::SumFS));
    EXPECT_TRUE(Near(GS->SumFGrid(1, 1), hand::GridPullout));
    EXPECT_TRUE(Near(GS->GlobalFS(1, 1), hand::FSPullout));

    Rein->SetTult(20.0);
    GS->Initialize(*Wall, p);
    EXPECT_TRUE(Near(GS->SumFGrid(1, 1), hand::GridLTDS));
    EXPECT_TRUE(Near(GS->GlobalFS(1, 1), hand::FSLTDS));
}

// The pullout of every layer reads the reinforced zone's soil: a fourth
// layer no longer takes the water's unit weight, and a fifth still has one.
// Layers 1-3 lie above the circle's base and carry nothing; layers 4 and 5
// are the hand case's layer at 0.8 m, so each adds its force once.
TEST_F(GSTest, EveryLayerPullsOutInTheReinforcedZoneSoil) {
    TWallPanel& p = HandPanel();
    for (double elevation : {1.5, 2.0, 2.5, 0.8, 0.8}) AddLayer(p, 4, elevation, 2.0);
    GS->Initialize(*Wall, p);
    GS->SetSeismic(false);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(Near(GS->SumFGrid(1, 1), 2 * hand::GridPullout));
}

// The profile's fixed lengths are feet and its unit weights lb/ft3 whatever
// the project displays.
TEST_F(GSTest, TheFixedProfileIsMetric) {
    TWallPanel& p = HandPanel();
    AddLayer(p, 4, 0.8, 2.0);
    GS->Initialize(*Wall, p);
    const auto& soils = GS->SoilLayers();
    ASSERT_EQ(soils.size(), 5u);
    for (std::size_t i = 0; i < soils.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(soils[i].water, i == 4);
        EXPECT_DOUBLE_EQ(soils[i].Phi, std::numbers::pi / 6);
        EXPECT_EQ(soils[i].C, 0.0);
        EXPECT_DOUBLE_EQ(soils[i].Gamma, i == 4 ? WaterGamma : SoilGamma);
    }
    EXPECT_NEAR(SoilGamma, 19.950, 5e-4);
    EXPECT_NEAR(WaterGamma, 9.802, 5e-4);
    const TFPoints foundation{{-40 * Ft, -1 * Ft}, {-21 * Ft, -1 * Ft}, {-3 * Ft, -6 * Ft}, {30 * Ft, -6 * Ft}};
    const TFPoints water{
        {-20 * Ft, -10 * Ft}, {-5 * Ft, -3 * Ft}, {0, -3 * Ft}, {10 * Ft, -2 * Ft}, {25 * Ft, -7 * Ft}};
    auto same = [](const TFPoints& a, const TFPoints& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].X - b[i].X) > 1e-12 || std::fabs(a[i].Y - b[i].Y) > 1e-12) return false;
        return true;
    };
    EXPECT_TRUE(same(soils[3].Points, foundation));
    EXPECT_TRUE(same(soils[4].Points, water));
    EXPECT_DOUBLE_EQ(soils[0].Points[0].X, -12.192);
    // The reinforced zone runs from the face to the first layer's end, then
    // up to the crest level a wall height further back.
    const TFPoints rein{{-12.192, 0.4}, {0, 0.4}, {0, 0.4}, {0, 0.4}, {0, 0}, {2.0, 0}, {5.0, 3.0}, {0.3, 0}};
    EXPECT_TRUE(same(soils[2].Points, rein));

    // Entry points run back from their start, exit points forward from
    // theirs (by the spacing each), on the ground line.
    const TFPoints entries{{2.0, 3.0}, {3.0, 3.0}};
    const TFPoints exits{{-1.0, 0.4}, {-2.0, 0.4}};
    EXPECT_TRUE(same(GS->dagEntryPoints(), entries));
    EXPECT_TRUE(same(GS->dagExitPoints(), exits));

    // Without layers there is no reinforced-zone record.
    p.ClearLayers();
    GS->Initialize(*Wall, p);
    ASSERT_EQ(GS->SoilLayers().size(), 4u);
    EXPECT_TRUE(GS->SoilLayers()[3].water);
}

// The ground and the reinforced zone of the sloped example: batter 4
// degrees, embedment 0.4, a 10 degree slope, first layer 2.2 m at 0.4 m.
TEST_F(GSTest, TheSlopedProfileFollowsThePanel) {
    TWallPanel& p = SearchPanel();
    const double to = std::tan(4 * std::numbers::pi / 180), tb = std::tan(10 * std::numbers::pi / 180);
    const double x5 = to * 3.0 + 0.3; // the top of the face plus the unit depth
    const double r5 = to * 0.4 + 2.2; // the first layer's end
    // The crest's distance (c), and the reinforced zone's rise behind the
    // layer (k): the crest when it lies within the layer, else
    // d tan(omega) tan(beta) + d with d = (2.2 - 0.3) tan(beta).
    const double d = 1.9 * tb;
    const double kBeyond = d * to * tb + d;
    const struct { double crest, c, k; } cases[] = {{3.0, 3.0, kBeyond}, {1.5, 1.5, 1.5}, {0.0, 6.0, kBeyond}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.crest);
        p.SetUpperSlopeCrest(e.crest);
        GS->Initialize(*Wall, p);
        const TFPoints& g = GS->SoilLayers()[0].Points;
        ASSERT_EQ(g.size(), 8u);
        EXPECT_NEAR(g[1].X, to * 0.4, 1e-12);
        EXPECT_NEAR(g[4].X, to * 3.0, 1e-12);
        EXPECT_NEAR(g[5].X, x5, 1e-12);
        EXPECT_NEAR(g[6].X, x5 + e.c, 1e-12);
        EXPECT_NEAR(g[6].Y, tb * e.c + 3.0, 1e-12);
        EXPECT_NEAR(g[7].X, x5 + 6.0, 1e-12);
        EXPECT_EQ(g[7].Y, g[6].Y);
        const TFPoints& r = GS->SoilLayers()[2].Points;
        ASSERT_EQ(r.size(), 8u);
        EXPECT_NEAR(r[5].X, r5, 1e-12);
        EXPECT_EQ(r[5].Y, 0.0);
        EXPECT_NEAR(r[6].X, 3.0 + r5 + e.k, 1e-12);
        EXPECT_NEAR(r[6].Y, tb * e.crest + 3.0, 1e-12);
        EXPECT_EQ(r[7].X, 0.3);
    }
}

// In front of the wall: a bench, a toe slope and the station toe elevation.
// With bench 0.5, toe angle 30 degrees and toe elevation 0.1 below the
// bottom grade 0.4 (batter 4, embedment 0.4): the ground steps down from
// (tan4 0.4 - 0.5, 0.4) to (tan4 0.4 - 0.5 - tan30 0.3, 0.1) and runs level
// at 0.1 to the front; the facing record's bench corner is (-0.5, 0.4).
// The exit point of (1, 1) at x -8 now lies at 0.1, which moves its factor
// (worked slice by slice like the sloped panel's): 1.3797174012186706.
TEST_F(GSTest, TheGroundInFrontFollowsTheBenchAndTheToe) {
    TWallPanel& p = SearchPanel();
    Wall->SetBenchWidth(0.5);
    Wall->SetUseStationToeInput(true);
    p.SetToeElev(0.1);
    p.SetToeAngle(30.0);
    GS->Initialize(*Wall, p);
    const double to = std::tan(4 * std::numbers::pi / 180);
    const double foot = to * 0.4 - 0.5;
    const TFPoints& g = GS->SoilLayers()[0].Points;
    EXPECT_DOUBLE_EQ(g[0].X, -12.192);
    EXPECT_EQ(g[0].Y, 0.1);
    EXPECT_NEAR(g[1].X, foot - std::tan(std::numbers::pi / 6) * 0.3, 1e-12);
    EXPECT_EQ(g[1].Y, 0.1);
    EXPECT_NEAR(g[2].X, foot, 1e-12);
    EXPECT_EQ(g[2].Y, 0.4);
    EXPECT_NEAR(g[3].X, to * 0.4, 1e-12);
    const TFPoints& f = GS->SoilLayers()[1].Points;
    EXPECT_EQ(f[1].X, g[1].X);
    EXPECT_EQ(f[2].X, -0.5);
    EXPECT_EQ(f[2].Y, 0.4);
    GS->SetSeismic(false);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(Near(GS->GlobalFS(1, 1), 1.3797174012186706));
}

// The look-up reads the lines of segments up to the last vertex but one: a
// level run puts its vertex at x 0, and the last segment is never read.
TEST(GSProfileTest, HeightFollowsTheSegmentLinesUpToTheLastVertex) {
    const TFPoints water{
        {-20 * Ft, -10 * Ft}, {-5 * Ft, -3 * Ft}, {0, -3 * Ft}, {10 * Ft, -2 * Ft}, {25 * Ft, -7 * Ft}};
    const double s0 = (7 * Ft) / (15 * Ft);
    const struct {
        double x, height;
    } cases[] = {
        {-10.0, -10 * Ft + s0 * (-10.0 + 20 * Ft)}, // first segment extended
        {-2.0, -10 * Ft + s0 * (-2.0 + 20 * Ft)},
        {-1.0, -3 * Ft},
        {1.0, 0.1 - 3 * Ft},
        {5.0, -2 * Ft}, // the last vertex's height, not the falling last segment
        {100.0, -2 * Ft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(GSProfileHeight(water, c.x), c.height, 1e-12);
    }
    // Level segments meet at x 0, so a face further right steps at 0; a
    // plumb segment reads as level at its foot, and with the last segment
    // unread a four-point step never rises.
    const TFPoints step{{-12.192, 0.4}, {1.0, 0.4}, {1.0, 3.0}, {7.0, 3.0}, {9.0, 3.0}};
    EXPECT_EQ(GSProfileHeight(step, -0.001), 0.4);
    EXPECT_EQ(GSProfileHeight(step, 0.5), 3.0);
    const TFPoints shortStep{{-12.192, 0.4}, {1.0, 0.4}, {1.0, 3.0}, {7.0, 3.0}};
    EXPECT_EQ(GSProfileHeight(shortStep, 5.0), 0.4);
}

// The results with their factors as bit patterns, so NaN rows compare too.
using TRow = std::tuple<std::uint64_t, int, int, int, std::string>;
std::vector<TRow> ResultRows(const TWallPanel& p) {
    std::vector<TRow> rows;
    for (std::size_t i = 0; i < p.StabilityResults().size(); ++i) {
        const TStabilityResult& r = *p.StabilityResults()[i];
        rows.emplace_back(std::bit_cast<std::uint64_t>(r.TestResult()), r.RadiusPoint(), r.EntryPoint(), r.ExitPoint(),
                          r.WallCriteria()->Criteria()->Term());
    }
    return rows;
}

TEST_F(GSTest, PanelsWithoutLayersAndWithSixRecordTheStabilityCriteria) {
    TWallPanel& p = SearchPanel();
    for (int layers : {0, 6}) {
        SCOPED_TRACE(layers);
        p.ClearLayers();
        for (int i = 0; i < layers; ++i) AddLayer(p, 2 + 2 * i, 0.4 * (i + 1), 2.4);
        // Internal compound results are replaced as well.
        Manager->ICS()->ExecuteICS(p);
        ASSERT_FALSE(p.StabilityResults().empty());
        p.SetStatus("PEND");
        GS->Execute(p);
        ASSERT_EQ(p.StabilityResults().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const TStabilityResult& r = *p.StabilityResults()[i];
            SCOPED_TRACE(i);
            EXPECT_TRUE(r.IsGlobal());
            const TCriteria& c = *r.WallCriteria()->Criteria();
            EXPECT_EQ(c.Term(), "FSGlobal");
            EXPECT_EQ(c.Category(), "Stability");
            EXPECT_EQ(c.AnalysisType(), atReinforced);
            EXPECT_FALSE(std::isnan(r.TestResult()));
            EXPECT_LT(r.TestResult(), 999.0);
            EXPECT_EQ(r.RadiusPoint(), 1);
            if (i > 0) {
                EXPECT_LE(p.StabilityResults()[i - 1]->TestResult(), r.TestResult());
            }
        }
        // Every exit point once.
        std::vector<int> exits;
        for (std::size_t i = 0; i < 5; ++i) exits.push_back(p.StabilityResults()[i]->ExitPoint());
        std::sort(exits.begin(), exits.end());
        EXPECT_EQ(exits, (std::vector<int>{1, 2, 3, 4, 5}));
        // The status follows the results; the trial factor is the lowest.
        const TStabilityResult& lowest = *p.StabilityResults()[0];
        EXPECT_EQ(p.Status(), lowest.Pass() ? "PASS" : "FAIL");
        EXPECT_EQ(GS->FSTarget, std::max(lowest.TestResult(), 0.0));
    }
}

TEST_F(GSTest, TheSeismicPassFollowsTheStaticOneForEveryStandard) {
    TWallPanel& p = SearchPanel();
    GS->Execute(p);
    const auto statics = ResultRows(p);
    ASSERT_EQ(statics.size(), 5u);
    p.SetFSTarget(7.0);
    p.SetFSSeismic(8.0);
    Wall->SetIncludeSeismic(true);
    // An AS 4678 project gets the seismic pass too.
    TStandard standard;
    standard.SetOID("{411D2138-4E11-47A9-94F7-9302D493E487}");
    standard.SetCode("NCMA3");
    TStandard* own = Project->Standard();
    Project->SetStandard(&standard);
    GS->Execute(p);
    Project->SetStandard(own);
    const auto rows = ResultRows(p);
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], statics[i]);
        EXPECT_EQ(std::get<4>(rows[5 + i]), "FSGlobalSeismic");
    }
    // The search leaves the panel's factors alone.
    EXPECT_EQ(p.FSTarget(), 7.0);
    EXPECT_EQ(p.FSSeismic(), 8.0);
}

// A gravity panel is judged against the conventional minimum (BS 8006: 1.5
// static and 1.3 seismic against the reinforced 1.3 and 1.1), a reinforced
// panel against the reinforced one; a standard without a conventional row
// leaves the reinforced row to both. The rows are set far apart here (every
// circle of this panel, with or without layers, lies between 1.0 and 1.3),
// so the status shows which one judged.
TEST_F(GSTest, APanelIsJudgedAgainstTheMinimumOfItsOwnAnalysisType) {
    TWallPanel& p = SearchPanel();
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    for (bool seismic : {false, true})
        Std->Criterias().push_back(std::make_shared<TCriteria>(Std, ctAnalysis, atConventional, seismic, "Stability",
                                                               seismic ? "FSGlobalSeismic" : "FSGlobal",
                                                               "Global Stability", 1.5, ">=", mcnop));
    Std->Save();
    Wall->LoadCriteria();
    ExpectEachPanelJudgedByItsOwnType(p, "FSGlobal", "FSGlobalSeismic", 10, [&] { GS->Execute(p); });
}

// The search against a transcription of its iteration over the circles'
// factors: per exit point the first strictly lower entry point, results
// sorted with NaN last, the trial factor from the lowest (not below 0 in
// the static pass), stop at a change of at most 0.01, the status rule after
// every exit point of every repetition.
TEST_F(GSTest, TheSearchFollowsItsIterationOverTheCircles) {
    TWallPanel& p = SearchPanel();
    Wall->SetIncludeSeismic(true);
    p.SetStatus("PEND");
    GS->Execute(p);
    const auto searched = ResultRows(p);
    const double settled = GS->FSTarget;
    const std::string status = p.Status();

    GS->Initialize(*Wall, p);
    std::string expectStatus = "PEND";
    std::vector<TRow> expected;
    double F = 1.0;
    for (bool seismic : {false, true}) {
        const std::string term = seismic ? "FSGlobalSeismic" : "FSGlobal";
        const double required = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", term)->TestValue();
        GS->SetSeismic(seismic);
        std::vector<std::tuple<double, int, int>> rows;
        bool settledHere = false;
        for (int repetition = 1; repetition <= 100 && !settledHere; ++repetition) {
            GS->FSTarget = F;
            rows.clear();
            for (int ex = 1; ex <= 5; ++ex) {
                double best = 999.0;
                int at = 0;
                bool number = false;
                for (int ep = 1; ep <= 5; ++ep) {
                    const double fs = GS->GlobalFS(ep, ex);
                    number = number || !std::isnan(fs);
                    if (fs < best) {
                        best = fs;
                        at = ep;
                    }
                }
                if (!number) best = std::nan("");
                if (expectStatus != "FAIL") expectStatus = best >= required ? "PASS" : "FAIL";
                rows.emplace_back(best, at, at ? ex : 0);
            }
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                const double x = std::get<0>(a), y = std::get<0>(b);
                return !std::isnan(x) && (std::isnan(y) || x < y);
            });
            const double lowest = std::get<0>(rows[0]);
            ASSERT_FALSE(std::isnan(lowest));
            settledHere = std::fabs(lowest - F) <= 0.01;
            F = seismic ? lowest : std::max(lowest, 0.0);
        }
        ASSERT_TRUE(settledHere);
        for (const auto& [fs, ep, ex] : rows)
            expected.emplace_back(std::bit_cast<std::uint64_t>(fs), ep ? 1 : 0, ep, ex, term);
    }
    EXPECT_EQ(searched, expected);
    EXPECT_EQ(settled, F);
    EXPECT_EQ(status, expectStatus);
    // The configuration is not degenerate: every exit point found a circle.
    for (const TRow& r : expected) EXPECT_NE(std::get<2>(r), 0);
}

// The sloped panel worked out independently of the program (every slice of
// every circle from the formulas, 20 slices per circle), so that batter,
// slope, layers, the water line's ends and slices no record governs are
// checked against numbers and not only against the search's own circles.
//
// Profile: ground (-12.192, 0.4), 3 x (tan4 0.4, 0.4), (tan4 3, 3),
// (tan4 3 + 0.3, 3), then the 10 degree slope to the crest 3 m further back
// (3 + 3 tan10 = 3.528980942125395) and level; reinforced zone from the face
// to (tan4 0.4 + 2.2, 0) and up to (3 + that + k, 3.528980942125395) with
// k = d tan4 tan10 + d, d = 1.9 tan10 (the crest lies beyond the layer).
// Circles (entry x 3 + 1.2192 (ep - 1), exit x -8 + 1.2192 (ex - 1)):
// - (5, 4): exit (-4.3424, 0.4), entry (7.8768, 3.528980942125395);
//   XCircle -3.9947354508749555, YCircle 6.708016590959449,
//   R 7.984442820806305. x(20) = 7.8768 lies beyond the water line's last
//   point (7.62), so YWater(20) is the base there, which is the sentinel 0
//   (the circle misses its entry point by rounding); every layer's end lies
//   inside the circle (no anchorage): SumFR 565.0284881562868,
//   SumFS 515.4228761675366, GlobalFS 1.0962425501126303.
// - (1, 1): slices 1-3 lie in front of the water line's first point, so
//   there the water line is the base and the water depth 0; layers
//   1-3 anchor 0.9329, 0.9888, 0.8587 m behind the circle, LTDS
//   40 / (1.6 1.1 1.05) governs the first two, pullout 17.943 the third:
//   SumFR 595.1560910375291, SumFS 477.96442460429574,
//   SumFGrid 50.820243623984396, GlobalFS 1.3515155133069034.
// - (3, 2): the base of slices 2-7 lies below the water line, so no record
//   governs them, their MAlpha is 0 and the factor is no number.
// Search, static from 1.0: the lowest per exit point at 1.0 is
// 1.0962425501126303 (5, 4), so a second repetition at that factor gives
// the recorded rows and settles (change 3.8e-4); the seismic pass starts
// from the static factor and settles at once (change 1e-6). Only the trial
// factor differs between the passes here (the engine's LTDS ignores creep).
TEST_F(GSTest, TheSlopedPanelMatchesAnIndependentDerivation) {
    TWallPanel& p = SearchPanel();
    Wall->SetIncludeSeismic(true);
    GS->Initialize(*Wall, p);
    GS->SetSeismic(false);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(Near(GS->XCircle(5, 4), -3.9947354508749555));
    EXPECT_TRUE(Near(GS->YCircle(5, 4), 6.708016590959449));
    EXPECT_TRUE(Near(GS->RadiusCircle(5, 4), 7.984442820806305));
    EXPECT_EQ(GS->YWater(5, 4, 20), 0.0);
    const struct {
        int ep, ex;
        double fr, fs, grid, global;
    } circles[] = {
        {5, 4, 565.0284881562868, 515.4228761675366, 0.0, 1.0962425501126303},
        {1, 1, 595.1560910375291, 477.96442460429574, 50.820243623984396, 1.3515155133069034},
        {3, 2, std::nan(""), std::nan(""), 19.01977620255649, std::nan("")},
    };
    for (const auto& e : circles) {
        SCOPED_TRACE(std::to_string(e.ep) + ", " + std::to_string(e.ex));
        EXPECT_TRUE(Near(GS->SumFR(e.ep, e.ex), e.fr));
        EXPECT_TRUE(Near(GS->SumFS(e.ep, e.ex), e.fs));
        EXPECT_TRUE(Near(GS->SumFGrid(e.ep, e.ex), e.grid));
        EXPECT_TRUE(Near(GS->GlobalFS(e.ep, e.ex), e.global));
    }

    p.SetStatus("PEND");
    GS->Execute(p);
    const struct {
        double fs;
        int ep, ex;
        const char* term;
    } rows[] = {
        {1.0966204519907712, 5, 4, "FSGlobal"},        {1.1083783108677083, 4, 5, "FSGlobal"},
        {1.148683379150982, 2, 3, "FSGlobal"},         {1.152868374457747, 3, 1, "FSGlobal"},
        {1.2010708288705427, 2, 2, "FSGlobal"},        {1.096621413271929, 5, 4, "FSGlobalSeismic"},
        {1.1083803185836711, 4, 5, "FSGlobalSeismic"}, {1.1486760737097035, 2, 3, "FSGlobalSeismic"},
        {1.1528612994663212, 3, 1, "FSGlobalSeismic"}, {1.2010790665849844, 2, 2, "FSGlobalSeismic"},
    };
    ASSERT_EQ(p.StabilityResults().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const TStabilityResult& r = *p.StabilityResults()[i];
        EXPECT_TRUE(Near(r.TestResult(), rows[i].fs));
        EXPECT_EQ(r.EntryPoint(), rows[i].ep);
        EXPECT_EQ(r.ExitPoint(), rows[i].ex);
        EXPECT_EQ(r.WallCriteria()->Criteria()->Term(), rows[i].term);
    }
    EXPECT_TRUE(Near(GS->FSTarget, 1.096621413271929));
    EXPECT_EQ(p.Status(), "FAIL");
}

TEST_F(GSTest, MetricAndImperialDisplayGiveTheSameResults) {
    TWallPanel& p = SearchPanel();
    Wall->SetIncludeSeismic(true);
    const bool was = ImperialUnits;
    ImperialUnits = false;
    GS->Execute(p);
    const auto metric = ResultRows(p);
    const std::string status = p.Status();
    ImperialUnits = true;
    p.SetStatus("PEND");
    GS->Execute(p);
    ImperialUnits = was;
    EXPECT_EQ(ResultRows(p), metric);
    EXPECT_EQ(p.Status(), status);
}

TEST_F(GSTest, AFailOnEntryStays) {
    TWallPanel& p = SearchPanel();
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSGlobal")->SetTestValue(1.0);
    p.SetStatus("FAIL");
    GS->Execute(p);
    EXPECT_EQ(p.Status(), "FAIL");
    p.SetStatus("PEND");
    GS->Execute(p);
    EXPECT_EQ(p.Status(), "PASS");
}

// Both starts at 0 (the panel defaults) give every circle with ex = ep a
// zero chord, whose factor is no number. With one point that is the only
// circle: the exit point records NaN, not 999, and fails.
TEST_F(GSTest, AnExitPointWithoutANumberRecordsNaNAndFails) {
    TWallPanel& p = SearchPanel();
    p.SetGSEntryStart(0.0);
    p.SetGSExitStart(0.0);
    p.SetGSEntryPoints(1);
    p.SetStatus("PEND");
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSGlobal")->SetTestValue(1.0);
    GS->Initialize(*Wall, p);
    GS->FSTarget = 1.0;
    EXPECT_TRUE(std::isnan(GS->GlobalFS(1, 1)));
    GS->Execute(p);
    ASSERT_EQ(p.StabilityResults().size(), 1u);
    const TStabilityResult& r = *p.StabilityResults()[0];
    EXPECT_TRUE(std::isnan(r.TestResult()));
    EXPECT_EQ(r.EntryPoint(), 0);
    EXPECT_EQ(r.ExitPoint(), 0);
    EXPECT_FALSE(r.Pass());
    EXPECT_EQ(p.Status(), "FAIL");
}

// Entries from 1 m behind the face and exits from 6 m in front: a circle
// turns negative in the second repetition, the trial factor drops to 0, and
// the recorded repetition has numbers for some exit points and none for the
// others. The NaN rows come last, fail, and do not set the trial factor;
// a number passes as it reaches the minimum (a factor of 0 passed once
// under a minimum set near 0).
TEST_F(GSTest, NaNResultsSortLastAndNeverPass) {
    TWallPanel& p = SearchPanel();
    p.SetGSEntryStart(1.0);
    p.SetGSExitStart(-6.0);
    const double minimum = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSGlobal")->TestValue();
    p.SetStatus("PEND");
    GS->Execute(p);
    const auto& results = p.StabilityResults();
    ASSERT_EQ(results.size(), 5u);
    std::size_t numbers = 0;
    while (numbers < results.size() && !std::isnan(results[numbers]->TestResult())) ++numbers;
    ASSERT_GT(numbers, 0u);
    ASSERT_LT(numbers, results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        const TStabilityResult& r = *results[i];
        if (i < numbers) {
            EXPECT_EQ(r.Pass(), r.TestResult() >= minimum) << r.TestResult();
            if (i > 0) {
                EXPECT_LE(results[i - 1]->TestResult(), r.TestResult());
            }
        } else {
            EXPECT_TRUE(std::isnan(r.TestResult()));
            EXPECT_FALSE(r.Pass());
            EXPECT_EQ(r.EntryPoint(), 0);
        }
    }
    EXPECT_EQ(p.Status(), "FAIL");
    EXPECT_EQ(GS->FSTarget, std::max(results[0]->TestResult(), 0.0));
}

TEST_F(GSTest, TheRepetitionBoundStopsTheSearchWithAFailedPanel) {
    TWallPanel& p = SearchPanel();
    GS->Execute(p);
    p.SetStatus("PEND");
    GS->MaxRepetitions = 1;
    try {
        GS->Execute(p);
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Global stability did not converge in 1 iterations");
    }
    EXPECT_EQ(p.Status(), "FAIL");
    EXPECT_TRUE(p.StabilityResults().empty());
    EXPECT_EQ(TGS().MaxRepetitions, 100);
}

TEST_F(GSTest, TheSearchRestoresTheFloatingPointEnvironment) {
    TWallPanel& p = SearchPanel();
    // Zero chords make the search divide 0 by 0.
    p.SetGSEntryStart(0.0);
    p.SetGSExitStart(0.0);
    std::fenv_t before;
    std::fegetenv(&before);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
    GS->Execute(p);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    GS->MaxRepetitions = 1;
    EXPECT_THROW(GS->Execute(p), TKeltoException);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    // Outside the search's guard the same circle leaves its trace.
    GS->FSTarget = 1.0;
    EXPECT_TRUE(std::isnan(GS->GlobalFS(1, 1)));
    EXPECT_TRUE(std::fetestexcept(FE_INVALID));
    std::fesetenv(&before);
}

// Takes the wall's row of a criteria term away and returns what puts it back.
std::function<void()> DropCriteria(TWall& wall, const char* term) {
    auto& rows = wall.WallCriterias();
    const auto at = std::find_if(rows.begin(), rows.end(), [term](const auto& wc) {
        return wc->Criteria()->Term() == term && wc->Criteria()->AnalysisType() == atReinforced;
    });
    if (at == rows.end()) return [] {};
    const auto kept = *at;
    rows.erase(at);
    return [&rows, kept] { rows.push_back(kept); };
}

const TBadInput kBadInputs[] = {
    {"missing FSGlobal", [](TWall& w, TWallPanel&) { return DropCriteria(w, "FSGlobal"); },
     "Unable to find criteria FSGlobal", false},
    {"missing FSGlobalSeismic",
     [](TWall& w, TWallPanel&) {
         w.SetIncludeSeismic(true);
         auto put = DropCriteria(w, "FSGlobalSeismic");
         return std::function<void()>([&w, put] {
             put();
             w.SetIncludeSeismic(false);
         });
     },
     "Unable to find criteria FSGlobalSeismic", false},
    {"entry points",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.GSEntryPoints(); }, [&p](int v) { p.SetGSEntryPoints(v); }, 0);
     },
     "Global stability: the panel's number of Entry/Exits is 0: it must be from 1 to 1000", false},
    {"wedges",
     [](TWall&, TWallPanel& p) { return Spoil([&p] { return p.Wedges(); }, [&p](int v) { p.SetWedges(v); }, 0); },
     "Global stability: the panel's number of Wedges is 0: it must be from 1 to 1000", false},
    {"search limit",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.SearchLimit(); }, [&p](int v) { p.SetSearchLimit(v); }, -1);
     },
     "Global stability: the panel's Search Limit is -1: it must be from 1 to 10000", false},
    // The work grows with the square of the points, on the calling thread.
    {"entry points beyond the bound",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.GSEntryPoints(); }, [&p](int v) { p.SetGSEntryPoints(v); }, 1001);
     },
     "Global stability: the panel's number of Entry/Exits is 1001: it must be from 1 to 1000", false},
    {"wedges beyond the bound",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.Wedges(); }, [&p](int v) { p.SetWedges(v); }, 2000000000);
     },
     "Global stability: the panel's number of Wedges is 2000000000: it must be from 1 to 1000", false},
    {"search limit beyond the bound",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.SearchLimit(); }, [&p](int v) { p.SetSearchLimit(v); }, 10001);
     },
     "Global stability: the panel's Search Limit is 10001: it must be from 1 to 10000", false},
    // tan 90° is finite in floating point; the range alone tells a flat face.
    {"batter of 90 degrees",
     [](TWall& w, TWallPanel&) {
         TWallSRWUnit* u = w.WallSRWUnit();
         return Spoil([u] { return u->Batter(); }, [u](double v) { u->SetBatter(v); }, 90.0);
     },
     "The facing unit's Facia Batter is 90: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
     "Maintenance page",
     false},
    {"batter of -90 degrees",
     [](TWall& w, TWallPanel&) {
         TWallSRWUnit* u = w.WallSRWUnit();
         return Spoil([u] { return u->Batter(); }, [u](double v) { u->SetBatter(v); }, -90.0);
     },
     "The facing unit's Facia Batter is -90: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
     "Maintenance page",
     false},
    {"spacing",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.GSSpacing(); }, [&p](double v) { p.SetGSSpacing(v); }, std::nan(""));
     },
     "Global stability: the entry spacing is not a number", false},
    {"layer length",
     [](TWall&, TWallPanel& p) {
         TLayer* l = p.Layers()[1];
         return Spoil([l] { return l->Width(); }, [l](double v) { l->SetWidth(v); },
                      std::numeric_limits<double>::infinity());
     },
     "Reinforcement layer 2's Length is inf: enter a Length from 0 to 100 m on the Design page", false},
};

TEST_F(GSTest, BadInputIsRefusedBeforeAnythingChanges) {
    TWallPanel& p = SearchPanel();
    GS->Execute(p);
    p.SetFSTarget(1.25);
    const std::string status = p.Status();
    const auto rows = ResultRows(p);
    const TStabilityResult* first = p.StabilityResults()[0];
    for (const TBadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        const auto restore = c.spoil(*Wall, p);
        try {
            GS->Execute(p);
            ADD_FAILURE() << "no error";
        } catch (const TKeltoWarning& e) {
            EXPECT_TRUE(c.warning);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const TKeltoException& e) {
            EXPECT_FALSE(c.warning);
            EXPECT_STREQ(e.what(), c.message);
        }
        restore();
        EXPECT_EQ(ResultRows(p), rows);
        EXPECT_EQ(p.StabilityResults()[0], first);
        EXPECT_EQ(p.FSTarget(), 1.25);
        EXPECT_EQ(p.Status(), status);
    }

    // No engine for the project's standard, or no manager at all.
    auto other = MakeEngineManager({{"AASHTO", [] { return std::make_unique<TAASHTOAnalysis>(); }}});
    try {
        other->GS()->Execute(p);
        ADD_FAILURE() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "No analysis engine for design standard NCMA3");
    }
    TGS orphan;
    EXPECT_THROW(orphan.Execute(p), TKeltoException);
    EXPECT_EQ(ResultRows(p), rows);
    EXPECT_EQ(p.Status(), status);
}

TEST_F(GSTest, GeometryBeforeInitializeOrOutsideTheIndicesIsRefused) {
    TGS fresh;
    EXPECT_THROW(fresh.XCircle(1, 1), TKeltoException);
    TWallPanel& p = HandPanel();
    GS->Initialize(*Wall, p);
    EXPECT_THROW(GS->XCircle(0, 1), TKeltoException);
    EXPECT_THROW(GS->XCircle(1, 3), TKeltoException);
    EXPECT_THROW(GS->YWater(1, 1, 4), TKeltoException);
    EXPECT_NO_THROW(GS->YWater(2, 2, 3));
}

TEST_F(GSTest, TheManagerOwnsOneBoundToIt) {
    TGS* first = Manager->GS();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner(), Manager.get());
    EXPECT_EQ(Manager->GS(), first);
    EXPECT_EQ(Manager->ICS()->Owner(), Manager.get());
}

// The program's searches are freed after the engines (last made, first
// freed), the internal compound search before the global one.
TEST(GSOwnershipTest, TheManagerFreesTheEnginesThenICSThenGS) {
    std::vector<std::string> log;
    TEngineTable table;
    for (const char* code : {"NCMA3", "AASHTO"})
        table.push_back({code, [&log, code] {
                             auto engine = std::make_unique<TStubEngine>(code);
                             engine->OnDestroy = [&log](const std::string& c) { log.push_back("free " + c); };
                             return std::unique_ptr<TAnalysisEngine>(std::move(engine));
                         }});
    const TStabilitySearchFactory real = StabilitySearchFactory();
    TStabilitySearchFactory logged = [&] {
        TStabilitySearches made = real();
        auto icsFree = made.ICS.get_deleter();
        auto gsFree = made.GS.get_deleter();
        made.ICS = TICSHandle(made.ICS.release(), [&log, icsFree](TICS* p) {
            log.push_back("free ICS");
            icsFree(p);
        });
        made.GS = TGSHandle(made.GS.release(), [&log, gsFree](TGS* p) {
            log.push_back("free GS");
            gsFree(p);
        });
        return made;
    };
    {
        TAnalysisEngineManager manager(table, logged);
        BindStabilitySearches(manager);
        ASSERT_NE(manager.GS(), nullptr);
        EXPECT_EQ(manager.GS()->Owner(), &manager);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"free AASHTO", "free NCMA3", "free ICS", "free GS"}));
}

} // namespace gs_test
} // namespace kelto::test
