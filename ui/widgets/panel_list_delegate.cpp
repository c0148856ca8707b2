/*
 * Paints each panel row of the list. The row's panel is looked up through the page's wall pointer
 * at paint time. A selected row uses the palette's highlight colours, and an unselected row is
 * tinted by the panel's Status string. The wall's tallest panel is drawn in bold.
 */
#include "ui/widgets/panel_list_delegate.h"

#include <QPainter>

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto::ui {

void TPanelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TWall* wall = *FWall;
    const int row = index.row();
    // Rows with no wall or no matching panel get the default painting.
    if (!wall || row < 0 || row >= static_cast<int>(wall->WallPanels().size())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const TWallPanel* panel = wall->WallPanels()[row];
    const bool selected = option.state & QStyle::State_Selected;
    QColor back = option.palette.color(QPalette::Base);
    QColor fore = option.palette.color(QPalette::Text);
    if (selected) {
        back = option.palette.color(QPalette::Highlight);
        fore = option.palette.color(QPalette::HighlightedText);
    } else if (panel->Status() == "PASS") {
        back = QColor(205, 252, 207);
    } else if (panel->Status() == "FAIL") {
        back = QColor(254, 214, 220);
    }
    painter->save();
    painter->fillRect(option.rect, back);
    QFont font = option.font;
    font.setBold(wall->TallestPanel() == panel);
    painter->setFont(font);
    painter->setPen(fore);
    painter->drawText(option.rect.adjusted(1, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
}

} // namespace kelto::ui
