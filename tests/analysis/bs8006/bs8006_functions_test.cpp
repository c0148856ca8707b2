// The BS 8006 engine's class functions, coefficients, failure planes and
// result predicates. Expected values are worked out by hand from the
// formulas (reference/bs8006_reference.py holds the same arithmetic).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "tests/analysis/bs8006/bs8006_fixture.h"

namespace kelto::test {
namespace bs8006_functions_test {

// Degrees-to-radians factor; dividing a plane angle by it turns the engine's radians into degrees.
constexpr double kRad = std::numbers::pi / 180;

using BS8006FunctionsTest = BS8006Fixture;

TEST_F(BS8006FunctionsTest, DesignStrengthDividesByEveryReductionFactor) {
    struct TCase {
        double rfw, rfd, rfid, rfcr, fs, expected;
    };
    // First row: 1.05 × 1.1 × 1.15 × 1.6 × 1.0 = 2.1252, and Tult 40 / 2.1252 = 18.8218; last row:
    // 2 × 1.25 = 2.5, so 40 / 2.5 = 16.
    const TCase cases[] = {
        {1.05, 1.1, 1.15, 1.6, 1.0, 18.82175795219273}, // 40 / 2.1252
        {1, 1, 1, 1, 1, 40},
        {1.05, 1.1, 1.15, 0, 1.0, 40}, // a zero factor: Tult
        {2, 1, 1, 1, 1.25, 16},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each row resets all five factors on the fixture's product, so no row leans on the one
        // before.
        Rein->SetbsRFw(c.rfw);
        Rein->SetDurability(c.rfd);
        Rein->SetInstallDamage(c.rfid);
        Rein->SetCreep(c.rfcr);
        Rein->Setbsfs(c.fs);
        EXPECT_NEAR(Engine->CalculateLTDS(*Rein, false), c.expected, 1e-9);
        EXPECT_NEAR(Engine->CalculateLTDS(*Rein, true), c.expected, 1e-9); // no-creep is ignored
    }
}

TEST_F(BS8006FunctionsTest, ConnectionCapacityIsBilinearInTheFacingLoad) {
    // N = (3.0 - E) * 0.3 * 14.5185 kN/m³: 11.324 at the bottom layer (above
    // N1 = 10), 3.484 at the top one (below).
    EXPECT_NEAR(Engine->CalcTConn(*Panel->Layers()[0]), 14.397333333333334, 1e-9);
    // The numbers fit a line from the minimum 8 at no load up to c = 14 at N1 = 10, then on to 20
    // at N2 = 30. For the top layer this gives 8 + 6 × 3.484 / 10 = 10.091; for the bottom layer,
    // 14 + 6 × 1.324 / 20 = 14.397.
    EXPECT_NEAR(Engine->CalcTConn(*Panel->Layers()[2]), 10.090666666666667, 1e-9);

    // At N = N1 exactly the first branch applies and gives c.
    TLayer& bottom = *Panel->Layers()[0];
    const TWallSRWUnit& unit = *Wall->WallSRWUnit();
    // N1 is set to the bottom layer's facing load, using the same terms as the comment above, so N
    // equals N1 exactly.
    Rein->SetLoadIP1((Panel->Height() - unit.CopingHeight() - bottom.Elevation()) * unit.Depth() * unit.Weight());
    Rein->SetMinConnectCapacity(2.0); // a steep first branch shows a wrong side
    EXPECT_NEAR(Engine->CalcTConn(bottom), 14.0, 1e-9);

    // N1 = N2: flat beyond N1.
    Rein->SetLoadIP1(5.0);
    Rein->SetLoadIP2(5.0);
    EXPECT_NEAR(Engine->CalcTConn(bottom), 14.0, 1e-9);
}

TEST_F(BS8006FunctionsTest, SeismicCoefficients) {
    struct TCase {
        double accel, deflect, khExt, khInt;
    };
    // External values: zero deflection gives half the acceleration (0.3 gives 0.15), and zero
    // acceleration gives zero for both. Internal values fit (1.45 − A) × A, so 1.05 × 0.4 = 0.42.
    const TCase cases[] = {
        {0.3, 0.0, 0.15, 0.345},
        {0.4, 1 / 39.37, 0.235400135715047, 0.42},
        {0.3, 0.05, 0.13870733681647895, 0.345},
        {0.0, 0.05, 0.0, 0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.accel);
        Wall->SetSeismicPeakAccel(c.accel);
        Wall->SetSeismicDeflectAmount(c.deflect);
        EXPECT_NEAR(Engine->GetkhExt(*Wall), c.khExt, 1e-12);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), c.khInt, 1e-12);
    }
}

