/*
 * Implements the tab bar's user paths: a left click, the Left, Right, Home and End keys and the
 * wheel each pass the real target index to Ask, and the tab changes only when Ask agrees.
 * SelectQuietly is the path for code: it blocks signals so currentChanged never fires.
 */
#include "ui/widgets/veto_tab_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace kelto::ui {

TVetoTabBar::TVetoTabBar(QWidget* parent) : QTabBar(parent) {}

void TVetoTabBar::SelectQuietly(int index) {
    // The blocker restores signal delivery when it goes out of scope, so only this one
    // setCurrentIndex is silent.
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

bool TVetoTabBar::Ask(int target) {
    // Targets out of range, such as -1 from Left on the first tab or count() from Right on the
    // last, and the current tab are refused without asking CanChange.
    if (target < 0 || target >= count() || target == currentIndex()) return false;
    return !CanChange || CanChange(target);
}

void TVetoTabBar::MoveTo(int target) {
    if (Ask(target)) setCurrentIndex(target);
}

void TVetoTabBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects a tab: the pop-up acts on the selected one.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int target = tabAt(event->position().toPoint());
    // A click on empty space or on the selected tab changes nothing, so QTabBar handles it
    // unasked.
    if (target < 0 || target == currentIndex()) {
        QTabBar::mousePressEvent(event);
        return;
    }
    if (Ask(target)) QTabBar::mousePressEvent(event);
}

void TVetoTabBar::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QTabBar::keyPressEvent(event);
        return;
    }
    const int current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Left: MoveTo(current - 1); break;
    case Qt::Key_Right: MoveTo(current + 1); break;
    case Qt::Key_Home: MoveTo(0); break;
    case Qt::Key_End: MoveTo(count() - 1); break;
    default: QTabBar::keyPressEvent(event); return;
    }
    event->accept();
}

void TVetoTabBar::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Vertical scrolling is used first, and a horizontal-only wheel still moves. A positive step
    // moves to the tab before, a negative one to the tab after, one tab per event whatever the
    // delta's size.
    const int step = delta.y() != 0 ? delta.y() : delta.x();
    if (step != 0) MoveTo(currentIndex() + (step > 0 ? -1 : 1));
    // The event is accepted even when the move is refused or at the end, so it does not reach the
    // parent.
    event->accept();
}

} // namespace kelto::ui
