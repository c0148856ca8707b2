// Page shortcut keys: their codes, how they reach the shown page and when
// they are left to a text field, a menu or a dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <vector>

#include "domain/project/project.h"
#include "tests/ui/support/probe_page.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/key_router.h"
#include "ui/logic/key_codes.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace key_router_test {

using namespace kelto::ui;

// ShortcutCode gives a virtual-key number plus flags: Shift adds 0x2000, Ctrl 0x4000 and Alt
// 0x8000, so Ctrl+Shift+G is 'G' + 0x6000. The keypad modifier only picks the keypad code. A lone
// modifier key, and plus on the main keys, give 0.
TEST(ShortcutCode, KeysAndModifiersGiveTheVirtualKeyWithItsFlags) {
    struct TCase {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        int Code;
    };
    const TCase cases[] = {
        {"Shift+' as the shifted symbol", Qt::Key_QuoteDbl, Qt::ShiftModifier, 0xDE + 0x2000},
        {"Shift+' as the apostrophe", Qt::Key_Apostrophe, Qt::ShiftModifier, 0xDE + 0x2000},
        {"'", Qt::Key_Apostrophe, Qt::NoModifier, 0xDE},
        {"Ctrl+keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0x6B + 0x4000},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {"+ on the main keys", Qt::Key_Plus, Qt::NoModifier, 0},
        {"Ctrl+Shift+G", Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier, 'G' + 0x6000},
        {"Alt+V", Qt::Key_V, Qt::AltModifier, 'V' + 0x8000},
        {"F8", Qt::Key_F8, Qt::NoModifier, 0x77},
        {"F12", Qt::Key_F12, Qt::NoModifier, 0x7B},
        {"Ctrl+7", Qt::Key_7, Qt::ControlModifier, '7' + 0x4000},
        {"Left", Qt::Key_Left, Qt::NoModifier, 0x25},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 0x28 + 0x2000},
        {"Ins", Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {"Del", Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0x24},
        {"End", Qt::Key_End, Qt::NoModifier, 0x23},
        {"PgUp", Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {"PgDn", Qt::Key_PageDown, Qt::NoModifier, 0x22},
        {"bare Ctrl", Qt::Key_Control, Qt::ControlModifier, 0},
        {"bare Shift", Qt::Key_Shift, Qt::ShiftModifier, 0},
        {"bare Alt", Qt::Key_Alt, Qt::AltModifier, 0},
    };
    for (const TCase& c : cases) EXPECT_EQ(ShortcutCode(c.Key, c.Mods), c.Code) << c.Name;
}

// These are the codes page 5 lists as its own, built from the same flags ShortcutCode adds, so
// they equal what the router computes for the clicked keys.
constexpr int kCtrlN = 'N' + kCtrlFlag;
constexpr int kCtrlA = 'A' + kCtrlFlag;
constexpr int kShiftLeft = vk::Left + kShiftFlag;
constexpr int kCtrlDel = vk::Delete + kCtrlFlag;
// The function keys count up from F1, so F8 is F1 plus seven.
constexpr int kF8 = vk::F1 + 7;

class KeyRouting : public TMainWindowTest {
protected:
    // Builds the main window with probe pages, shows and activates it, lists five keys on page 5,
    // opens a project with one wall and shows page 5. Each test then starts on a focused page with
    // no recorded commands.
    void SetUp() override {
        TMainWindowTest::SetUp();
        // The factory must be set before RebuildMain, which creates the pages. It records each
        // page by tab index, so Probe and ShowPage can reach it.
        WallPageFactory = [this](int index, QWidget* parent) -> TWallPage* {
            auto* page = new TProbePage(index, parent);
            page->setFocusPolicy(Qt::StrongFocus);
            Pages[static_cast<std::size_t>(index)] = page;
            return page;
        };
        RebuildMain();
        Main->FirstDisplay();
        Main->show();
        QApplication::setActiveWindow(Main.get());
        // Key clicks reach the focus widget and shortcuts resolve only once the window is active,
        // so the tests stop here if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        // Counting New Project runs shows whether Ctrl+N went to the action instead of the page.
        Main->SetActionHandler("aNewProject", [this] { ++NewProjects; });
        Pages[5]->Keys = {kCtrlN, kCtrlA, kShiftLeft, kCtrlDel, kF8};
        NewProject("NCMA3", {"North"});
        ShowPage(5);
    }

    // Selects content tab 1, then the given page through SelectQuietly. TabControlChange and
    // UpdateActions are then called directly so the page's shortcuts are in force. Focus goes to
    // the page, and earlier commands are cleared so each check starts empty.
    void ShowPage(int tab) {
        SelectContentTab(1);
        Main->WallsFrame()->TabControl()->SelectQuietly(tab);
        Main->WallsFrame()->TabControlChange();
        Main->UpdateActions();
        Pump();
        Pages[static_cast<std::size_t>(tab)]->setFocus();
        Probe().Commands.clear();
    }
    TProbePage& Probe() { return *Pages[5]; }
    // Events that would have been posted by now have run.
    void Settle() {
        // Three pumps let a posted event that posts another still run before the checks.
        for (int i = 0; i < 3; ++i) Pump();
    }

    // Indexed by tab; an entry stays null until the factory builds that page.
    std::array<TProbePage*, 10> Pages{};
    int NewProjects = 0;
};

TEST_F(KeyRouting, AListedKeyReachesThePageAfterTheKeyEventAndNoActionFires) {
    ASSERT_TRUE(Main->Action("aNewProject")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    // Checked at once after the click: the routed key is posted, so the page has not seen it yet.
    EXPECT_TRUE(Probe().Commands.empty()) << "posted, not sent";
    ASSERT_TRUE(WaitFor([&] { return !Probe().Commands.empty(); }));
    Settle();
    EXPECT_EQ(Probe().Commands, std::vector<int>{kCtrlN});
    // The page took Ctrl+N, and the New Project action stayed unrun.
    EXPECT_EQ(NewProjects, 0);

    // Unlisted, the same key is the action's again.
    Probe().Keys.clear();
    // Showing the page again applies the emptied list and clears the commands.
    ShowPage(5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(Probe().Commands.empty());
    EXPECT_EQ(NewProjects, 1);
}

TEST_F(KeyRouting, AFocusedLineEditKeepsItsEditingKeysThoughThePageListsThem) {
    auto* edit = new QLineEdit("hello big world", &Probe());
    edit->show();
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    // Ctrl+A, Shift+Left and Ctrl+Delete are all on the page's list. Yet the edit selects all,
    // selects the "o" left of position 5, and deletes "big " from position 6, and none of them
    // reaches the page.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText().toStdString(), "hello big world");
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit->selectedText().toStdString(), "o");
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "hello world");
    Settle();
    EXPECT_TRUE(Probe().Commands.empty());

    // A key that is no editing key still reaches the page.
    QTest::keyClick(edit, Qt::Key_F8);
    ASSERT_TRUE(WaitFor([&] { return !Probe().Commands.empty(); }));
    EXPECT_EQ(Probe().Commands, std::vector<int>{kF8});
}

TEST_F(KeyRouting, NothingIsRoutedOnTheProjectTabOnPagesZeroToFourOrWithAModalOpen) {
    // Content tab 0 is the project tab.
    SelectContentTab(0);
    QTest::keyClick(Main.get(), Qt::Key_F8);
    Settle();
    EXPECT_TRUE(Probe().Commands.empty()) << "project tab";

    ShowPage(3);
    // Pages 0 to 4 publish no frame shortcuts, so there is nothing to route there.
    EXPECT_TRUE(Main->WallsFrame()->FrameShortCuts().empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    Settle();
    EXPECT_TRUE(Probe().Commands.empty()) << "page 3";

    ShowPage(5);
    QDialog dialog(Main.get());
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // The key is sent straight to the page while the modal dialog is active.
    QTest::keyClick(&Probe(), Qt::Key_F8);
    Settle();
    EXPECT_TRUE(Probe().Commands.empty()) << "modal open";
    dialog.close();
}

// Alt+S also opens "&Settings": Qt then fired neither of the two.
TEST_F(KeyRouting, AnAltKeyOfAnEditMenuCopyReachesThePageActionBeforeTheMenuBar) {
    // SetEditMenu copies the page popup's Alt+S item into the Edit menu. The click must run it
    // exactly once, open no popup, and leave the page's commands empty, since Alt+S is not on its
    // list.
    QMenu pagePopup;
    int runs = 0;
    QAction* split = pagePopup.addAction("Split");
    split->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    QObject::connect(split, &QAction::triggered, [&] { ++runs; });
    Main->SetEditMenu(&pagePopup);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    Settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Probe().Commands.empty());
}

} // namespace key_router_test
} // namespace kelto::test
