// The stations page's wiring: the grid's editor and keys, the shortcut,
// Paste from the clipboard, and the two dialogs.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdint>
#include <fstream>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/station_entry/station_entry_form.h"
#include "ui/pages/stations/station_frame.h"
#include "ui/services/message_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace station_frame_test {

using namespace kelto::ui;

// Fixture for the stations page: each test starts from a shown, active main window holding a new
// project with one wall, reaches the page through ShowPage, and reads results both from Wall in
// memory and from the database.
class StationFrameTest : public TMainWindowTest {
protected:
    void SetUp() override {
        // The base setup runs first, then the window is shown and made active. Type and the Tab
        // clicks find the editor through QApplication::focusWidget(), and that only reports a
        // widget once the window is active.
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        QApplication::setActiveWindow(Main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        // The project has one wall name, so the active revision's first wall is the only one, and
        // every test works on it.
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
    }

    // The page of the main window's wall editor, shown on the wall.
    TStationFrame* ShowPage() {
        // Content tab 1 holds the walls frame. Inside that frame, tab 5 is the one expected to
        // hold the station page.
        SelectContentTab(1);
        TWallsFrame* frame = Main->WallsFrame();
        // The tab is selected and then TabControlChange is called directly. Pump then processes
        // pending events before the current frame is read.
        frame->TabControl()->SelectQuietly(5);
        frame->TabControlChange();
        Pump();
        // The cast yields null if the current frame is not a station page, which the tests check
        // with ASSERT_NE before using it.
        return dynamic_cast<TStationFrame*>(frame->CurrentFrame());
    }

    // Opens the current cell's editor with F2 and types into it.
    static void Type(QTableView* grid, const QString& text) {
        // The ASSERT inside this void helper only returns from the helper, so a caller goes on
        // with its next step even when no editor opened.
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
    }

    // Stations at 0 and 12 m, top 101, bottom 100, stored.
    void StoreTwoStations() {
        // Each station spans one unit, from bottom 100 to top 101. A single SaveStations call
        // stores both, so memory and database agree before the page opens.
        for (const double origin : {0.0, 12.0}) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(origin);
            s->SetTop(101.0);
            s->SetBottom(100.0);
        }
        Wall->SaveStations();
    }

    // Counts rows loaded back from the database, not Wall's in-memory list, so tests can tell a
    // stored station from one only held in memory.
    long long StoredStations() {
        TStationList list;
        TStation::LoadList(Wall, list);
        return static_cast<long long>(list.Count());
    }

    // Set in SetUp to the project's only wall.
    TWall* Wall = nullptr;
};

TEST_F(StationFrameTest, OpeningShowsOneUnsetRowAndStoresNothing) {
    TStationFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    QTableView* grid = page->Grid();
    // In Fatal mode the tester aborts the test on any breach of the model contract, for as long as
    // it lives.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A wall with no stations still shows one placeholder row. Its column 1 reads "enter" and
    // column 2 reads "calc" in red, yet no station row is written.
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "enter");
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "calc");
    EXPECT_EQ(grid->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(StoredStations(), 0);
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "Crest Elevation");
}

// Opening the page binds the drawing to Wall, showing stations only and fitted both ways. Clear
// drops that wall pointer.
TEST_F(StationFrameTest, TheElevationShowsTheStationsFittedAndForgetsTheWallOnClear) {
    StoreTwoStations();
    TStationFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Drawing().StationsOnly);
    EXPECT_EQ(page->Drawing().Wall(), Wall);
    EXPECT_EQ(page->Drawing().VirtualFit(), report::TVirtualFit::fitBoth);
    page->Clear();
    EXPECT_EQ(page->Drawing().Wall(), nullptr);
}

