#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "analysis/as4678/as4678_analysis.h"
#include "analysis/as4678/as4678_formulas.h"
#include "domain/project/analysis_result.h"
#include "tests/analysis/as4678/as4678_fixture.h"

namespace kelto::test {
namespace as4678_functions_test {

using namespace as4678;

class AS4678FunctionsTest : public TAS4678Fixture {};

TEST_F(AS4678FunctionsTest, LongTermDesignStrengthIsTheProductOfTheReductionFactors) {
    struct TCase {
        const char* name;
        double up, rc, ue, rt, rs, rst, ud, damage, tult, expected;
    };
    const TCase cases[] = {
        // 0.9 x 0.6 x 0.95 x 1 x 0.9 x 1 x 0.95 x 0.9 = 0.3947535
        {"all eight factors", 0.9, 0.6, 0.95, 1.0, 0.9, 1.0, 0.95, 0.9, 50.0, 19.737675},
        {"each factor counts once", 0.5, 1, 1, 1, 1, 1, 1, 0.8, 100.0, 40.0},
        {"a zero product leaves the strength unreduced", 0.9, 0.6, 0.0, 1.0, 0.9, 1.0, 0.95, 0.9, 50.0, 50.0},
        {"no damage factor entered", 0.9, 0.6, 0.95, 1.0, 0.9, 1.0, 0.95, 0.0, 80.0, 80.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWallReinforcement r(Wall);
        r.Setauphiup(c.up);
        r.Setauphirc(c.rc);
        r.Setauphiue(c.ue);
        r.Setauphirt(c.rt);
        r.Setauphirs(c.rs);
        r.Setauphirst(c.rst);
        r.Setauphiud(c.ud);
        r.SetInstallDamage(c.damage);
        r.SetTult(c.tult);
        EXPECT_TRUE(Near(Engine->CalculateLTDS(r, false), c.expected));
        // The report passes nocreep and expects the full product.
        EXPECT_EQ(Engine->CalculateLTDS(r, true), Engine->CalculateLTDS(r, false));
    }
}

// The inclination factors of the bearing capacity, r = 1 - h / (v + b c /
// tan phi): zq = r^2, zg = r^3, zc = zq - (1 - zq) / (tan phi Nc). A
// horizontal load the soil cannot take (r of 0 or less) leaves no factor
// and no strength: r^3 would be a negative factor and r^2 a growing one. A
// steep load can take zc below 0, where cohesion would lower the capacity:
// it stays at 0.
TEST_F(AS4678FunctionsTest, AHorizontalLoadTheSoilCannotTakeLeavesNoStrength) {
    const double t = std::tan(30 * std::numbers::pi / 180);
    const double nc = 30.14;
    struct TCase {
        const char* Name;
        double H;
        kelto::as4678::TInclination Expected;
    };
    const TCase cases[] = {
        {"r = 1 - 5 / 10 = 0.5", 5, {0.25, 0.25 - 0.75 / (t * nc), 0.125, false}},
        // zc = 0.04 - 0.96 / (0.57735 x 30.14) = 0.04 - 0.05517 < 0
        {"r = 1 - 8 / 10 = 0.2", 8, {0.04, 0, 0.008, false}},
        {"r = 1 - 10 / 10 = 0", 10, {0, 0, 0, true}},
        {"r = 1 - 20 / 10 = -1", 20, {0, 0, 0, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const kelto::as4678::TInclination i = kelto::as4678::Inclination(c.H, 10, 1, 0, t, nc);
        EXPECT_NEAR(i.zq, c.Expected.zq, 1e-12);
        EXPECT_NEAR(i.zc, c.Expected.zc, 1e-12);
        EXPECT_NEAR(i.zg, c.Expected.zg, 1e-12);
        EXPECT_EQ(i.NoStrength, c.Expected.NoStrength);
    }
}

TEST_F(AS4678FunctionsTest, ConnectionCapacityFollowsTheLoadCurve) {
    // Normal load on a layer at elevation E: 0.3 x (3.6 - E) x 19.6 kN/m3.
    // The curve: 8 at no load, 14 at the first load step, 20 at the second.
    TLayer* layer = Panel->Layers()[0];
    const TWallSRWUnit& unit = *Wall->WallSRWUnit();
    struct TCase {
        const char* name;
        double elevation;
        int structureClass;
        double ip1, ip2, conn, expected; // ip1 < 0: exactly the layer's normal load
    };
    const TCase cases[] = {
        // N = 19.992: 14 + 9.992 x 6 / 20 = 16.9976, times 0.9 and class B 1.0
        {"between the load steps", 0.2, 1, 10, 30, 0.9, 15.29784},
        {"class A", 0.2, 0, 10, 30, 0.9, 16.9976 * 0.9 * 1.1},
        {"class C", 0.2, 2, 10, 30, 0.9, 16.9976 * 0.9 * 0.9},
        // N = 5.88: 8 + 5.88 x 6 / 10 = 11.528
        {"below the first step", 2.6, 1, 10, 30, 0.9, 11.528 * 0.9},
        // The first step is tested first, even when N also reaches the second.
        {"at the first step", 2.6, 1, -1, 1, 0.9, 14 * 0.9},
        {"beyond the second step", 0.2, 1, 10, 15, 0.9, 18.0},
        {"capped at the maximum", 0.2, 1, 10, 15, 1.2, 20.0},
        // At the top of the wall there is no load: the curve's start.
        {"no first step and no load", 3.6, 1, 0, 30, 0.9, 7.2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wall->SetAusStructureClass(c.structureClass);
        layer->SetElevation(c.elevation);
        const double n = unit.Depth() * (3.7 - unit.CopingHeight() - c.elevation) * unit.Weight();
        Rein->SetLoadIP1(c.ip1 < 0 ? n : c.ip1);
        Rein->SetLoadIP2(c.ip2);
        Rein->Setauphiuconn(c.conn);
        EXPECT_TRUE(Near(Engine->CalcTConn(*layer), c.expected));
    }
}

TEST_F(AS4678FunctionsTest, SeismicCoefficientsForTheReportPages) {
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetSeismicDeflectAmount(0.05);
    // 0.74 x 0.3 x (0.3 / 1.9685)^0.25
    EXPECT_TRUE(Near(Engine->GetkhExt(*Wall), 0.13870733681647895));
    EXPECT_TRUE(Near(Engine->GetkhInt(*Wall), 0.345));
    Wall->SetSeismicDeflectAmount(0);
    EXPECT_TRUE(Near(Engine->GetkhExt(*Wall), 0.15));
}

TEST_F(AS4678FunctionsTest, FailurePlanesComeFromThePanelAsked) {
    TWallPanel* sloped = StaticPanel(5);
    sloped->SetUpperSlopeAngle(20);
    sloped->SetUpperSlopeCrest(1.5);
    TWallPanel* continuous = StaticPanel(10);
    continuous->SetUpperSlopeAngle(20);

    // The level panel is the one initialised; the others are asked after it.
    Engine->Initialize(*Panel);
    struct TCase {
        const char* name;
        TWallPanel* panel;
        cfpType cfp;
        double expected;
    };
    const TCase cases[] = {
        {"level, conventional", Panel, cfpConventional, 0.9302963631811159},
        {"level, internal", Panel, cfpInternal, 0.9581797918451671},
        {"level, external", Panel, cfpExternal, 0.8786890023189708},
        {"slope ending, conventional", sloped, cfpConventional, 0.9107842528969025},
        {"slope ending, internal", sloped, cfpInternal, 0.9413519102337886},
        {"slope ending, external", sloped, cfpExternal, 0.8786890023189708},
        {"continuous slope, conventional", continuous, cfpConventional, 0.7876679504068417},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Engine->CriticalFailurePlane(c.cfp, *c.panel), c.expected));
    }
    // Asking changed nothing of the panel initialised.
    EXPECT_EQ(Engine->Work().beta, 0.0);

    TWallPanel orphan;
    EXPECT_EQ(Engine->CriticalFailurePlane(cfpInternal, orphan), 0.0);
}

TEST_F(AS4678FunctionsTest, PredicatesOverEveryRegisteredTerm) {
    struct TCase {
        EAnalysisType at;
        const char* cat;
        const char* term;
        bool empirical, external, internal, sliding, pullout, geo, connection, tensile;
    };
    const TCase cases[] = {
        {atCommon, "", "Hemb", true, false, false, false, false, false, false, false},
        {atCommon, "", "MinHemb", true, false, false, false, false, false, false, false},
        {atConventional, "External", "CDRbsc", false, false, false, false, false, false, false, false},
        {atConventional, "External", "CDRbc", false, false, false, false, false, false, false, false},
        {atConventional, "External", "CDRot", false, true, false, false, false, false, false, false},
        {atConventional, "Stability", "FSics", false, false, false, false, false, false, false, false},
        {atReinforced, "External", "CDRsl", false, true, false, false, false, false, false, false},
        {atReinforced, "External", "CDRbc1", false, true, false, false, false, false, false, false},
        {atReinforced, "External", "CDRbc2", false, true, false, false, false, false, false, false},
        {atReinforced, "External", "CDRot", false, true, false, false, false, false, false, false},
        {atReinforced, "Internal", "CDRto", false, false, false, false, false, true, false, true},
        {atReinforced, "Internal", "CDRpo", false, false, true, false, true, false, false, false},
        {atReinforced, "Internal", "CDRis", false, false, true, true, false, false, false, false},
        {atReinforced, "Local", "CDRconn", false, false, false, false, false, true, true, false},
        {atReinforced, "Local", "CDRbulg", false, false, false, false, false, false, false, false},
        {atReinforced, "", "L/H Ratio", true, false, false, false, false, false, false, false},
        {atReinforced, "", "L", true, false, false, false, false, false, false, false},
        {atReinforced, "", "La", true, false, false, false, false, false, false, false},
        {atReinforced, "", "Rs", true, false, false, false, false, false, false, false},
        {atReinforced, "", "RsTop", true, false, false, false, false, false, false, false},
        {atCommon, "", "Glo", false, false, false, false, false, false, false, false},
        {atCommon, "", "RC", false, false, false, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.term);
        const auto wc = Criterion(c.at, c.cat, c.term);
        ASSERT_NE(wc, nullptr);
        const TAnalysisResult r(Panel, wc, false);
        EXPECT_EQ(Engine->IsEmpirical(r), c.empirical);
        EXPECT_EQ(Engine->IsExternal(r), c.external);
        EXPECT_EQ(Engine->IsInternal(r), c.internal);
        EXPECT_EQ(Engine->IsInternalSliding(r), c.sliding);
        EXPECT_EQ(Engine->IsPullout(r), c.pullout);
        EXPECT_EQ(Engine->IsGeoInternal(r), c.geo);
        EXPECT_EQ(Engine->IsConnectionStrength(r), c.connection);
        EXPECT_EQ(Engine->IsTensileOverstress(r), c.tensile);
        EXPECT_FALSE(Engine->IsCrestToppling(r));
    }
    // The standard has no crest-toppling check: both pass and record nothing.
    Engine->Initialize(*Panel);
    EXPECT_TRUE(Engine->CalcCrestToppling(false));
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(false));
    EXPECT_TRUE(Panel->AnalysisResults().empty());
}

} // namespace as4678_functions_test
} // namespace kelto::test
