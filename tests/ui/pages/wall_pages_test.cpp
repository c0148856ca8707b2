// Pages 0 to 4 together: showing a realistic wall on each of them and
// leaving it, in both unit systems, stores nothing.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace kelto::test {
namespace wall_pages_test {

// Every row of the tables a wall page may write, as text, from a second
// connection to the database file.
std::string Snapshot() {
    // Snapshot uses a second connection, opened read-only, so it reads what is in the file and can
    // never write to it itself; a failed open is reported through EXPECT_EQ.
    sqlite3* db = nullptr;
    const std::string file = DataFolder() + "/kelto.db";
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string out;
    // Each row is prefixed with its table's name and the tables come in a fixed order, so two
    // snapshots are equal only when every row of every table matches.
    for (const char* table : {"Wall", "WallSRWUnit", "WallSRWPanel", "WallSoil", "WallReinforcement", "WallCriteria",
                              "WallPanel", "Layer", "Course"}) {
        sqlite3_stmt* stmt = nullptr;
        // ORDER BY oid gives the rows the same order in both snapshots, so a difference in text is
        // a difference in data.
        const std::string sql = std::string("SELECT * FROM \"") + table + "\" ORDER BY oid";
        // A table that cannot be prepared, such as one this database lacks, is skipped, so it adds
        // nothing to either snapshot.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            out += table;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Full precision, so a rewrite of a rounded value shows.
                const int type = sqlite3_column_type(stmt, c);
                // For example, a page that stored back its shown "0.152346" for 0.1523456 changes
                // this text, since %.17g prints enough digits to tell the two doubles apart.
                if (type == SQLITE_FLOAT) {
                    char buffer[40];
                    std::snprintf(buffer, sizeof buffer, "|%.17g", sqlite3_column_double(stmt, c));
                    out += buffer;
                } else {
                    // sqlite3_column_text gives integers as their decimal text; a NULL column
                    // gives a null pointer, which is written out as the word NULL.
                    const unsigned char* text = sqlite3_column_text(stmt, c);
                    out += '|';
                    out += text ? reinterpret_cast<const char*>(text) : "NULL";
                }
            }
            out += "\n";
        }
        // Each statement is finalized before the next table, so sqlite3_close finds none
        // outstanding and can release the connection.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// WallPages adds nothing to the main window fixture; it only names the suite shared by the tests
// below.
class WallPages : public TMainWindowTest {};

TEST_F(WallPages, SwitchingAmongTheFirstFivePagesWithoutEditsStoresNothing) {
    // Four design codes in both unit systems make eight passes, each on a new project.
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"}) {
        for (const bool imperial : {false, true}) {
            SCOPED_TRACE(std::string(code) + (imperial ? " imperial" : " metric"));
            SelectContentTab(0);
            TProject& project = NewProject(code, {"North"});
            TWall* wall = project.ActiveRevision()->Walls()[0];
            auto unit = std::make_unique<TWallSRWUnit>();
            // The unit is copied from the catalogue entry of that name; the wall gets it only
            // after the loop.
            for (const auto& u : SRWGlobalData().SRWUnits())
                if (u->Name() == "Generic Block 200") unit->CopyFrom(*u);
            wall->SetWallSRWUnit(std::move(unit));
            // Values no display rounding gives back.
            wall->SetBaseWidth(0.1523456);
            wall->SetSeismicDeflectAmount(0.0312345);
            wall->SetVariableDeflect(true);
            wall->SetCutAngle(33.3333333);
            wall->Save();
            for (const auto& r : SRWGlobalData().Reinforcements())
                if (r->Name() == "Geogrid PET 110") {
                    auto copy = std::make_unique<TWallReinforcement>(wall);
                    copy->CopyFrom(*r);
                    copy->CopyFromForSoil(0, *r);
                    // The Tult is moved off the catalogue's by 0.123456789, so it also has more
                    // digits than the pages show.
                    copy->SetTult(r->ncTult() + 0.123456789);
                    wall->WallReinforcements().Add(std::move(copy));
                }
            wall->SaveReinforcements();
            // The unit system is set only after everything is stored, so it changes how the pages
            // show and read values, not the values stored.
            ImperialUnits = imperial;
            // before is taken after every setup store, so any change found later was written while
            // the pages were shown.
            const std::string before = Snapshot();
            SelectContentTab(1);
            auto* frame = Main->WallsFrame();
            // The tour enters and leaves each of pages 0 to 4 more than once, from both sides, and
            // calls Save before every switch, so anything a page writes back reaches the file
            // before the second snapshot.
            for (int tab : {0, 1, 2, 3, 4, 0, 4, 3, 2, 1, 0}) {
                frame->Save(wall);
                frame->TabControl()->SelectQuietly(tab);
                frame->TabControlChange();
            }
            // Going back to content tab 0 leaves the walls editor before the second snapshot, so
            // anything stored on leaving is compared too.
            SelectContentTab(0);
            EXPECT_EQ(Snapshot(), before);
            // A pass must also show no box; when one was shown, the first box's text is printed.
            EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
        }
    }
}

} // namespace wall_pages_test
} // namespace kelto::test

