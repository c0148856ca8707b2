// The stability section on the recording canvas: extents from the panel's
// global search settings, worked out by hand, and what each switch draws.

#include <gtest/gtest.h>

#include <memory>

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/recording_canvas.h"
#include "report/drawing/stability_drawing.h"

namespace kelto::report {
namespace stability_drawing_test {

// One panel 1.2 high, made of six 0.2 courses, on a 0.15 base. It carries the panel's global
// search settings, and the extents below follow from its 5 entry points and 1.2192 spacing.
class StabilityDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto u = std::make_unique<TWallSRWUnit>();
        u->SetHeight(0.2);
        u->SetDepth(0.3);
        wall.SetWallSRWUnit(std::move(u));
        wall.SetBaseThickness(0.15);
        wall.SetBaseWidth(0.15);
        panel = wall.AddPanel();
        panel->SetTop(1.2);
        panel->SetTotalCourses(6);
        // The panel defaults of the global search.
        panel->SetGSEntryStart(0);
        panel->SetGSExitStart(0);
        panel->SetGSEntryPoints(5);
        panel->SetGSSpacing(1.2192);
        drawing.SetCanvas(&canvas);
        drawing.SetPanel(panel);
    }

    // Soil regions are the polygons cross-hatched in the soil colour. There are 2 with the global
    // search on and 0 with it off.
    int SoilRegions() const {
        int n = 0;
        for (const auto& r : canvas.Of(TDrawOp::Polygon))
            n += r.brush.style == TBrushStyle::Cross && r.brush.color == TStabilityDrawing::kSoilColor ? 1 : 0;
        return n;
    }

    TWall wall;
    TWallPanel* panel = nullptr;
    TRecordingCanvas canvas;
    TStabilityDrawing drawing;
};

// [(0 + 7 x 1.2192 x 2) x 100] = [1706.88] = 1707 wide; [121.92] + 1707 / 2
// = 122 + 853 = 975 high; the foundation room [5 x 1.2192 x 100] = 610.
TEST_F(StabilityDrawingTest, DefaultExtentsWithAndWithoutTheGlobalSearch) {
    drawing.GetDrawingExtents();
    EXPECT_EQ(drawing.FoundationHeight(), 610);
    EXPECT_EQ(drawing.VirtualWidth(), 1707 + 610 + 120);
    EXPECT_EQ(drawing.VirtualHeight(), 975 + 610 + 180);
    EXPECT_EQ(drawing.FixedWidth(), 120);
    EXPECT_EQ(drawing.FixedHeight(), 180);
    // The left margin is 60 plus 1220 while the global search is on, and only 60 when it is off.
    EXPECT_EQ(drawing.WLeftMargin(), 60 + 1220);
    canvas.Clear();
    drawing.Draw();
    EXPECT_EQ(SoilRegions(), 2);

    // Turning the global search off removes the 610 of foundation room from both width and height.
    // The fixed margins of 120 and 180 stay.
    drawing.IncludeGS = false;
    drawing.GetDrawingExtents();
    EXPECT_EQ(drawing.FoundationHeight(), 0);
    EXPECT_EQ(drawing.VirtualWidth(), 1707 + 120);
    EXPECT_EQ(drawing.VirtualHeight(), 975 + 180);
    EXPECT_EQ(drawing.WLeftMargin(), 60);
    canvas.Clear();
    drawing.Draw();
    EXPECT_EQ(SoilRegions(), 0);
    // Still the ground in front and the dotted base line.
    int ground = 0, base = 0;
    for (const auto& r : canvas.Of(TDrawOp::Line)) {
        ground += r.pen.color == clGreen && r.pen.width == 6 ? 1 : 0;
        base += r.pen.style == TPenStyle::Dot ? 1 : 0;
    }
    EXPECT_EQ(ground, 1);
    EXPECT_EQ(base, 1);
}

TEST_F(StabilityDrawingTest, NoPanelDrawsNothingAndKeepsTheExtents) {
    drawing.GetDrawingExtents();
    // The panel is cleared after the extents are computed. Draw then emits no record at all, not
    // even a fill, and the earlier extents stand.
    drawing.SetPanel(nullptr);
    canvas.Clear();
    drawing.Draw();
    EXPECT_TRUE(canvas.Records().empty());
    EXPECT_EQ(drawing.VirtualWidth(), 1707 + 610 + 120);
    EXPECT_EQ(drawing.VirtualHeight(), 975 + 610 + 180);
}

TEST_F(StabilityDrawingTest, IcsOffDrawsNoCircles) {
    // With circles switched off no Arc record is drawn, even though the global search stays on.
    drawing.IncludeICS = false;
    canvas.Clear();
    drawing.Draw();
    EXPECT_TRUE(canvas.Of(TDrawOp::Arc).empty());
}

} // namespace stability_drawing_test
} // namespace kelto::report
