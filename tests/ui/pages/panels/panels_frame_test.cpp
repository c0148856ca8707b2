// The panels page in the main window's wall editor: the first display's
// panelization, the deferred boxes, keys and the list's colours.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QToolTip>

#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "engines/panelize/panelize.h"
#include "engines/panelize/undalith_panelize.h"
#include "engines/panelize/welvane_panelize.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/pages/panels/panels_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace panels_frame_test {

using namespace kelto::ui;

// Each test opens and shows the main window, creates a project through NewProject with "NCMA3" and
// "North", and works on the first wall of its active revision.
class PanelsFrameTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
    }

    // Unit type 0 is the default. The parameterized test passes other types to reach other
    // panelizers.
    void BlockWall(int unitType = 0) { StoreBlockWall(*Wall, unitType); }

    // Selects content tab 1, then tab 6 of the wall editor, and calls TabControlChange itself
    // after the quiet selection. Pump runs queued work, including deferred boxes. The dynamic_cast
    // returns null when the current frame is not a panels page.
    TPanelsFrame* ShowPage() {
        SelectContentTab(1);
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(6);
        frame->TabControlChange();
        Pump();
        return dynamic_cast<TPanelsFrame*>(frame->CurrentFrame());
    }

    // Counts panels from a fresh database load, so it reports what was stored, not what is in
    // memory.
    long long StoredPanels() {
        TWallPanelList list;
        TWallPanel::LoadList(Wall, list);
        return static_cast<long long>(list.size());
    }

    TWall* Wall = nullptr;
};

// Showing the page for the first time panelizes the wall. The list rows, the wall's panels and the
// stored panels all agree in number, and the first panel is current. The shortcut list must match
// these nine codes in this order.
TEST_F(PanelsFrameTest, FirstDisplayPanelizesAndListsThePanels) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(Wall->WallPanels().empty());
    EXPECT_EQ(page->PanelListBox()->count(), static_cast<int>(Wall->WallPanels().size()));
    EXPECT_EQ(StoredPanels(), static_cast<long long>(Wall->WallPanels().size()));
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[0]);
    EXPECT_TRUE(page->PanelSettingsGroup()->isVisibleTo(page));
    EXPECT_FALSE(page->WallAreaEdit()->text().isEmpty());
    TShortcutArray keys;
    page->DefineShortcuts(keys);
    EXPECT_EQ(keys, (TShortcutArray{16421, 16423, 16449, 8229, 8231, 16429, 16430, 24621, 24622}));
}

TEST_F(PanelsFrameTest, NonBlockWallsHideThePanelSettings) {
    // Unit type 1 hides both the panel settings group and the base settings part.
    BlockWall(1);
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->PanelSettingsGroup()->isVisibleTo(page));
    EXPECT_FALSE(page->BaseSettingsPart()->isVisibleTo(page));
}

TEST_F(PanelsFrameTest, UnresolvedStationsLeaveTheListEmptyAndGenerateSaysWhyAfterwards) {
    BlockWall();
    Wall->Stations()[1]->SetTop(UnresolvedStationMeasure);
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PanelListBox()->count(), 0);
    // The list is cleared so that only the box from the Generate click is counted. The box appears
    // only after Pump.
    Messages.Shown.clear();
    page->PanelizeButtonClick();
    EXPECT_TRUE(Messages.Shown.empty()) << "the box waits until the command has returned";
    Pump();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Stations have unresolved coordinates, please complete first");
}

// Ctrl+Left from the first panel wraps to the last and selects it alone. Ctrl+Right wraps back to
// the first. Ctrl+A is taken without changing the panels or the current row.
TEST_F(PanelsFrameTest, KeysStepTheCurrentPanelWithWrapAndCtrlAIsTakenForNothing) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    const int n = page->PanelListBox()->count();
    ASSERT_GE(n, 2);
    page->ImageFrame()->setFocus();
    page->ShortcutCommand(kCtrlFlag | 0x25, nullptr); // Ctrl+Left from the first: the last
    EXPECT_EQ(page->PanelListBox()->currentRow(), n - 1);
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[n - 1]);
    EXPECT_TRUE(page->PanelListBox()->item(n - 1)->isSelected());
    EXPECT_FALSE(page->PanelListBox()->item(0)->isSelected());
    page->ShortcutCommand(kCtrlFlag | 0x27, nullptr); // and back to the first
    EXPECT_EQ(page->PanelListBox()->currentRow(), 0);
    const std::size_t before = Wall->WallPanels().size();
    page->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    Pump();
    EXPECT_EQ(Wall->WallPanels().size(), before);
    EXPECT_EQ(page->PanelListBox()->currentRow(), 0);
}

