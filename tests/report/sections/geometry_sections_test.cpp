// Station detail and panel geometry on the recording document: table
// shapes by the station flags, the station summary rules, panel extents,
// measurements and totals against values worked by hand, and the blocks a
// wall without markers or reinforcements leaves out.

#include <gtest/gtest.h>

#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall_reinforcement.h"
#include "report/sections/panel_geometry.h"
#include "report/sections/station_detail.h"
#include "tests/report/sections/inputs_fixture.h"

namespace kelto::report::test {
namespace geometry_sections_test {

using Cells = std::vector<std::string>;

// AddStation derives crest and toe from the top and bottom (crest elevation top + 1, toe elevation
// bottom - 0.25) with fixed offsets 0.5 and 0.75, so expected crest and toe cells follow from the
// three arguments.
class StationDetailTest : public InputsSectionTest {
protected:
    void AddStation(double origin, double top, double bottom) {
        TStation* s = Wall.AddStation();
        s->SetOrigin(origin);
        s->SetTop(top);
        s->SetBottom(bottom);
        s->SetCrestElev(top + 1);
        s->SetCrestOfs(0.5);
        s->SetToeElev(bottom - 0.25);
        s->SetToeOfs(0.75);
    }
};

// Heights are top minus bottom; the wall length is the last origin minus the first, 40 - 10 = 30.
TEST_F(StationDetailTest, StationRowsAndSummaryWorkedByHand) {
    // Heights 0, 3 and 2: the zero height of the first station is not the
    // lowest; the next one's takes its place.
    AddStation(10, 3, 3);
    AddStation(25, 5, 2);
    AddStation(40, 4, 2);
    Doc& doc = Run({rsStationDetail});
    ASSERT_NE(doc.Find("Station Detail"), nullptr);
    EXPECT_EQ(doc.Find("Station Detail")->font.size, 12);
    // Row for station 2: number, origin, top, bottom, and height 5 - 2 = 3.
    EXPECT_EQ(Row("25.00"), (Cells{"2", "25.00", "5.00", "2.00", "3.00"}));
    EXPECT_EQ(Row("Station Wall Length"), (Cells{"Station Wall Length", "30.00", "m"}));
    EXPECT_EQ(Row("Minimum Height"), (Cells{"Minimum Height", "2.00", "m"}));
    EXPECT_EQ(Row("Maximum Height"), (Cells{"Maximum Height", "3.00", "m"}));
    EXPECT_TRUE(doc.Find("Station Wall Length")->font.bold);
    ASSERT_GE(doc.outlines.size(), 2u);
    // The layout entry comes last, and its parent index points back at "Station Detail".
    const auto& layout = doc.outlines.back();
    EXPECT_EQ(layout.title, "Station Layout");
    EXPECT_EQ(doc.outlines[static_cast<std::size_t>(layout.parent)].title, "Station Detail");
    // No drawing option, so no image in the body.
    EXPECT_TRUE(BodyImages().empty());
}

// A single station spans no length, and its height 4 - 1.5 = 2.5 is both minimum and maximum.
TEST_F(StationDetailTest, OneStationHasNoLengthAndNoStationsGiveZeros) {
    AddStation(12, 4, 1.5);
    Run({rsStationDetail});
    EXPECT_EQ(Row("Station Wall Length"), (Cells{"Station Wall Length", "0.00", "m"}));
    EXPECT_EQ(Row("Minimum Height"), (Cells{"Minimum Height", "2.50", "m"}));

    // With every station gone the summary still prints, with zero for all three values.
    Wall.Stations().clear();
    Doc& doc = Run({rsStationDetail});
    EXPECT_EQ(Row("Station Wall Length"), (Cells{"Station Wall Length", "0.00", "m"}));
    EXPECT_EQ(Row("Minimum Height"), (Cells{"Minimum Height", "0.00", "m"}));
    EXPECT_EQ(Row("Maximum Height"), (Cells{"Maximum Height", "0.00", "m"}));
    EXPECT_NE(doc.Find("Height"), nullptr); // the titles stand alone
}

TEST_F(StationDetailTest, ImperialLengthsAndLabel) {
    AddStation(0, 3, 0);
    // 30.48 m between the two origins is exactly 100 ft.
    AddStation(30.48, 3, 0);
    ImperialUnits = true;
    Run({rsStationDetail});
    EXPECT_EQ(Row("Station Wall Length"), (Cells{"Station Wall Length", "100.00", "ft"}));
}

// One case: the two station flags, and the row that station 1 (origin 5, top 4, bottom 1) must
// print under them.
struct TStationColumns {
    bool crest, toe;
    Cells row;
};
class StationColumnsTest : public StationDetailTest, public ::testing::WithParamInterface<TStationColumns> {};

// Each flag adds its pair of columns and its heading, crest before toe: crest elevation 4 + 1 =
// 5.00 with offset 0.50, toe elevation 1 - 0.25 = 0.75 with offset 0.75.
TEST_P(StationColumnsTest, CrestAndToePairsFollowTheStationFlags) {
    AddStation(5, 4, 1);
    Wall.SetUseStationCrestInput(GetParam().crest);
    Wall.SetUseStationToeInput(GetParam().toe);
    Doc& doc = Run({rsStationDetail});
    EXPECT_EQ(Row("5.00"), GetParam().row);
    EXPECT_EQ(doc.Find("Crest") != nullptr, GetParam().crest);
    EXPECT_EQ(doc.Find("Toe") != nullptr, GetParam().toe);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, StationColumnsTest,
    ::testing::Values(TStationColumns{false, false, {"1", "5.00", "4.00", "1.00", "3.00"}},
                      TStationColumns{true, false, {"1", "5.00", "4.00", "1.00", "3.00", "5.00", "0.50"}},
                      TStationColumns{false, true, {"1", "5.00", "4.00", "1.00", "3.00", "0.75", "0.75"}},
                      TStationColumns{
                          true, true, {"1", "5.00", "4.00", "1.00", "3.00", "5.00", "0.50", "0.75", "0.75"}}));

// The drawing alone is 720 x 288 pixels set in a 7.5 x 3.0 frame, the same 2.5 : 1 shape, on the
// title's page. It starts two 0.125 gaps down, and the note follows the frame's bottom after
// another 0.125 gap.
TEST_F(StationDetailTest, DrawingOnlyGivesTheStationsDrawingAndNoteWithoutTable) {
    AddStation(0, 2, 0);
    AddStation(6, 2.4, 0);
    Doc& doc = Run({rsStationDrawing});
    const auto images = BodyImages();
    ASSERT_EQ(images.size(), 1u);
    const auto& image = images[0];
    EXPECT_EQ(image.pixelWidth, 720);
    EXPECT_EQ(image.pixelHeight, 288);
    EXPECT_DOUBLE_EQ(image.rect.w, 7.5);
    EXPECT_DOUBLE_EQ(image.rect.h, 3.0);
    const auto* title = doc.Find("Station Detail");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(image.page, title->page);
    EXPECT_DOUBLE_EQ(image.rect.y, 2 * 0.125);
    const auto* note = doc.Find("Note: Station Layout is the face view of the wall, looking at it from left to right");
    ASSERT_NE(note, nullptr);
    EXPECT_DOUBLE_EQ(note->y, 0.25 + 3 + 0.125);
    EXPECT_EQ(doc.Find("Station Layout"), nullptr);
    // No station table: neither its "No." column title nor the layout heading.
    EXPECT_EQ(doc.Find("No."), nullptr);
}

TEST_F(StationDetailTest, NoStationOptionWritesNothing) {
    Doc& doc = Run({rsProjectInfo});
    EXPECT_EQ(doc.Find("Station Detail"), nullptr);
}

// Two panels under a facing unit 1.2 wide, 0.3 deep with a 0.1 coping; a
// base 0.15 thick reaching 0.3 either side.
class PanelGeometryTest : public InputsSectionTest {
protected:
    // Panel 1 spans 0 to 4.8 (four blocks) with a sloped crest, load offsets and concrete off.
    // Panel 2 spans 4.8 to 7.2 (two blocks) on a level top with 0.15 of concrete in use. The
    // panels' average base bottoms, 0.1 and -0.3, each sit 0.3 below their panel's bottom.
    void SetUp() override {
        InputsSectionTest::SetUp();
        Wall.WallSRWUnit()->SetCopingHeight(0.1);
        Wall.SetBaseWidth(0.3);
        Wall.SetBaseThickness(0.15);
        TWallPanel* p1 = Wall.AddPanel();
        p1->SetLeftSide(0);
        p1->SetRightSide(4.8);
        p1->SetTop(3.0);
        p1->SetBottom(0.4);
        p1->SetBottomLeftBase(0.0);
        p1->SetBottomRightBase(0.2);
        p1->SetUpperSlopeAngle(18);
        p1->SetUpperSlopeCrest(2.5);
        p1->SetDeadOffset(0.6);
        p1->SetLiveOffset(1.25);
        p1->SetUseConcreteRein(false);
        p1->SetConcreteDepth(0.3); // stored, but not in use
        TWallPanel* p2 = Wall.AddPanel();
        p2->SetLeftSide(4.8);
        p2->SetRightSide(7.2);
        p2->SetTop(2.8);
        p2->SetBottom(0.0);
        p2->SetBottomLeftBase(-0.4);
        p2->SetBottomRightBase(-0.2);
        p2->SetUseConcreteRein(true);
        p2->SetConcreteDepth(0.15);
    }
    // A bare grid that other tests attach to layers, or leave unused to show the reinforcement
    // block needs only a grid on the wall.
    TWallReinforcement* AddGrid() {
        TWallReinforcement* wr = Wall.AddReinforcement();
        wr->SetCode("G1");
        wr->SetName("Grid One");
        return wr;
    }
    // The new layer is handed over to the panel's Layers and refers to wr without taking it.
    void AddLayer(TWallPanel* p, int course, double width, TWallReinforcement* wr) {
        auto layer = std::make_unique<TLayer>(p);
        layer->SetCourse(course);
        layer->SetWidth(width);
        layer->SetWallReinforcement(wr);
        p->Layers().push_back(std::move(layer));
    }
};

TEST_F(PanelGeometryTest, ExtentsMeasurementsAndTotalsWorkedByHand) {
    Doc& doc = Run({rsPanelDetail});
    // Width in blocks 4.8 / 1.2; average bottom (0 + 0.2) / 2; the crest and
    // both load offsets side by side, and where they are measured from.
    EXPECT_EQ(Row("4.00"),
              (Cells{"1", "3.00", "0.40", "0.00", "4.80", "4.00", "0.10", "18.00", "2.50", "0.60", "1.25"}));
    EXPECT_NE(doc.Find("Dead Load"), nullptr);
    EXPECT_NE(doc.Find("Live Load"), nullptr);
    EXPECT_NE(doc.Find("Crest and load offsets are measured from the back of the top facing unit."), nullptr);
    EXPECT_EQ(doc.Find("An Infinite crest offset is a slope that runs on without a crest."), nullptr);
    // Embedment 0.1 - 0.4; infill empty (no text); base 0.15 x 4.8 x (2 x 0.3 + 0.3).
    EXPECT_EQ(Row("12.48"), (Cells{"1", "2.60", "4.80", "12.48", "-0.30", "0.65"}));
    // 0.15 x 2.4 x 0.9: no concrete outside AS 4678.
    EXPECT_EQ(Row("6.72"), (Cells{"2", "2.80", "2.40", "6.72", "-0.30", "0.32"}));
    // 2.80 is the larger panel height (2.8 against 2.6), not the span from the highest top 3.0 to
    // the lowest bottom 0.0.
    EXPECT_EQ(Row("Elevation Variance"), (Cells{"Elevation Variance", "2.80", "m"}));
    EXPECT_EQ(Row("Total Wall Length"), (Cells{"Total Wall Length", "7.20", "m"}));
    // 12.48 + 6.72 = 19.20; facing area removes the coping (19.20 - 0.72 = 18.48), exposed area
    // the embedded part (19.20 - 2.16 = 17.04).
    EXPECT_EQ(Row("Total Facing Area"), (Cells{"Total Facing Area", "19.20", "m²"}));
    // Coping 7.2 x 0.1; embedded 4.8 x 0.3 + 2.4 x 0.3.
    EXPECT_EQ(Row("Facing Area"), (Cells{"Facing Area", "18.48", "m²"}));
    EXPECT_EQ(Row("Coping Area"), (Cells{"Coping Area", "0.72", "m²"}));
    EXPECT_EQ(Row("Exposed Area"), (Cells{"Exposed Area", "17.04", "m²"}));
    EXPECT_EQ(Row("Embedded Area"), (Cells{"Embedded Area", "2.16", "m²"}));
}

// A slope without a crest once printed a crest offset of 0.00 under the
// words "measured from the back of the top facing unit": a slope that ends
// at the units. Level ground keeps its 0.00.
TEST_F(PanelGeometryTest, AnEndlessSlopesCrestIsPrintedAsRunningOn) {
    // A zero crest on panel 1's 18° slope becomes "Infinite" with its note, while panel 2's level
    // top keeps 0.00 and prints 2.4 / 1.2 = 2.00 blocks.
    Wall.WallPanels()[0]->SetUpperSlopeCrest(0);
    Doc& doc = Run({rsPanelDetail});
    EXPECT_EQ(Row("Infinite"),
              (Cells{"1", "3.00", "0.40", "0.00", "4.80", "4.00", "0.10", "18.00", "Infinite", "0.60", "1.25"}));
    EXPECT_EQ(Row("7.20"),
              (Cells{"2", "2.80", "0.00", "4.80", "7.20", "2.00", "-0.30", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_NE(doc.Find("An Infinite crest offset is a slope that runs on without a crest."), nullptr);
}

// SumPanels returns unformatted doubles, so the tolerances check the arithmetic itself before any
// rounding to two places.
TEST_F(PanelGeometryTest, SumsAndBaseVolumeBeforeFormatting) {
    const TPanelTotals t = SumPanels(Wall);
    EXPECT_NEAR(t.MaxHeight, 2.8, 1e-12);
    EXPECT_NEAR(t.Length, 7.2, 1e-12);
    EXPECT_NEAR(t.Area, 4.8 * 2.6 + 2.4 * 2.8, 1e-12);
    EXPECT_NEAR(t.CopingArea, 0.72, 1e-12);
    EXPECT_NEAR(t.EmbeddedArea, 2.16, 1e-12);
    // The third argument is a depth added to the base's 0.9 width, so 0.15 x 2.4 x 1.05 = 0.378.
    EXPECT_NEAR(PanelBaseVolume(Wall, *Wall.WallPanels()[1], 0.15), 0.15 * 2.4 * 1.05, 1e-12);
}

// Under AS 4678 only a panel with concrete in use adds its depth to the base volume; the run
// leaves both stored depths unchanged.
TEST_F(PanelGeometryTest, AS4678BaseTakesTheConcreteInUseAndStoredDepthsStay) {
    UseStandard("AS4678");
    Run({rsPanelDetail});
    // 0.15 x 4.8 x 0.9 = 0.648, printed as 0.65.
    EXPECT_EQ(Row("12.48").back(), "0.65"); // concrete not in use: 0
    EXPECT_EQ(Row("6.72").back(), "0.38");  // 0.15 x 2.4 x (0.9 + 0.15)
    EXPECT_DOUBLE_EQ(Wall.WallPanels()[0]->ConcreteDepth(), 0.3);
    EXPECT_DOUBLE_EQ(Wall.WallPanels()[1]->ConcreteDepth(), 0.15);
}

TEST_F(PanelGeometryTest, ImperialTitlesAndValues) {
    ImperialUnits = true;
    Doc& doc = Run({rsPanelDetail});
    // 7.2 / 0.3048 = 23.622 ft.
    EXPECT_EQ(Row("Total Wall Length"), (Cells{"Total Wall Length", "23.62", "ft"}));
    EXPECT_NE(doc.Find("[ft]"), nullptr);
    EXPECT_NE(doc.Find("[" + MeasureUnitLabel(mccumy, false) + "]"), nullptr);
}

// Three layers on panel 1; each area is the layer length times that panel's 4.8 width, and only
// the first row carries the panel number.
TEST_F(PanelGeometryTest, ReinforcementRowsNumberThePanelOnItsFirstLayerOnly) {
    TWallReinforcement* wr = AddGrid();
    TWallPanel* p1 = Wall.WallPanels()[0];
    AddLayer(p1, 2, 1.25, wr);
    AddLayer(p1, 5, 1.75, wr);
    AddLayer(p1, 8, 2.25, wr);
    Doc& doc = Run({rsGrids});
    // Area: length x panel width 4.8; later rows carry no panel number.
    EXPECT_EQ(Row("1.25"), (Cells{"1", "2", "1.25", "6.00", "G1 - Grid One"}));
    // 1.75 x 4.8 = 8.40 and 2.25 x 4.8 = 10.80; these rows start at the course.
    EXPECT_EQ(Row("1.75"), (Cells{"5", "1.75", "8.40", "G1 - Grid One"}));
    EXPECT_EQ(Row("2.25"), (Cells{"8", "2.25", "10.80", "G1 - Grid One"}));
    int rows = 0;
    for (const auto& t : doc.texts) rows += t.text == "G1 - Grid One";
    EXPECT_EQ(rows, 3); // the second panel has no layers
    EXPECT_NE(doc.Find("Reinforcement Details"), nullptr);
}

// Without markers or reinforcements their blocks and outline entries are left out, while the panel
// geometry heading stays.
TEST_F(PanelGeometryTest, MarkersAndReinforcementBlocksNeedTheirRows) {
    Doc& doc = Run({rsMarkers, rsGrids});
    EXPECT_NE(doc.Find("Panel Geometry"), nullptr);
    EXPECT_EQ(doc.Find("Markers"), nullptr);
    EXPECT_EQ(doc.Find("Reinforcement Details"), nullptr);
    for (const auto& o : doc.outlines) EXPECT_TRUE(o.title != "Markers" && o.title != "Reinforcement Details");

    TMarker* m = Wall.AddMarker();
    m->SetOrigin(5.5);
    m->SetName("M1");
    m->SetNote("Drain outlet");
    // This grid is on no layer, yet its presence alone brings back the reinforcement block.
    AddGrid();
    Doc& again = Run({rsMarkers, rsGrids});
    // Marker row: sequence number, origin, name and note.
    EXPECT_EQ(Row("M1"), (Cells{"1", "5.50", "M1", "Drain outlet"}));
    EXPECT_NE(again.Find("Reinforcement Details"), nullptr);
}

// The drawing comes before the extents and measurements tables, all three under the "Panel
// Geometry" entry, whatever order the options are listed in.
TEST_F(PanelGeometryTest, PanelDrawingAndOutlineOrder) {
    Doc& doc = Run({rsPanelDrawing, rsPanelDetail});
    const auto images = BodyImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pixelWidth, 720);
    EXPECT_EQ(images[0].pixelHeight, 288);
    EXPECT_DOUBLE_EQ(doc.Find("Panel Drawing")->x, 0.25);
    std::vector<std::string> titles;
    for (const auto& o : doc.outlines) titles.push_back(o.title);
    EXPECT_EQ(titles, (Cells{"Panel Geometry", "Panel Drawing", "Panel Extents", "Panel Measurements"}));
}

} // namespace geometry_sections_test
} // namespace kelto::report::test
