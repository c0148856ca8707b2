/*
 * Presents one criteria grid's rows as a Qt table and sends edits of the used column to the
 * editor. Fill swaps the whole row set under a model reset. data, flags and headerData read that
 * set and the grid's headers. setData writes through the editor, then reformats the stored value
 * into the row's cell and recomputes its refusal, so the red mark and tooltip follow what was
 * stored rather than what was typed.
 */
#include "ui/pages/design_criteria/criteria_grid_model.h"

#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "domain/catalogue/input_ranges.h"
#include "ui/support/error_policy.h"
#include "ui/widgets/refusal_guard.h"

namespace kelto::ui {

TCriteriaGridModel::TCriteriaGridModel(TCriteriaEditor& editor, TCriteriaGrid grid, QObject* parent)
    : QAbstractTableModel(parent), FEditor(editor), FGrid(grid) {}

void TCriteriaGridModel::Fill(std::vector<TCriteriaRow> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

int TCriteriaGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // An empty set still reports one row, so the grid shows a blank line; data returns nothing for
    // it and flags leaves it uneditable.
    return std::max<int>(1, static_cast<int>(FRows.size()));
}

int TCriteriaGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(CriteriaHeaders(FGrid).size());
}

QVariant TCriteriaGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool used = index.column() == UsedColumn(FGrid);
    // Colours for the other columns are returned before any refusal check, so only the used column
    // can turn red.
    if (role == Qt::BackgroundRole && !used) return QApplication::palette().color(QPalette::ToolTipBase);
    if (role == Qt::ForegroundRole && !used) return QApplication::palette().color(QPalette::ToolTipText);
    const auto row = static_cast<std::size_t>(index.row());
    // A used value the analysis refuses is marked as the pages mark a field.
    if (used && row < FRows.size() && FRows[row].Refusal) {
        if (role == Qt::ForegroundRole) return QColor(Qt::red);
        if (role == Qt::ToolTipRole) return QString::fromStdString(StoredOutOfRangeTip(*FRows[row].Refusal));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (row >= FRows.size()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const auto& cells = FRows[row].Cells;
    return column < cells.size() ? QString::fromStdString(cells[column]) : QString();
}

QVariant TCriteriaGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    const auto& headers = CriteriaHeaders(FGrid);
    if (section < 0 || section >= static_cast<int>(headers.size())) return {};
    return QString::fromStdString(headers[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TCriteriaGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() != UsedColumn(FGrid)) return Qt::ItemIsEnabled;
    // The blank row of an empty grid is enabled but never editable.
    if (static_cast<std::size_t>(index.row()) >= FRows.size()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TCriteriaGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Because the check goes through flags, any index that passes is a stored row in the used
    // column, so the FRows lookup below stays within the vector.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    auto& row = FRows[static_cast<std::size_t>(index.row())];
    // The cell's text from before the edit goes to the editor together with the new text.
    const std::string shown = row.Cells[static_cast<std::size_t>(UsedColumn(FGrid))];
    try {
        if (!FEditor.SetUsed(FGrid, row.WallCriteria, value.toString().toStdString(), shown)) return false;
    } catch (...) {
        // Nothing may leave a model call. The edit was undone and stored
        // nothing, so the cell shows the stored value again.
        const auto criteria = row.WallCriteria->Criteria();
        ShowMessage(
            NotSavedBox(criteria ? criteria->Term() : std::string("the design criteria"), std::current_exception()));
        emit dataChanged(index, index);
        return false;
    }
    // The value as stored, shown again in its own format.
    const TCriteria& c = *row.WallCriteria->Criteria();
    // A negative measure type is formatted as mcnop.
    const mcEnum kind = static_cast<int>(c.MeasureType()) < 0 ? mcnop : c.MeasureType();
    row.Cells[static_cast<std::size_t>(UsedColumn(FGrid))] =
        FormatMeasure(kind, c.Decimals(), true, row.WallCriteria->TestValue());
    // The refusal is recomputed from the stored test value, so a value brought back into range
    // loses its red mark on this same call.
    row.Refusal = CriterionRefusal(c, row.WallCriteria->TestValue());
    emit dataChanged(index, index);
    return true;
}

} // namespace kelto::ui
