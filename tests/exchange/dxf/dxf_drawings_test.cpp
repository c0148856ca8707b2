/*
 * Checks the elevation and section drawings that the DXF writer builds for the fixture's two-panel
 * wall. Each test first changes the wall (panels, groups, products, courses, markers, slope, units
 * or scale), rebuilds the drawing and parses it into entities. It then picks entities out by
 * layer, entity type and DXF group code. Coordinates are compared as the writer's strings with
 * eight decimals, so a change in number formatting fails these tests just as a change in position
 * does.
 */
#include <gtest/gtest.h>

#include "domain/project/course.h"
#include "domain/project/wall_srw_panel.h"
#include "tests/exchange/dxf/dxf_fixture.h"

namespace kelto::test {
namespace dxf_drawings_test {

using TStrings = std::vector<std::string>;

class DxfElevationTest : public DxfFixture {
protected:
    // Keeps the MTEXT on the title layer whose rotation (group code 50) is exactly the given
    // string, so "270" must match the writer's own formatting of the angle.
    static TStrings Rotated(const std::vector<TDxfEntity>& all, const std::string& rotation) {
        TStrings out;
        for (const auto& e : OnLayer(all, "W-TEXT-TITL", "MTEXT"))
            if (e.Get(50) == rotation) out.push_back(e.Text());
        return out;
    }
};

TEST_F(DxfElevationTest, RulersRunFromTheRoundedFrameAndStationsEndAtTheWallEnd) {
    const auto all = Elevation();
    // Top 0.6 + 3 rounds up to 4; bottom 0 - 3 gives -3.
    const auto frame = OnLayer(all, "W-TEXT-TITL", "LINE");
    ASSERT_GE(frame.size(), 1u);
    EXPECT_EQ(frame[0].Get(20), "4.00000000");
    EXPECT_EQ(frame[0].Get(21), "-3.00000000");
    // Station labels come every 2 m from 0, and the last one sits on the wall end, 7.5, written
    // with two decimals instead of three digits.
    EXPECT_EQ(Rotated(all, "270"), (TStrings{"STA 0+000", "STA 0+002", "STA 0+004", "STA 0+006", "STA 0+7.50"}));
    // The level labels are the title MTEXT with attachment point (group code 71) 6; from 4.0 to
    // -3.0 by 0.5 gives 7 / 0.5 + 1 = 15 of them.
    TStrings levels;
    for (const auto& e : OnLayer(all, "W-TEXT-TITL", "MTEXT"))
        if (e.Get(71) == "6") levels.push_back(e.Text());
    ASSERT_EQ(levels.size(), 15u); // 4.0 down to -3.0 by 0.5
    EXPECT_EQ(levels.front(), "4.0");
    EXPECT_EQ(levels.back(), "-3.0");
    // One label per panel, in panel order.
    EXPECT_EQ(Texts(all, "W-WALL-PANELS"), (TStrings{"P. 1", "P. 2"}));
}

TEST_F(DxfElevationTest, ImperialFrameSitsOnWholeFeet) {
    ImperialUnits = true;
    const auto all = Elevation();
    // 0.6 m + 3 m = 11.811 ft, up to 12; 0 - 9.843 ft down to -10.
    const auto frame = OnLayer(all, "W-TEXT-TITL", "LINE");
    // The frame bottom rounds down to -10 rather than toward zero.
    EXPECT_EQ(frame[0].Get(20), "12.00000000");
    EXPECT_EQ(frame[0].Get(21), "-10.00000000");
    TStrings levels;
    for (const auto& e : OnLayer(all, "W-TEXT-TITL", "MTEXT"))
        if (e.Get(71) == "6") levels.push_back(e.Text());
    // One tick on every whole foot from 12 down to -10, the frame's bottom
    // foot included.
    TStrings feet;
    // Twenty-three labels, 12 - (-10) + 1.
    for (int foot = 12; foot >= -10; --foot) feet.push_back(std::to_string(foot));
    EXPECT_EQ(levels, feet);
    // The left ticks end on the frame (x 0); the lowest sits on the bottom.
    TStrings tickYs;
    // Horizontal ticks are the frame lines that end at x 0 (code 11) but do not start there (code
    // 10), which leaves out the vertical frame side.
    for (const auto& e : frame)
        if (e.Get(11) == "0.00000000" && e.Get(10) != e.Get(11)) tickYs.push_back(e.Get(20));
    ASSERT_EQ(tickYs.size(), 23u);
    EXPECT_EQ(tickYs.front(), "12.00000000");
    EXPECT_EQ(tickYs.back(), "-10.00000000");
    // 7.5 m is 24.606 ft: ticks every 5 ft from 0, then the end.
    EXPECT_EQ(Rotated(all, "270"),
              (TStrings{"STA 0+000", "STA 0+005", "STA 0+010", "STA 0+015", "STA 0+020", "STA 0+24.61"}));
}

TEST_F(DxfElevationTest, EqualLayersOfNeighboursInOneGroupMergeIntoOneLine) {
    // Without a type every entity on the layer is kept: the run's polyline, its label and the
    // legend line.
    auto merged = OnLayer(Elevation(), "W-GRID-TYP1");
    // The legend's sample line is the last on the layer.
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[2].Type, "LINE");
    // Both panels carry a layer at elevation 0.2, width 2.0 and product A in group 0, so one
    // polyline spans the wall from 0 to 7.5, and its label sits at the midpoint 3.75.
    EXPECT_EQ(merged[0].Vertices(), (std::vector<std::pair<std::string, std::string>>{{"0.00000000", "0.20000000"},
                                                                                      {"7.50000000", "0.20000000"}}));
    EXPECT_EQ(merged[1].Get(10), "3.75000000");
    EXPECT_EQ(merged[1].Get(20), "0.23000000");
    EXPECT_EQ(merged[1].Text(), "GRID A - 2.00 m");

