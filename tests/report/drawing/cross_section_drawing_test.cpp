// The panel cross-section on the recording canvas at scale 1, against a
// fixture worked out by hand: pad 0.15 thick and 0.15 beyond a unit 0.3 deep,
// six courses (five of 0.2, a short one of 0.1) on a panel 1.1 high, no
// batter. WWidth = 45 + 220 = 265, WHeight = 125; at scale 1 the datum is
// WBottom = -60 - 60 - 125 = -245, so a section point (x, y) in metres is
// drawn at (60 + 100 x, -245 + 100 y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/recording_canvas.h"

namespace kelto::report {
namespace cross_section_drawing_test {

using PointList = std::vector<std::pair<int, int>>;

PointList Pts(const std::vector<TPoint>& pts) {
    PointList out;
    for (const auto& p : pts) out.emplace_back(p.X, p.Y);
    return out;
}

class CrossSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto u = std::make_unique<TWallSRWUnit>();
        u->SetUnitType(0);
        u->SetHeight(0.2);
        u->SetShortHeight(0.1);
        u->SetWidth(0.4);
        u->SetDepth(0.3);
        wall.SetWallSRWUnit(std::move(u));
        unit = wall.WallSRWUnit();
        wall.SetBaseThickness(0.15);
        wall.SetBaseWidth(0.15);
        wall.SetCopingInHeight(true);
        wall.SetIncludeDrainage(false);
        panel = wall.AddPanel();
        panel->SetRightSide(2);
        panel->SetTop(1.1);
        panel->SetTotalCourses(6);
        for (int c = 0; c < 6; ++c) {
            auto course = std::make_unique<TCourse>(panel);
            course->SetCourse(c + 1);
            course->SetHeight(c < 5 ? 0.2 : 0.1);
            panel->Courses().push_back(std::move(course));
        }
        for (int r = 0; r < 2; ++r) wall.AddReinforcement();
        for (int l = 0; l < 2; ++l) {
            auto layer = std::make_unique<TLayer>(panel);
            layer->SetCourse(2 + 2 * l);
            layer->SetElevation(0.4 + 0.4 * l);
            layer->SetWidth(2.0);
            layer->SetWallReinforcement(wall.WallReinforcements()[l]);
            panel->Layers().push_back(std::move(layer));
        }
        drawing.IncludeLegend = false;
        drawing.SetCanvas(&canvas);
        drawing.SetPanel(panel);
    }

    void Draw() {
        canvas.Clear();
        drawing.Draw();
    }

    // Shapes drawn with the course pen.
    std::vector<TDrawRecord> CourseShapes(TDrawOp op) const {
        std::vector<TDrawRecord> out;
        for (const auto& r : canvas.Of(op))
            if (r.pen.color == clBlue) out.push_back(r);
        return out;
    }

    TWall wall;
    TWallSRWUnit* unit = nullptr;
    TWallPanel* panel = nullptr;
    TRecordingCanvas canvas;
    TCrossSectionDrawing drawing;
};

