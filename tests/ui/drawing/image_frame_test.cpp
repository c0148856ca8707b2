// The drawing viewer offscreen: scroll bars after fits, zooms and resizes,
// drag panning and clicks forwarded to the drawing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <vector>

#include "report/drawing/virtual_image.h"
#include "ui/drawing/image_frame.h"

namespace kelto::ui {
namespace image_frame_test {

using report::TClickableItem;
using report::TVirtualFit;

// A square drawing 2000 x 2000 units with two overlapping boxes at its
// top-left corner, drawn through XPos/YPos so they follow the scrolling.
class TSquareDrawing : public report::TVirtualImage {
public:
    int size = 2000;
    // Width over height; the section of a tall panel is wide.
    int aspect = 1;
    // The window its fixed parts need, as a legend box asks for one.
    int minWidth = 0;

    void MinimumWindow(int& width, int& height) override {
        width = minWidth;
        height = 0;
    }

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override {
        width = size * aspect;
        height = size;
        fixedWidth = fixedHeight = 0;
    }
    void DoDraw() override {
        FClickList.clear();
        const auto box = [this](int item, int x1, int x2) {
            TClickableItem e;
            const TPoint pts[4] = {
                {XPos(x1), YPos(-x1)}, {XPos(x2), YPos(-x1)}, {XPos(x2), YPos(-x2)}, {XPos(x1), YPos(-x2)}};
            report::ClickableItem(e, item, pts, 3);
            FClickList.push_back(e);
        };
        box(0, 0, 200);
        box(1, 100, 300);
    }
};

class ImageFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.resize(400, 300);
        frame.show();
        QApplication::processEvents();
        frame.SetImage(&drawing);
        drawing.OnItemSelect = [this](report::TVirtualImage&, int item, const report::TSelectInput&) {
            clicks.push_back(item);
        };
        drawing.OnItemDoubleClick = [this](report::TVirtualImage&, int item, const report::TSelectInput&) {
            doubles.push_back(item);
        };
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, frame.PaintBox()->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(frame.PaintBox(), &e);
    }

    TSquareDrawing drawing;
    TVImageFrame frame;
    std::vector<int> clicks, doubles;
};

TEST_F(ImageFrameTest, ADrawingSmallerThanTheWindowHidesBothBars) {
    drawing.size = 100;
    frame.HScrollBar()->setValue(0);
    frame.SetFit(TVirtualFit::fitBoth);
    drawing.AdjustZoom(-0.75, -0.75); // scale floor 0.25: far smaller than the window
    frame.UpdateScrollBars();
    EXPECT_FALSE(frame.HScrollBar()->isVisible());
    EXPECT_FALSE(frame.VScrollBar()->isVisible());
    EXPECT_EQ(drawing.XOffset(), 0);
    EXPECT_EQ(drawing.YOffset(), 0);
    // Dragging moves nothing.
    Mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(drawing.XOffset(), 0);
    EXPECT_EQ(drawing.YOffset(), 0);
}

TEST_F(ImageFrameTest, ZoomingInShowsBarsAResizeKeepsTheScale) {
    frame.SetFit(TVirtualFit::fitWidth);
    frame.ZoomInButton()->click();
    const double scale = drawing.XScale();
    ASSERT_TRUE(frame.HScrollBar()->isVisible());
    EXPECT_EQ(frame.HScrollBar()->pageStep(), drawing.LWinWidth());
    EXPECT_EQ(frame.HScrollBar()->singleStep(), drawing.LWinWidth() / 10);
    EXPECT_EQ(frame.HScrollBar()->maximum(), drawing.ScaledWidth() - drawing.LWinWidth());
    frame.resize(500, 350);
    QApplication::processEvents();
    EXPECT_EQ(drawing.XScale(), scale);
    EXPECT_EQ(frame.HScrollBar()->pageStep(), drawing.LWinWidth());
}

