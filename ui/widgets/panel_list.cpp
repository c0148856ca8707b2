#include "ui/widgets/panel_list.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QPainter>

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "report/drawing/panel_drawing.h"

namespace kelto::ui {

void TPanelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TWall* wall = *FWall;
    const int row = index.row();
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

void FillPanelList(QListWidget* list, int count) {
    for (int i = 1; i <= count; ++i) list->addItem(QString::number(i));
    int index = SRWGlobalData().PanelIndex();
    if (index >= count || index < 0) index = count > 0 ? 0 : -1;
    SRWGlobalData().SetPanelIndex(index);
    if (index >= 0) {
        list->selectionModel()->setCurrentIndex(list->model()->index(index, 0), QItemSelectionModel::NoUpdate);
        list->item(index)->setSelected(true);
    }
}

void MarkDrawingPanels(const QListWidget* list, report::TPanelDrawing& drawing) {
    drawing.SetSelectedItem(list->currentRow());
    auto& flags = drawing.SelectedItems();
    flags.assign(list->count(), false);
    for (int i = 0; i < list->count(); ++i) flags[i] = list->item(i)->isSelected();
}

} // namespace kelto::ui