TEST_F(CrossSectionTest, ExtentsWorkedByHand) {
    struct TCase {
        const char* name;
        double slope, crest, coping;
        int width, height;
    };
    // tan 45 deg x 1.65 m = 165; x 2H = 220; a coping 0.1 adds 10.
    const TCase cases[] = {
        {"level", 0, 0, 0, 385, 305},
        {"slope with a crest at 1.5 H", 45, 1.65, 0, 385, 470},
        {"slope without a crest runs 2 H", 45, 0, 0, 385, 525},
        {"coping", 0, 0, 0.1, 385, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetUpperSlopeAngle(c.slope);
        panel->SetUpperSlopeCrest(c.crest);
        unit->SetCopingHeight(c.coping);
        drawing.GetDrawingExtents();
        EXPECT_EQ(drawing.VirtualWidth(), c.width);
        EXPECT_EQ(drawing.VirtualHeight(), c.height);
        EXPECT_EQ(drawing.FixedWidth(), 120);
        EXPECT_EQ(drawing.FixedHeight(), 180);
    }
}

TEST_F(CrossSectionTest, ClickItemsCoursesThenLayersAndTheSelectedCourse) {
    drawing.SetSelectedItem(2); // the third course
    Draw();
    ASSERT_EQ(drawing.ClickList().size(), 8u);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(drawing.ClickList()[k - 1].FItem, k);
    EXPECT_EQ(Pts(drawing.ClickList()[0].FPts), (PointList{{75, -230}, {75, -210}, {105, -210}, {105, -230}}));
    EXPECT_EQ(Pts(drawing.ClickList()[5].FPts), (PointList{{75, -130}, {75, -120}, {105, -120}, {105, -130}}));
    // Layer 0 at 0.15 + 0.4 m: y = -190, 2.0 m long from the face.
    EXPECT_EQ(drawing.ClickList()[6].FItem, 7);
    EXPECT_EQ(Pts(drawing.ClickList()[6].FPts), (PointList{{75, -210}, {75, -170}, {275, -170}, {275, -210}}));
    EXPECT_EQ(drawing.ClickList()[7].FItem, 8);
    EXPECT_EQ(drawing.SelectedItems().size(), 6u);

    const auto shapes = CourseShapes(TDrawOp::Polygon);
    ASSERT_EQ(shapes.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(shapes[k].brush.style, k == 2 ? TBrushStyle::FDiagonal : TBrushStyle::Solid) << k;
}

TEST_F(CrossSectionTest, ShapesOfEachFacingFamily) {
    // Blocks: the unit's outline (its rectangle without an outline text),
    // short for the 0.1 course, and the coping on top.
    unit->SetCopingHeight(0.1);
    Draw();
    auto blocks = CourseShapes(TDrawOp::Polygon);
    ASSERT_EQ(blocks.size(), 7u);
    const auto height = [](const TDrawRecord& r) {
        const auto [lo, hi] =
            std::minmax_element(r.pts.begin(), r.pts.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
        return hi->Y - lo->Y;
    };
    EXPECT_EQ(height(blocks[0]), 20);
    EXPECT_EQ(height(blocks[5]), 10);
    EXPECT_EQ(height(blocks[6]), 10); // the coping
    // The coping adds 10 to WHeight: WBottom -255, the top course ends at
    // 0.15 + 1.1 m -> -130, where the coping sits.
    EXPECT_EQ(
        std::min_element(blocks[6].pts.begin(), blocks[6].pts.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; })->Y,
        -130);
    unit->SetCopingHeight(0);

    unit->SetUnitType(1);
    Draw();
    EXPECT_EQ(CourseShapes(TDrawOp::Rectangle).size(), 6u);

    unit->SetUnitType(2);
    Draw();
    int rocks = 0;
    for (const auto& r : canvas.Of(TDrawOp::Polygon))
        if (r.brush.style == TBrushStyle::Pattern && r.brush.pattern == "rocks.bmp") {
            EXPECT_EQ(r.pen.style, TPenStyle::Clear);
            ++rocks;
        }
    EXPECT_EQ(rocks, 6);

    // Gabions: 11 rows of 8 hexagons in a full course, 6 in the short one.
    unit->SetUnitType(3);
    Draw();
    int hexagons = 0;
    for (const auto& r : CourseShapes(TDrawOp::Polygon)) hexagons += r.pts.size() == 6 ? 1 : 0;
    EXPECT_EQ(hexagons, 5 * 11 * 8 + 6 * 8);

    unit->SetUnitType(4);
    Draw();
    int bags = 0;
    for (const auto& r : canvas.Of(TDrawOp::Ellipse)) {
        EXPECT_EQ(r.brush.pattern, "sand.bmp");
        ++bags;
    }
    EXPECT_EQ(bags, 6 * 4);

    unit->SetUnitType(5);
    Draw();
    EXPECT_TRUE(CourseShapes(TDrawOp::Polygon).empty());
    EXPECT_TRUE(CourseShapes(TDrawOp::Rectangle).empty());
    EXPECT_EQ(drawing.ClickList().size(), 8u);
}

TEST_F(CrossSectionTest, CrestAtOneAndAHalfHeightsGivesTheLevelRunAndTheTwoHLine) {
    panel->SetUpperSlopeAngle(45);
    panel->SetUpperSlopeCrest(1.65);
    Draw();
    // WHeight 290: WBottom = -410. Wall top (0.45, 1.25) -> (105, -285);
    // crest (2.10, 2.90) -> (270, -120); 2H at x 2.65 -> 325.
    std::vector<TDrawRecord> ground, dashed;
    for (const auto& r : canvas.Of(TDrawOp::Line)) {
        if (r.pen.color == clGreen && r.pen.width == 6) ground.push_back(r);
        if (r.pen.color == clGray && r.pen.style == TPenStyle::Dash) dashed.push_back(r);
    }
    ASSERT_GE(ground.size(), 2u);
    EXPECT_EQ(Pts(ground[0].pts), (PointList{{105, -285}, {270, -120}}));
    EXPECT_EQ(Pts(ground[1].pts), (PointList{{270, -120}, {325, -120}}));
    ASSERT_EQ(dashed.size(), 1u);
    EXPECT_EQ(Pts(dashed[0].pts), (PointList{{325, -120}, {105, -285}}));
    const auto texts = canvas.Of(TDrawOp::Text);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TDrawRecord& r) { return r.text == "2H"; }));

    panel->SetUpperSlopeCrest(0); // no crest: one rising line over 2 H, no dashes
    Draw();
    for (const auto& r : canvas.Of(TDrawOp::Line))
        EXPECT_FALSE(r.pen.color == clGray && r.pen.style == TPenStyle::Dash);
}

