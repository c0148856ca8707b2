#include "report/drawing/recording_canvas.h"

#include "engines/engine_numerics.h"

namespace kelto::report {

DrawRecord& RecordingCanvas::Add(DrawOp op) {
    DrawRecord rec{op, {}, {}, pen_, brush_, font_};
    records_.push_back(std::move(rec));
    return records_.back();
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
    auto& rec = Add(DrawOp::Text);
    rec.pts = {{x, y}};
    rec.text = text;
}

int RecordingCanvas::TextWidth(const std::string& text) {
    return static_cast<int>(Round(static_cast<double>(text.size()) * FontEm(font_.size) / 2.0));
}

int RecordingCanvas::TextHeight(const std::string&) { return FontEm(font_.size); }

void RecordingCanvas::LineTo(int x, int y) {
    Add(DrawOp::Line).pts = {pos_, {x, y}};
    pos_ = {x, y};
}

void RecordingCanvas::Polyline(const std::vector<TPoint>& pts) { Add(DrawOp::Polyline).pts = pts; }

void RecordingCanvas::Polygon(const std::vector<TPoint>& pts) { Add(DrawOp::Polygon).pts = pts; }

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Add(DrawOp::Rectangle).pts = {{x1, y1}, {x2, y2}};
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) { Add(DrawOp::Ellipse).pts = {{x1, y1}, {x2, y2}}; }

void RecordingCanvas::AngleArc(int cx, int cy, int r, double start, double sweep) {
    auto& rec = Add(DrawOp::Arc);
    rec.centre = {cx, cy};
    rec.radius = r;
    rec.start = start;
    rec.sweep = sweep;
    const auto pts = ArcPoints(cx, cy, r, start, sweep);
    rec.pts = {pos_};
    pos_ = {static_cast<int>(Round(pts.back().x)), static_cast<int>(Round(pts.back().y))};
}

void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2) { Add(DrawOp::FillRect).pts = {{x1, y1}, {x2, y2}}; }

void RecordingCanvas::FillWhite() { Add(DrawOp::FillWhite); }

std::vector<DrawRecord> RecordingCanvas::Of(DrawOp op) const {
    std::vector<DrawRecord> out;
    for (const auto& r : records_)
        if (r.op == op) out.push_back(r);
    return out;
}

}  // namespace kelto::report