    // Another group on the second panel breaks the run.
    Wall->WallPanels()[1]->SetGeoGroup(1);
    EXPECT_EQ(OnLayer(Elevation(), "W-GRID-TYP1", "LWPOLYLINE").size(), 2u);
    // So does a width 0.006 off.
    Wall->WallPanels()[1]->SetGeoGroup(0);
    // Widths are compared finely enough that 2.006 and 2.0 stay apart.
    Wall->WallPanels()[1]->Layers()[0]->SetWidth(2.006);
    EXPECT_EQ(OnLayer(Elevation(), "W-GRID-TYP1", "LWPOLYLINE").size(), 2u);
}

TEST_F(DxfElevationTest, AGroupOnTheLastPanelGetsOneBracketAndASeparator) {
    // The third panel spans 7.5 to 10 and is the only one in group 1.
    AddPanel(7.5, 10)->SetGeoGroup(1);
    const auto all = Elevation();
    const auto brackets = OnLayer(all, "W-TEXT-NOTE", "LWPOLYLINE");
    ASSERT_EQ(brackets.size(), 1u);
    // ptop 4, h 0.125.
    EXPECT_EQ(brackets[0].Vertices(),
              (std::vector<std::pair<std::string, std::string>>{{"7.50000000", "3.87500000"},
                                                                {"7.56250000", "3.93750000"},
                                                                {"9.93750000", "3.93750000"},
                                                                {"10.00000000", "3.87500000"}}));
    const auto notes = Texts(all, "W-TEXT-NOTE");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "{A}"), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "*"), 1);
    const auto separators = OnLayer(all, "W-GRAD-FNSH", "LINE");
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0].Get(10), "7.50000000");
    // -3 + 8 x 0.125 = -2.
    EXPECT_EQ(separators[0].Get(20), "-2.00000000"); // pbottom + 8h
}

TEST_F(DxfElevationTest, ThirdAndLaterProductsShareTheThirdGridLayer) {
    TWallReinforcement* b = AddProduct("GB", "Grid B");
    TWallReinforcement* c = AddProduct("GC", "Grid C");
    // C gets no layer, yet it still takes a legend line on the third layer.
    TWallReinforcement* d = AddProduct("GD", "Grid D");
    AddLayer(*Wall->WallPanels()[0], 2, 0.4, 2.0, b);
    AddLayer(*Wall->WallPanels()[0], 3, 0.6, 2.0, d);
    const auto all = Elevation();
    EXPECT_EQ(Texts(all, "W-GRID-TYP2"), TStrings{"GRID B - 2.00 m"});
    EXPECT_EQ(Texts(all, "W-GRID-TYP3"), TStrings{"GRID D - 2.00 m"});
    // Legend lines: one each for A and B, C and D both on the third.
    EXPECT_EQ(OnLayer(all, "W-GRID-TYP3", "LINE").size(), 2u);
    (void)c;
}

TEST_F(DxfElevationTest, VerticalScaleHalvesYButLegendRowsStayTwoHeightsApart) {
    auto w = Writer();
    // With 2 as the third argument every y is halved, so the frame top of 4 lands at 2.
    w->SetElevationScale(true, 1, 2, 4);
    const auto all = DxfEntities(w->BuildElevation());
    EXPECT_EQ(OnLayer(all, "W-TEXT-TITL", "LINE")[0].Get(20), "2.00000000");
    const auto notes = OnLayer(all, "W-TEXT-NOTE", "MTEXT");
    ASSERT_GE(notes.size(), 2u);
    // pbottom -3 less 1 x 2, halved; next row 2 x 0.1 lower.
    EXPECT_EQ(notes[0].Text(), "Reinforcement Legend");
    EXPECT_EQ(notes[0].Get(20), "-2.50000000");
    EXPECT_EQ(notes[1].Text(), "GA");
    EXPECT_EQ(notes[1].Get(20), "-2.70000000");
    // The product code lines up at x 0.5 under the legend title.
    EXPECT_EQ(notes[1].Get(10), "0.50000000");
}

