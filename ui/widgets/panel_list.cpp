/*
 * Paints panel rows and moves a TPanelSelectionState into the list widget and the drawing. The
 * delegate reads the page's wall pointer at each paint or tip, so it follows whichever wall the
 * page shows. ShowPanelSelection first stores the current row as the remembered panel index, then
 * updates the list while filling is held, then the drawing. RememberedPanel reads that index back
 * against a wall.
 */
#include "ui/widgets/panel_list.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <string_view>

#include "analysis/shown_status.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "report/drawing/panel_drawing.h"
#include "ui/logic/panels/panel_selection.h"
#include "ui/support/filling_controls.h"

namespace kelto::ui {

// Null when there is no wall or the row is outside WallPanels, e.g. row 5 of a five-panel wall, so
// callers fall back to the default behaviour.
const TWallPanel* TPanelListDelegate::PanelAt(const QModelIndex& index) const {
    const TWall* wall = *FWall;
    const int row = index.row();
    if (!wall || row < 0 || row >= static_cast<int>(wall->WallPanels().size())) return nullptr;
    return wall->WallPanels()[row];
}

void TPanelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TWallPanel* panel = PanelAt(index);
    if (!panel) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const TWall* wall = *FWall;
    const bool selected = option.state & QStyle::State_Selected;
    QColor back = option.palette.color(QPalette::Base);
    QColor fore = option.palette.color(QPalette::Text);
    // The selection colours take precedence over the status tint; a status other than PanelPass or
    // PanelFail keeps the Base colour.
    const std::string_view status = ShownPanelStatus(*panel);
    if (selected) {
        back = option.palette.color(QPalette::Highlight);
        fore = option.palette.color(QPalette::HighlightedText);
    } else if (status == PanelPass) {
        back = QColor(205, 252, 207);
    } else if (status == PanelFail) {
        back = QColor(254, 214, 220);
    }
    painter->save();
    painter->fillRect(option.rect, back);
    QFont font = option.font;
    // The bold test compares pointers, so only the exact panel object that TallestPanel returns is
    // bold.
    font.setBold(wall->TallestPanel() == panel);
    painter->setFont(font);
    painter->setPen(fore);
    // The text is inset 1 px from the left and 2 px from the top of the row.
    painter->drawText(option.rect.adjusted(1, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
}

bool TPanelListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    // A tip is shown only when NotAnalyzedNote gives a value; any other help event, or a row
    // without a panel, goes to the base class and returns its result.
    if (event->type() == QEvent::ToolTip) {
        if (const TWallPanel* panel = PanelAt(index)) {
            if (const std::optional<std::string> note = NotAnalyzedNote(*panel)) {
                QToolTip::showText(event->globalPos(), QString::fromStdString(*note), view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void FillPanelRows(QListWidget* list, int count) {
    list->clear();
    // Row labels count from 1: 0-based row i shows i+1. A count of zero or less leaves the list
    // empty.
    for (int i = 1; i <= count; ++i) list->addItem(QString::number(i));
}

std::vector<bool> PanelListMarks(const QListWidget* list) {
    // One entry per row, with the vector index equal to the row.
    std::vector<bool> marks(list->count(), false);
    for (int i = 0; i < list->count(); ++i) marks[i] = list->item(i)->isSelected();
    return marks;
}

void ShowSelectionInList(const TPanelSelectionState& selection, QListWidget* list) {
    QItemSelectionModel* model = list->selectionModel();
    const int rows = list->count();
    // The current row moves without touching the marks: setCurrentRow would
    // replace them in an extended selection.
    const int current = selection.Current();
    // A current row outside the list, e.g. -1, becomes an invalid index, so no row is current.
    model->setCurrentIndex(current >= 0 && current < rows ? list->model()->index(current, 0) : QModelIndex(),
                           QItemSelectionModel::NoUpdate);
    const auto& marks = selection.ListMarks();
    QItemSelection marked;
    // Runs of consecutive marks become a single range. For example, marks 1,1,0,1 over four rows
    // give ranges 0–1 and 3–3. Rows past the end of marks stay unmarked, and ClearAndSelect drops
    // any earlier marks.
    for (int i = 0; i < rows && i < static_cast<int>(marks.size()); ++i) {
        if (!marks[i]) continue;
        int last = i;
        while (last + 1 < rows && last + 1 < static_cast<int>(marks.size()) && marks[last + 1]) ++last;
        marked.select(list->model()->index(i, 0), list->model()->index(last, 0));
        i = last;
    }
    model->select(marked, QItemSelectionModel::ClearAndSelect);
}

void ShowSelectionInDrawing(const TPanelSelectionState& selection, report::TPanelDrawing& drawing) {
    // The flags are copied whole, then the anchor is set.
    drawing.SelectedItems() = selection.Flags();
    drawing.SetSelectedItem(selection.Anchor());
}

void ShowPanelSelection(const TPanelSelectionState& selection, QListWidget* list, report::TPanelDrawing& drawing,
                        bool& filling, bool intoList) {
    // The index is stored first, so RememberedPanel already gives the new panel while the list and
    // drawing are being updated.
    SRWGlobalData().SetPanelIndex(selection.Current());
    if (intoList) {
        // The guard covers only the list update; the drawing is updated after it ends.
        TFillingControls guard(filling);
        ShowSelectionInList(selection, list);
    }
    ShowSelectionInDrawing(selection, drawing);
}

TWallPanel* RememberedPanel(TWall* wall) {
    const int index = SRWGlobalData().PanelIndex();
    // Null when there is no wall or the stored index is outside the wall's panels, e.g. -1.
    if (!wall || index < 0 || index >= static_cast<int>(wall->WallPanels().size())) return nullptr;
    return wall->WallPanels()[static_cast<std::size_t>(index)];
}

QListWidget* AddPanelList(QWidget* page, QBoxLayout* root, const TWall* const* wall) {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Panel #", page));
    auto* list = new QListWidget(page);
    list->setObjectName("PanelListBox");
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The width fits four digits plus 30 px.
    list->setFixedWidth(page->fontMetrics().horizontalAdvance("0000") + 30);
    list->setUniformItemSizes(true);
    // The delegate is parented to the list and keeps the pointer to the page's wall pointer, not
    // the wall itself.
    list->setItemDelegate(new TPanelListDelegate(list, wall));
    left->addWidget(list);
    root->addLayout(left);
    return list;
}

} // namespace kelto::ui
