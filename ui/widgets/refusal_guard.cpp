#include "ui/widgets/refusal_guard.h"

#include <QApplication>
#include <QTimer>

namespace kelto::ui {

bool TRefusalGuard::Store(const std::function<bool()>& store, QWidget* field) {
    if (FRefusing || FStoring) return false;
    if (!field) field = QApplication::focusWidget();
    QPointer<QWidget> back = field && FPage->isAncestorOf(field) ? field : nullptr;
    bool stored = false;
    {
        FStoring = true;
        const struct TDone {
            bool& Flag;
            ~TDone() { Flag = false; }
        } done{FStoring};
        stored = store();
    }
    if (stored) return true;
    FRefusing = true;
    // Posted: a focus change under way (Tab, the box closing) finishes
    // first, and the focus-out it causes meets the quiet refusal.
    QTimer::singleShot(0, FPage, [this, back] {
        if (back && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
        FRefusing = false;
    });
    return false;
}

} // namespace kelto::ui
