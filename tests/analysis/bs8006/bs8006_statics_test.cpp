// The statics under the BS 8006 checks, on the smallest walls that show
// them, every value worked by hand in the comments: the slope's weight on
// the block and its lever, the dead load in the gravity wall's seismic
// overturning, eccentricities judged by their size, and "no demand" told
// apart from bad input.
//
// Shared by the hand work: the fixture's block units (Wu 0.3, batter 5° so
// a vertical back, theta = 90°, unit weight gc = 40 / (0.45 x 0.2 x 0.3) x
// 0.0098 = 14.518519), coping 0.1 outside the height, default factors
// (A: ffsr = ffsb = ffse = fqb = fqo = 1.5; B and C: ffsr = ffsb = 1;
// fmsbc 1.35; seismic ffEQ 1, fmsbcEQ 1.3). For phi 30: Nc = 30.139628,
// Ngamma = 22.402486. A peak acceleration of 0.2 with no deflection gives
// Kh = 0.2 / 2 = 0.1.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/check_ratio.h"
#include "tests/analysis/bs8006/bs8006_fixture.h"

namespace kelto::test {
namespace bs8006_statics_test {

constexpr double kInf = std::numeric_limits<double>::infinity();

::testing::AssertionResult Near(double actual, double expected) {
    if (std::isinf(expected) && actual == expected) return ::testing::AssertionSuccess();
    const double tol = 1e-6 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class BS8006StaticsTest : public BS8006Fixture {
protected:
    void Analyze() {
        Engine->SetIncludeDetailedCalcs(true);
        ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
    }

    // The first line with that equation, layer number (0: none), course
    // (-1: any) and seismic flag.
    double Line(int eq, int layer = 0, bool seismic = false, int course = -1) const {
        for (const auto& line : Panel->CalcDetails())
            if (line->EqNumber() == eq && line->LayerNumber() == layer && line->Seismic() == seismic &&
                (course < 0 || line->CourseNumber() == course))
                return line->Value();
        ADD_FAILURE() << "no line " << eq << " layer " << layer;
        return std::nan("");
    }

    const TAnalysisResult* CourseResult(const std::string& term, int course, bool seismic) const {
        for (const auto& r : Panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->CourseNumber() == course && r->Seismic() == seismic)
                return r.get();
        return nullptr;
    }

    void ExpectResult(const char* term, int layer, bool seismic, double expected) const {
        const TAnalysisResult* r = Result(term, layer, seismic);
        ASSERT_NE(r, nullptr) << term;
        EXPECT_TRUE(Near(r->TestResult(), expected)) << term;
    }

    // Every soil phi 30, gamma 18, no cohesion; no loads.
    void PlainSoils() {
        for (TWallSoil* soil :
             {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(), Wall->BaseWallSoil()})
            SetSoil(*soil, 30, 18.0, 0.0, 0.0);
        Panel->SetLiveLoad(0.0);
        Panel->SetDeadLoad(0.0);
    }

    void Seismic(double accel) {
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(accel);
        Wall->SetSeismicDeflectAmount(0.0);
    }
};

// Guards the slope's weight on a reinforced block: it was gamma_r L hs (no
// half, the crest's height) at a lever on the toe's side when the crest lay
// beyond the block, and the seismic pass took it at a lever out to the
// crest; every wall with a distant crest failed. And guards where the slope
// starts: at the back of the facing units (0.3 behind the face), as the
// section draws it, with the crest counted from there; it started at the
// face, putting 0.3 m of slope on the units and under every crest.
//
// The wall: H1 = 3.1 - 0.1 = 3.0, L = 2.4 (the block weighed over its own
// length, B = L), 2.1 of it behind the units, slope 15° (tan 0.267949), all
// soils phi 30 gamma 18 c' 0, no loads; V1 = 18 x 3.0 x 2.4 = 129.6; hh =
// 2.1 tan 15 = 0.562693 (was 2.4 tan 15 = 0.643078); Kab Coulomb's (delta
// 30°) but never below Rankine's 1/3. Static A: e = (ph x 1.5 x H1/3 - 1.5
// (V2 a2 + V3 a3)) / (1.5 (V1 + V2 + V3)), CDRotA = (L/4) / |e|, LPA = L -
// 2|e|, qult = 0.5 LPA 18 x 22.402486, qr = RvA / LPA, CDRbcltA = qult /
// (1.35 qr). Seismic (Kh 0.1, delta 30°): the zone H1/2 = 1.5 behind the
// face has 1.2 behind the units, hh2 = 1.2 tan 15 = 0.321539 (no higher
// than a crest), H2 = 3 + hh2, PIR = 0.5 x 3 x H2 x 18 x 0.1, Pis = 0.1 x
// 18 x (0.5 hh2 (H2/2 - 0.3) with the crest beyond the zone or none, else
// hs bo / 2), Pis2 = 0.1 x 18 hs (1.2 - bo) while a crest stands at bo <
// 1.2, PaE = 0.5 Kae 18 H2², hseis = H2 - 3 here; Mot = 0.5 PaE cos betaI x 1.8 + ph + 1.5 PIR + Pis (hseis/3 + 3)
// + Pis2 (hseis/2 + 3), Mres = V2 a2 + V3 a3, eseis = (Mot - Mres) / V,
// CDRotseis = 0.6 / |eseis|, width 2.4 - 2|eseis|, CDRbcseis = (0.5 x
// 22.402486 x 18 x width / 1.3) / (V / width). The active wedge: K = tan
// 60° = 1.732051, the plane reaches the top 3 / K = 1.732051 behind the
// face, 1.432051 behind the slope's start, and meets the slope hint = K x
// 1.432051 x 0.267949 / (K - 0.267949) = 0.453942 above the top (was
// 0.549038 from the face); W0 = tan 30° x 18 x 9 / 2 + 3 x 0.3 x
// 14.518519 = 59.832038; a crest higher than hint (or none) adds the
// triangle 18 x 1.432051 x 0.453942 / 2 = 5.850611, Wa = 65.682649 (was
// 68.390696); a lower one, the slope to the crest, level ground from it to
// the plane and the plane's triangle above the top, 18 hs (hs / (2K) + bo
// / 2 + 1.432051 - bo).
//  - crest 5 m back, beyond the block (the reported wall): hs = 1.339746,
//    betaI = atan(hs / 6) = 12.587149°, Ht = 3 + hh = 3.562693, Kab =
//    0.358737, ph = 0.5 Kab 18 Ht² cos betaI = 39.995369; V2 = 0.5 x 18 x
//    2.1 x 0.562693 = 10.634903 at a2 = 0.3 + 2/3 x 2.1 - 1.2 = 0.5, V3 =
//    0; e = (59.993054 - 7.976177) / 210.352355 = 0.247284, CDRotA =
//    2.426355, LPA = 1.905431, qr = 110.396207, qult = 384.177528,
//    CDRbcltA = 2.577769. Seismic: Wa = 65.682649; H2 = 3.321539, PIR = 8.968155, Pis =
//    1.8 x 0.5 x 0.321539 x (1.660770 - 0.3) = 0.393786, Pis2 = 0, Kae =
//    0.475338, PaE = 47.198066, hseis = 0.321539, Mot = 96.128490, Mres =
//    5.317452, V = 140.234903, eseis = 0.647564, CDRotseis = 0.926550, width
//    1.104873, CDRbcseis = 171.359249 / 126.924057 = 1.350093.
//  - no crest (an endless slope, from the units' back): hs = 2 x 3 tan 15
//    = 1.607695, betaI = 15°, Kab = 0.376005, Ht = 3.562693, ph =
//    41.489419; V2 and a2 as above; e = 54.257952 / 210.352355 = 0.257938,
//    CDRotA = 2.326137, LPA = 1.884123, CDRbcltA = 379.881394 / (1.35 x
//    111.644693) = 2.520439. Seismic: Wa = 65.682649; as a crest beyond
//    the zone, Pis =
//    0.393786 and no level ground behind a crest, Pis2 = 0 (it took 0.1 x
//    18 x 1.607695 x 1.5 = 4.340777 for a strip as high as the slope rises
//    over 2 H), Kae = 0.508393, PaE = 50.480147, Mot = 100.049288, eseis =
//    0.675523, CDRotseis = 0.888201, width 1.048955, CDRbcseis = 162.686761
//    / 133.690111 = 1.216894.
//  - crest 1 m behind the units, over the block: hs = 0.267949, betaI =
//    2.557027°, Ht = 3.267949, Coulomb 0.307129 below Rankine: Kab = 1/3,
//    ph = 32.006575; V2 = 0.5 x 18 x 1 x 0.267949 = 2.411543 at 0.3 + 2/3
//    - 1.2 = -0.233333 (in front of the centre), V3 = 18 x (2.1 - 1) x
//    0.267949 = 5.305394 at (1.3 + 2.4) / 2 - 1.2 = 0.65; e = (48.009863 -
//    4.328719) / 205.975405 = 0.212070, CDRotA = 2.829258, LPA = 1.975861,
//    CDRbcltA = 398.377707 / (1.35 x 104.245920) = 2.830754. Seismic: Wa =
//    59.832038 + 18 x 0.267949 x (0.077350 + 0.5 + 0.432051) = 64.700466
//    (was 66.147392); the
//    ground is level at the crest's height before the zone's end, so hh2 =
//    min(0.321539, hs) = 0.267949, H2 = 3.267949; PIR = 0.5 x 3 x 3.267949
//    x 18 x 0.1 = 8.823463, Pis = 1.8 x 0.267949 x 1 / 2 = 0.241154, Pis2 =
//    1.8 x 0.267949 x 0.2 = 0.096462, Kae = 0.387622, PaE = 37.256447,
//    hseis = 0.267949, Mot = 79.786496, Mres = 2.885813, V = 137.316937,
//    eseis = 0.560023, CDRotseis = 1.071384, width 1.279953, CDRbcseis =
//    198.513269 / 107.282761 = 1.850374.
TEST_F(BS8006StaticsTest, TheSlopesWeightStandsOnTheBlockAtItsOwnLever) {
    struct TCase {
        const char* Name;
        double Crest;
        double V2, V3, eA, CDRotA, LPA, CDRbcltA;
        double Mres, eseis, CDRotseis, CDRbcseis, Wa;
    };
    const TCase cases[] = {
        {"crest beyond the block", 5.0, 10.634903, 0.0, 0.247284, 2.426355, 1.905431, 2.577769, 5.317452, 0.647564,
         0.926550, 1.350093, 65.682649},
        {"endless slope", 0.0, 10.634903, 0.0, 0.257938, 2.326137, 1.884123, 2.520439, 5.317452, 0.675523, 0.888201,
         1.216894, 65.682649},
        {"crest over the block", 1.0, 2.411543, 5.305394, 0.212070, 2.829258, 1.975861, 2.830754, 2.885813, 0.560023,
         1.071384, 1.850374, 64.700466},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall();
        PlainSoils();
        Panel->SetUpperSlopeCrest(c.Crest);
        Seismic(0.2);
        Analyze();
        // Rounded by hand to six places.
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, Line(66), c.V2);
        EXPECT_PRED2(near6, Line(67), c.V3);
        EXPECT_PRED2(near6, Line(96), c.eA);
        EXPECT_PRED2(near6, Result("CDRotA")->TestResult(), c.CDRotA);
        EXPECT_PRED2(near6, Line(105), c.LPA);
        EXPECT_PRED2(near6, Result("CDRbcltA")->TestResult(), c.CDRbcltA);
        EXPECT_PRED2(near6, Line(213, 0, true), c.Mres);
        EXPECT_PRED2(near6, Line(214, 0, true), c.eseis);
        EXPECT_PRED2(near6, Result("CDRotseis", 0, true)->TestResult(), c.CDRotseis);
        EXPECT_PRED2(near6, Result("CDRbcseis", 0, true)->TestResult(), c.CDRbcseis);
        EXPECT_PRED2(near6, Line(221, 0, true), 0.453942);
        EXPECT_PRED2(near6, Line(225, 0, true), c.Wa);
    }
}

// Guards the thrust on the units above the top layer and the seismic
// height of a slope that crests a few millimetres high: the units took
// level ground's coefficient times cos beta, so any slope pushed them less
// than level ground; the seismic thrusts took the slope's rise half the
// height behind the face whatever the crest's height.
//
// The plain wall (every soil phi 30 gamma 18, no loads), H1 = 3.0, top
// layer at 2.2: hto = 0.8, Kaint = tan² 30° = 1/3, Pto = 0.5 x 1/3 x 18 x
// 0.64 = 1.92, MotA = MotB = 1.5 x 1.92 x 0.8 / 3 = 0.768; Wwto = 0.8 x 0.3
// x 14.518519 = 3.484444, MresA = 1.5 x 3.484444 x 0.15 = 0.784, MresB =
// 0.522667: CDRctA = 1.020833, CDRctB = 0.680556 on level ground (15° with
// any crest took 1 / cos 15° more: 1.056845 and 0.704563). Behind a slope
// the units take the thrust of the fill that pushes them (phi_r) over
// their own wedge, with no friction on their back: on this vertical back a
// plane at a through the units' heel carries its wedge's weight W with
// P = W tan(a - phi). Behind an endless slope (or a crest beyond its
// wedge) that is Coulomb's K = cos² phi / (1 + sqrt(sin phi sin(phi -
// beta) / cos beta))², Rankine's 1/3 at level ground. The slope starts at
// the units' back, level with their top, so no fill stands on the units to
// press as a surcharge (from the face it stood 0.3 tan 15° = 0.080385 high
// over them):
//  - 15° cresting 0.01 m back, hs = 0.002679: a plane at a reaches the top
//    0.8 cot a behind the units, beyond the crest; over the top the slope
//    to the crest and level ground hs high to the plane, W = 18 (0.5 x
//    0.8² cot a + 0.8 cot a hs + 0.5 hs² cot a - 0.5 x 0.01 hs) = 9 ((0.8 +
//    hs)² cot a - 0.01 hs): at its largest at a = 60° to first order (the
//    level wedge's plane, the crest's strip moving it by a second-order
//    amount), K = ((0.802679)² / 3 - 0.01 x 0.002679 tan 30°) / 0.64 =
//    0.335546; MotA = 1.5 x 0.5 x 0.335546 x 18 x 0.64 x 0.8 / 3 = 0.773098:
//    CDRctA = 0.784 / 0.773098 = 1.014102, CDRctB = 0.676068 (the slope over
//    2 H, betaI = 0.025587°, read 1.020570 and 0.680380).
//  - 15° cresting 1 m back: the endless slope's plane stands at 30° +
//    atan(-tan 15° + sqrt(tan 15° (tan 15° + cot 30°))) = 54.896091° and
//    meets the slope 0.8 / (tan 54.896091° - tan 15°) = 0.692820 behind the
//    units: the crest lies beyond it, the wedge stands whole and the units
//    take the endless slope's coefficient below (the slope over 2 H, betaI
//    = atan(0.267949 / 6) = 2.557027°, read K = 0.342277 and CDRctA =
//    0.784 / (2.304 x 0.342277) = 0.994160).
//  - endless 15°: betaI = 15°, K = 0.75 / (1 + sqrt(0.5 x sin 15° / cos
//    15°))² = 0.75 / 1.366025² = 0.401924, Pto = 0.5 x 0.401924 x 18 x 0.64
//    = 2.315081; MotA = 1.5 x 2.315081 x 0.8 / 3 = 0.926032: CDRctA =
//    0.846623, CDRctB = 0.564415 (0.650526 and 0.433684 with the fill on
//    the units).
// Seismic, 15° cresting 0.01 m back: hs = 0.01 tan 15° = 0.002679, hh2 =
// hs (was 1.5 tan 15° = 0.401924), H2 = 3.002679; endless: the slope rises
// over the 1.2 m of the zone behind the units, hh2 = 1.2 tan 15° =
// 0.321539.
TEST_F(BS8006StaticsTest, ASlopePushesTheUnitsAtLeastAsLevelGroundDoes) {
    struct TCase {
        const char* Name;
        double Angle, Crest;
        double hh2;
        double CDRctA, CDRctB;
    };
    const TCase cases[] = {
        {"level", 0.0, 0.0, 0.0, 0.784 / 0.768, 0.784 / 1.5 / 0.768},
        {"15° cresting 0.01 m back", 15.0, 0.01, 0.002679492, 1.014102, 0.676068},
        {"15° cresting 1 m back", 15.0, 1.0, 0.267949192, 0.846623, 0.564415},
        {"endless 15°", 15.0, 0.0, 0.321539031, 0.846623, 0.564415},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall();
        PlainSoils();
        Panel->SetUpperSlopeAngle(c.Angle);
        Panel->SetUpperSlopeCrest(c.Crest);
        Seismic(0.2);
        Analyze();
        const TAnalysisResult* a = CourseResult("CDRctA", 11, false);
        const TAnalysisResult* b = CourseResult("CDRctB", 11, false);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Rounded by hand to six places.
        EXPECT_NEAR(a->TestResult(), c.CDRctA, 2e-6);
        EXPECT_NEAR(b->TestResult(), c.CDRctB, 2e-6);
        EXPECT_TRUE(Near(Line(199, 0, true), c.hh2));
        EXPECT_TRUE(Near(Line(198, 0, true), 3.0 + c.hh2));
    }
}

// Guards the slope's fill in the layers' forces: the external checks weigh
// it on the block, the layers took only the fill below the top of the face.
//
// The plain wall behind an endless 15° slope from the units' back, no
// loads: V2 = 0.5 x 18 x 2.1 x 2.1 tan 15 = 10.634903 over L = 2.4 is qs =
// 4.431210 on every layer, weighing with ffsb and pushing with ffse. The
// top layer (2.2, z = 0.8, Sv = (2.2 - 1.2) / 2 + 0.8 = 1.3), Kaint = 1/3,
// Kab = 0.376005:
//  A: sigma = 1.5 x 18 x 0.8 + 1.5 x 4.431210 = 28.246815, h = 1.5 x 18 x
//     0.8 + 3 x 1.5 x 4.431210 = 41.540444, share = 1 - (0.8 / 2.4)^2 x
//     0.376005 x 41.540444 / (3 x 28.246815) = 0.979520: TpA = 1/3 x 1.3 x
//     28.246815 / 0.979520 = 12.496210 (was 9.492189 without the fill).
//  B: sigma = 18 x 0.8 + 4.431210 = 18.831210, share = 0.969280: TpB =
//     8.418818 (was 6.373130).
TEST_F(BS8006StaticsTest, TheSlopesFillBearsOnEveryLayer) {
    PlainSoils();
    Panel->SetUpperSlopeCrest(0.0);
    Analyze();
    // Rounded by hand to six places.
    EXPECT_NEAR(Line(120, 3), 12.496210, 2e-6);
    EXPECT_NEAR(Line(121, 3), 8.418818, 2e-6);
}

// Guards the seismic slope on a wall whose units fill the zone: the slope
// starts at the units' back, so a zone that ends in front of it, or a
// failure plane that reaches the top over the units, carries none of it.
//
// The fixture's wall cut to 0.6 high (H1 = 0.5, units 0.3 deep), one layer
// at 0.2, an endless 15° slope, A 0.2: the zone H1/2 = 0.25 ends 0.05 in
// front of the units' back, so hh2 = 0, H2 = H1 and no slope soil over the
// zone (Pis = Pis2 = 0); the plane (phi_r 32°, K = tan 61° = 1.804048)
// reaches the top 0.5 / K = 0.277155 behind the face, in front of the
// units' back: hint = 0 and the wedge is its part below the top with the
// units, Wa = tan 29° x 19 x 0.25 / 2 + 0.5 x 0.3 x 14.518519 = 3.494262.
TEST_F(BS8006StaticsTest, UnitsThatFillTheZoneCarryNoSlope) {
    Panel->ClearLayers();
    Panel->SetTop(0.6);
    Panel->SetTotalCourses(3);
    Panel->SetBottomLeftBase(0.1);
    Panel->SetBottomRightBase(0.1);
    AddLayer(0.2, 2.4, 1);
    Panel->SetUpperSlopeCrest(0.0);
    Seismic(0.2);
    Analyze();
    EXPECT_EQ(Line(199, 0, true), 0.0);
    EXPECT_EQ(Line(198, 0, true), 0.5);
    EXPECT_EQ(Line(202, 0, true), 0.0);
    EXPECT_EQ(Line(203, 0, true), 0.0);
    EXPECT_EQ(Line(221, 0, true), 0.0);
    EXPECT_NEAR(Line(225, 0, true), 3.494262, 2e-6);
}

// Guards the live load on a block under a crest beyond it: L1 = L - boffset
// went negative and entered the vertical load as a negative load. The wall
// above with the crest 5 m behind the units and a live load of 10 at 1.5
// m: L1 = max(0, 2.1 - 5) = 0, so RvA = 1.5 x 129.6 + 1.5 x 10.634903 =
// 210.352355 (L1 = -2.6 took 1.5 x 10 x 2.6 = 39 off it); pqlh = Kab 10 Ht
// cos betaI = 0.358737 x 10 x 3.562693 x cos 12.587149° = 12.473512 moves
// e to (59.993054 + 1.5 x 12.473512 x 1.5 - 7.976177) / 210.352355 =
// 0.380705.
// And guards the live load under an endless slope, which has no level
// ground to stand on: it stood on the block's 2.1 m behind the units from
// its offset, 0.6 m, adding 1.5 x 10 x 0.6 = 9 to RvA (219.352355), so the
// endless slope held the block better than any crest beyond it. It stands
// where the farthest crest puts it, behind the block: RvA = 210.352355
// again; with the endless slope's Kab = 0.376005, Ht = 3.562693, ph =
// 41.489419 (above), pqlh = 0.376005 x 10 x 3.562693 x cos 15° =
// 12.939468, eA = (1.5 x 41.489419 + 1.5 x 12.939468 x 1.5 - 1.5 x
// 10.634903 x 0.5) / 210.352355 = 83.371754 / 210.352355 = 0.396343 (was
// 0.380081 on 219.352355).
TEST_F(BS8006StaticsTest, ACrestBeyondTheBlockLeavesNoLiveLoadOnIt) {
    struct TCase {
        const char* Name;
        double Crest, RvA, eA;
    };
    for (const TCase& c :
         {TCase{"crest 5 m back", 5.0, 210.352355, 0.380705}, TCase{"endless", 0.0, 210.352355, 0.396343}}) {
        SCOPED_TRACE(c.Name);
        PlainSoils();
        Panel->SetUpperSlopeCrest(c.Crest);
        Panel->SetLiveLoad(10.0);
        Analyze();
        EXPECT_TRUE(Near(Line(71), c.RvA));
        EXPECT_TRUE(Near(Line(96), c.eA));
    }
}

// Guards the gravity wall's seismic overturning, which left out the dead
// load its static overturning and seismic sliding count, and so did the
// seismic bearing's eccentricity ec = Motcs / V1.
//
// H1 = 0.6 - 0.1 = 0.5, level, retained phi 28 (Kab = tan² 31° =
// 0.361033), Kh 0.1 (KaEc = 0.396656), no live load; a dead load q at 0.8 m
// (beyond H1, within 2 H1). ph = 0.5 Kab 18 x 0.25 = 0.812325, V1 = gc 0.5
// x 0.3 = 2.177778, PIRc = 0.217778, PaEc = 0.892475; Mrescs = 0.15 V1 =
// 0.326667. Motcs = 0.5 PaEc 0.6 x 0.5 + 0.5/3 ph + 0.25 PIRc + 0.25 Kab q
// x 0.5:
//  - q = 0: Motcs = 0.323703, CDRotcs = 1.009155; ec = 0.148639, B'' = 0.45 -
//    2 ec = 0.152722, qrc = 14.259798, long term (0.5 B'' 20 Ngamma + 3 Nc)
//    / qrc = 8.740117, short term (40 Nc + ...) / 1.3 / qrc = 66.879713;
//  - q = 1: Motcs = 0.323703 + 0.045129 = 0.368832, CDRotcs = 0.885678 (was
//    1.009155); ec = 0.169362, B'' = 0.111276, qrc = 19.570898, long term
//    5.893830 (was 8.740117), short term 48.365133. The static MotA counts
//    it as before: 0.812325 x 1.5 x 0.5/3 + Kab 1 x 0.5 x 1.2 x 0.25 =
//    0.257236.
TEST_F(BS8006StaticsTest, TheDeadLoadTipsTheGravityWallInAnEarthquakeToo) {
    struct TCase {
        double Dead;
        double Motcs, CDRotcs, LongTerm, ShortTerm, MotA;
    };
    const TCase cases[] = {
        {0.0, 0.323703, 1.009155, 8.740117, 66.879713, 0.203081},
        {1.0, 0.368832, 0.885678, 5.893830, 48.365133, 0.257236},
    };
    Panel->ClearLayers();
    Panel->SetTop(0.6);
    Panel->SetTotalCourses(3);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadOffset(0.8);
    Seismic(0.2);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dead);
        Panel->SetDeadLoad(c.Dead);
        Analyze();
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, Line(183, 0, true), c.Motcs);
        EXPECT_PRED2(near6, Result("CDRotcs", 0, true)->TestResult(), c.CDRotcs);
        EXPECT_PRED2(near6, Result("CDRbccseislt", 0, true)->TestResult(), c.LongTerm);
        EXPECT_PRED2(near6, Result("CDRbccseisst", 0, true)->TestResult(), c.ShortTerm);
        EXPECT_PRED2(near6, Line(40), c.MotA);
    }
}

