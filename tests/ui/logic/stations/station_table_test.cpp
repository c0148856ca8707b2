// The stations grid's rules over a stored wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include "domain/project/layer.h"

#include "domain/project/wall_limits.h"
#include "tests/ui/logic/stations/station_fixture.h"
#include "ui/logic/stations/station_import.h"

namespace kelto::test {
namespace station_table_test {

using namespace kelto::ui;

// Marks an unset value, as the fixture's defaults do.
constexpr double U = 9999;

class StationTableTest : public TStationFixture {
protected:
    // ImperialUnits and NumberFormat are globals that several tests change; resetting them here
    // keeps metric units and the default format for the next test.
    void TearDown() override {
        ImperialUnits = false;
        NumberFormat = {};
        TStationFixture::TearDown();
    }
};

// Columns are 0 type, 1 origin, 2 top, 3 bottom, 4 crest offset, 5 crest, 6 toe offset, 7 toe; a
// Stored() row holds column c at index c - 1.
TEST_F(StationTableTest, WallWithoutStationsShowsOneUnsetRowAndStoresNothing) {
    TStationTable t = Table();
    t.EnsureRow();
    ASSERT_EQ(t.RowCount(), 1);
    // A fresh wall shows one unset row only for display: "enter" on the origin and "calc" on the
    // bottom, with nothing stored.
    EXPECT_EQ(t.Cell(0, 1).Text, "enter");
    EXPECT_EQ(t.Cell(0, 1).Kind, TCellKind::Unset);
    EXPECT_EQ(t.Cell(0, 3).Text, "calc");
    EXPECT_EQ(t.Cell(0, 4).Kind, TCellKind::Off);
    EXPECT_EQ(t.Cell(0, 4).Text, "");
    EXPECT_EQ(StoredStations(), 0);
}

// Crest and toe input are both on, so columns 4 to 7 show values rather than Off.
TEST_F(StationTableTest, CellsShowDisplayUnitsAndSlopesWithTheOffsetAsRun) {
    Wall->SetUseStationCrestInput(true);
    Wall->SetUseStationToeInput(true);
    Stations({{1234.5, 100, 90, 2, 102, 0, 90}});
    Wall->Stations()[0]->SetStationType(stCorner);
    TStationTable t = Table();
    EXPECT_EQ(t.Cell(0, 0).Text, "C");
    EXPECT_EQ(t.RowKind(0), TRowKind::Corner);
    // The cell groups thousands and shows two decimals; the editor text drops the grouping so it
    // parses back as typed.
    EXPECT_EQ(t.Cell(0, 1).Text, "1,234.50");
    EXPECT_EQ(t.EditorText(0, 1), "1234.50");
    EXPECT_EQ(t.Cell(0, 5).Text, "102.00");
    t.EnterAs = TEnterAs::Slope;
    // In slope view the crest shows its angle: a rise of 2 (102 over the top 100) on the offset 2
    // as run gives 45°.
    EXPECT_EQ(t.Cell(0, 5).Text, "45.00");
    EXPECT_EQ(t.Cell(0, 7).Text, "0.00"); // zero toe offset
    EXPECT_EQ(t.HeaderText(5), "Crest Slope");
    // The first entry of NumberFormat is the decimal separator and the second the grouping
    // separator, and the editor text follows the decimal one.
    NumberFormat = {",", "."};
    EXPECT_EQ(t.Cell(0, 1).Text, "1.234,50");
    EXPECT_EQ(t.EditorText(0, 1), "1234,50");
    NumberFormat = {};
    ImperialUnits = true;
    // The stored top of 100 metres shows as 328.08 feet.
    EXPECT_EQ(t.Cell(0, 2).Text, "328.08");
}

// Each case commits one cell of the first station and expects the stored value with the panel
// gone; a panel is added again first, since the previous case discarded it.
TEST_F(StationTableTest, CommitsStoreAtOnceAndDiscardThePanels) {
    Stations({{0, 100, 90}, {10, 120, 90}});
    struct TCase {
        const char* what;
        int col;
        const char* text;
        bool imperial;
        double stored;
    };
    const TCase cases[] = {
        {"blank", 2, "  ", false, U},
        {"metric", 2, "101.5", false, 101.5},
        {"decimal comma", 2, "101,25", false, 101.25},
        {"imperial", 1, "10", true, 3.048},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (StoredPanels() == 0) {
            Wall->AddPanel();
            Wall->SavePanels();
        }
        ImperialUnits = c.imperial;
        // Only the decimal-comma case reads "," as the decimal separator.
        NumberFormat = {std::string(c.what) == std::string("decimal comma") ? "," : ".", ","};
        TStationTable t = Table();
        ASSERT_TRUE(t.CommitCell(0, c.col, c.text));
        const auto stored = Stored();
        // Blank text stores the unset value, and 10 feet typed in imperial units stores 3.048
        // metres.
        EXPECT_NEAR(stored[0][static_cast<std::size_t>(c.col - 1)], c.stored, 1e-9);
        EXPECT_EQ(StoredPanels(), 0);
        ImperialUnits = false;
        NumberFormat = {};
    }
}

// A mistyped cell ("0..15") was stored as 0 and discarded the panels; a top
// of -1, or a bottom above the top, was stored at once and the panels went.
TEST_F(StationTableTest, ACellThatReadsAsNoNumberOrOutsideItsRangeIsRefusedAndStoresNothing) {
    // Each refused commit returns false, shows exactly one box, and leaves the top at 100, the
    // bottom at 90 and the panel stored.
    Stations({{0, 100, 90}});
    TStationTable t = Table();
    struct TCase {
        int Col;
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {3, "x", "Please enter a Bottom 0 or above"},
        {3, "0..15", "Please enter a Bottom 0 or above"},
        {3, "1.2.3", "Please enter a Bottom 0 or above"},
        {3, "1e9", "Please enter a Bottom 0 or above"},
        {2, "abc", "Please enter a Top 0 or above"},
        {1, "abc", "Please enter a valid number for Station"},
        {2, "-1", "Please enter a Top 0 or above"},
        {2, "-0.01", "Please enter a Top 0 or above"},
        {3, "-0.01", "Please enter a Bottom 0 or above"},
        {3, "100.01", "Top elevation must be higher than bottom"},
        {2, "89.99", "Top elevation must be higher than bottom"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Clearing per case leaves Texts() holding only this case's box.
        Boxes.Shown.clear();
        EXPECT_FALSE(t.CommitCell(0, c.Col, c.Text));
        // "1e9" gets the range message rather than the order message, so it fails the bottom's
        // range before the comparison with the top.
        EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Stored()[0][1], 100.0);
        EXPECT_EQ(Stored()[0][2], 90.0);
        EXPECT_EQ(StoredPanels(), 1);
    }
    // The edges are taken: a bottom level with the top, a top of 0 over an
    // unset bottom.
    Boxes.Shown.clear();
    // A bottom level with the top is taken, and the empty bottom that follows stores unset, which
    // lets the top of 0 pass the order check.
    EXPECT_TRUE(t.CommitCell(0, 3, "100"));
    EXPECT_TRUE(t.CommitCell(0, 3, ""));
    EXPECT_TRUE(t.CommitCell(0, 2, "0"));
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Stored()[0][1], 0.0);
}

// The editor shows 10.004 at two decimals; committing that text unchanged counts as no change, so
// the commit returns false, keeps 10.004 and leaves the panel.
TEST_F(StationTableTest, AnUnchangedCommitWritesNothingAndKeepsThePanels) {
    Stations({{0, 10.004, 9}});
    TStationTable t = Table();
    EXPECT_FALSE(t.CommitCell(0, 2, t.EditorText(0, 2)));
    EXPECT_EQ(Wall->Stations()[0]->Top(), 10.004);
    EXPECT_EQ(StoredPanels(), 1);
}

// The top is 100 and the crest offset 2 with the crest unset, so a crest slope can be converted.
TEST_F(StationTableTest, SlopeCommitsConvertAndRefuseOverUnsetValues) {
    Wall->SetUseStationCrestInput(true);
    Wall->SetUseStationToeInput(true);
    Stations({{0, 100, 90, 2, U, U, U}});
    TStationTable t = Table();
    t.EnterAs = TEnterAs::Slope;
    ASSERT_TRUE(t.CommitCell(0, 5, "45"));
    EXPECT_NEAR(Stored()[0][4], 102.0, 1e-12);
    // Reading the stored 102 back in slope view gives the typed 45.
    EXPECT_EQ(t.Cell(0, 5).Text, "45.00");

    // The slope commit discarded the panel, so one is stored again to show that the refusals below
    // keep it.
    Wall->AddPanel();
    Wall->SavePanels();
    // The toe offset is unset, so a toe slope has no run and is refused with a box.
    EXPECT_FALSE(t.CommitCell(0, 7, "10")); // toe offset unset
    EXPECT_EQ(Boxes.Texts(),
              std::vector<std::string>{"Please enter the bottom and the toe offset before the toe slope"});
    // The top is unset in memory only; the crest slope is then refused as well, and neither
    // refusal stores anything.
    Wall->Stations()[0]->SetTop(U);
    EXPECT_FALSE(t.CommitCell(0, 5, "30"));
    EXPECT_EQ(Boxes.Shown.back().Text, "Please enter the top and the crest offset before the crest slope");
    EXPECT_EQ(Wall->Stations()[0]->ToeElev(), U);
    EXPECT_EQ(StoredPanels(), 1);
}

// Add(1) inserts an unset-origin station at row 1, pushing origin 10 to row 2, and stores at once,
// which discards the panel.
TEST_F(StationTableTest, AddInsertsBeforeTheCurrentRowAndAppendStores) {
    Stations({{0, 100, 90}, {10, 120, 90}});
    TStationTable t = Table();
    EXPECT_EQ(t.Add(1), 1);
    EXPECT_EQ(Wall->Stations()[1]->Origin(), U);
    EXPECT_EQ(Wall->Stations()[2]->Origin(), 10);
    EXPECT_EQ(StoredStations(), 3);
    EXPECT_EQ(StoredPanels(), 0);
    t.AppendStation();
    EXPECT_EQ(StoredStations(), 4);
    // Add(-1) appends and returns the new row, here 4, the count before adding.
    EXPECT_EQ(t.Add(-1), 4);
}

TEST_F(StationTableTest, DeleteRefusesTheOnlyStationAndAsksWithTheOrigin) {
    Stations({{12.5, 100, 90}});
    TStationTable t = Table();
    // The only station cannot be deleted, whatever the answer would be.
    EXPECT_FALSE(t.Delete(0));
    EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{"Cannot delete only station"});

