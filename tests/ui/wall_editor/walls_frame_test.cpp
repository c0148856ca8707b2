// The wall editor with pages that record what reaches them: tabs, the tab
// guard on every user path, the change step, the save dispatch, Clear and
// the posted events of the page protocol.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/probe_page.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/pages/page_registry.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace walls_frame_test {

using namespace kelto::ui;

// The wall states the tab rules tell apart, each adding one part to the one before.
enum class TWallKind { NoUnit, NoStations, NoPanels, Panelized };

// Builds the parts in steps and returns as soon as the kind is reached: NoUnit has only a title,
// and Panelized has a unit, one station and one panel. Nothing is stored.
std::unique_ptr<TWall> MakeWall(TWallKind kind, const std::string& title = "North") {
    auto wall = std::make_unique<TWall>();
    wall->SetTitle(title);
    if (kind == TWallKind::NoUnit) return wall;
    wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    if (kind == TWallKind::NoStations) return wall;
    wall->Stations().push_back(std::make_unique<TStation>());
    if (kind == TWallKind::NoPanels) return wall;
    wall->WallPanels().push_back(std::make_unique<TWallPanel>());
    return wall;
}

class WallsFrame : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // Pages is indexed by page index, not by creation order, so Probe(i) finds page i whatever
        // order the frame builds them in.
        Frame = std::make_unique<TWallsFrame>(nullptr, [this](int index, QWidget* parent) -> TWallPage* {
            auto* page = new TProbePage(index, parent);
            Created.push_back(index);
            Pages[static_cast<std::size_t>(index)] = page;
            return page;
        });
        // Counts edit-menu clears instead of touching a real menu.
        Frame->ClearEditMenu = [this] { ++EditMenuClears; };
        Frame->resize(800, 600);
        // Shown, so the tab bar has geometry for mouse clicks and pages can report whether they
        // are visible.
        Frame->show();
    }
    void TearDown() override {
        Frame.reset();
        TUiTest::TearDown();
    }

    TProbePage& Probe(int index) { return *Pages[static_cast<std::size_t>(index)]; }
    // Sums saves over every page, so a save reaching the wrong page also shows up.
    int TotalSaves() const {
        int n = 0;
        for (const TProbePage* p : Pages) n += p->Saves;
        return n;
    }
    // Zeroes the counters and the message log, so each check sees only the action under test;
    // Keys, Calls, AfterShows and Commands are kept.
    void ResetCounts() {
        for (TProbePage* p : Pages) {
            p->Saves = 0;
            p->SavedWith.clear();
            p->InitDisplays = 0;
            p->Clears = 0;
        }
        Messages.Shown.clear();
        EditMenuClears = 0;
    }
    QPoint TabCentre(int index) const { return Frame->TabControl()->tabRect(index).center(); }
    // Sends a vertical wheel event at a point inside the bar; the tests below use a delta of -120
    // to step to the next tab.
    void Wheel(int delta) {
        QWheelEvent wheel(QPointF(5, 5), Frame->TabControl()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Frame->TabControl(), &wheel);
    }

    std::unique_ptr<TWallsFrame> Frame;
    std::array<TProbePage*, kWallPageCount> Pages{};
    std::vector<int> Created;
    int EditMenuClears = 0;
};