// Guards the dead surcharge in the reinforced wall's external checks: the
// thrust of a dead load behind the block (factored fdbA = fdbB = 1.2) was
// left out of the sliding force PdX and the eccentricity eX, so overturning
// and bearing passed walls that fail; and a dead load starting on the block
// (fdoA 1.2, fdoB 0) never bore on it. The seismic overturning left the
// dead thrust out too, though the seismic sliding counts it.
//
// A 4.0 m wall (top 4.1, coping 0.1 outside the height), level, every soil
// phi 30 gamma 19 c' 0 (Kab = tan² 30° = 1/3, tan phi_p = 0.577350, Ngamma
// = 22.402486), one layer 2.8 long (L = B = 2.8, as L + Wu > 3), no live
// load, q = 20 or none. ph = 0.5 x 1/3 x 19 x 16 = 50.666667, V1 = 19 x 4 x
// 2.8 = 212.8, pqdh = 1/3 x 20 x 4 = 26.666667. Ld is the length of the
// block's top under the dead load, whose offset counts from the back of the
// 0.3 m units: L - 0.3 - offset when it starts on the block.
//   PdX = 1.5 ph + 1.2 pqdh; RvX = V1 ffsrX + q fdoX Ld;
//   CDRsl1X = 0.577350 RvX / PdX;
//   eX = (1.5 ph x 4/3 + 1.2 pqdh x 4/2) / RvX; CDRotX = 0.7 / eX;
//   LPX = 2.8 - 2 eX, CDRbcltX = 0.5 LPX 19 Ngamma / (1.35 RvX / LPX).
//  - none: PdA = PdB = 76, RvA = 319.2, RvB = 212.8; CDRsl1A = 184.290 /
//    76 = 2.424871, B 122.860 / 76 = 1.616581; eA = 101.333333 / 319.2 =
//    0.317460, CDRotA = 2.205000; eB = 0.476190, CDRotB = 1.470000; LPA =
//    2.165079, CDRbcltA = 460.780027 / (1.35 x 147.431085) = 2.315106; LPB
//    = 1.847619, CDRbcltB = 393.216973 / (1.35 x 115.175258) = 2.528944.
//  - 20 from the back of the block (offset 2.8, Ld 0): PdX = 76 + 32 = 108;
//    CDRsl1A = 184.290 / 108 = 1.706391, B 1.137594 (was 1.616581); eA =
//    (101.333333 + 64) / 319.2 = 0.517962, CDRotA = 1.351452; eB = 165.333333
//    / 212.8 = 0.776942 > L/4, CDRotB = 0.900968 (was 1.470, PASS); LPA =
//    1.764077, CDRbcltA = 375.437222 / (1.35 x 180.944497) = 1.536944; LPB
//    = 1.246115, CDRbcltB = 265.202766 / (1.35 x 170.770716) = 1.150352.
//  - 20 starting 1.4 behind the units (Ld 2.8 - 0.3 - 1.4 = 1.1): A bears
//    1.2 x 20 x 1.1 = 26.4 more, RvA = 345.6: CDRsl1A = 199.532253 / 108 =
//    1.847521, eA = 165.333333 / 345.6 = 0.478395, CDRotA = 1.463226, LPA =
//    1.843210, CDRbcltA = 392.278598 / (1.35 x 187.498995) = 1.549751; B
//    takes no credit for it (fdoB 0): as from the back of the block.
// Seismic at no acceleration (Kh 0, delta 30°): Kae = cos² 30 / (cos 30 (1
// + sqrt(sin 60 sin 30 / cos 30))²) = 0.297173, PaE = 0.5 Kae 19 x 16 =
// 45.170286; Mot = 0.5 PaE 0.6 x 4 + ph 4/3 + pqdh 4/2, eseis = Mot / V1,
// CDRotseis = 0.7 / eseis, width 2.8 - 2 eseis, CDRbcseis = (0.5 Ngamma 19
// width / 1.3) / (V1 / width):
//  - none: Mot = 121.759899, eseis = 0.572180, CDRotseis = 1.223391, width
//    1.655640, CDRbcseis = 352.359307 / 1.3 / 128.530353 = 2.108806;
//  - q = 20 (wherever it starts): Mot = 175.093233 (was 121.759899), eseis
//    = 0.822807, CDRotseis = 0.850747, width 1.154387, CDRbcseis =
//    245.680801 / 1.3 / 184.340274 = 1.025198.
TEST_F(BS8006StaticsTest, TheDeadSurchargeActsOnTheReinforcedBlock) {
    struct TCase {
        const char* Name;
        double Dead, Offset;
        double SlA, SlB, OtA, OtB, BcA, BcB, OtSeis, BcSeis;
    };
    const TCase cases[] = {
        {"no load", 0.0, 2.8, 2.424871, 1.616581, 2.205000, 1.470000, 2.315106, 2.528944, 1.223391, 2.108806},
        {"behind the block", 20.0, 2.8, 1.706391, 1.137594, 1.351452, 0.900968, 1.536944, 1.150352, 0.850747, 1.025198},
        {"starting on the block", 20.0, 1.4, 1.847521, 1.137594, 1.463226, 0.900968, 1.549751, 1.150352, 0.850747,
         1.025198},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall();
        for (TWallSoil* soil :
             {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(), Wall->BaseWallSoil()})
            SetSoil(*soil, 30, 19.0, 0.0, 0.0);
        Panel->SetTop(4.1);
        Panel->SetTotalCourses(20);
        Panel->SetUpperSlopeAngle(0.0);
        Panel->SetUpperSlopeCrest(0.0);
        Panel->SetLiveLoad(0.0);
        Panel->SetDeadLoad(c.Dead);
        Panel->SetDeadOffset(c.Offset);
        Panel->Layers().Delete(2);
        Panel->Layers().Delete(1);
        Panel->Layers()[0]->SetWidth(2.8);
        Seismic(0.0);
        Analyze();
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, Result("CDRsl1A")->TestResult(), c.SlA);
        EXPECT_PRED2(near6, Result("CDRsl1B")->TestResult(), c.SlB);
        EXPECT_PRED2(near6, Result("CDRotA")->TestResult(), c.OtA);
        EXPECT_PRED2(near6, Result("CDRotB")->TestResult(), c.OtB);
        EXPECT_PRED2(near6, Result("CDRbcltA")->TestResult(), c.BcA);
        EXPECT_PRED2(near6, Result("CDRbcltB")->TestResult(), c.BcB);
        EXPECT_PRED2(near6, Result("CDRotseis", 0, true)->TestResult(), c.OtSeis);
        EXPECT_PRED2(near6, Result("CDRbcseis", 0, true)->TestResult(), c.BcSeis);
    }
}

