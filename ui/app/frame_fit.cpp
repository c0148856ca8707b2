#include "ui/app/frame_fit.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kelto::ui {

QMargins ReportedFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // Read while the window manager builds its frame, the frame may still
    // be a pixel wide round a whole window: no frame known yet.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return {};
    return frame;
}

TScreenRoom ReportedRoom(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return {};
    return {screen->availableGeometry(), screen->geometry()};
}

TFrameFit::TFrameFit(QWidget& window, TWantedSize wanted, TFrameReader frame, TRoomReader room)
    : QObject(&window), FWindow(window), FWanted(std::move(wanted)), FReader(std::move(frame)),
      FRoomReader(std::move(room)) {
    if (!FReader) FReader = ReportedFrame;
    if (!FRoomReader) FRoomReader = ReportedRoom;
    window.installEventFilter(this);
    WatchScreen(window.screen());
    // A frame the window manager adds after the show may come with no
    // event of the window's own: until one is known, it is looked for.
    FLookForFrame.setInterval(kFrameLookInterval);
    connect(&FLookForFrame, &QTimer::timeout, this, [this] { LookForFrame(); });
}

void TFrameFit::LookForFrame() {
    if (!FActive || !FWindow.isVisible() || --FLooksLeft < 0) {
        FLookForFrame.stop();
        return;
    }
    if (FFitting || (FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    if (FReader(FWindow) != FReported || Room() != FRoom) Fit();
    if (!FReported.isNull()) FLookForFrame.stop();
}

QMargins TFrameFit::EstimatedFrame() const {
    const QStyle* style = FWindow.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &FWindow);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &FWindow) + border, border, border};
}

QRect TFrameFit::Room() const {
    const TScreenRoom room = FRoomReader(FWindow);
    // The whole screen stands for the area the window manager has not
    // published yet: a window sized to its wanted size alone would stand
    // off the screen's edge.
    return room.Available.isValid() ? room.Available : room.Whole;
}

void TFrameFit::WatchScreen(QScreen* screen) {
    if (screen == FScreen) return;
    disconnect(FAvailableChanged);
    disconnect(FGeometryChanged);
    FScreen = screen;
    if (!screen) return;
    FAvailableChanged = connect(screen, &QScreen::availableGeometryChanged, this, [this] { ScreenChanged(); });
    FGeometryChanged = connect(screen, &QScreen::geometryChanged, this, [this] { ScreenChanged(); });
}

void TFrameFit::ScreenChanged() {
    if (!FActive || FFitting) return;
    if (FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (Room() != FRoom) Fit();
}

void TFrameFit::Fit() {
    WatchScreen(FWindow.screen());
    const QRect room = Room();
    FActive = true;
    // Nothing to fit into yet: the screen's room will come with a change.
    if (!room.isValid()) return;
    FReported = FReader(FWindow);
    // Until the window reports its frame, shown or not, the frame most
    // desktops draw stands for it: a window fitted without one would put
    // its title bar above the screen once the frame comes.
    const QMargins frame = FReported.isNull() ? EstimatedFrame() : FReported;
    const QSize size = FWanted().boundedTo(
        QSize(room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom()));
    FFrame = frame;
    FRoom = room;
    FFitting = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FFitting};
    FAskedSizes.push_back(size);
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
    if (watched != &FWindow || !FActive || FFitting) return false;
    switch (event->type()) {
    case QEvent::Show:
        if (FReader(FWindow).isNull()) {
            FLooksLeft = kFrameLooks;
            FLookForFrame.start();
        }
        // The window has its platform window now: follow it to another
        // screen.
        if (QWindow* handle = FWindow.windowHandle(); handle && !FScreenChanged)
            FScreenChanged = connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
                WatchScreen(screen);
                ScreenChanged();
            });
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate: break;
    default: return false;
    }
    if (!FWindow.isVisible() || (FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return false;
    const QRect room = Room();
    // Until the screen tells its size, nothing is fitted or given up.
    if (!room.isValid()) return false;
    const QMargins frame = FReader(FWindow);
    // The window system may confirm an earlier fit's size after a later
    // fit asked for another: any size a fit asked for is still the fit's.
    if (std::find(FAskedSizes.begin(), FAskedSizes.end(), FWindow.size()) == FAskedSizes.end()) {
        // Sized by someone else. Larger than the room, it is no one's choice
        // (a size given before the room or the frame was known): fitted
        // again. Within the room, once the window has its frame, it is the
        // user's from now on; before, the user cannot have sized it.
        const QSize outer = FWindow.size().grownBy(frame.isNull() ? EstimatedFrame() : frame);
        if (outer.width() > room.width() || outer.height() > room.height()) {
            Fit();
            return false;
        }
        if (!frame.isNull()) {
            FActive = false;
            return false;
        }
    }
    if (frame != FReported || room != FRoom) Fit();
    return false;
}

} // namespace kelto::ui
