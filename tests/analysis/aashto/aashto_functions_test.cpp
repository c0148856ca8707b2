/*
 * Checks single engine routines against hand-worked values on the fixture's defaults: long-term
 * design strength, connection capacity per layer, the seismic horizontal coefficients, critical
 * failure plane angles and the result classification predicates. Each table test loops over its
 * cases, setting or resetting only the inputs a case depends on before calling the engine. Inputs
 * a case leaves changed carry into the next one, so every case sets batter, curve points or
 * accelerations itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_functions_test {

using namespace aashto;

// Degrees to radians, so expected angles are written as in the hand work: 62 * kDeg = 1.0821 rad.
constexpr double kDeg = std::numbers::pi / 180;

using AASHTOFunctions = AASHTOFixture;

// All three factors multiply: 1.5 x 1.1 x 1.2 = 1.98, so 50 / 1.98 = 25.2525; a zero factor
// anywhere leaves Tult undivided at 50.
TEST_F(AASHTOFunctions, LongTermDesignStrengthDividesByEveryFactorUnlessOneIsZero) {
    struct TCase {
        double tult, creep, durability, damage, expected;
    };
    const TCase cases[] = {
        {50, 1.5, 1.1, 1.2, 50 / 1.98},
        {50, 0, 1.1, 1.2, 50},
        {50, 1.5, 0, 1.2, 50},
        {50, 1.5, 1.1, 0, 50},
    };
    for (const TCase& c : cases) {
        Rein->SetTult(c.tult);
        Rein->SetCreep(c.creep);
        Rein->SetDurability(c.durability);
        Rein->SetInstallDamage(c.damage);
        EXPECT_TRUE(Near(Engine->CalculateLTDS(*Rein, false), c.expected));
        // The flag passed as the second argument makes no difference for any of these inputs.
        EXPECT_EQ(Engine->CalculateLTDS(*Rein, true), Engine->CalculateLTDS(*Rein, false));
    }
}

TEST_F(AASHTOFunctions, ConnectionCapacityFollowsTheCurveOfTheFacingLoad) {
    // Worked in reference/aashto_class_functions.py (facing 21.596 kN/m3,
    // 0.3 m deep, design height 4.0 m; curve 10/20/26 kN/m at 15 and 60 kN/m).
    struct TCase {
        const char* name;
        double batter;
        int layer;
        std::function<void(TWallReinforcement&)> change;
        double expected;
    };
    const TCase cases[] = {
        {"first segment", 0, 4, {}, 13.455407407407407},
        {"second segment", 0, 0, {}, 21.282637037037038},
        {"third segment", 0, 0, [](TWallReinforcement& r) { r.SetLoadIP2(20); }, 26},
        {"capped", 0, 3, [](TWallReinforcement& r) { r.SetMaxConnectCapacity(15); }, 15},
        {"hinge height of a 12 degree batter", 12, 1, {}, 12.640747741119007},
        {"above the hinge no facing load bears", 12, 4, {}, 10},
        {"no first segment", 12, 4, [](TWallReinforcement& r) { r.SetLoadIP1(0); }, 10},
        {"9 degrees keeps the wall height", 9, 1, {}, 20.764325925925927},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The curve points and the cap are restored first because earlier cases' change functions
        // alter them.
        Rein->SetLoadIP1(15);
        Rein->SetLoadIP2(60);
        Rein->SetMaxConnectCapacity(26);
        if (c.change) c.change(*Rein);
        Wall->WallSRWUnit()->SetBatter(c.batter);
        // Layer indexes count from the lowest layer: index 0 at 0.2 m gives 21.28, index 4 at 3.2
        // m gives 13.46.
        const double t = Engine->CalcTConn(*Panel->Layers()[static_cast<std::size_t>(c.layer)]);
        EXPECT_TRUE(Near(t, c.expected));
    }
}

TEST_F(AASHTOFunctions, SeismicCoefficients) {
    struct TCase {
        double accel, deflection, ext, in;
    };
    // With no deflection the external and internal coefficients are equal; a deflection of 0.05
    // lowers only the external one, from 0.345 to 0.1387.
    const TCase cases[] = {
        {0.3, 0.05, 0.13870733681647895, 0.345},
        {0.3, 0.0, 0.345, 0.345},
        {0.4, 0.0, 0.42, 0.42},
    };
    for (const TCase& c : cases) {
        Wall->SetSeismicPeakAccel(c.accel);
        Wall->SetSeismicDeflectAmount(c.deflection);
        EXPECT_TRUE(Near(Engine->GetkhExt(*Wall), c.ext));
        EXPECT_TRUE(Near(Engine->GetkhInt(*Wall), c.in));
    }
}

TEST_F(AASHTOFunctions, CriticalFailurePlanes) {
    // This panel is never passed to Initialize, unlike Panel, and has a 10 degree upper slope.
    TWallPanel* other = Wall->AddPanel();
    other->SetTop(4.1);
    other->SetUpperSlopeAngle(10);
    other->SetUpperSlopeCrest(0);
    Engine->Initialize(*Panel);
    struct TCase {
        const char* name;
        cfpType cfp;
        double batter;
        TWallPanel* panel;
        double expected;
    };
    // The conventional case uses the retained soil: 45 + 30/2 = 60 degrees, against 62 for the 34
    // degree reinforced fill.
    const TCase cases[] = {
        {"internal, 8 degree batter: Rankine plane", cfpInternal, 8, Panel, 62 * kDeg},
        {"internal, 10 degree batter: still Rankine", cfpInternal, 10, Panel, 62 * kDeg},
        {"internal, 12 degree batter: general formula", cfpInternal, 12, Panel, 0.9773843811168247},
        {"external, level and vertical: 45 + phi/2", cfpExternal, 0, Panel, 62 * kDeg},
        {"external of a panel not initialised", cfpExternal, 0, other, 1.0114934396709878},
        {"conventional, level retained soil", cfpConventional, 0, Panel, 60 * kDeg},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wall->WallSRWUnit()->SetBatter(c.batter);
        EXPECT_TRUE(Near(Engine->CriticalFailurePlane(c.cfp, *c.panel), c.expected));
    }

    // 35 degrees is steeper than both the 34 degree reinforced fill and the 30 degree retained
    // soil.
    other->SetUpperSlopeAngle(35); // steeper than the reinforced soil
    // The refusal comes as an exception; reaching the FAIL line means none was thrown.
    try {
        Engine->CriticalFailurePlane(cfpExternal, *other);
        FAIL() << "no warning";
    } catch (const TInputRefused& w) {
        EXPECT_STREQ(w.what(), "Slope angle (\xCE\xB2) exceeds Soil Friction Angle (\xCF\x86)");
    }
}

TEST_F(AASHTOFunctions, PredicatesOverEveryRegisteredTerm) {
    // Letters: E empirical, C crest toppling, X external, I internal,
    // S internal sliding, P pullout, G geo-internal, N connection, T tensile;
    // at layer number 0 and at layer number 1.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Hemb", {"E", "E"}},
        {"MinHemb", {"E", "E"}},
        {"L/H Ratio", {"E", "E"}},
        {"L", {"E", "E"}},
        {"La", {"E", "E"}},
        {"Rs", {"E", "E"}},
        {"RSAMin", {"E", "E"}},
        {"RSAMax", {"E", "E"}},
        {"EVMIN", {"E", "E"}},
        {"EVMAX", {"E", "E"}},
        {"EHMIN", {"E", "E"}},
        {"EHMAX", {"E", "E"}},
        {"ESMIN", {"E", "E"}},
        {"ESMAX", {"E", "E"}},
        {"LFLL", {"E", "E"}},
        {"LFLS", {"E", "E"}},
        {"LFEQ", {"E", "E"}},
        {"LFCT", {"E", "E"}},
        {"SLIDING", {"E", "E"}},
        {"BEARING", {"E", "E"}},
        {"TAL", {"E", "E"}},
        {"PULLOUT", {"E", "E"}},
        {"COMBIMPTO", {"E", "E"}},
        {"COMBIMPPO", {"E", "E"}},
        {"PULLOUTEQ", {"E", "E"}},
        {"COMBDYN", {"E", "E"}},
        {"RF", {"E", "E"}},
        {"RC", {"E", "E"}},
        {"HEQ", {"E", "E"}},
        {"CDRsl", {"X", "IS"}},
        {"CDRslseismic", {"X", "IS"}},
        {"CDRbc", {"X", "X"}},
        {"CDRbcseismic", {"X", "X"}},
        {"CDRot", {"X", "X"}},
        {"CDRotseismic", {"X", "X"}},
        {"CDRsc", {"", ""}},
        {"CDRscseismic", {"", ""}},
        {"FSics", {"", ""}},
        {"FSicsseismic", {"", ""}},
        {"CDRcsultseismic", {"", ""}},
        {"CDRto", {"GT", "GT"}},
        {"CDRtoseismic", {"GT", "GT"}},
        {"CDRpo", {"IP", "IP"}},
        {"CDRposeismic", {"IP", "IP"}},
        {"CDRtoIMP", {"E", "E"}},
        {"CDRpoIMP", {"E", "E"}},
        {"CDRcs", {"GN", "GN"}},
        {"CDRcsseismic", {"GN", "GN"}},
        {"CDRct", {"C", "C"}},
        {"CDRctseismic", {"C", "C"}},
    };
    // 64 registered criteria against 50 terms in the map, so some terms are held by more than one
    // criterion and are checked once per criterion.
    ASSERT_EQ(Wall->WallCriterias().size(), 64u);
    for (const auto& wc : Wall->WallCriterias()) {
        const std::string term = wc->Criteria()->Term();
        ASSERT_TRUE(expected.count(term)) << term;
        for (int layerNumber : {0, 1}) {
            SCOPED_TRACE(term + " layer " + std::to_string(layerNumber));
            // An unsaved result built only to feed the predicates; just its layer number changes
            // between the two passes.
            TAnalysisResult r(Panel, wc, false);
            r.SetLayerNumber(layerNumber);
            std::string flags;
            if (Engine->IsEmpirical(r)) flags += 'E';
            if (Engine->IsCrestToppling(r)) flags += 'C';
            if (Engine->IsExternal(r)) flags += 'X';
            if (Engine->IsInternal(r)) flags += 'I';
            if (Engine->IsInternalSliding(r)) flags += 'S';
            if (Engine->IsPullout(r)) flags += 'P';
            if (Engine->IsGeoInternal(r)) flags += 'G';
            if (Engine->IsConnectionStrength(r)) flags += 'N';
            if (Engine->IsTensileOverstress(r)) flags += 'T';
            const auto& want = expected.at(term);
            // Only CDRsl and CDRslseismic change with the layer: external at layer number 0,
            // internal and internal sliding on a layer.
            EXPECT_EQ(flags, layerNumber == 0 ? want.first : want.second);
        }
    }
}

} // namespace aashto_functions_test
} // namespace kelto::test
