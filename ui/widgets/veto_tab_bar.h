#pragma once
// A tab bar that asks before the user moves to another tab. QTabBar has no
// "changing" signal, and undoing a change in currentChanged would run the
// change handler first; here the user's paths ask CanChange with the real
// target and change nothing when refused. Code that selects a tab does so
// under a QSignalBlocker and asks nothing.

#include <QTabBar>

#include <functional>

namespace kelto::ui {

class TVetoTabBar : public QTabBar {
public:
    explicit TVetoTabBar(QWidget* parent = nullptr);

    // Asked with the target index before every user change; empty allows.
    std::function<bool(int target)> CanChange;

    // Selects index without raising currentChanged.
    void SelectQuietly(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // True when the move to target may go on (target differs and is allowed).
    bool Ask(int target);
    // Selects target for a user path when allowed.
    void MoveTo(int target);
};

} // namespace kelto::ui
