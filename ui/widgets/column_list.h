#pragma once
// A list whose items stand in a fixed number of columns that share its
// width, however wide the dialog is made: the panel number lists of the
// report and export dialogs.

#include <QListWidget>

namespace kelto::ui {

class TColumnList : public QListWidget {
public:
    TColumnList(int columns, QWidget* parent);

    int Columns() const { return FColumns; }
    // Room for about rows rows; the dialog's layout may give it more.
    QSize sizeHint() const override;
    void SetVisibleRows(int rows) { FRows = rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitGrid();

    int FColumns;
    int FRows = 4;
};

} // namespace kelto::ui