// Guards the gravity wall's surcharges: the static overturning counted one
// only when it stood at least the wall's height behind the face (a load in
// the active wedge, which pushes hardest, was left out), the seismic
// overturning followed the same rule, and the dead load was missing from
// the static sliding and bearing wherever it stood.
//
// H1 = 1.5 - 0.1 = 1.4, level, units 0.6 deep of unit weight 132 / (0.49 x
// 0.2 x 0.6) x 0.0098 = 22, every soil phi 30 gamma 19 c' 0 (Kab = 1/3),
// base 0.6 thick (B' = 1.2); q = 10 live or dead at 0.8 m and at 1.5 m
// (both within 2 H1). V1 = Ww = 22 x 1.4 x 0.6 = 18.48, ph = 0.5 x 1/3 x
// 19 x 1.96 = 6.206667, pq = 1/3 x 10 x 1.4 = 4.666667; combination B
// factors ffse 1.5, ffsr 1, fqb 1.5 (live), fdb 1.2 (dead), so f pq = 7.0
// live or 5.6 dead:
//   CDRslding1cB = tan 30 x 18.48 / (9.31 + f pq) = 10.669433 / 16.31 =
//   0.654165 live (as before), / 14.91 = 0.715589 dead (was 1.146019);
//   MotB = 1.5 ph 1.4/3 + f pq 0.7 = 4.344667 + 4.9 = 9.244667 live, +
//   3.92 = 8.264667 dead; MresB = 0.3 x 18.48 = 5.544; CDRotcB = 0.599697
//   live, 0.670807 dead (at 0.8 m both were 5.544 / 4.344667 = 1.276047);
//   eB = MotB / 18.48 = 0.500253 live, 0.447222 dead; width 1.2 - 2 eB =
//   0.199495, 0.305556; CDRbcBltc = 0.5 width 19 Ngamma / (1.35 x 18.48 /
//   width) = 42.457237 / (1.35 x 92.633924) = 0.339506 live, 65.029439 /
//   (1.35 x 60.48) = 0.796461 dead.
// Seismic at no acceleration: Kaec = 0.297173 (delta 30°), PaEc = 0.5 Kaec
// 19 x 1.96 = 5.533360; Motcs = 0.5 PaEc 0.6 x 1.4 + ph 1.4/3 + pq 0.7 =
// 2.324011 + 2.896444 + 3.266667 = 8.487122 live or dead (at 0.8 m it was
// 5.220456, CDRotcs 1.061976), CDRotcs = 5.544 / 8.487122 = 0.653225; ec =
// 0.459260, B'' = 0.281480, CDRbccseislt = 59.905649 / (18.48 / 0.281480)
// = 0.912460.
TEST_F(BS8006StaticsTest, EverySurchargeTheGravityWallKeepsPushesOnIt) {
    struct TCase {
        const char* Name;
        bool Dead;
        double Offset;
        double SlB, OtB, BcB, OtSeis, BcSeis;
    };
    const TCase cases[] = {
        {"live at 0.8", false, 0.8, 0.654165, 0.599697, 0.339506, 0.653225, 0.912460},
        {"live at 1.5", false, 1.5, 0.654165, 0.599697, 0.339506, 0.653225, 0.912460},
        {"dead at 0.8", true, 0.8, 0.715589, 0.670807, 0.796461, 0.653225, 0.912460},
        {"dead at 1.5", true, 1.5, 0.715589, 0.670807, 0.796461, 0.653225, 0.912460},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildWall();
        for (TWallSoil* soil :
             {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(), Wall->BaseWallSoil()})
            SetSoil(*soil, 30, 19.0, 0.0, 0.0);
        TWallSRWUnit& unit = *Wall->WallSRWUnit();
        unit.SetDepth(0.6);
        unit.SetWidth(0.49);
        unit.SetMass(132.0);
        Wall->SetBaseThickness(0.6);
        Panel->ClearLayers();
        Panel->SetTop(1.5);
        Panel->SetTotalCourses(7);
        Panel->SetUpperSlopeAngle(0.0);
        Panel->SetUpperSlopeCrest(0.0);
        Panel->SetLiveLoad(c.Dead ? 0.0 : 10.0);
        Panel->SetLiveOffset(c.Offset);
        Panel->SetDeadLoad(c.Dead ? 10.0 : 0.0);
        Panel->SetDeadOffset(c.Offset);
        Seismic(0.0);
        Analyze();
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, Result("CDRslding1cB")->TestResult(), c.SlB);
        EXPECT_PRED2(near6, Result("CDRotcB")->TestResult(), c.OtB);
        EXPECT_PRED2(near6, Result("CDRbcBltc")->TestResult(), c.BcB);
        EXPECT_PRED2(near6, Result("CDRotcs", 0, true)->TestResult(), c.OtSeis);
        EXPECT_PRED2(near6, Result("CDRbccseislt", 0, true)->TestResult(), c.BcSeis);
    }
}

