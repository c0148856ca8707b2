/*
 * Draws its text in a 7-point font, turned a quarter turn counter-clockwise so it reads upwards.
 * Its size hint is the line height wide and the text's advance tall, each plus 4 pixels.
 */
#include "ui/pages/reinforcement/vertical_caption.h"

#include <QPainter>

namespace kelto::ui {

TVerticalCaption::TVerticalCaption(const QString& text, QWidget* parent) : QWidget(parent), FText(text) {
    QFont f = font();
    f.setPointSize(7);
    setFont(f);
}

QSize TVerticalCaption::sizeHint() const {
    return {fontMetrics().height() + 4, fontMetrics().horizontalAdvance(FText) + 4};
}

void TVerticalCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Moves the origin so that, after the turn, the text runs upward from the bottom middle and
    // sits centred both ways.
    painter.translate(width() / 2 + fontMetrics().ascent() / 2,
                      height() / 2 + fontMetrics().horizontalAdvance(FText) / 2);
    painter.rotate(-90);
    painter.drawText(0, 0, FText);
}

} // namespace kelto::ui
