// Probes of the Qt canvas on 96-ppi report images: single pixels where the
// mapping k = 96/254, the y flip, text cells, tiles and pen widths put them.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include "report/drawing/draw_colors.h"
#include "report/drawing/qt_draw_canvas.h"
#include "report/drawing/render_drawing.h"

namespace kelto::report {
namespace qt_draw_canvas_test {

// Test drawing with fixed extents of w by h units and no fixed margins. Each Draw fills the canvas
// white and then runs the test's paint callback, so the callback is the only source of ink.
class TLambdaDrawing : public TVirtualImage {
public:
    std::function<void(TDrawCanvas&)> paint;
    int w = 2000, h = 1000;

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override {
        width = w;
        height = h;
        fixedWidth = 0;
        fixedHeight = 0;
    }
    // The white fill is what lets IsWhite and InkInColumn treat every other pixel as ink from the
    // callback.
    void DoDraw() override {
        FCanvas->FillWhite();
        paint(*FCanvas);
    }
};

// Renders at 400 x 300 px with the width fit. The callback draws straight in logical units, so a
// unit lands at 96/254 px with y flipped downward. The folder is where pattern brushes look up
// relative picture names, as the tile test relies on.
QImage Render(std::function<void(TDrawCanvas&)> paint, const std::string& folder = {}) {
    TLambdaDrawing d;
    d.paint = std::move(paint);
    return RenderDrawing(d, TVirtualFit::fitWidth, 400, 300, folder);
}

// The comparison is exact, so antialiased grey edges count as ink.
bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

// Device pixels that are not white in column x (or row y).
int InkInColumn(const QImage& img, int x) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += IsWhite(img, x, y) ? 0 : 1;
    return n;
}

TEST(QtDrawCanvas, ReportImageIsWhite96Ppi) {
    TLambdaDrawing d;
    d.paint = [](TDrawCanvas&) {};
    const QImage img = RenderDrawing(d, TVirtualFit::fitWidth, 400, 300);
    EXPECT_EQ(img.size(), QSize(400, 300));
    EXPECT_EQ(img.logicalDpiX(), 96);
    EXPECT_TRUE(IsWhite(img, 0, 0));
    EXPECT_TRUE(IsWhite(img, 399, 299));
    // RenderDrawing lends its own canvas only for the render. This drawing never had one, so it is
    // null again afterwards.
    EXPECT_EQ(d.Canvas(), nullptr); // the drawing's own canvas is back
    EXPECT_EQ(d.LWinWidth(), 1058); // 400 * 254 / 96 = 1058.3
}

TEST(QtDrawCanvas, FilledRectangleLandsWhereKAndTheFlipPutIt) {
    // Logical (100, -100)..(200, -200) is device 37.8..75.6 on both axes.
    const QImage img = Render([](TDrawCanvas& c) {
        c.SetPen({clBlack, 1, TPenStyle::Clear});
        c.SetBrush({clRed, TBrushStyle::Solid, {}});
        c.Rectangle(100, -100, 200, -200);
    });
    // Each probe sits a pixel or more inside or outside the edges at 37.8 and 75.6 px, so rounding
    // and antialiasing cannot change its colour.
    EXPECT_EQ(img.pixel(56, 56), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(39, 74), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(img, 36, 56));
    EXPECT_TRUE(IsWhite(img, 56, 36));
    EXPECT_TRUE(IsWhite(img, 77, 56));
    EXPECT_TRUE(IsWhite(img, 56, 77));
}

TEST(QtDrawCanvas, TextHangsFromItsTopLeftAndRotatedTextReadsUpward) {
    // Reference point logical (300, -400): device (113.4, 151.2).
    const auto inkBox = [](const QImage& img) {
        // The bounding box of every non-white pixel.
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!IsWhite(img, x, y)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QImage flat = Render([](TDrawCanvas& c) {
        c.SetBrush({clWhite, TBrushStyle::Clear, {}});
        c.SetFont({"Arial", 36, 0, false, clBlack});
        c.TextOut(300, -400, "HEL");
    });
    const QRect f = inkBox(flat);
    ASSERT_FALSE(f.isNull());
    // Text hangs from its top-left corner, so the ink lies right of and below device (113.4,
    // 151.2).
    EXPECT_GE(f.left(), 113);
    EXPECT_GE(f.top(), 151);
    EXPECT_GT(f.width(), f.height());

    const QImage up = Render([](TDrawCanvas& c) {
        c.SetBrush({clWhite, TBrushStyle::Clear, {}});
        // Escapement 900 turns the text a quarter turn so it reads upward. Its ink then ends at or
        // above row 152 (151.2 plus a pixel of rounding) and is taller than it is wide.
        c.SetFont({"Arial", 36, 900, false, clBlack});
        c.TextOut(300, -400, "HEL");
    });
    const QRect u = inkBox(up);
    ASSERT_FALSE(u.isNull());
    EXPECT_LE(u.bottom(), 152);
    EXPECT_GE(u.left(), 113);
    EXPECT_GT(u.height(), u.width());
}

TEST(QtDrawCanvas, TextMetricsAreLogicalUnits) {
    QImage img(10, 10, QImage::Format_RGB32);
    TQtDrawCanvas canvas(&img, true);
    canvas.SetFont({"Arial", 36, 0, false, clBlack});
    // An em of 48 units: "X" is about 55 units high in a sans face.
    EXPECT_GT(canvas.TextHeight("X"), 48);
    EXPECT_LT(canvas.TextHeight("X"), 60);
    // Four characters come out wider than four half-ems of 24 units each at em 48.
    EXPECT_GT(canvas.TextWidth("XXXX"), 4 * 24);
}

TEST(QtDrawCanvas, PatternTilesRepeatAtThePicturesPixelSize) {
    QTemporaryDir dir;
    // An 8 x 8 tile with a single black pixel at its top-left.
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(tile.save(dir.filePath("dots.bmp")));
    const QImage img = Render(
        [](TDrawCanvas& c) {
            c.SetPen({clBlack, 1, TPenStyle::Clear});
            c.SetBrush({clBlack, TBrushStyle::Pattern, "dots.bmp"});
            // The fill covers about device 0..302 by 0..227 px. Probes in 20..280 by 20..200, plus
            // an 8 px step, therefore stay inside it.
            c.Rectangle(0, 0, 800, -600);
        },
        dir.path().toStdString());
    int black = 0;
    for (int y = 20; y < 200; ++y)
        for (int x = 20; x < 280; ++x)
            if (!IsWhite(img, x, y)) {
                ++black;
                // Each dot repeats 8 device pixels to the right and 8 down, with white beside it
                // and at the tile's centre. This shows the tile is laid at one picture pixel per
                // device pixel.
                EXPECT_TRUE(!IsWhite(img, x + 8, y) && !IsWhite(img, x, y + 8) && IsWhite(img, x + 1, y) &&
                            IsWhite(img, x + 4, y + 4))
                    << x << "," << y;
            }
    EXPECT_GT(black, 500); // about one dot in each 8 x 8 pixels
    // A missing picture fills nothing and raises nothing.
    const QImage none = Render([](TDrawCanvas& c) {
        c.SetPen({clBlack, 1, TPenStyle::Clear});
        c.SetBrush({clBlack, TBrushStyle::Pattern, "/nonexistent/rocks.bmp"});
        c.Rectangle(0, 0, 800, -600);
    });
    EXPECT_EQ(InkInColumn(none, 100), 0);
}

TEST(QtDrawCanvas, PenWidthsInDevicePixels) {
    const QImage thin = Render([](TDrawCanvas& c) {
        c.SetPen({clBlack, 1, TPenStyle::Solid});
        c.MoveTo(0, -300);
        c.LineTo(800, -300);
    });
    // A 1-unit pen still draws a line one device pixel wide.
    EXPECT_EQ(InkInColumn(thin, 150), 1);
    const QImage wide = Render([](TDrawCanvas& c) {
        c.SetPen({clBlack, 6, TPenStyle::Solid}); // 6 * 0.378 = 2.3 px
        c.MoveTo(0, -300);
        c.LineTo(800, -300);
    });
    EXPECT_GE(InkInColumn(wide, 150), 2);
    // The 2.3 px pen may cover two or three rows once antialiased.
    EXPECT_LE(InkInColumn(wide, 150), 3);
}

TEST(QtDrawCanvas, AngleArcRunsFromTheCurrentPositionAndEndsAtTheArcsEnd) {
    QImage img(400, 300, QImage::Format_RGB32);
    // 3780 dots a metre is 96 ppi, the report resolution.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    TQtDrawCanvas canvas(&img, true);
    canvas.MoveTo(0, -100);
    canvas.AngleArc(500, -500, 200, 0, -90); // start (700, -500), end (500, -300)
    // The current position ends at the arc's end, a quarter turn from the start on radius 200. It
    // does not stay at the MoveTo point or at the arc's start.
    EXPECT_EQ(canvas.Position().X, 500);
    EXPECT_EQ(canvas.Position().Y, -300);
}

} // namespace qt_draw_canvas_test
} // namespace kelto::report
