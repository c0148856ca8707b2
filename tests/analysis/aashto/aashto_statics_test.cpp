// The smallest walls that show the statics of an eccentricity, of the
// inertia's share among the layers and of a check without demand, worked by
// hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_statics_test {

using namespace aashto;

constexpr double kInf = std::numeric_limits<double>::infinity();

using AASHTOStatics = AASHTOFixture;

// Guards a gravity column leaning back: its resultant behind the centre
// once failed overturning at 0 and, in the seismic bearing check, pressed on
// a width wider than its pad.
//
// Column of 0.45 x 0.2 x 0.6 m units of 59.5 kg, batter 12 deg, design
// height Ht = 1.1 - 0.1 coping = 1.0 m, pad 0.15 m, retained soil
// of 1e-12 kN/m3 (it moves no figure below by 1e-10) and no live load,
// seismic with A = 0.1 and no deflection:
//   gu = 59.5 / (0.45 x 0.2 x 0.6) x 9.8 / 1000 = 10.798148 kN/m3
//   V1 = Wu gu Ht = 0.6 x 10.798148 = 6.478889 kN/m
// Static overturning: only the weight, whose centre leans back by
// tan 12 x Ht / 2: ec = -tan 12 / 2 = -0.1062783 m;
//   CDRot = (Wu / 4) / |ec| = 0.15 / 0.1062783 = 1.411389.
// Seismic: kh = (1.45 - 0.1) 0.1 = 0.135; only PIR = kh V1 drives, at Ht / 2:
//   ecs = Ht / 2 (kh - tan 12) = 0.5 (0.135 - 0.2125566) = -0.0387783 m;
//   CDRotseismic = (Wu / 3) / |ecs| = 0.2 / 0.0387783 = 5.157526.
// Static bearing: eb = -tan 12 / 2 x EVMin / EVMax = -0.1062783 / 1.35
//   = -0.0787247 m; unit width 0.6 - 2 x 0.0787247 = 0.4425507 m,
//   sigma = 1.35 V1 / 0.4425507 = 19.763837 kPa; pad width
//   lp = 0.75 - 0.1574493 = 0.5925507 m; phi_f 30 deg: Nc = 30.139628,
//   Ngamma = 22.402486; qn = 5 x 30.139628 + 0.5 x 0.5925507 x 18.5 x
//   22.402486 = 273.48827 kPa; CDRbc = 0.55 x 273.48827 / 19.763837 = 7.610797.
// Seismic bearing: width 0.75 - 2 x 0.0387783 = 0.6724434 m (not
//   0.75 + 0.0775566, wider than the pad), sigma = V1 / 0.6724434 =
//   9.634846 kPa; the capacity on the same width, qn = 5 x 30.139628 +
//   0.5 x 0.6724434 x 18.5 x 22.402486 = 290.04388 kPa;
//   CDRbcseismic = 0.55 x 290.04388 / 9.634846 = 16.556999.
TEST_F(AASHTOStatics, AGravityResultantBehindTheCentreIsJudgedByItsSize) {
    TWallSRWUnit* unit = Wall->WallSRWUnit();
    unit->SetDepth(0.6);
    unit->SetBatter(12);
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.1);
    Panel->SetTop(1.1);
    Panel->SetLiveLoad(0);
    Panel->ClearLayers();
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);

    struct TCheck {
        const char* Term;
        bool Seismic;
        double Value;
    };
    for (const TCheck& c :
         {TCheck{"CDRot", false, 1.4113890328435361}, TCheck{"CDRotseismic", true, 5.157526215536339},
          TCheck{"CDRbc", false, 7.610796695853115}, TCheck{"CDRbcseismic", true, 16.55699928969131}}) {
        SCOPED_TRACE(c.Term);
        const TAnalysisResult* r = ResultOf(c.Term, 0, c.Seismic);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(Near(r->TestResult(), c.Value));
        EXPECT_TRUE(r->Pass());
    }
    // The eccentricities keep their sign; the widths are B - 2 |e|.
    EXPECT_TRUE(Near(LineValue(20), -0.10627828083501106));
    EXPECT_TRUE(Near(LineValue(23), -0.07872465247037856));
    EXPECT_TRUE(Near(LineValue(77), 19.76383744879021));
    EXPECT_TRUE(Near(LineValue(25), 0.5925506950592428));
}

