// The loadings page in the main window's wall editor: its groups per
// standard, a refused slope, the selection carrying an edit to every panel,
// and a walk through panels and fields that stores nothing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <optional>

#include "domain/catalogue/input_ranges.h"
#include "analysis/shown_status.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/full_disk.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/srw_main.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/refusal_guard.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace loadings_frame_test {

using namespace kelto::ui;

// What the page says of a negative value (or one past a top): the words of
// the value's row, as every page says them.
std::string RowWords(const char* key) { return *InputRefusal(key, -1); }

class LoadingsFrameTest : public TMainWindowTest {
protected:
    void Open(const std::string& code, bool imperial = false) {
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject(code, {"North"});
        project.SetImperial(imperial);
        ImperialUnits = imperial;
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        ShowTab(6); // the panels page cuts the wall into panels
        ASSERT_GE(Wall->WallPanels().size(), 2u);
        for (const auto& p : Wall->WallPanels()) p->SetStatus("PASS");
        Wall->SavePanels();
        Page = dynamic_cast<TLoadingsFrame*>(ShowTab(7));
        ASSERT_NE(Page, nullptr);
        QApplication::setActiveWindow(Main.get());
    }

    TWallPage* ShowTab(int tab) {
        SelectContentTab(1);
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        return frame->CurrentFrame();
    }

    std::string Stored() {
        std::string out;
        TWallPanelList list;
        TWallPanel::LoadList(Wall, list);
        for (const auto& p : list)
            out += p->Status() + " " + std::to_string(p->UpperSlopeAngle()) + " " +
                   std::to_string(p->UpperSlopeCrest()) + " " + std::to_string(p->LiveLoad()) + " " +
                   std::to_string(p->LiveOffset()) + " " + std::to_string(p->DeadLoad()) + " " +
                   std::to_string(p->DeadOffset()) + " " + std::to_string(p->Heq()) + " " +
                   std::to_string(p->IncludeHeq()) + " " + std::to_string(p->BSAbutment()) + " " +
                   std::to_string(p->BSStripLoad()) + " " + std::to_string(p->BSHorzShear()) + ";";
        return out;
    }

    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        Pump();
    }

    TWall* Wall = nullptr;
    TLoadingsFrame* Page = nullptr;
};

TEST_F(LoadingsFrameTest, GroupsFollowTheStandard) {
    struct TCase {
        const char* code;
        bool surcharges, aashto, bs;
    };
    for (const TCase& c : {TCase{"NCMA3", true, false, false}, TCase{"AASHTO", false, true, false},
                           TCase{"BS8006", true, false, true}}) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        Open(c.code);
        if (!Page) return;
        EXPECT_EQ(Page->SurchargesGroup()->isVisibleTo(Page), c.surcharges);
        EXPECT_EQ(Page->AashtoGroup()->isVisibleTo(Page), c.aashto);
        EXPECT_EQ(Page->BSGroup()->isVisibleTo(Page), c.bs);
        EXPECT_EQ(Page->PanelListBox()->count(), static_cast<int>(Wall->WallPanels().size()));
        EXPECT_EQ(Page->Panel(), Wall->WallPanels()[0]);
    }
    TShortcutArray keys;
    Page->DefineShortcuts(keys);
    EXPECT_EQ(keys, (TShortcutArray{16421, 16423, 16449, 8238, 8229, 8231, 32805, 32807}));
}

// The engines, the searches and the section drawing count both offsets
// from the back of the top facing unit: the fields and the group say so.
TEST_F(LoadingsFrameTest, TheOffsetFieldsSayWhereTheyAreMeasuredFrom) {
    Open("NCMA3");
    if (!Page) return;
    const QString from = "from the back of the top facing unit";
    EXPECT_TRUE(Page->LiveOffsetEdit()->toolTip().contains(from)) << Page->LiveOffsetEdit()->toolTip().toStdString();
    EXPECT_TRUE(Page->DeadOffsetEdit()->toolTip().contains(from)) << Page->DeadOffsetEdit()->toolTip().toStdString();
    const auto* caption = Page->SurchargesGroup()->findChild<QLabel*>("OffsetOriginLabel");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), "Offsets from back of top unit");
    EXPECT_TRUE(caption->isVisibleTo(Page));
}

