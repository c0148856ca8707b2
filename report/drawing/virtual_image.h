#pragma once
// The base of every vector drawing: scale, scroll offsets, fit modes and the
// fixed (unscaled) part of the extents; the clickable polygons with their
// hit test; the selection of items. Plain C++ over TDrawCanvas, so all of it
// runs without a widget.

#include <functional>
#include <vector>

#include "report/drawing/draw_canvas.h"
#include "report/drawing/selection_rule.h"

namespace kelto::report {

enum class TVirtualFit { fitWidth, fitHeight, fitBoth };

struct TClickableItem {
    std::vector<TPoint> FPts; // closed polygon exactly as drawn, scroll offsets included
    int FItem = 0;
};

class TVirtualImage;
using TOnItemSelect = std::function<void(TVirtualImage& sender, int item, const TSelectInput& input)>;

// Fills an entry with the first last + 1 points and the item number.
void ClickableItem(TClickableItem& entry, int item, const TPoint* pts, int last);

class TVirtualImage {
public:
    TVirtualImage();
    virtual ~TVirtualImage() = default;
    TVirtualImage(const TVirtualImage&) = delete;
    TVirtualImage& operator=(const TVirtualImage&) = delete;

    virtual void SetCanvas(TDrawCanvas* canvas) { FCanvas = canvas; }
    TDrawCanvas* Canvas() const { return FCanvas; }

    void GetWindowExtents(int w, int h);
    void GetDrawingExtents();
    // The smallest window, logical units, that shows every fixed part of the
    // picture whole and leaves room for the drawing; 0 where any will do.
    // Read after SetFit (window, fit mode and extents), with the canvas set.
    virtual void MinimumWindow(int& width, int& height) { width = height = 0; }
    void SetFit(TVirtualFit fit, int winw, int winh);
    void AdjustZoom(double xstep, double ystep);
    void SetZoom(double xf, double yf);
    void HScrollTo(int pos) { FXOffset = -pos; }
    void VScrollTo(int pos) { FYOffset = pos; }
    void ToLP(TPoint* pts, int count) const;
    void ToDP(TPoint* pts, int count) const;

    int XPos(double v) const;
    int YPos(double v) const;
    int XDim(double v) const;
    int YDim(double v) const;
    int ScaledWidth() const;
    int ScaledHeight() const;

    void Draw();

    void SelectItemAt(TPoint pt, const TSelectInput& input = {});
    void DoubleClickItemAt(TPoint pt, const TSelectInput& input = {});
    void SetSelectedItems(int item, int count, const TSelectInput& input);

    int FixedWidth() const { return FFWidth; }
    void SetFixedWidth(int v) { FFWidth = v; }
    int FixedHeight() const { return FFHeight; }
    void SetFixedHeight(int v) { FFHeight = v; }
    int VirtualWidth() const { return FVWidth; }
    int VirtualHeight() const { return FVHeight; }
    int LWinWidth() const { return FLWidth; }
    int LWinHeight() const { return FLHeight; }
    int XOffset() const { return FXOffset; }
    int YOffset() const { return FYOffset; }
    double XScale() const { return FXScale; }
    double YScale() const { return FYScale; }
    float FitScaleX() const { return F100x; }
    float FitScaleY() const { return F100y; }
    TVirtualFit VirtualFit() const { return FVirtualFit; }
    bool Multiselect() const { return FMultiselect; }
    void SetMultiselect(bool v) { FMultiselect = v; }
    int SelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(int v) { FSelectedItem = v; }
    int SelectedGrid() const { return FSelectedGrid; }
    void SetSelectedGrid(int v) { FSelectedGrid = v; }
    const BoolArray& SelectedItems() const { return FSelectedItems; }
    BoolArray& SelectedItems() { return FSelectedItems; }
    const std::vector<TClickableItem>& ClickList() const { return FClickList; }

    TOnItemSelect OnItemSelect;
    TOnItemSelect OnItemDoubleClick;

protected:
    // Extents at scale 1 and their fixed part, logical units.
    virtual void CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) = 0;
    virtual void DoDraw() = 0;
    // The last step of SetFit, the scales set: a drawing whose fixed-size
    // parts are placed by the model (labels at the ends of lines) may lower
    // the scales here so that they fit the window too.
    virtual void LimitFit() {}
    // Whether item is selected: its flag is set or it is the current item.
    bool IsSelected(int item) const;

    TDrawCanvas* FCanvas = nullptr;
    float F100x = 1.0f;
    float F100y = 1.0f;
    int FLWidth = 0;
    int FLHeight = 0;
    int FVWidth = 0;
    int FVHeight = 0;
    int FXOffset = 0;
    int FYOffset = 0;
    double FXScale = 1.0;
    double FYScale = 1.0;
    int FFWidth = 0;
    int FFHeight = 0;
    bool FMultiselect = false;
    TVirtualFit FVirtualFit = TVirtualFit::fitWidth;
    std::vector<TClickableItem> FClickList;
    BoolArray FSelectedItems;
    int FSelectedItem = 0;
    int FSelectedGrid = 0;
};

// Odd-even containment of pt in the closed polygon pts.
bool PolygonContains(const std::vector<TPoint>& pts, TPoint pt);

// The drawings' two text fonts from the canvas font: Arial, turned 90° for
// vertical texts and upright for the rest.
inline void DrawingFonts(const TDrawCanvas* canvas, TDrawFont& vertical, TDrawFont& horizontal) {
    const TDrawFont base = canvas ? canvas->Font() : TDrawFont{};
    vertical = base;
    vertical.name = "Arial";
    vertical.escapement = 900;
    horizontal = base;
    horizontal.name = "Arial";
    horizontal.escapement = 0;
}

} // namespace kelto::report
