/*
 * Draws a facing unit and its pad as two filled, labelled rectangles, recomputing the geometry
 * from the widget's size on every paint. SetUnit only stores the unit and schedules a repaint. The
 * pad values come from the reader on each paint, so they are current without any call here.
 */
#include "ui/pages/facing_unit/base_diagram_view.h"

#include <QFontMetricsF>
#include <QPainter>

#include "domain/project/wall_srw_unit.h"
#include "ui/logic/facing_unit/facing_unit_editor.h"

namespace kelto::ui {

TBaseDiagramView::TBaseDiagramView(TPadReader reader, QWidget* parent) : QWidget(parent), FReader(std::move(reader)) {
    setObjectName("BaseDiagram");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TBaseDiagramView::SetUnit(const TBaseWallSRWUnit* unit) {
    FUnit = unit;
    update();
}

QSize TBaseDiagramView::sizeHint() const {
    const int x = fontMetrics().horizontalAdvance('X');
    return {x * 26, x * 12};
}

void TBaseDiagramView::paintEvent(QPaintEvent*) {
    if (!FUnit) return;
    const auto [t, extent] = FReader();
    // The reader's extent is doubled before it reaches the geometry; with no extent, the geometry
    // gets none.
    const std::optional<double> e = extent ? std::optional<double>(2 * *extent) : std::nullopt;
    const TBaseDiagram d = BaseDiagramGeometry(width(), height(), FUnit->Depth(), FUnit->Height(), t, e);
    // Nothing is painted when no unit is set or when the geometry reports it cannot be drawn.
    if (!d.Drawn) return;
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(6);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, this);
    auto draw = [&](const TDiagramRect& r, const std::string& label, const QColor& fill) {
        const QRectF rect(r.X, r.Y, r.Width, r.Height);
        painter.fillRect(rect, fill);
        // The outline is pulled in by one pixel on the right and bottom so it lies inside the
        // filled area.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        const QString text = QString::fromStdString(label);
        const TDiagramRect at =
            DiagramLabelPlace(r, metrics.horizontalAdvance(text), metrics.height(), width(), height());
        // Labels are placed by DiagramLabelPlace within the widget and drawn unclipped, so they
        // may run past their rectangle.
        painter.drawText(QRectF(at.X, at.Y, at.Width, at.Height), Qt::AlignCenter | Qt::TextDontClip, text);
    };
    draw(d.Unit, d.UnitLabel, QColor(192, 192, 192));
    // The pad is drawn after the unit, so it covers any part where the two overlap.
    draw(d.Pad, d.PadLabel, QColor(225, 215, 190));
}

} // namespace kelto::ui
