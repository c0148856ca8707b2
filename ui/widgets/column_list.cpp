#include "ui/widgets/column_list.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace kelto::ui {

namespace {

int RowHeight(const QWidget& w) { return w.fontMetrics().height() + 6; }

} // namespace

TColumnList::TColumnList(int columns, QWidget* parent) : QListWidget(parent), FColumns(std::max(1, columns)) {
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    // The vertical scroll bar is always there, so showing it never narrows
    // the columns and wraps the last one away.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitGrid();
}

QSize TColumnList::sizeHint() const {
    const int em = fontMetrics().horizontalAdvance('X');
    const int frame = 2 * frameWidth();
    return {em * 5 * FColumns + verticalScrollBar()->sizeHint().width() + frame, RowHeight(*this) * FRows + frame};
}

void TColumnList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    FitGrid();
}

void TColumnList::FitGrid() {
    // The view wraps an item whose cell would reach the last pixel of the
    // row, so the cells share one pixel less than the width.
    const int width = std::max(1, (viewport()->width() - 1) / FColumns);
    const QSize grid(width, RowHeight(*this));
    if (gridSize() != grid) setGridSize(grid);
}

} // namespace kelto::ui
