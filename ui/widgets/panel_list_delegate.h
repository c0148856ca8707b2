#pragma once
// The panel lists of the panels and loadings pages: each row on its panel's
// status colour (PASS green, FAIL red), the tallest panel in bold.

#include <QStyledItemDelegate>

namespace kelto {
class TWall;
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

} // namespace kelto::ui