TEST_F(DxfElevationTest, PrecastPanelOutlinesAreClosed) {
    // The edge up the lower-left notch, back to the first point, was never
    // drawn, so every panel was left open.
    TWallSRWUnit* unit = Wall->WallSRWUnit();
    // Unit type 1 makes the courses draw from the named precast panel type instead of plain
    // blocks.
    unit->SetUnitType(1);
    auto type = std::make_unique<TWallSRWPanel>(unit);
    type->SetPanelType("A");
    type->SetWidth(1.5);
    type->SetHeight(0.6);
    type->SetLeftWidth(0.1);
    type->SetRightWidth(0.2);
    type->SetTopHeight(0.05);
    type->SetBottomHeight(0.04);
    unit->WallSRWPanels().Add(std::move(type));
    TWallPanel& panel = *Wall->WallPanels()[1];
    for (int c = 0; c < 2; ++c) {
        TCourse* course = panel.AddCourse(c);
        course->SetHeight(0.6);
        // The course names its type in lower case, and the expected notched outline shows that it
        // still resolves to type "A".
        course->SetPanelType("a");
    }
    const auto outlines = OnLayer(Elevation(), "W-WALL-PANELS", "LWPOLYLINE");
    ASSERT_EQ(outlines.size(), 2u);
    // The upper course, from (4, 0.6) on panel 2: the twelve notched corners
    // and then the first corner again.
    using TVertices = std::vector<std::pair<std::string, std::string>>;
    const auto v = [](const char* x, const char* y) { return std::pair<std::string, std::string>{x, y}; };
    // Code 90 is the LWPOLYLINE vertex count. The left width 0.1 and right width 0.2 give x 4.1
    // and 5.3. The bottom height 0.04 lifts the notch to 0.64, and the top height 0.05 drops it to
    // 1.15.
    EXPECT_EQ(outlines[1].Get(90), "13");
    EXPECT_EQ(outlines[1].Vertices(),
              (TVertices{v("4.10000000", "0.60000000"), v("5.30000000", "0.60000000"), v("5.30000000", "0.64000000"),
                         v("5.50000000", "0.64000000"), v("5.50000000", "1.15000000"), v("5.30000000", "1.15000000"),
                         v("5.30000000", "1.20000000"), v("4.10000000", "1.20000000"), v("4.10000000", "1.15000000"),
                         v("4.00000000", "1.15000000"), v("4.00000000", "0.64000000"), v("4.10000000", "0.64000000"),
                         v("4.10000000", "0.60000000")}));
    EXPECT_EQ(outlines[0].Vertices().front(), outlines[0].Vertices().back());
}

TEST_F(DxfElevationTest, MarkerNotesAndProductNamesAreMTextSafe) {
    TMarker* m = Wall->AddMarker();
    m->SetName("M1");
    m->SetOrigin(2.5);
    // The CRLF must turn into the MTEXT paragraph break \P.
    m->SetNote("line one\r\nline two");
    // 300 characters is more than one group value can hold, so the writer splits the name.
    GridA->SetName(std::string(300, 'n'));
    // UTF-8 é and Ω: é has a one-byte cp1252 form (0xE9), while Ω must be written as the \U+03A9
    // escape.
    AddProduct("GB", "Gr\xC3\xA9"
                     "d \xCE\xA9");
    const auto all = Elevation();
    const auto marker = OnLayer(all, "MARKERS", "MTEXT");
    ASSERT_EQ(marker.size(), 1u);
    // The marker shows its name and origin with two decimals, turned 90 degrees.
    EXPECT_EQ(marker[0].Text(), "M1:2.50");
    EXPECT_EQ(marker[0].Get(50), "90");
    const auto notes = Texts(all, "W-TEXT-NOTE");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "line one\\Pline two"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "Gr\xE9"
                        "d \\U+03A9"),
              notes.end());
    bool split = false;
    // Long MTEXT carries a 250-character chunk in code 3 before the remaining 50 characters in
    // code 1, and Text joins them back into one string.
    for (const auto& e : OnLayer(all, "W-TEXT-NOTE", "MTEXT"))
        if (e.Text() == std::string(300, 'n'))
            split = e.Get(3) == std::string(250, 'n') && e.Get(1) == std::string(50, 'n');
    EXPECT_TRUE(split);
}

class DxfSectionsTest : public DxfFixture {};

