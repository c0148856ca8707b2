// The site conditions page's plain rules: which controls the drainage
// flags enable, the cut-angle clamp and the soils each role allows.

#include <gtest/gtest.h>

#include "ui/logic/site_conditions/site_conditions_editor.h"

namespace kelto::test {
namespace site_conditions_rules_test {

using namespace kelto::ui;

// With the first flag off every control is disabled whatever the other three say; with it on,
// Drains is enabled and each of the other flags enables only its own group.
TEST(SiteConditionsRules, DrainageFlagsEnableTheirControls) {
    struct TCase {
        bool Include, Face, Blanket, Chimney;
        TDrainageEnables Expected;
    };
    const TCase cases[] = {
        {false, true, true, true, {false, false, false, false}},
        {true, false, false, false, {true, false, false, false}},
        {true, true, false, false, {true, true, false, false}},
        {true, false, true, false, {true, false, true, false}},
        {true, false, false, true, {true, false, false, true}},
        {true, true, true, true, {true, true, true, true}},
    };
    for (const TCase& c : cases) {
        const TDrainageEnables e = DrainageEnables(c.Include, c.Face, c.Blanket, c.Chimney);
        EXPECT_EQ(e.Drains, c.Expected.Drains);
        EXPECT_EQ(e.FaceFields, c.Expected.FaceFields);
        EXPECT_EQ(e.BlanketField, c.Expected.BlanketField);
        EXPECT_EQ(e.ChimneyFields, c.Expected.ChimneyFields);
    }
}

TEST(SiteConditionsRules, CutAngleHoldsAtItsBoundsAndZeroMeansNoCut) {
    EXPECT_EQ(ClampCutAngle(0), std::nullopt);
    EXPECT_EQ(ClampCutAngle(20), std::nullopt);
    EXPECT_EQ(ClampCutAngle(75), std::nullopt);
    EXPECT_EQ(ClampCutAngle(15), 20.0);
    EXPECT_EQ(ClampCutAngle(19.99), 20.0);
    EXPECT_EQ(ClampCutAngle(80), 75.0);
    EXPECT_EQ(ClampCutAngle(75.01), 75.0);
}

// Reinforced, retained and foundation soils accept all six codes; srBase accepts only GW, and
// drainage only GP, GW, SW and SP, so SM and CL are refused there.
TEST(SiteConditionsRules, PadAndDrainageTakeOnlyTheirSoils) {
    for (const char* code : {"GW", "GP", "SW", "SP", "SM", "CL"}) {
        EXPECT_TRUE(SoilAllowed(srReinforced, code));
        EXPECT_TRUE(SoilAllowed(srRetained, code));
        EXPECT_TRUE(SoilAllowed(srFoundation, code));
        EXPECT_EQ(SoilAllowed(srBase, code), std::string(code) == "GW") << code;
        const std::string c = code;
        EXPECT_EQ(SoilAllowed(srDrainage, code), c == "GP" || c == "GW" || c == "SW" || c == "SP") << code;
    }
}

} // namespace site_conditions_rules_test
} // namespace kelto::test