// Guards the embedment ratio h / (H - h) over a depth that is a difference
// of elevations: a panel 3.3 high with a 0.1 coping outside it (3.2 less
// 4.4e-16 in floating point) embedded 3.2 is embedded over its whole height,
// not by a ratio of -7.2e15, reinforced or not. Nothing there is a load:
// the ratio has no bound and prints "> 9,999", not "no load".
TEST_F(BS8006StaticsTest, AnEmbedmentOfTheWholeHeightIsNoHugeRatio) {
    for (const bool reinforced : {true, false}) {
        SCOPED_TRACE(reinforced);
        BuildWall();
        if (!reinforced) Panel->ClearLayers();
        Panel->SetTop(3.3);
        Panel->SetBottomLeftBase(3.2);
        Panel->SetBottomRightBase(3.2);
        Analyze();
        EXPECT_EQ(Result("Hemb")->TestResult(), kUnboundedRatio);
        EXPECT_TRUE(Result("Hemb")->Pass());
    }
}

// Guards a resultant behind the base centre: it failed overturning with a
// factor of 0 and widened the bearing width past the base (L - 2e with e <
// 0).
//
// The fixture's wall (reinforced phi 32 gamma 19, foundation phi 30 gamma
// 20 c' 3, slope 15° with its crest 1 m back) with a retained soil of
// 1e-12 kN/m3 (no figure below moves by 1e-10) and no surcharges: next to
// nothing drives, and the slope's soil stands behind the centre on
// balance. The slope starts at the units' back, 0.3 behind the face, and
// crests 1 m behind that: V1 = 19 x 3 x 2.4 = 136.8, V2 = 0.5 x 19 x 1 x
// 0.267949 = 2.545517 at 0.3 + 2/3 - 1.2 = -0.233333, V3 = 19 x (2.1 - 1)
// x 0.267949 = 5.600138 at (1.3 + 2.4) / 2 - 1.2 = 0.65; V2 a2 + V3 a3 =
// 3.046136. In every combination ffsb = ffsr, so e = -3.046136 /
// 144.945655 = -0.021016 and CDRot = 0.6 / 0.021016 = 28.550072. LPA = 2.4
// - 2 x 0.021016 = 2.357969 (was 2.442031), RvA = 1.5 x 144.945655 =
// 217.418483, qr = 92.205844, qult = 3 Nc + 0.5 LPA 20 Ngamma =
// 618.662471, CDRbcltA = 4.970059. Seismic at no acceleration: nothing
// drives either, eseis = -0.021016, CDRotseis = 28.550072, width 2.4 -
// 0.042031 = 2.357969 (was 2.442031, wider than the base), Qf = 61.470563,
// Qn = 618.662471, CDRbcseis = Qn / 1.3 / Qf = 7.741823.
TEST_F(BS8006StaticsTest, AResultantBehindTheCentreIsJudgedByItsDistance) {
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadLoad(0.0);
    Seismic(0.0);
    Analyze();
    EXPECT_TRUE(Near(Line(96), -0.021016));
    for (const char* term : {"CDRotA", "CDRotB", "CDRotC"}) ExpectResult(term, 0, false, 28.550072);
    EXPECT_TRUE(Near(Line(105), 2.357969));
    ExpectResult("CDRbcltA", 0, false, 4.970059);
    EXPECT_TRUE(Near(Line(214, 0, true), -0.021016));
    ExpectResult("CDRotseis", 0, true, 28.550072);
    EXPECT_TRUE(Near(Line(217, 0, true), 61.470563));
    ExpectResult("CDRbcseis", 0, true, 7.741823);
    EXPECT_TRUE(Result("CDRotA")->Pass());
    EXPECT_TRUE(Result("CDRotseis", 0, true)->Pass());
}