TEST_F(LoadingsFrameTest, ASlopeAboveTheLimitIsRefusedAndStoresNothing) {
    Open("NCMA3");
    const std::string before = Stored();
    Messages.Shown.clear();
    Type(Page->SlopeEdit(), "35");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter an Upper Slope Angle from 0 to 34");
    // Guards the field showing "34.0", neither typed nor stored: it shows the
    // stored slope.
    EXPECT_EQ(Page->SlopeEdit()->text(), "0.0");
    EXPECT_EQ(Stored(), before);
}

TEST_F(LoadingsFrameTest, CtrlAThenALiveLoadAppliesToEveryPanel) {
    Open("NCMA3");
    Page->WallImageFrame()->setFocus();
    Page->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    Type(Page->LiveLoadEdit(), "12.5");
    for (const auto& p : Wall->WallPanels()) {
        EXPECT_DOUBLE_EQ(p->LiveLoad(), 12.5);
        EXPECT_EQ(p->Status(), "PEND");
    }
    TWallPanelList list;
    TWallPanel::LoadList(Wall, list);
    for (const auto& p : list) EXPECT_DOUBLE_EQ(p->LiveLoad(), 12.5);
}

int RefuseCommit(void*) { return 1; }

// A live load whose store failed stayed on screen, with "PEND" in the panel
// list, while the database kept the old load and "PASS"; once a statement
// failure was mended, a live load of 17.5 whose commit failed (a full disk
// at the commit's last step) still did: memory was read back only when a
// statement failed.
TEST_F(LoadingsFrameTest, AnEditThatFailsToStoreShowsWhatIsStored) {
    enum TFailure { StatementFails, CommitFails };
    for (TFailure failure : {StatementFails, CommitFails}) {
        SCOPED_TRACE(failure == StatementFails ? "a statement fails" : "the commit fails");
        TearDown();
        SetUp();
        Open("NCMA3");
        if (!Page) return;
        const std::string before = Stored();
        const QString shown = Page->LiveLoadEdit()->text();
        auto& db = dynamic_cast<TSqliteMgr&>(*IOMgr);
        TWallPanel* last = Wall->WallPanels()[Wall->WallPanels().size() - 1];
        if (failure == StatementFails)
            db.Execute("CREATE TEMP TRIGGER refuse_last BEFORE UPDATE ON \"WallPanel\" WHEN NEW.oid = '" + last->OID() +
                       "' BEGIN SELECT RAISE(ABORT, 'panel refused'); END");
        else
            sqlite3_commit_hook(db.Handle(), &RefuseCommit, nullptr);
        Page->WallImageFrame()->setFocus();
        Page->ShortcutCommand(kCtrlFlag | 'A', nullptr);
        Messages.Shown.clear();
        Type(Page->LiveLoadEdit(), "17.5");
        sqlite3_commit_hook(db.Handle(), nullptr, nullptr);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text.rfind("The change to Live Load was not saved: ", 0), 0u)
            << Messages.Shown[0].Text;
        if (failure == StatementFails) {
            EXPECT_NE(Messages.Shown[0].Text.find("panel refused"), std::string::npos) << Messages.Shown[0].Text;
        }
        EXPECT_EQ(Stored(), before);
        for (const auto& p : Wall->WallPanels()) {
            EXPECT_EQ(p->Status(), "PASS");
            EXPECT_EQ(p->LiveLoad(), 0.0);
            EXPECT_FALSE(p->Modified());
        }
        EXPECT_EQ(Page->LiveLoadEdit()->text(), shown);
    }
}