    t.Add(-1);
    Wall->Stations()[1]->SetOrigin(20);
    // The first delete is answered No and the second Yes; the origin 20 is set in memory only.
    Boxes.Answers = {mbNo, mbYes};
    EXPECT_FALSE(t.Delete(0));
    // The question quotes the origin to two decimals.
    EXPECT_EQ(Boxes.Shown.back().Text, "Deleting Station at 12.50, are you sure?");
    EXPECT_EQ(Boxes.Shown.back().Buttons, mbYes | mbNo);
    // Enter must keep the station: the question destroys work.
    EXPECT_EQ(Boxes.Shown.back().DefaultButton(), mbNo);
    EXPECT_EQ(t.RowCount(), 2);
    // The Yes deletes row 0, so the station at 20 moves up and the database holds one station.
    EXPECT_TRUE(t.Delete(0));
    ASSERT_EQ(t.RowCount(), 1);
    EXPECT_EQ(Wall->Stations()[0]->Origin(), 20);
    EXPECT_EQ(StoredStations(), 1);
}

TEST_F(StationTableTest, ClearAsksWhenPanelsExistAndShowsOneUnsetRow) {
    Stations({{0, 100, 90}, {10, 120, 90}});
    TStationTable t = Table();
    // Only one answer is scripted: the first Clear gets No, and the second falls back to the box's
    // default.
    Boxes.Answers = {mbNo};
    EXPECT_FALSE(t.Clear());
    EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{"Current Panelization and Design data will be lost. Continue?"});
    EXPECT_EQ(StoredStations(), 2);
    EXPECT_EQ(StoredPanels(), 1);
    // Enter answers the default: No, and nothing goes.
    EXPECT_FALSE(t.Clear());
    EXPECT_EQ(Boxes.Shown.back().Default, mbNo);
    EXPECT_EQ(StoredPanels(), 1);
    Boxes.Answers = {mbYes};
    // Yes clears stations, markers and panels from the database, and the table shows a single
    // unset row.
    EXPECT_TRUE(t.Clear());
    EXPECT_EQ(StoredStations(), 0);
    EXPECT_EQ(StoredMarkers(), 0);
    EXPECT_EQ(StoredPanels(), 0);
    ASSERT_EQ(t.RowCount(), 1);
    EXPECT_EQ(t.Cell(0, 1).Text, "enter");
}

