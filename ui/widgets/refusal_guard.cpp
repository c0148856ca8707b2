#include "ui/widgets/refusal_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariant>

#include <exception>

#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// The text a field of the page had when the focus came to it: what it
// shows of the stored value, while the user types.
constexpr const char* kStartText = "keltoStartText";

} // namespace

TRefusalGuard::TRefusalGuard(QWidget* page) : FPage(page) {
    QObject::connect(qApp, &QApplication::focusChanged, page, [page](QWidget*, QWidget* now) {
        if (auto* edit = qobject_cast<QLineEdit*>(now); edit && page->isAncestorOf(edit))
            edit->setProperty(kStartText, edit->text());
    });
}

std::string TRefusalGuard::ChangeOf(const QWidget* field) const {
    if (field) {
        if (const QVariant named = field->property(kChangeName); named.isValid()) return named.toString().toStdString();
        for (const QLabel* label : FPage->findChildren<QLabel*>())
            if (label->buddy() == field) {
                QString caption = label->text().remove('&').trimmed();
                if (caption.endsWith(':')) caption.chop(1);
                if (!caption.isEmpty()) return caption.toStdString();
            }
        // A push button is an action, not a field: what it stored first is
        // the page's.
        if (const auto* button = qobject_cast<const QAbstractButton*>(field);
            button && !qobject_cast<const QPushButton*>(field)) {
            QString caption = button->text().remove('&').trimmed();
            if (!caption.isEmpty()) return caption.toStdString();
        }
    }
    return FSubject;
}

bool TRefusalGuard::Store(const std::function<bool()>& store, QWidget* field) {
    return StoreShowing(store, field, nullptr);
}

bool TRefusalGuard::Store(const std::function<bool()>& store, QWidget* field, const std::function<void()>& reshow) {
    return StoreShowing(store, field, &reshow);
}

bool TRefusalGuard::StoreShowing(const std::function<bool()>& store, QWidget* field,
                                 const std::function<void()>* reshow) {
    if (FRefusing || FStoring) return false;
    if (!field) field = QApplication::focusWidget();
    return Run(store, field && FPage->isAncestorOf(field) ? field : nullptr, nullptr, reshow);
}

namespace {

TNotDone NotSaved(const std::string& change) { return {"The change to " + change + " was not saved"}; }

} // namespace

bool TRefusalGuard::Attempt(const std::string& change, const std::function<void()>& action) {
    return AttemptShowing(NotSaved(change), action, nullptr);
}

bool TRefusalGuard::Attempt(const std::string& change, const std::function<void()>& action,
                            const std::function<void()>& reshow) {
    return AttemptShowing(NotSaved(change), action, &reshow);
}

bool TRefusalGuard::Attempt(const TNotDone& notDone, const std::function<void()>& action) {
    return AttemptShowing(notDone, action, nullptr);
}

bool TRefusalGuard::Attempt(const TNotDone& notDone, const std::function<void()>& action,
                            const std::function<void()>& reshow) {
    return AttemptShowing(notDone, action, &reshow);
}

bool TRefusalGuard::AttemptShowing(const TNotDone& notDone, const std::function<void()>& action,
                                   const std::function<void()>* reshow) {
    if (FRefusing || FStoring) return false;
    QWidget* field = QApplication::focusWidget();
    return Run(
        [&action] {
            action();
            return true;
        },
        field && FPage->isAncestorOf(field) ? field : nullptr, &notDone, reshow);
}

bool TRefusalGuard::Run(const std::function<bool()>& store, QWidget* field, const TNotDone* notDone,
                        const std::function<void()>* reshow) {
    // The store or the page shown again may free the field (a grid's editor).
    const QPointer<QWidget> back = field;
    bool stored = false;
    std::exception_ptr failure;
    {
        FStoring = true;
        const struct TDone {
            bool& Flag;
            ~TDone() { Flag = false; }
        } done{FStoring};
        try {
            stored = store();
        } catch (const TKeltoWarning&) {
            // A condition the user is only told about: nothing was stored.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (stored) return true;
    if (failure) {
        // Quiet from here: the box takes the focus, and the field it leaves
        // must not try the same store again.
        FRefusing = true;
        const std::string told = notDone ? notDone->Text : NotSaved(ChangeOf(back)).Text;
        if (reshow) {
            if (*reshow) (*reshow)();
        } else if (FReshow) {
            FReshow();
        }
        ShowMessage(NotDoneBox(told, failure));
    } else {
        ShowStartAgain(back);
    }
    Refuse(back);
    return false;
}

void TRefusalGuard::ShowStartAgain(const QPointer<QWidget>& back) {
    // The refused text goes: the field shows the value it holds again, so
    // nothing other than what is stored stays on screen, and leaving the
    // field once more does not ask again.
    if (auto* edit = qobject_cast<QLineEdit*>(back.data())) {
        const QVariant start = edit->property(kStartText);
        if (start.isValid() && start.toString() != edit->text()) {
            // The page's own handlers see no edit: the field shows what it
            // held.
            const QSignalBlocker blocker(edit);
            edit->setText(start.toString());
            edit->setModified(false);
        } else if (!start.isValid()) {
            ShowStoredAgain(edit);
        }
    }
}

void TRefusalGuard::Refuse(const QPointer<QWidget>& back) {
    FRefusing = true;
    // Posted: a focus change under way (Tab, the box closing) finishes
    // first, and the focus-out it causes meets the quiet refusal.
    QTimer::singleShot(0, FPage, [this, back] {
        if (back && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
        FRefusing = false;
    });
}

} // namespace kelto::ui
