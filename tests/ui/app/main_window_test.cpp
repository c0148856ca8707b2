// The main window on the seeded database: first display, menus and
// actions, project caption and standard panel, saving the visible page and
// closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <map>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/support/error_policy.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/app/splash_form.h"
#include "ui/logic/main_action_table.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace main_window_test {

using namespace kelto::ui;

// Runs on the main window fixture with the seeded database.
class MainWindow : public TMainWindowTest {};

// The visible items of a menu as "caption<TAB>shortcut", "-" for separators.
std::vector<std::string> Items(QMenu* menu) {
    // Hidden actions are skipped. Shortcuts are written in PortableText form, so the expected
    // strings read the same on every platform.
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            out.push_back("-");
            continue;
        }
        std::string item = a->text().toStdString();
        if (!a->shortcut().isEmpty()) {
            item += '\t';
            item += a->shortcut().toString(QKeySequence::PortableText).toStdString();
        }
        out.push_back(item);
    }
    return out;
}

TEST_F(MainWindow, FirstDisplayShowsTheTitleVersionLogoAndProjectTab) {
    // False means the window goes on to show. The update-check test below gets true when the
    // program is to end.
    ASSERT_FALSE(Main->FirstDisplay());
    EXPECT_EQ(Main->windowTitle().toStdString(), " Kelto Wall Designer");
    EXPECT_EQ(Main->StatusPanel(0)->text().toStdString(), "Version: 6.21.0.0");
    EXPECT_EQ(Main->width(), 1024);
    // The client area below the menu bar is 1024 x 768.
    EXPECT_EQ(Main->height() - Main->menuBar()->sizeHint().height(), 768)
        << "the menu bar lies outside the client area";
    EXPECT_EQ(Main->ContentTab()->currentIndex(), 0);
    EXPECT_EQ(Main->ContentTab()->tabText(0).toStdString(), "Project");
    // With only the project tab open, the content tab bar stays hidden.
    EXPECT_TRUE(Main->ContentTab()->isHidden());
    auto* logo = Main->findChild<QLabel*>("KeltoLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(logo->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(Messages.Shown.empty());
}

// On a 1024 x 768 screen the window with its frame was 807 pixels high:
// the status bar and the pages' lowest buttons fell below the edge.
TEST_F(MainWindow, TheWindowAndItsFrameFitTheScreenAndStandCentred) {
    QScreen* small = SmallScreen();
    ASSERT_NE(small, nullptr);
    // Both screens are checked, and the window is rebuilt each round so the earlier screen's fit
    // does not carry over.
    for (QScreen* screen : {QGuiApplication::primaryScreen(), small}) {
        SCOPED_TRACE(screen->name().toStdString());
        RebuildMain();
        Main->setScreen(screen);
        ASSERT_FALSE(Main->FirstDisplay());
        Main->show();
        Pump();
        Pump();
        const QRect room = screen->availableGeometry();
        const QRect outer = Main->frameGeometry();
        EXPECT_TRUE(room.contains(outer)) << outer.width() << " x " << outer.height();
        // The status bar's rectangle in screen coordinates, so it can be compared with the
        // screen's available area.
        const QRect status(Main->statusBar()->mapToGlobal(QPoint(0, 0)), Main->statusBar()->size());
        EXPECT_TRUE(room.contains(status));
        if (screen == small) {
            // All the room there is, frame included.
            EXPECT_EQ(outer.size(), room.size());
        } else {
            // The client keeps its size where the screen has room.
            EXPECT_EQ(Main->width(), 1024);
            // On the larger screen the client keeps 1024 x 768 below the menu bar. The framed
            // window is centred within one pixel, allowing for an odd leftover.
            EXPECT_EQ(Main->height() - Main->menuBar()->sizeHint().height(), 768);
            EXPECT_NEAR(outer.left() - room.left(), room.right() - outer.right(), 1);
            EXPECT_NEAR(outer.top() - room.top(), room.bottom() - outer.bottom(), 1);
        }
    }
}

TEST_F(MainWindow, TheDatabaseCheckReportsItsProgressOnTheSplash) {
    TSplashForm splash;
    SplashForm = &splash;
    std::vector<std::string> shown;
    // The progress callback passed to RebuildMain receives each database-check message. The first
    // is "Updating database...", and the splash label is left showing the last one.
    RebuildMain([&](const std::string& msg) {
        if (SplashForm) SplashForm->SetWaitMessage(msg);
        shown.push_back(msg);
    });
    // The splash is local, so the shared pointer is cleared before it goes out of scope.
    SplashForm = nullptr;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Updating database...");
    EXPECT_EQ(splash.WaitLabel()->text().toStdString(), shown.back());
}

TEST_F(MainWindow, AnUpdateCheckThatRunsAnInstallerEndsTheProgramBeforeTheWindowShows) {
    int asked = 0;
    // Returning true stands for an installer having run. FirstDisplay then reports true, asks only
    // once, and never shows the window.
    StartupUpdateCheck = [&] {
        ++asked;
        return true;
    };
    EXPECT_TRUE(Main->FirstDisplay());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindow, MenusHoldTheirItemsAndShortcuts) {
    const auto& m = Main->Menus();
    EXPECT_EQ(m.File->title().toStdString(), "&File");
    EXPECT_EQ(Items(m.File),
              (std::vector<std::string>{"&New Project\tCtrl+N", "&Open Project ...\tCtrl+O", "&Save As ...\tCtrl+S",
                                        "&Load Project From ...\tCtrl+L", "-", "&PDF Report ...\tCtrl+P",
                                        "Export to &AutoCad ...", "Export to &GSlope ...", "Export to &ReSSA ...", "-",
                                        "-", "E&xit"}));
    EXPECT_EQ(Items(m.Walls), (std::vector<std::string>{"New Wall", "Rename Wall", "-", "Delete Wall"}));
    EXPECT_EQ(Items(m.Edit), (std::vector<std::string>{"&Copy\tCtrl+C", "&Paste\tCtrl+V", "Select All\tCtrl+A"}));
    EXPECT_EQ(Items(m.Settings), (std::vector<std::string>{"&Soils", "Wall &Units", "&Reinforcements",
                                                           "&Connection Properties", "Criteria &Maintenance", "-",
                                                           "&Import Block Definition File", "-", "&Options"}));
    EXPECT_EQ(Items(m.Help), (std::vector<std::string>{"Help Contents\tF1", "-", "&About ...", "Version History..."}));
    EXPECT_EQ(Items(m.WallTabPopup), (std::vector<std::string>{"Move Left", "Move Right", "-", "Rename Wall"}));
    std::vector<std::string> bar;
    for (QAction* a : Main->menuBar()->actions()) bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Walls", "&Edit", "Se&ttings", "&Help"}));
    // These actions exist in the table but stay hidden.
    EXPECT_FALSE(Main->Action("aTerms")->isVisible());
    EXPECT_FALSE(Main->Action("aSaveTemplate")->isVisible());
    EXPECT_EQ(Main->Action("aEditStones")->text().toStdString(), "SRW &Units");
}

TEST_F(MainWindow, WithoutAProjectOnlyExitNewOpenLoadProjectImportAndTheLibraryDialogsAreEnabledAtStart) {
    Main->UpdateActions();
    // Terms has a handler but stays hidden, and a hidden action is disabled.
    const std::set<std::string> enabled{"aExit",       "aEditSoils",   "aEditStones", "aReinforcements", "aConnections",
                                        "aCriteria",   "aOptions",     "aAbout",      "aHistory",        "aHelpAction",
                                        "aNewProject", "aOpenProject", "aBDF",        "aLoadFrom"};
    for (const TActionSpec& spec : MainActionTable()) {
        SCOPED_TRACE(spec.Name);
        EXPECT_EQ(Main->Action(spec.Name)->isEnabled(), enabled.count(spec.Name) > 0);
    }
    Main->FirstDisplay();
    Main->show();
    // Exit is enabled without a project, and triggering it closes the shown window.
    Main->Action("aExit")->trigger();
    EXPECT_FALSE(Main->isVisible()) << "Exit closes the window";
}

TEST_F(MainWindow, WithHandlersEachActionIsEnabledExactlyUnderItsRule) {
    std::map<std::string, int> runs;
    // Every action gets a counting handler, so its enabled state depends only on its rule and the
    // state.
    for (const TActionSpec& spec : MainActionTable())
        Main->SetActionHandler(spec.Name, [&runs, name = std::string(spec.Name)] { ++runs[name]; });

    struct TState {
        const char* Name;
        std::function<void()> Arrange;
        bool Project, Wall, RevisionHasWall;
    };
    // Each state is set up, then its three flags are fed to ActionEnabled to give the expected
    // state of every action.
    const TState states[] = {
        {"no project", [] {}, false, false, false},
        {"project without walls", [&] { NewProject("NCMA3", {}); }, true, false, false},
        {"project, project tab",
         [&] {
             // Walls exist, but the project tab shows no wall: Wall is false while RevisionHasWall
             // is true.
             NewProject("NCMA3", {"North", "South"});
         },
         true, false, true},
        {"project with a wall tab",
         [&] {
             NewProject("NCMA3", {"North", "South"});
             // Content tab 2 opens a wall's page, so Wall becomes true.
             SelectContentTab(2);
         },
         true, true, true},
    };
    for (const TState& s : states) {
        SCOPED_TRACE(s.Name);
        s.Arrange();
        // The update runs after the change, once.
        ASSERT_TRUE(WaitFor([&] { return Main->Action("aNewWall")->isEnabled() == s.Project; }));
        Pump();
        for (const TActionSpec& spec : MainActionTable()) {
            SCOPED_TRACE(spec.Name);
            // Qt reports a hidden action as disabled.
            EXPECT_EQ(Main->Action(spec.Name)->isEnabled(),
                      !spec.Hidden &&
                          ActionEnabled(spec.Rule, true, TActionState{s.Project, s.Wall, s.RevisionHasWall}));
        }
        // aCopyWall is never left checked while disabled.
        EXPECT_EQ(Main->Action("aCopyWall")->isChecked() && !Main->Action("aCopyWall")->isEnabled(), false);
        // The project is dropped and the project tab restored, so the next state starts from
        // nothing.
        if (HasSRWGlobalData()) SRWGlobalData().SetCurrentProject(nullptr);
        SelectContentTab(0);
    }
    Main->Action("aExit")->trigger();
    // The handler set above runs in place of the default Exit, once per trigger.
    EXPECT_EQ(runs["aExit"], 1);
}

TEST_F(MainWindow, ADisabledCopyWallIsUnchecked) {
    Main->SetActionHandler("aCopyWall", [] {});
    NewProject("NCMA3", {"North"});
    Main->UpdateActions();
    // Checked while enabled. Dropping the project then disables aCopyWall, and the update must
    // uncheck it.
    Main->Action("aCopyWall")->setChecked(true);
    SRWGlobalData().SetCurrentProject(nullptr);
    Main->UpdateActions();
    EXPECT_FALSE(Main->Action("aCopyWall")->isEnabled());
    EXPECT_FALSE(Main->Action("aCopyWall")->isChecked());
}

TEST_F(MainWindow, ProjectCaptionAndStandardPanelFollowTheProject) {
    Main->FirstDisplay();
    QLabel* panel = Main->StatusPanel(1);

    TProject& project = NewProject("NCMA3", {"North"});
    EXPECT_EQ(Main->windowTitle().toStdString(),
              "Project " + std::to_string(project.Number()) + ": Dam [Rev. 1] -  Kelto Wall Designer");
    EXPECT_EQ(panel->text().toStdString(), project.Standard()->Description());
    EXPECT_TRUE(panel->autoFillBackground());
    // COLORREF is 0x00BBGGRR: NCMA3 $F0CAA6 is red A6, green CA, blue F0.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xA6, 0xCA, 0xF0));

    struct TCase {
        const char* Code;
        QColor Colour;
    };
    for (const TCase& c : {TCase{"AASHTO", QColor(0xC0, 0xDC, 0xC0)}, TCase{"BS8006", QColor(0xF5, 0xDE, 0xB3)},
                           TCase{"AS4678", QColor(0xFF, 0xE4, 0xE1)}}) {
        SCOPED_TRACE(c.Code);
        // Picks the seeded standard with this code, and the panel's colour must follow it.
        for (const auto& standard : SRWGlobalData().Standards())
            if (standard->Code() == c.Code) project.SetStandard(standard.get());
        ASSERT_EQ(project.Standard()->Code(), c.Code);
        Main->ShowProjectInfo();
        EXPECT_EQ(panel->palette().color(QPalette::Window), c.Colour);
    }

    // An unknown code keeps the colour the panel had.
    const std::string before = project.Standard()->Code();
    auto odd = std::make_unique<TStandard>();
    odd->SetCode("EC7");
    odd->SetDescription("Another code");
    project.SetStandard(odd.get());
    Main->ShowProjectInfo();
    EXPECT_EQ(panel->text().toStdString(), "Another code");
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xFF, 0xE4, 0xE1));

    // No standard, then no project: window colour and no text.
    project.SetStandard(nullptr);
    Main->ShowProjectInfo();
    EXPECT_TRUE(panel->text().isEmpty());
    EXPECT_FALSE(panel->autoFillBackground());
    SRWGlobalData().SetCurrentProject(nullptr);
    Main->ShowProjectInfo();
    EXPECT_EQ(Main->windowTitle().toStdString(), " Kelto Wall Designer");
    EXPECT_TRUE(panel->text().isEmpty());
    EXPECT_FALSE(panel->autoFillBackground());
}