TEST_F(PanelsFrameTest, MergeOfTwoSelectedPanelsShowsOneBoxAfterTheCommand) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->PanelListBox()->count(), 2);
    // Row 0 is current and selected; adding row 1 gives two marks, so merge posts the
    // single-selection text, but only after Pump.
    page->PanelListBox()->item(1)->setSelected(true);
    Messages.Shown.clear();
    page->MergePanelButtonClick();
    EXPECT_TRUE(Messages.Shown.empty());
    Pump();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, ui::kMergeSingleText);
}

TEST_F(PanelsFrameTest, PageKeysReachThePageUnlessATextFieldTakesThem) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    // Key clicks reach the focused widget only in an active window, so the test waits until the
    // window is active.
    QApplication::setActiveWindow(Main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    const auto courses = [this] {
        std::vector<int> out;
        for (const auto& p : Wall->WallPanels()) out.push_back(p->TotalCourses());
        return out;
    };
    const std::vector<int> before = courses();
    Messages.Shown.clear();
    // Ctrl+Del in a field deletes a word there, never a course.
    QLineEdit* field = page->PanelMinEmbedEdit();
    field->setFocus();
    // With the cursor at position 0, Ctrl+Delete removes the leading word, so the text must differ
    // from what was set.
    field->setText("152.40 x");
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
    Pump();
    EXPECT_NE(field->text(), "152.40 x");
    EXPECT_EQ(courses(), before);
    EXPECT_TRUE(Messages.Shown.empty());
    // From the list, Ctrl+Ins adds a course at the top of the selected panel.
    page->PanelListBox()->setFocus();
    Messages.Shown.clear();
    QTest::keyClick(page->PanelListBox(), Qt::Key_Insert, Qt::ControlModifier);
    Pump();
    std::vector<int> expected = before;
    // Only panel 0, the current and selected panel, gains a course.
    ++expected[0];
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(courses(), expected);
}

// The list paints row 1 (PASS) and row 2 (FAIL) in their status colours. Each row is sampled 2
// pixels in from its right edge at its vertical centre.
TEST_F(PanelsFrameTest, TheListPaintsStatusColoursAndShiftStepsKeepTheMarks) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    QListWidget* list = page->PanelListBox();
    ASSERT_GE(list->count(), 3);
    Wall->WallPanels()[1]->SetStatus("PASS");
    Wall->WallPanels()[2]->SetStatus("FAIL");
    list->viewport()->update();
    // grab renders the viewport into an image after the update request, so the new statuses are
    // painted.
    const QImage image = list->viewport()->grab().toImage();
    const auto colourOf = [&](int row) {
        const QRect r = list->visualItemRect(list->item(row));
        return image.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(colourOf(1), QColor(205, 252, 207));
    EXPECT_EQ(colourOf(2), QColor(254, 214, 220));
    // Shift+Right moves the current row; the list's marks stay as they were.
    page->ImageFrame()->setFocus();
    // Shift+Right from row 0 moves the current row and panel to 1. Row 0 stays marked and row 1
    // stays unmarked.
    page->ShortcutCommand(kShiftFlag | 0x27, nullptr);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[1]);
}

