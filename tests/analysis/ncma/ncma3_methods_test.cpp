/*
 * Exercises single NCMA3 engine methods on the fixture's wall: long-term design strength, the
 * connection capacity curve, the seismic coefficients, the back-slope geometry, the critical
 * failure planes, the refusal of an over-steep slope and the predicates that sort each criterion
 * term. Most tests change one input on the fixture's reinforcement, wall or panel and then call
 * one engine method. The back-slope test reads the equation lines that detailed calculations
 * record, through LineValue. Methods that read panel state need Initialize first, but
 * CriticalFailurePlane takes its geometry from the panel it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace ncma3_methods_test {

using NCMA3Methods = NCMA3Fixture;

// Returns the value of the first detail line with equation number eq; if there is none, it records
// a non-fatal failure and returns NaN, which Near rejects against any non-NaN expectation, so the
// calling check fails too.
double LineValue(const TWallPanel& p, int eq) {
    for (const auto& line : p.CalcDetails())
        if (line->EqNumber() == eq) return line->Value();
    ADD_FAILURE() << "no line " << eq;
    return std::nan("");
}

TEST_F(NCMA3Methods, LongTermDesignStrengthIgnoresTheNoCreepFlag) {
    struct TCase {
        double creep, durability, damage, expected;
    };
    // Tult is 40, and the strength is 40 over the product of the three factors: 1.6 x 1.1 x 1.05 =
    // 1.848, and 2.0 x 1.0 x 1.25 = 2.5 gives 16.
    const TCase cases[] = {
        {1.0, 1.0, 1.0, 40.0},
        {0.0, 1.1, 1.05, 40.0}, // a zero factor: no reduction at all
        {1.6, 1.1, 1.05, 40.0 / 1.848},
        {2.0, 1.0, 1.25, 16.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.creep) + " " + std::to_string(c.durability) + " " + std::to_string(c.damage));
        Rein->SetCreep(c.creep);
        Rein->SetDurability(c.durability);
        Rein->SetInstallDamage(c.damage);
        EXPECT_TRUE(Near(Engine->CalculateLTDS(*Rein, false), c.expected));
        // Both values of the second argument must give the same strength in every case.
        EXPECT_TRUE(Near(Engine->CalculateLTDS(*Rein, true), c.expected));
    }
}

TEST_F(NCMA3Methods, ConnectionCapacityFollowsTheCurve) {
    // Facing load per metre of depth below the top: 21.56 kN/m³ x 0.3 m.
    const double perMetre = 59.4 / (0.45 * 0.2 * 0.3) * 9.8 / 1000 * 0.3;
    TWallPanel& panel = ReinforcedPanel(0.0);
    // The first layer is reused throughout; only its elevation changes.
    TLayer& layer = *panel.Layers()[0];
    struct TCase {
        double load, expected;
    };
    // Curve: 5 at no load, 8 at 10, 12 at 20 and beyond.
    const TCase cases[] = {{0.0, 5.0}, {4.0, 6.2}, {10.0, 8.0}, {15.0, 10.0}, {20.0, 12.0}, {25.0, 12.0}};
    // The curve is linear between its points: a load of 4 gives 5 + 3 x 4/10 = 6.2, 15 gives 8 + 4
    // x 5/10 = 10, and 25 is capped at 12.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.load);
        // perMetre is 2200 x 9.8/1000 x 0.3 = 6.468, so a load of 10 puts the layer 10 / 6.468 ≈
        // 1.546 m below the 3.0 m top, at about 1.454.
        layer.SetElevation(3.0 - c.load / perMetre);
        EXPECT_TRUE(Near(Engine->CalcTConn(layer), c.expected, 1e-9));
    }
    // No first segment: the curve starts at its no-load value, never 0/0.
    Rein->SetLoadIP1(0.0);
    // 3.5 lies above the top, a negative depth, and must still give exactly the no-load value.
    for (double elevation : {3.0, 3.5}) {
        layer.SetElevation(elevation);
        EXPECT_EQ(Engine->CalcTConn(layer), 5.0);
    }
    // Without the coping in the height the load is one coping lower.
    Rein->SetLoadIP1(10.0);
    Wall->SetCopingInHeight(false);
    // The load now starts at 2.9 m instead of 3.0 m, so this depth again means 15 kN and the value
    // 10 from the second segment.
    layer.SetElevation(2.9 - 15.0 / perMetre);
    EXPECT_TRUE(Near(Engine->CalcTConn(layer), 10.0, 1e-9));
}

TEST_F(NCMA3Methods, SeismicCoefficients) {
    struct TCase {
        double accel, deflection, ext, in;
        double rel;
    };
    // The internal value is (1.45 - A) x A, so 1.05 x 0.4 = 0.42. The external value at zero or
    // negative deflection is A/2 = 0.2.
    const TCase cases[] = {
        {0.4, 0.0, 0.2, 0.42, 1e-12},
        {0.4, -0.01, 0.2, 0.42, 1e-12},
        // 0.0508 m is 2 in only to within the 39.37 conversion.
        {0.4, 0.0508, 0.74 * 0.4 * 0.668740304976422, 0.42, 1e-5},
        {0.0, 0.05, 0.0, 0.0, 0.0},
        // Beyond A = 0.725 the internal one keeps its peak 0.725^2, not
        // (1.45 - 1) x 1 = 0.45: stronger shaking never weighs less.
        {1.0, 0.0, 0.5, 0.525625, 1e-12},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.accel) + " " + std::to_string(c.deflection));
        Wall->SetSeismicPeakAccel(c.accel);
        Wall->SetSeismicDeflectAmount(c.deflection);
        EXPECT_TRUE(Near(Engine->GetkhExt(*Wall), c.ext, c.rel));
        // The internal coefficient ignores the deflection in every case and is always checked at
        // 1e-12. The zero-acceleration case passes rel 0, so only an exact match passes there.
        EXPECT_TRUE(Near(Engine->GetkhInt(*Wall), c.in, 1e-12));
    }
}

TEST_F(NCMA3Methods, BackSlopeCases) {
    // The reinforced example's layout under a 4° batter, where the batter
    // over the slope height and the extension under the slope differ
    // (reference script, back_slope_cases).
    struct TCase {
        const char* name;
        double slope, crest;
        double bextDeg, hext, lbeta;
    };
    // The level case's hext of 3.0 is the panel height. The third case puts the crest at the
    // infinite slope's lbeta; hext then matches the infinite slope, while bextDeg drops to 0.
    const TCase cases[] = {
        {"level", 0.0, 0.0, 0.0, 3.0, 1.9139853623887022},
        {"infinite slope", 10.0, 0.0, 10.0, 3.341700420660077, 1.9378793834452177},
        {"crest over the zone, hs = h", 10.0, 1.9378793834452177, 0.0, 3.341700420660077, 1.9378793834452177},
        {"crest over the zone", 10.0, 1.0, 0.0, 3.176326980708465, 1.9263153460092701},
        {"broken back", 10.0, 3.0, 3.2076993706633705, 3.341700420660077, 1.9378793834452177},
        {"beyond the broken back", 10.0, 30.0, 10.0, 3.341700420660077, 1.9378793834452177},
    };
    // One panel serves every case. Detailed calculations must be on, or LineValue has no lines to
    // find.
    TWallPanel& panel = ReinforcedPanel(4.0);
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        panel.SetUpperSlopeAngle(c.slope);
        panel.SetUpperSlopeCrest(c.crest);
        // Each case initializes again from the changed slope before CalcBackSlope reads it.
        Engine->Initialize(panel);
        Engine->CalcBackSlope();
        EXPECT_TRUE(Near(LineValue(panel, 43), c.bextDeg, 1e-12));
        EXPECT_TRUE(Near(LineValue(panel, 44), c.hext, 1e-12));
        EXPECT_TRUE(Near(LineValue(panel, 45), c.lbeta, 1e-12));
    }
}

TEST_F(NCMA3Methods, FailurePlanesFollowThePanelAskedFor) {
    // Both panels sit on the same wall. The steep one, a 20° slope with no crest, serves only to
    // leave different state in the engine.
    TWallPanel& level = ReinforcedPanel(0.0);
    level.SetUpperSlopeAngle(0.0);
    TWallPanel& steep = ReinforcedPanel(0.0);
    steep.SetUpperSlopeAngle(20.0);
    steep.SetUpperSlopeCrest(0.0);
    // Level ground, no batter: the Coulomb planes of the 34° and 28° soils
    // (reference script, level_planes).
    struct TCase {
        cfpType cfp;
        double levelDeg;
    };
    const TCase cases[] = {
        {cfpInternal, 58.352319680885685}, {cfpExternal, 53.114091507569995}, {cfpConventional, 54.79539846481211}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.cfp);
        Engine->Initialize(steep);
        const double asked = Engine->CriticalFailurePlane(c.cfp, level);
        Engine->Initialize(level);
        // Initializing with the steep panel must not change the plane asked for the level one.
        // Both results must match exactly, and the radians must convert to the expected degrees.
        EXPECT_EQ(asked, Engine->CriticalFailurePlane(c.cfp, level));
        EXPECT_TRUE(Near(asked * 180 / M_PI, c.levelDeg, 1e-9));
    }
}

TEST_F(NCMA3Methods, ASlopeSteeperThanTheRetainedSoilWarnsBeforeAnyResult) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetUpperSlopeAngle(30.0);
    panel.SetUpperSlopeCrest(0.0);
    // The try form checks the message text; FAIL is reached only if nothing is thrown.
    try {
        Engine->CriticalFailurePlane(cfpExternal, panel);
        FAIL() << "no warning";
    } catch (const TInputRefused& w) {
        EXPECT_STREQ(w.what(), "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6)");
    }
    // The full analysis refuses the same input before writing any result, so the status stays PEND
    // on the panel and in storage.
    EXPECT_THROW(Engine->AnalyzePanel(panel), TInputRefused);
    EXPECT_EQ(panel.Status(), "PEND");
    EXPECT_TRUE(panel.AnalysisResults().empty());
    EXPECT_EQ(StoredStatus(panel), "PEND");
}

TEST_F(NCMA3Methods, PredicatesSortEveryTermByLayer) {
    // Flags: E empirical, C crest toppling, X external, I internal,
    // S internal sliding, P pullout, G geo-internal, N connection, T tensile.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Hemb", {"E", "E"}},
        {"Hemb2", {"E", "E"}},
        {"MinHemb", {"E", "E"}},
        {"L/H Ratio", {"E", "E"}},
        {"L", {"E", "E"}},
        {"La", {"E", "E"}},
        {"Rs", {"E", "E"}},
        {"FSsl", {"X", "IS"}},
        {"FSslseismic", {"X", "IS"}},
        {"FSbc", {"X", "X"}},
        {"FSbcseismic", {"X", "X"}},
        {"FSot", {"X", "X"}},
        {"FSotseismic", {"X", "X"}},
        {"FSsc", {"", ""}},
        {"FSscseismic", {"", ""}},
        {"FSics", {"", ""}},
        {"FSicsseismic", {"", ""}},
        {"FSto", {"GT", "GT"}},
        {"FStoseismic", {"GT", "GT"}},
        {"FSpo", {"IP", "IP"}},
        {"FSposeismic", {"IP", "IP"}},
        {"FScs", {"GN", "GN"}},
        {"FScsseismic", {"GN", "GN"}},
        {"FSct", {"C", "C"}},
        {"FSctseismic", {"C", "C"}},
    };
    TWallPanel& panel = ReinforcedPanel(0.0);
    int checked = 0;
    for (const TCriteriaRegistration& row : TNCMA3Analysis::StandardTable().Criteria) {
        const auto wc = TAnalysisEngine::FindFactor(*Wall, row.AnalysisType, row.Category, row.Term);
        // Each registered criterion must be found on the wall, which holds because the fixture
        // added every row of the table.
        ASSERT_NE(wc, nullptr) << row.Term;
        // Both layer 0 and layer 1 are tried because some flags depend on the layer: FSsl is
        // external at layer 0 and internal sliding at layer 1.
        for (int layer : {0, 1}) {
            SCOPED_TRACE(std::string(row.Term) + " " + row.Category + " layer " + std::to_string(layer));
            TAnalysisResult r(&panel, wc, false);
            r.SetLayerNumber(layer);
            // Letters are appended in the fixed order E C X I S P G N T, so each expected string
            // must list its flags in that order.
            std::string flags;
            if (Engine->IsEmpirical(r)) flags += "E";
            if (Engine->IsCrestToppling(r)) flags += "C";
            if (Engine->IsExternal(r)) flags += "X";
            if (Engine->IsInternal(r)) flags += "I";
            if (Engine->IsInternalSliding(r)) flags += "S";
            if (Engine->IsPullout(r)) flags += "P";
            if (Engine->IsGeoInternal(r)) flags += "G";
            if (Engine->IsConnectionStrength(r)) flags += "N";
            if (Engine->IsTensileOverstress(r)) flags += "T";
            // The map is keyed by term alone, so a term registered under two categories, such as
            // FSsl, must give the same flags in both. at() throws for a term the map lacks.
            const auto& e = expected.at(row.Term);
            EXPECT_EQ(flags, layer == 0 ? e.first : e.second);
            ++checked;
        }
    }
    // There are two layers per registered row, so 70 checks means the table has 35 rows.
    EXPECT_EQ(checked, 70);
}

} // namespace ncma3_methods_test
} // namespace kelto::test
