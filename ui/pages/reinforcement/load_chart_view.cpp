/*
 * Draws a small chart of one reinforcement's connection capacity against normal load.
 * SetReinforcement keeps a pointer it does not own and repaints. paintEvent asks LoadChartGeometry
 * for the points at the widget's size, then draws three segments through IP-2, IP-1 and the
 * minimum, with their labels.
 */
#include "ui/pages/reinforcement/load_chart_view.h"

#include <QPainter>

#include "ui/logic/reinforcement/wall_reinforcement_editor.h"

namespace kelto::ui {

TLoadChartView::TLoadChartView(QWidget* parent) : QWidget(parent) {
    setObjectName("LoadChart");
    // LoadChartGeometry receives this width and height, so every point is laid out inside this
    // square.
    setFixedSize(115, 115);
}

void TLoadChartView::SetReinforcement(const TBaseWallReinforcement* wr) {
    FRein = wr;
    update();
}

void TLoadChartView::paintEvent(QPaintEvent*) {
    // Without a product nothing is drawn, not even the grey frame.
    if (!FRein) return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const TLoadChart c = LoadChartGeometry(width(), height(), *FRein);
    // The frame still shows when the geometry has no lines to draw.
    if (!c.Lines) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // The curve runs from the right edge at IP-2's height, through IP-1, down to the left edge at
    // the minimum's height.
    painter.drawLine(QPointF(c.IP2X, c.IP2Y), QPointF(width(), c.IP2Y));
    painter.drawLine(QPointF(c.IP2X, c.IP2Y), QPointF(c.IP1X, c.IP1Y));
    painter.drawLine(QPointF(c.IP1X, c.IP1Y), QPointF(0, c.MinY));
    QFont font = painter.font();
    font.setPointSize(6);
    painter.setFont(font);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(c.IP1X, c.IP1Y), QPointF(c.IP1X - 10, c.IP1Y - 10));
    painter.drawText(QPointF(c.IP1X - 20, c.IP1Y - 12), "IP-1");
    painter.drawLine(QPointF(c.IP2X, c.IP2Y), QPointF(c.IP2X + 10, c.IP2Y + 10));
    painter.drawText(QPointF(c.IP2X + 4, c.IP2Y + 10 + painter.fontMetrics().ascent()), "IP-2");
    painter.drawText(QPointF(3, c.MinY - 2), "Min");
}

} // namespace kelto::ui
