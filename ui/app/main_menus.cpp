/*
 * Builds every main-window action from the action table, then places those actions in the File,
 * Walls, Settings and Help menus and the wall-tab pop-up. The Edit menu and the pop-up's move
 * items are separate plain items. Every action starts disabled and is found by its table name in
 * the returned map. A caption that differs from the action's own is shown through a proxy item
 * that follows the action.
 */
#include "ui/app/main_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/logic/main_action_table.h"

namespace kelto::ui {

namespace {

// A menu item whose caption differs from its action's: it mirrors the
// action's state and triggers it.
QAction* ProxyItem(QMenu* menu, QAction* action, const QString& caption) {
    QAction* item = menu->addAction(caption);
    // The "Item" suffix keeps the proxy's object name apart from the action's name.
    item->setObjectName(action->objectName() + "Item");
    item->setShortcut(action->shortcut());
    const auto mirror = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    // This copies the action's state once now and again on each change, so the proxy never shows a
    // state the action lacks.
    mirror();
    QObject::connect(action, &QAction::changed, item, mirror);
    // Triggering the proxy runs the action itself, so the action's handlers need no second
    // connection.
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
}

} // namespace

TMainMenus BuildMainMenus(QWidget* owner, QMenuBar* bar) {
    TMainMenus m;
    for (const TActionSpec& spec : MainActionTable()) {
        auto* action = new QAction(QString::fromUtf8(spec.Caption), owner);
        action->setObjectName(spec.Name);
        // An empty shortcut text in the table means no shortcut.
        if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(spec.Shortcut)));
        action->setVisible(!spec.Hidden);
        action->setCheckable(spec.Checkable);
        // Every action starts disabled and stays so until something enables it.
        action->setEnabled(false);
        // A repeated table name would replace the earlier action in the map.
        m.Actions[spec.Name] = action;
    }
    m.Actions["aAbout"]->setToolTip("About");
    // at() throws when a name used below is missing from the table, so a mistyped name fails at
    // start-up.
    const auto a = [&m](const char* name) { return m.Actions.at(name); };

    m.File = bar->addMenu("&File");
    m.File->setObjectName("FileMenu");
    m.File->addActions({a("aNewProject"), a("aOpenProject"), a("aSaveAs"), a("aLoadFrom")});
    m.File->addSeparator();
    m.File->addActions({a("aReport"), a("aExportAutoCad"), a("aExportGSlope"), a("aExportRessa")});
    m.File->addSeparator();
    m.File->addAction(a("aSaveTemplate"));
    m.File->addSeparator();
    m.File->addAction(a("aExit"));

    m.Walls = bar->addMenu("&Walls");
    m.Walls->setObjectName("WallsMenu");
    m.Walls->addActions({a("aNewWall"), a("aRenameWall")});
    m.Walls->addSeparator();
    m.Walls->addAction(a("aDeleteWall"));

    m.Edit = bar->addMenu("&Edit");
    m.Edit->setObjectName("EditMenu");
    // These items are owned by the Edit menu and have no table entry.
    for (const auto& [caption, keys] : {std::pair{"&Copy", "Ctrl+C"}, {"&Paste", "Ctrl+V"}, {"Select All", "Ctrl+A"}}) {
        QAction* item = m.Edit->addAction(caption);
        item->setShortcut(QKeySequence(keys));
        // Nothing handles them until a page gives the menu its own items.
        item->setEnabled(false);
    }

    m.Settings = bar->addMenu("Se&ttings");
    m.Settings->setObjectName("SettingsMenu");
    m.Settings->addAction(a("aEditSoils"));
    // Wall units are shown under another caption than the action's, hence the proxy.
    ProxyItem(m.Settings, a("aEditStones"), "Wall &Units");
    m.Settings->addActions({a("aReinforcements"), a("aConnections"), a("aCriteria")});
    m.Settings->addSeparator();
    m.Settings->addAction(a("aBDF"));
    m.Settings->addSeparator();
    m.Settings->addAction(a("aOptions"));

    m.Help = bar->addMenu("&Help");
    m.Help->setObjectName("HelpMenu");
    m.Help->addAction(a("aHelpAction"));
    m.Help->addSeparator();
    m.Help->addActions({a("aAbout"), a("aTerms"), a("aHistory")});

    // The pop-up is owned by owner, not by the bar, and is shown by whoever holds the returned
    // struct.
    m.WallTabPopup = new QMenu(owner);
    m.WallTabPopup->setObjectName("PopupMenu1");
    m.MoveLeft = m.WallTabPopup->addAction("Move Left");
    m.MoveRight = m.WallTabPopup->addAction("Move Right");
    m.MoveLeft->setEnabled(false);
    m.MoveRight->setEnabled(false);
    m.WallTabPopup->addSeparator();
    m.WallTabPopup->addAction(a("aRenameWall"));
    return m;
}

} // namespace kelto::ui
