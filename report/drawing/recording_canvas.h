#pragma once
// A canvas that records every primitive in logical units, with the pen,
// brush and font current at the time. Text metrics are fixed (no fonts, no
// pixels): a character is half an em wide and a line one em high, so tests
// can work layouts out by hand.

#include <string>
#include <vector>

#include "report/drawing/draw_canvas.h"

namespace kelto::report {

enum class TDrawOp { Text, Line, Polyline, Polygon, Rectangle, Ellipse, Arc, FillRect, FillWhite };

struct TDrawRecord {
    TDrawOp op;
    std::vector<TPoint> pts; // lines: from, to; rectangles and ellipses: the two corners
    std::string text;
    TDrawPen pen;
    TDrawBrush brush;
    TDrawFont font;
    // Arcs.
    TPoint centre{};
    int radius = 0;
    double start = 0;
    double sweep = 0;
};

class TRecordingCanvas : public TDrawCanvas {
public:
    explicit TRecordingCanvas(double dpi = 96.0) : FDpi(dpi) {}

    double PixelsPerUnit() const override { return FDpi / 254.0; }

    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& pts) override;
    void Polygon(const std::vector<TPoint>& pts) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void AngleArc(int cx, int cy, int r, double start, double sweep) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void FillWhite() override;

    const std::vector<TDrawRecord>& Records() const { return FRecords; }
    void Clear() { FRecords.clear(); }
    // Records of one kind, in order.
    std::vector<TDrawRecord> Of(TDrawOp op) const;

private:
    TDrawRecord& Add(TDrawOp op);

    double FDpi;
    std::vector<TDrawRecord> FRecords;
};

} // namespace kelto::report
