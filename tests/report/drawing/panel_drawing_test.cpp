// The wall elevation on the recording canvas at scale 1 (no fit), against a
// fixture wall whose layout is worked out by hand below.
//
// Stations at 0, 2, .., 10 m; panels [0,2] .. [8,10] m; the lowest bottom is
// 0.0 and the highest top 3.4: WWidth = 1000, WHeight = 340. Scales on,
// markers present: LeftMargin 240, TopMargin -60 - 240 = -300; the datum
// WBottom = -300 - 340 = -640, so elevation e is drawn at y = -640 + 100 e and
// wall distance x at 300 + 100 x.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/course.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/recording_canvas.h"
#include "report/drawing/render_drawing.h"

namespace kelto::report {
namespace panel_drawing_test {

struct TPanelSpec {
    double left, right, bottom, top;
    int group;
    const char* status;
};

class ElevationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(0);
        unit->SetHeight(0.2);
        unit->SetWidth(0.4);
        wall.SetWallSRWUnit(std::move(unit));
        const double tops[6] = {3.0, 3.2, 3.4, 3.0, 2.8, 2.6};
        const double bottoms[6] = {0.4, 0.2, 0.0, 0.0, 0.2, 0.4};
        for (int i = 0; i < 6; ++i) {
            auto st = std::make_unique<TStation>();
            st->SetOrigin(2.0 * i);
            st->SetTop(tops[i]);
            st->SetBottom(bottoms[i]);
            wall.Stations().push_back(std::move(st));
        }
        const TPanelSpec specs[5] = {{0, 2, 0.4, 3.0, 0, "PASS"},
                                     {2, 4, 0.2, 3.2, 1, "PEND"},
                                     {4, 6, 0.0, 3.4, 1, "FAIL"},
                                     {6, 8, 0.0, 3.0, 0, "PASS"},
                                     {8, 10, 0.4, 2.6, 2, "PEND"}};
        for (const auto& s : specs) {
            TWallPanel* p = wall.AddPanel();
            p->SetLeftSide(s.left);
            p->SetRightSide(s.right);
            p->SetBottom(s.bottom);
            p->SetTop(s.top);
            p->SetTotalCourses(static_cast<int>((s.top - s.bottom) / 0.2 + 0.5));
            p->SetGeoGroup(s.group);
            p->SetStatus(s.status);
        }
        const std::pair<const char*, double> markers[2] = {{"M1", 3.0}, {"M2", 7.5}};
        for (const auto& [name, origin] : markers) {
            TMarker* m = wall.AddMarker();
            m->SetName(name);
            m->SetOrigin(origin);
        }
        for (int r = 0; r < 4; ++r) wall.AddReinforcement();
        TWallPanel* p1 = wall.WallPanels()[1];
        const double elevations[5] = {0.4, 0.8, 1.2, 1.6, 2.0};
        for (int l = 0; l < 5; ++l) {
            auto layer = std::make_unique<TLayer>(p1);
            layer->SetElevation(elevations[l]);
            layer->SetWidth(3.0);
            // The fifth layer's product is no longer on the wall.
            layer->SetWallReinforcement(l < 4 ? wall.WallReinforcements()[l] : &foreign);
            p1->Layers().push_back(std::move(layer));
        }
        drawing.SetCanvas(&canvas);
        drawing.SetWall(&wall);
    }

    TWallPanel& P(int i) { return *wall.WallPanels()[i]; }

    std::vector<TDrawRecord> Draw() {
        canvas.Clear();
        drawing.Draw();
        return canvas.Records();
    }

    std::vector<TPoint> Entry(int i) const { return drawing.ClickList().at(i).FPts; }

    static std::vector<std::pair<int, int>> Pts(const std::vector<TPoint>& pts) {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : pts) out.emplace_back(p.X, p.Y);
        return out;
    }

    // The panel outlines: rectangles drawn with the status pen width.
    std::vector<TDrawRecord> Outlines() const {
        std::vector<TDrawRecord> out;
        for (const auto& r : canvas.Of(TDrawOp::Rectangle))
            if (r.pen.width == TPanelDrawing::kLineWidth) out.push_back(r);
        return out;
    }

    TWall wall;
    TWallReinforcement foreign;
    TRecordingCanvas canvas;
    TPanelDrawing drawing;
};