TEST_F(CrossSectionTest, ChimneyDrainIsTheSameInEveryDisplay) {
    wall.SetIncludeDrainage(true);
    wall.SetUseChimneyDrain(true);
    wall.SetChimneyThickness(0.3);
    wall.SetChimneyTopElevation(5);
    // It stands at the shortest layer's end (0.15 + 2.0) and rises
    // min(1.1 - 0.3048, 5) = 0.7952 m from the pad top: to y = -245 + [94.52] = -150.
    const auto chimney = [&] {
        Draw();
        for (const auto& r : canvas.Of(TDrawOp::Polygon))
            if (r.pen.color == clOlive) return Pts(r.pts);
        return PointList{};
    };
    const PointList metric = chimney();
    EXPECT_EQ(metric, (PointList{{275, -230}, {275, -150}, {305, -150}, {305, -230}}));
    ImperialUnits = true;
    const PointList imperial = chimney();
    ImperialUnits = false;
    EXPECT_EQ(imperial, metric);
}

TEST_F(CrossSectionTest, ConcreteReinforcementAndAbutment) {
    panel->SetUseConcreteRein(true);
    panel->SetConcreteDepth(0.25);
    panel->SetBSAbutment(true);
    panel->SetBSAbutmentOffset(1.0);
    panel->SetBSAbutmentWidth(0.6);
    Draw();
    // Behind the unit (0.45 m) from the pad top (-230) to the top 1.25 m
    // (-120), 25 units deep; no batter, so no lean.
    std::vector<TDrawRecord> concrete;
    for (const auto& r : canvas.Of(TDrawOp::Polygon))
        if (r.pen.color == clGray && r.brush.style == TBrushStyle::BDiagonal) concrete.push_back(r);
    ASSERT_EQ(concrete.size(), 1u);
    EXPECT_EQ(Pts(concrete[0].pts), (PointList{{105, -230}, {105, -120}, {130, -120}, {130, -230}}));
    const auto texts = canvas.Of(TDrawOp::Text);
    const auto label =
        std::find_if(texts.begin(), texts.end(), [](const TDrawRecord& r) { return r.text == "0.25 m"; });
    ASSERT_NE(label, texts.end());
    EXPECT_EQ(label->brush.style, TBrushStyle::Solid); // opaque over the hatch
    // The slab: 0.7 .. 1.3 m behind the wall top's back (0.45 m), from the
    // crest level (level ground: the wall top, -120) 15 units down.
    std::vector<TDrawRecord> slabs;
    for (const auto& r : canvas.Of(TDrawOp::Rectangle))
        if (r.brush.style == TBrushStyle::BDiagonal && r.pen.width == 2 && r.pts[0].Y == -120) slabs.push_back(r);
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(Pts(slabs[0].pts), (PointList{{175, -120}, {235, -135}}));
}

