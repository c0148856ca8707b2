#include "ui/widgets/refusal_guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <exception>

#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// The text a field of the page settled at: what the page last put in it,
// or what a store of it last stored or kept. Typing differs from it.
constexpr const char* kSettledText = "keltoSettledText";
constexpr const char* kWatched = "keltoSettleWatched";
constexpr const char* kOutOfRange = "keltoOutOfRange";
constexpr const char* kToolTipBefore = "keltoToolTipBefore";

bool TypedText(const QLineEdit* edit) {
    if (edit->isReadOnly() || !edit->isModified()) return false;
    const QVariant settled = edit->property(kSettledText);
    return !settled.isValid() || settled.toString() != edit->text();
}

// Escape in a field that holds typing puts back the text it settled at, as
// if nothing had been typed: leaving the field then stores nothing. Without
// typing, Escape goes on to whatever else takes it.
class TEscapeAbandons : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || !TypedText(edit)) return false;
        event->accept();
        if (event->type() == QEvent::ShortcutOverride) return true;
        const QString settled = edit->property(kSettledText).toString();
        edit->setText(settled);
        edit->setModified(false);
        // What follows the field's text (a drawing, a computed value, an
        // enabled offset) follows it back.
        emit edit->textEdited(settled);
        return true;
    }
};

const char* const kStoredOutOfRangeNote =
    "\nThe stored value is shown as stored and is refused by the analysis: type a value over it.";

} // namespace

TRefusalGuard::TRefusalGuard(QWidget* page) : FPage(page) {
    // Escape abandons typing on a page; a dialog's Escape stays its own.
    QObject* escape = qobject_cast<QDialog*>(page) ? nullptr : new TEscapeAbandons(page);
    QObject::connect(qApp, &QApplication::focusChanged, page, [page, escape](QWidget*, QWidget* now) {
        auto* edit = qobject_cast<QLineEdit*>(now);
        if (!edit || !page->isAncestorOf(edit)) return;
        if (!edit->property(kWatched).isValid()) {
            edit->setProperty(kWatched, true);
            // A text the page puts in the field (filled again, shown as
            // stored, rounded) is its settled text; typing is not.
            QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
                if (!edit->isModified()) edit->setProperty(kSettledText, text);
            });
            // A grid's cell editor keeps its own Escape: it closes the editor
            // and drops what was typed.
            bool inGrid = false;
            for (QWidget* w = edit->parentWidget(); w && w != page && !inGrid; w = w->parentWidget())
                inGrid = qobject_cast<QAbstractItemView*>(w) != nullptr;
            if (escape && !inGrid) edit->installEventFilter(escape);
        }
        // Typing the focus left behind (another window took it) stays
        // typing.
        if (!edit->isModified() || !edit->property(kSettledText).isValid())
            edit->setProperty(kSettledText, edit->text());
    });
}

bool TRefusalGuard::Typed(const QWidget* field) const {
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    return edit && FPage->isAncestorOf(edit) && TypedText(edit);
}

bool TRefusalGuard::AnyTyped() const {
    const QList<QLineEdit*> edits = FPage->findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const QLineEdit* edit) { return TypedText(edit); });
}

void TRefusalGuard::Settle(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->setProperty(kSettledText, edit->text());
}

void MarkOutOfRange(QWidget* field, const std::optional<std::string>& refusal) {
    if (!field) return;
    if (refusal) {
        if (!MarkedOutOfRange(field)) {
            field->setProperty(kOutOfRange, true);
            field->setProperty(kToolTipBefore, field->toolTip());
        }
        field->setToolTip(QString::fromStdString(StoredOutOfRangeTip(*refusal)));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, Qt::red);
        field->setPalette(palette);
    } else if (MarkedOutOfRange(field)) {
        field->setProperty(kOutOfRange, QVariant());
        field->setToolTip(field->property(kToolTipBefore).toString());
        field->setProperty(kToolTipBefore, QVariant());
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
        field->setPalette(palette);
    }
}

std::string StoredOutOfRangeTip(const std::string& refusal) { return refusal + kStoredOutOfRangeNote; }

bool MarkedOutOfRange(const QWidget* field) { return field && field->property(kOutOfRange).toBool(); }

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
    // What a store of the field stored, or what a failure kept or read back
    // for it, is its settled text: leaving it again has nothing to store.
    if (stored) {
        if (!notDone) Settle(back);
        return true;
    }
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
        if (!notDone) Settle(back);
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
        const QVariant start = edit->property(kSettledText);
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
