// The NCMA verdicts that follow the statics: eccentricities about
// the base centre, bearing widths never wider than the base, a check whose
// statics make no demand passing on +infinity, the seismic inertia shared by
// the anchorage a layer has, and the forces of a seismic check the static
// ones its sibling counts. One row per wall, each the smallest that shows
// its point; every expected value is worked by hand in the row's comment.
//
// Shared numbers (the fixture's soils and unit):
//   gamma_u = 59.4 kg / (0.45 x 0.2 x 0.3 m) x 9.8 / 1000 = 21.56 kN/m3
//   foundation 26 deg, c 5, gamma_f 19, embedment 0.2:
//   Nq = e^(pi tan 26) tan^2 58 = 11.854203, Nc = (Nq - 1) / tan 26 =
//   22.254414, Ngamma = 2 (Nq + 1) tan 26 = 12.538827, so
//   Qult(B) = 5 Nc + 0.2 x 19 Nq + 0.5 x 19 x Ngamma x B
//           = 156.318043 + 119.118861 B
//   batter 6 deg: tan 6 = 0.105104; a 0.8 m column of 0.3 m units weighs
//   Ww = 0.8 x 21.56 x 0.3 = 5.1744 at Xw = (0.8 tan 6 + 0.3) / 2 -
//   0.2 tan 6 / 2 = 0.181531 from the toe, ew = Xw - 0.15 = 0.031531 behind
//   the centre of the unit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/check_ratio.h"
#include "domain/support/check_value.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace ncma3_statics_test {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Stands for a ratio above 1e10, finite: the demand of a nearly weightless
// fill (1e-12 kN/m3 pushes with less than 1e-10 kN/m) on a capacity of
// several kN/m.
constexpr double kVastRatio = -1e300;

struct TResultRow {
    const char* Term;
    bool Seismic;
    int Layer;  // 0: the whole panel
    int Course; // -1: any
    double Value;
    bool Pass;
};

struct TLineRow {
    int Eq;
    bool Seismic;
    int Layer; // 0: the whole panel
    double Value;
};

class NCMA3Statics;

struct TStaticsCase {
    const char* Name;
    // Sets the wall up and returns the panel to analyse.
    std::function<TWallPanel&(NCMA3Statics&)> Build;
    std::vector<TResultRow> Results;
    std::vector<TLineRow> Lines;
    // Relations between recorded values, worked from the statics.
    std::function<void(NCMA3Statics&, TWallPanel&)> Also;
    // The analysis is refused with this text, the panel's results kept.
    const char* Refusal = nullptr;
    const char* Status = nullptr;
};

inline void PrintTo(const TStaticsCase& c, std::ostream* os) { *os << c.Name; }

class NCMA3Statics : public NCMA3Fixture, public testing::WithParamInterface<TStaticsCase> {
public:
    NCMA3Statics() { WithFillRows = true; }
    static std::vector<TStaticsCase> Cases();

protected:
    void Seismic(double accel, double deflection) {
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(accel);
        Wall->SetSeismicDeflectAmount(deflection);
    }

    // A level gravity panel of courses x 0.2 m, embedment 0.2, no loads.
    TWallPanel& Gravity(double batter, int courses) {
        Wall->WallSRWUnit()->SetBatter(batter);
        TWallPanel& p = NewPanel();
        p.SetBottom(0.0);
        p.SetTop(0.2 * courses);
        p.SetBottomLeftBase(0.2);
        p.SetBottomRightBase(0.2);
        p.SetTotalCourses(courses);
        p.SetConcreteUnitWeight(23.0);
        p.Save();
        return p;
    }

    // The same backed by 0.5 m of concrete-reinforced fill of unit weight 23.
    TWallPanel& Fill(double batter, int courses) {
        TWallPanel& p = Gravity(batter, courses);
        p.SetUseConcreteRein(true);
        p.SetConcreteDepth(0.5);
        return p;
    }

    const TAnalysisResult* Result(const TWallPanel& p, const TResultRow& row) {
        for (const auto& r : p.AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == row.Term && r->Seismic() == row.Seismic &&
                r->LayerNumber() == row.Layer && (row.Course < 0 || r->CourseNumber() == row.Course))
                return r.get();
        return nullptr;
    }

    double Line(const TWallPanel& p, int eq, bool seismic, int layer = 0) {
        for (const auto& line : p.CalcDetails())
            if (line->EqNumber() == eq && line->Seismic() == seismic && line->LayerNumber() == layer)
                return line->Value();
        ADD_FAILURE() << "no line " << eq << (seismic ? " (seismic)" : "") << " of layer " << layer;
        return std::nan("");
    }

    // Hand-worked values carry six or more figures.
    static ::testing::AssertionResult Agrees(double actual, double expected) {
        if (expected == kVastRatio) {
            if (std::isfinite(actual) && actual > 1e10) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << actual << " is not a finite ratio above 1e10";
        }
        if (std::isinf(expected) || expected == 0) {
            if (actual == expected) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << actual << " is not " << expected;
        }
        return Near(actual, expected, 2e-6);
    }
};

