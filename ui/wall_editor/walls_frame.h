#pragma once
// The wall editor: nine tabs over the ten wall pages, a guard that refuses
// a page whose prerequisites are missing and saves the page that is left,
// and the shortcut keys of the page shown for the main window to route.

#include <QWidget>

#include <array>
#include <functional>

#include "domain/support/srw_const.h"
#include "ui/logic/wall_tab_rules.h"

class QStackedWidget;

namespace kelto {
class TWall;
}

namespace kelto::ui {

class TVetoTabBar;
class TWallPage;

class TWallsFrame : public QWidget {
public:
    // Makes page index (0..9) with the given parent.
    using TPageFactory = std::function<TWallPage*(int index, QWidget* parent)>;

    // factory makes the page at each index (the program's: MakeWallPage).
    TWallsFrame(QWidget* parent, const TPageFactory& factory);

    // Shows awall (also as the global current wall) on the selected tab.
    void InitDisplay(TWall* awall);
    // Saves the page of the selected tab; pages 7 to 9 only for a given wall
    // with a panel (true otherwise).
    bool Save(TWall* awall);
    // Selects tab 0, forgets the wall, clears every page and leaves no page
    // shown: the Edit menu and the keys are emptied.
    void Clear();
    // The catalogue lists were changed or read again: every page lets go of
    // the rows it listed, and the page shown (shown: the editor is on
    // screen) lists them afresh.
    void CatalogueChanged(bool shown);
    // The change step: shows the page of the selected tab.
    void TabControlChange();

    TWall* Wall() const { return FWall; }
    TWallPage* CurrentFrame() const { return FCurrentFrame; }
    const TShortcutArray& FrameShortCuts() const { return FFrameShortCuts; }
    TWallPage* Page(int index) const { return FPages.at(static_cast<std::size_t>(index)); }
    TVetoTabBar* TabControl() const { return FTabs; }

    // Empties the main window's Edit menu on every page change.
    std::function<void()> ClearEditMenu;

private:
    // The guard: true when the move to target may go on; saves the page left.
    bool TabControlChanging(int target);

    TWall* FWall = nullptr;
    std::array<TWallPage*, kWallPageCount> FPages{};
    TWallPage* FCurrentFrame = nullptr;
    TShortcutArray FFrameShortCuts;
    TVetoTabBar* FTabs = nullptr;
    QStackedWidget* FHost = nullptr;
    QWidget* FNoPage = nullptr;
};

// The pages the main window's editor is made with; empty: the program's own.
inline TWallsFrame::TPageFactory WallPageFactory;

} // namespace kelto::ui
