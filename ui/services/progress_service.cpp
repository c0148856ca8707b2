#include "ui/services/progress_service.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace kelto::ui {
namespace {

// How often held closes look whether their command has ended.
constexpr int kSettleCheck = 20;

// Swallows what the user does during a run; paints, resizes and timers pass,
// so the window keeps painting and the list recolours as statuses change. A
// window's close is held, not lost: the run is never cut, and the window
// closes once the command is over.
class TInputSwallower : public QObject {
public:
    bool SwallowInput = true;
    std::vector<QPointer<QWidget>> HeldCloses;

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
            for (const auto& p : HeldCloses) held = held || p == w;
            if (!held) HeldCloses.emplace_back(w);
            event->ignore();
            return true;
        }
        if (!SwallowInput) return QObject::eventFilter(watched, event);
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
    const bool holding = FFilter && !static_cast<TInputSwallower*>(FFilter.get())->HeldCloses.empty();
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

// Carries out closes held during a run or a wait once the command that ran
// it has ended with its boxes: back in the event loop the command started
// from (not one of its boxes'), with no run or wait going on. Until then it
// looks again a moment later.
void CloseWhenSettled(std::vector<QPointer<QWidget>> held, int loopLevel, int delay = 0) {
    QTimer::singleShot(delay, qApp, [held = std::move(held), loopLevel]() mutable {
        if (QThread::currentThread()->loopLevel() > loopLevel || StatusBarForm().Busy()) {
            CloseWhenSettled(std::move(held), loopLevel, kSettleCheck);
            return;
        }
        for (const QPointer<QWidget>& w : held)
            if (w) w->close();
    });
}

} // namespace

void TStatusBarProgress::ReleaseHeld() {
    if (FDepth > 0 || !FFilter) return;
    auto* filter = static_cast<TInputSwallower*>(FFilter.get());
    if (qApp) qApp->removeEventFilter(filter);
    std::vector<QPointer<QWidget>> held;
    held.swap(filter->HeldCloses);
    if (!held.empty()) CloseWhenSettled(std::move(held), FLoopLevel);
}

std::string LockWaitText(const std::string& what) {
    return "Waiting for another program using the database to finish, so that " + what + "...";
}

void TLockWaitStatus::WaitBegins(const std::string& what) {
    StatusBarForm().Begin({}, 1);
    if (QStatusBar* bar = MainStatusBar()) bar->showMessage(QString::fromStdString(LockWaitText(what)));
    QCoreApplication::processEvents();
}

void TLockWaitStatus::StillWaiting() { QCoreApplication::processEvents(); }

void TLockWaitStatus::WaitEnds() { StatusBarForm().End(); }

TCommandScope::TCommandScope() { ++StatusBarForm().Scopes(); }

TCommandScope::~TCommandScope() {
    if (--StatusBarForm().Scopes() == 0) StatusBarForm().ReleaseHeld();
}

} // namespace kelto::ui
