/*
 * Turns Qt key events into shortcut codes and sends them where they belong. The router filters
 * events of widgets in the main window. A key whose code is in the current wall page's shortcut
 * list is posted to that page, unless a focused text field keeps it for editing. Any other key
 * that matches an enabled Edit-menu item triggers that item. ShortcutCode and TextFieldKeeps share
 * one encoding: the key number sits in the low byte and the modifier flags sit above it.
 */
#include "ui/app/key_router.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

#include "ui/app/srw_main.h"
#include "ui/logic/key_codes.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto::ui {

namespace {

constexpr int kBackspace = 0x08;

// Returns 0 for keys the page encoding has no number for, and ShortcutCode then drops them.
int VirtualKey(int key, Qt::KeyboardModifiers modifiers) {
    // Qt's codes for letters and digits already equal the virtual-key numbers, so they pass
    // through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    // F1 to F12 are consecutive in both numberings, so F5 maps to vk::F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vk::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_End: return vk::End;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    case Qt::Key_Backspace: return kBackspace;
    // Qt reports the shifted symbol of the quote key.
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vk::Quote;
    // Only the keypad plus and minus have codes; the main-row keys give 0.
    case Qt::Key_Plus: return (modifiers & Qt::KeypadModifier) ? vk::Add : 0;
    case Qt::Key_Minus: return (modifiers & Qt::KeypadModifier) ? vk::Subtract : 0;
    default: return 0;
    }
}

// An editable combo box counts as a text field because it has a line edit; a read-only one does
// not.
bool IsTextField(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

} // namespace

// Each modifier adds its flag to the key number, so Ctrl+Shift+Left gives vk::Left + kShiftFlag +
// kCtrlFlag.
int ShortcutCode(int key, Qt::KeyboardModifiers modifiers) {
    const int vkey = VirtualKey(key, modifiers);
    if (vkey == 0) return 0;
    int code = vkey;
    if (modifiers & Qt::ShiftModifier) code += kShiftFlag;
    if (modifiers & Qt::ControlModifier) code += kCtrlFlag;
    if (modifiers & Qt::AltModifier) code += kAltFlag;
    return code;
}

bool TextFieldKeeps(const QWidget* focus, int code) {
    if (!IsTextField(focus)) return false;
    // This splits the code back into key and modifiers; it relies on the flags lying above the low
    // byte. For Ctrl+C, key is 'C' and mods is kCtrlFlag, so the field keeps it.
    const int key = code & 0xFF;
    const int mods = code & ~0xFF;
    const bool arrow = key >= vk::Left && key <= vk::Down;
    // Arrows only count with Ctrl, Shift or both; a bare arrow or one with Alt goes to the page.
    if (arrow && (mods == kCtrlFlag || mods == kShiftFlag || mods == (kCtrlFlag | kShiftFlag))) return true;
    if (mods == kCtrlFlag && (key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == vk::Insert ||
                              key == vk::Delete || key == kBackspace))
        return true;
    if (mods == kShiftFlag && (key == vk::Delete || key == vk::Insert)) return true;
    return false;
}

TKeyRouter::TKeyRouter(TSRWMain& main) : QObject(&main), FMain(main) {}

bool TKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before KeyPress, and both are handled so a listed key never
    // reaches a QAction.
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys aimed at other top-level windows are left alone.
    if (!widget || widget->window() != &FMain) return false;
    // Pop-up menus and modal dialogs keep their own keys.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    const int code = ShortcutCode(key->key(), key->modifiers());
    TWallsFrame* editor = FMain.WallsFrame();
    if (code != 0 && editor && FMain.WallEditorShown() && editor->CurrentFrame()) {
        const TShortcutArray& keys = editor->FrameShortCuts();
        if (std::find(keys.begin(), keys.end(), code) != keys.end() &&
            !TextFieldKeeps(QApplication::focusWidget(), code)) {
            // Accepting the override keeps every QAction from firing.
            event->accept();
            // The code is posted only on the KeyPress, so the page gets one event per key press.
            // Posting rather than sending delivers it after the key event is done.
            if (type == QEvent::KeyPress)
                QCoreApplication::postEvent(editor->CurrentFrame(), new TFrameShortcutEvent(code, nullptr));
            return true;
        }
    }

    // Text fields keep their editing keys from the Edit-menu copies too.
    if (code != 0 && TextFieldKeeps(QApplication::focusWidget(), code)) return false;
    // The Edit items hold shortcuts that collide, so Qt fires none of them; the match is made here
    // instead.
    const QKeySequence sequence(key->keyCombination());
    for (QAction* action : FMain.EditMenu()->actions()) {
        if (action->isSeparator() || !action->isEnabled() || action->shortcut() != sequence) continue;
        event->accept();
        // The item is triggered on the override alone; the KeyPress that follows is only accepted
        // and swallowed, so the item fires once.
        if (type == QEvent::ShortcutOverride) action->trigger();
        return true;
    }
    return false;
}

} // namespace kelto::ui