TEST_F(ImageFrameTest, DragPanningClampsShiftDragDoesNotPanReleaseSelects) {
    frame.SetFit(TVirtualFit::fitWidth);
    frame.ZoomInButton()->click();
    frame.ZoomInButton()->click();
    const int maxH = drawing.ScaledWidth() - drawing.LWinWidth();
    ASSERT_GT(maxH, 0);
    // Dragging right would scroll before the start: clamped at 0.
    Mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {150, 50}, Qt::LeftButton);
    EXPECT_EQ(frame.HScrollBar()->value(), 0);
    EXPECT_EQ(drawing.XOffset(), 0);
    // Far left: clamped at the end.
    Mouse(QEvent::MouseMove, {-5000, 50}, Qt::LeftButton);
    EXPECT_EQ(frame.HScrollBar()->value(), maxH);
    EXPECT_EQ(drawing.XOffset(), -maxH);
    // With Shift held nothing moves.
    Mouse(QEvent::MouseMove, {3000, 50}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(frame.HScrollBar()->value(), maxH);
    // Back to the start, then the release selects the first box under it.
    Mouse(QEvent::MouseMove, {8000, 8000}, Qt::LeftButton);
    EXPECT_EQ(drawing.XOffset(), 0);
    EXPECT_EQ(drawing.YOffset(), 0);
    frame.PaintBox()->repaint();
    Mouse(QEvent::MouseButtonRelease, {2, 2}, Qt::NoButton);
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(ImageFrameTest, ADoubleClickReportsEveryOverlappingItem) {
    frame.SetFit(TVirtualFit::fitWidth);
    frame.PaintBox()->repaint();
    // The point 150 units into the drawing lies in both boxes; find its
    // device point at the fitted scale.
    TPoint pt{drawing.XPos(150), drawing.YPos(-150)};
    drawing.ToDP(&pt, 1);
    Mouse(QEvent::MouseButtonDblClick, {pt.X, pt.Y}, Qt::LeftButton);
    EXPECT_EQ(doubles, (std::vector<int>{0, 1}));
}

// The elevation's legend box reaches a fixed distance right whatever the
// scale: a paint area narrower than that draws on a coarser device so the
// box shows whole, and any drawing that fits keeps the screen's resolution.
// A fitted drawing kept its old scale when its view changed size, until
// Fit was pressed again.
TEST_F(ImageFrameTest, AFittedDrawingRefitsWhenTheViewIsResizedUnlessTheUserZoomed) {
    for (TVirtualFit fit : {TVirtualFit::fitBoth, TVirtualFit::fitWidth, TVirtualFit::fitHeight}) {
        frame.resize(400, 300);
        QApplication::processEvents();
        frame.SetFit(fit);
        const double small = drawing.XScale();
        frame.resize(800, 600);
        QApplication::processEvents();
        const double resized = drawing.XScale();
        EXPECT_GT(resized, small);
        frame.SetFit(fit);
        EXPECT_EQ(drawing.XScale(), resized);
    }
    frame.ZoomOutButton()->click();
    const double zoomed = drawing.XScale();
    frame.resize(600, 450);
    QApplication::processEvents();
    EXPECT_EQ(drawing.XScale(), zoomed);
}

// A refit that showed a scroll bar changed the paint area's size, which
// refitted again and hid the bar: the view never came to rest and kept a
// core busy.
TEST_F(ImageFrameTest, AFittedViewSettlesAfterAResizeWhateverItsBarsDo) {
    drawing.aspect = 3;
    int refits = 0;
    // The section view's own refit: the height decides unless the drawing
    // is then wider than the view.
    frame.OnRefit = [&] {
        ++refits;
        frame.SetFit(TVirtualFit::fitHeight);
        if (drawing.ScaledWidth() > drawing.LWinWidth()) frame.SetFit(TVirtualFit::fitWidth);
    };
    frame.SetFit(TVirtualFit::fitHeight);
    const QSize area = frame.PaintBox()->size();
    for (const QSize size : {QSize(700, 300), QSize(500, 300), QSize(900, 320)}) {
        SCOPED_TRACE(size.width());
        refits = 0;
        frame.resize(size);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_EQ(refits, 1);
        // The bars keep their room whether shown or not.
        EXPECT_EQ(frame.PaintBox()->width() - area.width(), size.width() - 400);
        EXPECT_EQ(frame.PaintBox()->height() - area.height(), size.height() - 300);
    }
    // A repaint or a bar shown again is no change of size.
    refits = 0;
    frame.Refresh();
    frame.UpdateScrollBars();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(refits, 0);
}

TEST_F(ImageFrameTest, AWindowTooNarrowForTheFixedPartsIsDrawnCoarser) {
    frame.SetFit(TVirtualFit::fitBoth);
    const int screenWidth = drawing.LWinWidth();
    const double screenK = drawing.Canvas()->PixelsPerUnit();
    ASSERT_LT(screenWidth, 2000);

    drawing.minWidth = screenWidth; // just fits
    frame.SetFit(TVirtualFit::fitBoth);
    EXPECT_EQ(drawing.LWinWidth(), screenWidth);
    EXPECT_EQ(drawing.Canvas()->PixelsPerUnit(), screenK);

    drawing.minWidth = 3000;
    frame.SetFit(TVirtualFit::fitBoth);
    EXPECT_GE(drawing.LWinWidth(), 3000);
    EXPECT_LE(drawing.LWinWidth(), 3001);
    EXPECT_LE(drawing.ScaledWidth(), drawing.LWinWidth());

    // The need goes away (no legend) and comes back without a new fit.
    drawing.minWidth = 0;
    frame.Refresh();
    EXPECT_EQ(drawing.Canvas()->PixelsPerUnit(), screenK);
    drawing.minWidth = 3000;
    frame.Refresh();
    EXPECT_GE(drawing.LWinWidth(), 3000);

    // A paint area wide enough draws at the screen's resolution again.
    frame.resize(1400, 300);
    QApplication::processEvents();
    EXPECT_EQ(drawing.Canvas()->PixelsPerUnit(), screenK);
    EXPECT_GT(drawing.LWinWidth(), 3000);
}

} // namespace image_frame_test
} // namespace kelto::ui
