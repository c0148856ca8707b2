#pragma once
// Routes the wall page's shortcut keys: a key whose code the shown page
// lists is taken from Qt's shortcut handling and posted to the page, after
// the key event. Keys an Edit-menu copy holds are triggered here too, since
// Qt fires neither of two shortcuts that collide with each other.

#include <QObject>

#include <Qt>

class QWidget;

namespace kelto::ui {

class TSRWMain;

// The page shortcut code of a key with its modifiers: the virtual-key
// number plus Shift 0x2000, Ctrl 0x4000, Alt 0x8000; 0 for a key that has
// none (bare Shift, Ctrl or Alt among them).
int ShortcutCode(int key, Qt::KeyboardModifiers modifiers);

// True when a focused text field keeps code for editing although the page
// lists it (word moves, selection, clipboard and word deletion).
bool TextFieldKeeps(const QWidget* focus, int code);

class TKeyRouter : public QObject {
public:
    explicit TKeyRouter(TSRWMain& main);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSRWMain& FMain;
};

} // namespace kelto::ui
