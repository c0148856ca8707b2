#pragma once
// TDrawCanvas over a QPainter, with the semantics of the 0.1 mm GDI map mode
// the drawings were laid out for: k = dpi / 254 device pixels per logical
// unit, y flipped, cosmetic pens, device-space hatches and pattern tiles,
// text cells hung from their top-left corner. Everything GDI-like lives here.
//
// The canvas is bound to a paint device for its metrics at any time; it has
// a painter only between Begin and End.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <map>
#include <string>

#include "report/drawing/draw_canvas.h"

namespace kelto::report {

class TQtDrawCanvas : public TDrawCanvas {
public:
    // report: the window colour is white; otherwise the palette's base colour.
    TQtDrawCanvas(const QPaintDevice* device, bool report);

    void Begin(QPainter* painter);
    void End();
    QPainter* Painter() const { return FPainter; }

    double PixelsPerUnit() const override;
    // Draws as on a device of this fraction of the paint device's
    // resolution (1 by default): text, pens and shapes shrink alike, and
    // the window holds that many more logical units.
    void SetDeviceScale(double scale) { FDeviceScale = scale; }
    double DeviceScale() const { return FDeviceScale; }
    void SetMapMode() override;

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

    // Where pattern pictures are looked up (file names are relative to it).
    void SetPatternFolder(const std::string& folder) { FPatternFolder = folder; }

    QColor ToQColor(const TDrawColor& c) const;

private:
    QPen MakePen() const;
    QBrush MakeBrush();
    QFont LogicalFont() const;
    const QImage* Pattern(const std::string& name);

    const QPaintDevice* FDevice;
    bool FReport;
    double FDeviceScale = 1.0;
    QPainter* FPainter = nullptr;
    std::string FPatternFolder;
    std::map<std::string, QImage> FPatterns;
};

} // namespace kelto::report
