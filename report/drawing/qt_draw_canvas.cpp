/*
 * Implements the drawing canvas on a QPainter. Begin stores the painter and installs the scaled,
 * y-flipped world transform, and End drops it. Each drawing call rebuilds its QPen and QBrush from
 * the current pen and brush state, so state changes need no extra step. Without a painter, drawing
 * calls paint nothing, but LineTo and AngleArc still move the current position. Text metrics use a
 * font sized in logical units and need no painter. Pattern pictures are loaded once per name and
 * kept.
 */
#include "report/drawing/qt_draw_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "engines/engine_numerics.h"

namespace kelto::report {

TQtDrawCanvas::TQtDrawCanvas(const QPaintDevice* device, bool report) : FDevice(device), FReport(report) {}

void TQtDrawCanvas::Begin(QPainter* painter) {
    FPainter = painter;
    SetMapMode();
}

void TQtDrawCanvas::End() { FPainter = nullptr; }

// With no device, 96 dpi is assumed. At 96 dpi and scale 1, k = 96 / 254 ≈ 0.378 device pixels per
// logical unit; at scale 0.5 it is about 0.189.
double TQtDrawCanvas::PixelsPerUnit() const { return (FDevice ? FDevice->logicalDpiX() : 96) * FDeviceScale / 254.0; }

void TQtDrawCanvas::SetMapMode() {
    if (!FPainter) return;
    const double k = PixelsPerUnit();
    // x is scaled by k and y by -k, keeping the origin. A positive logical y therefore lands at a
    // negative device y.
    FPainter->setWorldTransform(QTransform(k, 0, 0, -k, 0, 0));
}

QColor TQtDrawCanvas::ToQColor(const TDrawColor& c) const {
    // Only an on-screen canvas swaps the window colour for the palette's base colour; a report
    // keeps the record's own r, g and b.
    if (c.window && !FReport) return QGuiApplication::palette().color(QPalette::Base);
    return QColor(c.r, c.g, c.b);
}

QPen TQtDrawCanvas::MakePen() const {
    if (FPen.style == TPenStyle::Clear) return QPen(Qt::NoPen);
    const double k = PixelsPerUnit();
    QPen pen(ToQColor(FPen.color));
    // A cosmetic pen's width is in device pixels and ignores the world transform, so the logical
    // width is converted here. For example, width 6 at 96 dpi gives about 2.27 px, and widths
    // below 1 px are raised to 1.
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, FPen.width * k));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Dash patterns in device pixels (a cosmetic pen of width 1 measures its
    // pattern in pixels), not Qt's width-relative ones.
    switch (FPen.style) {
    case TPenStyle::Dash: pen.setDashPattern({18, 6}); break;
    case TPenStyle::Dot: pen.setDashPattern({3, 3}); break;
    case TPenStyle::DashDot: pen.setDashPattern({9, 6, 3, 6}); break;
    case TPenStyle::DashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    // Round caps would stretch each dash by the pen width and close short gaps, so patterned pens
    // use flat caps.
    if (FPen.style != TPenStyle::Solid) pen.setCapStyle(Qt::FlatCap);
    return pen;
}

const QImage* TQtDrawCanvas::Pattern(const std::string& name) {
    auto it = FPatterns.find(name);
    if (it == FPatterns.end()) {
        std::string path = name;
        // The folder is prefixed only when one is set and the name is not empty and does not start
        // with '/'.
        if (!FPatternFolder.empty() && !name.empty() && name.front() != '/') path = FPatternFolder + "/" + name;
        // The cache key is the name, not the built path. A failed load stores a null image that is
        // not retried, and changing the folder later does not reload names already cached.
        it = FPatterns.emplace(name, QImage(QString::fromStdString(path))).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

QBrush TQtDrawCanvas::MakeBrush() {
    const QColor c = ToQColor(FBrush.color);
    switch (FBrush.style) {
    case TBrushStyle::Solid: return QBrush(c);
    case TBrushStyle::Clear: return QBrush(Qt::NoBrush);
    case TBrushStyle::FDiagonal: return QBrush(c, Qt::FDiagPattern);
    case TBrushStyle::BDiagonal: return QBrush(c, Qt::BDiagPattern);
    case TBrushStyle::Cross: return QBrush(c, Qt::CrossPattern);
    case TBrushStyle::Pattern: {
        // A missing or unreadable picture gives no fill and no error.
        const QImage* img = Pattern(FBrush.pattern);
        if (!img) return QBrush(Qt::NoBrush);
        QBrush brush(*img);
        // Tiles stay in device pixels: cancel the world transform.
        if (FPainter) brush.setTransform(FPainter->worldTransform().inverted());
        return brush;
    }
    }
    return QBrush(Qt::NoBrush);
}

QFont TQtDrawCanvas::LogicalFont() const {
    QFont f(QString::fromStdString(FFont.name));
    // The pixel size is the font's em in logical units, unscaled by k, so the widths and heights
    // returned are logical units.
    f.setPixelSize(std::max(1, FontEm(FFont.size)));
    f.setBold(FFont.bold);
    return f;
}

int TQtDrawCanvas::TextWidth(const std::string& text) {
    QFontMetrics fm(LogicalFont());
    return fm.horizontalAdvance(QString::fromStdString(text));
}

// The text is ignored; the height depends only on the font.
int TQtDrawCanvas::TextHeight(const std::string&) {
    QFontMetrics fm(LogicalFont());
    return fm.ascent() + fm.descent();
}

void TQtDrawCanvas::TextOut(int x, int y, const std::string& text) {
    if (!FPainter) return;
    const double k = PixelsPerUnit();
    QFont f(QString::fromStdString(FFont.name));
    // Drawn text needs device pixels, because the transform is reset below: the em times k,
    // rounded, at least 1.
    f.setPixelSize(std::max(1, static_cast<int>(Round(FontEm(FFont.size) * k))));
    f.setBold(FFont.bold);
    const QPointF device = FPainter->worldTransform().map(QPointF(x, y));
    FPainter->save();
    FPainter->resetTransform();
    FPainter->translate(device);
    // Escapement is in tenths of a degree counterclockwise; Qt turns clockwise, hence the minus.
    // Escapement 900 gives rotate(-90), so the text reads upward.
    if (FFont.escapement != 0) FPainter->rotate(-FFont.escapement / 10.0);
    FPainter->setFont(f);
    FPainter->setPen(ToQColor(FFont.color));
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(f);
    // A solid brush first paints the text cell from the anchor down and right, sized by the
    // advance and the font height.
    if (FBrush.style == TBrushStyle::Solid)
        FPainter->fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(FBrush.color));
    // The baseline sits at the ascent, so the cell hangs from its top-left anchor.
    FPainter->drawText(QPointF(0, fm.ascent()), s);
    FPainter->restore();
}

void TQtDrawCanvas::LineTo(int x, int y) {
    if (FPainter) {
        FPainter->setPen(MakePen());
        // The line starts at the current position, which moves to (x, y) even without a painter.
        FPainter->drawLine(QPointF(FPos.X, FPos.Y), QPointF(x, y));
    }
    FPos = {x, y};
}

namespace {
QPolygonF ToPolygon(const std::vector<TPoint>& pts) {
    QPolygonF poly;
    poly.reserve(static_cast<int>(pts.size()));
    for (const auto& p : pts) poly << QPointF(p.X, p.Y);
    return poly;
}
// Normalizing lets callers pass the corners in any order, which matters because y is flipped.
QRectF ToRect(int x1, int y1, int x2, int y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(); }
} // namespace

void TQtDrawCanvas::Polyline(const std::vector<TPoint>& pts) {
    if (!FPainter || pts.empty()) return;
    FPainter->setPen(MakePen());
    FPainter->drawPolyline(ToPolygon(pts));
}

void TQtDrawCanvas::Polygon(const std::vector<TPoint>& pts) {
    if (!FPainter || pts.empty()) return;
    FPainter->setPen(MakePen());
    FPainter->setBrush(MakeBrush());
    FPainter->drawPolygon(ToPolygon(pts), Qt::OddEvenFill);
}

void TQtDrawCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!FPainter) return;
    FPainter->setPen(MakePen());
    FPainter->setBrush(MakeBrush());
    FPainter->drawRect(ToRect(x1, y1, x2, y2));
}

void TQtDrawCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!FPainter) return;
    FPainter->setPen(MakePen());
    FPainter->setBrush(MakeBrush());
    FPainter->drawEllipse(ToRect(x1, y1, x2, y2));
}

// Draws one polyline from the current position through the arc's points, so a straight segment
// joins the old position to the arc's start.
void TQtDrawCanvas::AngleArc(int cx, int cy, int r, double start, double sweep) {
    const auto pts = ArcPoints(cx, cy, r, start, sweep);
    if (FPainter) {
        QPolygonF poly;
        poly << QPointF(FPos.X, FPos.Y);
        for (const auto& p : pts) poly << QPointF(p.x, p.y);
        FPainter->setPen(MakePen());
        FPainter->drawPolyline(poly);
    }
    // The new position is the last arc point, rounded; it is set even without a painter.
    FPos = {static_cast<int>(Round(pts.back().x)), static_cast<int>(Round(pts.back().y))};
}

void TQtDrawCanvas::FillRect(int x1, int y1, int x2, int y2) {
    if (!FPainter) return;
    // Only the brush is used, so the rectangle has no outline.
    FPainter->fillRect(ToRect(x1, y1, x2, y2), MakeBrush());
}

void TQtDrawCanvas::FillWhite() {
    if (!FPainter) return;
    FPainter->save();
    FPainter->resetTransform();
    // The transform is reset so the fill covers the whole device in pixels, whatever the map mode.
    FPainter->fillRect(QRect(0, 0, FDevice->width(), FDevice->height()), Qt::white);
    FPainter->restore();
}

} // namespace kelto::report