// Typing in a station cell used to discard panels with their layers and
// loads without a word, while Clear asked first; so did Delete, Validate
// after a geometry box and an import. The question once defaulted to Yes.
TEST_F(StationTableTest, AnEditThatWouldDiscardLayersOrLoadsAsksOnceAndKeepsAllOnNo) {
    // A bare panel is discarded without a word, while a layer, a dead or live load, or an upper
    // slope makes each discarding path ask once and keep everything on No.
    const std::string question = "Current Panelization and Design data will be lost. Continue?";
    struct TCase {
        const char* what;
        std::function<void(TWallPanel&)> give;
        bool asks;
        bool slopeOnly = false;
    };
    const TCase cases[] = {
        {"bare panel", [](TWallPanel&) {}, false},
        {"a layer",
         [](TWallPanel& p) {
             auto layer = std::make_unique<TLayer>(&p);
             layer->SetCourse(1);
             p.Layers().push_back(std::move(layer));
             p.SaveLayers();
         },
         true},
        {"a dead load", [](TWallPanel& p) { p.SetDeadLoad(5); }, true},
        {"a live load", [](TWallPanel& p) { p.SetLiveLoad(10); }, true},
        {"a slope above", [](TWallPanel& p) { p.SetUpperSlopeAngle(18); }, true, true},
    };
    const auto staged = std::get<TStagedImport>(TStationImport::Parse("0,100,90\n10,120,90\n", TEnterAs::Elevation));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the wall: panels and stations dropped, crest and toe input off and
        // stored, then two stations, a marker and one panel.
        Wall->ClearPanels();
        Wall->ClearStations();
        Wall->SetUseStationCrestInput(false);
        Wall->SetUseStationToeInput(false);
        Wall->Save();
        Stations({{0, 100, 90}, {10, 120, 90}});
        TWallPanel& panel = *Wall->WallPanels()[0];
        // The case puts its content on the one panel before saving it.
        c.give(panel);
        panel.Save();
        TStationTable t = Table();
        struct TPath {
            const char* what;
            std::function<bool()> run;
        };
        // Each way of discarding the panels.
        const TPath paths[] = {
            {"typed value", [&] { return t.CommitCell(0, 2, "101.5"); }},
            {"Add", [&] { return t.Add(1) >= 0; }},
            {"Tab past the end", [&] { return t.AppendStation(); }},
            {"Delete, after its own question",
             [&] {
                 // Delete asks its own question first: with Yes pushed in front of the case's No,
                 // the delete is confirmed and the panel question gets No.
                 Boxes.Answers.push_front(mbYes);
                 return t.Delete(1);
             }},
            {"Toe Geometry, then Validate",
             [&] {
                 t.SetToeGeometry(true);
                 return t.Validate();
             }},
            {"import", [&] { return TStationImport::Apply(t, staged, TEnterAs::Elevation); }},
            {"Crest Geometry, then Validate",
             [&] {
                 t.SetCrestGeometry(true);
                 return t.Validate();
             }},
        };
        for (const TPath& path : paths) {
            SCOPED_TRACE(path.what);
            // With crest input the stations give the slope: a typed one is
            // no longer the user's design.
            if (c.slopeOnly && std::string(path.what).rfind("Crest", 0) == 0) continue;
            Boxes.Shown.clear();
            Boxes.Answers = {mbNo};
            // A path returns false exactly when it asked and got No.
            EXPECT_EQ(path.run(), !c.asks);
            const std::vector<std::string> texts = Boxes.Texts();
            const auto asked = std::count(texts.begin(), texts.end(), question);
            EXPECT_EQ(asked, c.asks ? 1 : 0);
            // Without a question, the first path already discards the bare panel, leaving nothing
            // for the other paths to test.
            if (!c.asks) break;
            EXPECT_EQ(Boxes.Shown.back().Default, mbNo);
            EXPECT_EQ(StoredPanels(), 1);
            // Both stations remain with the first top unchanged, and no fill has run.
            ASSERT_EQ(Stored().size(), 2U);
            EXPECT_EQ(Stored()[0][1], 100);
            EXPECT_EQ(Stored()[1][5], U) << "nothing filled";
        }
        if (!c.asks) continue;
        // After every No path has been tried, a Yes lets the typed value through with a single
        // question, and the panel goes.
        Boxes.Shown.clear();
        Boxes.Answers = {mbYes};
        EXPECT_TRUE(t.CommitCell(0, 2, "101.5"));
        EXPECT_EQ(Boxes.Shown.size(), 1U);
        EXPECT_EQ(StoredPanels(), 0);
        EXPECT_EQ(Stored()[0][1], 101.5);
    }
}