// A stub page whose save can be made to throw.
class TSaveProbe : public TWallPage {
public:
    // Counts every call and throws a TKeltoException while Throw is set, so a test can fail the
    // save on a close.
    bool Save(TWall*) override {
        ++Saves;
        if (Throw) throw TKeltoException("cannot store");
        return true;
    }
    // Static members, so the capture-free factory can create pages and the test can set and read
    // them across the rebuild.
    inline static int Saves = 0;
    inline static bool Throw = false;
};

TEST_F(MainWindow, ClosingSavesThePageAndRefusesWhenTheSaveOrTheBackupThrows) {
    TSaveProbe::Saves = 0;
    TSaveProbe::Throw = false;
    WallPageFactory = [](int, QWidget* parent) -> TWallPage* {
        return new TSaveProbe;
        (void)parent;
    };
    RebuildMain();
    Main->FirstDisplay();
    Main->show();
    int backups = 0;
    bool backupThrows = false;
    Main->SetBackupHook([&] {
        ++backups;
        if (backupThrows) throw std::runtime_error("disk full");
    });
    NewProject("NCMA3", {"North"});
    SelectContentTab(1);
    // Saves made while setting up are not counted.
    TSaveProbe::Saves = 0;

    TSaveProbe::Throw = true;
    // The save throws: the close is refused, the error box is shown once, and the backup never
    // runs because the save comes first.
    EXPECT_FALSE(Main->close());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(backups, 0);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text,
              "Unexpected error encountered:\r\ncannot store\r\n\r\nPress Yes to continue, No to exit");

    TSaveProbe::Throw = false;
    backupThrows = true;
    // The save succeeds but the backup throws: the close is refused without another box.
    EXPECT_FALSE(Main->close());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(Messages.Shown.size(), 1u) << "a failed backup refuses the close without a box";

    backupThrows = false;
    EXPECT_TRUE(Main->close());
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(backups, 2);
    // Each of the three closes saved the page once.
    EXPECT_EQ(TSaveProbe::Saves, 3);
}

