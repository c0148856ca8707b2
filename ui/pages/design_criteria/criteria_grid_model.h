#pragma once
// One criteria grid as a table over the page logic: a real header, only
// the used value selectable and editable, every other column in the
// tooltip colour, and at least one (blank) row.

#include <QAbstractTableModel>

#include <vector>

#include "ui/logic/criteria/criteria_editor.h"

namespace kelto::ui {

class TCriteriaGridModel : public QAbstractTableModel {
public:
    TCriteriaGridModel(TCriteriaEditor& editor, TCriteriaGrid grid, QObject* parent = nullptr);

    // Takes the rows for the analysis type and switch shown.
    void Fill(std::vector<TCriteriaRow> rows);
    const std::vector<TCriteriaRow>& Rows() const { return FRows; }
    TCriteriaGrid Grid() const { return FGrid; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    TCriteriaEditor& FEditor;
    TCriteriaGrid FGrid;
    std::vector<TCriteriaRow> FRows;
};

} // namespace kelto::ui