TEST_F(BS8006FunctionsTest, FailurePlanesOfTheFixturePanel) {
    // Planes come back in radians; these three are about 54.8°, 52.3° and 54.5°.
    EXPECT_NEAR(Engine->CriticalFailurePlane(cfpInternal, *Panel), 0.9563905938310806, 1e-12);
    EXPECT_NEAR(Engine->CriticalFailurePlane(cfpConventional, *Panel), 0.9128883559499543, 1e-12);
    // The crest is lower than the reinforced zone is long: level external plane.
    EXPECT_NEAR(Engine->CriticalFailurePlane(cfpExternal, *Panel), 0.9505380420554799, 1e-12);

    // A crest exactly as far back as the reinforced zone reaches behind the
    // facing units, where the slope starts (hs = hh): still the level plane.
    Panel->SetUpperSlopeCrest(2.4 - 0.3);
    EXPECT_NEAR(Engine->CriticalFailurePlane(cfpExternal, *Panel), 0.9505380420554799, 1e-12);

    // φ = 30°, δ = 20° (2/3 φ), level, no batter: 55.98°.
    Wall->ReinforcedWallSoil()->SetFrictionAngle(30);
    Wall->WallSRWUnit()->SetBatter(0);
    Panel->SetUpperSlopeAngle(0);
    EXPECT_NEAR(Engine->CriticalFailurePlane(cfpInternal, *Panel) / kRad, 55.98396674383538, 1e-9);
}

TEST_F(BS8006FunctionsTest, TheExternalPlaneWarnsWhenTheSlopeIsSteeperThanTheFill) {
    // 35° is steeper than the reinforced fill's 32°, and a zero crest starts the slope at the
    // facing.
    Panel->SetUpperSlopeAngle(35);
    Panel->SetUpperSlopeCrest(0);
    // FAIL returns from the test if nothing is thrown, so the NaN check below runs only after the
    // expected exception.
    try {
        Engine->CriticalFailurePlane(cfpExternal, *Panel);
        FAIL() << "no warning";
    } catch (const TInputRefused& e) {
        EXPECT_STREQ(e.what(), "Slope angle (β) exceeds Soil Friction Angle (φ)");
    }
    // The internal plane has no test: NaN.
    EXPECT_TRUE(std::isnan(Engine->CriticalFailurePlane(cfpInternal, *Panel)));
}

TEST_F(BS8006FunctionsTest, TheInternalPlaneDependsOnlyOnThePanelAsked) {
    // This is measured before any other panel is analysed, so fresh holds the value before any
    // earlier engine work.
    const double fresh = Engine->CriticalFailurePlane(cfpInternal, *Panel);
    // A taller panel (top 5.1) with a 25° slope from the facing and one 4.0 m layer, analysed in
    // full by the same engine.
    TWallPanel* other = Wall->AddPanel();
    other->SetTop(5.1);
    other->SetUpperSlopeAngle(25);
    other->SetUpperSlopeCrest(0);
    TLayer* layer = other->AddLayer();
    layer->SetElevation(0.4);
    layer->SetWidth(4.0);
    layer->SetWallReinforcement(Rein);
    Engine->AnalyzePanel(*other);
    // The check uses exact equality, so any value left in the engine by AnalyzePanel that fed into
    // the fixture panel's plane would fail it.
    EXPECT_EQ(Engine->CriticalFailurePlane(cfpInternal, *Panel), fresh);
}