TEST_F(StationTableTest, GeometryBoxesStoreFlagsAndStationValuesAtOnce) {
    Stations({{0, 100, 90}, {10, 120, 90}});
    Wall->WallPanels()[0]->SetStatus("PASS");
    Wall->SavePanels();
    TStationTable t = Table();
    // Toe geometry on stores the flag at once and clears the toe offsets to unset, which show as
    // "calc"; the panel stays, but its status drops from PASS to pending.
    t.SetToeGeometry(true);
    EXPECT_EQ(WallColumn("UseStationToeInput"), 1);
    EXPECT_EQ(Stored()[0][5], U);
    EXPECT_EQ(t.Cell(0, 7).Text, "calc");
    EXPECT_EQ(StoredPanels(), 1);
    EXPECT_EQ(Wall->WallPanels()[0]->Status(), std::string(PanelPending));

    // Turning toe geometry off stores 0 for the toe offset and the toe, and the cells turn Off.
    t.SetToeGeometry(false);
    EXPECT_EQ(Stored()[1][5], 0.0);
    EXPECT_EQ(Stored()[1][6], 0.0);
    EXPECT_EQ(t.Cell(1, 6).Kind, TCellKind::Off);

    // Crest geometry on clears both crest columns; with toe input off, the crest is the last
    // editable column.
    t.SetCrestGeometry(true);
    EXPECT_EQ(Stored()[0][3], U);
    EXPECT_EQ(Stored()[0][4], U);
    EXPECT_EQ(t.LastColumn(), 5);
}

// ValidateStations shows at most one box, the first failure in order of origin, with an
// information beep.
TEST_F(StationTableTest, ValidateReportsTheFirstFailureInWalkOrder) {
    struct TCase {
        const char* what;
        std::vector<TStationRow> rows;
        const char* message; // null: passes
    };
    // Origins 0.001 apart still count as one, while 0.0011 apart do not; bottoms of 90 and 90.0009
    // count as the same bottom.
    const TCase cases[] = {
        {"unset origin", {{0, 100, 90}, {U, 100, 90}}, "All stations must have a valid Origin"},
        {"no elevations", {{0, U, U}}, "Either top or bottom elevation must be entered"},
        {"bottom above top", {{0, 90, 100}}, "Top elevation must be higher than bottom"},
        {"close origins, same top",
         {{10.0, 100, 90}, {10.0005, 100, 80}},
         "Duplicate origins exist with same top or bottom"},
        {"origins 0.001 apart",
         {{10.0, 100, 90}, {10.001, 101, 90.0009}},
         "Duplicate origins exist with same top or bottom"},
        {"origins further apart", {{10.0, 100, 90}, {10.0011, 100, 90}}, nullptr},
        {"same origin, other elevations", {{10, 100, 90}, {10, 101, 91}}, nullptr},
        {"no bottom anywhere",
         {{0, 100, U}, {10, 101, U}},
         "There must be at least one top and one bottom elevation entered"},
        // Sorted first: the unset origin is last in the walk.
        {"walk order", {{U, 100, 90}, {5, 90, 100}}, "Top elevation must be higher than bottom"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Wall->ClearStations();
        Boxes.Shown.clear();
        // The stations are built in memory only; validation reads them from the wall.
        for (const TStationRow& r : c.rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r.Origin);
            s->SetTop(r.Top);
            s->SetBottom(r.Bottom);
        }
        TStationTable t = Table();
        // The unset origin sorts last, so in the walk-order case the station at 5 with its bottom
        // above its top fails first.
        EXPECT_EQ(t.ValidateStations(), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(Boxes.Shown.size(), 1u);
            EXPECT_EQ(Boxes.Shown[0].Text, c.message);
            EXPECT_EQ(Boxes.Shown[0].Beep, TBeep::Information);
        } else {
            EXPECT_TRUE(Boxes.Shown.empty());
        }
    }
}

