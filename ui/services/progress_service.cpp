#include "ui/services/progress_service.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <memory>
#include <vector>

namespace kelto::ui {
namespace {

// How often held input looks whether its command has ended.
constexpr int kSettleCheck = 20;

bool IsHeldInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu: return true;
    // A drag goes on after the wait; a pointer only passing over is nothing
    // the user asked for.
    case QEvent::MouseMove: return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    default: return false;
    }
}

// A copy of what the user did, to be done later, made afresh: a pointer's
// point is shared with the device, which later input moves on. A key goes
// as typed rather than as it came from the window system, so that on its
// way to the focus it is tried as a shortcut first, as it would have been.
std::unique_ptr<QEvent> CopyOf(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                           key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                           key.isAutoRepeat(), key.count(), key.device());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        return std::make_unique<QMouseEvent>(mouse.type(), mouse.position(), mouse.scenePosition(),
                                             mouse.globalPosition(), mouse.button(), mouse.buttons(), mouse.modifiers(),
                                             mouse.pointingDevice());
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        return std::make_unique<QWheelEvent>(wheel.position(), wheel.globalPosition(), wheel.pixelDelta(),
                                             wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(),
                                             wheel.inverted(), wheel.source(), wheel.pointingDevice());
    }
    default: return std::unique_ptr<QEvent>(event.clone());
    }
}

// The widget a pointer's event for a window is over (the window's own
// widget where no child is); null for any other event or target.
QWidget* UnderPointer(QObject* target, const QEvent& event) {
    auto* window = qobject_cast<QWindow*>(target);
    if (!window) return nullptr;
    QPoint at;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: at = static_cast<const QMouseEvent&>(event).position().toPoint(); break;
    case QEvent::Wheel: at = static_cast<const QWheelEvent&>(event).position().toPoint(); break;
    case QEvent::ContextMenu: at = static_cast<const QContextMenuEvent&>(event).pos(); break;
    default: return nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) {
            QWidget* child = top->childAt(at);
            return child ? child : top;
        }
    return nullptr;
}

// The rows of the list, table or tree a held click was over. The view stays
// where it was while the action fills it anew, so the widget under the
// pointer tells nothing: a click on an empty table would select the row the
// action put there.
class TRowsWatch : public QObject {
public:
    explicit TRowsWatch(QAbstractItemView& view) : FView(&view), FModel(view.model()) {
        if (!FModel) return;
        const auto changed = [this] { FChanged = true; };
        QAbstractItemModel* model = FModel.data();
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, changed);
        connect(model, &QAbstractItemModel::columnsInserted, this, changed);
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
    }
    bool Changed() const { return FChanged || !FView || FView->model() != FModel.data(); }

private:
    QPointer<QAbstractItemView> FView;
    QPointer<QAbstractItemModel> FModel;
    bool FChanged = false;
};

// The item view the widget belongs to (its viewport, header or the view
// itself); null outside one.
QAbstractItemView* ViewOf(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view;
    return nullptr;
}

// What the user did during a run or wait, in order: a window's close (no
// event), or a copy of a click, key or menu request with the object it was
// for and, for a pointer's, the widget it was over and, over a view, what
// becomes of its rows.
struct THeld {
    QPointer<QObject> Target;
    std::unique_ptr<QEvent> Event;
    bool Aimed = false;
    QPointer<QWidget> Under;
    std::shared_ptr<TRowsWatch> Rows;
};

// Whether what was held can still be done as the user meant it: a window or
// widget hidden meanwhile, or shut out by a box that is up now, takes no
// click or key, and a click whose widget has gone from under it (a page
// changed by the action), or whose view's rows the action changed, is not
// given to what is there now.
bool Reachable(const THeld& held) {
    QObject* target = held.Target.data();
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* w = qobject_cast<QWidget*>(target))
        return w->isVisible() && (!modal || w->window() == modal || modal->isAncestorOf(w));
    auto* window = qobject_cast<QWindow*>(target);
    if (!window || !window->isVisible() || (modal && window != modal->windowHandle())) return false;
    if (!held.Aimed) return true;
    return held.Under && UnderPointer(target, *held.Event) == held.Under && !(held.Rows && held.Rows->Changed());
}

// Swallows what the user does during a run, and holds it during a wait;
// paints, resizes and timers pass, so the window keeps painting and the list
// recolours as statuses change. A window's close is held, not lost: the run
// is never cut, and the window closes once the command is over. A click or
// key held during a wait is done, in order with the closes, once the action
// is over with its box.
class TInputSwallower : public QObject {
public:
    bool SwallowInput = true;
    // During a wait clicks and keys are held too; a run alone swallows
    // them: nothing clicked during a run of many panels is done after it.
    bool HoldInput = false;
    std::vector<THeld> Held;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            auto* w = qobject_cast<QWidget*>(watched);
            // While the run or wait goes on every window's close is held, a
            // dialog's too: its close may store, and nothing may store
            // inside a wait. Afterwards, while the command ends, only the
            // main windows' are: a dialog then is the command's own box.
            if (!w || !w->isWindow() || (!SwallowInput && (w->windowType() != Qt::Window || w->isModal())))
                return QObject::eventFilter(watched, event);
            bool held = false;
            for (const THeld& h : Held) held = held || (!h.Event && h.Target == w);
            if (!held) Held.push_back({w, nullptr, false, nullptr, nullptr});
            event->ignore();
            return true;
        }
        if (!SwallowInput) return QObject::eventFilter(watched, event);
        if (!HoldInput) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu: return true;
            default: return QObject::eventFilter(watched, event);
            }
        }
        if (IsHeldInput(*event)) {
            // Held where it first arrives: for what the user does, the
            // window, before any widget has seen it, so that nothing of it,
            // a change of focus neither, is done before its time.
            QWidget* under = UnderPointer(watched, *event);
            QAbstractItemView* view = ViewOf(under);
            Held.push_back({watched, CopyOf(*event), under != nullptr, under,
                            view ? std::make_shared<TRowsWatch>(*view) : nullptr});
            return true;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as the widget's own, so the key comes as a key press to
            // be held; when it is let go it is tried as a shortcut again.
            event->accept();
            return true;
        case QEvent::MouseMove:
        case QEvent::Shortcut: return true;
        default: return QObject::eventFilter(watched, event);
        }
    }
};