TEST_F(PanelsFrameTest, ListDrawingAndKeysShareOneSelection) {
    BlockWall();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    QListWidget* list = page->PanelListBox();
    ASSERT_GE(list->count(), 3);
    QApplication::setActiveWindow(Main.get());
    // Both lambdas write the first three rows as x for marked and . for unmarked. Drawing flags
    // beyond the vector's end count as unmarked.
    const auto listMarks = [list] {
        std::string s;
        for (int i = 0; i < 3; ++i) s += list->item(i)->isSelected() ? 'x' : '.';
        return s;
    };
    const auto drawn = [page] {
        std::string s;
        const auto& flags = page->Drawing().SelectedItems();
        for (std::size_t i = 0; i < 3; ++i) s += i < flags.size() && flags[i] ? 'x' : '.';
        return s;
    };
    // A Ctrl-click in the list adds a panel; the elevation follows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(listMarks(), "x.x");
    EXPECT_EQ(drawn(), "x.x");
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[2]);
    // A Shift-click in the elevation ranges from the anchor; the list follows.
    auto& drawing = const_cast<report::TPanelDrawing&>(page->Drawing());
    // Starting from anchor row 2, this select input on item 1 marks rows 1 and 2 in both views and
    // makes row 1 current.
    drawing.OnItemSelect(drawing, 1, report::TSelectInput{true, false, true});
    EXPECT_EQ(listMarks(), ".xx");
    EXPECT_EQ(drawn(), ".xx");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[1]);
    // Shift+Right from the elevation: the range follows, the list keeps its marks.
    page->ImageFrame()->setFocus();
    // The drawing's marks narrow to the new current row 2. The list keeps its two marks.
    page->ShortcutCommand(kShiftFlag | 0x27, nullptr);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(drawn(), "..x");
    EXPECT_EQ(listMarks(), ".xx");
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[2]);
    EXPECT_EQ(page->Drawing().SelectedItem(), 2);
}