TEST_F(StationTableTest, FillInInterpolatesTopsAndBottoms) {
    // Tops 100 and 120 at 0 and 10: 110 at 5 by the blend; with the
    // station's own bottom at 115 the top is raised to it.
    Stations({{0, 100, 90}, {5, U, 95}, {10, 120, 90}, {20, 125, U}});
    TStationTable t = Table();
    // Validate fills the unset values and stores them, which discards the panel.
    ASSERT_TRUE(t.Validate());
    auto stored = Stored();
    EXPECT_DOUBLE_EQ(stored[1][1], 110.0);
    EXPECT_DOUBLE_EQ(stored[3][2], 90.0); // last station: the previous bottom
    EXPECT_EQ(StoredPanels(), 0);

    // The second part works in memory: with the top unset and the bottom 115, ResolveTopBottom
    // raises the blended 110 to 115.
    Wall->Stations()[1]->SetTop(U);
    Wall->Stations()[1]->SetBottom(115);
    t.ResolveTopBottom();
    EXPECT_DOUBLE_EQ(Wall->Stations()[1]->Top(), 115.0);
}

TEST_F(StationTableTest, BottomIsLoweredToTheStationsOwnTop) {
    // Bottoms 90 and 110 at 0 and 10 give 100 at 5; the top there is 95.
    Stations({{0, 120, 90}, {5, 95, U}, {10, 130, 110}});
    TStationTable t = Table();
    ASSERT_TRUE(t.Validate());
    EXPECT_DOUBLE_EQ(Stored()[1][2], 95.0);
}

TEST_F(StationTableTest, CrestAndToeFillUseTheLimitsAndTheLastStationRule) {
    Wall->SetUseStationCrestInput(true);
    Wall->SetUseStationToeInput(true);
    Stations({{0, 100, 90, 2, 104, 1, 89},
              {10, 110, 90, U, U, U, U},
              {20, 100, 90, 4, 100, 3, 80},
              {30, 100, 90, U, U, U, U}});
    TStationTable t = Table();
    // Both inputs are on, so Validate also fills crest and toe, using the limits and fall-backs
    // traced below.
    ASSERT_TRUE(t.Validate());
    const auto s = Stored();
    // At 10, half way: crest offset 3, crest 102 raised to the top 110,
    // toe offset 2, toe 84.5 (below the bottom 90).
    EXPECT_DOUBLE_EQ(s[1][3], 3.0);
    // At 10 the blend 104 + (100 - 104) / 2 = 102 is raised to the station's top, 110.
    EXPECT_DOUBLE_EQ(s[1][4], 110.0);
    EXPECT_DOUBLE_EQ(s[1][5], 2.0);
    EXPECT_DOUBLE_EQ(s[1][6], 84.5);
    // The last station takes the previous one's values.
    EXPECT_DOUBLE_EQ(s[3][3], 4.0);
    EXPECT_DOUBLE_EQ(s[3][4], 100.0);
    EXPECT_DOUBLE_EQ(s[3][6], 80.0);
}

