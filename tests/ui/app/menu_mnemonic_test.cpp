// A menu-bar mnemonic that a wall page also takes as a key never opens its
// menu there: the page's command runs instead and changes the design.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <string>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/key_router.h"
#include "ui/logic/key_codes.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace {

using namespace kelto::ui;

class MenuMnemonics : public TMainWindowTest {};

int Code(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return 0;
    const QKeyCombination combo = sequence[0];
    return ShortcutCode(combo.key(), combo.keyboardModifiers());
}

// Alt+S once split a panel on the panels and design pages, where the
// Settings menu then never opened by keyboard.
TEST_F(MenuMnemonics, NoMenuBarMnemonicIsAKeyOfAnyWallPage) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    StoreBlockWall(*wall);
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
        for (QAction* menu : Main->menuBar()->actions()) {
            const int mnemonic = Code(QKeySequence::mnemonic(menu->text()));
            ASSERT_NE(mnemonic, 0) << menu->text().toStdString() << " has no mnemonic";
            EXPECT_EQ(taken.count(mnemonic), 0U)
                << menu->text().toStdString() << " on page " << tab << " (" << frame->CurrentFrame()->objectName().toStdString()
                << ")";
        }
    }
    EXPECT_EQ(pagesSeen, 9);
}

} // namespace
} // namespace kelto::test