TEST_F(PanelsFrameTest, ClickingThroughPanelsAndTabbingThroughFieldsStoresNothing) {
    BlockWall();
    ASSERT_NE(ShowPage(), nullptr);
    for (const auto& p : Wall->WallPanels()) p->SetStatus("PASS");
    Wall->SavePanels();
    // Writes each stored panel's status, courses and minimum embedment, followed by the wall's
    // minimum embedment and coping setting, into one string to compare.
    const auto stored = [this] {
        std::string out;
        TWallPanelList list;
        TWallPanel::LoadList(Wall, list);
        for (const auto& p : list)
            out += p->Status() + " " + std::to_string(p->TotalCourses()) + " " + std::to_string(p->MinEmbedCourses()) +
                   ";";
        return out + std::to_string(Wall->MinEmbedCourses()) + " " + std::to_string(Wall->CopingInHeight());
    };
    const std::string before = stored();
    // The page is shown again with panels already stored, so no new panelization takes place.
    TPanelsFrame* page = ShowPage();
    QApplication::setActiveWindow(Main.get());
    for (int i = 0; i < page->PanelListBox()->count(); ++i) {
        QTest::mouseClick(page->PanelListBox()->viewport(), Qt::LeftButton, {},
                          page->PanelListBox()->visualItemRect(page->PanelListBox()->item(i)).center());
        EXPECT_EQ(page->Panel(), Wall->WallPanels()[i]);
    }
    page->FoundationEdit()->setFocus();
    // Tabbing twelve times from the foundation field leaves each field without an edit. No box may
    // appear and nothing may be stored.
    for (int i = 0; i < 12; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(stored(), before);
}

TEST_F(PanelsFrameTest, AMarkerClickShowsItsBalloonAndLeavesTheSelection) {
    BlockWall();
    TMarker* marker = Wall->AddMarker();
    marker->SetName("Drain");
    marker->SetOrigin(9.0);
    marker->SetNote("Outlet <east>");
    Wall->Save();
    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    // Items 0 to n-1 are the panels, so item n is the marker, as the balloon text shows.
    const int n = static_cast<int>(Wall->WallPanels().size());
    const auto flags = page->Selection().Flags();
    auto& drawing = const_cast<report::TPanelDrawing&>(page->Drawing());
    ASSERT_TRUE(drawing.OnItemSelect);
    drawing.OnItemSelect(drawing, n, report::TSelectInput{false, false, true});
    ASSERT_TRUE(QToolTip::isVisible());
    // The name and origin are shown in bold in metres, and the angle brackets in the note are
    // escaped.
    EXPECT_EQ(QToolTip::text(), "<b>Drain:9.00 m</b><br>Outlet &lt;east&gt;");
    EXPECT_EQ(page->Selection().Flags(), flags);
    EXPECT_EQ(page->Panel(), Wall->WallPanels()[0]);
    // Hiding the balloon keeps it from showing in later tests.
    QToolTip::hideText();
}

// Which panelizer each facing-unit type gets, and what the page says when
// the wall cannot be panelized. A precast wall's Generate once did nothing
// and said nothing.
struct TPanelizerCase {
    int UnitType;
    const char* Panelizer;
    // Holds the expected box text when the page refuses the wall.
    const char* Refusal; // null: the page panelizes the wall
};

class PanelizerByUnitTypeTest : public PanelsFrameTest, public testing::WithParamInterface<TPanelizerCase> {};

// The first cast that matches names the panelizer's kind. A refused wall shows one information box
// both on opening and after Generate, with no listed or stored panels. The design tab, number 8,
// gives kNeedPanelsToProceed, a CRLF, and then the same reason.
TEST_P(PanelizerByUnitTypeTest, ThePageSaysWhyAWallCannotBePanelizedOnOpeningAndOnGenerate) {
    const TPanelizerCase& c = GetParam();
    // A 0.2 m unit named "Block" of the type, without panel types.
    BlockWall(c.UnitType);
    const TBasePanelizer* panelizer = SRWGlobalData().GetPanelizer(*Wall);
    const std::string kind = dynamic_cast<const TPanelizer*>(panelizer)     ? "standard"
                             : dynamic_cast<const TWVPanelizer*>(panelizer) ? "precast pieces"
                             : dynamic_cast<const TUDPanelizer*>(panelizer) ? "no panels"
                                                                            : "none";
    EXPECT_EQ(kind, c.Panelizer);

    TPanelsFrame* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    if (!c.Refusal) {
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_GT(StoredPanels(), 0);
        return;
    }
    for (const char* when : {"opening", "Generate"}) {
        SCOPED_TRACE(when);
        // The opening pass checks the box left from ShowPage. The Generate pass clears the boxes
        // first, then clicks.
        if (std::string(when) == "Generate") {
            Messages.Shown.clear();
            page->PanelizeButtonClick();
            Pump();
        }
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Refusal);
        EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Information);
        EXPECT_EQ(page->PanelListBox()->count(), 0);
        EXPECT_EQ(StoredPanels(), 0);
    }
    // The design tab names the same reason.
    EXPECT_EQ(WallTabRefusal(8, Wall), std::string(kNeedPanelsToProceed) + "\r\n" + c.Refusal);
}

// Types 0, 2, 3 and 4 get the standard panelizer and are panelized. Types 1 and 5 are refused with
// the texts shown.
INSTANTIATE_TEST_SUITE_P(
    UnitTypes, PanelizerByUnitTypeTest,
    testing::Values(
        TPanelizerCase{0, "standard", nullptr},
        TPanelizerCase{1, "precast pieces",
                       "Facing unit \"Block\" has no usable panel types F2, F2R, F2L, T2, T2R, T2L, F2C, F2CR, F2CL, "
                       "F2T, F2TR, F2TL, F3B, F3BR, F3BL, F3C, F3CR, F3CL, D2B, D2BL, D2BR, D1, D1L, D1R, D1A, D1AL, "
                       "D1AR, B1, B1L, B1R, B2L, B2R: a precast panel wall is cut from these pieces, so this wall "
                       "cannot be panelized. Import a block definition file that brings them (Settings, Import "
                       "Block Definition File), then choose the unit again on the Wall Unit page."},
        TPanelizerCase{2, "standard", nullptr}, TPanelizerCase{3, "standard", nullptr},
        TPanelizerCase{4, "standard", nullptr},
        TPanelizerCase{5, "no panels",
                       "Facing unit \"Block\" is of unit type 5, whose panelizer cuts no panels, so this wall "
                       "cannot be panelized. Choose a facing unit of another type on the Wall Unit page."}));

} // namespace panels_frame_test
} // namespace kelto::test
