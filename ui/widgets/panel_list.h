#pragma once
// The panel lists of the panels and loadings pages: each row on its panel's
// status colour (PASS green, FAIL red; a verdict on inputs the engines
// refuse is none), the tallest panel in bold; the rows,
// and the page's panel selection copied into the list and the elevation.

#include <QStyledItemDelegate>

#include <vector>

class QBoxLayout;
class QListWidget;

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::report {
class TPanelDrawing;
}

namespace kelto::ui {

class TPanelSelectionState;

class TPanelListDelegate : public QStyledItemDelegate {
public:
    // wall points at the page's own wall pointer, so the list follows the
    // wall the page shows.
    TPanelListDelegate(QObject* parent, const TWall* const* wall) : QStyledItemDelegate(parent), FWall(wall) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A row whose panel's stored inputs are refused tells why as its tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const TWallPanel* PanelAt(const QModelIndex& index) const;
    const TWall* const* FWall;
};

// Rows "1" to count in place of what the list held, nothing marked.
void FillPanelRows(QListWidget* list, int count);

// The list's marks, one per row.
std::vector<bool> PanelListMarks(const QListWidget* list);

// The selection's current row (the marks left as they are) and its marks
// into the list. The list emits its change signals: callers hold their
// filling flag.
void ShowSelectionInList(const TPanelSelectionState& selection, QListWidget* list);

// The selection's flags and anchor into the drawing.
void ShowSelectionInDrawing(const TPanelSelectionState& selection, report::TPanelDrawing& drawing);

// The selection made the remembered panel, copied into the list (when
// intoList, with filling held while the list's signals fire) and into the
// drawing.
void ShowPanelSelection(const TPanelSelectionState& selection, QListWidget* list, report::TPanelDrawing& drawing,
                        bool& filling, bool intoList);

// The wall's panel at the remembered panel index; null without one.
TWallPanel* RememberedPanel(TWall* wall);

// The pages' left column: "Panel #" over a multi-select list painted by the
// delegate, added to root; returns the list.
QListWidget* AddPanelList(QWidget* page, QBoxLayout* root, const TWall* const* wall);

} // namespace kelto::ui