namespace kelto::test {
namespace wall_pages_test {

// A mistyped number ("0..15") was stored as 0 on some pages (a peak
// acceleration of 0 with seismic still on) and refused on others: every page
// now refuses it alike, with one box, the focus kept, the stored value shown
// again and nothing stored.
TEST_F(WallPages, AMistypedNumberIsRefusedAlikeOnEveryPage) {
    BoxesTakeTheFocus();
    // The window is shown because the checks below need a real focused widget.
    Main->FirstDisplay();
    Main->show();
    SelectContentTab(0);
    TProject& project = NewProject("AASHTO", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    StoreBlockWall(*wall);
    for (const auto& r : SRWGlobalData().Reinforcements())
        if (r->Name() == "Geogrid PET 110") {
            auto copy = std::make_unique<TWallReinforcement>(wall);
            copy->CopyFrom(*r);
            copy->CopyFromForSoil(0, *r);
            wall->WallReinforcements().Add(std::move(copy));
        }
    wall->SaveReinforcements();
    // Seismic is on with a peak acceleration of 0.15, so a mistyped value stored as 0 would show
    // in the last check.
    wall->SetIncludeSeismic(true);
    wall->SetSeismicPeakAccel(0.15);
    wall->Save();
    SelectContentTab(1);
    auto* frame = Main->WallsFrame();
    const auto show = [frame](int tab) {
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
    };
    // Page 6 is shown once before the cases, after which the wall must have at least one panel.
    show(6);
    ASSERT_FALSE(wall->WallPanels().empty());
    // The main window is made active and awaited, so key clicks and focusWidget refer to it.
    QApplication::setActiveWindow(Main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));

    // A case names a page, the object name of its field, and either a caption for the generic
    // message or the full words of a range message; Mend is the text typed afterwards, which must
    // be taken.
    struct TCase {
        int Tab;
        const char* Field;
        const char* Caption;
        const char* Words = nullptr;
        // What mends it: the block's maximum shear is 0, and an initial one
        // above it is refused too.
        const char* Mend = "1";
    };
    // For example, in the PeakAccel case "0..15" is refused with its range words, then "0.5" is
    // typed and taken, and that is what the last check reads from storage.
    const TCase cases[] = {
        // A field with a row of the table of ranges is told in its row's words
        // (null caption).
        {1, "ShearCapacity", nullptr, "Please enter an Initial Shear Capacity 0 or above", "0"},
        {1, "MaxSeparation", nullptr, "Please enter a whole number from 1 to 100 for Max. Reinforcement Separation"},
        {2, "aaTult", "Tult"},
        {2, "LoadIP1", "Normal Load (IP-1)"},
        {3, "ReinforcedWeight", "Reinforced Unit Weight"},
        {3, "FoundationCohesion", nullptr, "Please enter a Cohesion from 0 to 1000 kN/m\u00B2"},
        {4, "PeakAccel", nullptr, "Please enter a Peak Acceleration from 0 to 0.725", "0.5"},
        {7, "Slope", "Slope"},
        {7, "CrestOffset", "Crest Offset"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        show(c.Tab);
        // Pages 1 to 4 find their field by object name; on the loadings page the two fields come
        // from its accessors instead.
        QLineEdit* field = frame->CurrentFrame()->findChild<QLineEdit*>(c.Field);
        if (auto* loadings = dynamic_cast<ui::TLoadingsFrame*>(frame->CurrentFrame()))
            field = std::string(c.Field) == "Slope" ? loadings->SlopeEdit() : loadings->SlopeOffsetEdit();
        ASSERT_NE(field, nullptr);
        // This snapshot is compared right after the refusal, so a refused text must reach no
        // table.
        const std::string before = Snapshot();
        field->setFocus();
        Pump();
        // shown is the field's text for the stored value before anything is typed; the field must
        // show it again after the refusal.
        const QString shown = field->text();
        field->selectAll();
        // selectAll before typing makes "0..15" replace the whole text rather than add to it.
        QTest::keyClicks(field, "0..15");
        Messages.Shown.clear();
        // Tab leaves the field, which is when the page checks it; the messages are cleared just
        // before, so only the box from this check is counted.
        QTest::keyClick(field, Qt::Key_Tab);
        Pump();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        // With a caption the box uses the generic wording; without one, it uses the case's own
        // words.
        EXPECT_EQ(Messages.Shown[0].Text,
                  c.Caption ? std::string("Please enter a valid number for ") + c.Caption : std::string(c.Words));
        EXPECT_EQ(QApplication::focusWidget(), field);
        // The refused text goes: the field shows what is stored again.
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(Snapshot(), before);
        // Mended, it is taken; the next case starts from what is stored.
        field->selectAll();
        // Mend is "1" unless a case gives its own: "0" for the initial shear capacity, "0.5" for
        // the peak acceleration.
        QTest::keyClicks(field, c.Mend);
        Messages.Shown.clear();
        QTest::keyClick(field, Qt::Key_Tab);
        Pump();
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
    }
    // The stored peak acceleration is what was typed last, never 0.
    EXPECT_EQ(IOMgr->QueryGuid<TWall>(wall->OID())->SeismicPeakAccel(), 0.5);
    // Seismic must still be on after the peak acceleration case.
    EXPECT_TRUE(IOMgr->QueryGuid<TWall>(wall->OID())->IncludeSeismic());
}

// Editing shortcuts on a focused number field must act on its text: select all, cut, paste and
// word left, with no box shown and no page switch.
TEST_F(WallPages, AFocusedNumberFieldKeepsItsEditingKeys) {
    SelectContentTab(0);
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    auto unit = std::make_unique<TWallSRWUnit>();
    for (const auto& u : SRWGlobalData().SRWUnits())
        if (u->Name() == "Generic Block 200") unit->CopyFrom(*u);
    wall->SetWallSRWUnit(std::move(unit));
    wall->Save();
    SelectContentTab(1);
    Main->show();
    Main->activateWindow();
    auto* frame = Main->WallsFrame();
    frame->TabControl()->SelectQuietly(1);
    frame->TabControlChange();
    auto* edit = frame->CurrentFrame()->findChild<QLineEdit*>("ShearCapacity");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText("15.000");
    // Ctrl+A must select all of "15.000".
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "15.000");
    // Shift+Delete cuts the selection to the clipboard, leaving the field empty; Ctrl+V then
    // pastes "15.000" back.
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "15.000");
    // After the paste the cursor is at the end, position 6; Ctrl+Left moves it back by a word, so
    // it must be before 6.
    QTest::keyClick(edit, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_LT(edit->cursorPosition(), 6);
    EXPECT_TRUE(Messages.Shown.empty());
    // The page is still page 1, so none of the keys switched pages.
    EXPECT_EQ(frame->CurrentFrame(), frame->Page(1));
}

} // namespace wall_pages_test
} // namespace kelto::test
