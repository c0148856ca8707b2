#pragma once
// The read-only result lists of the design page and the detailed results
// dialog: report-style rows, a state picture for passed and failed checks,
// and category headings drawn bold on the button-face colour.

#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace kelto::ui {

class TResultList : public QTreeWidget {
public:
    // columns: caption and width in average characters (0: the rest);
    // right: the columns drawn right-aligned.
    TResultList(QWidget* parent, const QString& objectName, const std::vector<std::pair<QString, int>>& columns,
                const std::vector<int>& right);

    // A heading row: bold, on the button-face colour, no sub-items.
    QTreeWidgetItem* AddHeading(const std::string& caption);
    // A row of texts; pass: 1 passed, 0 failed, -1 no state picture.
    QTreeWidgetItem* AddRow(const std::vector<std::string>& texts, int pass = -1);
    // A note read whole: text broken between words over as many rows as
    // the list's width takes, each across every column, the whole text its
    // tooltip.
    void AddNote(const std::string& text);

    // Widens each column but the last to its longest caption, heading or
    // cell, once the rows are in; the list scrolls where the pane is narrower.
    void WidenToContents();

    // The state pictures: a green tick disc (passed) and a red cross disc.
    static QIcon StateIcon(bool pass);

private:
    std::vector<int> FRight;
};

} // namespace kelto::ui