std::vector<TStaticsCase> NCMA3Statics::Cases() {
    return {
        // Item 1, plain wall. The retained soil weighs next to nothing
        // (1e-12 kN/m3: less than 1e-10 on any figure below) and carries
        // no load: the only overturning is the facing's inertia, kh = A / 2
        // (no deflection) = 0.15 at yq = 0.4, Mo = 0.15 x 5.1744 x 0.4 =
        // 0.310464, and Ns = Ww = 5.1744. About the centre
        // e = (0.310464 - 5.1744 x 0.03153127) / 5.1744 = 0.06 - 0.03153127 =
        // 0.02846873 in front; B' = 0.15 + 0.3 - 2e = 0.393063 (base 0.45);
        // Qa = 5.1744 / 0.393063 = 13.164317; Qult(B') = 203.139205;
        // 15.431047. (About the toe it was 0.06 - 0.181531 = -0.121531: a
        // width of 0.693 m on the 0.45 m base and 28.12.) No soil pushes on
        // a joint: no static demand but the fill's, a vast ratio; under shaking the facing's
        // inertia is one: at the bottom joint Vu = 5 + tan 30 x 5.1744 =
        // 7.987442 over 0.15 x 5.1744 = 0.77616: 10.290973.
        {"plain wall, seismic resultant in front of the centre",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             f.Seismic(0.3, 0.0);
             return f.Gravity(6.0, 4);
         },
         {{"FSbcseismic", true, 0, 0, 203.139205 / 13.164317, true},
          {"FSsc", false, 0, 1, kVastRatio, true},
          {"FSscseismic", true, 0, 1, 7.987442 / 0.77616, true}},
         {{153, true, 0, 0.02846873}, {152, true, 0, 0.393063}, {151, true, 0, 13.164317}, {82, true, 0, 203.139205}},
         nullptr},
        // Item 1 and item 6, plain wall: kh = 0.05, Mo = 0.05 x 5.1744 x 0.4
        // = 0.103488, e = 0.02 - 0.031531 = -0.011531 behind the centre,
        // counted 0: B' = 0.45, the whole base and no more; Qa = 5.1744 /
        // 0.45 = 11.498667; Qult(0.45) = 209.921530; 18.256163. The static
        // check has no overturning moment at all: e = -0.031531, 0, the same
        // 0.45.
        {"plain wall, seismic resultant behind the centre",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             f.Seismic(0.1, 0.0);
             return f.Gravity(6.0, 4);
         },
         {{"FSbcseismic", true, 0, 0, 209.921530 / 11.498667, true}},
         {{153, true, 0, 0.0},
          {152, true, 0, 0.45},
          {151, true, 0, 11.498667},
          {82, true, 0, 209.921530},
          {28, false, 0, 0.0},
          {27, false, 0, 0.45}},
         nullptr},
        // Item 1, concrete-backed wall (Wc = 0.8, Ww = 0.8 x 23 x 0.8 = 14.72
        // at Xw = (0.8 tan 6 + 0.8) / 2 - 0.2 tan 6 / 2 = 0.431531,
        // Mr = 6.352140), retained soil of 1e-12 kN/m3 (nothing here moves
        // by 1e-10). The inertia moment is
        // kh (facing 5.1744 x 0.4 + fill 0.1 x 0.8 x 23 = 1.84 x 0.4) =
        // kh x 2.80576; kh = 0.2: Mo = 0.561152, FSot = 6.352140 / 0.561152 =
        // 11.319821; e = 0.4 - (6.352140 - 0.561152) / 14.72 = 0.006590469
        // in front; B' = 0.786819; Qa = 14.72 / 0.786819 = 18.708240;
        // Qult(B') = 250.043033; 13.365396.
        {"concrete-backed wall, seismic resultant in front of the centre",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             f.Seismic(0.4, 0.0);
             return f.Fill(6.0, 4);
         },
         {{"FSotseismic", true, 0, 0, 6.352140 / 0.561152, true},
          {"FSbcseismic", true, 0, 0, 250.043033 / 18.708240, true}},
         {{149, true, 0, 0.561152}, {153, true, 0, 0.006590469}, {152, true, 0, 0.786819}, {242, true, 0, 250.043033}},
         nullptr},
        // Item 1 and item 6: kh = 0.15, Mo = 0.420864, e = 0.4 - 5.931276 /
        // 14.72 = -0.002940 behind the centre: 0, B' = 0.8 (it was 0.80588,
        // wider than the base); Qa = 18.4; Qult(0.8) = 251.613132; 13.674627.
        {"concrete-backed wall, seismic resultant behind the centre",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             f.Seismic(0.3, 0.0);
             return f.Fill(6.0, 4);
         },
         {{"FSbcseismic", true, 0, 0, 251.613132 / 18.4, true}},
         {{153, true, 0, 0.0}, {152, true, 0, 0.8}, {151, true, 0, 18.4}},
         nullptr},
        // Item 2, concrete-backed wall without batter under a level retained
        // soil (28 deg, 18.5, delta = 28 deg), seismic on, no acceleration.
        // Ka = cos^2 28 / (cos 28 (1 + sqrt(sin 56 sin 28 / cos 28))^2) =
        // 0.779596 / (0.882948 x 1.663933^2) = 0.318906; ps = 0.5 x 0.318906
        // x 18.5 x 0.8^2 = 1.887926, psh = ps cos 28 = 1.666940, psv = ps
        // sin 28 = 0.886328. Mr = 14.72 x 0.4 + 0.886328 x 0.8 = 6.597062,
        // Mo = 1.666940 x 0.8 / 3 = 0.444517: 14.840959, static and seismic
        // alike (KaE = Ka, no inertia). N = 14.72 + 0.886328 = 15.606328,
        // e = 0.4 - 6.152545 / 15.606328 = 0.005766, B' = 0.788468,
        // Qa = 19.793229, Qult = 250.239451: 12.642679, again both.
        // Sliding: min(tan 40 N, tan 26 N + 5 x 0.8) = 11.611715 over psh:
        // 6.965888 (no inertia force). All pass: no failing 0.
        {"concrete-backed wall, seismic without acceleration",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.0, 0.0);
             return f.Fill(0.0, 4);
         },
         {{"FSot", false, 0, 0, 14.840959, true},
          {"FSotseismic", true, 0, 0, 14.840959, true},
          {"FSbc", false, 0, 0, 12.642679, true},
          {"FSbcseismic", true, 0, 0, 12.642679, true},
          {"FSslseismic", true, 0, 0, 6.965888, true}},
         {{149, true, 0, 0.444517}, {153, true, 0, 0.005766}, {152, true, 0, 0.788468}},
         nullptr,
         nullptr,
         "PASS"},
        // Item 2: A = 0.001, kh = 0.0005, theta = 0.028648 deg,
        // KaE = cos^2(28 - theta) / (cos theta cos(28 + theta) (1 +
        // sqrt(sin 56 sin(28 - theta) / cos(28 + theta)))^2) = 0.319247;
        // PdynH = 0.5 cos 28 (KaE - Ka) 18.5 x 0.64 = 0.001779, PDynV =
        // 0.5 sin 28 (KaE - Ka) 18.5 x 0.64 = 0.000946; Mr = 6.597062 + 0.8 x
        // PDynV / 2 = 6.597440; Mo = 0.444517 + 0.4 x PdynH / 2 + 0.0005 x
        // 2.80576 = 0.446276: 14.783320, next to 14.840959 at A = 0.
        // Ns = 15.606801, e = 0.005866, B' = 0.788267, Qa = 19.798871,
        // Qult = 250.215534: 12.637869, next to 12.642679.
        {"concrete-backed wall, seismic with a thousandth of g",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.001, 0.0);
             return f.Fill(0.0, 4);
         },
         {{"FSotseismic", true, 0, 0, 14.783320, true}, {"FSbcseismic", true, 0, 0, 12.637869, true}},
         {{149, true, 0, 0.446276}, {152, true, 0, 0.788267}},
         nullptr,
         nullptr,
         "PASS"},
        // Item 6: the joint under the top course of a wall whose coping
        // (0.4 m, outside the design height) leaves Ht = 1.0 - 0.4 = 0.6,
        // while the courses below sum to 0.2 + 0.2 + 0.2 = 0.6 + 1e-16: the
        // depth is the rounding of two sums, no height; nothing above the
        // joint pushes on it, no demand, +infinity (it was -1e16 and more).
        {"top joint of a gravity wall at a rounding remainder",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->SetCopingInHeight(false);
             f.Wall->WallSRWUnit()->SetCopingHeight(0.4);
             f.Seismic(0.3, 0.05);
             TWallPanel& p = f.ConventionalPanel();
             p.SetTop(1.0);
             p.SetTotalCourses(5);
             return p;
         },
         {{"FSsc", false, 0, 4, kInf, true}, {"FSscseismic", true, 0, 4, kInf, true}},
         {},
         nullptr},
        // Item 6: the trial wedge's inertia behind a 25 deg slope shared by
        // anchorage length. The top layer, 0.5 m long at 2.2 m, ends in
        // front of the plane (Le = 0.5 - 0.3 - 2.2 cot(alpha_i) < 0): it
        // takes no share and no negative length is printed; its pullout
        // has no capacity and fails with 0. The other two share Pi in
        // proportion to their Le.
        // No layer carries less than the Mononobe-Okabe increment with the
        // slope at the limit bint max = phi_i - theta_i: kh = (1.45 - 0.3)
        // 0.3 = 0.345, theta_i = 19.034434 deg, limit 14.965566 deg; there
        // KaE = cos^2(34 - theta_i) / (cos theta_i cos(delta_i + theta_i))
        // = 1.322344 (delta_i = 22.666667 deg, the root 0), Ka = 0.308882,
        // Kdyn = cos delta_i (KaE - Ka) = 0.935185. The top layer (Ac =
        // 3.0 - (1.2 + 2.2) / 2 = 1.3) carries 0.5 x 0.935185 x 1.3 x 20.5
        // x 3.0 = 37.384018, the middle one (Ac = 0.9) 25.881243, above its
        // share of Pi; the bottom one its share (Ac 0.8 gives only
        // 23.005549).
        {"a short top layer takes no share of the wedge's inertia",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.3, 0.05);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(25.0);
             p.SetUpperSlopeCrest(0.0);
             p.Layers()[2]->SetWidth(0.5);
             return p;
         },
         {{"FSposeismic", true, 3, -1, 0.0, false},
          {"FSpo", false, 3, -1, 0.0, false},
          {"La", false, 0, 0, 0.0, false}},
         {{196, true, 3, 37.384018}, {196, true, 2, 25.881243}, {94, false, 3, 0.0}},
         [](NCMA3Statics& f, TWallPanel& p) {
             const double Pi = f.Line(p, 223, true, 1);
             const double F1 = f.Line(p, 196, true, 1), F2 = f.Line(p, 196, true, 2);
             const double Le1 = f.Line(p, 94, false, 1), Le2 = f.Line(p, 94, false, 2);
             EXPECT_GT(Pi, 0.0);
             EXPECT_TRUE(Near(F1, Pi * Le1 / (Le1 + Le2), 1e-12));
             EXPECT_GT(F2, Pi * Le2 / (Le1 + Le2));
         }},
        // Item 6: next to nothing pushing on the facing above the top layer
        // (a nearly weightless fill, no surcharge, no acceleration): both
        // crest toppling checks pass on a vast ratio.
        {"crest toppling with nothing pushing",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.0, 0.0);
             f.Wall->ReinforcedWallSoil()->SetUnitWeight(1e-12);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetDeadLoad(0.0);
             p.SetLiveLoad(0.0);
             return p;
         },
         {{"FSct", false, 0, -1, kVastRatio, true}, {"FSctseismic", true, 0, -1, kVastRatio, true}},
         {},
         nullptr},
        // Item 6: layers that leave a layer no height of wall (three on one
        // elevation: (E3 - E1) / 2 = 0; out of order; the top two above the
        // top: 3.0 - (2.9 + 3.2) / 2 = -0.05) are refused, naming them,
        // before the results of the last analysis go.
        {"three layers on one elevation",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             f.Engine->AnalyzePanel(p);
             p.Layers()[0]->SetElevation(1.2);
             p.Layers()[2]->SetElevation(1.2);
             return p;
         },
         {},
         {},
         nullptr,
         "Reinforcement layers 1, 2 and 3 are on one elevation"},
        {"layers out of order",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             f.Engine->AnalyzePanel(p);
             p.Layers()[2]->SetElevation(1.0);
             return p;
         },
         {},
         {},
         nullptr,
         "Reinforcement layer 3 lies below layer 2: the layers are out of order"},
        {"the top two layers above the top",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             f.Engine->AnalyzePanel(p);
             p.Layers()[1]->SetElevation(2.9);
             p.Layers()[2]->SetElevation(3.2);
             return p;
         },
         {},
         {},
         nullptr,
         "Reinforcement layers 2 and 3 lie at or above the top of the wall"},
        // Two layers on one elevation still share the wall: 2.2 and 2.2 over
        // 0.4 in a 3.0 m wall carry (0.4 + 2.2) / 2 = 1.3, (2.2 - 0.4) / 2 =
        // 0.9 and 3.0 - (2.2 + 2.2) / 2 = 0.8, 3.0 in all.
        {"two layers on one elevation share the wall",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.Layers()[1]->SetElevation(2.2);
             return p;
         },
         {},
         {{89, false, 1, 1.3}, {89, false, 2, 0.9}, {89, false, 3, 0.8}},
         nullptr},
        // Item 6, sweep: crest toppling leaves a dead load off the facing
        // above the top layer (2.2 m >= eqdinf = 3 - (2 x 0.5 - 0.5 tan 10)
        // = 2.088), but the reinforced mass still carries it under shaking:
        // the seismic external thrust keeps pqdh = cos 28 x 5 x Ka x hext
        // (it was 0 while the static checks counted it).
        {"the seismic pass keeps the dead load",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.2, 0.05);
             return f.ReinforcedPanel(0.0);
         },
         {},
         {},
         [](NCMA3Statics& f, TWallPanel& p) {
             const double pqdh = f.Line(p, 164, true) - f.Line(p, 131, true) - 0.5 * f.Line(p, 163, true);
             EXPECT_TRUE(
                 Near(pqdh, std::cos(28 * M_PI / 180) * 5.0 * f.Line(p, 35, false) * f.Line(p, 44, false), 1e-9));
             EXPECT_GT(pqdh, 0.0);
         }},
        // Item 6, sweep: a coverage of 0.8 puts the force of a metre of wall
        // on 0.8 m of reinforcement. The connection's demand is per metre of
        // reinforcement like its capacity, and so is every part of the
        // seismic demand (facing inertia, dynamic increment, static force):
        // each factor is 0.8 times the one at full coverage.
        {"coverage divides every layer demand",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.2, 0.05);
             return f.ReinforcedPanel(0.0);
         },
         {},
         {},
         [](NCMA3Statics& f, TWallPanel& p) {
             std::vector<TResultRow> rows;
             for (int layer = 1; layer <= 3; ++layer) {
                 rows.push_back({"FScs", false, layer, -1, 0, true});
                 rows.push_back({"FScsseismic", true, layer, -1, 0, true});
                 rows.push_back({"FStoseismic", true, layer, -1, 0, true});
             }
             std::vector<double> full;
             for (const TResultRow& row : rows) full.push_back(f.Result(p, row)->TestResult());
             auto rc = std::make_shared<TCriteria>(f.Std, ctFactor, atReinforced, false, "", "RC", "Coverage", 0.8,
                                                   ">=", mcnop);
             f.Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(f.Wall, rc, 0.8));
             f.Engine->AnalyzePanel(p);
             for (std::size_t i = 0; i < rows.size(); ++i)
                 EXPECT_TRUE(Near(f.Result(p, rows[i])->TestResult(), 0.8 * full[i], 1e-12))
                     << rows[i].Term << " " << rows[i].Layer;
         }},
        // Item 6, sweep: a dead load 2.0 m back lies beyond the 1.9 m zone
        // but inside the 2.17 m wedge: it loads no length of the zone, 0,
        // never 1.9 - 2.0 = -0.1 m and a negative weight.
        {"a dead load beyond the zone loads no length of it",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetDeadOffset(2.0);
             return p;
         },
         {},
         {{62, false, 0, 0.0}, {61, false, 0, 2.170763}, {45, false, 0, 1.9}},
         nullptr},
        // Item 6, sweep: a concrete-backed wall 0.4 m high has a reduced mass
        // 0.5 x 0.4 = 0.2 m wide, less than its 0.3 m units: no fill in it,
        // never -0.1 m of fill. kh = 0.2: Mo = 0.2 x 0.4 x 21.56 x 0.3 x 0.2 =
        // 0.103488 (it was 0.066688 with -0.92 kN of fill), Mr = 0.4 x 23 x
        // 0.8 x ((0.4 tan 6 + 0.8) / 2 - 0.2 tan 6 / 2) = 3.021357: 29.195237.
        {"a facing deeper than the reduced mass leaves it no fill",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             f.Seismic(0.4, 0.0);
             return f.Fill(6.0, 2);
         },
         {{"FSotseismic", true, 0, 0, 29.195237, true}},
         {{149, true, 0, 0.103488}, {148, true, 0, 3.021357}},
         nullptr},
        // Issue 71 item 5: the seismic internal sliding of a 0.8 m wall of
        // 0.45 m units takes a reduced mass 0.5 x 0.8 - 0.45 = -0.05 m wide:
        // no soil in it, never -0.05 x 0.4 x 20.5 = -0.41 kN. The unit weighs
        // 59.4 / (0.45 x 0.2 x 0.45) x 9.8 / 1000 = 14.373333 kN/m3; above
        // the layer at 0.4 (level, h = 0.8 - 0.4 = 0.4) the facing weighs
        // dWw = 0.4 x 14.373333 x 0.45 = 2.5872 and kh = 0.2 / 2 = 0.1:
        // dPIR = (2.5872 + 0) x 0.1 = 0.25872 (it was (2.5872 - 0.41) x 0.1 =
        // 0.21772).
        {"a reduced mass narrower than the units has no soil in it",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.2, 0.0);
             f.Wall->WallSRWUnit()->SetDepth(0.45);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetTop(0.8);
             p.SetTotalCourses(4);
             p.SetUpperSlopeAngle(0.0);
             p.SetUpperSlopeCrest(0.0);
             p.SetBottomLeftBase(0.2);
             p.SetBottomRightBase(0.2);
             p.ClearLayers();
             f.AddLayer(p, 2, 0.4, 1.2);
             return p;
         },
         {},
         {{205, true, 1, 0.0}, {204, true, 1, 2.5872}, {203, true, 1, 0.25872}},
         nullptr},
        // Past phi - beta < theta the trial wedge takes over, and it found
        // up to a third less thrust than the closed form at the switch, so a
        // little more shaking passed a wall that failed. It never takes less
        // than the closed form on the slope it reads, held at the steepest
        // the closed form covers. No batter, both fills phi 30 (delta_e =
        // 30), A 0.7 with no deflection: kh = 0.35, theta = atan 0.35 =
        // 19.290046 deg; an endless 15 deg slope is past phi - theta =
        // 10.709954, where the root vanishes: KaE = cos^2 10.709954 /
        // (cos 19.290046 x cos 49.290046) = 0.965464 / (0.943858 x
        // 0.652230) = 1.568298, and the increment there on the static
        // coefficient of 15 deg: Ka(15) = cos^2 30 / (cos 30 (1 +
        // sqrt(sin 60 sin 15 / (cos 30 cos 15)))^2) = 0.75 / 1.994652 =
        // 0.376005, Ka(10.709954) = 0.75 / 2.161490 = 0.346983: 1.568298 +
        // 0.376005 - 0.346983 = 1.597321. The endless slope's wedge runs
        // to OA = 3 Ht = 9 on Hb = 3 + 1.9 tan 15 = 3.509103: OB = 5.490897,
        // OC = 20.492305; its largest P, at a = 19.2 deg (below AChoriz =
        // atan(9 / 20.492305) = 23.71 deg), OD = 9 / tan 19.2 = 25.844480,
        // AREA = 0.5 x 25.844480 x 9 - 0.5 x 5.490897 x 20.492305 =
        // 60.039595, W = 1110.732512, P = W sin(19.2 + 19.290046 - 30) /
        // cos 19.290046 / sin(90 - 19.2 + 30 + 15) = 192.976002; KaE = P /
        // (0.5 x 18.5 x 3.509103^2) = 1.694218, above both.
        {"past the switch the wedge keeps the closed form at the limit",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.7, 0.0);
             f.Wall->RetainedWallSoil()->SetFrictionAngle(30);
             f.Wall->ReinforcedWallSoil()->SetFrictionAngle(30);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(15.0);
             p.SetUpperSlopeCrest(0.0);
             return p;
         },
         {},
         {{158, true, 0, 1.694218}, {221, true, 0, 192.976002}},
         nullptr},
        // The same wall behind a 15 deg slope cresting 0.01 m back (2.7 mm
        // high): the wedge's denominator takes the slope's angle for the wall
        // friction and found less than level ground; the crest over the
        // block leaves bext = 0, so the floor is level ground's Mononobe-
        // Okabe: root = sqrt(sin 60 x sin 10.709954 / cos 49.290046) =
        // sqrt(0.160940 / 0.652230) = 0.496743, KaEext = 0.965464 /
        // (0.943858 x 0.652230 x 1.496743^2) = 0.700059.
        {"a slope of a few millimetres never lowers the wedge below level ground",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.7, 0.0);
             f.Wall->RetainedWallSoil()->SetFrictionAngle(30);
             f.Wall->ReinforcedWallSoil()->SetFrictionAngle(30);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(15.0);
             p.SetUpperSlopeCrest(0.01);
             return p;
         },
         {},
         {{158, true, 0, 0.700059}},
         nullptr},
        // Issue 71 item 5: a gravity wall embedded its whole height (0.8 m
        // of 0.8) has an embedment ratio 0.8 / 0 with no bound because a
        // length is 0, not because a load is: it passes as the largest
        // number and prints "> 9,999", never "no load".
        {"an embedment of the whole height is no load-free ratio",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.Gravity(0.0, 4);
             p.SetBottomLeftBase(0.8);
             p.SetBottomRightBase(0.8);
             return p;
         },
         {{"Hemb", false, 0, -1, kUnboundedRatio, true}},
         {},
         [](NCMA3Statics& f, TWallPanel& p) {
             const TAnalysisResult* r = f.Result(p, {"Hemb", false, 0, -1, 0, true});
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(FormatCheckValue(mcnop, 2, true, r->TestResult(), r->Pass(), ">="), "> 9,999");
         }},
        // Offsets count from the back of the 0.3 m units at the top. The
        // reinforced example without batter (tan w = 0), coping in the
        // height (Ht 3.0), slope 10 deg (tan 10 = 0.176327), live 10 kPa at
        // 1.0 and dead 5 kPa at 0.5. The 1:2 line leaves each load's front
        // edge, 0.3 + offset behind the face, at the slope's height there:
        // eqlinf = 3.0 - (2 x 1.3 - 0.176327 x 1.0) = 0.576327,
        // eqdinf = 3.0 - (2 x 0.8 - 0.176327 x 0.5) = 1.488164.
        {"the 1:2 line leaves each load's front edge",
         [](NCMA3Statics& f) -> TWallPanel& { return f.ReinforcedPanel(0.0); },
         {},
         {{124, false, 0, 0.576327}, {125, false, 0, 1.488164}},
         nullptr},
        // A dead load of 50 kPa at 1.6 holds each layer down only over the
        // part of its anchorage it covers. The layers end 2.2 - 0.3 = 1.9
        // (bottom two) and 2.0 - 0.3 = 1.7 (top) behind the units, so the
        // load covers the last 0.3, 0.3 and 0.1 m of them (every anchorage
        // is longer): AC = 2 Ci tan 34 (Le d gamma + 50 x covered), with
        // Ci 0.85, gamma 20.5, Le and d as recorded (lines 94, 95).
        {"the dead load holds down only the anchorage it covers",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetDeadLoad(50.0);
             p.SetDeadOffset(1.6);
             return p;
         },
         {},
         {},
         [](NCMA3Statics& f, TWallPanel& p) {
             const double covered[] = {0.3, 0.3, 0.1};
             for (int layer = 1; layer <= 3; ++layer) {
                 const double le = f.Line(p, 94, false, layer), d = f.Line(p, 95, false, layer);
                 ASSERT_GT(le, covered[layer - 1]) << layer;
                 const double ac = 2 * 0.85 * std::tan(34 * M_PI / 180) * (le * d * 20.5 + 50.0 * covered[layer - 1]);
                 EXPECT_TRUE(Near(f.Line(p, 93, false, layer), ac, 1e-9)) << layer;
             }
         }},
        // Bearing: live 20 kPa at 0 covers the whole zone, 1.9 m (2.2 -
        // 0.3); dead 1 kPa at 1.8 its last 0.1 m (line 62). Each weighs over
        // its own part: Qa B = wri + Wrbeta + 20 x 1.9 + 1 x 0.1 + Pav, and
        // the resultant's N counts the dead load over 0.1 m only (the live
        // load holds nothing back): e = 2.2 / 2 - (Mr - Mo) / (wri + Wrbeta
        // + 1 x 0.1 + psv + pqdv).
        {"each load bears over its own cover",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetLiveLoad(20.0);
             p.SetLiveOffset(0.0);
             p.SetDeadLoad(1.0);
             p.SetDeadOffset(1.8);
             return p;
         },
         {},
         {{45, false, 0, 1.9}, {62, false, 0, 0.1}},
         [](NCMA3Statics& f, TWallPanel& p) {
             const double base = f.Line(p, 63, false) + f.Line(p, 67, false);
             EXPECT_TRUE(Near(f.Line(p, 81, false) * f.Line(p, 79, false),
                              base + 20.0 * 1.9 + 1.0 * 0.1 + f.Line(p, 57, false), 1e-9));
             const double n = base + 1.0 * 0.1 + f.Line(p, 54, false) + f.Line(p, 55, false);
             EXPECT_TRUE(Near(f.Line(p, 80, false), 1.1 - (f.Line(p, 70, false) - f.Line(p, 77, false)) / n, 1e-9));
         }},
        // A dead load of 100 kPa at 2.0 lies beyond the 1.9 m zone (inside
        // the wedge): it weighs nothing on the base, neither in the
        // pressure nor in N, where it stood at the toe before.
        {"a dead load off the block weighs nothing on its base",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetDeadLoad(100.0);
             p.SetDeadOffset(2.0);
             return p;
         },
         {},
         {{62, false, 0, 0.0}},
         [](NCMA3Statics& f, TWallPanel& p) {
             const double base = f.Line(p, 63, false) + f.Line(p, 67, false);
             // The live load, 10 kPa at 1.0, covers 1.9 - 1.0 = 0.9 m.
             EXPECT_TRUE(
                 Near(f.Line(p, 81, false) * f.Line(p, 79, false), base + 10.0 * 0.9 + f.Line(p, 57, false), 1e-9));
             const double n = base + f.Line(p, 54, false) + f.Line(p, 55, false);
             EXPECT_TRUE(Near(f.Line(p, 80, false), 1.1 - (f.Line(p, 70, false) - f.Line(p, 77, false)) / n, 1e-9));
         }},
        // The endless slope over a battered block reaches the back of the
        // zone at hbeta, as a crest beyond reach does: batter 10, 26 deg,
        // tan 10 = 0.176327, tan 26 = 0.487733; sbu = 0.2 tan 10 =
        // 0.035265, L' = 2.2 - 0.3 + 0.035265 = 1.935265, L'' = tan 26 x
        // 1.935265 x tan 10 / (1 - tan 10 tan 26) = 0.166439 / 0.914 =
        // 0.182094: Lbeta = 2.117359 (with the batter over 2 Ht tan 26 it
        // was 1.935265 + 0.176327 x 2.926396 = 2.451268), and the dead
        // load at 0.5 covers 1.617359 of it.
        {"an endless slope over a battered block counts the zone a crest beyond reach does",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(10.0);
             p.SetUpperSlopeAngle(26.0);
             p.SetUpperSlopeCrest(0.0);
             return p;
         },
         {},
         {{45, false, 0, 2.117359}, {62, false, 0, 1.617359}},
         nullptr},
        // Guards the endless slope's fill over a long anchorage, held to the
        // slope's height 2 Ht back (2 x 3 tan 10 = 1.057962), less than a
        // crest beyond the anchorage gives: the top layer (2.2 m up) 12 m
        // long under an endless 10 deg slope. The internal plane on bint =
        // 10 deg, phi_i 34, delta_i 22.666667, no batter: t = tan 24 =
        // 0.445229, k = cot 34 = 1.482561, g = tan 22.666667 = 0.417626,
        // alpha_i = 34 + atan((-t + sqrt(t (t + k)(1 + g k))) / (1 + g (t +
        // k))) = 34 + atan(0.733641 / 1.805094) = 56.118195 deg, cot
        // 0.671511. Le = 12 - (2.2 x 0.671511 + 0.3) = 10.222675; its middle
        // stands 10.222675 / 2 + 2.2 x 0.671511 = 6.588662 back, where the
        // slope is 6.588662 tan 10 = 1.161759 high: d = 3.0 - 2.2 + 1.161759
        // = 1.961759 (1.857962 held at 2 Ht).
        {"an endless slope stands over an anchorage beyond 2 Ht",
         [](NCMA3Statics& f) -> TWallPanel& {
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeCrest(0.0);
             p.Layers()[2]->SetWidth(12.0);
             return p;
         },
         {},
         {{94, false, 3, 10.222675}, {95, false, 3, 1.961759}},
         nullptr},
        // The slope over the reduced mass (half = 0.5 x 3.0 - 0.3 = 1.2
        // wide, its back battered 10 deg) with the crest 1.25 back, behind
        // the mass's base but short of h': tan 20 = 0.363970, LD'5 =
        // 0.363970 x 1.2 x 0.176327 / (1 - 0.176327 x 0.363970) = 0.082295,
        // h' = 0.363970 x 1.282295 = 0.466717 > hs = 1.25 x 0.363970 =
        // 0.454963. Over the mass: 20.5 (1.2 hs + hs^2 tan 10 / 2 - 1.25 hs
        // / 2) = 20.5 (0.545955 + 0.018249 - 0.284352) = 5.736980: the
        // crest's triangle 5.829211, the level piece 20.5 hs (1.2 - 1.25) =
        // -0.466337 and the batter's wedge 0.374106; at h' the single
        // triangle weighs 0.466717 x 1.2 / 2 x 20.5 = 5.740621, no less
        // (the piece held at 0 gave 6.203317). About the top: 5.829211 (3 +
        // hs / 3) - 0.466337 (3 + hs / 2) + 0.374106 (3 + 2 hs / 3) =
        // 18.102350.
        {"the slope over the reduced mass is the soil's when the crest nears h'",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.3, 0.05);
             TWallPanel& p = f.ReinforcedPanel(10.0);
             p.SetUpperSlopeAngle(20.0);
             p.SetUpperSlopeCrest(1.25);
             return p;
         },
         {},
         {{175, true, 0, -0.466337}, {174, true, 0, 5.736980}, {184, true, 0, 18.102350}},
         nullptr},
        // The trial wedge stands on the back of the zone, where its thrust
        // is applied: a 2:1 slope (26.565051 deg) cresting 3.0 back of a
        // vertical wall, A 0.38 without deflection: kh = 0.19, theta =
        // 10.758 deg, phi_r - beta = 1.435 deg below it. hbeta = 0.5 x 1.9 =
        // 0.95, hs = 1.5: Hb = hext = 3.95 (from the face it was 3 + 0.5 x
        // 2.2 = 4.1); OA = min(9, 3 + 1.5) = 4.5, OB = 0.55, OC = 1.1,
        // AChoriz = atan(4.5 / 1.1) = 76.263732 deg. The largest P is at a
        // = 40.5 deg: OD = 4.5 / tan 40.5 = 5.268823, AREA = 0.5 x 5.268823
        // x 4.5 - 0.5 x 0.55 x 1.1 = 11.552352, W = 18.5 AREA = 213.718509,
        // P = W sin(40.5 + 10.758 - 28) / cos 10.758 / sin(90 - 40.5 + 28 +
        // 26.565) = 88.556002; KaE = P / (0.5 x 18.5 x 3.95^2) = 0.613595,
        // above the closed form on level ground (0.488399) and on bext =
        // atan(0.55 / 3.95) = 7.927 deg (0.593127). Applied over hext: PaEH
        // = cos 28 x P = 78.190309, the wedge's own thrust.
        {"the trial wedge's thrust is the one applied",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.38, 0.0);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(std::atan(0.5) * 180 / std::numbers::pi);
             p.SetUpperSlopeCrest(3.0);
             return p;
         },
         {},
         {{213, true, 0, 4.5},
          {215, true, 0, 0.55},
          {214, true, 0, 1.1},
          {216, true, 0, 76.263732},
          {217, true, 0, 40.5},
          {221, true, 0, 88.556002},
          {158, true, 0, 0.613595},
          {162, true, 0, 78.190309}},
         nullptr},
        // Past phi_r - theta_e the increment on the static coefficient
        // never falls below the one at the limit: a vertical wall behind a
        // 24 deg slope cresting 6.0 back (hs = 6 tan 24 = 2.671372 above
        // hbetamax = tan 24 (1.9 + 3 + 0.845933) = 2.558255: bext = 24), A
        // 0.3 without deflection: kh = 0.15, theta = 8.530766, the limit
        // 19.469234 deg. KaE there = cos^2 19.469234 / (cos 8.530766 cos
        // 36.530766) = 0.888911 / (0.988936 x 0.803537) = 1.118623; Ka(24)
        // = cos^2 28 / (cos 28 (1 + sqrt(sin 56 sin 4 / (cos 28 cos
        // 24)))^2) = 0.779596 / 1.419089 = 0.549364, Ka(19.469234) =
        // 0.779596 / 1.692120 = 0.460722: KaE = 1.118623 + 0.549364 -
        // 0.460722 = 1.207265 (the wedge finds 0.756).
        {"past the limit the seismic increment holds while the static thrust rises",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.3, 0.0);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(24.0);
             p.SetUpperSlopeCrest(6.0);
             return p;
         },
         {},
         {{158, true, 0, 1.207265}},
         nullptr},
        // The units above the top layer carry the internal increment at
        // the limit too: the wall of the short top layer's row (endless 25
        // deg, A 0.3, kh 0.345, the limit 14.965566 deg) pushes on the 0.8
        // m above the top layer with 0.5 x 0.935185 x 20.5 x 0.8^2 =
        // 6.134814.
        {"crest toppling past the internal limit carries the increment at the limit",
         [](NCMA3Statics& f) -> TWallPanel& {
             f.Seismic(0.3, 0.05);
             TWallPanel& p = f.ReinforcedPanel(0.0);
             p.SetUpperSlopeAngle(25.0);
             p.SetUpperSlopeCrest(0.0);
             return p;
         },
         {},
         {{208, true, 0, 6.134814}},
         nullptr},
    };
}