TEST_F(StationFrameTest, TypingCommitsOnTabAndTabPastTheLastCellAppends) {
    TStationFrame* page = ShowPage();
    QTableView* grid = page->Grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Column 1 is the station origin, so "10" becomes the first station's origin once it is
    // committed.
    Type(grid, "10");
    // Nothing is stored while typing.
    EXPECT_EQ(StoredStations(), 0);
    // The key goes to the focus widget, which is the open editor, so the Tab passes through the
    // editor's commit path and not the grid's plain navigation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(StoredStations(), 1);
    EXPECT_EQ(Wall->Stations()[0]->Origin(), 10);
    // After the commit the cursor sits in column 2, the top. The next Tab moves it to column 3,
    // the bottom, which is the last column when crest and toe input are off.
    Type(grid, "100");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Type(grid, "90");
    // Tab in the last column of the last row: commit, then a new row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump();
    ASSERT_EQ(Wall->Stations().Count(), 2u);
    EXPECT_EQ(Wall->Stations()[0]->Top(), 100);
    EXPECT_EQ(Wall->Stations()[0]->Bottom(), 90);
    // Two stored stations: the edited one and the row appended by the Tab past the last cell.
    EXPECT_EQ(StoredStations(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    // Down in the last row without an editor appends too.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(StoredStations(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

// Guards a failed store escaping the station grid's setData into Qt
// (undefined behaviour) with the typed value kept in memory and the panels
// gone from memory while the database still held them.
TEST_F(StationFrameTest, AValueTheDatabaseRefusesIsReportedOnceAndNothingChanges) {
    // Two stored stations and one stored panel, so any station change also asks whether to discard
    // the panel.
    StoreTwoStations();
    Wall->AddPanel()->Save();
    TStationFrame* page = ShowPage();
    QTableView* grid = page->Grid();
    const QString shown = grid->model()->index(0, 1).data().toString();
    auto& db = dynamic_cast<TSqliteMgr&>(*IOMgr);
    // The temp trigger aborts every UPDATE on Station, so the station store fails only after the
    // user has said Yes to discarding the panels.
    db.Execute("CREATE TEMP TRIGGER refuse_station BEFORE UPDATE ON \"Station\" "
               "BEGIN SELECT RAISE(ABORT, 'station refused'); END");
    Messages.Answers = {mbYes}; // discard the panels
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    Type(grid, "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump();
    // The trigger is dropped before the checks, so it only met the typed edit.
    db.Execute("DROP TRIGGER temp.refuse_station");

    int reported = 0;
    // Counts messages carrying the trigger's abort text. Exactly one must appear.
    for (const auto& m : Messages.Shown) reported += m.Text.find("station refused") != std::string::npos;
    EXPECT_EQ(reported, 1);
    TStationList stored;
    TStation::LoadList(Wall, stored);
    // After the refused store, the database, the in-memory station, the grid text and the panels,
    // both in memory and stored, are all as before.
    ASSERT_EQ(stored.Count(), 2u);
    EXPECT_EQ(stored[0]->Origin(), 0.0);
    EXPECT_EQ(Wall->Stations()[0]->Origin(), 0.0);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), shown);
    EXPECT_EQ(Wall->WallPanels().size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(
                  IOMgr->FirstValue("SELECT COUNT(*) FROM \"WallPanel\" WHERE \"WallRef\" = ?", {Wall->OID()})),
              1);
}

TEST_F(StationFrameTest, TheLastColumnFollowsCrestAndToeForTabAndDown) {
    // Which column is last depends on the wall's flags: 3 with neither crest nor toe, 5 with crest
    // only, and 7 whenever toe input is on.
    struct TCase {
        bool crest, toe;
        int last;
    };
    for (const TCase c : {TCase{false, false, 3}, TCase{true, false, 5}, TCase{true, true, 7}, TCase{false, true, 7}}) {
        SCOPED_TRACE(c.last);
        Wall->SetUseStationCrestInput(c.crest);
        Wall->SetUseStationToeInput(c.toe);
        // Each case starts from one saved station. Wall->Save stores the two flags, and the page
        // is reopened so its columns follow them.
        Wall->ClearStations();
        TStation* s = Wall->AddStation();
        s->SetOrigin(0);
        Wall->SaveStations();
        Wall->Save();
        TStationFrame* page = ShowPage();
        QTableView* grid = page->Grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, c.last - 1));
        // Tab in the column before the last only moves the cursor.
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(Wall->Stations().Count(), 1u) << "Tab before the last column only moves";
        EXPECT_EQ(grid->currentIndex().column(), c.last);
        // Tab with the editor open: commit, then append.
        Type(grid, "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Pump();
        ASSERT_EQ(Wall->Stations().Count(), 2u);
        // The stored Validate case below reads 9999 as an unfilled crest. The sum differs from 3 ×
        // 9999 only if crest, toe or bottom left that value, which shows the typed 5 landed in one
        // of them.
        EXPECT_NE(Wall->Stations()[0]->CrestElev() + Wall->Stations()[0]->ToeElev() + Wall->Stations()[0]->Bottom(),
                  3 * 9999.0);
        EXPECT_EQ(StoredStations(), 2);
        // Down with the editor open in the new last row.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        Type(grid, "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        Pump();
        ASSERT_EQ(Wall->Stations().Count(), 3u);
        EXPECT_EQ(Wall->Stations()[1]->Origin(), 12);
        EXPECT_EQ(StoredStations(), 3);
        EXPECT_EQ(grid->currentIndex().row(), 2);
    }
}

TEST_F(StationFrameTest, AltVDoesNothingOnAnotherPage) {
    ShowPage();
    TWallsFrame* frame = Main->WallsFrame();
    // Switches to walls-frame tab 0 before Alt+V, so the station page exists but is not the
    // visible one.
    frame->TabControl()->SelectQuietly(0);
    frame->TabControlChange();
    Pump();
    QApplication::clipboard()->setText("0,100,90");
    QTest::keyClick(Main.get(), Qt::Key_V, Qt::AltModifier);
    Pump();
    // Neither a question nor a paste follows, so the shortcut only acts on the visible station
    // page.
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(StoredStations(), 0);
}

TEST_F(StationFrameTest, AltVPastesOnTheVisiblePageAndDoesNotValidate) {
    TStationFrame* page = ShowPage();
    // The middle line has TBD for its top. The stored top of 105 lies halfway between the
    // neighbouring tops 100 and 110, matching station 10's place midway between 0 and 20.
    QApplication::clipboard()->setText("0,100,90\n10,TBD,95.5\n20,110,90");
    Messages.Answers = {mbYes};
    page->Grid()->setFocus();
    QTest::keyClick(page->Grid(), Qt::Key_V, Qt::AltModifier);
    Pump();
    // The only message is the "Before proceeding..." question; no validation messages follow the
    // paste.
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_TRUE(Messages.Shown[0].Text.starts_with("Before proceeding..."));
    EXPECT_EQ(StoredStations(), 3);
    EXPECT_DOUBLE_EQ(Wall->Stations()[1]->Top(), 105.0);

    // No, and an empty clipboard, change nothing.
    Messages.Shown.clear();
    Messages.Answers = {mbNo};
    QApplication::clipboard()->setText("5,1,0");
    // The shortcut is called directly here. Neither call stores anything, and the two calls show
    // exactly two messages between them.
    page->ShortcutCommand(kStationPasteKey, nullptr);
    EXPECT_EQ(StoredStations(), 3);
    QApplication::clipboard()->setText(" \n \r\n");
    Messages.Answers = {mbYes};
    page->ShortcutCommand(kStationPasteKey, nullptr);
    EXPECT_EQ(StoredStations(), 3);
    EXPECT_EQ(Messages.Shown.size(), 2u);
}

TEST_F(StationFrameTest, ImportReadsTheChosenFileAndRefusesAMalformedOne) {
    TStationFrame* page = ShowPage();
    const std::string good = std::string(testing::TempDir()) + "/stations_good.csv";
    const std::string bad = std::string(testing::TempDir()) + "/stations_bad.csv";
    { std::ofstream(good) << "0,100,90\r\n10,110,90\r\n12,Gate\r\n"; }
    { std::ofstream(bad) << "0,100,90\n1,abc,90\n"; }
    // The three queued answers serve the three imports in order: the good file, the bad file, then
    // nullopt for a cancelled dialog.
    FileDialogs.Answers = {good, bad, std::nullopt};
    Messages.Answers = {mbYes, mbYes, mbYes};
    page->ImportClick();
    EXPECT_EQ(FileDialogs.Opens.at(0).Filters, "Station data (*.csv *.txt)");
    // The two full lines become stations, and "12,Gate", having only two fields, becomes a marker.
    EXPECT_EQ(StoredStations(), 2);
    EXPECT_EQ(Wall->Markers().Count(), 1u);
    page->ImportClick();
    // The refusal names the failing line by number and quotes its text. The two stations from the
    // first import stay stored.
    EXPECT_EQ(Messages.Shown.back().Text,
              "Station import file not valid, each line requires station, top, and bottom values\r\nLine 2: 1,abc,90");
    EXPECT_EQ(StoredStations(), 2);
    page->ImportClick(); // cancelled
    EXPECT_EQ(StoredStations(), 2);
}

// The question before a design goes once took Enter for Yes, and Validate
// after a ticked geometry box discarded the design without asking.
TEST_F(StationFrameTest, EnterKeepsTheDesignThatValidateWouldDiscard) {
    StoreTwoStations();
    // The dead load gives the panel a design for Validate to put at risk.
    Wall->AddPanel()->SetDeadLoad(5);
    Wall->SavePanels();
    TStationFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    page->findChild<QCheckBox*>("CrestGeometry")->click();
    // The real message service is swapped in so that Validate shows an actual QMessageBox. The
    // zero-delay timer fires inside that box's modal loop, reads its text and presses Return.
    TQtMessageService real;
    IMessageService* recording = SetMessageService(&real);
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    page->findChild<QPushButton*>("ValidateButton")->click();
    // The recording service is restored so later checks and teardown use it again.
    SetMessageService(recording);
    EXPECT_EQ(asked, "Current Panelization and Design data will be lost. Continue?");
    const TIOValue panels =
        IOMgr->FirstValue("SELECT COUNT(*) FROM \"WallPanel\" WHERE \"WallRef\" = ?", {Wall->OID()});
    // After Return the panel is still stored, and the stored crest keeps its unfilled value, so
    // Validate changed nothing.
    EXPECT_EQ(std::get<std::int64_t>(panels), 1);
    TStationList stored;
    TStation::LoadList(Wall, stored);
    ASSERT_EQ(stored.Count(), 2U);
    EXPECT_EQ(stored[0]->CrestElev(), 9999) << "nothing filled";
}

// Guards "abc" typed over a value emptying the cell without a word (the
// key filter dropped every letter), and a top of -1 or a bottom above the
// top stored at once with the panels dropped.
TEST_F(StationFrameTest, ACellItCannotTakeIsRefusedWithItsRangeAndShowsTheStoredValueAgain) {
    StoreTwoStations();
    Wall->AddPanel()->Save();
    TStationFrame* page = ShowPage();
    QTableView* grid = page->Grid();
    const struct {
        int Col;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {2, "abc", "Please enter a Top 0 or above"},
        {2, "-1", "Please enter a Top 0 or above"},
        {3, "102", "Top elevation must be higher than bottom"},
        {1, "1e308", "Please enter a valid number for Station"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const QString shown = grid->model()->index(0, c.Col).data().toString();
        Messages.Shown.clear();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, c.Col));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // selectAll makes the typed text replace the whole stored value rather than append to it.
        editor->selectAll();
        QTest::keyClicks(editor, c.Typed);
        EXPECT_EQ(editor->text(), c.Typed) << "nothing typed is dropped";
        QTest::keyClick(editor, Qt::Key_Tab);
        Pump();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Message);
        // After each refusal the cell shows its stored value again, the database rows are
        // unchanged, and the panel is still stored.
        EXPECT_EQ(grid->model()->index(0, c.Col).data().toString(), shown);
        TStationList stored;
        TStation::LoadList(Wall, stored);
        ASSERT_EQ(stored.Count(), 2u);
        EXPECT_EQ(stored[0]->Top(), 101.0);
        EXPECT_EQ(stored[0]->Bottom(), 100.0);
        EXPECT_EQ(stored[0]->Origin(), 0.0);
        EXPECT_EQ(std::get<std::int64_t>(
                      IOMgr->FirstValue("SELECT COUNT(*) FROM \"WallPanel\" WHERE \"WallRef\" = ?", {Wall->OID()})),
                  1);
    }
}