// Leaving the page stored its panel bare, also with nothing changed, and a
// full disk kept the user on the page under "Unexpected error ... Please
// contact support". Leaving stores only a field still being typed in; its
// failure is told once, as every edit's, over the page as stored, and the
// user stays on the page until a leave finds nothing to store.
TEST_F(LoadingsFrameTest, LeavingThePageStoresOnlyAPendingEditAndTellsItsFailureOnce) {
    struct TCase {
        const char* Name;
        bool Typed;
        bool AtCommit;
    };
    const TCase cases[] = {{"nothing changed, the commit refused", false, true},
                           {"nothing changed, panel rows refused", false, false},
                           {"a live load typed, the commit refused", true, true},
                           {"a live load typed, panel rows refused", true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Open("NCMA3");
        if (!Page) return;
        // A layer stored without its elevation, as an older file leaves one:
        // sorting the layers (the design page does) works it out in memory
        // only, and the bare store of the panel wrote it on leaving.
        TWallPanel* first = Wall->WallPanels()[0];
        TLayer* layer = first->AddLayer();
        layer->SetCourse(3);
        first->SetStatus("PASS");
        first->Save();
        ASSERT_EQ(layer->StoredElevation(), 0.0);
        first->SortLayers();
        ASSERT_TRUE(layer->Modified());
        const std::string before = Stored();
        const QString shown = Page->LiveLoadEdit()->text();
        if (c.Typed) {
            Page->LiveLoadEdit()->setFocus();
            Page->LiveLoadEdit()->selectAll();
            QTest::keyClicks(Page->LiveLoadEdit(), "17.5");
        }
        auto& db = dynamic_cast<TSqliteMgr&>(*IOMgr);
        const sqlite3_int64 changes = sqlite3_total_changes64(db.Handle());
        std::optional<TFullDisk> disk;
        if (c.AtCommit)
            disk.emplace(db.Handle());
        else
            db.Execute("CREATE TEMP TRIGGER full_panel BEFORE UPDATE ON \"WallPanel\" "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        Messages.Shown.clear();
        TVetoTabBar* tabs = Main->WallsFrame()->TabControl();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        Pump();
        disk.reset();
        db.Execute("DROP TRIGGER IF EXISTS full_panel");
        EXPECT_EQ(Stored(), before);
        for (const auto& p : Wall->WallPanels()) {
            EXPECT_EQ(p->Status(), "PASS");
            EXPECT_EQ(p->LiveLoad(), 0.0);
        }
        if (!c.Typed) {
            EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
            EXPECT_EQ(sqlite3_total_changes64(db.Handle()), changes) << "a leave with nothing changed wrote rows";
            EXPECT_EQ(tabs->currentIndex(), 6);
            continue;
        }
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text.rfind("The change to Live Load was not saved: ", 0), 0u)
            << Messages.Shown[0].Text;
        EXPECT_EQ(tabs->currentIndex(), 7);
        EXPECT_EQ(Page->LiveLoadEdit()->text(), shown);
        // Nothing is left to store: the next leave goes.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        Pump();
        EXPECT_EQ(tabs->currentIndex(), 6);
        EXPECT_EQ(Messages.Shown.size(), 1u);
    }
}

TEST_F(LoadingsFrameTest, ClickingThroughPanelsAndTabbingThroughFieldsStoresNothing) {
    for (const char* code : {"NCMA3", "AASHTO"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        Open(code);
        if (!Page) return;
        const std::string before = Stored();
        for (int i = 0; i < Page->PanelListBox()->count(); ++i) {
            QTest::mouseClick(Page->PanelListBox()->viewport(), Qt::LeftButton, {},
                              Page->PanelListBox()->visualItemRect(Page->PanelListBox()->item(i)).center());
            EXPECT_EQ(Page->Panel(), Wall->WallPanels()[i]);
        }
        Page->SlopeEdit()->setFocus();
        for (int i = 0; i < 14; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Pump();
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(LoadingsFrameTest, RetypingTheShownSlopeCopiesItsExactValue) {
    Open("NCMA3");
    Wall->WallPanels()[0]->SetUpperSlopeAngle(26.565051);
    Wall->WallPanels()[0]->SetUpperSlopeCrest(2.0);
    Page->PanelListBoxClick();
    ASSERT_EQ(Page->SlopeEdit()->text(), "26.6");
    Page->WallImageFrame()->setFocus();
    Page->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    Type(Page->SlopeEdit(), "26.6");
    for (const auto& p : Wall->WallPanels()) EXPECT_EQ(p->UpperSlopeAngle(), 26.565051);
    Type(Page->SlopeEdit(), "20");
    for (const auto& p : Wall->WallPanels()) EXPECT_EQ(p->UpperSlopeAngle(), 20.0);
}

TEST_F(LoadingsFrameTest, PageKeysWithATextFieldFocusedChangeNoPanel) {
    Open("NCMA3");
    const std::string before = Stored();
    const std::size_t n = Wall->WallPanels().size();
    Page->LiveLoadEdit()->setFocus();
    for (auto key : {Qt::Key_Left, Qt::Key_Right})
        for (auto mod : {Qt::ControlModifier, Qt::ShiftModifier}) QTest::keyClick(Page->LiveLoadEdit(), key, mod);
    QTest::keyClick(Page->LiveLoadEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Page->LiveLoadEdit(), Qt::Key_Delete, Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[0]);
    EXPECT_EQ(Wall->WallPanels().size(), n);
    EXPECT_TRUE(Page->LiveLoadEdit()->text().isEmpty()) << "Ctrl+A and Shift+Del edited the text";
    // The emptied field is put back unedited, so leaving it writes nothing.
    Page->LiveLoadEdit()->setText("0.00");
    Page->LiveLoadEdit()->setModified(false);
    Page->WallImageFrame()->setFocus();
    Page->ShortcutCommand(kShiftFlag | 0x27, nullptr); // Shift+Right
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[1]);
    Page->ShortcutCommand(kShiftFlag | 0x25, nullptr);
    Page->ShortcutCommand(kShiftFlag | 0x25, nullptr); // wraps to the last
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[n - 1]);
    EXPECT_EQ(Stored(), before);
}

TEST_F(LoadingsFrameTest, APendingEditLandsOnTheSelectionItWasTypedFor) {
    Open("NCMA3");
    Page->LiveLoadEdit()->setFocus();
    Page->LiveLoadEdit()->selectAll();
    QTest::keyClicks(Page->LiveLoadEdit(), "7");
    // A page key from the Edit menu while the field still has the focus.
    Page->ShortcutCommand(kShiftFlag | 0x27, nullptr);
    EXPECT_DOUBLE_EQ(Wall->WallPanels()[0]->LiveLoad(), 7.0);
    EXPECT_DOUBLE_EQ(Wall->WallPanels()[1]->LiveLoad(), 0.0);
}

TEST_F(LoadingsFrameTest, ARefusedFieldEditStopsThePageCommand) {
    Open("NCMA3");
    Wall->WallPanels()[0]->SetLiveLoad(5);
    Wall->WallPanels()[0]->Save();
    const std::string before = Stored();
    const auto typeRefused = [this] {
        Page->SlopeEdit()->setFocus();
        Page->SlopeEdit()->selectAll();
        QTest::keyClicks(Page->SlopeEdit(), "-5");
        Messages.Shown.clear();
    };
    // A page key: the box, and neither the step nor the clear.
    for (int code : {kCtrlFlag | 0x27, kShiftFlag | 0x2E}) {
        SCOPED_TRACE(code);
        typeRefused();
        Page->ShortcutCommand(code, nullptr);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, RowWords("slope.angle"));
        EXPECT_EQ(Page->SlopeEdit()->text(), "0.0") << "the stored slope";
        EXPECT_EQ(Page->Panel(), Wall->WallPanels()[0]);
        EXPECT_EQ(Stored(), before);
    }
    // The Edit menu's Copy.
    typeRefused();
    for (QAction* a : Main->EditMenu()->actions())
        if (a->text() == "&Copy") a->trigger();
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Page->CopyPanel(), nullptr);
    // Once refused, the field holds no pending edit and the next key runs.
    Page->ShortcutCommand(kCtrlFlag | 0x27, nullptr);
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[1]);
    EXPECT_EQ(Stored(), before);
}