TEST_F(DxfSectionsTest, OnlyChosenPanelsAreDrawnUnderTheirWallNumber) {
    AddPanel(7.5, 10);
    TPanelSelection third;
    // Index 2 is the third panel; the title numbers it 3.
    third.set(2);
    const auto all = Sections(third);
    // The two level labels are the panel top 0.6 and the base underside, 0 - 0.15.
    EXPECT_EQ(Texts(all, "W-TEXT-TITL"), (TStrings{"Panel 3 : Station 7.50 - 10.00", "0.60", "-0.15"}));
    // Panel 3 has no layers and no concrete: no reinforcement, no zone line.
    EXPECT_TRUE(OnLayer(all, "W-GRID-TYP1").empty());
    EXPECT_TRUE(OnLayer(all, "W-SOIL-DVSN", "LINE").empty());
    // Toe input off: 1.0 long at the average base, which sits at -0.6.
    const auto toe = OnLayer(all, "W-GRAD-FNSH", "LINE");
    ASSERT_EQ(toe.size(), 2u);
    EXPECT_EQ(toe[0].Get(10), "0.00000000");
    EXPECT_EQ(toe[0].Get(20), "-0.60000000");
    EXPECT_EQ(toe[0].Get(11), "1.00000000");
    EXPECT_EQ(toe[0].Get(21), "-0.60000000");
}

TEST_F(DxfSectionsTest, AShortCourseUsesTheShortOutline) {
    TWallPanel& p = *Wall->WallPanels()[0];
    p.AddCourse(0)->SetHeight(0.1);
    p.AddCourse(1)->SetHeight(0.2);
    // Two courses, 0.1 and 0.2 high, match the unit's short height and full height.
    p.SetTotalCourses(2);
    TPanelSelection first;
    first.set(0);
    const auto blocks = OnLayer(Sections(first), "W-BLOK-OTLN");
    ASSERT_EQ(blocks.size(), 2u);
    // A block's height is the span of its vertex y values.
    const auto height = [](const TDxfEntity& e) {
        double lo = 1e9, hi = -1e9;
        for (const auto& v : e.Vertices()) {
            lo = std::min(lo, std::stod(v.second));
            hi = std::max(hi, std::stod(v.second));
        }
        return hi - lo;
    };
    EXPECT_NEAR(height(blocks[0]), 0.1, 1e-9);
    EXPECT_NEAR(height(blocks[1]), 0.2, 1e-9);
}

TEST_F(DxfSectionsTest, ACrestBeyondTwiceTheHeightIsCutWithNoFlat) {
    TWallPanel& p = *Wall->WallPanels()[0];
    p.SetUpperSlopeAngle(45);
    // A crest of 5.0 lies beyond twice the 0.6 wall height, so the slope stops at 2H and no flat
    // follows it.
    p.SetUpperSlopeCrest(5.0);
    TPanelSelection first;
    first.set(0);
    const auto grade = OnLayer(Sections(first), "W-GRAD-FNSH", "LINE");
    ASSERT_EQ(grade.size(), 2u); // toe and slope
    // The slope climbs 2H = 1.2 over 1.2 from the back of the top course.
    const double run = std::stod(grade[1].Get(11)) - std::stod(grade[1].Get(10));
    const double climb = std::stod(grade[1].Get(21)) - std::stod(grade[1].Get(20));
    EXPECT_NEAR(run, 1.2, 1e-8);
    EXPECT_NEAR(climb, 1.2, 1e-8);
}

TEST_F(DxfSectionsTest, SectionsPastOneHundredContinueOnARowBelow) {
    // Each section is max(1, toe offset) + 3 x 0.3 + 2 x 0.6 = 3.1 wide:
    // the 33rd ends at 102.3, so the 34th starts a new row at x 0.
    for (int i = 2; i < 34; ++i) AddPanel(7.5 + i, 8.5 + i);
    const auto titles = OnLayer(Sections(), "W-TEXT-TITL", "MTEXT");
    std::vector<TDxfEntity> panelTitles;
    for (const auto& e : titles)
        if (e.Text().starts_with("Panel ")) panelTitles.push_back(e);
    ASSERT_EQ(panelTitles.size(), 34u);
    // The title is centred on the 3.1-wide section, at 1.55; the 33rd title is at 32 x 3.1 + 1.55
    // = 100.75.
    EXPECT_EQ(panelTitles[0].Get(10), "1.55000000");
    EXPECT_EQ(panelTitles[0].Get(20), "-0.60000000");
    EXPECT_EQ(panelTitles[32].Get(10), "100.75000000");
    // Row top drops by 0.6 + 0.15 + 2 x 0.125.
    EXPECT_EQ(panelTitles[33].Get(10), "1.55000000");
    EXPECT_EQ(panelTitles[33].Get(20), "-1.60000000");
}

} // namespace dxf_drawings_test
} // namespace kelto::test
