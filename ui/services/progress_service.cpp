#include "ui/services/progress_service.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include <vector>

namespace kelto::ui {
namespace {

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
            if (!w || w->windowType() != Qt::Window || w->isModal()) return QObject::eventFilter(watched, event);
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

void TStatusBarProgress::ReleaseHeld() {
    if (FDepth > 0 || !FFilter) return;
    auto* filter = static_cast<TInputSwallower*>(FFilter.get());
    if (qApp) qApp->removeEventFilter(filter);
    std::vector<QPointer<QWidget>> held;
    held.swap(filter->HeldCloses);
    for (const QPointer<QWidget>& w : held)
        if (w)
            QMetaObject::invokeMethod(
                w.data(),
                [w] {
                    if (w) w->close();
                },
                Qt::QueuedConnection);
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