TEST_F(BS8006FunctionsTest, PredicatesOverEveryRegisteredTerm) {
    // Each predicate gets one bit, so a term's nine answers compare as a single number and a
    // mismatch shows which bits differ.
    constexpr unsigned Emp = 1, Crest = 2, Ext = 4, Int = 8, IntSl = 16, Po = 32, Geo = 64, Conn = 128, Tens = 256;
    // Every term that answers anything; all other registered terms answer nothing.
    const std::map<std::string, unsigned> answers = {
        {"CDRslding1cA", Ext},
        {"CDRslding1cB", Ext},
        {"CDRslding1cC", Ext},
        {"CDRotcA", Ext},
        {"CDRotcB", Ext},
        {"CDRbcAstc", Ext},
        {"CDRbcBstc", Ext},
        {"CDRbcAltc", Ext},
        {"CDRbcBltc", Ext},
        {"CDRsl1csA", Ext},
        {"CDRsl1csB", Ext},
        {"CDRsl1cs C", Ext},
        {"CDRotcs", Ext},
        {"CDRbccseisst", Ext},
        {"CDRbccseislt", Ext},
        {"CDRsl1A", Ext},
        {"CDRsl1B", Ext},
        {"CDRsl1C", Ext},
        {"CDRsl2A", Ext},
        {"CDRsl2B", Ext},
        {"CDRsl2C", Ext},
        {"CDRsl3A", Ext},
        {"CDRsl3B", Ext},
        {"CDRsl3C", Ext},
        {"CDRsl4A", Ext},
        {"CDRsl4B", Ext},
        {"CDRsl4C", Ext},
        {"CDRbcstA", Ext},
        {"CDRbcstB", Ext},
        {"CDRbcltA", Ext},
        {"CDRbcltB", Ext},
        {"CDRotA", Ext},
        {"CDRotB", Ext},
        {"CDRotC", Ext},
        {"CDRtoA", Geo | Tens},
        {"CDRtoB", Geo | Tens},
        {"CDRpoA", Int | Po},
        {"CDRpoB", Int | Po},
        {"CDRintslA", Int | IntSl},
        {"CDRintslB", Int | IntSl},
        {"CDRcsA", Geo | Conn},
        {"CDRcsB", Geo | Conn},
        {"CDRctA", Crest},
        {"CDRctB", Crest},
        {"CDRslAseis", Ext},
        {"CDRslBseis", Ext},
        {"CDRbcseis", Ext},
        {"CDRotseis", Ext},
        {"CDRtoAseis", Geo | Tens},
        {"CDRtoBseis", Geo | Tens},
        {"CDRpoAseis", Int | Po},
        {"CDRpoBseis", Int | Po},
        {"CDRintslAseis", Int | IntSl},
        {"CDRintslBseis", Int | IntSl},
        {"CDRcsAseis", Geo | Conn},
        {"CDRcsBseis", Geo | Conn},
        // Conventional internal sliding is none of the kinds.
        {"CDRisAci", 0},
        {"CDRisBci", 0},
        {"CDRiscseisi", 0},
    };
    const std::set<std::string> empirical = {"MinHemb", "Hemb",   "HembAbut", "Hemb18",  "Hemb26",  "Hemb34",
                                             "HembF",   "HembFA", "HembF18",  "HembF26", "HembF34", "L/H Ratio",
                                             "L",       "La",     "Rs",       "RsTop",   "RsBottom"};
    int checked = 0;
    for (const auto& wc : Wall->WallCriterias()) {
        const std::string& term = wc->Criteria()->Term();
        SCOPED_TRACE(term);
        unsigned expected = 0;
        // A term missing from both tables is expected to answer every predicate with false.
        if (auto it = answers.find(term); it != answers.end()) expected = it->second;
        if (empirical.count(term)) expected |= Emp;
        // A bare non-seismic result for this panel and criterion; the predicates are asked about
        // it without running any analysis.
        TAnalysisResult tr(Panel, wc, false);
        const unsigned got = (Engine->IsEmpirical(tr) ? Emp : 0u) | (Engine->IsCrestToppling(tr) ? Crest : 0u) |
                             (Engine->IsExternal(tr) ? Ext : 0u) | (Engine->IsInternal(tr) ? Int : 0u) |
                             (Engine->IsInternalSliding(tr) ? IntSl : 0u) | (Engine->IsPullout(tr) ? Po : 0u) |
                             (Engine->IsGeoInternal(tr) ? Geo : 0u) | (Engine->IsConnectionStrength(tr) ? Conn : 0u) |
                             (Engine->IsTensileOverstress(tr) ? Tens : 0u);
        EXPECT_EQ(got, expected);
        ++checked;
    }
    // The count pins how many criteria the wall has, so a term added to or dropped from the wall
    // fails here even if it answers nothing.
    EXPECT_EQ(checked, 146);
}

} // namespace bs8006_functions_test
} // namespace kelto::test
