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

QtDrawCanvas::QtDrawCanvas(const QPaintDevice* device, bool report) : device_(device), report_(report) {}

void QtDrawCanvas::Begin(QPainter* painter) {
    painter_ = painter;
    SetMapMode();
}

void QtDrawCanvas::End() { painter_ = nullptr; }

double QtDrawCanvas::PixelsPerUnit() const { return (device_ ? device_->logicalDpiX() : 96) * device_scale_ / 254.0; }

void QtDrawCanvas::SetMapMode() {
    if (!painter_) return;
    const double k = PixelsPerUnit();
    painter_->setWorldTransform(QTransform(k, 0, 0, -k, 0, 0));
}

QColor QtDrawCanvas::ToQColor(const DrawColor& c) const {
    if (c.window && !report_) return QGuiApplication::palette().color(QPalette::Base);
    return QColor(c.r, c.g, c.b);
}

QPen QtDrawCanvas::MakePen() const {
    if (pen_.style == PenStyle::Clear) return QPen(Qt::NoPen);
    const double k = PixelsPerUnit();
    QPen pen(ToQColor(pen_.color));
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, pen_.width * k));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Dash patterns in device pixels (a cosmetic pen of width 1 measures its
    // pattern in pixels), not Qt's width-relative ones.
    switch (pen_.style) {
        case PenStyle::Dash: pen.setDashPattern({18, 6}); break;
        case PenStyle::Dot: pen.setDashPattern({3, 3}); break;
        case PenStyle::DashDot: pen.setDashPattern({9, 6, 3, 6}); break;
        case PenStyle::DashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
    }
    if (pen_.style != PenStyle::Solid) pen.setCapStyle(Qt::FlatCap);
    return pen;
}

const QImage* QtDrawCanvas::Pattern(const std::string& name) {
    auto it = patterns_.find(name);
    if (it == patterns_.end()) {
        std::string path = name;
        if (!pattern_folder_.empty() && !name.empty() && name.front() != '/') path = pattern_folder_ + "/" + name;
        it = patterns_.emplace(name, QImage(QString::fromStdString(path))).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

QBrush QtDrawCanvas::MakeBrush() {
    const QColor c = ToQColor(brush_.color);
    switch (brush_.style) {
        case BrushStyle::Solid: return QBrush(c);
        case BrushStyle::Clear: return QBrush(Qt::NoBrush);
        case BrushStyle::FDiagonal: return QBrush(c, Qt::FDiagPattern);
        case BrushStyle::BDiagonal: return QBrush(c, Qt::BDiagPattern);
        case BrushStyle::Cross: return QBrush(c, Qt::CrossPattern);
        case BrushStyle::Pattern: {
            // A missing or unreadable picture gives no fill and no error.
            const QImage* img = Pattern(brush_.pattern);
            if (!img) return QBrush(Qt::NoBrush);
            QBrush brush(*img);
            // Tiles stay in device pixels: cancel the world transform.
            if (painter_) brush.setTransform(painter_->worldTransform().inverted());
            return brush;
        }
    }
    return QBrush(Qt::NoBrush);
}

QFont QtDrawCanvas::LogicalFont() const {
    QFont f(QString::fromStdString(font_.name));
    f.setPixelSize(std::max(1, FontEm(font_.size)));
    f.setBold(font_.bold);
    return f;
}

int QtDrawCanvas::TextWidth(const std::string& text) {
    QFontMetrics fm(LogicalFont());
    return fm.horizontalAdvance(QString::fromStdString(text));
}

int QtDrawCanvas::TextHeight(const std::string&) {
    QFontMetrics fm(LogicalFont());
    return fm.ascent() + fm.descent();
}

void QtDrawCanvas::TextOut(int x, int y, const std::string& text) {
    if (!painter_) return;
    const double k = PixelsPerUnit();
    QFont f(QString::fromStdString(font_.name));
    f.setPixelSize(std::max(1, static_cast<int>(Round(FontEm(font_.size) * k))));
    f.setBold(font_.bold);
    const QPointF device = painter_->worldTransform().map(QPointF(x, y));
    painter_->save();
    painter_->resetTransform();
    painter_->translate(device);
    if (font_.escapement != 0) painter_->rotate(-font_.escapement / 10.0);
    painter_->setFont(f);
    painter_->setPen(ToQColor(font_.color));
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(f);
    if (brush_.style == BrushStyle::Solid) painter_->fillRect(QRectF(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(brush_.color));
    painter_->drawText(QPointF(0, fm.ascent()), s);
    painter_->restore();
}

void QtDrawCanvas::LineTo(int x, int y) {
    if (painter_) {
        painter_->setPen(MakePen());
        painter_->drawLine(QPointF(pos_.X, pos_.Y), QPointF(x, y));
    }
    pos_ = {x, y};
}

namespace {
QPolygonF ToPolygon(const std::vector<TPoint>& pts) {
    QPolygonF poly;
    poly.reserve(static_cast<int>(pts.size()));
    for (const auto& p : pts) poly << QPointF(p.X, p.Y);
    return poly;
}
QRectF ToRect(int x1, int y1, int x2, int y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(); }
}  // namespace

void QtDrawCanvas::Polyline(const std::vector<TPoint>& pts) {
    if (!painter_ || pts.empty()) return;
    painter_->setPen(MakePen());
    painter_->drawPolyline(ToPolygon(pts));
}

void QtDrawCanvas::Polygon(const std::vector<TPoint>& pts) {
    if (!painter_ || pts.empty()) return;
    painter_->setPen(MakePen());
    painter_->setBrush(MakeBrush());
    painter_->drawPolygon(ToPolygon(pts), Qt::OddEvenFill);
}

void QtDrawCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!painter_) return;
    painter_->setPen(MakePen());
    painter_->setBrush(MakeBrush());
    painter_->drawRect(ToRect(x1, y1, x2, y2));
}

void QtDrawCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!painter_) return;
    painter_->setPen(MakePen());
    painter_->setBrush(MakeBrush());
    painter_->drawEllipse(ToRect(x1, y1, x2, y2));
}

void QtDrawCanvas::AngleArc(int cx, int cy, int r, double start, double sweep) {
    const auto pts = ArcPoints(cx, cy, r, start, sweep);
    if (painter_) {
        QPolygonF poly;
        poly << QPointF(pos_.X, pos_.Y);
        for (const auto& p : pts) poly << QPointF(p.x, p.y);
        painter_->setPen(MakePen());
        painter_->drawPolyline(poly);
    }
    pos_ = {static_cast<int>(Round(pts.back().x)), static_cast<int>(Round(pts.back().y))};
}

void QtDrawCanvas::FillRect(int x1, int y1, int x2, int y2) {
    if (!painter_) return;
    painter_->fillRect(ToRect(x1, y1, x2, y2), MakeBrush());
}

void QtDrawCanvas::FillWhite() {
    if (!painter_) return;
    painter_->save();
    painter_->resetTransform();
    painter_->fillRect(QRect(0, 0, device_->width(), device_->height()), Qt::white);
    painter_->restore();
}

}  // namespace kelto::report
