#pragma once
// The panel lists of the panels and loadings pages: each row on its panel's
// status colour (PASS green, FAIL red), the tallest panel in bold; the list
// filled at the remembered panel, and its marks handed to the elevation.

#include <QStyledItemDelegate>

class QListWidget;

namespace kelto {
class TWall;
}

namespace kelto::report {
class TPanelDrawing;
}

namespace kelto::ui {

class TPanelListDelegate : public QStyledItemDelegate {
public:
    // wall points at the page's own wall pointer, so the list follows the
    // wall the page shows.
    TPanelListDelegate(QObject* parent, const TWall* const* wall) : QStyledItemDelegate(parent), FWall(wall) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TWall* const* FWall;
};

// Rows "1" to count, then the remembered panel (the first when it is out of
// range) current and marked without the list's selection changing otherwise.
void FillPanelList(QListWidget* list, int count);

// The current row and the marked rows as the drawing's selection.
void MarkDrawingPanels(const QListWidget* list, report::TPanelDrawing& drawing);

} // namespace kelto::ui