TEST_F(StationFrameTest, StationEntryDialogPresetsAndReadsTheWidth) {
    // With 2 the form is titled for a slipjoint. Its width text shows 0.46, but Width returns the
    // unrounded 0.4572 until the text is edited; after setting "0.5" it reads 0.5.
    TStationEntryForm corner(2);
    EXPECT_EQ(corner.windowTitle(), "Enter Slipjoint");
    EXPECT_EQ(corner.WidthEdit()->text(), "0.46");
    EXPECT_EQ(corner.Width(), 0.4572);
    corner.CentreEdit()->setText("12.5");
    EXPECT_EQ(corner.Centre(), 12.5);
    corner.WidthEdit()->setText("0.5");
    EXPECT_EQ(corner.Width(), 0.5);
    // Cancel leaves the values as they were; OK reads them.
    double centre = 7, width = 8;
    // The zero-delay timer fires once Execute's modal loop runs. Rejecting leaves centre and width
    // at their incoming 7 and 8.
    QTimer::singleShot(0, [] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) form->reject();
    });
    EXPECT_FALSE(TStationEntryForm::Execute(1, centre, width, nullptr));
    EXPECT_EQ(centre, 7);
    EXPECT_EQ(width, 8);
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<TStationEntryForm*>(QApplication::activeModalWidget());
        if (!form) return;
        form->CentreEdit()->setText("20");
        form->accept();
    });
    // Accepting writes both outputs: the typed centre of 20 and the preset width of 0.4572, which
    // replaces the 8.
    EXPECT_TRUE(TStationEntryForm::Execute(1, centre, width, nullptr));
    EXPECT_EQ(centre, 20);
    EXPECT_EQ(width, 0.4572);

    // In imperial units 0.4572 m is 1.5 ft, so the text reads "1.50" while Width still returns
    // metres. The global is reset so later tests run in metric.
    ImperialUnits = true;
    TStationEntryForm imperial(1);
    EXPECT_EQ(imperial.WidthEdit()->text(), "1.50");
    EXPECT_EQ(imperial.Width(), 0.4572);
    ImperialUnits = false;
}

