#pragma once
// A main window, frame included, within the available area of its screen.
// The frame is the window manager's: it may put it round the window only
// after the window is shown, and until then the window reports none. The
// available area is the window manager's too: until it has published it,
// the screen reports none, and the whole screen stands for it. So the fit
// is taken again whenever the frame or the area differs from the one the
// last fit was taken with, however late either arrives, as long as nobody
// else has sized the window to a size that fits (once the user has, the fit
// is left alone).

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>
#include <vector>

class QScreen;
class QWidget;

namespace kelto::ui {

// The frame the window reports now: frame geometry less geometry.
QMargins ReportedFrame(const QWidget& window);

// The room a screen offers a window: its available area, invalid while the
// window manager has not published it, and the whole screen.
struct TScreenRoom {
    QRect Available;
    QRect Whole;
};

// The room of the screen the window is on.
TScreenRoom ReportedRoom(const QWidget& window);

class TFrameFit : public QObject {
public:
    using TWantedSize = std::function<QSize()>;
    using TFrameReader = std::function<QMargins(const QWidget&)>;
    using TRoomReader = std::function<TScreenRoom(const QWidget&)>;

    // wanted: the client size the window asks for where the screen has
    // room. frame and room: how the window's frame and its screen's room
    // are read (ReportedFrame and ReportedRoom unless a test says
    // otherwise). Watches the window's events and its screen from now on.
    TFrameFit(QWidget& window, TWantedSize wanted, TFrameReader frame = {}, TRoomReader room = {});

    // Fits the window into its screen's room and centres it there: the
    // client keeps the wanted size where the room allows, less where it
    // does not. While the window reports no frame, a title bar and thin
    // borders are assumed, as most desktops draw them. A screen that reports no size at all leaves the window as
    // it is until it does.
    void Fit();
    // The frame and the room the last fit was taken with.
    QMargins FittedFrame() const { return FFrame; }
    QRect FittedRoom() const { return FRoom; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins EstimatedFrame() const;
    // The room a fit is taken in: the available area, else the whole
    // screen; invalid when the screen reports neither.
    QRect Room() const;
    // Follows the window's screen: a change of its room refits.
    void WatchScreen(QScreen* screen);
    void ScreenChanged();
    void LookForFrame();

    QWidget& FWindow;
    TWantedSize FWanted;
    TFrameReader FReader;
    TRoomReader FRoomReader;
    // The frame the window reported at the last fit (none yet: null), and
    // the frame that fit counted.
    QMargins FReported;
    QMargins FFrame;
    QRect FRoom;
    // The sizes the fits asked for; any other means someone else sized it.
    std::vector<QSize> FAskedSizes;
    // Until the user sizes the window.
    bool FActive = false;
    // Inside Fit: the events it causes are its own.
    bool FFitting = false;
    QScreen* FScreen = nullptr;
    QMetaObject::Connection FAvailableChanged, FGeometryChanged, FScreenChanged;
    // Shown without a frame: how often the frame is looked for, ms, and for
    // how many looks at most. A desktop with no window manager never gives
    // one, and a window at rest must not keep waking the processor.
    static constexpr int kFrameLookInterval = 200;
    static constexpr int kFrameLooks = 50;
    int FLooksLeft = 0;
    QTimer FLookForFrame;
};

} // namespace kelto::ui