// Guards the top course of a gravity wall whose depth comes out of two
// sums of elevations as 1.1e-16 instead of 0: its shear ratio printed as a
// number of seventeen digits.
//
// Units 0.15 high (gc = 40 / (0.45 x 0.15 x 0.3) x 0.0098 = 19.358025),
// top 1.0, H1 = 0.9, six courses; level, retained phi 28 (Kab = 0.361033),
// live 10 at 1.5 m and dead 5 at 0.5 m (both within 2 H1). Course 6: z =
// 0.9 - 6 x 0.15 = 1.1e-16, no depth, no demand: +infinity, passes, static
// and seismic. Course 5, z = 0.15: Pqlh = Kab 10 z = 0.541550, Pqdh =
// 0.270775, Psh = 0.5 Kab 18 z² = 0.073109; PsA = 1.5 Psh + 1.5 Pqlh + 1.2
// Pqdh = 1.246919; N = z gc 0.3 = 0.871111, cap = min(tan 25° N + 10, 11) =
// 10.406206; ratio 8.345532. Seismic (Kh 0.1, KaEc 0.396656): PaE = 0.5
// KaEc 18 z² = 0.080323, Pir = z 0.3 gc 0.1 = 0.087111, THF = 0.5 PaE +
// Psh + Pqdh + Pir = 0.471157; ratio 10.406206 / 0.471157 = 22.086499.
TEST_F(BS8006StaticsTest, TheTopCourseOfAGravityWallCarriesNoDemand) {
    Panel->ClearLayers();
    Wall->WallSRWUnit()->SetHeight(0.15);
    Panel->SetTop(1.0);
    Panel->SetTotalCourses(6);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Seismic(0.2);
    Analyze();
    ASSERT_GT(0.9 - Panel->ElevationAt(6), 0.0); // the rounding this guards
    for (const auto& [term, seismic] : {std::pair{"CDRisAci", false}, {"CDRisBci", false}, {"CDRiscseisi", true}}) {
        const TAnalysisResult* r = CourseResult(term, 6, seismic);
        ASSERT_NE(r, nullptr) << term;
        EXPECT_EQ(r->TestResult(), kInf) << term;
        EXPECT_TRUE(r->Pass()) << term;
    }
    EXPECT_TRUE(Near(CourseResult("CDRisAci", 5, false)->TestResult(), 8.345532065152428));
    EXPECT_TRUE(Near(CourseResult("CDRiscseisi", 5, true)->TestResult(), 22.0864987030786));
}

// Guards the share of the seismic inertia: a layer ending in front of the
// failure plane took a negative share, and the others more than the whole;
// and the share, a force per metre of wall, was added to the static tension
// per metre of reinforcement.
//
// The fixture's wall level (hs = 0), Kh 0.1, the top layer 1.0 m long.
// Wedge: T = tan(45° - 16°) = 0.554309, Wa = T 19 x 9 / 2 + 3 x 0.3 gc =
// 60.460091, Am = (1.45 - 0.1) 0.1 = 0.135, Pi = 8.162112. Anchored
// lengths Le = W - E T: 2.4 - 0.4 T = 2.178276, 2.4 - 1.2 T = 1.734829, 1.0 -
// 2.2 T = -0.219480, none: 0. Shares of Pi over 3.913106: 4.543536,
// 3.618576 and 0 (were 4.813519, 3.833596 and -0.485003). With a coverage
// of 0.8 each share is per metre of reinforcement: 5.679420, 4.523220, 0.
TEST_F(BS8006StaticsTest, OnlyAnchoredLayersShareTheSeismicInertia) {
    struct TCase {
        double Coverage;
        double Tmd[3];
    };
    const TCase cases[] = {
        {1.0, {4.543536122041612, 3.6185761043519733, 0.0}},
        {0.8, {4.543536122041612 / 0.8, 3.6185761043519733 / 0.8, 0.0}},
    };
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->Layers()[2]->SetWidth(1.0);
    Seismic(0.2);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Coverage);
        if (c.Coverage != 1.0) {
            auto rc = std::make_shared<TCriteria>(BS, ctFactor, atReinforced, false, "", "RC", "Coverage", c.Coverage,
                                                  ">=", mcnop);
            Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, rc, c.Coverage));
        }
        Analyze();
        EXPECT_TRUE(Near(Line(226, 0, true), 8.162112226393585));
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(Near(Line(227, j + 1, true), c.Tmd[j])) << j;
        EXPECT_EQ(Line(138, 3), 0.0);
    }
}

// Guards a wall without ground acceleration whose layers have no
// anchorage: with no inertia there is nothing to share, so the seismic
// tension is the static one, judged on its merits, not a failing 0.
//
// Level, no loads, one layer at 2.0 m, 1.0 m long (L = 1.0): Le = 1.0 -
// 2.0 tan 29° = -0.108618, none. z = 1.0, Sv = H1 = 3.0; A: sigma = 1.5 x
// 19 = 28.5, h = 1.5 x 18 = 27, share = 1 - Kab 27 / 85.5 = 0.885989 (Kab =
// tan² 31° = 0.361033); TA = Tp = tan² 29° x 3 x 28.5 / 0.885989 =
// 29.651148 (the fill's cohesion adds no tension); seismic TA = TA x 2.1252
// / 1.2 = 52.512184 (2.1252 = 1.05 x 1.1 x 1.15 x 1.6), CDRtoAseis = 40 /
// 52.512184 = 0.761728.
TEST_F(BS8006StaticsTest, WithoutInertiaNothingIsSharedAndTheStaticTensionIsJudged) {
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadLoad(0.0);
    Panel->Layers().Delete(2);
    Panel->Layers().Delete(1);
    Panel->Layers()[0]->SetElevation(2.0);
    Panel->Layers()[0]->SetCourse(10);
    Panel->Layers()[0]->SetWidth(1.0);
    Seismic(0.0);
    Analyze();
    EXPECT_EQ(Line(227, 1, true), 0.0);
    ExpectResult("CDRtoAseis", 1, true, 0.7617279888959018);
}

// Guards a top layer at the very top of the wall: nothing above it to
// topple or to bear down on it, which gave 0 / 0 for the crest toppling
// and for the share of its vertical stress.
//
// The fixture's wall without loads, on level ground (a slope's fill would
// stand on the layer), the top layer at 3.0 = H1: hto = 0,
// toppling demand 0, so "no load": +infinity, passing. Its tension: no
// overburden, Tp = 0, and the fill's cohesion (c' 2) is a strength, not a
// load: no tension, "no load" again, +infinity, passing (the cohesion
// counted as tension gave 1.247195 and CDRtoA 13.719333).
TEST_F(BS8006StaticsTest, ALayerAtTheTopCarriesOnlyWhatActsOnIt) {
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadLoad(0.0);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->Layers()[2]->SetElevation(3.0);
    Panel->Layers()[2]->SetCourse(15);
    Analyze();
    for (const char* term : {"CDRctA", "CDRctB"}) {
        const TAnalysisResult* r = CourseResult(term, 15, false);
        ASSERT_NE(r, nullptr) << term;
        EXPECT_EQ(r->TestResult(), kInf) << term;
        EXPECT_TRUE(r->Pass()) << term;
    }
    EXPECT_EQ(Line(120, 3), 0.0);
    ExpectResult("CDRtoA", 3, false, kInf);
    EXPECT_TRUE(Result("CDRtoA", 3)->Pass());
}