// Guards a negative live or dead load, or a live load past its top (10000
// typed for 10), accepted where it was typed and refused only by the
// analysis later, and text for a number: the field refuses it with the
// reason, stores nothing and shows the stored load again, its offset
// enabled as that load has it.
TEST_F(LoadingsFrameTest, ALoadOutsideItsRowOrNotANumberIsRefusedWhereItIsTyped) {
    Open("NCMA3");
    Type(Page->LiveLoadEdit(), "5");
    ASSERT_DOUBLE_EQ(Wall->WallPanels()[0]->LiveLoad(), 5.0);
    const std::string before = Stored();
    struct TCase {
        QLineEdit* edit;
        const char* typed;
        std::string message;
        const char* shown;
    };
    for (const TCase& c :
         {TCase{Page->LiveLoadEdit(), "-5", RowWords("load.live"), "5.00"},
          TCase{Page->LiveLoadEdit(), "10000", "Please enter a Live Load from 0 to 1000 kN/m\u00B2", "5.00"},
          TCase{Page->LiveLoadEdit(), "abc", "Please enter a valid number for Live Load", "5.00"},
          TCase{Page->DeadLoadEdit(), "-0.01", RowWords("load.dead"), "0.00"}}) {
        SCOPED_TRACE(c.typed);
        Messages.Shown.clear();
        Type(c.edit, c.typed);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.message);
        EXPECT_EQ(c.edit->text(), c.shown);
        EXPECT_EQ(Stored(), before);
        // The offsets follow the stored loads, not the refused text.
        EXPECT_TRUE(Page->LiveOffsetEdit()->isEnabled());
        EXPECT_FALSE(Page->DeadOffsetEdit()->isEnabled());
    }
    // Typing no load closes the offset; Escape puts the load back, and the
    // offset with it.
    Page->LiveLoadEdit()->setFocus();
    Page->LiveLoadEdit()->selectAll();
    QTest::keyClicks(Page->LiveLoadEdit(), "0");
    EXPECT_FALSE(Page->LiveOffsetEdit()->isEnabled());
    QTest::keyClick(Page->LiveLoadEdit(), Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Page->LiveLoadEdit()->text(), "5.00");
    EXPECT_TRUE(Page->LiveOffsetEdit()->isEnabled());
    EXPECT_EQ(Stored(), before);
}