using PointList = std::vector<std::pair<int, int>>;

TEST_F(ElevationTest, ExtentsWorkedByHand) {
    struct TCase {
        const char* name;
        bool slope, surcharge, legend, stationsOnly, markers;
        int width, height, fixedWidth, fixedHeight, topMargin;
    };
    const TCase cases[] = {
        {"defaults with markers", false, false, false, false, true, 1360, 760, 360, 420, -300},
        {"slope and surcharge", true, true, false, false, true, 1360, 880, 360, 540, -420},
        {"legend", false, false, true, false, true, 1360, 1060, 360, 720, -300},
        {"markers off", false, false, false, false, false, 1360, 520, 360, 180, -60},
        {"stations only ignores slope and markers", true, true, false, true, true, 1360, 520, 360, 180, -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.IncludeSlope = c.slope;
        drawing.IncludeSurcharge = c.surcharge;
        drawing.IncludeLegend = c.legend;
        drawing.StationsOnly = c.stationsOnly;
        drawing.IncludeMarkers = c.markers;
        drawing.GetDrawingExtents();
        EXPECT_EQ(drawing.VirtualWidth(), c.width);
        EXPECT_EQ(drawing.VirtualHeight(), c.height);
        EXPECT_EQ(drawing.FixedWidth(), c.fixedWidth);
        EXPECT_EQ(drawing.FixedHeight(), c.fixedHeight);
        EXPECT_EQ(drawing.TopMargin(), c.topMargin);
    }
    // Without scales the margins go: 120 + 1000 wide.
    drawing.IncludeScales = false;
    drawing.IncludeMarkers = true;
    drawing.StationsOnly = false;
    drawing.IncludeSlope = drawing.IncludeSurcharge = drawing.IncludeLegend = false;
    drawing.GetDrawingExtents();
    EXPECT_EQ(drawing.VirtualWidth(), 1120);
    EXPECT_EQ(drawing.VirtualHeight(), 240 + 120 + 340);
}

TEST_F(ElevationTest, ClickEntriesPanelsThenMarkers) {
    Draw();
    ASSERT_EQ(drawing.ClickList().size(), 7u);
    EXPECT_EQ(drawing.WBottom(), -640);
    EXPECT_EQ(Pts(Entry(0)), (PointList{{300, -600}, {300, -340}, {500, -340}, {500, -600}}));
    EXPECT_EQ(Pts(Entry(2)), (PointList{{700, -640}, {700, -300}, {900, -300}, {900, -640}}));
    // "M1:3.00 m": 9 characters of the small font (em 40), half width 90.
    EXPECT_EQ(drawing.ClickList()[5].FItem, 5);
    EXPECT_EQ(Pts(Entry(5)), (PointList{{510, -60}, {690, -60}, {690, -300}, {510, -300}}));
    EXPECT_EQ(drawing.ClickList()[6].FItem, 6);
    EXPECT_EQ(Entry(6)[0].X, 1050 - 90);
    // The marker line runs from its label down to the top margin, dotted.
    const auto texts = canvas.Of(TDrawOp::Text);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TDrawRecord& r) {
        return r.text == "M1:3.00 m" && r.pts[0].X == 600 && r.pts[0].Y == -60 - 180 && r.font.escapement == 900 &&
               r.font.color == clBlue;
    }));
}

TEST_F(ElevationTest, StationsOnlyDrawsRulersAndClickableStations) {
    drawing.StationsOnly = true;
    const auto records = Draw();
    // SBottom = -60 - 340 = -400; station k at x = 300 + 200 k.
    ASSERT_EQ(drawing.ClickList().size(), 6u);
    EXPECT_EQ(Pts(Entry(0)), (PointList{{200, -100}, {400, -100}, {400, -360}, {200, -360}}));
    EXPECT_EQ(drawing.ClickList()[5].FItem, 5);
    EXPECT_TRUE(Outlines().empty());
    int stationLines = 0;
    for (const auto& r : canvas.Of(TDrawOp::Line))
        if (r.pen.color == clBlack && r.pts[0].X == r.pts[1].X && r.pts[0].X >= 300 && r.pts[0].Y - r.pts[1].Y > 20) {
            EXPECT_EQ(r.pen.width, 8);
            ++stationLines;
        }
    EXPECT_EQ(stationLines, 6);
    // Crest (green) and toe (maroon) join neighbouring stations at their true heights.
    const auto lines = canvas.Of(TDrawOp::Line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const TDrawRecord& r) {
        return r.pen.color == clMaroon && r.pts[0].X == 300 && r.pts[0].Y == -360 && r.pts[1].X == 500 &&
               r.pts[1].Y == -380;
    }));
}

