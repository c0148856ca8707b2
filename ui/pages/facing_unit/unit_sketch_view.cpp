/*
 * Draws the facing unit's cross-section filled grey, fitted to the widget, in logical units of a
 * tenth of a millimetre with y pointing up.
 */
#include "ui/pages/facing_unit/unit_sketch_view.h"

#include <QPainter>
#include <QPolygon>

#include "domain/project/wall_srw_unit.h"
#include "ui/logic/facing_unit/facing_unit_editor.h"

namespace kelto::ui {

namespace {
// Logical units of the sketch: tenths of a millimetre.
constexpr double kUnitsPerInch = 254.0;
} // namespace

TUnitSketchView::TUnitSketchView(QWidget* parent) : QWidget(parent) {
    setObjectName("UnitSketch");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TUnitSketchView::SetUnit(const TBaseWallSRWUnit* unit) {
    FUnit = unit;
    update();
}

QSize TUnitSketchView::sizeHint() const {
    const int x = fontMetrics().horizontalAdvance('X');
    return {x * 24, x * 20};
}

void TUnitSketchView::paintEvent(QPaintEvent*) {
    if (!FUnit) return;
    // sx is pixels per logical unit: at 96 dpi it is 96/254, about 0.378, so a 378-pixel box is
    // 1000 units wide. h is negative because scale(sx, -sy) turns y upward, so the visible box
    // runs from 0 down to h.
    const double sx = logicalDpiX() / kUnitsPerInch;
    const double sy = logicalDpiY() / kUnitsPerInch;
    const int w = static_cast<int>(width() / sx);
    const int h = -static_cast<int>(height() / sy);
    const TUnitSketch sketch = UnitSketchGeometry(w, h, FUnit->Depth(), FUnit->Height());
    // Nothing is drawn when the geometry reports that the unit does not fit.
    if (!sketch.Drawn) return;
    PointArray points;
    TWallSRWUnit::PolyPoints(*FUnit, TWallSRWUnit::PolyType::Normal, sketch.Scale, sketch.Scale, sketch.Start, points,
                             false);
    QPolygon polygon;
    for (const TPoint& p : points) polygon << QPoint(p.X, p.Y);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(sx, -sy);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPolygon(polygon);
}

} // namespace kelto::ui