TEST_F(StationTableTest, CrestRunsFillAtTheStartMiddleAndEnd) {
    Wall->SetUseStationCrestInput(true);
    Stations({{0, 100, 90, U, U},
              {10, 100, 90, 2, 104},
              {20, 100, 90, U, U},
              {30, 110, 90, U, U},
              {40, 100, 90, 6, 108},
              {50, 100, 90, U, U},
              {60, 100, 90, U, U}});
    // Only crest input is on, so just crest offset and crest are filled.
    TStationTable t = Table();
    ASSERT_TRUE(t.Validate());
    const auto s = Stored();
    // Before the first set crest: its values.
    EXPECT_DOUBLE_EQ(s[0][3], 2.0);
    EXPECT_DOUBLE_EQ(s[0][4], 104.0);
    // (10; 2, 104) towards (40; 6, 108): a third of the way at 20.
    EXPECT_NEAR(s[2][3], 2.0 + 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(s[2][4], 104.0 + 4.0 / 3.0, 1e-12);
    // From 20 half way to 40; the crest is raised to the top 110.
    EXPECT_NEAR(s[3][3], 2.0 + 8.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(s[3][4], 110.0);
    // Nothing set after 40: the top and offset 0, the last station the
    // values of the one before it.
    EXPECT_DOUBLE_EQ(s[5][3], 0.0);
    EXPECT_DOUBLE_EQ(s[5][4], 100.0);
    EXPECT_DOUBLE_EQ(s[6][3], 0.0);
    EXPECT_DOUBLE_EQ(s[6][4], 100.0);
}

// The fill searched the following stations one by one for every unset
// measure; it now skips runs of unset ones in one step. Both must give the
// same values, bit for bit, for any table in any order.
TEST(StationFill, SkippingRunsGivesWhatTheStationByStationSearchGave) {
    // Quadratic reference: for each unset top (1) or bottom (2), scan forward to the next set
    // value and blend from the row before, which is already filled; the first row takes the next
    // set value unclipped.
    const auto reference = [](std::vector<std::array<double, 3>> rows) {
        const std::size_t n = rows.size();
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t m : {1u, 2u}) {
                auto& st = rows[i];
                if (st[m] != U) continue;
                // A top is raised to its own bottom and a bottom lowered to its own top; against
                // an unset bound, max(y, 9999) is the unset value for any y below it, so the scan
                // goes on.
                const auto limit = [&](double y) { return m == 1 ? std::max(y, st[2]) : std::min(y, st[1]); };
                for (std::size_t j = i + 1; j < n && st[m] == U; ++j) {
                    if (rows[j][m] == U) continue;
                    st[m] =
                        i > 0 ? limit(InterpolateMeasure(rows[i - 1][0], rows[i - 1][m], rows[j][0], rows[j][m], st[0]))
                              : rows[j][m];
                }
                // When no later value is set, the row takes the previous row's value, which may
                // itself be unset.
                if (st[m] == U && i > 0) st[m] = rows[i - 1][m];
            }
        }
        return rows;
    };
    // A fixed seed makes every run produce the same tables.
    std::mt19937 random(45);
    // Unset appears three times in eleven so that runs of unset values are common, and the values
    // near 9999 test comparisons against the unset value.
    const double values[] = {U, U, U, 80, 95.5, 100, 120, 9998.5, 9999.5, 30000, -20};
    // Long lists reach the search that skips whole runs of stations against
    // an unset bound: many stations with neither top nor bottom, values on
    // both sides of 9999 and close to it, origins close together.
    const double wide[] = {U, U, U, U, U, 100, 9998.999, 9999.001, 10000, 2e4, 5e6, -3e5, 9999 + 1e-9};
    // Trials below 2000 use 1 to 12 rows; the last 400 use 40 to 439 rows.
    for (int trial = 0; trial < 2400; ++trial) {
        const bool longList = trial >= 2000;
        std::vector<std::array<double, 3>> rows(longList ? 40 + random() % 400 : 1 + random() % 12);
        for (auto& r : rows) {
            if (longList)
                r = {static_cast<double>(random() % 1000) * (trial % 3 ? 1.0 : 1e-10), wide[random() % 13],
                     random() % 4 ? U : wide[random() % 13]};
            else
                r = {static_cast<double>(random() % 40), values[random() % 11], values[random() % 11]};
        }
        // Odd trials are sorted, and so are long ones unless trial is a multiple of 5; the rest
        // keep random order, which the fill must match too.
        if (trial % 2 || (longList && trial % 5)) std::sort(rows.begin(), rows.end());
        TStationList list;
        for (const auto& r : rows) {
            auto s = std::make_unique<TStation>();
            s->SetOrigin(r[0]);
            s->SetTop(r[1]);
            s->SetBottom(r[2]);
            list.Add(std::move(s));
        }
        // FillTopBottom fills the list in place, and the results are compared exactly, bit for
        // bit.
        FillTopBottom(list);
        const auto expected = reference(rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " row " + std::to_string(i));
            EXPECT_EQ(list[i]->Top(), expected[i][1]);
            EXPECT_EQ(list[i]->Bottom(), expected[i][2]);
        }
    }
}