// Level ground from the back of the top course (x 105) at the wall top
// (y -120) for 2H = 220 units. Arrows every 60 from the dead-load offset: the
// dead ones with tails 70 above the ground, the live ones 60, all tips 20
// above it. Beside a dead load the live arrows skip every other place and
// land on the dead arrows' places.
TEST_F(CrossSectionTest, LoadArrowsDeadLiveAndAlternating) {
    struct TCase {
        const char* name;
        double dead, deadOffset, live, liveOffset;
        std::vector<int> gray, black;
    };
    const TCase cases[] = {
        {"dead only", 5, 0.0, 0, 0.0, {105, 165, 225, 285}, {}},
        {"live only", 0, 0.0, 10, 0.6, {}, {165, 225, 285}},
        {"live on every other dead arrow", 5, 0.0, 10, 0.6, {105, 165, 225, 285}, {165, 285}},
        {"live steps onto the dead arrows' places", 5, 0.0, 10, 0.3, {105, 165, 225, 285}, {135, 285}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetDeadLoad(c.dead);
        panel->SetDeadOffset(c.deadOffset);
        panel->SetLiveLoad(c.live);
        panel->SetLiveOffset(c.liveOffset);
        Draw();
        std::vector<int> gray, black;
        for (const auto& r : canvas.Of(TDrawOp::Line)) {
            if (r.pen.width != 6 || r.pts[0].X != r.pts[1].X || r.pts[1].Y != -100) continue;
            if (r.pen.color == clGray) {
                EXPECT_EQ(r.pts[0].Y, -50);
                gray.push_back(r.pts[0].X);
            } else if (r.pen.color == clBlack) {
                EXPECT_EQ(r.pts[0].Y, -60);
                black.push_back(r.pts[0].X);
            }
        }
        EXPECT_EQ(gray, c.gray);
        EXPECT_EQ(black, c.black);
        // The heads and the load line of the first arrow.
        const int first = c.dead > 0 ? 105 : c.black.front();
        const int tail = c.dead > 0 ? -50 : -60;
        bool left = false, right = false, line = false;
        for (const auto& r : canvas.Of(TDrawOp::Line)) {
            left |= Pts(r.pts) == PointList{{first, -100}, {first - 10, -80}};
            right |= Pts(r.pts) == PointList{{first, -100}, {first + 7, -80}};
        }
        for (const auto& r : canvas.Of(TDrawOp::Polyline))
            line |= r.pen.width == 6 && Pts(r.pts) == PointList{{first, tail}, {325, tail}};
        EXPECT_TRUE(left && right && line);
    }
}

// The wraps of one layer (course 2, 0.4 m up: y -190 at scale 1) of a unit
// 0.5 high and 0.3 deep under a batter of tan 0.25, with a secondary grid of
// 0.6 m: r = min(50, top - y), h2 = 25, G = 60, D' = 30, and T r, T h2
// rounded half to even ([12.5] = 12, [6.25] = 6, [2.25] = 2).
TEST_F(CrossSectionTest, WrapsOfWireMeshGabionsAndBags) {
    struct TCase {
        const char* name;
        int type;
        double elevation;
        std::vector<PointList> layerPen, blackPen;
        int blackWidth;
    };
    const TCase cases[] = {
        // Face at x 80 (0.15 + 0.2 x 0.25), moved 12 right and up: (92, -178);
        // f = 80 and f + XDim(D + 0.2) = 130.
        {"wire mesh",
         2,
         0.4,
         {{{92, -178}, {104, -142}, {152, -142}}},
         {{{130, -164}, {110, -164}, {98, -148}, {118, -148}}},
         1},
        // Back of the unit at x 110, y -178: above the course bottom, a rise
        // to y + h2 - 32.
        {"gabion above its course bottom", 3, 0.4, {{{126, -178}, {126, -185}, {170, -185}}}, {}, 5},
        // At the course bottom (y -210 without the 12): the grid along it
        // and a bracket up to min(top - 12, y + 50 - 12) = -172.
        {"gabion at its course bottom",
         3,
         0.2,
         {},
         {{{110, -210}, {170, -210}}, {{130, -190}, {118, -190}, {118, -172}, {130, -172}}},
         5},
        // Bags from the face at x 80: b = 80 + 30 + 12 = 122, s = 25 - 16 = 9;
        // the second bracket raised by h2 and shifted by [T h2] = 6.
        {"bags",
         4,
         0.4,
         {{{80, -190}, {92, -148}, {152, -148}}, {{86, -165}, {146, -165}}},
         {{{222, -182}, {122, -182}, {124, -181}, {224, -181}}, {{228, -157}, {128, -157}, {130, -156}, {230, -156}}},
         5},
    };
    panel->Layers().Delete(1);
    panel->Layers()[0]->SetWidth(2.0);
    panel->SetSecondaryGridLength(0.6);
    unit->SetHeight(0.5);
    unit->SetBatter(std::atan(0.25) * 180 / M_PI);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit->SetUnitType(c.type);
        panel->Layers()[0]->SetElevation(c.elevation);
        Draw();
        std::vector<PointList> layerPen, blackPen;
        for (const auto& r : canvas.Of(TDrawOp::Polyline)) {
            if (r.pen.color == clMaroon && r.pen.width == 1) layerPen.push_back(Pts(r.pts));
            if (r.pen.color == clBlack && r.pen.width == c.blackWidth && r.pen.style == TPenStyle::Solid)
                blackPen.push_back(Pts(r.pts));
        }
        EXPECT_EQ(layerPen, c.layerPen);
        EXPECT_EQ(blackPen, c.blackPen);
    }
}