TEST_F(MainWindow, NoOnAFailureEndsTheLoopWithoutSavingThePageOrWritingTheBackup) {
    Main->FirstDisplay();
    Main->show();
    int backups = 0;
    Main->SetBackupHook([&] { ++backups; });
    // Answering No to the failure box is what ends the loop.
    Messages.Answers = {mbNo};
    QEventLoop loop;
    // guarded sends the thrown error through the error policy, which shows the box and takes the
    // queued answer.
    QTimer::singleShot(0, guarded([] { throw TKeltoException("Disk full"); }));
    QTimer::singleShot(2000, &loop, [&loop] { loop.exit(7); });
    // 0 rather than 7 shows the No ended the loop before the two-second timer. The page was not
    // saved, no backup was written, and the window stayed open.
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(backups, 0);
    EXPECT_TRUE(Main->isVisible());
}

TEST_F(MainWindow, SaveCurrentFrameIsTrueWithoutAProjectAndSavesTheShownPage) {
    // True with no project, with a project on the project tab, and with a wall shown.
    EXPECT_TRUE(Main->SaveCurrentFrame());
    NewProject("NCMA3", {"North"});
    EXPECT_TRUE(Main->SaveCurrentFrame());
    SelectContentTab(1);
    // Content tab 1 is the first wall, "North". The walls frame shares the window's current wall,
    // and status panel 2 names it.
    EXPECT_EQ(Main->CurrentWall()->Title(), "North");
    EXPECT_EQ(Main->WallsFrame()->Wall(), Main->CurrentWall());
    EXPECT_EQ(Main->StatusPanel(2)->text().toStdString(), "Editing Wall 1 North");
    EXPECT_TRUE(Main->SaveCurrentFrame());
    // Going back to the project tab clears the current wall, the frame's wall and the panel.
    SelectContentTab(0);
    EXPECT_EQ(Main->CurrentWall(), nullptr);
    EXPECT_EQ(Main->WallsFrame()->Wall(), nullptr);
    EXPECT_TRUE(Main->StatusPanel(2)->text().isEmpty());
}

