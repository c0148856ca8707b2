#pragma once
// A main window, frame included, within the available area of its screen.
// The frame is the window manager's: it may put it round the window only
// after the window is shown, and until then the window reports none. So the
// fit is taken again whenever the frame the window reports differs from the
// one the last fit was taken with, as long as the window keeps the size that
// fit gave it (once anyone else sizes it, the fit is left alone).

#include <QMargins>
#include <QObject>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace kelto::ui {

// The frame the window reports now: frame geometry less geometry.
QMargins ReportedFrame(const QWidget& window);

class TFrameFit : public QObject {
public:
    using TWantedSize = std::function<QSize()>;
    using TFrameReader = std::function<QMargins(const QWidget&)>;

    // wanted: the client size the window asks for where the screen has
    // room. frame: how the window's frame is read (ReportedFrame unless a
    // test says otherwise). Watches the window's events from now on.
    TFrameFit(QWidget& window, TWantedSize wanted, TFrameReader frame = {});

    // Fits and centres the window now: the client keeps the wanted size
    // where the screen has room, less where it has not. Before the window
    // is on screen and while it reports no frame, a title bar and thin
    // borders are assumed, as most desktops draw them.
    void Fit();
    // The frame the last fit was taken with.
    QMargins FittedFrame() const { return FFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins EstimatedFrame() const;

    QWidget& FWindow;
    TWantedSize FWanted;
    TFrameReader FReader;
    QMargins FFrame;
    // The sizes the fits asked for; any other means someone else sized it.
    std::vector<QSize> FAskedSizes;
    bool FFitted = false;
    // Inside Fit: the events it causes are its own.
    bool FFitting = false;
};

} // namespace kelto::ui
