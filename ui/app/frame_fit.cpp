#include "ui/app/frame_fit.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kelto::ui {

QMargins ReportedFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

TFrameFit::TFrameFit(QWidget& window, TWantedSize wanted, TFrameReader frame)
    : QObject(&window), FWindow(window), FWanted(std::move(wanted)), FReader(std::move(frame)) {
    if (!FReader) FReader = ReportedFrame;
    window.installEventFilter(this);
}

QMargins TFrameFit::EstimatedFrame() const {
    const QStyle* style = FWindow.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &FWindow);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &FWindow) + border, border, border};
}

void TFrameFit::Fit() {
    QMargins frame = FReader(FWindow);
    if (frame.isNull() && !FWindow.isVisible()) frame = EstimatedFrame();
    const QScreen* shown = FWindow.screen();
    const QRect room = shown ? shown->availableGeometry() : QRect();
    QSize size = FWanted();
    if (room.isValid())
        size = size.boundedTo(
            QSize(room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom()));
    FFrame = frame;
    FFitted = true;
    FFitting = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FFitting};
    FAskedSizes.push_back(size);
    if (!room.isValid()) {
        FWindow.resize(size);
        FAskedSizes.push_back(FWindow.size());
        return;
    }
    // The client's own place, so the window manager puts its frame round it
    // where the frame was counted.
    const int outerW = size.width() + frame.left() + frame.right();
    const int outerH = size.height() + frame.top() + frame.bottom();
    const QPoint client(room.x() + std::max(0, (room.width() - outerW) / 2) + frame.left(),
                        room.y() + std::max(0, (room.height() - outerH) / 2) + frame.top());
    FWindow.setGeometry(QRect(client, size));
    // A minimum size may have kept it larger.
    FAskedSizes.push_back(FWindow.size());
}

bool TFrameFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &FWindow || !FFitted || FFitting) return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate: break;
    default: return false;
    }
    if (!FWindow.isVisible() || (FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return false;
    // The window system may confirm an earlier fit's size after a later
    // fit asked for another: any size a fit asked for is still the fit's.
    if (std::find(FAskedSizes.begin(), FAskedSizes.end(), FWindow.size()) == FAskedSizes.end()) {
        // Sized by someone else: theirs from now on.
        FFitted = false;
        return false;
    }
    if (FReader(FWindow) != FFrame) Fit();
    return false;
}

} // namespace kelto::ui