// Guards a negative traffic surcharge (stored as a negative live load) or one
// past its top, a negative abutment strip load or horizontal shear, and a
// negative live or dead offset (a load drawn in front of the wall), all
// stored where typed and refused only by Generate or Analyze later: each
// field refuses it with its reason, stores nothing and shows the stored
// value again.
TEST_F(LoadingsFrameTest, ASurchargeShearOrOffsetOutsideItsRowIsRefusedWhereItIsTyped) {
    struct TCase {
        const char* code;
        QLineEdit* (TLoadingsFrame::*edit)() const;
        const char* typed;
        std::string message;
        const char* shown;
    };
    const TCase cases[] = {
        {"AASHTO", &TLoadingsFrame::HeqEdit, "-0.6", RowWords("load.heq"), "0.50"},
        {"AASHTO", &TLoadingsFrame::HeqEdit, "30.01", "Please enter a Heq from 0 to 30 m", "0.50"},
        {"AASHTO", &TLoadingsFrame::HeqEdit, "99999", "Please enter a Heq from 0 to 30 m", "0.50"},
        // Text puts back the text the field held.
        {"AASHTO", &TLoadingsFrame::HeqEdit, "abc", "Please enter a valid number for Equivalent Traffic Surcharge",
         "0.5"},
        {"BS8006", &TLoadingsFrame::StripLoadEdit, "-10", RowWords("abutment.stripload"), "8.00"},
        {"BS8006", &TLoadingsFrame::HorzShearEdit, "-2", RowWords("abutment.horzshear"), "0.00"},
        {"NCMA3", &TLoadingsFrame::LiveOffsetEdit, "-1", RowWords("load.liveoffset"), "0.00"},
        {"NCMA3", &TLoadingsFrame::DeadOffsetEdit, "-0.5", RowWords("load.deadoffset"), "1.50"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        Open(c.code);
        if (!Page) return;
        // The stored values the refusals must keep.
        if (std::string(c.code) == "AASHTO") {
            Page->HeqCheck()->click();
            Pump();
            Type(Page->HeqEdit(), "0.5");
            ASSERT_DOUBLE_EQ(Wall->WallPanels()[0]->Heq(), 0.5);
        } else if (std::string(c.code) == "BS8006") {
            Page->AbutmentCheck()->click();
            Pump();
            Type(Page->StripLoadEdit(), "8");
            ASSERT_TRUE(Wall->WallPanels()[0]->BSAbutment());
            ASSERT_DOUBLE_EQ(Wall->WallPanels()[0]->BSStripLoad(), 8.0);
        } else {
            Type(Page->LiveLoadEdit(), "5");
            Type(Page->DeadLoadEdit(), "5");
            Type(Page->DeadOffsetEdit(), "1.5");
            ASSERT_DOUBLE_EQ(Wall->WallPanels()[0]->DeadOffset(), 1.5);
        }
        const std::string before = Stored();
        Messages.Shown.clear();
        QLineEdit* edit = (Page->*c.edit)();
        Type(edit, c.typed);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.message);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(Stored(), before);
    }
}

