// The facing unit page's drawings as numbers (worked out by hand from the
// box sizes and unit values).

#include <gtest/gtest.h>

#include "ui/logic/facing_unit/facing_unit_editor.h"

namespace kelto::test {
namespace facing_unit_geometry_test {

using namespace kelto::ui;

TEST(FacingUnitSketch, FitsTheDepthToTheWidthUnlessTheHeightDoesNotFit) {
    // A 300 mm deep, 200 mm high unit.
    // Tall box: scale 950 / 300; x = (950 - 950) div 2 + 25; y = -1000 - 633 div 2.
    TUnitSketch tall = UnitSketchGeometry(1000, -2000, 0.3, 0.2);
    ASSERT_TRUE(tall.Drawn);
    EXPECT_DOUBLE_EQ(tall.Scale, 950.0 / 300.0);
    EXPECT_EQ(tall.Start.X, 25);
    EXPECT_EQ(tall.Start.Y, -1316);
    // Low box: y = -300 - 316 = -616 lies below H + 25 = -575, so the
    // scale becomes |-600 + 200| / 200 = 2; x = (950 - 600) div 2 + 25,
    // y = -300 - 400 div 2.
    TUnitSketch low = UnitSketchGeometry(1000, -600, 0.3, 0.2);
    EXPECT_DOUBLE_EQ(low.Scale, 2.0);
    EXPECT_EQ(low.Start.X, 200);
    EXPECT_EQ(low.Start.Y, -500);
    // A depth that rounds to no millimetre draws nothing.
    EXPECT_FALSE(UnitSketchGeometry(1000, -600, 0.0004, 0.2).Drawn);
}

TEST(FacingUnitBaseDiagram, StandsTheUnitOnItsPadScaledToTheBox) {
    const bool imperial = ImperialUnits;
    ImperialUnits = false;
    // 300 x 100 box, unit 0.3 x 0.2, pad 0.15 thick reaching 0.15 either side:
    // scale 100 / 0.35; the 0.6 pad width fits the 300 width.
    TBaseDiagram d = BaseDiagramGeometry(300, 100, 0.3, 0.2, 0.15, 0.3);
    ASSERT_TRUE(d.Drawn);
    const double s = 100 / 0.35;
    EXPECT_DOUBLE_EQ(d.Scale, s);
    EXPECT_NEAR(d.Unit.X, (300 - 0.3 * s) / 2, 1e-9);
    EXPECT_EQ(d.Unit.Y, 0);
    EXPECT_NEAR(d.Unit.Width, 0.3 * s, 1e-9);
    EXPECT_NEAR(d.Unit.Height, 0.2 * s, 1e-9);
    EXPECT_NEAR(d.Pad.X, (300 - 0.6 * s) / 2, 1e-9);
    EXPECT_NEAR(d.Pad.Y, 0.2 * s, 1e-9);
    EXPECT_NEAR(d.Pad.Width, 0.6 * s, 1e-9);
    EXPECT_NEAR(d.Pad.Height, 0.15 * s, 1e-9);
    EXPECT_EQ(d.UnitLabel, "< 0.30 m >");
    EXPECT_EQ(d.PadLabel, "< 0.60 m >");
    // A 100 wide box is narrower than 0.6 x 285.7: scale 100 / 0.6.
    TBaseDiagram narrow = BaseDiagramGeometry(100, 100, 0.3, 0.2, 0.15, 0.3);
    EXPECT_DOUBLE_EQ(narrow.Scale, 100 / 0.6);
    EXPECT_NEAR(narrow.Pad.X, 0, 1e-9);
    EXPECT_NEAR(narrow.Unit.X, 25, 1e-9);
    // No thickness, no extent, or a field that does not read: nothing.
    EXPECT_FALSE(BaseDiagramGeometry(300, 100, 0.3, 0.2, 0.0, 0.3).Drawn);
    EXPECT_FALSE(BaseDiagramGeometry(300, 100, 0.3, 0.2, 0.15, 0.0).Drawn);
    EXPECT_FALSE(BaseDiagramGeometry(300, 100, 0.3, 0.2, std::nullopt, 0.3).Drawn);
    ImperialUnits = true;
    EXPECT_EQ(BaseDiagramGeometry(300, 100, 0.3, 0.2, 0.15, 0.3).UnitLabel, "< 0.98 ft >");
    ImperialUnits = imperial;
}

// A precast panel 0.14 m deep and 1.5 m high on a pad 0.44 m wide drew
// "< 0.44 m >" inside a pad 27 pixels wide, cut to ".44 m": a label that
// does not fit its shape stands beside it, inside the box.
TEST(FacingUnitBaseDiagram, ALabelTooWideForItsShapeStandsBesideIt) {
    struct TCase {
        const char* What;
        TDiagramRect Shape;
        double X, Y;
    } cases[] = {
        {"fits: centred in the shape", {10, 10, 100, 20}, 40, 15},
        {"too narrow: on the right", {100, 0, 10, 90}, 114, 40},
        {"no room on the right: on the left", {250, 0, 10, 90}, 206, 40},
        {"too thin: beside it", {10, 50, 200, 5}, 214, 47.5},
        {"low in the box: kept above its bottom", {100, 95, 10, 4}, 114, 90},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDiagramRect at = DiagramLabelPlace(c.Shape, 40, 10, 300, 100);
        EXPECT_DOUBLE_EQ(at.X, c.X);
        EXPECT_DOUBLE_EQ(at.Y, c.Y);
        EXPECT_DOUBLE_EQ(at.Width, 40);
        EXPECT_DOUBLE_EQ(at.Height, 10);
    }
}

} // namespace facing_unit_geometry_test
} // namespace kelto::test