TEST_F(ElevationTest, StatusColoursAndSelectionHatches) {
    drawing.SetSelectedItems(1, 5, {false, false, true});
    drawing.SetSelectedItems(3, 5, {false, true, true});
    Draw();
    const auto outlines = Outlines();
    ASSERT_EQ(outlines.size(), 5u);
    const TDrawColor pens[5] = {clGreen, clBlue, clRed, clGreen, clBlue};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(outlines[i].pen.color, pens[i]) << i;
    EXPECT_EQ(outlines[1].brush.style, TBrushStyle::FDiagonal);
    EXPECT_EQ(outlines[1].brush.color, clBlue); // the current panel, in its status colour
    EXPECT_EQ(outlines[3].brush.style, TBrushStyle::FDiagonal);
    EXPECT_EQ(outlines[3].brush.color, clAqua); // another selected panel
    for (int i : {0, 2, 4}) EXPECT_EQ(outlines[i].brush.style, TBrushStyle::Clear) << i;
}

TEST_F(ElevationTest, GroupBracketOverPanelsTwoAndThreeOnly) {
    Draw();
    // ys = -640 - 60 = -700, d = 300, w = 6: the run spans 2..6 m.
    std::vector<TDrawRecord> brackets;
    for (const auto& r : canvas.Of(TDrawOp::Polyline))
        if (r.pen.color == FromBGR(0x0080FF)) brackets.push_back(r);
    ASSERT_EQ(brackets.size(), 1u);
    EXPECT_EQ(Pts(brackets[0].pts), (PointList{{500, -676}, {512, -688}, {888, -688}, {900, -676}}));
    int letters = 0;
    for (const auto& r : canvas.Of(TDrawOp::Text))
        if (r.font.color == FromBGR(0x0080FF)) {
            EXPECT_EQ(r.text, "A");
            EXPECT_EQ(r.pts[0].X, 700 - 12); // centred: "A" is 24 units wide at em 48
            EXPECT_EQ(r.pts[0].Y, -688 + 48);
            ++letters;
        }
    EXPECT_EQ(letters, 1);
}

TEST_F(ElevationTest, RunningBondContinuesAcrossPanels) {
    Draw();
    // A unit 40 wide: joints of courses at even heights (0.0, 0.4, ..) sit at
    // 300 + 40 k + 20... measured from the wall's first panel and lowest course:
    // x = 20 (mod 40) on even courses, 0 (mod 40) on odd ones, in every panel.
    int joints = 0;
    for (const auto& r : canvas.Of(TDrawOp::Line)) {
        if (r.pen.color != clSilver || r.pts[0].X != r.pts[1].X) continue;
        const int course = (r.pts[1].Y + 640) / 20; // the joint's bottom
        EXPECT_EQ(((r.pts[0].X % 40) + 40) % 40, course % 2 == 0 ? 20 : 0) << r.pts[0].X << " " << course;
        ++joints;
    }
    EXPECT_GT(joints, 100);
}

TEST_F(ElevationTest, TallestPanelTriangleOnlyWithMoreThanOnePanel) {
    Draw();
    std::vector<TDrawRecord> triangles;
    for (const auto& r : canvas.Of(TDrawOp::Polygon))
        if (r.pts.size() == 3) triangles.push_back(r);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(Pts(triangles[0].pts), (PointList{{785, -670}, {815, -670}, {800, -655}}));
    EXPECT_EQ(triangles[0].brush.color, clBlack);

    TWall single;
    single.Stations().push_back(std::make_unique<TStation>());
    single.Stations().push_back(std::make_unique<TStation>());
    single.Stations()[1]->SetOrigin(2);
    TWallPanel* p = single.AddPanel();
    p->SetRightSide(2);
    p->SetTop(1);
    drawing.SetWall(&single);
    Draw();
    for (const auto& r : canvas.Of(TDrawOp::Polygon)) EXPECT_NE(r.pts.size(), 3u);
}