// The AASHTO checks count no dead load, yet one stored on an AASHTO panel
// (a project moved from another standard, a file) was taken without a word
// and the page hid it. The page shows the dead load while a panel of the
// wall holds one, marked in the words it is refused in; it takes only 0,
// which is stored with the panel pending.
TEST_F(LoadingsFrameTest, ADeadLoadOnAnAashtoPanelIsShownMarkedAndCanOnlyBeCleared) {
    Open("AASHTO");
    ASSERT_FALSE(Page->SurchargesGroup()->isVisibleTo(Page));
    TWallPanel* p = Wall->WallPanels()[0];
    p->SetDeadLoad(20);
    p->SetDeadOffset(0.5);
    p->Save();
    EXPECT_EQ(ShownPanelStatus(*p), "PEND");
    ShowTab(6);
    Page = dynamic_cast<TLoadingsFrame*>(ShowTab(7));
    ASSERT_NE(Page, nullptr);
    const char* const words = "Please enter a Dead Load of 0: the AASHTO checks do not count a dead load";
    EXPECT_TRUE(Page->SurchargesGroup()->isVisibleTo(Page));
    EXPECT_TRUE(Page->DeadLoadEdit()->isVisibleTo(Page));
    EXPECT_FALSE(Page->LiveLoadEdit()->isVisibleTo(Page));
    EXPECT_TRUE(MarkedOutOfRange(Page->DeadLoadEdit()));
    EXPECT_TRUE(Page->DeadLoadEdit()->toolTip().startsWith(words)) << Page->DeadLoadEdit()->toolTip().toStdString();
    const std::string before = Stored();
    Messages.Shown.clear();
    Type(Page->DeadLoadEdit(), "5");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, words);
    EXPECT_EQ(Stored(), before);
    Messages.Shown.clear();
    Type(Page->DeadLoadEdit(), "0");
    EXPECT_TRUE(Messages.Shown.empty());
    TWallPanelList stored;
    TWallPanel::LoadList(Wall, stored);
    EXPECT_EQ(stored[0]->DeadLoad(), 0.0);
    EXPECT_EQ(stored[0]->DeadOffset(), 0.0);
    EXPECT_EQ(stored[0]->Status(), "PEND");
    EXPECT_FALSE(MarkedOutOfRange(Page->DeadLoadEdit()));
    EXPECT_EQ(StoredPanelRefusal(*p), std::nullopt);
}