TEST_F(WallsFrame, NineTabsOverTenPagesMadeInTheirOrder) {
    TVetoTabBar* tabs = Frame->TabControl();
    ASSERT_EQ(tabs->count(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(tabs->tabText(i).toStdString(), kWallPageCaptions[static_cast<std::size_t>(i)]);
    // Pages 5 and 6 are made in swapped order, and page 9 is made last with no tab, so ten pages
    // stand behind nine tabs.
    EXPECT_EQ(Created, (std::vector<int>{0, 1, 2, 3, 4, 6, 5, 7, 8, 9}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_NE(Frame->Page(9), nullptr) << "the stability page exists without a tab";
}

TEST_F(WallsFrame, TheStabilityPageKeepsTheShortcutArray) {
    // Uses the real page factory rather than the probe one, to reach the real stability page.
    TWallsFrame frame(nullptr, MakeWallPage);
    auto wall = MakeWall(TWallKind::Panelized, "East Wall");
    frame.InitDisplay(wall.get());
    TWallPage* page = frame.Page(9);
    ASSERT_NE(dynamic_cast<TStabilityFrame*>(page), nullptr);
    TShortcutArray keys{1, 2};
    page->DefineShortcuts(keys);
    EXPECT_EQ(keys, (TShortcutArray{1, 2}));
    EXPECT_TRUE(page->Save(nullptr));
}

// The guard used to look at the key or mouse state instead of the target,
// and reverting in currentChanged ran the change handler first.
TEST_F(WallsFrame, TheGuardRefusesByMouseKeyboardAndWheelWithNothingSaved) {
    struct TCase {
        TWallKind Kind;
        int Target;
        const char* Text;
        // The tab the user starts from; the key path steps right from the
        // tab beside the target, else jumps to the end.
        int From;
        bool Wheel;
    };
    // Each row pairs a wall kind with a tab it may not reach and the refusal text. From is the tab
    // beside the target, so Right or the wheel steps onto it, except in the last row, where End
    // jumps from tab 0 and the wheel is skipped.
    const TCase cases[] = {
        {TWallKind::NoUnit, 2, kNeedFacingUnit, 1, true},
        {TWallKind::NoUnit, 6, kNeedFacingAndStations, 5, true},
        {TWallKind::NoStations, 6, kNeedFacingAndStations, 5, true},
        {TWallKind::NoPanels, 7, kNeedPanelsToProceed, 6, true},
        // Page 7 cannot be the start without panels: mouse and End from tab 0.
        {TWallKind::NoPanels, 8, kNeedPanelsToProceed, 0, false},
    };
    for (const TCase& c : cases) {
        auto wall = MakeWall(c.Kind);
        Frame->InitDisplay(wall.get());
        for (const std::string path : {"mouse", "key", "wheel"}) {
            if (path == "wheel" && !c.Wheel) continue;
            SCOPED_TRACE(std::to_string(c.Target) + " by " + path);
            // Each path starts from From, selected quietly with the change step run by hand.
            Frame->TabControl()->SelectQuietly(c.From);
            Frame->TabControlChange();
            ResetCounts();
            if (path == "mouse")
                QTest::mouseClick(Frame->TabControl(), Qt::LeftButton, Qt::NoModifier, TabCentre(c.Target));
            else if (path == "key")
                QTest::keyClick(Frame->TabControl(), c.From == c.Target - 1 ? Qt::Key_Right : Qt::Key_End);
            else
                Wheel(-120);
            // A refusal keeps both the bar and the shown page on the start tab, shows exactly one
            // information box, saves nothing and leaves the edit menu alone.
            EXPECT_EQ(Frame->TabControl()->currentIndex(), c.From);
            EXPECT_EQ(Frame->CurrentFrame(), Frame->Page(c.From));
            ASSERT_EQ(Messages.Shown.size(), 1u);
            EXPECT_EQ(Messages.Shown[0].Text, c.Text);
            EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Information);
            EXPECT_EQ(Messages.Shown[0].Beep, TBeep::Information);
            EXPECT_EQ(TotalSaves(), 0);
            EXPECT_EQ(EditMenuClears, 0);
        }
        // Clear puts the frame back to tab 0 with no wall before the next wall kind.
        Frame->Clear();
    }
}

TEST_F(WallsFrame, AnAllowedChangeSavesThePageLeftOnceAndEmptiesTheEditMenu) {
    auto wall = MakeWall(TWallKind::Panelized);
    Frame->InitDisplay(wall.get());
    struct TCase {
        const char* Path;
        int From, To;
    };
    // Each allowed path goes from From to To; Home from tab 5 returns to tab 0.
    for (const TCase& c : {TCase{"mouse", 0, 8}, TCase{"key", 3, 4}, TCase{"wheel", 6, 7}, TCase{"home", 5, 0}}) {
        SCOPED_TRACE(c.Path);
        Frame->TabControl()->SelectQuietly(c.From);
        Frame->TabControlChange();
        ResetCounts();
        const std::string path = c.Path;
        if (path == "mouse")
            QTest::mouseClick(Frame->TabControl(), Qt::LeftButton, Qt::NoModifier, TabCentre(c.To));
        else if (path == "key")
            QTest::keyClick(Frame->TabControl(), Qt::Key_Right);
        else if (path == "wheel")
            Wheel(-120);
        else
            QTest::keyClick(Frame->TabControl(), Qt::Key_Home);
        EXPECT_EQ(Frame->TabControl()->currentIndex(), c.To);
        // Only the page left saves, once, and the page reached is initialised once.
        EXPECT_EQ(Probe(c.From).Saves, 1);
        EXPECT_EQ(TotalSaves(), 1);
        EXPECT_EQ(Frame->CurrentFrame(), Frame->Page(c.To));
        EXPECT_EQ(Probe(c.To).InitDisplays, 1);
        EXPECT_EQ(EditMenuClears, 1);
        EXPECT_TRUE(Messages.Shown.empty());
    }
    // Only the left button selects: the pop-up acts on the selected tab.
    ResetCounts();
    QTest::mouseClick(Frame->TabControl(), Qt::RightButton, Qt::NoModifier, TabCentre(3));
    // Tab 0 is current here because the Home case ended there.
    EXPECT_EQ(Frame->TabControl()->currentIndex(), 0);
    EXPECT_EQ(TotalSaves(), 0);
}

// The previous page used to show again under the new wall's tab, still
// holding the previous wall, and took the edits made there.
TEST_F(WallsFrame, AWallThatCannotShowTheSelectedPageGetsTheCriteriaPageWithItsOwnWall) {
    struct TCase {
        int Tab;
        TWallKind Kind;
        const char* Text;
    };
    const TCase cases[] = {
        {2, TWallKind::NoUnit, "Please select a Facing Unit"},
        {6, TWallKind::NoStations, "Facing and Stations both need to be entered before Panelizing"},
        {8, TWallKind::NoPanels, "Wall must be panelized first"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tab);
        auto panelized = MakeWall(TWallKind::Panelized, "Old");
        // The panelized wall passes every tab rule, so the frame starts on the target tab with
        // that page current.
        Frame->InitDisplay(panelized.get());
        Frame->TabControl()->SelectQuietly(c.Tab);
        Frame->TabControlChange();
        ASSERT_EQ(Frame->CurrentFrame(), Frame->Page(c.Tab));
        ResetCounts();

        auto fresh = MakeWall(c.Kind, "New");
        // A wall that fails the current tab's rule shows that rule's box and falls back to tab 0,
        // whose page takes the new wall, while the page left is hidden and never initialised with
        // it.
        Frame->InitDisplay(fresh.get());
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Text);
        EXPECT_EQ(Messages.Shown[0].Beep, TBeep::Information);
        EXPECT_EQ(Frame->TabControl()->currentIndex(), 0);
        EXPECT_EQ(Frame->CurrentFrame(), Frame->Page(0));
        EXPECT_TRUE(Frame->Page(0)->isVisible());
        EXPECT_FALSE(Frame->Page(c.Tab)->isVisible());
        EXPECT_EQ(Probe(0).Wall(), fresh.get());
        EXPECT_EQ(Probe(c.Tab).InitDisplays, 0);
    }
}

// A page whose taking of the new wall failed stayed on screen with the
// previous wall, under the new wall's tab.
TEST_F(WallsFrame, APageThatFailsToTakeTheNewWallIsNotLeftShowingThePreviousOne) {
    // Throws only for a wall titled Bad, so the first wall shows normally.
    struct TFailingPage : TProbePage {
        using TProbePage::TProbePage;
        void InitDisplay(TWall* awall) override {
            if (awall && awall->Title() == "Bad") throw std::runtime_error("cannot show");
            TProbePage::InitDisplay(awall);
        }
    };
    Frame = std::make_unique<TWallsFrame>(nullptr, [this](int index, QWidget* parent) -> TWallPage* {
        auto* page = index == 8 ? new TFailingPage(index, parent) : new TProbePage(index, parent);
        Pages[static_cast<std::size_t>(index)] = page;
        return page;
    });
    Frame->show();
    auto good = MakeWall(TWallKind::Panelized, "Good");
    Frame->InitDisplay(good.get());
    Frame->TabControl()->SelectQuietly(8);
    Frame->TabControlChange();
    ASSERT_TRUE(Frame->Page(8)->isVisible());
    auto bad = MakeWall(TWallKind::Panelized, "Bad");
    // The exception passes out of the frame's InitDisplay, yet page 8 is hidden while still
    // holding the good wall.
    EXPECT_THROW(Frame->InitDisplay(bad.get()), std::runtime_error);
    EXPECT_EQ(Probe(8).Wall(), good.get());
    EXPECT_FALSE(Frame->Page(8)->isVisible());
}

TEST_F(WallsFrame, SaveReachesTheSelectedPageAndPanelPagesOnlyForAPanelizedWall) {
    auto panelized = MakeWall(TWallKind::Panelized);
    auto bare = MakeWall(TWallKind::NoPanels);
    // Every tab is tried against a panelized wall, an unpanelized one and null: 9 times 3 cases.
    for (int tab = 0; tab < kWallTabCount; ++tab)
        for (TWall* wall : {panelized.get(), bare.get(), static_cast<TWall*>(nullptr)}) {
            SCOPED_TRACE(std::to_string(tab) + (wall == panelized.get() ? " panelized" : wall ? " bare" : " none"));
            // Only the tab is selected and no change step runs, so Save goes by the bar's current
            // index.
            Frame->TabControl()->SelectQuietly(tab);
            ResetCounts();
            EXPECT_TRUE(Frame->Save(wall));
            // Tabs 0 to 6 save with any wall, null included, and tabs 7 and 8 save only for the
            // panelized wall; Save returns true either way.
            const bool reaches = tab < 7 || wall == panelized.get();
            EXPECT_EQ(Probe(tab).Saves, reaches ? 1 : 0);
            EXPECT_EQ(TotalSaves(), reaches ? 1 : 0);
            if (reaches) {
                EXPECT_EQ(Probe(tab).SavedWith.front(), wall);
            }
        }
}

// Pages 0 to 4 and 9 once kept their wall through Clear, and stored into it
// after a project load had freed it.
TEST_F(WallsFrame, ClearSelectsTheFirstTabForgetsTheWallAndClearsEveryPage) {
    auto wall = MakeWall(TWallKind::Panelized);
    Frame->InitDisplay(wall.get());
    Frame->TabControl()->SelectQuietly(6);
    Frame->TabControlChange();
    ResetCounts();
    Frame->Clear();
    EXPECT_EQ(Frame->TabControl()->currentIndex(), 0);
    EXPECT_EQ(Frame->Wall(), nullptr);
    // All ten pages, the tabless page 9 included, are cleared once and hold no wall.
    for (int i = 0; i < kWallPageCount; ++i) {
        EXPECT_EQ(Probe(i).Clears, 1) << i;
        EXPECT_EQ(Probe(i).Wall(), nullptr) << i;
    }
    EXPECT_EQ(TotalSaves(), 0);
}

TEST_F(WallsFrame, PagesFiveToEightPublishTheirKeysAndTheOthersEmptyTheArray) {
    // Each page gets its own key, 0x100 plus its index, so the published array shows which page it
    // came from.
    for (int i = 0; i < kWallPageCount; ++i) Probe(i).Keys = {0x100 + i};
    auto wall = MakeWall(TWallKind::Panelized);
    Frame->InitDisplay(wall.get());
    for (int tab = 0; tab < kWallTabCount; ++tab) {
        SCOPED_TRACE(tab);
        Frame->TabControl()->SelectQuietly(tab);
        Frame->TabControlChange();
        // Tabs 5 to 8 publish their page's key (tab 6 gives {0x106}), and tabs 0 to 4 publish an
        // empty array.
        EXPECT_EQ(Frame->FrameShortCuts(), tab >= 5 ? TShortcutArray{0x100 + tab} : TShortcutArray{});
    }
}

TEST_F(WallsFrame, AfterShowArrivesOnceInitDisplayReturnedWithThePageVisible) {
    auto wall = MakeWall(TWallKind::Panelized);
    Frame->TabControl()->SelectQuietly(6);
    Frame->InitDisplay(wall.get());
    // The probe's InitDisplay queues AfterShow, so nothing has arrived when InitDisplay returns.
    EXPECT_TRUE(Probe(6).AfterShows.empty()) << "posted, not sent";
    ASSERT_TRUE(WaitFor([&] { return !Probe(6).AfterShows.empty(); }));
    EXPECT_EQ(Probe(6).AfterShows, std::vector<bool>{true});
}

// Posted events of a cleared page used to run against a freed wall.
TEST_F(WallsFrame, AfterClearNoPendingAfterShowOrShortcutReachesThePage) {
    auto wall = MakeWall(TWallKind::Panelized);
    Frame->TabControl()->SelectQuietly(6);
    Frame->InitDisplay(wall.get());
    // One shortcut is queued before Clear, and one shortcut plus a stray after-show after it, so
    // events on both sides of Clear are covered.
    QCoreApplication::postEvent(&Probe(6), new TFrameShortcutEvent(0x41, nullptr));
    Frame->Clear();
    QCoreApplication::postEvent(&Probe(6), new TFrameShortcutEvent(0x42, nullptr));
    QCoreApplication::postEvent(&Probe(6), new QEvent(kAfterShowEvent));
    // The second pump also runs anything posted during the first.
    Pump();
    Pump();
    EXPECT_TRUE(Probe(6).AfterShows.empty());
    EXPECT_TRUE(Probe(6).Commands.empty()) << "a page holding no wall drops them";
}

TEST_F(WallsFrame, TwoPanelInfoPostsShowTwoBoxesWithTheirOwnTextsInOrder) {
    std::string text = "Panel 1 was split";
    // The string is changed after the first post, yet the boxes show each text as it was when
    // posted, so each post holds its own copy.
    Probe(6).PostPanelInfo(text);
    text = "Panel 2 was merged";
    Probe(6).PostPanelInfo(text);
    EXPECT_TRUE(Messages.Shown.empty());
    ASSERT_TRUE(WaitFor([&] { return Messages.Shown.size() == 2; }));
    EXPECT_EQ(Messages.Shown[0].Text, "Panel 1 was split");
    EXPECT_EQ(Messages.Shown[1].Text, "Panel 2 was merged");
    for (const TMessage& box : Messages.Shown) {
        EXPECT_EQ(box.Kind, TMsgKind::Information);
        EXPECT_EQ(box.Beep, TBeep::Information);
    }
}

} // namespace walls_frame_test
} // namespace kelto::test