// Layers 5 units apart, closer than a line of text (h 40, a pitch of 42):
// the two labels are wanted with their tops at -165 (layer 1, y -185) and
// -170 (layer 0, y -190); stacked a pitch apart around the middle of the
// two, the upper top is (-165 + (-170 + 42)) / 2 = -146.5, drawn at -147,
// the lower at -189. Each moved label starts 30 further right, where its
// leader from its line's end (285 and 275) meets its middle.
TEST_F(CrossSectionTest, LayerLabelsCloserThanALineSpreadBothWaysWithLeaders) {
    panel->Layers()[1]->SetElevation(0.45);
    panel->Layers()[1]->SetWidth(2.1);
    Draw();
    std::vector<TDrawRecord> labels, leaders;
    for (const auto& r : canvas.Of(TDrawOp::Text))
        if (r.text.rfind("{", 0) == 0) labels.push_back(r);
    for (const auto& r : canvas.Of(TDrawOp::Line))
        if (r.pen.style == TPenStyle::Solid && r.pen.width == 1 && r.pen.color != clBlack) leaders.push_back(r);
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(canvas.TextHeight("X"), 40);
    EXPECT_EQ(Pts(labels[0].pts), (PointList{{317, -147}}));
    EXPECT_EQ(Pts(labels[1].pts), (PointList{{307, -189}}));
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_EQ(Pts(leaders[0].pts), (PointList{{285, -185}, {315, -167}}));
    EXPECT_EQ(Pts(leaders[1].pts), (PointList{{275, -190}, {305, -209}}));

    // Layers a line apart keep their labels centred on their lines, 2 units
    // right of their ends, without leaders.
    panel->Layers()[1]->SetElevation(0.82);
    Draw();
    labels.clear();
    for (const auto& r : canvas.Of(TDrawOp::Text))
        if (r.text.rfind("{", 0) == 0) labels.push_back(r);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(Pts(labels[0].pts), (PointList{{287, -128}}));
    EXPECT_EQ(Pts(labels[1].pts), (PointList{{277, -170}}));
}

// Guards the layers' labels running past the right edge of a small picture
// (the per-panel summary's 237-pixel section): their text keeps its size
// while the section shrinks to the window, and at half its fit they still
// pass the edge, so the drawing asks for a window wide enough, and drawn on
// it (smaller as a whole) every label ends inside.
TEST_F(CrossSectionTest, SmallPictureLeavesRoomForEveryLabel) {
    for (const auto& wr : wall.WallReinforcements()) wr->SetName("Geogrid PET 35");
    for (const auto& layer : panel->Layers()) layer->SetWidth(1.2);
    constexpr int kPixels = 237;
    auto labelEnds = [&](TRecordingCanvas& c) {
        std::vector<int> ends;
        for (const auto& r : c.Of(TDrawOp::Text))
            if (r.text.rfind("{", 0) == 0) {
                c.SetFont(r.font);
                ends.push_back(r.pts[0].X + c.TextWidth(r.text));
            }
        return ends;
    };
    drawing.SetFit(TVirtualFit::fitWidth, kPixels, kPixels);
    const int window = drawing.LWinWidth();
    int width = 0, height = 0;
    drawing.MinimumWindow(width, height);
    Draw();
    const std::vector<int> before = labelEnds(canvas);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GT(*std::max_element(before.begin(), before.end()), window) << "the fixture shows the fault";

    EXPECT_LE(height, drawing.LWinHeight());
    ASSERT_GT(width, window);
    // The coarser device that makes the same pixels span that window.
    TRecordingCanvas coarse(96.0 * window / width);
    drawing.SetCanvas(&coarse);
    drawing.SetFit(TVirtualFit::fitWidth, kPixels, kPixels);
    drawing.Draw();
    const std::vector<int> after = labelEnds(coarse);
    ASSERT_EQ(after.size(), 2u);
    for (int end : after) EXPECT_LE(end, drawing.LWinWidth()) << "window " << window << ", asked " << width;
    drawing.SetCanvas(&canvas);
}