// Guards the seismic bearing of a gravity column against a pressure on
// another vertical load than the resultant that sets its width: it took
// V1 + F1v + F2v, the live load's thrust that no seismic check counts,
// without the vertical part of the seismic thrust that the eccentricity
// and the sliding count.
//
// Column of 0.45 x 0.2 x 0.6 m units of 110 kg (gu = 19.962963 kN/m3),
// batter 12 deg (theta 102 deg), Ht = 1.0 m, pad 0.15 m, retained soil
// 30 deg and 19 kN/m3 under an endless 10 deg slope (betaib = delta =
// 10 deg), A = 0.3 without deflection: kh = 1.15 x 0.3 = 0.345, xi =
// 19.034434 deg:
//   Kaext (Coulomb, theta 102, delta 10, slope 10) = 0.261173,
//   F1 = 0.5 x 0.261173 x 19 = 2.481144, F1h = 2.443450, F1v = 0.430846;
//   KaEext (Mononobe-Okabe, delta_e 30) = 0.902826,
//   PaE = 0.5 x 0.902826 x 19 x cos 10 = 8.446544;
//   V1 = 0.6 x 19.962963 = 11.977778, PIR = 0.345 V1 = 4.132333;
//   sumV = sin 10 x 0.5 x PaE + V1 + F1v = 0.733364 + 11.977778 + 0.430846
//        = 13.141987 (the sliding's R / mu);
//   X = cos 10 x 0.5 PaE x 0.6 + F1h / 3 - 0.3 F1v + 0.5 PIR = 5.246863,
//   ecs = (X - tan 12 x 0.5 x V1) / sumV = 0.302381 m,
//   width = 0.15 + 0.6 - 2 ecs = 0.145238 m, sigma = 90.485675 kPa,
//   qn = 5 x 30.139628 + 0.5 x 0.145238 x 18.5 x 22.402486 = 180.794859,
//   CDRbcseismic = 0.55 x 180.794859 / 90.485675 = 1.098927,
// with or without a live load (12 kPa took sumV = V1 + F1v + sin 10 x 12 x
// 0.261173 = 12.952851 and 1.114974).
TEST_F(AASHTOStatics, AGravitySeismicPressureIsTheLoadOfItsResultant) {
    TWallSRWUnit* unit = Wall->WallSRWUnit();
    unit->SetDepth(0.6);
    unit->SetMass(110);
    unit->SetCenterOfGravity(0.3);
    unit->SetBatter(12);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Panel->SetTop(1.1);
    Panel->SetBottomLeftBase(0.2);
    Panel->SetBottomRightBase(0.2);
    Panel->SetUpperSlopeAngle(10);
    Panel->SetUpperSlopeCrest(0);
    Panel->ClearLayers();
    Engine->SetIncludeDetailedCalcs(true);
    for (double live : {0.0, 12.0}) {
        SCOPED_TRACE(live);
        Panel->SetLiveLoad(live);
        Engine->AnalyzePanel(*Panel);
        const double sumV = 13.141987461650519;
        EXPECT_TRUE(Near(LineValue(164), sumV));
        EXPECT_TRUE(Near(LineValue(159) / LineValue(16), sumV));
        EXPECT_TRUE(Near(LineValue(161), 0.30238084004176957));
        const TAnalysisResult* r = ResultOf("CDRbcseismic", 0, true);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(Near(r->TestResult(), 1.0989272291518641));
    }
}

