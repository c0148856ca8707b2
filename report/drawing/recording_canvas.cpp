/*
 * Stands in for a real device by storing each drawing call as a record that carries the pen, brush
 * and font in force at the call, which Of then filters by operation. Text metrics are estimated
 * from the font size alone. The current position moves as on the Qt canvas, so line and arc
 * sequences record the same end points.
 */
#include "report/drawing/recording_canvas.h"

#include "engines/engine_numerics.h"

namespace kelto::report {

// The state is copied into the record at the call. The returned reference is valid only until the
// next Add, since push_back may reallocate.
TDrawRecord& TRecordingCanvas::Add(TDrawOp op) {
    TDrawRecord rec{op, {}, {}, FPen, FBrush, FFont};
    FRecords.push_back(std::move(rec));
    return FRecords.back();
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
    auto& rec = Add(TDrawOp::Text);
    rec.pts = {{x, y}};
    rec.text = text;
}

int TRecordingCanvas::TextWidth(const std::string& text) {
    // Half an em per byte of text. With an em of 30, ten characters give 150; multibyte UTF-8
    // characters count once per byte.
    return static_cast<int>(Round(static_cast<double>(text.size()) * FontEm(FFont.size) / 2.0));
}

int TRecordingCanvas::TextHeight(const std::string&) { return FontEm(FFont.size); }

void TRecordingCanvas::LineTo(int x, int y) {
    Add(TDrawOp::Line).pts = {FPos, {x, y}};
    FPos = {x, y};
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& pts) { Add(TDrawOp::Polyline).pts = pts; }

void TRecordingCanvas::Polygon(const std::vector<TPoint>& pts) { Add(TDrawOp::Polygon).pts = pts; }

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) { Add(TDrawOp::Rectangle).pts = {{x1, y1}, {x2, y2}}; }

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) { Add(TDrawOp::Ellipse).pts = {{x1, y1}, {x2, y2}}; }

void TRecordingCanvas::AngleArc(int cx, int cy, int r, double start, double sweep) {
    auto& rec = Add(TDrawOp::Arc);
    rec.centre = {cx, cy};
    rec.radius = r;
    rec.start = start;
    rec.sweep = sweep;
    const auto pts = ArcPoints(cx, cy, r, start, sweep);
    // The record keeps only the starting position in pts; the arc itself is held by its centre,
    // radius and angles.
    rec.pts = {FPos};
    FPos = {static_cast<int>(Round(pts.back().x)), static_cast<int>(Round(pts.back().y))};
}

void TRecordingCanvas::FillRect(int x1, int y1, int x2, int y2) { Add(TDrawOp::FillRect).pts = {{x1, y1}, {x2, y2}}; }

void TRecordingCanvas::FillWhite() { Add(TDrawOp::FillWhite); }

// Returns copies in the order they were recorded.
std::vector<TDrawRecord> TRecordingCanvas::Of(TDrawOp op) const {
    std::vector<TDrawRecord> out;
    for (const auto& r : FRecords)
        if (r.op == op) out.push_back(r);
    return out;
}

} // namespace kelto::report