// The crest and toe fill shares that search; its bounds are the station's
// top and bottom, unset on a wall without them, and its fall-backs differ.
TEST_F(StationTableTest, CrestAndToeFillGiveWhatTheStationByStationSearchGave) {
    // Columns: origin, top, bottom, crest offset, crest, toe offset, toe.
    using TRow = std::array<double, 7>;
    // For each row the crest (4) fills before its offset (3) and the toe (6) before its offset
    // (5); the crest is raised to the top, the toe lowered to the bottom, and offsets kept at 0 or
    // above.
    const auto reference = [](std::vector<TRow> rows) {
        const std::size_t n = rows.size();
        const auto fill = [&](std::size_t i, std::size_t m, const std::function<double(double)>& limit,
                              double fallback) {
            auto& st = rows[i];
            if (st[m] != U) return;
            for (std::size_t j = i + 1; j < n && st[m] == U; ++j) {
                if (rows[j][m] == U) continue;
                st[m] = i > 0 ? limit(InterpolateMeasure(rows[i - 1][0], rows[i - 1][m], rows[j][0], rows[j][m], st[0]))
                              : rows[j][m];
            }
            // Unlike the top and bottom fill, only the last row falls back to the previous row's
            // value.
            if (st[m] == U && i + 1 == n && i > 0) st[m] = rows[i - 1][m];
            // Any other row with no later set value takes the fall-back: the top for the crest,
            // the bottom for the toe, 0 for offsets; these fall-backs stay unset when the top or
            // bottom is unset.
            if (st[m] == U) st[m] = fallback;
        };
        for (std::size_t i = 0; i < n; ++i) {
            auto& st = rows[i];
            fill(
                i, 4, [&](double v) { return std::max(v, st[1]); }, st[1]);
            fill(
                i, 3, [](double v) { return std::max(v, 0.0); }, 0.0);
            fill(
                i, 6, [&](double v) { return std::min(v, st[2]); }, st[2]);
            fill(
                i, 5, [](double v) { return std::max(v, 0.0); }, 0.0);
        }
        return rows;
    };
    std::mt19937 random(51);
    const double values[] = {U, U, U, U, 100, 9998.999, 9999.001, 10000, 2e4, -3e5, 0};
    Wall->SetUseStationCrestInput(true);
    Wall->SetUseStationToeInput(true);
    // Forty trials of 40 to 239 sorted rows; odd trials leave every top and bottom unset, so the
    // limits and fall-backs meet unset bounds.
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<TRow> rows(40 + random() % 200);
        for (auto& r : rows) {
            r[0] = static_cast<double>(random() % 1000);
            // Half the walls have no tops or bottoms: unset bounds.
            for (std::size_t m = 1; m < 7; ++m) r[m] = m < 3 && trial % 2 ? U : values[random() % 11];
        }
        std::sort(rows.begin(), rows.end());
        Wall->ClearStations();
        for (const TRow& r : rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r[0]);
            s->SetTop(r[1]);
            s->SetBottom(r[2]);
            s->SetCrestOfs(r[3]);
            s->SetCrestElev(r[4]);
            s->SetToeOfs(r[5]);
            s->SetToeElev(r[6]);
        }
        TStationTable t = Table();
        t.ResolveCrestToe(false);
        const auto expected = reference(rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TStation& s = *Wall->Stations()[i];
            const double got[] = {s.CrestOfs(), s.CrestElev(), s.ToeOfs(), s.ToeElev()};
            // ASSERT_EQ stops the trial at the first mismatch; got holds columns 3 to 6 at indices
            // 0 to 3.
            for (std::size_t m = 3; m < 7; ++m) ASSERT_EQ(got[m - 3], expected[i][m]) << "row " << i << " column " << m;
        }
    }
}

// Of the two stations at origin 10, Validate keeps the first, with top 101, drops the second, and
// the table shows three rows.
TEST_F(StationTableTest, OfTwoStationsAtOneOriginTheFirstStays) {
    Stations({{0, 100, 90}, {10, 101, 91}, {10, 105, 85}, {20, 103, 92}});
    TStationTable t = Table();
    ASSERT_TRUE(t.Validate());
    const auto s = Stored();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1][1], 101);
    EXPECT_EQ(t.RowCount(), 3);
}

TEST_F(StationTableTest, EqualOriginsInsideAnInterpolationStoreFiniteValues) {
    // With equal origins there is no run to divide by, and the blend returns the first value.
    EXPECT_EQ(InterpolateMeasure(5, 100, 5, 120, 5), 100);
    Stations({{5, 100, 90}, {5, U, 95}, {5, 120, 90}});
    TStationTable t = Table();
    t.ResolveTopBottom();
    // All three stations sit at origin 5, so any blend between them meets that case; every stored
    // value must stay finite.
    for (const auto& row : Stored())
        for (double v : row) EXPECT_TRUE(std::isfinite(v));
}

// An import with two steep pairs showed the same warning twice.
TEST_F(StationTableTest, GradeWarnsOncePerCheckOnPrecastWallsOnly) {
    struct TCase {
        const char* what;
        std::vector<TStationRow> rows;
        std::size_t boxes;
    };
    // A rise of 1.3 over 10 (0.13) warns, while 1.25 over 10 (0.125) does not; two steep pairs
    // still give one box, and an unset top or equal origins give no grade to check.
    const TCase cases[] = {
        {"0.13", {{0, 100, 90}, {10, 101.3, 90}}, 1},
        {"exactly 0.125", {{0, 100, 90}, {10, 101.25, 90}}, 0},
        {"two steep pairs", {{0, 100, 90}, {10, 102, 90}, {20, 100, 90}}, 1},
        {"unset top", {{0, 100, 90}, {10, U, 90}}, 0},
        {"equal origins", {{0, 100, 90}, {0, 110, 90}}, 0},
    };
    // The fixture's precast unit has unit type 1, and it is set once for all the cases.
    PrecastUnit();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Wall->ClearStations();
        Boxes.Shown.clear();
        for (const TStationRow& r : c.rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r.Origin);
            s->SetTop(r.Top);
            s->SetBottom(r.Bottom);
        }
        TStationTable t = Table();
        // CheckGrade returns true when it warned; the warning has no beep.
        EXPECT_EQ(t.CheckGrade(), c.boxes > 0);
        ASSERT_EQ(Boxes.Shown.size(), c.boxes);
        for (const auto& m : Boxes.Shown) {
            EXPECT_EQ(m.Text, "Grade too steep for Panel System,\r\nMust be 12.5 degrees or less between stations");
            EXPECT_EQ(m.Kind, TMsgKind::Warning);
            EXPECT_EQ(m.Beep, TBeep::None);
        }
    }
    Wall->Stations()[1]->SetTop(200);
    Wall->WallSRWUnit()->SetUnitType(0);
    TStationTable t = Table();
    EXPECT_FALSE(t.CheckGrade());
}