// The batter glyph of tan 0.25 at the top of the facing (q = -245 + 125):
// its figures keep their places and are written last, on white, so that
// courses, ground line and circles drawn later cannot cover them.
// Guards the batter glyph and its figures being printed over the top courses.
// Batter 1 : 4 gives a = 180 / 4 = 45 and q = Y(1.25) = -120; course k (from
// 1) spans x 75 + 5 (k - 1) to + 30, y -230 + 20 (k - 1) to + 20 (the short
// sixth to -120). The sloped edge, 6 clear, reaches each top-left corner at
// 46 (course 1: 75 - 6 - (45 - 22)); the turned "4.0" (40 wide to the right
// of x0 - 4, y -180 to -120) keeps 6 clear of course 3 (x 85) at x0 = 43.
TEST_F(CrossSectionTest, BatterFiguresAreWrittenLastOnWhite) {
    unit->SetBatter(std::atan(0.25) * 180 / M_PI);
    Draw();
    const auto& records = canvas.Records();
    ASSERT_GE(records.size(), 2u);
    const TDrawRecord& one = records[records.size() - 2];
    const TDrawRecord& ratio = records.back();
    ASSERT_EQ(one.op, TDrawOp::Text);
    ASSERT_EQ(ratio.op, TDrawOp::Text);
    EXPECT_EQ(one.text, "1");
    EXPECT_EQ(ratio.text, "4.0");
    EXPECT_EQ(Pts(one.pts), (PointList{{43, -120 + 60}}));
    EXPECT_EQ(ratio.font.escapement, 900);
    canvas.SetFont(ratio.font);
    EXPECT_EQ(Pts(ratio.pts), (PointList{{39, -120 - (180 - canvas.TextWidth("9.9")) / 2}}));
    for (const TDrawRecord* r : {&one, &ratio}) {
        EXPECT_EQ(r->brush.style, TBrushStyle::Solid);
        EXPECT_EQ(r->brush.color, clWhite);
    }
    const auto lines = canvas.Of(TDrawOp::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Pts(lines[0].pts), (PointList{{43, -300}, {43, -120}, {88, -120}, {43, -300}}));

    // Nothing of the glyph falls on a course. Boxes are {left, bottom, right, top}.
    struct TBox {
        int l, b, r, t;
    };
    const auto overlaps = [](const TBox& p, const TBox& c) { return p.l < c.r && p.r > c.l && p.b < c.t && p.t > c.b; };
    std::vector<TBox> courses;
    for (int k = 0; k < 6; ++k)
        courses.push_back({75 + 5 * k, -230 + 20 * k, 105 + 5 * k, k < 5 ? -210 + 20 * k : -120});
    std::vector<TBox> glyph;
    canvas.SetFont(one.font);
    glyph.push_back(
        {one.pts[0].X, one.pts[0].Y - canvas.TextHeight("1"), one.pts[0].X + canvas.TextWidth("1"), one.pts[0].Y});
    // Turned up a quarter, the text's height lies to the right, its width upward.
    canvas.SetFont(ratio.font);
    glyph.push_back({ratio.pts[0].X, ratio.pts[0].Y, ratio.pts[0].X + canvas.TextHeight(ratio.text),
                     ratio.pts[0].Y + canvas.TextWidth(ratio.text)});
    for (const auto& p : lines[0].pts) glyph.push_back({p.X, p.Y, p.X, p.Y});
    for (const auto& g : glyph)
        for (const auto& c : courses) {
            const bool inside = g.l == g.r ? (g.l >= c.l && g.l <= c.r && g.b >= c.b && g.b <= c.t) : overlaps(g, c);
            EXPECT_FALSE(inside) << g.l << "," << g.b << " on the course at " << c.l << "," << c.b;
        }
}

