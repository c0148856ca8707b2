#include "ui/services/progress_service.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QStatusBar>

namespace kelto::ui {
namespace {

// Swallows what the user does during a run; paints, resizes and timers pass,
// so the window keeps painting and the list recolours as statuses change.
class TInputSwallower : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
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

IProgressService* GInstalled = nullptr;

} // namespace

std::string ProgressText(int k, int panel, int total) {
    return "Panel " + std::to_string(panel) + " (" + std::to_string(k) + " of " + std::to_string(total) + ")";
}

IProgressService& Progress() { return GInstalled ? *GInstalled : StatusBarForm(); }

IProgressService* SetProgressService(IProgressService* service) {
    IProgressService* old = GInstalled;
    GInstalled = service;
    return old;
}

bool ProgressBusy() { return !GInstalled && StatusBarForm().Busy(); }

TStatusBarProgress::TStatusBarProgress() = default;
TStatusBarProgress::~TStatusBarProgress() = default;

void TStatusBarProgress::Begin(const std::string&, int total) {
    if (FDepth++ > 0) return;
    FTotal = total;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (!FFilter) FFilter = std::make_unique<TInputSwallower>();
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
    if (qApp && FFilter) qApp->removeEventFilter(FFilter.get());
    if (QStatusBar* bar = MainStatusBar()) bar->clearMessage();
    QApplication::restoreOverrideCursor();
    FTotal = 0;
}

} // namespace kelto::ui