// Guards the seismic share of a layer that ends in front of the failure
// plane: it took a negative share (and printed a negative length) that
// raised every other layer's share.
//
// The example wall (Ht = 4.0 m, units 0.3 m deep of 59.5 kg, level
// backfill, A = 0.3) with its top layer at 3.2 m only 1.0 m long. The
// plane lies at 45 + 34 / 2 = 62 deg, so a layer at E ends
// Le = L - 0.3 - E tan 28 behind it (tan 28 = 0.5317094):
//   Le = 2.8936581, 2.5746325, 2.1492649, 2.0238974 and
//   1.0 - 0.3 - 1.7014702 = -1.0014702 -> 0 (no anchorage, no share).
// Active zone: gu = 59.5 / (0.45 x 0.2 x 0.3) x 9.8 / 1000 = 21.596296,
//   Ww = 21.596296 x 4.0 x 0.3 = 25.915556, Wa = Ww + tan 28 x 4.0 x 0.5 x
//   20 x 4.0 = 110.989065 kN/m; kh = (1.45 - 0.3) 0.3 = 0.345;
//   Pix = 38.291227 kN/m shared over 9.6414528 m:
//   tmd = 11.492222, 10.225205, 8.535850, 8.037950 and 0.
TEST_F(AASHTOStatics, ATopLayerWithoutAnchorageTakesNoShareOfTheInertia) {
    Wall->SetIncludeSeismic(true);
    SetLayers({0.2, 0.8, 1.6, 2.4, 3.2}, {3.3, 3.3, 3.3, 3.6, 1.0}, {1, 4, 8, 12, 16});
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const double le[] = {2.8936581136677044, 2.574632454670817, 2.149264909341634, 2.023897364012451, 0.0};
    const double tmd[] = {11.492222423526993, 10.225205489257082, 8.535849576897204, 8.037949804699021, 0.0};
    const auto seismicLine = [this](int eq, int layer) {
        for (const auto& l : Panel->CalcDetails())
            if (l->EqNumber() == eq && l->LayerNumber() == layer && l->Seismic()) return l->Value();
        ADD_FAILURE() << "no seismic line " << eq << " at layer " << layer;
        return std::nan("");
    };
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE("layer " + std::to_string(j + 1));
        EXPECT_TRUE(Near(seismicLine(171, j + 1), le[j]));
        EXPECT_FALSE(std::signbit(seismicLine(171, j + 1)));
        EXPECT_TRUE(Near(seismicLine(176, j + 1), tmd[j]));
    }
    // The short layer still has a static demand and no anchorage: it fails
    // pullout at 0, a capacity of nothing.
    EXPECT_EQ(ResultOf("CDRposeismic", 5, true)->TestResult(), 0.0);
    EXPECT_FALSE(ResultOf("CDRposeismic", 5, true)->Pass());
}

// Guards the joint above the bottom unit of a one-course column: nothing
// stands above it, yet Ht - Hu = (0.3 - 0.1) - 0.2 came out -2.8e-17 and
// its live-load thrust a tiny negative demand. Nothing above the joint is
// no demand: the check passes at +infinity.
TEST_F(AASHTOStatics, NothingAboveTheJointIsNoDemand) {
    Panel->SetTop(0.3);
    Panel->SetBottomLeftBase(0);
    Panel->SetBottomRightBase(0);
    Panel->SetLiveLoad(12);
    Panel->ClearLayers();
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const TAnalysisResult* joint = nullptr;
    for (const auto& r : Panel->AnalysisResults())
        if (r->WallCriteria()->Criteria()->Category() == "Internal") joint = r.get();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->TestResult(), kInf);
    EXPECT_TRUE(joint->Pass());
    EXPECT_EQ(LineValue(35), 0.0); // Pd'
}

