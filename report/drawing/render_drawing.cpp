#include "report/drawing/render_drawing.h"

#include <QPainter>

#include "report/drawing/qt_draw_canvas.h"

namespace kelto::report {

namespace {
// 96 ppi exactly: 3780 dots per metre reads back as a logical dpi of 96.
constexpr int kReportDotsPerMetre = 3780;

// Puts the drawing's own canvas back however the render ends.
struct CanvasRestore {
    TVirtualImage& drawing;
    DrawCanvas* previous;
    ~CanvasRestore() { drawing.SetCanvas(previous); }
};
}  // namespace

QImage RenderDrawing(TVirtualImage& drawing, TVirtualFit fit, int w, int h, const std::string& patternFolder) {
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(kReportDotsPerMetre);
    image.setDotsPerMeterY(kReportDotsPerMetre);
    image.fill(Qt::white);
    QtDrawCanvas canvas(&image, true);
    canvas.SetPatternFolder(patternFolder);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    canvas.Begin(&painter);
    CanvasRestore restore{drawing, drawing.Canvas()};
    drawing.SetCanvas(&canvas);
    drawing.SetFit(fit, w, h);
    drawing.Draw();
    canvas.End();
    return image;
}

}  // namespace kelto::report
