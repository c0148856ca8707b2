#include "report/drawing/render_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "report/drawing/qt_draw_canvas.h"

namespace kelto::report {

namespace {
// 96 ppi exactly: 3780 dots per metre reads back as a logical dpi of 96.
constexpr int kReportDotsPerMetre = 3780;
constexpr int kReportDpi = 96;

// Puts the drawing's own canvas back however the render ends.
struct TCanvasRestore {
    TVirtualImage& drawing;
    TDrawCanvas* previous;
    ~TCanvasRestore() { drawing.SetCanvas(previous); }
};
} // namespace

QImage RenderDrawing(TVirtualImage& drawing, TVirtualFit fit, int w, int h, const std::string& patternFolder) {
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(kReportDotsPerMetre);
    image.setDotsPerMeterY(kReportDotsPerMetre);
    image.fill(Qt::white);
    TQtDrawCanvas canvas(&image, true);
    canvas.SetPatternFolder(patternFolder);
    TCanvasRestore restore{drawing, drawing.Canvas()};
    drawing.SetCanvas(&canvas);

    // A picture whose fixed parts (margins, rulers, legend) the image cannot
    // hold is drawn on a coarser device: everything shrinks alike, text and
    // pens included, until it fits. Others keep exactly 96 ppi.
    // The fit first: a drawing's minimum window may depend on its mode and
    // on the window's proportions.
    drawing.SetFit(fit, w, h);
    int minWidth = 0, minHeight = 0;
    drawing.MinimumWindow(minWidth, minHeight);
    const double k = canvas.PixelsPerUnit();
    double shrink = 1.0;
    if (minWidth > 0) shrink = std::min(shrink, w / k / minWidth);
    if (minHeight > 0) shrink = std::min(shrink, h / k / minHeight);
    if (shrink < 1.0) {
        // The device reports whole dots per inch.
        const int dpi = std::max(1, static_cast<int>(std::floor(kReportDpi * shrink)));
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        canvas.Begin(&painter);
        drawing.SetFit(fit, w, h);
        drawing.Draw();
        canvas.End();
    }
    image.setDotsPerMeterX(kReportDotsPerMetre);
    image.setDotsPerMeterY(kReportDotsPerMetre);
    return image;
}

} // namespace kelto::report