TEST_F(ElevationTest, LayersByReinforcementIndexModThree) {
    Draw();
    // Layers of panel 2 (x 500..700) at 0.6, 1.0, 1.4, 1.8 m; the fifth is skipped.
    std::vector<TDrawRecord> layers;
    for (const auto& r : canvas.Of(TDrawOp::Line))
        if (r.pen.width == 1 && r.pen.style != TPenStyle::Solid && r.pen.style != TPenStyle::Dot) layers.push_back(r);
    ASSERT_EQ(layers.size(), 4u);
    const std::pair<TDrawColor, TPenStyle> looks[4] = {{clMaroon, TPenStyle::Dash},
                                                       {clPurple, TPenStyle::DashDot},
                                                       {clTeal, TPenStyle::DashDotDot},
                                                       {clMaroon, TPenStyle::Dash}};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(layers[l].pen.color, looks[l].first) << l;
        EXPECT_EQ(layers[l].pen.style, looks[l].second) << l;
        EXPECT_EQ(Pts(layers[l].pts), (PointList{{500, -580 + 40 * l}, {700, -580 + 40 * l}})) << l;
    }
}

TEST_F(ElevationTest, SurchargeArrowColours) {
    P(0).SetDeadLoad(5); // dead only: gray
    P(1).SetLiveLoad(5); // live only: black
    P(2).SetDeadLoad(5); // both: black, gray, black
    P(2).SetLiveLoad(5);
    drawing.IncludeSurcharge = true;
    Draw();
    // Shafts 40 long pointing down, every 60 from left + 10 while x <= right - 30.
    std::vector<std::pair<int, TDrawColor>> shafts;
    for (const auto& r : canvas.Of(TDrawOp::Line))
        if (r.pen.width == 7 && r.pts[0].X == r.pts[1].X && r.pts[0].Y - r.pts[1].Y == 40)
            shafts.emplace_back(r.pts[0].X, r.pen.color);
    const std::vector<std::pair<int, TDrawColor>> expected = {{310, clGray},  {370, clGray},  {430, clGray},
                                                              {510, clBlack}, {570, clBlack}, {630, clBlack},
                                                              {710, clBlack}, {770, clGray},  {830, clBlack}};
    EXPECT_EQ(shafts, expected);
}

TEST_F(ElevationTest, LegendOnlyWithASelectedPanelInImperialUnits) {
    drawing.IncludeLegend = true;
    drawing.SetSelectedItem(-1);
    Draw();
    for (const auto& r : canvas.Of(TDrawOp::Text)) EXPECT_NE(r.text.rfind("Panel ", 0), 0u) << r.text;

    struct TImperial {
        TImperial() { ImperialUnits = true; }
        ~TImperial() { ImperialUnits = false; }
    } imperial;
    drawing.SetSelectedItem(1);
    Draw();
    std::vector<std::string> texts;
    for (const auto& r : canvas.Of(TDrawOp::Text)) texts.push_back(r.text);
    const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Panel 2"));
    EXPECT_TRUE(has("Width: 6.56 ft"));       // 2 m
    EXPECT_TRUE(has("Area: 64.58 ft\u00B2")); // 2 x 3 m
    // Five layers 3 m wide on a 2 m panel: 30 m2 = 35.88 yd2.
    EXPECT_TRUE(has("Grid Area: 35.88 yd\u00B2"));
    EXPECT_TRUE(has("Top Slope 0.00\u00B0"));
    EXPECT_TRUE(has("Toe Slope: 0.00\u00B0"));
}

// The legend of panel 2 in metric display at 24 units a character (size 36):
// its columns start at 360 and end at 2424 ("Toe Slope: 0.00\u00B0", 17 bytes,
// from 2016), short of the box's floor at 2900; the left margin 240 comes on
// top. The fixed part with the legend is 720 high, and the wall keeps a
// third of the window: 1080. Without the legend the fixed part (rulers 240
// + 120 wide; rulers 60, marker names 240 and 120 high) and a strip of 150
// for the wall: a lower window drew the wall upside down.
TEST_F(ElevationTest, MinimumWindowHoldsTheLegend) {
    int w = -1, h = -1;
    drawing.GetDrawingExtents();
    drawing.MinimumWindow(w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(360 + 150, 420 + 150));
    drawing.IncludeLegend = true;
    drawing.SetSelectedItem(1);
    drawing.GetDrawingExtents();
    drawing.MinimumWindow(w, h);
    EXPECT_EQ(w, 2900 + 240);
    EXPECT_EQ(h, 720 + 360);
}

