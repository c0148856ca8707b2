// The markers dialog's states and refusals over a stored wall.

#include <gtest/gtest.h>

#include "domain/project/wall_limits.h"
#include "tests/ui/logic/stations/station_fixture.h"
#include "ui/logic/stations/marker_editor.h"
#include "ui/logic/stations/station_entry.h"

namespace kelto::test {
namespace marker_editor_test {

using namespace kelto::ui;

class MarkerEditorTest : public TStationFixture {
protected:
    // Tests switch ImperialUnits on, so it is reset here to keep later tests metric.
    void TearDown() override {
        ImperialUnits = false;
        TStationFixture::TearDown();
    }
    // Stations 0 and 100 with the fixture's marker "Gate" at 0.
    TMarkerEditor Editor() {
        Stations({{0, 100, 90}, {100, 100, 90}});
        // The editor takes the message-box asker from Boxes, so every box it shows is recorded in
        // Boxes.Shown and answered from Boxes.Answers.
        return TMarkerEditor(*Wall, Boxes.Asker());
    }
};

// The four button flags swap between browsing and editing: Edited and New show the same buttons,
// and Cancel returns to the browsing ones.
TEST_F(MarkerEditorTest, ButtonStatesFollowTheState) {
    TMarkerEditor e = Editor();
    EXPECT_EQ(e.State(), TMarkerState::Browse);
    EXPECT_EQ(e.Buttons(), (TMarkerButtons{true, false, false, true}));
    e.Edited();
    EXPECT_EQ(e.State(), TMarkerState::Edited);
    EXPECT_EQ(e.Buttons(), (TMarkerButtons{false, true, true, false}));
    e.Cancel();
    EXPECT_EQ(e.Buttons(), (TMarkerButtons{true, false, false, true}));
    e.New();
    EXPECT_EQ(e.State(), TMarkerState::New);
    EXPECT_EQ(e.Buttons(), (TMarkerButtons{false, true, true, false}));
}

// 100 is the last station and is accepted; 100 m is 328.08 ft, so 328.09 ft is outside; unreadable
// and empty text are refused rather than read as 0.
TEST_F(MarkerEditorTest, PositionMustLieWithinTheStations) {
    struct TCase {
        const char* station;
        bool imperial;
        bool saved;
        const char* message;
    };
    const TCase cases[] = {
        {"100", false, true, nullptr},
        {"100.01", false, false, "Marker position must be between 0.00 m and 100.00 m."},
        {"328.09", true, false, "Marker position must be between 0.00 ft and 328.08 ft."},
        // Once read as 0 and placed at the first station.
        {"abc", false, false, "Marker position must be between 0.00 m and 100.00 m."},
        {"", false, false, "Marker position must be between 0.00 m and 100.00 m."},
    };
    TMarkerEditor e = Editor();
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.station);
        ImperialUnits = c.imperial;
        // Clearing the recorded boxes lets each case see only its own message.
        Boxes.Shown.clear();
        e.New();
        // Each case saves under a fresh name M0, M1 and so on, so the uniqueness check never
        // refuses here.
        EXPECT_EQ(e.Save(c.station, "M" + std::to_string(n++), ""), c.saved);
        EXPECT_EQ(e.StationRefused(), !c.saved) << "the field shows the stored station again";
        if (c.message) {
            ASSERT_EQ(Boxes.Shown.size(), 1u);
            EXPECT_EQ(Boxes.Shown[0].Text, c.message);
            EXPECT_EQ(Boxes.Shown[0].Buttons, mbYes);
            EXPECT_EQ(Boxes.Shown[0].Kind, TMsgKind::Warning);
            // After a refusal the editor stays in New so the entry can be corrected.
            EXPECT_EQ(e.State(), TMarkerState::New);
        } else {
            EXPECT_TRUE(Boxes.Shown.empty());
        }
        ImperialUnits = false;
    }
    // The fixture's Gate plus M0, the only case that saved.
    EXPECT_EQ(StoredMarkers(), 2);
}

TEST_F(MarkerEditorTest, NewNamesAreTrimmedAndMustBeUnique) {
    TMarkerEditor e = Editor();
    e.New();
    // The name is trimmed before the uniqueness check, so "  Gate " clashes with the fixture's
    // Gate.
    EXPECT_FALSE(e.Save("50", "  Gate ", ""));
    EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{"Another marker already has name Gate"});
    EXPECT_TRUE(e.Save("50", "  Drain ", "pipe "));
    EXPECT_EQ(e.Current()->Name(), "Drain");
    // The note is stored as typed, trailing blank included, while the name is trimmed.
    EXPECT_EQ(e.Current()->Note(), "pipe ");
    // An edited marker may take another's name.
    e.Edited();
    EXPECT_TRUE(e.Save("50", "Gate", ""));
    // Saving an edit changes the current marker rather than adding one, so the count stays at two.
    EXPECT_EQ(StoredMarkers(), 2);
}

