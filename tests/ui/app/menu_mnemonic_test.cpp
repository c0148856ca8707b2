// A menu-bar mnemonic that a page also takes, as a key or as a control's
// mnemonic, never opens its menu there: the page's command runs instead and
// changes the design, or Qt fires neither. Likewise a main menu's key is
// never a page's, and every key a page's menus show reaches the page.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/key_router.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/logic/key_codes.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace menu_mnemonic_test {

using namespace kelto::ui;

class MenuMnemonics : public TMainWindowTest, public testing::WithParamInterface<const char*> {};
class MenuMnemonicsBlockWall : public TMainWindowTest {};

int Code(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return 0;
    const QKeyCombination combo = sequence[0];
    return ShortcutCode(combo.key(), combo.keyboardModifiers());
}

// The Alt keys the page's own visible controls take: buttons, check boxes,
// group box titles, labels with a buddy and tabs. Each, with its caption.
std::map<int, std::string> WidgetMnemonics(const QWidget& page) {
    std::map<int, std::string> out;
    const auto add = [&](const QString& text) {
        if (const int code = Code(QKeySequence::mnemonic(text))) out[code] = text.toStdString();
    };
    for (const QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page)) continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) add(b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) add(g->title());
        if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy()) add(l->text());
        if (const auto* t = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
    }
    return out;
}

// Alt+S once split a panel on the panels and design pages, where the
// Settings menu then never opened by keyboard; on an AASHTO wall the traffic
// surcharge box of the loadings page took Alt+T from it.
TEST_P(MenuMnemonics, NoMenuBarMnemonicIsAKeyOfAnyPage) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject(GetParam(), {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    StoreBlockWall(*wall);
    std::vector<std::pair<int, std::string>> menus;
    for (QAction* menu : Main->menuBar()->actions()) {
        const int mnemonic = Code(QKeySequence::mnemonic(menu->text()));
        ASSERT_NE(mnemonic, 0) << menu->text().toStdString() << " has no mnemonic";
        menus.emplace_back(mnemonic, menu->text().toStdString());
    }
    const auto expectFree = [&](const std::set<int>& keys, const std::map<int, std::string>& controls,
                                const std::string& page) {
        for (const auto& [mnemonic, menu] : menus) {
            EXPECT_EQ(keys.count(mnemonic), 0U) << menu << " on " << page;
            if (const auto it = controls.find(mnemonic); it != controls.end())
                ADD_FAILURE() << menu << " on " << page << " is also " << it->second;
        }
    };

    // The project information page, then every wall page.
    SelectContentTab(0);
    Pump();
    const QWidget* info = Main->ProjectPage();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    expectFree({}, WidgetMnemonics(*info), "the project page");

    SelectContentTab(1);
    TWallsFrame* frame = Main->WallsFrame();
    // The panels page cuts the wall first, so the pages after it open.
    const int order[] = {6, 0, 1, 2, 3, 4, 5, 7, 8};
    int pagesSeen = 0;
    for (int tab : order) {
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        if (!frame->CurrentFrame() || frame->TabControl()->currentIndex() != tab) continue;
        ++pagesSeen;
        std::set<int> taken(frame->FrameShortCuts().begin(), frame->FrameShortCuts().end());
        for (QAction* a : Main->EditMenu()->actions()) taken.insert(Code(a->shortcut()));
        expectFree(taken, WidgetMnemonics(*frame->CurrentFrame()),
                   "page " + std::to_string(tab) + " (" + frame->CurrentFrame()->objectName().toStdString() + ")");
    }
    EXPECT_EQ(pagesSeen, 9);
}

// The key an item shows: its own shortcut, or the text after its tab.
int ShownKey(const QAction& item) {
    if (const int code = Code(item.shortcut())) return code;
    const qsizetype tab = item.text().indexOf('\t');
    return tab < 0 ? 0 : Code(QKeySequence::fromString(item.text().mid(tab + 1), QKeySequence::NativeText));
}

// The design page took Ctrl+L, the File menu's Load Project From, for
// Minimize Lengths, and its section menu showed Ctrl+Alt+S and Ctrl+Alt+M
// beside the course split and merge, keys that ran nothing.
TEST_F(MenuMnemonicsBlockWall, NoMainMenuKeyIsAPagesAndEveryKeyAPageShowsIsRouted) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("NCMA3", {"North"});
    StoreBlockWall(*project.ActiveRevision()->Walls()[0]);
    std::map<int, std::string> mainKeys;
    for (QAction* menu : Main->menuBar()->actions())
        if (menu->menu() && menu->menu() != Main->EditMenu())
            for (QAction* item : menu->menu()->actions())
                if (const int code = Code(item->shortcut())) mainKeys[code] = item->text().toStdString();
    ASSERT_EQ(mainKeys.count(kCtrlFlag | 'L'), 1U);

    SelectContentTab(1);
    TWallsFrame* frame = Main->WallsFrame();
    const int order[] = {6, 0, 1, 2, 3, 4, 5, 7, 8};
    for (int tab : order) {
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        ASSERT_EQ(frame->TabControl()->currentIndex(), tab);
        const std::string page = "page " + std::to_string(tab);
        std::set<int> routed(frame->FrameShortCuts().begin(), frame->FrameShortCuts().end());
        std::map<int, std::string> shown;
        for (QAction* a : Main->EditMenu()->actions()) {
            if (const int code = Code(a->shortcut())) routed.insert(code);
            if (const int code = ShownKey(*a)) shown[code] = "Edit menu's " + a->text().toStdString();
        }
        for (const QMenu* popup : frame->CurrentFrame()->findChildren<QMenu*>())
            for (const QAction* a : popup->actions())
                if (const int code = a->isVisible() ? ShownKey(*a) : 0) shown[code] = a->text().toStdString();
        for (const auto& [code, caption] : mainKeys) {
            EXPECT_EQ(routed.count(code), 0U) << caption << " on " << page;
            if (const auto it = shown.find(code); it != shown.end())
                ADD_FAILURE() << caption << " on " << page << " is also " << it->second;
        }
        for (const auto& [code, caption] : shown)
            EXPECT_EQ(routed.count(code), 1U) << caption << " on " << page << " runs nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Standards, MenuMnemonics, testing::Values("NCMA3", "AASHTO", "BS8006", "AS4678"));

} // namespace menu_mnemonic_test
} // namespace kelto::test