TEST_F(CrossSectionTest, MissingDataPaintsWhiteOrNothing) {
    TWall bare;
    TWallPanel* p = bare.AddPanel();
    p->SetTop(1);
    drawing.SetPanel(p);
    Draw();
    ASSERT_EQ(canvas.Records().size(), 1u);
    EXPECT_EQ(canvas.Records()[0].op, TDrawOp::FillWhite);
    drawing.SetPanel(nullptr);
    Draw();
    EXPECT_TRUE(canvas.Records().empty());
    EXPECT_EQ(drawing.VirtualWidth(), 100);
}

TEST_F(CrossSectionTest, NoAlphaWithoutAFailurePlaneDetail) {
    drawing.IncludeLegend = true;
    Draw();
    EXPECT_EQ(drawing.Alpha(), 0);
    for (const auto& r : canvas.Of(TDrawOp::Text)) EXPECT_EQ(r.text.rfind("Alpha", 0), std::string::npos);
}

// A precast panel 6 m high of four 1.5 m pieces on a pad 0.15 thick and
// 0.15 wide, its layers of one product given by elevation, layer k 4.2 + k
// cm long so that every label reads apart.
class PrecastLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto u = std::make_unique<TWallSRWUnit>();
        u->SetUnitType(1);
        u->SetHeight(1.5);
        u->SetWidth(1.5);
        u->SetDepth(0.14);
        wall.SetWallSRWUnit(std::move(u));
        wall.SetBaseThickness(0.15);
        wall.SetBaseWidth(0.15);
        wall.SetCopingInHeight(true);
        wall.SetIncludeDrainage(false);
        wall.AddReinforcement()->SetName("Grid");
        panel = wall.AddPanel();
        panel->SetRightSide(1.5);
        panel->SetTop(6);
        panel->SetTotalCourses(4);
        for (int c = 0; c < 4; ++c) {
            auto course = std::make_unique<TCourse>(panel);
            course->SetCourse(c + 1);
            course->SetHeight(1.5);
            panel->Courses().push_back(std::move(course));
        }
        drawing.IncludeLegend = false;
        drawing.SetPanel(panel);
    }

    void Layers(const std::vector<double>& elevations) {
        for (std::size_t k = 0; k < elevations.size(); ++k) {
            auto layer = std::make_unique<TLayer>(panel);
            layer->SetCourse(std::min(4, static_cast<int>(elevations[k] / 1.5) + 1));
            layer->SetElevation(elevations[k]);
            layer->SetWidth(4.2 + 0.01 * static_cast<double>(k));
            layer->SetWallReinforcement(wall.WallReinforcements()[0]);
            panel->Layers().push_back(std::move(layer));
        }
    }

    // Drawn as a report picture of w x h pixels is: fitted, and on a coarser
    // device when the drawing asks for a larger window.
    void Render(TVirtualFit fit, int w, int h) {
        canvas = std::make_unique<TRecordingCanvas>();
        drawing.SetCanvas(canvas.get());
        drawing.SetFit(fit, w, h);
        int minWidth = 0, minHeight = 0;
        drawing.MinimumWindow(minWidth, minHeight);
        const double k = canvas->PixelsPerUnit();
        double shrink = 1.0;
        if (minWidth > 0) shrink = std::min(shrink, w / k / minWidth);
        if (minHeight > 0) shrink = std::min(shrink, h / k / minHeight);
        canvas = std::make_unique<TRecordingCanvas>(96.0 * shrink);
        drawing.SetCanvas(canvas.get());
        drawing.SetFit(fit, w, h);
        drawing.Draw();
    }

    void TearDown() override { drawing.SetCanvas(nullptr); }

    TWall wall;
    TWallPanel* panel = nullptr;
    std::unique_ptr<TRecordingCanvas> canvas;
    TCrossSectionDrawing drawing;
};

