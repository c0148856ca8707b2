// The drawing surface without a widget: fit, zoom, rounding, hit testing and
// selection, on the recording canvas at 96 ppi (k = 96/254 pixels a unit).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "report/drawing/recording_canvas.h"
#include "report/drawing/virtual_image.h"

namespace kelto::report {
namespace virtual_image_test {

// Drawing whose extents come from its public fields and whose Draw only publishes the given items
// as the click list. Fit, zoom and hit tests therefore run on exact, known numbers and shapes.
class TBoxDrawing : public TVirtualImage {
public:
    int w = 1000, h = 500, fw = 100, fh = 60;
    std::vector<TClickableItem> items;

protected:
    void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) override {
        width = w;
        height = h;
        fixedWidth = fw;
        fixedHeight = fh;
    }
    void DoDraw() override { FClickList = items; }
};

TClickableItem Square(int item, int x1, int y1, int x2, int y2) {
    TClickableItem entry;
    const TPoint pts[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    // The third argument is the last index: 3 for four corners, just as the star's five points
    // pass 4.
    ClickableItem(entry, item, pts, 3);
    return entry;
}

struct TFitCase {
    const char* name;
    TVirtualFit fit;
    int w, h, fw, fh;   // extents at scale 1
    int winw, winh;     // pixels
    long double sx, sy; // fit quotients worked by hand
};

// 800 px are 800 * 254 / 96 = 2116.67 -> 2117 units; 288 px are exactly 762.
TEST(VirtualImageFit, ModesQuotientsAndFallback) {
    // Width fit: (2117 - 100) / (1000 - 100). Height fit: (762 - 60) / (500 - 60). The width fit
    // copies its quotient to y, the height fit copies its quotient to x, and the both fit keeps
    // the two apart. A zero span, such as 100 - 100 or 60 - 60, leaves scale 1. Extents of 0 or
    // below are read as 100. A negative window span (762 - 800), or a zero one (2117 - 2117),
    // gives 0.001.
    const TFitCase cases[] = {
        {"width", TVirtualFit::fitWidth, 1000, 500, 100, 60, 800, 288, 2017.0L / 900, 2017.0L / 900},
        {"height", TVirtualFit::fitHeight, 1000, 500, 100, 60, 800, 288, 702.0L / 440, 702.0L / 440},
        {"both", TVirtualFit::fitBoth, 1000, 500, 100, 60, 800, 288, 2017.0L / 900, 702.0L / 440},
        {"zero scaled width", TVirtualFit::fitWidth, 100, 500, 100, 60, 800, 288, 1, 1},
        {"zero scaled height in both", TVirtualFit::fitBoth, 1000, 60, 100, 60, 800, 288, 1, 1},
        {"empty extents become 100", TVirtualFit::fitWidth, 0, -5, 0, 0, 800, 288, 2117.0L / 100, 2117.0L / 100},
        // A window lower than the margins ((762 - 800) / 200 < 0) drew the
        // model upside down; it keeps the smallest scale, 0.001.
        {"height below the margins", TVirtualFit::fitHeight, 1000, 1000, 100, 800, 800, 288, 0.001L, 0.001L},
        {"both, height below the margins", TVirtualFit::fitBoth, 1000, 1000, 100, 800, 800, 288, 2017.0L / 900, 0.001L},
        {"width just the margins", TVirtualFit::fitWidth, 3000, 500, 2117, 60, 800, 288, 0.001L, 0.001L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingCanvas canvas;
        TBoxDrawing d;
        d.w = c.w, d.h = c.h, d.fw = c.fw, d.fh = c.fh;
        d.SetCanvas(&canvas);
        d.AdjustZoom(1.0, 1.0); // a fit starts from scale 1 whatever came before
        d.SetFit(c.fit, c.winw, c.winh);
        EXPECT_EQ(d.LWinWidth(), 2117);
        EXPECT_EQ(d.LWinHeight(), 762);
        // Stored in single precision, read back as double.
        EXPECT_EQ(d.XScale(), static_cast<double>(static_cast<float>(c.sx)));
        EXPECT_EQ(d.YScale(), static_cast<double>(static_cast<float>(c.sy)));
        EXPECT_EQ(d.VirtualFit(), c.fit);
        // Where a quotient was computed, the scaled extent fills the window exactly: 900 x
        // 2017/900 + 100 = 2117.
        if (c.fit != TVirtualFit::fitHeight && c.sx != 1 && c.sx > 0.001L) {
            EXPECT_EQ(d.ScaledWidth(), 2117);
        }
        if (c.fit != TVirtualFit::fitWidth && c.sy != 1 && c.sy > 0.001L) {
            EXPECT_EQ(d.ScaledHeight(), 762);
        }
    }
}

TEST(VirtualImageFit, QuotientIsSinglePrecision) {
    TRecordingCanvas canvas;
    TBoxDrawing d;
    d.SetCanvas(&canvas);
    d.SetFit(TVirtualFit::fitWidth, 800, 288);
    // 2017/900 has no exact single-precision form. The stored quotient therefore differs from the
    // double, yet stays within 1e-6 of it.
    EXPECT_NE(d.XScale(), 2017.0 / 900);
    EXPECT_NEAR(d.XScale(), 2017.0 / 900, 1e-6);
}

TEST(VirtualImageZoom, FloorAndRelativeZoom) {
    TBoxDrawing d;
    // AdjustZoom adds to the current scale: 1 - 0.4 = 0.6, then 0.6 - 0.5 = 0.1. The floor raises
    // 0.1 to 0.25, a higher minimum than the fit's 0.001.
    d.AdjustZoom(-0.4, -0.4);
    EXPECT_DOUBLE_EQ(d.XScale(), 0.6);
    d.AdjustZoom(-0.5, -0.5);
    EXPECT_EQ(d.XScale(), 0.25);
    EXPECT_EQ(d.YScale(), 0.25);
    d.AdjustZoom(0.5, 0.5);
    EXPECT_EQ(d.XScale(), 0.75);
    d.SetZoom(0.1, 3.0); // relative to the last fit (1.0 here)
    // The 0.1 again floors to 0.25, while 3.0 is kept as given.
    EXPECT_EQ(d.XScale(), 0.25);
    EXPECT_EQ(d.YScale(), 3.0);
    EXPECT_EQ(d.VirtualWidth(), 1000); // zoom recalculates the extents
}

TEST(VirtualImageScale, RoundsHalvesToEven) {
    TBoxDrawing d;
    // Halves round to the even neighbour on both sides of zero: 2.5 to 2, 3.5 to 4, -2.5 to -2,
    // -3.5 to -4.
    EXPECT_EQ(d.XDim(2.5), 2);
    EXPECT_EQ(d.XDim(3.5), 4);
    EXPECT_EQ(d.YDim(-2.5), -2);
    EXPECT_EQ(d.YDim(-3.5), -4);
    d.HScrollTo(10);
    d.VScrollTo(20);
    // The offsets take opposite signs, -10 for x and +20 for y, because logical y grows upward.
    EXPECT_EQ(d.XOffset(), -10);
    EXPECT_EQ(d.YOffset(), 20);
    // Positions add the offset to the rounded dimension: 2 - 10 = -8. For y, -0.5 rounds to 0,
    // giving 20.
    EXPECT_EQ(d.XPos(2.5), -8);
    EXPECT_EQ(d.YPos(-0.5), 20);
    d.w = 101, d.fw = 0, d.h = 103, d.fh = 0;
    d.AdjustZoom(-0.5, -0.5); // scale 0.5: 50.5 and 51.5
    // 101 x 0.5 = 50.5 rounds down to 50, and 103 x 0.5 = 51.5 rounds up to 52, both to the even
    // neighbour.
    EXPECT_EQ(d.ScaledWidth(), 50);
    EXPECT_EQ(d.ScaledHeight(), 52);
}

TEST(VirtualImageHitTest, ClickFirstDoubleClickAllNoHandlerNothing) {
    TRecordingCanvas canvas;
    TBoxDrawing d;
    d.SetCanvas(&canvas);
    // A pentagram: its centre is outside by the odd-even rule.
    const TPoint star[5] = {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}};
    TClickableItem starItem;
    ClickableItem(starItem, 9, star, 4);
    // The squares overlap over 50..100 on both axes, and item 4 comes first in the list.
    d.items = {Square(4, 0, 0, 100, -100), Square(7, 50, -50, 150, -150), starItem};
    d.Draw();

    std::vector<int> clicked, doubled;
    d.SelectItemAt({75, -75}); // no handler: nothing happens
    d.DoubleClickItemAt({75, -75});
    d.OnItemSelect = [&](TVirtualImage&, int item, const TSelectInput&) { clicked.push_back(item); };
    d.OnItemDoubleClick = [&](TVirtualImage&, int item, const TSelectInput&) { doubled.push_back(item); };
    d.SelectItemAt({75, -75});
    d.DoubleClickItemAt({75, -75});
    // A click reports only the first item, in list order, that holds the point. A double click
    // reports every item that holds it, in list order.
    EXPECT_EQ(clicked, std::vector<int>{4});
    EXPECT_EQ(doubled, (std::vector<int>{4, 7}));

    clicked.clear();
    d.SelectItemAt({140, -140}); // second square only
    d.SelectItemAt({500, -500}); // nothing
    d.SelectItemAt({-2, -2});    // the star's centre: a hole under odd-even
    d.SelectItemAt({0, 90});     // a star point
    EXPECT_EQ(clicked, (std::vector<int>{7, 9}));
}

// One selection call: the flags and anchor before it, the item and count passed, the input, and
// the flags and anchor expected after.
struct TSelectCase {
    const char* name;
    std::vector<bool> before;
    int anchor;
    int item, count;
    TSelectInput input;
    std::vector<bool> after;
    int anchorAfter;
};

TEST(VirtualImageSelection, EveryBranch) {
    // The first two fields act as shift and ctrl. The third separates a click from a key step, as
    // ctrlClick and ctrlKey show. plain has all three off.
    const TSelectInput plain{}, click{false, false, true}, shift{true, false, true}, ctrlClick{false, true, true},
        ctrlKey{false, true, false};
    const std::vector<bool> none6(6, false);
    // The flags are first resized to count, with new ones false, and count 0 changes nothing.
    // Plain steps and ctrl key steps clear every flag, set the item and move the anchor to it. A
    // negative item counts as 0 for a plain step, but stays -1 for a ctrl key step, which leaves
    // everything cleared. Shift selects from the anchor to the item inclusive and keeps the
    // anchor. A ctrl click toggles the item unless it is the anchor.
    const TSelectCase cases[] = {
        {"plain click", {0, 1, 0, 0, 0, 0}, 1, 3, 6, click, {0, 0, 0, 1, 0, 0}, 3},
        {"plain negative counts as 0", {0, 1, 0}, 1, -1, 3, plain, {1, 0, 0}, 0},
        {"plain with no items", {}, 2, 1, 0, plain, {}, 2},
        {"resize keeps flags, new ones false", {0, 1}, 1, 1, 4, ctrlClick, {0, 1, 0, 0}, 1},
        {"shift range below the anchor", {1, 0, 0, 0, 0, 0}, 5, 2, 6, shift, {0, 0, 1, 1, 1, 1}, 5},
        {"shift range above the anchor", none6, 1, 3, 6, shift, {0, 1, 1, 1, 0, 0}, 1},
        {"shift negative clears only", {1, 1, 0}, 1, -1, 3, shift, {0, 0, 0}, 1},
        {"ctrl click on the anchor changes nothing", {0, 1, 1}, 1, 1, 3, ctrlClick, {0, 1, 1}, 1},
        {"ctrl click clears a selected other", {0, 1, 1}, 1, 2, 3, ctrlClick, {0, 1, 0}, 1},
        {"ctrl click adds an unselected other", {0, 1, 0}, 1, 0, 3, ctrlClick, {1, 1, 0}, 1},
        {"ctrl key step moves the anchor", {1, 1, 0}, 1, 2, 3, ctrlKey, {0, 0, 1}, 2},
        {"ctrl key step to a negative item", {1, 1, 0}, 1, -1, 3, ctrlKey, {0, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBoxDrawing d;
        d.SelectedItems() = c.before;
        d.SetSelectedItem(c.anchor);
        d.SetSelectedItems(c.item, c.count, c.input);
        EXPECT_EQ(d.SelectedItems(), c.after);
        EXPECT_EQ(d.SelectedItem(), c.anchorAfter);
    }
}

TEST(DrawCanvasMapping, DeviceAndLogicalPointsRoundTrip) {
    TRecordingCanvas canvas; // 96 ppi
    TPoint pts[2] = {{96, 96}, {0, 0}};
    canvas.ToLP(pts, 2);
    // 96 device pixels make an inch, which is 254 units. y changes sign because logical y grows
    // upward, and ToDP brings the points back.
    EXPECT_EQ(pts[0].X, 254);
    EXPECT_EQ(pts[0].Y, -254); // an inch is 254 units, y upward
    canvas.ToDP(pts, 2);
    EXPECT_EQ(pts[0].X, 96);
    EXPECT_EQ(pts[0].Y, 96);
    // The em is four thirds of the font size: 36 gives 48 and 30 gives 40.
    EXPECT_EQ(FontEm(36), 48);
    EXPECT_EQ(FontEm(30), 40);
}

} // namespace virtual_image_test
} // namespace kelto::report