QStatusBar* MainStatusBar() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w)) return main->statusBar();
    return nullptr;
}

TStatusBarProgress& StatusBarForm() {
    static TStatusBarProgress form;
    return form;
}

} // namespace

void InstallStatusBarProgress() { SetDefaultProgressService(&StatusBarForm()); }

bool ProgressBusy() { return &Progress() == &StatusBarForm() && StatusBarForm().Busy(); }

TStatusBarProgress::TStatusBarProgress() = default;
TStatusBarProgress::~TStatusBarProgress() = default;

void TStatusBarProgress::Begin(const std::string&, int total) {
    if (FDepth++ > 0) return;
    FTotal = total;
    // Held closes wait for this loop; a run begun while a command's closes
    // are still held keeps the loop they wait for.
    const bool holding = FFilter && !static_cast<TInputSwallower*>(FFilter.get())->Held.empty();
    if (!holding) FLoopLevel = QThread::currentThread()->loopLevel();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (!FFilter) FFilter = std::make_unique<TInputSwallower>();
    static_cast<TInputSwallower*>(FFilter.get())->SwallowInput = true;
    if (qApp) qApp->installEventFilter(FFilter.get());
}

void TStatusBarProgress::Step(int k, int panel) {
    if (FDepth == 0) return;
    if (FTotal > 1)
        if (QStatusBar* bar = MainStatusBar()) bar->showMessage(QString::fromStdString(ProgressText(k, panel, FTotal)));
    QCoreApplication::processEvents();
}

void TStatusBarProgress::End() {
    if (FDepth == 0 || --FDepth > 0) return;
    // Input reaches the window again (the closing steps may ask something);
    // a close still waits for the command's end.
    if (FFilter) static_cast<TInputSwallower*>(FFilter.get())->SwallowInput = false;
    if (QStatusBar* bar = MainStatusBar()) bar->clearMessage();
    QApplication::restoreOverrideCursor();
    FTotal = 0;
    if (FScopes == 0) ReleaseHeld();
}

namespace {

// Does what was held during a run or a wait once the command that ran it has
// ended with its boxes: back in the event loop the command started from
// (not one of its boxes'), with no run or wait going on, one at a time, each
// to its end (its own command, wait and box) before the next. Until then,
// and should a held action leave a run or box going, it looks again a
// moment later. What was for an object gone meanwhile is dropped.
void LetGoWhenSettled(std::vector<THeld> held, int loopLevel, int delay = 0) {
    auto rest = std::make_shared<std::vector<THeld>>(std::move(held));
    QTimer::singleShot(delay, qApp, [rest, loopLevel] {
        std::size_t next = 0;
        for (; next < rest->size(); ++next) {
            if (QThread::currentThread()->loopLevel() > loopLevel || StatusBarForm().Busy()) break;
            THeld& h = (*rest)[next];
            if (!h.Target) continue;
            if (!h.Event) {
                if (auto* w = qobject_cast<QWidget*>(h.Target.data())) w->close();
            } else if (Reachable(h)) {
                QCoreApplication::sendEvent(h.Target.data(), h.Event.get());
            }
        }
        if (next == rest->size()) return;
        rest->erase(rest->begin(), rest->begin() + static_cast<std::ptrdiff_t>(next));
        LetGoWhenSettled(std::move(*rest), loopLevel, kSettleCheck);
    });
}

} // namespace

void TStatusBarProgress::ReleaseHeld() {
    if (FDepth > 0 || !FFilter) return;
    auto* filter = static_cast<TInputSwallower*>(FFilter.get());
    if (qApp) qApp->removeEventFilter(filter);
    std::vector<THeld> held;
    held.swap(filter->Held);
    if (!held.empty()) LetGoWhenSettled(std::move(held), FLoopLevel);
}

void TStatusBarProgress::HoldInput(bool hold) {
    if (FFilter) static_cast<TInputSwallower*>(FFilter.get())->HoldInput = hold;
}

std::string LockWaitText(const std::string& what) {
    return "Waiting for another program using the database to finish, so that " + what + "...";
}

void TLockWaitStatus::WaitBegins(const std::string& what) {
    StatusBarForm().Begin({}, 1);
    StatusBarForm().HoldInput(true);
    if (QStatusBar* bar = MainStatusBar()) bar->showMessage(QString::fromStdString(LockWaitText(what)));
    QCoreApplication::processEvents();
}

void TLockWaitStatus::StillWaiting() { QCoreApplication::processEvents(); }

void TLockWaitStatus::WaitEnds() {
    StatusBarForm().HoldInput(false);
    StatusBarForm().End();
}

TCommandScope::TCommandScope() { ++StatusBarForm().Scopes(); }

TCommandScope::~TCommandScope() {
    if (--StatusBarForm().Scopes() == 0) StatusBarForm().ReleaseHeld();
}

} // namespace kelto::ui