// Guards the dead load's thrust on a layer and on the units above the top
// layer: it took the bridge seat's factor (1.0 in B) where the dead load
// behind the block takes 1.2.
//
// H1 = 4.1 - 0.1 = 4.0, level, layers 3.4 long at 0.2 and 3.4; reinforced
// phi 34 gamma 19, retained phi 30 gamma 18 (Kab = 1/3), foundation phi 34,
// no cohesion, sliding coefficient 0.65; dead 30 at 0.2. Layer 1, hj = z =
// 3.8: Psh = 0.5 x 1/3 x 18 x 3.8² = 43.32, Pqdh = 1/3 x 30 x 3.8 = 38.0,
// PsB = 1.5 x 43.32 + 1.2 x 38.0 = 110.58 (102.98 with 1.0); RrsB = tan 34°
// x 19 x 3.8 x 3.4 x 0.65 = 107.625928 (the dead load adds no weight in B,
// fdoB = 0): CDRintslB = 0.973286, failing (was 1.045). Crest toppling,
// hto = 0.6 (the load's front edge, 0.3 + 0.2 behind the face, lies within
// it): Kaint = tan² 28° = 0.282715, Pto =
// 0.5 Kaint 19 x 0.36 = 0.966885, Pqdto = Kaint 30 x 0.6 = 5.088869, MotB =
// 1.5 Pto 0.2 + 1.2 Pqdto 0.3 = 2.122058, MresB = 0.6 x 0.3 x 14.518519 x
// 0.15 = 0.392: CDRctB = 0.184726 (was 0.215773).
TEST_F(BS8006StaticsTest, TheDeadThrustOnALayerTakesTheDeadLoadsFactor) {
    SetSoil(*Wall->ReinforcedWallSoil(), 34, 19.0, 0.0, 0.0);
    SetSoil(*Wall->RetainedWallSoil(), 30, 18.0, 0.0, 0.0);
    SetSoil(*Wall->FoundationWallSoil(), 34, 20.0, 0.0, 0.0);
    Rein->SetSlidingCoeff(0.65);
    Panel->SetTop(4.1);
    Panel->SetTotalCourses(20);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetDeadLoad(30.0);
    Panel->SetDeadOffset(0.2);
    Panel->Layers().Delete(2);
    Panel->Layers()[0]->SetElevation(0.2);
    Panel->Layers()[0]->SetCourse(1);
    Panel->Layers()[0]->SetWidth(3.4);
    Panel->Layers()[1]->SetElevation(3.4);
    Panel->Layers()[1]->SetCourse(17);
    Panel->Layers()[1]->SetWidth(3.4);
    Analyze();
    EXPECT_TRUE(Near(Line(154, 1), 110.58));
    ExpectResult("CDRintslB", 1, false, 0.9732856571207386);
    EXPECT_FALSE(Result("CDRintslB", 1)->Pass());
    const TAnalysisResult* ct = CourseResult("CDRctB", 17, false);
    ASSERT_NE(ct, nullptr);
    EXPECT_TRUE(Near(ct->TestResult(), 0.1847263201015202));
}

// Guards a surcharge's weight on the reinforced block: the live load
// weighed over the whole block wherever it started, and the layers'
// internal sliding weighed the dead load over the whole block with the live
// load's factor, and the live load not at all.
//
// The plain wall (every soil phi 30 gamma 18, no cohesion), level: H1 = 3,
// L = B = 2.4, V1 = 18 x 3 x 2.4 = 129.6, Kab = 1/3, ph = 0.5 x 1/3 x 18 x 9
// = 27.
//  - live 10 at 3.0 m, behind the block: pqlh = 1/3 x 10 x 3 = 10, PdA =
//    1.5 (27 + 10) = 55.5; RvA = 1.5 x 129.6 = 194.4 (was 230.4 with 1.5 x
//    10 x 2.4); CDRsl1A = tan 30° x 194.4 / 55.5 = 2.022286; e = (1.5 x 27
//    x 1 + 1.5 x 10 x 1.5) / 194.4 = 0.324074, CDRotA = 0.6 / e = 1.851429.
//  - live 10 and dead 20, both from 1.0 m behind the 0.3 m units: 2.4 -
//    0.3 - 1.0 = 1.1 m of the block under each; RvA = 194.4 + 1.5 x 10 x
//    1.1 + 1.2 x 20 x 1.1 = 237.3. Layer 1 (0.4, z = hj = 2.6): RvsA = 18 x
//    2.6 x 2.4 x 1.5 + 16.5 + 26.4 = 211.38 (was 168.48 + 1.5 x 20 x 2.4 =
//    240.48); PsA = 1.5 x 20.28 + 1.5 x 8.666667 + 1.2 x 17.333333 = 64.22;
//    CDRintslA = tan 30° x 211.38 x 0.8 / 64.22 = 1.520278.
TEST_F(BS8006StaticsTest, ASurchargeWeighsOnTheBlockOnlyWhereItStands) {
    PlainSoils();
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetLiveLoad(10.0);
    Panel->SetLiveOffset(3.0);
    Analyze();
    EXPECT_TRUE(Near(Line(71), 194.4));
    ExpectResult("CDRsl1A", 0, false, 2.022286348296635);
    EXPECT_TRUE(Near(Line(96), 0.32407407407407407));
    ExpectResult("CDRotA", 0, false, 1.8514285714285714);

    Panel->SetLiveOffset(1.0);
    Panel->SetDeadLoad(20.0);
    Panel->SetDeadOffset(1.0);
    Analyze();
    EXPECT_TRUE(Near(Line(71), 237.3));
    EXPECT_TRUE(Near(Line(155, 1), 211.38));
    ExpectResult("CDRintslA", 1, false, 1.5202777938499294);
}

// Guards two loads near the top. A dead load whose spread meets the top
// units' back above the top layer was left out of their toppling (the 45
// degree line was drawn from the face); and a load over part of a layer
// entered its vertical stress whole, so that a step of a millimetre onto
// the block moved a ratio by a tenth.
// The plain level wall (phi 30: Kaint = Kab = 1/3), top layer at 2.2, 1.5
// long (1.2 of it behind the units), hto = 0.8, Sv = 1.3, L = 2.4:
//  - a dead load of 5 at 0.5: its spread meets the units' back 0.5 below
//    their top: MotA = 0.768 + 1/3 x 5 x 0.8 x 1.2 x 0.8 / 2 = 1.408,
//    CDRctA = 0.784 / 1.408 = 0.556818 (was 1.020833).
//  - a live load of 10 at 0.6 covers 0.6 of the layer's 1.2: it adds 10 x
//    0.6 / 1.2 = 5 to the layer's stress. sigmaA = 1.5 x 18 x 0.8 + 1.5 x 5
//    = 29.1, h = 21.6 + 3 x 1.5 x 10 = 66.6, share = 1 - (0.8 / 2.4)² x 1/3
//    x 66.6 / (3 x 29.1) = 0.971745: TpA = 1/3 x 1.3 x 29.1 / 0.971745 =
//    12.976656 (the whole load made sigmaA 36.6).
TEST_F(BS8006StaticsTest, ALoadNearTheTopCountsWhereItStands) {
    PlainSoils();
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetDeadLoad(5.0);
    Panel->SetDeadOffset(0.5);
    Analyze();
    ExpectResult("CDRctA", 0, false, 0.556818);
    Panel->SetDeadLoad(0.0);
    Panel->SetLiveLoad(10.0);
    Panel->SetLiveOffset(0.6);
    Analyze();
    EXPECT_TRUE(Near(Line(120, 3), 12.976656));
}

// A bridge abutment on a level wall 3.0 m high below its coping, L 2.4,
// reinforced fill phi 32 and retained fill phi 30 (both 19 kN/m3, no
// cohesion), foundation phi 30; a pad 0.6 wide centred 1.5 behind the
// units (0.3 deep), SL 150 kN/m, FL 40 kN/m; layers at 0.6, 1.3, 2.0 and
// 2.6, 2.4 long.
class BS8006AbutmentTest : public BS8006StaticsTest {
protected:
    void SetUp() override {
        BS8006StaticsTest::SetUp();
        Wall->SetBSShortterm(false);
        SetSoil(*Wall->ReinforcedWallSoil(), 32, 19.0, 0.0, 0.0);
        SetSoil(*Wall->RetainedWallSoil(), 30, 19.0, 0.0, 0.0);
        SetSoil(*Wall->FoundationWallSoil(), 30, 20.0, 0.0, 0.0);
        Panel->SetUpperSlopeAngle(0);
        Panel->SetUpperSlopeCrest(0);
        Panel->SetLiveLoad(0);
        Panel->SetDeadLoad(0);
        Panel->ClearLayers();
        AddLayer(0.6, 2.4, 3);
        AddLayer(1.3, 2.4, 7);
        AddLayer(2.0, 2.4, 10);
        AddLayer(2.6, 2.4, 13);
        SetPad(0.6, 1.5, 150.0, 40.0);
    }
    void SetPad(double b, double d, double sl, double fl) {
        Panel->SetBSAbutment(true);
        Panel->SetBSAbutmentWidth(b);
        Panel->SetBSAbutmentOffset(d);
        Panel->SetBSStripLoad(sl);
        Panel->SetBSHorzShear(fl);
    }
};