TEST_P(NCMA3Statics, TheVerdictFollowsTheStatics) {
    const TStaticsCase& c = GetParam();
    Engine->SetIncludeDetailedCalcs(true);
    TWallPanel& panel = c.Build(*this);
    if (c.Refusal) {
        const std::size_t kept = panel.AnalysisResults().size();
        ASSERT_GT(kept, 0u);
        try {
            Engine->AnalyzePanel(panel);
            ADD_FAILURE() << "no refusal";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Refusal);
        }
        EXPECT_EQ(panel.AnalysisResults().size(), kept);
        return;
    }
    Engine->AnalyzePanel(panel);
    for (const TResultRow& row : c.Results) {
        SCOPED_TRACE(std::string(row.Term) + (row.Seismic ? " seismic" : "") + " layer " + std::to_string(row.Layer));
        const TAnalysisResult* r = Result(panel, row);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(Agrees(r->TestResult(), row.Value));
        EXPECT_EQ(r->Pass(), row.Pass);
    }
    for (const TLineRow& row : c.Lines) {
        SCOPED_TRACE("line " + std::to_string(row.Eq) + (row.Seismic ? " seismic" : ""));
        EXPECT_TRUE(Agrees(Line(panel, row.Eq, row.Seismic, row.Layer), row.Value));
    }
    for (const auto& line : panel.CalcDetails()) EXPECT_FALSE(std::isnan(line->Value())) << line->EqNumber();
    for (const auto& r : panel.AnalysisResults()) {
        EXPECT_FALSE(std::isnan(r->TestResult())) << r->WallCriteria()->Criteria()->Term();
        EXPECT_FALSE(r->TestResult() < 0) << r->WallCriteria()->Criteria()->Term();
    }
    if (c.Status) {
        EXPECT_EQ(panel.Status(), c.Status);
    }
    if (c.Also) c.Also(*this, panel);
}

INSTANTIATE_TEST_SUITE_P(Issue65, NCMA3Statics, testing::ValuesIn(NCMA3Statics::Cases()),
                         [](const testing::TestParamInfo<TStaticsCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace ncma3_statics_test
} // namespace kelto::test