// At report size (720 x 288 px, 1905 x 762 units at 96 ppi) the legend's box
// (2900 units wide at least) would run off the right edge: the picture is
// drawn smaller as a whole, so the box's right and bottom edges show.
TEST_F(ElevationTest, ReportPictureShowsTheWholeLegend) {
    drawing.IncludeLegend = true;
    drawing.SetSelectedItem(1);
    const QImage img = RenderDrawing(drawing, TVirtualFit::fitBoth, 720, 288);
    ASSERT_EQ(img.size(), QSize(720, 288));
    EXPECT_EQ(img.dotsPerMeterX(), 3780);
    const auto black = [&](int x, int y) { return img.pixel(x, y) == qRgb(0, 0, 0); };
    // The box's right edge: the rightmost column with a long black run.
    int right = -1;
    for (int x = 719; x >= 0 && right < 0; --x) {
        int run = 0, best = 0;
        for (int y = 144; y < 288; ++y) best = std::max(best, run = black(x, y) ? run + 1 : 0);
        if (best >= 20) right = x;
    }
    EXPECT_GT(right, 360);
    EXPECT_LT(right, 715);
    // Its bottom edge lies inside the picture.
    int bottom = -1;
    for (int y = 287; y >= 144 && bottom < 0; --y) {
        int run = 0;
        for (int x = 0; x < 720; ++x) run += black(x, y) ? 1 : 0;
        if (run >= 300) bottom = y;
    }
    EXPECT_GT(bottom, 144);
    EXPECT_LT(bottom, 287);
    EXPECT_EQ(drawing.Canvas(), &canvas);
}

// Precast panels: each course is drawn as the outline of its panel type
// (matched without regard to case) at its own height; a course whose type
// has no match is skipped.
TEST_F(ElevationTest, PrecastCoursesDrawTheirPanelTypes) {
    TWallSRWUnit& unit = *wall.WallSRWUnit();
    unit.SetUnitType(1);
    auto type = std::make_unique<TWallSRWPanel>();
    type->SetPanelType("P1");
    type->SetWidth(2.0);
    type->SetHeight(0.2);
    unit.WallSRWPanels().push_back(std::move(type));
    TWallPanel& p0 = P(0);
    for (int c = 1; c <= 3; ++c) {
        auto course = std::make_unique<TCourse>(&p0);
        course->SetCourse(c);
        course->SetHeight(0.2);
        course->SetPanelType(c == 2 ? "none" : "p1");
        p0.Courses().push_back(std::move(course));
    }
    Draw();
    std::vector<TDrawRecord> outlines;
    for (const auto& r : canvas.Of(TDrawOp::Polygon))
        if (r.pts.size() == 12) outlines.push_back(r);
    ASSERT_EQ(outlines.size(), 2u);
    // Panel 1 starts at x 300, bottom 0.4 m -> -600; course 3 starts 0.4 m up.
    const auto box = [](const TDrawRecord& r) {
        int x0 = r.pts[0].X, x1 = x0, y0 = r.pts[0].Y, y1 = y0;
        for (const auto& p : r.pts) {
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X), y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
        return PointList{{x0, y0}, {x1, y1}};
    };
    EXPECT_EQ(box(outlines[0]), (PointList{{300, -600}, {500, -580}}));
    EXPECT_EQ(box(outlines[1]), (PointList{{300, -560}, {500, -540}}));
    // A precast facing draws its panel types in place of the rectangles;
    // every panel stays clickable.
    EXPECT_TRUE(Outlines().empty());
    EXPECT_EQ(drawing.ClickList().size(), 7u);
}

TEST_F(ElevationTest, OneStationOrUnresolvedStations) {
    while (wall.Stations().Count() > 1) wall.Stations().Delete(1);
    auto records = Draw();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].op, TDrawOp::FillWhite);

    wall.Stations()[0]->SetTop(UnresolvedStationMeasure);
    records = Draw();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(drawing.VirtualWidth(), 100);
    EXPECT_EQ(drawing.VirtualHeight(), 100);
    EXPECT_TRUE(drawing.ClickList().empty());
}

} // namespace panel_drawing_test
} // namespace kelto::report