// Guards the labels of layers closer than a text line (precast courses of
// 0.375 m) being lifted one above another past the top of the picture and,
// in a narrow one, past its right edge: drawn as the report's 3-inch
// picture, each label lies inside the picture, clear of every other, and
// either centred on its line just right of its end or joined to that end by
// a leader; the labels keep the order of their layers, and where no edge
// stops them they spread both ways, centred where their lines are.
TEST_F(PrecastLabelsTest, LayersAThirdOfAMetreApartKeepTheirLabelsInsideAndNextToThem) {
    std::vector<double> even, underTop;
    for (int k = 0; k < 16; ++k) even.push_back(0.1875 + 0.375 * k);
    for (int k = 0; k < 8; ++k) underTop.push_back(5.0 + 0.125 * k);
    struct TCase {
        const char* name;
        std::vector<double> elevations;
        int pixelsWide;
        bool edgeStops;
    };
    const TCase cases[] = {
        {"every 0.375 m up the panel", even, 720, false},
        {"crowded under the panel top", underTop, 720, true},
        {"every 0.375 m in a narrow picture", even, 300, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        panel->Layers().clear();
        Layers(c.elevations);
        Render(TVirtualFit::fitHeight, c.pixelsWide, 288);
        const int h = canvas->TextHeight("X");
        const int right = drawing.LWinWidth(), bottom = -drawing.LWinHeight();

        // Each layer's line, in layer order, and each label by its text.
        std::vector<TDrawRecord> lines, leaders;
        for (const auto& r : canvas->Of(TDrawOp::Line)) {
            if (r.pen.color != clMaroon) continue;
            (r.pen.style == TPenStyle::Dash ? lines : leaders).push_back(r);
        }
        ASSERT_EQ(lines.size(), c.elevations.size());
        struct TBox {
            int left, right, top, lineY;
        };
        std::vector<TBox> boxes;
        for (std::size_t k = 0; k < c.elevations.size(); ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "{Grid} %.2f m", 4.2 + 0.01 * static_cast<double>(k));
            const auto texts = canvas->Of(TDrawOp::Text);
            const auto label =
                std::find_if(texts.begin(), texts.end(), [&](const TDrawRecord& r) { return r.text == text; });
            ASSERT_NE(label, texts.end()) << text;
            const TPoint at = label->pts[0];
            canvas->SetFont(label->font);
            const TBox box{at.X, at.X + canvas->TextWidth(text), at.Y, lines[k].pts[0].Y};
            EXPECT_GE(box.left, 0) << text;
            EXPECT_LE(box.right, right) << text;
            EXPECT_LE(box.top, 0) << text;
            EXPECT_GE(box.top - h, bottom) << text;
            const TPoint end = lines[k].pts[1];
            const bool inPlace = at.X == end.X + 2 && at.Y == end.Y + h / 2;
            const bool led = std::any_of(leaders.begin(), leaders.end(), [&](const TDrawRecord& r) {
                return Pts(r.pts) == PointList{{end.X, end.Y}, {at.X - 2, at.Y - h / 2}};
            });
            EXPECT_TRUE(inPlace || led) << text << " at " << at.X << ", " << at.Y << "; its line ends at " << end.X
                                        << ", " << end.Y;
            boxes.push_back(box);
        }
        double labelMiddles = 0, lineMiddles = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            labelMiddles += boxes[k].top - h / 2;
            lineMiddles += boxes[k].lineY;
            for (std::size_t m = k + 1; m < boxes.size(); ++m) {
                const bool across = boxes[k].left < boxes[m].right && boxes[m].left < boxes[k].right;
                const bool up = boxes[k].top - h < boxes[m].top && boxes[m].top - h < boxes[k].top;
                EXPECT_FALSE(across && up) << "labels " << k << " and " << m;
            }
            if (k > 0) {
                EXPECT_GT(boxes[k].top, boxes[k - 1].top) << "label " << k << " below the one under it";
            }
        }
        const double n = static_cast<double>(boxes.size());
        if (!c.edgeStops) {
            EXPECT_NEAR(labelMiddles / n, lineMiddles / n, 1.0);
        }
    }
}

} // namespace cross_section_drawing_test
} // namespace kelto::report
