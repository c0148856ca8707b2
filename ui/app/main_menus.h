#pragma once
// Builds the main window's actions from the action table and the menus
// that show them; the window only assembles the results.

#include <QString>

#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kelto::ui {

struct TMainMenus {
    std::map<std::string, QAction*> Actions;
    QMenu* File = nullptr;
    QMenu* Walls = nullptr;
    QMenu* Edit = nullptr;
    QMenu* Settings = nullptr;
    QMenu* Help = nullptr;
    // The wall-tab pop-up: "Move Left", "Move Right", -, Rename Wall.
    QMenu* WallTabPopup = nullptr;
    QAction* MoveLeft = nullptr;
    QAction* MoveRight = nullptr;
};

// Actions owned by owner, menus added to bar.
TMainMenus BuildMainMenus(QWidget* owner, QMenuBar* bar);

} // namespace kelto::ui
