// The main window's fit to its screen when the window manager puts the
// frame round the window only after it is shown, as openbox does under X:
// a window whose frame is reported late, on a screen whose available area
// is published late.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QWidget>

#include "tests/ui/support/ui_fixture.h"
#include "ui/app/frame_fit.h"

namespace kelto::test {
namespace frame_fit_test {

class FrameFitTest : public TUiTest {
protected:
    // The window system tells of a new frame with a move of the window.
    static void FrameArrives(QWidget& window) {
        QMoveEvent moved(window.pos(), window.pos());
        QCoreApplication::sendEvent(&window, &moved);
    }
};

// The screen is 1024 x 768 and the window asks for a client of 1024 x 800.
TEST_F(FrameFitTest, AFrameReportedAfterTheShowIsFittedAgainUntilTheWindowIsSizedByHand) {
    QScreen* small = SmallScreen();
    ASSERT_NE(small, nullptr);
    const QRect room = small->availableGeometry();
    QWidget window;
    window.setScreen(small);
    QMargins reported; // none until the window manager adds its frame
    ui::TFrameFit fit(
        window, [] { return QSize(1024, 800); }, [&](const QWidget&) { return reported; });

    fit.Fit();
    EXPECT_FALSE(fit.FittedFrame().isNull()) << "before the show a frame is assumed";
    EXPECT_LT(window.height(), room.height());

    // Shown, still without a frame: the frame assumed stays, as one will
    // come.
    window.show();
    Pump();
    const QMargins assumed = fit.FittedFrame();
    EXPECT_FALSE(assumed.isNull());
    EXPECT_EQ(window.size(), room.marginsRemoved(assumed).size());

    // The frame arrives after the show: a title bar of 30 and borders of 4.
    // The window with it is the room, its title bar on the screen.
    reported = QMargins(4, 30, 4, 4);
    FrameArrives(window);
    Pump();
    EXPECT_EQ(fit.FittedFrame(), reported);
    EXPECT_EQ(window.geometry(), room.marginsRemoved(reported));
    EXPECT_GE(window.geometry().top() - reported.top(), room.top()) << "the title bar is on screen";

    // Sized by hand: a later change of frame leaves the window alone.
    window.resize(700, 500);
    Pump();
    reported = QMargins(2, 20, 2, 2);
    FrameArrives(window);
    Pump();
    EXPECT_EQ(window.size(), QSize(700, 500));
    EXPECT_EQ(fit.FittedFrame(), QMargins(4, 30, 4, 4));
}

// Under openbox a start could find the screen's available area not yet
// published: the fit took the window's unbounded size, the window manager
// centred what it first saw, and the window opened three quarters off the
// screen, the fit then given up at the first size it had not asked for.
TEST_F(FrameFitTest, AnAreaAndAFrameThatArriveLateAreFittedAgainAndTheWindowNeverOutgrowsItsScreen) {
    QScreen* small = SmallScreen();
    ASSERT_NE(small, nullptr);
    const QRect whole = small->geometry();
    QWidget window;
    window.setScreen(small);
    const QSize before = window.size();
    ui::TScreenRoom room; // the screen reports nothing yet
    QMargins reported;
    ui::TFrameFit fit(
        window, [] { return QSize(1024, 800); }, [&](const QWidget&) { return reported; },
        [&](const QWidget&) { return room; });

    fit.Fit();
    EXPECT_EQ(window.size(), before) << "no size asked for without a screen to fit";

    // The screen's size arrives, the available area not yet: the whole
    // screen bounds the window, its assumed frame included.
    room.Whole = whole;
    emit small->geometryChanged(whole);
    ASSERT_EQ(fit.FittedRoom(), whole);
    EXPECT_TRUE(whole.contains(window.geometry().marginsAdded(fit.FittedFrame())));
    window.show();
    Pump();
    EXPECT_EQ(window.size(), whole.marginsRemoved(fit.FittedFrame()).size()) << "shown, still without a frame";

    // The window manager publishes the area, a panel of 30 along the
    // bottom taken off.
    const QRect area = whole.adjusted(0, 0, 0, -30);
    room.Available = area;
    emit small->availableGeometryChanged(area);
    Pump();
    EXPECT_EQ(fit.FittedRoom(), area);
    EXPECT_EQ(window.size(), area.marginsRemoved(fit.FittedFrame()).size());

    // Then the frame arrives: the window with its frame is the area.
    reported = QMargins(4, 30, 4, 4);
    FrameArrives(window);
    Pump();
    EXPECT_EQ(window.geometry(), area.marginsRemoved(reported));

    // A size no one can have chosen by hand, larger than the screen (the
    // unbounded size a start once took), is fitted again, not given up to.
    window.setGeometry(QRect(whole.topLeft() + QPoint(511, 374), QSize(1024, 787)));
    Pump();
    EXPECT_EQ(window.geometry(), area.marginsRemoved(reported));
}

// Where the screen has room the client keeps the size it asks for and the
// window with its late frame stands centred.
TEST_F(FrameFitTest, OnARoomyScreenTheClientKeepsItsSizeAndTheFramedWindowIsCentred) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    ASSERT_GT(room.height(), 900);
    QWidget window;
    window.setScreen(screen);
    QMargins reported;
    ui::TFrameFit fit(
        window, [] { return QSize(1024, 800); }, [&](const QWidget&) { return reported; });
    fit.Fit();
    window.show();
    Pump();
    reported = QMargins(4, 30, 4, 4);
    FrameArrives(window);
    Pump();
    EXPECT_EQ(window.size(), QSize(1024, 800));
    const QRect outer = window.geometry().marginsAdded(reported);
    EXPECT_NEAR(outer.left() - room.left(), room.right() - outer.right(), 1);
    EXPECT_NEAR(outer.top() - room.top(), room.bottom() - outer.bottom(), 1);
}

} // namespace frame_fit_test
} // namespace kelto::test