// In imperial units the top a refusal stated was itself refused (Heq "from
// 0 to 98.4252 ft" refused 98.4252). Each load's top, read from the words
// of its refusal, is taken as typed and stored at the row's top; a step of
// the stated decimals past it is refused.
TEST_F(LoadingsFrameTest, ImperialTopsAsTheRefusalStatesThemAreTaken) {
    struct TCase {
        const char* Code;
        QLineEdit* (TLoadingsFrame::*Edit)() const;
        const char* Key;
        double (TBaseWallPanel::*Get)() const;
    };
    const TCase cases[] = {
        {"NCMA3", &TLoadingsFrame::LiveLoadEdit, "load.live", &TBaseWallPanel::LiveLoad},
        {"NCMA3", &TLoadingsFrame::DeadLoadEdit, "load.dead", &TBaseWallPanel::DeadLoad},
        {"AASHTO", &TLoadingsFrame::HeqEdit, "load.heq", &TBaseWallPanel::Heq},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        TearDown();
        SetUp();
        Open(c.Code, true);
        if (!Page) return;
        if (std::string(c.Code) == "AASHTO") {
            Page->HeqCheck()->click();
            Pump();
        }
        QLineEdit* edit = (Page->*c.Edit)();
        Messages.Shown.clear();
        Type(edit, "9999999");
        ASSERT_EQ(Messages.Shown.size(), 1u);
        const std::string& said = Messages.Shown[0].Text;
        const std::size_t to = said.rfind(" to ");
        ASSERT_NE(to, std::string::npos) << said;
        const std::string top = said.substr(to + 4, said.find(' ', to + 4) - to - 4);
        const std::string past = std::to_string(std::stod(top) + 1e-4);
        SCOPED_TRACE(said);
        Messages.Shown.clear();
        Type(edit, QString::fromStdString(top));
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        EXPECT_EQ((stored[0]->*c.Get)(), *InputRange(c.Key).Max);
        Messages.Shown.clear();
        Type(edit, QString::fromStdString(past));
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, said);
    }
}

TEST_F(LoadingsFrameTest, ExtendLeftAndAltArrowsWorkFromTheListsCurrentRow) {
    Open("NCMA3");
    ASSERT_GE(Wall->WallPanels().size(), 3u);
    TWallPanel* p0 = Wall->WallPanels()[0];
    TWallPanel* p1 = Wall->WallPanels()[1];
    TWallPanel* p2 = Wall->WallPanels()[2];
    Page->WallImageFrame()->setFocus();
    Page->ShortcutCommand(kCtrlFlag | 0x27, nullptr); // panel 2 current
    p1->SetLiveLoad(4);
    p1->Save();
    Page->ExtendButtonClick(true);
    EXPECT_EQ(p0->LiveLoad(), 4);
    EXPECT_EQ(p2->LiveLoad(), 0);
    EXPECT_EQ(p0->Status(), "PEND");
    EXPECT_EQ(p2->Status(), "PASS");
    // Shift+Right makes panel 3 current with panels 2 and 3 selected;
    // Alt+Left copies panel 3 onto the panel left of the current row.
    Page->ShortcutCommand(kShiftFlag | 0x27, nullptr);
    ASSERT_EQ(Page->Panel(), p2);
    p2->SetLiveLoad(6);
    p2->Save();
    Page->ShortcutCommand(kAltFlag | 0x25, nullptr);
    EXPECT_EQ(p1->LiveLoad(), 6);
    EXPECT_EQ(p0->LiveLoad(), 4);
    // Alt+Right from panel 2 onto panel 3.
    Page->ShortcutCommand(kCtrlFlag | 0x25, nullptr);
    ASSERT_EQ(Page->Panel(), p1);
    p1->SetLiveLoad(8);
    p1->Save();
    Page->ShortcutCommand(kAltFlag | 0x27, nullptr);
    EXPECT_EQ(p2->LiveLoad(), 8);
    EXPECT_EQ(p0->LiveLoad(), 4);
    EXPECT_TRUE(Messages.Shown.empty());
    TWallPanelList stored;
    TWallPanel::LoadList(Wall, stored);
    EXPECT_EQ(stored[0]->LiveLoad(), 4);
    EXPECT_EQ(stored[1]->LiveLoad(), 8);
    EXPECT_EQ(stored[2]->LiveLoad(), 8);
}

