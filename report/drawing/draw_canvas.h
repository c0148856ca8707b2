#pragma once
// The one canvas every drawing paints on. Coordinates are logical units of a
// 0.1 mm map mode: x grows to the right, y grows upward, the origin is the
// top-left corner of the window, so everything visible lies at y <= 0.
// Implementations: TQtDrawCanvas (a widget's paint area or a report image)
// and TRecordingCanvas (every primitive recorded, for tests).

#include <cstdint>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto::report {

struct TDrawColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    // The window colour: white on report images, the palette's base colour
    // on screen; the canvas decides.
    bool window = false;
    friend bool operator==(const TDrawColor&, const TDrawColor&) = default;
};

enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct TDrawPen {
    TDrawColor color{};
    int width = 1; // logical units
    TPenStyle style = TPenStyle::Solid;
    friend bool operator==(const TDrawPen&, const TDrawPen&) = default;
};

enum class TBrushStyle { Solid, Clear, FDiagonal, BDiagonal, Cross, Pattern };

struct TDrawBrush {
    TDrawColor color{255, 255, 255};
    TBrushStyle style = TBrushStyle::Solid;
    // Pattern brushes: the picture file tiled in device pixels.
    std::string pattern;
    friend bool operator==(const TDrawBrush&, const TDrawBrush&) = default;
};

struct TDrawFont {
    std::string name = "Arial";
    int size = 10;      // points: an em of size * 96 / 72 logical units
    int escapement = 0; // tenths of a degree; 900 reads bottom to top
    bool bold = false;
    TDrawColor color{};
    friend bool operator==(const TDrawFont&, const TDrawFont&) = default;
};

// The em of a font size in logical units.
int FontEm(int size);

class TDrawCanvas {
public:
    virtual ~TDrawCanvas() = default;

    // Device pixels per logical unit.
    virtual double PixelsPerUnit() const = 0;
    // Makes the logical mapping current (a paint may have changed it).
    virtual void SetMapMode() {}

    void GetWindowExtents(int w, int h, int& lw, int& lh) const;
    void ToLP(TPoint* pts, int count) const;
    void ToDP(TPoint* pts, int count) const;

    virtual void SetPen(const TDrawPen& pen) { FPen = pen; }
    virtual void SetBrush(const TDrawBrush& brush) { FBrush = brush; }
    virtual void SetFont(const TDrawFont& font) { FFont = font; }
    const TDrawPen& Pen() const { return FPen; }
    const TDrawBrush& Brush() const { return FBrush; }
    const TDrawFont& Font() const { return FFont; }

    // Text with its reference point at the top-left of the text cell; a solid
    // brush gives it an opaque background of the brush colour.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    // Ascent plus descent of the current font, logical units.
    virtual int TextHeight(const std::string& text) = 0;

    virtual void MoveTo(int x, int y) { FPos = {x, y}; }
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const std::vector<TPoint>& pts) = 0;
    // Filled by the odd-even rule, outlined with the pen.
    virtual void Polygon(const std::vector<TPoint>& pts) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // A line from the current position to the arc's start, then the arc from
    // start degrees through the signed sweep; the current position ends at
    // the arc's end. The point at angle t is (cx + r cos t, cy - r sin t).
    virtual void AngleArc(int cx, int cy, int r, double start, double sweep) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
    // Fills the whole device area white.
    virtual void FillWhite() = 0;

    TPoint Position() const { return FPos; }

protected:
    TDrawPen FPen{};
    TDrawBrush FBrush{};
    TDrawFont FFont{};
    TPoint FPos{};
};

// The arc of AngleArc as points, in steps of at most one degree (start and
// end included); the end point rounded to whole units is the new position.
struct TArcPoint {
    double x;
    double y;
};
std::vector<TArcPoint> ArcPoints(int cx, int cy, int r, double start, double sweep);

} // namespace kelto::report