// A wall filled up to the project file reader's limits takes no more from
// the grid: one station to the limit is stored, the next one refused.
TEST_F(StationTableTest, GridAndCornerEntryStopAtTheWallLimits) {
    Stations({{0, 100, 90}});
    // Taken as stored and unchanged, so no save writes them: the rows below
    // count only what the grid stores.
    const auto fill = [](auto& list, std::size_t to, auto add) {
        while (list.Count() < to) {
            auto* item = add();
            item->SetInDB(true);
            item->SetModified(false);
        }
    };
    // Stations are filled in memory to one below the limit; the fixture's stored station counts
    // among them.
    fill(Wall->Stations(), kMaxWallStations - 1, [this] { return Wall->AddStation(); });
    TStationTable t = Table();
    // Appending reaches the limit without a box, and the database holds only the fixture's station
    // and the appended one.
    ASSERT_TRUE(t.AppendStation());
    EXPECT_EQ(StoredStations(), 2);
    EXPECT_TRUE(Boxes.Shown.empty());

    // At the limit both Append and Add refuse, each with a box, and the count stays at the limit.
    EXPECT_FALSE(t.AppendStation());
    EXPECT_EQ(t.Add(0), -1);
    EXPECT_EQ(Wall->Stations().Count(), kMaxWallStations);
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_NE(Boxes.Shown[0].Text.find("at most 100000 stations"), std::string::npos);

    // The corner entry adds a partner station and a marker.
    Wall->Stations()[kMaxWallStations - 1]->SetDeleted(true);
    // Saving with the last station marked deleted removes its stored row, and it is then dropped
    // from the list, leaving room for one more station.
    Wall->SaveStations();
    Wall->Stations().Delete(kMaxWallStations - 1);
    fill(Wall->Markers(), kMaxWallMarkers, [this] { return Wall->AddMarker(); });
    // Markers are at their limit, so the corner entry is refused on its marker: no partner
    // station, row 0 stays a plain station, and nothing new is stored.
    t.EnterSpecial(0, stCorner, 5, 1);
    EXPECT_EQ(Wall->Stations().Count(), kMaxWallStations - 1);
    EXPECT_EQ(Wall->Stations()[0]->StationType(), stStation);
    EXPECT_NE(Boxes.Shown.back().Text.find("at most 10000 markers"), std::string::npos);
    EXPECT_EQ(StoredStations(), 1);
    EXPECT_EQ(StoredMarkers(), 1);
}

TEST_F(StationTableTest, CornerEntryPlacesTwoStationsAndAMarker) {
    Stations({{0, 100, 90, 1, 2, 3, 4}, {20, 110, 95}});
    TStationTable t = Table();
    // Add(1) inserts the row between the stations at 0 and 20 that becomes the corner.
    const int row = t.Add(1);
    // The corner and its partner sit half of 0.4572 on each side of origin 10, the corner before
    // and a plain station after.
    t.EnterSpecial(row, stCorner, 10, 0.4572);
    ASSERT_EQ(t.RowCount(), 4);
    const TStation& a = *Wall->Stations()[1];
    const TStation& b = *Wall->Stations()[2];
    EXPECT_EQ(a.StationType(), stCorner);
    EXPECT_EQ(b.StationType(), stStation);
    EXPECT_DOUBLE_EQ(a.Origin(), 10 - 0.2286);
    EXPECT_DOUBLE_EQ(b.Origin(), 10 + 0.2286);
    // Both take their top and toe from the station at 0 before them.
    for (const TStation* s : {&a, &b}) {
        EXPECT_EQ(s->Top(), 100);
        EXPECT_EQ(s->ToeElev(), 4);
    }
    EXPECT_EQ(Wall->Markers().Last()->Name(), "Corner");
    EXPECT_EQ(Wall->Markers().Last()->Origin(), 10);
    // The database holds four stations and two markers (the fixture's and "Corner"), and the
    // corner entry discarded the panel.
    EXPECT_EQ(StoredStations(), 4);
    EXPECT_EQ(StoredMarkers(), 2);
    EXPECT_EQ(StoredPanels(), 0);
}

TEST_F(StationTableTest, PageSaveValidatesResolvesAndStoresTheFlags) {
    Stations({{0, 100, 90}, {5, U, 95}, {10, 120, 90}});
    TStationTable t = Table();
    // Save validates, fills the top at 5 to 110 between 100 and 120, and stores the wall's flags;
    // the crest flag reads 1.
    EXPECT_TRUE(t.Save(true, false));
    EXPECT_DOUBLE_EQ(Stored()[1][1], 110.0);
    EXPECT_EQ(WallColumn("UseStationCrestInput"), 1);

    Wall->ClearStations();
    // With no stations, EnsureRow shows an unset row, and Save fails on its unset origin.
    t.EnsureRow();
    EXPECT_FALSE(t.Save(true, false));
    EXPECT_EQ(Boxes.Shown.back().Text, "All stations must have a valid Origin");
}

} // namespace station_table_test
} // namespace kelto::test