// Guards a bank seat's shear counted without the bank seat: overturning
// and bearing took the shear with the pad absent, a case that cannot occur,
// and sliding weighed the pad with the traffic factor (fqoB = 0) while its
// shear pushed with ffbr1B.
// Kab = tan^2(30) = 1/3, ph = 0.5 x 1/3 x 19 x 3^2 = 28.5, V1 = 19 x 3 x 2.4
// = 136.8. The pad's centre stands 1.5 behind the units (0.3 deep), 1.8
// from the face: it lies wholly on the block (1.5 to 2.1 of 2.4), 1.8 - 1.2
// = 0.6 behind the base centre; its shear acts at the top, 3.0 above the
// base. The shear comes with the pad, both at the bank seat's factor
// ffbr1 (A 1.2, B 1); in overturning and bearing the pad weighs at ffbr1
// or at max(fqo, ffbr1) (A 1.5), with its shear or without, or the bank
// seat is not there yet; the worst case governs.
// B: PdB = 1.5 x 28.5 + 1 x 40 = 82.75, RvB = 136.8 + 150 = 286.8, CDRsl1B
// = tan 30 x 286.8 / 82.75 = 165.584057 / 82.75 = 2.001016 (was 0.954459,
// the pad weightless). eB: with the shear (42.75 + 40 x 3.0 - 150 x 0.6) /
// 286.8 = 0.253661, the pad alone -47.25 / 286.8 = -0.164749, neither
// 42.75 / 136.8 = 0.3125: CDRotB = 0.6 / 0.3125 = 1.92 (was 0.504332, the
// shear without the pad, 162.75 / 136.8 = 1.189693). Bearing on LP = 2.4 -
// 2|e|, qult = 0.5 LP x 20 x 22.402486, qr = load / LP: with the shear LP
// = 1.892678, qr = 151.531, qult = 424.007, 424.007 / (1.35 x 151.531) =
// 2.072701; the pad alone 2.480474, neither 3.821845: CDRbcltB = 2.072701
// (was 0.000515, LP 0.020614).
// A: PdA = 42.75 + 1.2 x 40 = 90.75, RvA = 1.5 x 136.8 + 1.2 x 150 =
// 385.2, CDRsl1A = tan 30 x 385.2 / 90.75 = 2.450637 (was 2.736927, the pad
// at fqoA 1.5). eA with the pad at 1.5 (225): (42.75 + 1.2 x 40 x 3.0 -
// 225 x 0.6) / 430.2 = 0.120293 with the shear, -92.25 / 430.2 =
// -0.214435 without; at 1.2 (180): 78.75 / 385.2 = 0.204439 and -65.25 /
// 385.2 = -0.169393; neither 42.75 / 205.2 = 0.208333: CDRotA = 0.6 /
// 0.214435 = 2.798049 (was 0.659277, the shear without the pad, 186.75 /
// 205.2 = 0.910088). Bearing A, least of the five: the pad alone at 1.5,
// LP = 1.971130, qr = 430.2 / LP = 218.250, qult = 441.592, CDRbcltA =
// 441.592 / (1.35 x 218.250) = 1.498727 (was 0.271881).
// The shear loads every layer's internal sliding and the pad weighs on it,
// both at ffbr1. Top layer (2.6, z = 0.4, hj = 0.4): Psh = 0.5 x 1/3 x 19 x
// 0.16 = 0.506667; PsB = 1.5 x 0.506667 + 40 = 40.76, RvsB = 19 x 0.4 x 2.4
// + 150 = 168.24, RrsB = tan 30 x 168.24 x 0.8 = 77.706727: CDRintslB =
// 1.906446 (was 0.206690, the pad weightless); PsA = 0.76 + 48 = 48.76,
// RvsA = 1.5 x 18.24 + 1.2 x 150 = 207.36, RrsA = 95.776348: CDRintslA =
// 1.964222 (was 2.390486).
// Seismic (A 0.2, Kh 0.1, xi = 5.710593 degrees, delta 30): Kae =
// cos^2(30 - xi) / (cos xi cos(xi + 30) (1 + sqrt(sin 60 sin(30 - xi) /
// cos(xi + 30)))^2) = 0.372099, PaE = 0.5 Kae 19 x 9 = 31.814470, PIR = 0.5
// x 3 x 3 x 19 x 0.1 = 8.55, Thf = 0.5 PaE + 28.5 + 8.55 + 40 = 92.957235;
// the pad's weight unfactored with its shear: Rr1 = tan 30 (136.8 + 150) =
// 165.584057, CDRslAseis = 1.781293 (was 0.849654 without it). Mot = 0.5 PaE
// x 0.6 x 3 + 28.5 + 8.55 x 1.5 = 69.958023, no slope (Mres 0): with the
// shear (69.958023 + 120 - 90) / 286.8 = 0.348529, the pad alone -0.069881,
// neither 69.958023 / 136.8 = 0.511389: CDRotseis = 0.6 / 0.511389 =
// 1.173275 (was 0.432095, the shear without the pad). Bearing on 2.4 -
// 2|e| against 0.5 x 22.402486 x 20 x width / 1.3: with the shear width
// 1.702943, 293.462688 / (286.8 / 1.702943 = 168.414362) = 1.742504, the
// pad alone 3.069600, neither 2.389322: CDRbcseis = 1.742504 (was 0, the
// shear without the pad leaving no width). Top layer: Thf =
// 0.5 x (0.5 Kae 19 x 0.16) + 0.506667 + 0.5 x 3 x 0.4 x 19 x 0.1 + 40 =
// 41.929462, RvsB = 18.24 + 150 = 168.24: CDRintslBseis = tan 30 x 168.24
// x 0.8 / 41.929462 = 1.853273 (was 0.200925).
// The pad 0.2 behind the units (its centre 0.5 from the face, 0.7 in front
// of the centre) with no shear: in B its weight at ffbr1 1 pushes the
// resultant forward, eB = (42.75 + 150 x 0.7) / 286.8 = 0.515167 (was
// 0.3125 without it): CDRotB = 1.164670 (was 1.92); bearing on LP = 2.4 -
// 1.030335 = 1.369665, qr = 286.8 / LP = 209.394226, qult = 0.5 x LP x 20
// x 22.402486 = 306.839075: CDRbcltB = 306.839075 / (1.35 x 209.394226) =
// 1.085456 (was 3.821845 without the pad).
TEST_F(BS8006AbutmentTest, ThePadsShearAndWeightBearOnTheBlock) {
    Analyze();
    ExpectResult("CDRsl1B", 0, false, 2.001016);
    ExpectResult("CDRotB", 0, false, 1.92);
    ExpectResult("CDRbcltB", 0, false, 2.072701);
    ExpectResult("CDRsl1A", 0, false, 2.450637);
    ExpectResult("CDRotA", 0, false, 2.798049);
    ExpectResult("CDRbcltA", 0, false, 1.498727);
    EXPECT_TRUE(Near(Line(69), 82.75));
    EXPECT_TRUE(Near(Line(71), 385.2));
    EXPECT_TRUE(Near(Line(72), 286.8));
    EXPECT_TRUE(Near(Line(98), 0.3125));
    EXPECT_TRUE(Near(Line(96), -92.25 / 430.2));
    ExpectResult("CDRintslB", 4, false, 1.906446);
    ExpectResult("CDRintslA", 4, false, 1.964222);
    EXPECT_TRUE(Near(Line(154, 4), 40.76));
    Seismic(0.2);
    Analyze();
    ExpectResult("CDRslAseis", 0, true, 1.781293);
    ExpectResult("CDRotseis", 0, true, 1.173275);
    ExpectResult("CDRbcseis", 0, true, 1.742504);
    ExpectResult("CDRintslBseis", 4, true, 1.853273);
    Wall->SetIncludeSeismic(false);
    SetPad(0.6, 1.5, 150.0, 0.0);
    Analyze();
    ExpectResult("CDRotB", 0, false, 1.92);
    SetPad(0.6, 0.2, 150.0, 0.0);
    Analyze();
    ExpectResult("CDRotB", 0, false, 1.164670);
    ExpectResult("CDRbcltB", 0, false, 1.085456);
}

// Guards the level a bank seat's shear pushes at under a slope: it took
// H1 + hs, the crest's height, wherever the pad stood, so a pad on the slope
// in front of a far crest pushed from above the ground, and under an endless
// slope from 2 H1 tan beta, while a farther crest pushed higher still: the
// endless slope held the block better than a crest 10 m back. The pad
// pushes from the ground under its centre, d = 1.5 behind the units' back,
// where the slope starts: 3 + 1.5 tan 10° = 3.264490 under an endless slope
// and under a crest beyond d; a crest nearer than d leaves level ground hs
// high under it.
// The wall above under a 10° slope, FL 60, combination B (ffse 1.5, ffsr =
// ffsb = ffbr1 = 1, fqo 0): Coulomb's Kab with delta 30°, never below 1/3;
// the slope's fill on the block's 2.1 m behind the units; M0 = 1.5 ph H1/3
// - (V2 a2 + V3 a3), V0 = 136.8 + V2 + V3; e with the shear = (M0 + 60
// level - 150 x 0.6) / (V0 + 150), with the pad alone (M0 - 90) / (V0 +
// 150), neither M0 / V0; CDRotB = 0.6 / the farthest.
//  - endless: hs = 6 tan 10° = 1.057962, betaI = 10°, Kab = 0.342854, Ht =
//    3 + 2.1 tan 10° = 3.370287, ph = 0.5 Kab 19 Ht² cos 10° = 36.434891, V2
//    = 0.5 x 19 x 2.1 x 0.370287 = 7.387219 at 1.2 - 0.7 = 0.5; M0 =
//    50.958727, V0 = 144.187219: with the shear (50.958727 + 195.869428 -
//    90) / 294.187219 = 0.533090, neither 0.353421: CDRotB = 1.125514 (was
//    0.863409 at 3 + 1.057962, e 0.694920).
//  - crest 5 m back, beyond d: hs = 0.881635, betaI = atan(hs / 6) =
//    8.359174°, Kab = 0.333882, ph = 35.646073, V2 as above; M0 = 49.775500:
//    e = (49.775500 + 195.869428 - 90) / 294.187219 = 0.529068, CDRotB =
//    1.134071 (was 0.916121 at 3 + 0.881635), above the endless slope's.
//  - crest 1 m back, nearer than d: level ground hs = tan 10° = 0.176327
//    under the pad, as before: betaI = 1.683314°, Coulomb 0.303624 below
//    Rankine: Kab = 1/3, Ht = 3.176327, ph = 31.934881; V2 = 0.5 x 19 x 1 x
//    hs = 1.675106 at -0.233333, V3 = 19 x 1.1 x hs = 3.685234 at 0.65; M0 =
//    45.897777, V0 = 142.160340; e = (45.897777 + 60 x 3.176327 - 90) /
//    292.160340 = 0.501360, CDRotB = 1.196746.
TEST_F(BS8006AbutmentTest, TheShearPushesFromTheGroundUnderThePad) {
    struct TCase {
        const char* Name;
        double Crest, Level, eB, CDRotB;
    };
    for (const TCase& c : {TCase{"endless", 0.0, 3.264490, 0.533090, 1.125514},
                           TCase{"crest beyond the pad", 5.0, 3.264490, 0.529068, 1.134071},
                           TCase{"crest in front of the pad", 1.0, 3.176327, 0.501360, 1.196746}}) {
        SCOPED_TRACE(c.Name);
        Panel->SetUpperSlopeAngle(10.0);
        Panel->SetUpperSlopeCrest(c.Crest);
        SetPad(0.6, 1.5, 150.0, 60.0);
        Analyze();
        EXPECT_TRUE(Near(Line(98), c.eB));
        ExpectResult("CDRotB", 0, false, c.CDRotB);
    }
}

