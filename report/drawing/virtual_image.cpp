/*
 * Maps a drawing's model onto a canvas. SetFit measures the window and the drawing's extents at
 * unit scale and derives the fit scale, zoom works relative to that fit, and XDim, XPos and their
 * Y pair turn model units into canvas units for DoDraw. Draw takes the extents again before
 * DoDraw, so extents that depend on the scale follow it. Polygons collected while drawing are
 * hit-tested for selection and double clicks.
 */
#include "report/drawing/virtual_image.h"

#include <algorithm>

#include "engines/engine_numerics.h"

namespace kelto::report {

namespace {
constexpr double kZoomFloor = 0.25;
// A window smaller than the fixed margins gives a quotient of zero or
// below, which would draw the model upside down: the fit keeps a small
// positive scale instead, far below any fit of a real wall.
constexpr float kFitFloor = 0.001f;

int RoundInt(double v) { return static_cast<int>(Round(v)); }

// The fit quotient in extended precision, kept in single precision as the
// fit scale always was; false when the scaled part is zero.
bool FitQuotient(int window, int fixed, int extent, float& out) {
    const long double scaled = static_cast<long double>(extent) - fixed;
    if (scaled == 0.0L) return false;
    out = static_cast<float>((static_cast<long double>(window) - fixed) / scaled);
    return true;
}
} // namespace

void ClickableItem(TClickableItem& entry, int item, const TPoint* pts, int last) {
    // last is the index of the final point, so last + 1 points are kept.
    entry.FPts.assign(pts, pts + last + 1);
    entry.FItem = item;
}

TVirtualImage::TVirtualImage() = default;

void TVirtualImage::GetWindowExtents(int w, int h) {
    if (!FCanvas) return;
    FCanvas->SetMapMode();
    FCanvas->GetWindowExtents(w, h, FLWidth, FLHeight);
}

void TVirtualImage::GetDrawingExtents() {
    CalcExtents(FVWidth, FVHeight, FFWidth, FFHeight);
    // Extents of zero or below become 100, so the picture always keeps a size.
    if (FVWidth <= 0) FVWidth = 100;
    if (FVHeight <= 0) FVHeight = 100;
}

void TVirtualImage::SetFit(TVirtualFit fit, int winw, int winh) {
    FVirtualFit = fit;
    // Scales go back to 1 first, so CalcExtents, which may use XDim, measures at unit scale.
    FXScale = 1.0;
    FYScale = 1.0;
    GetWindowExtents(winw, winh);
    GetDrawingExtents();
    float sx = 1.0f;
    float sy = 1.0f;
    bool ok = true;
    switch (fit) {
    case TVirtualFit::fitWidth:
        ok = FitQuotient(FLWidth, FFWidth, FVWidth, sx);
        sy = sx;
        break;
    case TVirtualFit::fitHeight:
        ok = FitQuotient(FLHeight, FFHeight, FVHeight, sy);
        sx = sy;
        break;
    case TVirtualFit::fitBoth:
        // Only fitBoth lets the two axes scale apart.
        ok = FitQuotient(FLWidth, FFWidth, FVWidth, sx) && FitQuotient(FLHeight, FFHeight, FVHeight, sy);
        break;
    }
    if (!ok) sx = sy = 1.0f;
    // F100x and F100y keep the fit as the base that SetZoom multiplies.
    F100x = std::max(sx, kFitFloor);
    F100y = std::max(sy, kFitFloor);
    FXScale = F100x;
    FYScale = F100y;
    LimitFit();
}

void TVirtualImage::AdjustZoom(double xstep, double ystep) {
    // Zoom steps add to the current scale, never going below a quarter.
    FXScale = std::max(kZoomFloor, FXScale + xstep);
    FYScale = std::max(kZoomFloor, FYScale + ystep);
    GetDrawingExtents();
}

void TVirtualImage::SetZoom(double xf, double yf) {
    FXScale = std::max(kZoomFloor, F100x * xf);
    FYScale = std::max(kZoomFloor, F100y * yf);
    GetDrawingExtents();
}

void TVirtualImage::ToLP(TPoint* pts, int count) const {
    if (!FCanvas) return;
    FCanvas->SetMapMode();
    FCanvas->ToLP(pts, count);
}

void TVirtualImage::ToDP(TPoint* pts, int count) const {
    if (!FCanvas) return;
    FCanvas->SetMapMode();
    FCanvas->ToDP(pts, count);
}

int TVirtualImage::XDim(double v) const { return RoundInt(v * FXScale); }
int TVirtualImage::YDim(double v) const { return RoundInt(v * FYScale); }
int TVirtualImage::XPos(double v) const { return FXOffset + XDim(v); }
int TVirtualImage::YPos(double v) const { return FYOffset + YDim(v); }

// Only the part beyond the fixed margins scales: 2320 with fixed 120 at 0.4 gives 880 + 120 =
// 1000.
int TVirtualImage::ScaledWidth() const { return RoundInt((FVWidth - FFWidth) * FXScale + FFWidth); }
int TVirtualImage::ScaledHeight() const { return RoundInt((FVHeight - FFHeight) * FYScale + FFHeight); }

void TVirtualImage::Draw() {
    if (FCanvas) FCanvas->SetMapMode();
    GetDrawingExtents();
    if (FCanvas) DoDraw();
}

bool PolygonContains(const std::vector<TPoint>& pts, TPoint pt) {
    bool inside = false;
    const std::size_t n = pts.size();
    // Even-odd crossing test: each edge spanning pt's height that crosses to the right of pt flips
    // inside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint a = pts[i];
        const TPoint b = pts[j];
        if ((a.Y > pt.Y) != (b.Y > pt.Y)) {
            const double x = a.X + static_cast<double>(pt.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (pt.X < x) inside = !inside;
        }
    }
    return inside;
}

void TVirtualImage::SelectItemAt(TPoint pt, const TSelectInput& input) {
    if (!OnItemSelect) return;
    // Only the first polygon hit is selected.
    for (const auto& entry : FClickList) {
        if (PolygonContains(entry.FPts, pt)) {
            OnItemSelect(*this, entry.FItem, input);
            return;
        }
    }
}

void TVirtualImage::DoubleClickItemAt(TPoint pt, const TSelectInput& input) {
    if (!OnItemDoubleClick) return;
    // The handler may repaint and rebuild the list; walk a copy.
    const auto list = FClickList;
    for (const auto& entry : list)
        if (PolygonContains(entry.FPts, pt)) OnItemDoubleClick(*this, entry.FItem, input);
}

void TVirtualImage::SetSelectedItems(int item, int count, const TSelectInput& input) {
    ApplySelectionRule(FSelectedItems, FSelectedItem, item, count, input);
}

bool TVirtualImage::IsSelected(int item) const {
    // The anchor counts as selected even when its flag is clear.
    if (item == FSelectedItem) return true;
    return item >= 0 && item < static_cast<int>(FSelectedItems.size()) && FSelectedItems[item];
}

} // namespace kelto::report