TEST_F(MarkerEditorTest, NewMarkersStopAtTheWallLimit) {
    TMarkerEditor e = Editor();
    // Fill the wall to one below the limit so the next new marker reaches it exactly.
    while (Wall->Markers().Count() < kMaxWallMarkers - 1)
        Wall->AddMarker()->SetName("M" + std::to_string(Wall->Markers().Count()));
    e.New();
    ASSERT_TRUE(e.Save("50", "Drain", ""));
    EXPECT_EQ(Wall->Markers().Count(), kMaxWallMarkers);
    e.New();
    EXPECT_FALSE(e.Save("60", "Inlet", ""));
    EXPECT_EQ(Wall->Markers().Count(), kMaxWallMarkers);
    ASSERT_FALSE(Boxes.Shown.empty());
    EXPECT_NE(Boxes.Shown.back().Text.find("at most 10000 markers"), std::string::npos);
    // The refused save writes no row for Inlet, while Drain has exactly one.
    EXPECT_EQ(Rows("Marker", "Name", "Inlet"), 0);
    EXPECT_EQ(Rows("Marker", "Name", "Drain"), 1);
}

TEST_F(MarkerEditorTest, AnUnchangedStationTextKeepsTheExactOrigin) {
    TMarkerEditor e = Editor();
    e.Current()->SetOrigin(12.3456);
    e.Edited();
    // Saving back the text StationText gives for the marker keeps the exact origin 12.3456, even
    // where that text carries fewer digits; a changed text such as "12.5" is read and stored.
    EXPECT_TRUE(e.Save(TMarkerEditor::StationText(*e.Current()), "Gate", "new note"));
    EXPECT_EQ(e.Current()->Origin(), 12.3456);
    e.Edited();
    EXPECT_TRUE(e.Save("12.5", "Gate", ""));
    EXPECT_EQ(e.Current()->Origin(), 12.5);
}

TEST_F(MarkerEditorTest, DeleteAsksAndTheLastLeavesNothingSelected) {
    TMarkerEditor e = Editor();
    // The answers are used in order: No keeps the marker and Delete returns false, then Yes
    // deletes it.
    Boxes.Answers = {mbNo, mbYes};
    EXPECT_FALSE(e.Delete());
    EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{"Are you sure you wish to delete marker Gate?"});
    // Enter must keep the marker: the question destroys work.
    EXPECT_EQ(Boxes.Shown.back().DefaultButton(), mbNo);
    EXPECT_TRUE(e.Delete());
    // Gate was the only marker, so after the delete nothing is current and the Delete button is
    // off.
    EXPECT_EQ(e.Current(), nullptr);
    EXPECT_FALSE(e.Buttons().Delete);
    EXPECT_EQ(StoredMarkers(), 0);
}

TEST_F(MarkerEditorTest, SaveOnAWallWithoutStationsIsRefused) {
    // Built directly rather than through Editor(), so the wall has no stations.
    TMarkerEditor e(*Wall, Boxes.Asker());
    e.New();
    EXPECT_FALSE(e.Save("0", "Gate", ""));
    EXPECT_EQ(Boxes.Texts(), std::vector<std::string>{"The wall has no stations"});
}

// A marker store that fails leaves the list as the wall's rows hold it,
// read back by the wall, with the stored marker shown.
TEST_F(MarkerEditorTest, AFailedStoreShowsTheStoredMarkers) {
    TMarkerEditor e = Editor();
    // The OID is kept to prove the same marker is current after each failed store.
    const std::string gate = e.Current()->OID();
    // The temporary triggers abort every insert and update on Marker, so both a new and an edited
    // save fail in the database.
    Mgr->Execute("CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON main.\"Marker\" BEGIN SELECT "
                 "RAISE(ABORT, 'refused'); END");
    Mgr->Execute("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON main.\"Marker\" BEGIN SELECT "
                 "RAISE(ABORT, 'refused'); END");
    const struct {
        const char* Name;
        bool New;
    } cases[] = {{"a new marker", true}, {"an edited marker", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.New)
            e.New();
        else
            e.Edited();
        // The failure escapes Save as an exception; afterwards the wall still holds one marker,
        // Gate at 0, no row named Inlet exists and the editor is back in Browse.
        EXPECT_ANY_THROW(e.Save("50", "Inlet", "moved"));
        ASSERT_EQ(Wall->Markers().size(), 1u);
        ASSERT_NE(e.Current(), nullptr);
        EXPECT_EQ(e.Current()->OID(), gate);
        EXPECT_EQ(e.Current()->Name(), "Gate");
        EXPECT_EQ(e.Current()->Origin(), 0.0);
        EXPECT_EQ(Rows("Marker", "Name", "Inlet"), 0);
        EXPECT_EQ(e.State(), TMarkerState::Browse);
    }
}

TEST(StationEntry, CaptionAndWidth) {
    EXPECT_EQ(StationEntryCaption(1), "Enter Corner");
    EXPECT_EQ(StationEntryCaption(2), "Enter Slipjoint");
    EXPECT_EQ(StationEntryCaption(0), "Station Entry");
    // Text equal to the second argument gives 0.4572 rather than 0.46, a changed text is read as
    // typed, and unreadable text gives 0.0.
    EXPECT_EQ(StationEntryWidth("0.46", "0.46"), 0.4572);
    EXPECT_EQ(StationEntryWidth("0.5", "0.46"), 0.5);
    EXPECT_EQ(StationEntryWidth("x", "0.46"), 0.0);
}

} // namespace marker_editor_test
} // namespace kelto::test