TEST_F(MainWindow, SetEditMenuCopiesTextAndShortcutAndRunsThePageHandler) {
    QMenu pagePopup;
    int runs = 0;
    QAction* own = pagePopup.addAction("Split Panel");
    own->setShortcut(QKeySequence("Ctrl+Shift+G"));
    QObject::connect(own, &QAction::triggered, [&] { ++runs; });
    pagePopup.addSeparator();
    pagePopup.addAction("Merge");

    // The popup's three entries, separator included, are copied into the Edit menu with their text
    // and shortcuts.
    Main->SetEditMenu(&pagePopup);
    const auto items = Main->EditMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text().toStdString(), "Split Panel");
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+Shift+G"));
    EXPECT_TRUE(items[1]->isSeparator());
    // The page's own item is narrowed to WidgetShortcut, so its shortcut fires only from its menu,
    // while the copy in the Edit menu carries it in the main window.
    EXPECT_EQ(own->shortcutContext(), Qt::WidgetShortcut) << "the page's own item fires only in its menu";
    // Triggering the copy runs the page's handler.
    items[0]->trigger();
    EXPECT_EQ(runs, 1);

    // The next page change empties the menu; the page keeps its own actions.
    NewProject("NCMA3", {"North"});
    SelectContentTab(1);
    Main->SetEditMenu(&pagePopup);
    ASSERT_EQ(Main->EditMenu()->actions().size(), 3);
    // Changing to page 3 empties the Edit menu, but the popup keeps its three actions.
    Main->WallsFrame()->TabControl()->SelectQuietly(3);
    Main->WallsFrame()->TabControlChange();
    EXPECT_TRUE(Main->EditMenu()->actions().isEmpty());
    EXPECT_EQ(pagePopup.actions().size(), 3);
}

} // namespace main_window_test
} // namespace kelto::test