TEST_F(StationFrameTest, MarkersDialogKeysFollowTheButtons) {
    TStation* a = Wall->AddStation();
    a->SetOrigin(0);
    TStation* b = Wall->AddStation();
    b->SetOrigin(100);
    // One marker, Gate at 40, lies between stations at 0 and 100. The form opens on it, and Save
    // stays disabled while only browsing.
    TMarker* m = Wall->AddMarker();
    m->SetName("Gate");
    m->SetOrigin(40);
    Wall->SaveStations();
    Wall->SaveMarkers();
    TMarkersForm form(*Wall);
    form.show();
    ASSERT_EQ(form.List()->topLevelItemCount(), 1);
    EXPECT_EQ(form.StationEdit()->text(), "40.00");
    EXPECT_FALSE(form.SaveButton()->isEnabled());
    // Esc once mapped to the disabled Cancel while browsing and left the
    // dialog open: with nothing unsaved it closes, as Close does.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    form.show();
    // While editing, Esc does what Cancel does and the dialog stays.
    QTest::mouseClick(form.NewButton(), Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.CancelButton()->isEnabled());
    EXPECT_EQ(form.StationEdit()->text(), "40.00");

    QTest::mouseClick(form.NewButton(), Qt::LeftButton);
    EXPECT_TRUE(form.SaveButton()->isEnabled());
    // The name is typed with spaces around it. Return saves it trimmed as a second marker at 55.5
    // and leaves the form open and browsing.
    QTest::keyClicks(form.StationEdit(), "55.5");
    QTest::keyClicks(form.NameEdit(), " Drain ");
    QTest::keyClick(form.NameEdit(), Qt::Key_Return);
    ASSERT_EQ(Wall->Markers().Count(), 2u);
    EXPECT_EQ(Wall->Markers()[1]->Name(), "Drain");
    EXPECT_EQ(Wall->Markers()[1]->Origin(), 55.5);
    EXPECT_EQ(form.List()->topLevelItemCount(), 2);
    EXPECT_FALSE(form.CancelButton()->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

// A bench width that reads as no number ("-", or nothing) was stored as 0,
// which took the bench off and discarded the panel results.
TEST_F(StationFrameTest, AMistypedBenchWidthIsRefusedOnceAndStoresNothing) {
    BoxesTakeTheFocus();
    // Toe input is on and a bench of 0.5 is stored, so a refused entry must leave 0.5 in the
    // database.
    Wall->SetUseStationToeInput(true);
    Wall->SetBenchWidth(0.5);
    Wall->Save();
    TStationFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    auto* bench = page->findChild<QLineEdit*>("BenchEdit");
    ASSERT_NE(bench, nullptr);
    for (const char* typed : {"-", ""}) {
        SCOPED_TRACE(typed);
        bench->setFocus();
        bench->selectAll();
        QTest::keyClick(bench, Qt::Key_Delete);
        QTest::keyClicks(bench, typed);
        Messages.Shown.clear();
        // Tab leaving the box triggers the check. Each entry shows one message, the focus stays in
        // the box, and the width read back from the database is still 0.5.
        QTest::keyClick(bench, Qt::Key_Tab);
        Pump();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Please enter a valid number for Bench");
        EXPECT_EQ(QApplication::focusWidget(), bench);
        EXPECT_EQ(IOMgr->QueryGuid<TWall>(Wall->OID())->BenchWidth(), 0.5);
    }
}

} // namespace station_frame_test
} // namespace kelto::test