// Guards the seismic coefficient behind a slope only millimetres high: the
// wedge search that replaces Mononobe-Okabe behind a slope steeper than
// phi_b - xi takes the slope's angle for the wall friction, and once found
// 0.757553 here, 13 % less thrust than the same wall on level ground.
//
// The fixture's wall (phi_b 30, phi_r 34, so delta_e = 30; no batter, so
// theta = 90) with A = 0.4 and no deflection: kh = (1.45 - 0.4) 0.4 = 0.42,
// xi = atan 0.42 = 22.782406 deg. A 15 degree slope cresting 0.01 m back:
// phi_b - beta = 15 < xi, so the wedge search runs. Level ground, by
// Mononobe-Okabe with theta = 90:
//   cos^2(phi_b - xi) = cos^2 7.217594 = 0.984215
//   root = sqrt(sin 60 x sin 7.217594 / cos 52.782406)
//        = sqrt(0.108806 / 0.604844) = 0.424135
//   KaE = 0.984215 / (cos xi x cos 52.782406 x 1.424135^2)
//       = 0.984215 / (0.921982 x 0.604844 x 2.028160) = 0.870206.
// Past the switch the wedge never takes less than the closed form on the
// slope it reads, betaib, held at most at phi_b - xi (guards the third less
// thrust the wedge found there, which let more shaking pass a failing wall):
//  - the 0.01 m crest: hs = 0.01 tan 15 = 0.002679, Ht = 4.0, betaib =
//    atan(0.002679 / 8) = 0.019190 deg; root = sqrt(sin 60 x sin(7.217594 -
//    0.019190) / (cos 52.782406 cos 0.019190)) = 0.423583, KaE = 0.984215 /
//    (0.921982 x 0.604844 x 2.026562) = 0.870892, a hair above level ground.
//  - an endless 15 degree slope: betaib = 15 > 7.217594, the root vanishes
//    at the limit: the floor 0.984215 / (0.921982 x 0.604844) = 1.764917.
//    The wedge runs to its cap, Hw = 3 Ht = 12 m, as the farthest crest it
//    reads (guards the wedge that stopped at Ht + 2 Ht tan 15 and found less
//    than a crest 10 m back): hext = 4 + 3 tan 15 = 4.803848, xs = (12 -
//    4.803848) / tan 15 = 26.856406; the critical plane at 15.7 deg meets
//    the level ground (below atan(12 / xs) = 24.076 deg): A = 0.5 x 12 /
//    0.281087 x 12 - 0.5 x 7.196152 x 26.856406 = 256.148158 - 96.631397 =
//    159.516761, W = 19 A = 3030.818452; P = W sin(15.7 + 22.782406 - 30) /
//    cos xi / sin(90 - 15.7 + 30 + 15) = 3030.818452 x 0.147506 / 0.921982 /
//    0.872069 = 556.026; KaE = 556.026 / (0.5 x 19 x 4.803848^2) = 2.536257,
//    above the floor.
TEST_F(AASHTOStatics, ASlopeOfAFewMillimetresNeverLowersTheSeismicCoefficient) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.4);
    Panel->SetIncludeBarrierImpact(false);
    Engine->SetIncludeDetailedCalcs(true);
    struct TCase {
        double Angle, Crest, KaE;
    };
    for (const TCase& c : {TCase{0.0, 0.0, 0.8702060742}, TCase{15.0, 0.01, 0.870892}, TCase{15.0, 0.0, 2.536257}}) {
        SCOPED_TRACE(c.Angle);
        SCOPED_TRACE(c.Crest);
        Panel->SetUpperSlopeAngle(c.Angle);
        Panel->SetUpperSlopeCrest(c.Crest);
        Engine->AnalyzePanel(*Panel);
        double kae = std::nan("");
        for (const auto& l : Panel->CalcDetails())
            if (l->EqNumber() == 139 && l->Seismic()) kae = l->Value();
        EXPECT_NEAR(kae, c.KaE, 2e-6);
    }
}

