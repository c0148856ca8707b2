#pragma once
// A page that stores its fields when one loses the focus meets a refused
// value several times in one attempt: the box itself takes the focus, Tab
// has already moved it on, and a tab change saves too. The guard lets the
// first store of an attempt speak, answers the others with a quiet refusal,
// and gives the focus back to the field the user was typing in, so that
// no keystroke lands in another field.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kelto::ui {

class TRefusalGuard {
public:
    explicit TRefusalGuard(QWidget* page) : FPage(page) {}

    // Runs store unless this attempt was refused already or a store is
    // still running (false then, without running it: the box a store raises
    // takes the focus, and the focus-out that sends comes back here). On a
    // refusal the focus returns to field, or to the page's focused field
    // when none is given, once the events of this attempt are handled.
    bool Store(const std::function<bool()>& store, QWidget* field = nullptr);
    // True from a refusal until the focus is back on its field.
    bool Refusing() const { return FRefusing; }

private:
    QWidget* FPage;
    bool FStoring = false;
    bool FRefusing = false;
};

} // namespace kelto::ui
