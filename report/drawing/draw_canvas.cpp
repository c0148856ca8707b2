/*
 * Converts points between device pixels and the canvas's logical units, and samples arcs. ToLP
 * divides by PixelsPerUnit and negates y, so points below the window's top become negative logical
 * y. ToDP multiplies and negates back. GetWindowExtents converts a pixel size to a logical width
 * and height this way. FontEm converts points to logical units at 96/72.
 */
#include "report/drawing/draw_canvas.h"

#include <algorithm>
#include <cmath>

#include "engines/engine_numerics.h"

namespace kelto::report {

int FontEm(int size) { return static_cast<int>(Round(size * 96.0 / 72.0)); }

void TDrawCanvas::GetWindowExtents(int w, int h, int& lw, int& lh) const {
    TPoint corners[2] = {{0, 0}, {w, h}};
    ToLP(corners, 2);
    lw = corners[1].X - corners[0].X;
    lh = std::abs(corners[1].Y - corners[0].Y);
}

void TDrawCanvas::ToLP(TPoint* pts, int count) const {
    const double k = PixelsPerUnit();
    for (int i = 0; i < count; ++i) {
        pts[i].X = static_cast<int>(Round(pts[i].X / k));
        pts[i].Y = static_cast<int>(Round(-pts[i].Y / k));
    }
}

void TDrawCanvas::ToDP(TPoint* pts, int count) const {
    const double k = PixelsPerUnit();
    for (int i = 0; i < count; ++i) {
        pts[i].X = static_cast<int>(Round(pts[i].X * k));
        pts[i].Y = static_cast<int>(Round(-pts[i].Y * k));
    }
}

std::vector<TArcPoint> ArcPoints(int cx, int cy, int r, double start, double sweep) {
    // One step per started degree, and at least one. A 90.5 degree sweep gives 91 steps and 92
    // points; a zero sweep gives two points, both at the start.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep))));
    std::vector<TArcPoint> pts;
    pts.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = (start + sweep * i / steps) * M_PI / 180.0;
        pts.push_back({cx + r * std::cos(t), cy - r * std::sin(t)});
    }
    return pts;
}

} // namespace kelto::report