TEST_F(LoadingsFrameTest, SectionPasteAndClearsLeaveTheCopiedPanelAlone) {
    Open("AASHTO");
    ASSERT_GE(Wall->WallPanels().size(), 3u);
    TWallPanel* p0 = Wall->WallPanels()[0];
    TWallPanel* p1 = Wall->WallPanels()[1];
    TWallPanel* p2 = Wall->WallPanels()[2];
    const auto traffic = [](TWallPanel* p, double heq) {
        p->SetIncludeHeq(true);
        p->SetHeq(heq);
        p->SetLiveLoad(heq * ui::kHeqLoadFactor);
        p->Save();
    };
    traffic(p0, 0.6);
    traffic(p1, 0.3);
    traffic(p2, 0.3);
    Page->PanelListBoxClick();
    Page->WallImageFrame()->setFocus();
    Page->ShortcutCommand(kCtrlFlag | 'C', nullptr);
    // The copied panel survives moving to another one.
    Page->ShortcutCommand(kCtrlFlag | 0x27, nullptr);
    ASSERT_EQ(Page->CopyPanel(), p0);
    // The section's Paste goes into the current panel without a question.
    Page->PasteCommand(true);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(p1->Heq(), 0.6);
    EXPECT_EQ(p2->Heq(), 0.3);
    // The section's Clear clears the current panel alone.
    for (QAction* a : Page->SectionPopupMenu()->actions())
        if (a->text().startsWith("Clear")) a->trigger();
    EXPECT_FALSE(p1->IncludeHeq());
    EXPECT_EQ(p1->Heq(), 0.0);
    EXPECT_EQ(p1->LiveLoad(), 0.0);
    EXPECT_TRUE(p2->IncludeHeq());
    EXPECT_TRUE(p0->IncludeHeq());
    // Clear on every panel skips the copied one, traffic surcharge included.
    p0->SetStatus("PASS");
    p0->Save();
    Page->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    Page->ShortcutCommand(kShiftFlag | 0x2E, nullptr);
    EXPECT_FALSE(p2->IncludeHeq());
    EXPECT_EQ(p2->LiveLoad(), 0.0);
    TWallPanelList stored;
    TWallPanel::LoadList(Wall, stored);
    EXPECT_TRUE(stored[0]->IncludeHeq());
    EXPECT_EQ(stored[0]->Heq(), 0.6);
    EXPECT_EQ(stored[0]->LiveLoad(), 0.6 * ui::kHeqLoadFactor);
    EXPECT_EQ(stored[0]->Status(), "PASS");
    EXPECT_FALSE(stored[1]->IncludeHeq());
    EXPECT_FALSE(stored[2]->IncludeHeq());
    EXPECT_EQ(stored[2]->Heq(), 0.0);
}

TEST_F(LoadingsFrameTest, BothPanelPagesFitA768PixelScreen) {
    // A 768-pixel screen leaves the window about 700 pixels under its title
    // bar and the desktop's panel. The wall editor's stack takes the tallest
    // minimum of all its pages, shown or not: the loadings page must not
    // claim every standard's group before it is shown (the first visit to
    // the panels page), nor with the tallest set, BS 8006's.
    constexpr int kRoom = 700;
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("BS8006", {"North"});
    Wall = project.ActiveRevision()->Walls()[0];
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetName("Block");
    unit->SetUnitType(0);
    unit->SetHeight(0.2);
    unit->SetWidth(0.45);
    unit->SetDepth(0.3);
    Wall->SetWallSRWUnit(std::move(unit));
    for (const double x : {0.0, 6.0}) {
        TStation* s = Wall->AddStation();
        s->SetOrigin(x);
        s->SetTop(1.2);
        s->SetBottom(0);
    }
    Wall->Save();
    Wall->SaveStations();
    ShowTab(6);
    EXPECT_LE(Main->minimumSizeHint().height(), kRoom);
    ASSERT_NE(dynamic_cast<TLoadingsFrame*>(ShowTab(7)), nullptr);
    EXPECT_LE(Main->minimumSizeHint().height(), kRoom);
    EXPECT_LE(Main->minimumSizeHint().width(), 1366);
}

} // namespace loadings_frame_test
} // namespace kelto::test