// Guards the active zone under an endless slope: its weight stopped at the
// slope 2 Ht back (hs = 2 Ht tan beta) while the plane meets the slope
// farther back, so a crest beyond that point weighed more.
//
// The fixture's wall (Ht = 4.0, units 0.3 deep of 21.596296 kN/m3) battered
// 15 deg on a reinforced fill of 30 deg and 20 kN/m3 under an endless 28
// deg slope of the retained soil (30 deg, 19 kN/m3), A 0.3:
//   the internal plane (batter over 10): t = tan 2 = 0.034921, k = cot 45 =
//   1, s = tan(28 - 15) = 0.230868; Psi = 30 + atan((-t + sqrt(t (t + k)
//   (1 + s k))) / (1 + s (t + k))) = 38.084829 deg, tan Psi = 0.783673;
//   hint = 4 (1 - 0.783673 tan 15) / (0.783673 - tan 28) tan 28 = 6.668572,
//   beyond 2 Ht tan 28 = 4.253675;
//   c = cot Psi - tan 15 = 1.008094, Ww = 21.596296 x 4 x 0.3 = 25.915556;
//   Wa = c x 0.5 x 4^2 x 20 + Ww + c x 4 x 0.5 x hint x 19 = 161.295007 +
//   25.915556 + 255.456742 = 442.667305 (stopped at hs: 409.167005).
TEST_F(AASHTOStatics, AnEndlessSlopeCoversTheWholeActiveZone) {
    Wall->WallSRWUnit()->SetBatter(15);
    Wall->ReinforcedWallSoil()->SetFrictionAngle(30);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Panel->SetUpperSlopeAngle(28);
    Panel->SetUpperSlopeCrest(0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    EXPECT_TRUE(Near(LineValue(142), 6.668572));
    EXPECT_TRUE(Near(LineValue(169), 442.667305));
}

// Guards the traffic behind an endless slope: it was dropped from the
// external thrust, the bottom layer's sliding and the layers' depth as soon
// as the ground sloped at all, and a wall failing on level ground passed
// behind half a degree of slope.
//
// The fixture's wall (Ht = 4.0, B = 3.3, L = 3.0, units 0.3 deep, phi_b 30
// and 19 kN/m3, phi_r 34 and 20 kN/m3) under an endless 10 degree slope
// with 12 kPa of traffic (Heq 0.61), no barrier impact:
//   hh = 3.0 tan 10 = 0.528981, hext = 4.528981; betaib = delta = 10 deg;
//   Kaext (Coulomb, theta 90) = sin^2 120 / (sin 80 (1 + sqrt(sin 40 sin 20 /
//     (sin 80 sin 100)))^2) = 0.349520;
//   F1 = 0.5 x 0.349520 x 19 x hext^2 = 68.107732, F1h = 67.073022,
//   F1v = 11.826784; F2 = 12 x 0.349520 x hext = 18.995624, F2h = 18.707038.
// Sliding: V1 = 3.3 x 20 x 4 = 264, V2 = 0.5 x 0.528981 x 3.0 x 19 =
//   15.075957; RR = ((V1 + V2) 1.0 + 0.9 F1v) tan 30 = 167.269956;
//   Pd = 1.5 F1h + 1.75 F2h = 133.346850 (without the traffic 100.609533,
//   1.662566); CDRsl = 1.254398.
// Bearing: A = 1.5 F1h hext / 3 + 1.75 F2h hext / 2 = 226.019560; the load
//   counts the traffic as on level ground: (V1 + V2) 1.35 + 1.5 F1v +
//   1.75 F2 = 427.735059; eb = (A - 1.5 F1v 1.65 - 1.35 V2 (0.15 + 0.5)) /
//   load = 0.429049; lp = 2.441903, sigma = 175.164651; qn = 5 x 30.139628 +
//   0.5 x 2.441903 x 22.402486 x 18.5 = 656.716567; CDRbc = 0.65 qn /
//   sigma = 2.436940 (without the traffic's load 2.505547).
// Top layer (3.2 of layers at 2.4 and 3.2): Svn = 4 - 2.8 = 1.2, Zto = 0.6,
//   Seq = tan 10 x 0.7 x 4 / 2 = 0.246858, D = Heq + Seq + Zto = 1.456858;
//   Kr = tan^2 28 = 0.282715; Tmax = D 20 x 1.35 Kr Svn = 13.344764;
//   Tr = 0.9 x 60 / (1.6 x 1.1 x 1.1) = 27.892562; CDRto = 2.090150
//   (without Heq 3.595706).
TEST_F(AASHTOStatics, TheTrafficPushesBehindAnEndlessSlope) {
    Panel->SetIncludeBarrierImpact(false);
    Panel->SetUpperSlopeAngle(10);
    Panel->SetUpperSlopeCrest(0);
    Engine->AnalyzePanel(*Panel);
    EXPECT_TRUE(Near(ResultOf("CDRsl")->TestResult(), 1.254397508312684));
    EXPECT_TRUE(Near(ResultOf("CDRbc")->TestResult(), 2.4369401391700927));
    EXPECT_TRUE(Near(ResultOf("CDRto", 5)->TestResult(), 2.0901502820571793));
}

// Guards the seismic overturning behind a slope that runs on (or crests
// beyond half of H2): it took the slope's triangle as rising from the face,
// B / 6 behind the centre, where the static checks and the other branch take
// it from the back of the units, and a 0.001 degree step across the switch
// moved the seismic bearing by 7.6 %.
//
// The fixture's wall under an endless 10 degree slope, no traffic, A = 0.2
// without deflection: kh = (1.45 - 0.2) 0.2 = 0.25, xi = 14.036243 deg,
// Am = (1.45 - 0.25) 0.25 = 0.3; phi_b - beta = 20 >= xi: Mononobe-Okabe
// with delta_e = 30, theta 90, on betaib = 10: KaEext = 0.720271.
//   H2 = 4 + tan 10 x 2 / (1 - 0.5 tan 10) = 4.386751 (below Ht + hs = 5.410);
//   Pir2 = 0.5 x 0.3 x 20 x 4 x H2 = 52.641016; tan 10 x H2 / 2 = 0.386775 <
//   hs = 1.410632: Pis = 0.3 x 19 x H2 (H2 - 4) / 4 = 2.417629;
//   PaE = cos 10 x 0.5 KaEext 19 H2^2 = 129.675178;
//   F1 (as above) = 68.107732: M = cos 10 F1 hext / 3 - sin 10 F1 1.65 =
//   81.743287; P = cos 10 x 0.5 PaE x 0.6 x 4 = 153.246145;
//   sumV = sin 10 F1 + V1 + V2 + sin 10 x 0.5 PaE = 302.161670;
//   the triangle's lever from the back of the units: 0.15 + 3.0 / 6 = 0.65
//   (B / 6 = 0.55 gave ec 1.131718 and 0.962254);
//   ec = (M + 2 Pir2 + ((H2 - 4) / 3 + 4) Pis + P - 0.65 V2) / sumV = 1.126729;
//   CDRotseismic = 0.33 x 3.3 / ec = 0.966515.
//   B' = 3.3 - 2 ec = 1.046542, sigma = sumV / B' = 288.723820, qr = 0.65
//   (5 x 30.139628 + 0.5 x 18.5 x B' x 22.402486) = 238.917742;
//   CDRbcseismic = 0.827496 (0.814995 before).
TEST_F(AASHTOStatics, TheSlopeSoilResistsTheSeismicOverturningFromTheBackOfTheUnits) {
    Panel->SetLiveLoad(0);
    Panel->SetHeq(0);
    Panel->SetUpperSlopeAngle(10);
    Panel->SetUpperSlopeCrest(0);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.2);
    Engine->AnalyzePanel(*Panel);
    EXPECT_TRUE(Near(ResultOf("CDRotseismic", 0, true)->TestResult(), 0.9665146719888225));
    EXPECT_TRUE(Near(ResultOf("CDRbcseismic", 0, true)->TestResult(), 0.8274957779656366));
}

// Three layers at one elevation or layers out of order give a layer a
// contributory height of 0 or less, a demand only the input makes: the
// analysis names the layers and changes nothing. (Two at one elevation
// still share the wall between their neighbours.)
TEST_F(AASHTOStatics, LayersAtOneElevationOrOutOfOrderAreRefusedByName) {
    struct TCase {
        std::vector<double> Elevations;
        const char* Message;
    };
    const TCase cases[] = {
        {{0.2, 0.8, 0.8, 0.8, 3.2}, "Reinforcement layers 2, 3 and 4 are on one elevation"},
        {{0.2, 0.8, 1.6, 1.2, 3.2}, "Reinforcement layer 4 lies below layer 3: the layers are out of order"},
    };
    Engine->AnalyzePanel(*Panel);
    const std::size_t before = Panel->AnalysisResults().size();
    const std::string stored = StoredStatus();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        for (std::size_t i = 0; i < c.Elevations.size(); ++i) Panel->Layers()[i]->SetElevation(c.Elevations[i]);
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(Panel->AnalysisResults().size(), before);
        EXPECT_EQ(StoredStatus(), stored);
    }
}

} // namespace aashto_statics_test
} // namespace kelto::test