// The top layer: z = 3.0 - 2.6 = 0.4, Sv = (2.6 - 2.0)/2 + 0.4 = 0.7, Kaint =
// tan^2(45 - 16) = 0.307259, so Kaint Sv = 0.215081.
// Tp: sigmaA = 1.5 x 19 x 0.4 = 11.4, h = 11.4, share = 1 - (0.4/2.4)^2 x
// 1/3 x 11.4 / 34.2 = 0.996914, TpA = 0.215081 x 11.4 / 0.996914 = 2.459514;
// sigmaB = 7.6, share = 0.995370, TpB = 1.642218.
// The pad's offset counts from the units' back, as the external checks
// place it: its centre stands d = 0.3 + offset from the face (the spread
// took the offset from the face).
// Pad 0.6 at 1.5, d = 1.8: spread from its own width, D = z + b = 1.0 (z <=
// 2d - b = 3.0), Q = tan 29 / (1.8 + 0.3) = 0.263957; TsA = 0.215081 x 1.5
// x 150 / 1.0 = 48.393218, TfA = 2 x 0.7 x 1.2 x 40 x Q (1 - 0.4 Q) =
// 15.865076: TA = 2.459514 + 64.258293 = 66.717808. The swapped form (D =
// (0.4 + 1.8)/2 + 0.6 = 1.7, Q = tan 29 / 1.5 = 0.369539) gives 28.466599
// + 21.162330 = 49.628929, less. In B the pad's weight comes with its shear
// at the larger of ffbr1B (1) and fqoB (0): own form TsB = 0.215081 x 150
// / 1.0 = 32.262145 and TfB = 2 x 0.7 x 40 x 0.263957 x 0.894417 =
// 13.220896, 45.483042; swapped 18.977732 + 17.635275 = 36.613008; own kept:
// TB = 1.642218 + 45.483042 = 47.125260 (was 19.277493, the shear alone:
// fqoB = 0 left the pad weightless).
// Pad 1.0 at 0.6, d = 0.9 (nearer the face than its width): own form D =
// z + b = 1.4 (z <= 2d - b = 0.8), Q = tan 29 / 1.4 = 0.395935, A:
// 34.566584 + 22.393003 = 56.959587; swapped D = 0.4 + 0.9 = 1.3 (z <= 2b -
// d = 1.1), Q = tan 29 / 1.45 = 0.382282, A: 37.225552 + 21.761125 =
// 58.986677, kept: TA = 61.446191. B at 1: own 0.215081 x 150 / 1.4 =
// 23.044389 + 18.660836 = 41.705225, swapped 24.817035 + 18.134271 =
// 42.951305, kept: TB = 44.593524 (was 20.303054).
TEST_F(BS8006AbutmentTest, TheStripLoadSpreadsFromThePadsOwnWidth) {
    struct TCase {
        double b, d, TA, TB;
    };
    for (const TCase& c : {TCase{0.6, 1.5, 66.717808, 47.125260}, TCase{1.0, 0.6, 61.446191, 44.593524}}) {
        SCOPED_TRACE(c.b);
        SetPad(c.b, c.d, 150.0, 40.0);
        Analyze();
        EXPECT_TRUE(Near(Line(132, 4), c.TA));
        EXPECT_TRUE(Near(Line(133, 4), c.TB));
    }
}

// Guards a layer's pullout with the pad over its anchored length: the
// tension took the pad's strip load at fqo (none in B) and the resistance
// none of its weight. The bottom layer (0.6, z = 2.4, Sv = (0.6 + 1.3)/2 =
// 0.95, 2.4 long): Le = 2.4 - 0.6 tan 29 = 2.067415, from 2.1 - Le =
// 0.032585 behind the units' back to 2.1, under the whole pad (1.2 to 1.8):
// 150 kN/m over it. mu = tan 32 x 0.85 = 0.531138; per kN/m of weight over
// the anchorage the capacity gains 2 mu / (fp fn3) = 2 x 0.531138 / 1.43.
// A: sigma = h = 1.5 x 19 x 2.4 = 68.4, share = 1 - 1/3 x 1/3 = 0.888889,
// Tp = 0.307259 x 0.95 x 68.4 / 0.888889 = 22.461366. The pad 2.1 from the
// face: own spread D = z + b = 3.0 (z <= 2d - b = 3.6), Q = tan 29 / 2.1 =
// 0.263957, Ts = 0.307259 x 0.95 x 1.5 x 150 / 3.0 = 21.892170, Tf = 2 x
// 0.95 x 1.2 x 40 x Q (1 - 2.4 Q) = 8.822794; swapped D = (2.4 + 1.8)/2 +
// 0.6 = 2.7, Q = tan 29 / 1.5, 24.324633 + 3.811881 less: TA = 53.176331.
// R0 = 0.531138 x 2.067415 x 68.4 x 2 / 1.43 = 105.047515, the pad at ffbr1A
// 1.2: + 0.531138 x 1.2 x 150 x 2 / 1.43 = 133.713302: (238.760817) /
// 53.176331 = 4.489983; the wall before the bank seat 105.047515 /
// 22.461366 = 4.676809: CDRpoA = 4.489983 (was 1.975456).
// B: sigma = 45.6, share = 1 - 1/3 x 68.4 / 136.8 = 0.833333, Tp =
// 15.972527; the pad at 1: Ts = 14.594780, Tf = 7.352329: TB = 37.919636;
// R0 = 0.531138 x 2.067415 x 45.6 x 2 / 1.43 = 70.031677, the pad +
// 111.427752: 4.785368; before the bank seat 70.031677 / 15.972527 =
// 4.384508, which governs: CDRpoB = 4.384508 (was 3.002448), its lines the
// demand and capacity of that case.
TEST_F(BS8006AbutmentTest, ThePadHoldsTheAnchoredLengthDownAtItsLeastFactor) {
    Analyze();
    // The pullout's own demand line (the tension's shares its number).
    const auto demand = [&](int eq, const char* term) {
        for (const auto& line : Panel->CalcDetails())
            if (line->EqNumber() == eq && line->LayerNumber() == 1 && line->Criteria() &&
                line->Criteria()->Term() == term)
                return line->Value();
        return std::nan("");
    };
    ExpectResult("CDRpoA", 1, false, 4.489983);
    EXPECT_TRUE(Near(demand(132, "CDRpoA"), 53.176331));
    EXPECT_TRUE(Near(Line(139, 1), 238.760817));
    ExpectResult("CDRpoB", 1, false, 4.384508);
    EXPECT_TRUE(Near(demand(133, "CDRpoB"), 15.972527));
    EXPECT_TRUE(Near(demand(133, "CDRtoB"), 37.919636));
    EXPECT_TRUE(Near(Line(141, 1), 70.031677));
}

// Where the spread meets the face (z = 2d - b: z + b = 2d = (z + b)/2 + d),
// where the older form takes over, where the pad leaves the block and where
// its shear stops governing the eccentricity, nothing jumps: the pad slides
// back from 0.35 to 2.75 m in steps of 5 mm, seismic too, and no ratio moves
// by more than 5 % (of the ratio, or of 1 below 1) in one step. Leaving the
// block the pad takes 150 x 0.005 / 0.6 = 1.25 kN of its weight off it a
// step, which the internal sliding ratios under it (near 0.3 with the
// shear on every layer) lose steadily, some 0.018 a step.
TEST_F(BS8006AbutmentTest, NoRatioJumpsAsThePadMovesBack) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.2);
    std::map<std::string, double> before;
    for (int i = 0; i <= 480; ++i) {
        const double d = 0.35 + 0.005 * i;
        SetPad(0.6, d, 150.0, 40.0);
        Analyze();
        std::map<std::string, double> now;
        for (const auto& r : Panel->AnalysisResults())
            now[r->WallCriteria()->Criteria()->Term() + " " + std::to_string(r->LayerNumber())] = r->TestResult();
        for (const auto& [key, value] : now) {
            const auto it = before.find(key);
            if (it == before.end() || std::isinf(value) || std::isinf(it->second)) continue;
            EXPECT_LE(std::fabs(value - it->second), 0.05 * std::max(std::fabs(it->second), 1.0))
                << key << " at d = " << d << ": " << it->second << " -> " << value;
        }
        before = std::move(now);
    }
}

// Demands only bad input makes are refused with the cause, before anything
// changes: three layers on one elevation or layers out of order (a layer's
// share of the height would be 0 or negative), a negative load of an
// abutment. Two layers on one elevation still share the wall between them.
TEST_F(BS8006StaticsTest, BadInputThatWouldMakeADemandIsRefusedWithItsCause) {
    struct TCase {
        const char* Message;
        std::function<void()> Spoil;
    };
    const TCase cases[] = {
        {"Reinforcement layers 1, 2 and 3 are on one elevation",
         [&] {
             Panel->Layers()[0]->SetElevation(1.2);
             Panel->Layers()[2]->SetElevation(1.2);
         }},
        {"Reinforcement layer 3 lies below layer 2: the layers are out of order",
         [&] {
             Panel->Layers()[1]->SetElevation(2.2);
             Panel->Layers()[2]->SetElevation(1.2);
         }},
        {"The Strip Load is -30: enter a Strip Load 0 or above on the Loading Conditions page",
         [&] {
             Panel->SetBSAbutment(true);
             Panel->SetBSAbutmentWidth(1.0);
             Panel->SetBSAbutmentOffset(0.5);
             Panel->SetBSStripLoad(-30.0);
         }},
        {"The Horizontal Shear is -12: enter a Horizontal Shear 0 or above on the Loading Conditions page",
         [&] {
             Panel->SetBSAbutment(true);
             Panel->SetBSAbutmentWidth(1.0);
             Panel->SetBSHorzShear(-12.0);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        BuildWall();
        Engine->AnalyzePanel(*Panel);
        const std::size_t before = Panel->AnalysisResults().size();
        c.Spoil();
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no error";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(Panel->AnalysisResults().size(), before);
    }
}

} // namespace bs8006_statics_test
} // namespace kelto::test
