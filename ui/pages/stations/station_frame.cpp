/*
 * A wall-editor page that edits a wall's stations in a grid beside an elevation view that draws
 * only the stations, with crest and toe options, an Elevation or Slope entry mode, a bench width
 * and buttons to add, delete, validate, clear, import and paste stations. InitDisplay builds a
 * TStationTable over the wall, and TStationModel shows it. Cell edits reach the table through the
 * delegate and setData, and TStationGrid appends a station when the cursor leaves the last row.
 * Most changes run under FRefusal.Attempt and are followed by a model reset or refresh and a refit
 * of the drawing. Most handlers return at once while no table exists, and the model is detached
 * before the table is freed.
 */
#include "ui/pages/stations/station_frame.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "domain/catalogue/input_ranges.h"
#include "domain/project/project.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/dialogs/station_entry/station_entry_form.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/project/project_names.h"
#include "ui/logic/stations/station_import.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/widgets/decimal_input.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

// The grid's rows over the wall's stations; the only write is setData,
// which the cell editor calls once when it commits.
class TStationModel : public QAbstractTableModel {
public:
    explicit TStationModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Swaps the table inside a reset, so the view drops every index and row count taken from the
    // old one; a null table leaves an empty grid.
    void SetTable(TStationTable* table) {
        beginResetModel();
        FTable = table;
        endResetModel();
    }
    // An empty reset for when the table changed its rows itself (append, add, import, delete), so
    // the view re-reads the row count and all cells.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    TStationTable* Table() const { return FTable; }

    // A flat table: a valid parent has no children, and with no table the grid has no rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !FTable ? 0 : FTable->RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kStationColumns; }

    // Display shows the cell's formatted text, but EditRole asks the table for its editor text, so
    // an editor may start from different text than the cell shows.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!FTable || !index.isValid()) return {};
        const TStationCell cell = FTable->Cell(index.row(), index.column());
        switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(cell.Text);
        case Qt::EditRole: return QString::fromStdString(FTable->EditorText(index.row(), index.column()));
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (cell.Kind == TCellKind::Unset) return QColor(Qt::red);
            return {};
        case Qt::BackgroundRole:
            // Off is tested before the row kind, so an off cell in a corner or slip-joint row
            // takes the tooltip colour, not the row tint.
            if (cell.Kind == TCellKind::Off) return QApplication::palette().toolTipBase();
            switch (FTable->RowKind(index.row())) {
            case TRowKind::Corner: return QColor(192, 220, 192);
            case TRowKind::SlipJoint: return QColor(224, 255, 255);
            default: return {};
            }
        default: return {};
        }
    }

    // Titles depend on the table's EnterAs, so a mode change must signal headerDataChanged; with
    // no table the Elevation titles show.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QString::fromStdString(StationHeaderText(section, FTable ? FTable->EnterAs : TEnterAs::Elevation));
    }

    // Editability is decided by column only; every row of an editable column can be edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!FTable || !index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (FTable->CellEditable(index.column())) f |= Qt::ItemIsEditable;
        return f;
    }

    // Only an EditRole write from the delegate stores anything. A false from CommitCell means the
    // value was refused: nothing is emitted and the editor's text is dropped. On success the whole
    // row is repainted, not just the cell, and the dataChanged connection in WireControls refits
    // the drawing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!FTable || role != Qt::EditRole || !index.isValid()) return false;
        try {
            if (!FTable->CommitCell(index.row(), index.column(), value.toString().toStdString())) return false;
        } catch (...) {
            // Nothing may leave a model call. Nothing was stored and the
            // stations were read back: every row shows what is stored.
            ShowMessage(NotSavedBox("the station", std::current_exception()));
            // The whole grid repaints after a throw; the row-count test keeps an index of row -1
            // from being built on an empty table.
            if (rowCount() > 0) emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, kStationColumns - 1));
            return false;
        }
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kStationColumns - 1));
        return true;
    }

private:
    TStationTable* FTable = nullptr;
};

namespace {

// Section titles word-wrapped, right-aligned, standing on the section's bottom.
class TStationHeader : public QHeaderView {
public:
    // Fixed, unclickable, unhighlighted sections match the fixed column widths set in BuildGrid.
    explicit TStationHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setHighlightSections(false);
    }

    // Room for two text lines plus 8 px, so a title can wrap once; with a 13 px font line the
    // header is 34 px high.
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(fontMetrics().height() * 2 + 8);
        return s;
    }

protected:
    // The style draws the plain section, then the title is drawn inset by 2 px per side; save and
    // restore keep the pen change from reaching the next section.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap, text);
        painter->restore();
    }
};

// The cell editor: starts with the table's editor text, commits once.
class TStationDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A frameless, right-aligned decimal edit that allows a minus sign, lining up with the
    // right-aligned cell text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        edit->setFrame(false);
        SetDecimalInput(edit, {.Minus = true, .SingleSeparator = false});
        return edit;
    }
    // The editor starts from EditRole, the table's editor text, not the displayed text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    // A refused value makes setData return false and leaves the model as it was.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }
};

} // namespace

// Tab past the last column of the last row, and Down in the last row, add
// a station; with an editor open, Qt commits it before the move.
class TStationGrid : public QTableView {
public:
    // The grid keeps the model to reach its table; it does not own it.
    TStationGrid(TStationModel* model, QWidget* parent) : QTableView(parent), FModel(model) {}

    // Run after a keyboard append; BuildGrid sets it to refit the drawing.
    std::function<void()> Appended;

protected:
    // Only the last row is handled here. Tab counts when the current column is at or past the
    // table's LastColumn; Down counts from any column. With four rows, Down on row 3 appends row 4
    // and keeps the column, while Tab lands on column 0 of row 4.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        TStationTable* table = FModel->Table();
        const QModelIndex current = currentIndex();
        if (table && current.isValid() && current.row() == table->RowCount() - 1) {
            const bool tab = action == MoveNext && current.column() >= table->LastColumn();
            if (tab || action == MoveDown) {
                // Commit the open editor first, so the append sees its value.
                if (state() == EditingState) {
                    if (QWidget* editor = indexWidget(current)) commitData(editor);
                }
                // The new station's row, read before the append.
                const int row = table->RowCount();
                // A full wall or a kept design: the cursor stays on the last row.
                if (!table->AppendStation()) return current;
                // The reset must come before the index is built, or the view would not know the
                // new row and the index would be invalid.
                FModel->Reset();
                if (Appended) Appended();
                return FModel->index(row, tab ? 0 : current.column());
            }
        }
        return QTableView::moveCursor(action, modifiers);
    }

private:
    TStationModel* FModel;
};

TStationFrame::TStationFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("StationFrame");
    // A store the database refused leaves the wall as stored: the page shows it again.
    FRefusal.OnFailedStore("the stations", [this] {
        // After Clear there is no table, so there is nothing to show again.
        if (!FTable) return;
        ShowWallInputs();
        RefreshGrid();
        FitAndRepaint();
    });
    // The left column holds the options row, grid, grid buttons, grade warning and import buttons;
    // the elevation view takes all extra width (stretch 1 against 0).
    QHBoxLayout* top = BuildGeometryRow();
    BuildGrid();
    QHBoxLayout* buttons = BuildGridButtons();
    // Starts hidden; ShowStations and DeleteClick set it from the table's GradeExceeded.
    FGradeLabel = new QLabel("* Grade between 2 or more stations exceeds 12.5 degrees", this);
    FGradeLabel->setObjectName("GradeLabel");
    FGradeLabel->setStyleSheet("color: red; font-weight: bold;");
    FGradeLabel->setWordWrap(true);
    FGradeLabel->hide();

    FImport = new QPushButton("&Import", this);
    FImport->setObjectName("ImportButton");
    FImport->setToolTip("Import file containing desired station data");
    FPaste = new QPushButton("&Paste", this);
    FPaste->setObjectName("PasteButton");
    FPaste->setToolTip("Paste from station data from Clipboard (copied there from Excel or other source)");
    FClear = new QPushButton("&Clear", this);
    FClear->setObjectName("ClearButton");
    auto* lower = new QHBoxLayout;
    lower->addWidget(FImport);
    lower->addWidget(FPaste);
    lower->addWidget(FClear);
    lower->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(FGrid, 1);
    left->addLayout(buttons);
    left->addWidget(FGradeLabel);
    left->addLayout(lower);

    auto* viewBox = new QGroupBox("Elevation View", this);
    viewBox->setObjectName("ElevationView");
    FDrawing.StationsOnly = true;
    FView = new TVImageFrame(viewBox);
    FView->setObjectName("ElevationArea");
    // The view holds FDrawing, a member, by pointer; the destructor clears it.
    FView->SetImage(&FDrawing);
    auto* viewLayout = new QVBoxLayout(viewBox);
    viewLayout->addWidget(FView, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 0);
    layout->addWidget(viewBox, 1);

    // Wired last, once every control it connects exists.
    WireControls();
}

// What the stations carry, and how their grades are entered.
QHBoxLayout* TStationFrame::BuildGeometryRow() {
    const int em = fontMetrics().horizontalAdvance('M');
    FCrest = new QCheckBox("Crest Geometry", this);
    FCrest->setObjectName("CrestGeometry");
    FToe = new QCheckBox("Toe Geometry", this);
    FToe->setObjectName("ToeGeometry");
    FElevation = new QRadioButton("Elevation", this);
    FElevation->setObjectName("EnterElevation");
    // Elevation is the default; InitDisplay reads the checked button into the table's EnterAs.
    FElevation->setChecked(true);
    FSlope = new QRadioButton("Slope", this);
    FSlope->setObjectName("EnterSlope");
    auto* top = new QHBoxLayout;
    top->addWidget(FCrest);
    top->addWidget(FToe);
    top->addSpacing(em);
    top->addWidget(new QLabel("Enter as", this));
    top->addWidget(FElevation);
    top->addWidget(FSlope);
    top->addStretch(1);
    return top;
}

// The grid's width is fixed to exactly its columns: 2 em for column 0 and 6 em for the others,
// plus both frames, a vertical scroll bar and 4 px, so it never scrolls sideways or stretches.
// With em = 10 and a 1 px frame that is 2 + 20 + 60 × (kStationColumns − 1) + scroll bar + 4.
void TStationFrame::BuildGrid() {
    const int em = fontMetrics().horizontalAdvance('M');
    FModel = new TStationModel(this);
    FGrid = new TStationGrid(FModel, this);
    FGrid->setObjectName("StationGrid");
    FGrid->setHorizontalHeader(new TStationHeader(FGrid));
    FGrid->setModel(FModel);
    FGrid->setItemDelegate(new TStationDelegate(FGrid));
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing in a selected cell open the editor with that key.
    FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab moves between cells as MoveNext, which TStationGrid's moveCursor needs to append on the
    // last row.
    FGrid->setTabKeyNavigation(true);
    FGrid->setColumnWidth(0, em * 2);
    for (int c = 1; c < kStationColumns; ++c) FGrid->setColumnWidth(c, em * 6);
    FGrid->horizontalHeader()->setStretchLastSection(false);
    int gridWidth = FGrid->frameWidth() * 2 + em * 2 + em * 6 * (kStationColumns - 1) +
                    FGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    FGrid->setMinimumWidth(gridWidth);
    FGrid->setMaximumWidth(gridWidth);
    FGrid->Appended = [this] { FitAndRepaint(); };
}

QHBoxLayout* TStationFrame::BuildGridButtons() {
    const int em = fontMetrics().horizontalAdvance('M');
    FAdd = new QPushButton("&Add", this);
    FAdd->setObjectName("AddButton");
    FType = new QComboBox(this);
    FType->setObjectName("StationType");
    FType->addItems({"Corner", "Slipjoint"});
    // Hidden here and again in InitDisplay; its entry n passes station type n + 1 to
    // AddSpecialClick.
    FType->hide();
    FDelete = new QPushButton("&Delete", this);
    FDelete->setObjectName("DeleteButton");
    FValidate = new QPushButton("&Validate", this);
    FValidate->setObjectName("ValidateButton");
    FBench = new QCheckBox("Bench", this);
    FBench->setObjectName("BenchCheck");
    FBenchEdit = new QLineEdit("0.00", this);
    FBenchEdit->setObjectName("BenchEdit");
    // Shown only while the field is empty.
    FBenchEdit->setPlaceholderText("Calc");
    FBenchEdit->setAlignment(Qt::AlignRight);
    FBenchEdit->setMaximumWidth(em * 6);
    SetDecimalInput(FBenchEdit, {.Minus = true, .SingleSeparator = true});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FAdd);
    buttons->addWidget(FType);
    buttons->addWidget(FDelete);
    buttons->addWidget(FValidate);
    buttons->addSpacing(em);
    buttons->addWidget(FBench);
    buttons->addWidget(FBenchEdit);
    buttons->addSpacing(em * 2); // room for the unit label
    buttons->addStretch(1);
    return buttons;
}

void TStationFrame::WireControls() {
    setTabOrder(FCrest, FToe);
    setTabOrder(FToe, FElevation);
    setTabOrder(FElevation, FSlope);
    setTabOrder(FSlope, FGrid);
    setTabOrder(FGrid, FAdd);
    setTabOrder(FAdd, FDelete);
    setTabOrder(FDelete, FValidate);
    setTabOrder(FValidate, FBench);
    setTabOrder(FBench, FBenchEdit);
    setTabOrder(FBenchEdit, FImport);
    setTabOrder(FImport, FPaste);
    setTabOrder(FPaste, FClear);

    // clicked, not toggled: filling the boxes from the wall runs no handler.
    connect(FCrest, &QCheckBox::clicked, this, guarded([this](bool on) {
                // A refused setting returns before FollowToe and ShowStations, so the page keeps
                // its state; Attempt gets the label without its & mnemonic, e.g. "Crest Geometry".
                if (!FTable ||
                    !FRefusal.Attempt(FCrest->text().remove('&').toStdString(), [&] { FTable->SetCrestGeometry(on); }))
                    return;
                // FollowToe reads the wall's toe setting again, then ShowStations redisplays the
                // wall inputs and grid.
                FollowToe();
                ShowStations();
            }));
    connect(FToe, &QCheckBox::clicked, this, guarded([this](bool on) {
                if (!FTable ||
                    !FRefusal.Attempt(FToe->text().remove('&').toStdString(), [&] { FTable->SetToeGeometry(on); }))
                    return;
                FollowToe();
                ShowStations();
            }));
    connect(FElevation, &QRadioButton::clicked, this, guarded([this] { SetEnterAs(TEnterAs::Elevation); }));
    connect(FSlope, &QRadioButton::clicked, this, guarded([this] { SetEnterAs(TEnterAs::Slope); }));
    // Checking only enables the field; the width is stored when the field is left. Unchecking
    // resets the text to 0.00 and records it as shown, so a later editingFinished sees no edit and
    // BenchLeft writes nothing; UncheckBench does the store.
    connect(FBench, &QCheckBox::clicked, this, guarded([this](bool on) {
                if (!FTable) return;
                FBenchEdit->setEnabled(on);
                if (!on) {
                    FBenchEdit->setText("0.00");
                    FBenchShown = FBenchEdit->text();
                    FRefusal.Attempt("Bench", [this] { FTable->UncheckBench(); });
                }
            }));
    connect(FBenchEdit, &QLineEdit::editingFinished, this, guarded([this] { BenchLeft(); }));
    connect(FAdd, &QPushButton::clicked, this, guarded([this] { AddClick(); }));
    // Index 0 (Corner) becomes station type 1 and index 1 (Slipjoint) type 2.
    connect(FType, &QComboBox::activated, this, guarded([this](int index) { AddSpecialClick(index + 1); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { DeleteClick(); }));
    connect(FValidate, &QPushButton::clicked, this, guarded([this] { ValidateClick(); }));
    connect(FClear, &QPushButton::clicked, this, guarded([this] { ClearClick(); }));
    connect(FImport, &QPushButton::clicked, this, guarded([this] { ImportClick(); }));
    connect(FPaste, &QPushButton::clicked, this, guarded([this] { PasteClick(); }));
    // Every committed cell refits and repaints the drawing.
    connect(FModel, &QAbstractItemModel::dataChanged, this, guarded([this] { FitAndRepaint(); }));
}

TStationFrame::~TStationFrame() {
    // The viewer is a child widget and outlives the drawing member: let go
    // of the drawing before it is destroyed.
    FView->SetImage(nullptr);
    // The model is a child object and outlives the FTable member, so it must not keep the table
    // pointer.
    FModel->SetTable(nullptr);
}

QTableView* TStationFrame::Grid() const { return FGrid; }

// The model drops the old table before the table is freed. Stations are loaded from storage only
// when the wall has none in memory. The new table shows its messages through ShowMessage. Drawing
// the stations waits for AfterShow through PostAfterShow; with no wall the page stays empty.
void TStationFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    FDrawing.SetWall(awall);
    // Measure labels are rebuilt for each display; the bench field is labelled in meters.
    RemoveMeasureLabels(this);
    AddMeasureLabel(FBenchEdit, mcmeter, false);
    FType->hide();
    // Gives Add at least Delete's width so the two buttons match.
    FAdd->setMinimumWidth(FDelete->sizeHint().width());
    FModel->SetTable(nullptr);
    FTable.reset();
    if (!awall) return;
    if (awall->Stations().empty()) awall->LoadStations();
    FTable = std::make_unique<TStationTable>(*awall, [](const TMessage& m) { return ShowMessage(m); });
    // The entry mode is kept from the radio buttons across walls, not read from the wall.
    FTable->EnterAs = FSlope->isChecked() ? TEnterAs::Slope : TEnterAs::Elevation;
    FollowToe();
    PostAfterShow();
}

void TStationFrame::AfterShow() {
    if (!FTable) return;
    update();
    ShowStations();
    // The drawing is refitted only once there are two stations to draw; FWall is set whenever a
    // table exists.
    if (FWall->Stations().Count() >= 2) FitAndRepaint();
}

// The argument is unused: the table saves with the current crest and toe boxes. A refusal returns
// false without refreshing; otherwise the grid is refreshed and the table's result returned. With
// no table there is nothing to save, so true.
bool TStationFrame::Save(TWall*) {
    if (!FTable) return true;
    bool ok = false;
    if (!FRefusal.Attempt("the stations", [&] { ok = FTable->Save(FCrest->isChecked(), FToe->isChecked()); }))
        return false;
    RefreshGrid();
    return ok;
}

// The model lets go of the table before the table is reset.
void TStationFrame::Clear() {
    TWallPage::Clear();
    FDrawing.SetWall(nullptr);
    FModel->SetTable(nullptr);
    FTable.reset();
}

// Replaces the list with the paste key alone.
void TStationFrame::DefineShortcuts(TShortcutArray& scuts) { scuts = {kStationPasteKey}; }

void TStationFrame::ShortcutCommand(int code, QObject*) {
    if (code == kStationPasteKey && FTable) PasteClick();
}

// Without toe input the Bench box is disabled and the field read-only, and BenchLeft ignores a
// read-only field.
void TStationFrame::FollowToe() {
    if (!FWall) return;
    const bool toe = FWall->UseStationToeInput();
    FBench->setEnabled(toe);
    FBenchEdit->setReadOnly(!toe);
}

// Needs FWall. The shown bench text is recorded so that BenchLeft can tell an edit from what the
// wall holds.
void TStationFrame::ShowWallInputs() {
    FollowToe();
    FBenchEdit->setText(QString::fromStdString(FormatMeasure(mcmeter, 2, false, FWall->BenchWidth())));
    FBenchShown = FBenchEdit->text();
    // A bench stored below 0 (from a file) shows as a bench, marked, so
    // that it can be typed over.
    const bool bench = FWall->BenchWidth() != 0;
    FBenchEdit->setEnabled(bench);
    // Marks the field when the stored width falls outside the wall.benchwidth range, and clears
    // the mark otherwise.
    MarkOutOfRange(FBenchEdit, InputRefusal("wall.benchwidth", FWall->BenchWidth()));
    FCrest->setChecked(FWall->UseStationCrestInput());
    FToe->setChecked(FWall->UseStationToeInput());
    FBench->setChecked(bench);
}

// EnsureRow runs before the refresh, so the grid reads the rows it leaves; the grade is checked
// after the refresh and sets the warning.
void TStationFrame::ShowStations() {
    if (!FTable) return;
    FTable->EnsureRow();
    ShowWallInputs();
    FAdd->setEnabled(true);
    RefreshGrid();
    FTable->CheckGrade();
    FGradeLabel->setVisible(FTable->GradeExceeded());
    FView->update();
}

// Keeps the current cell across the reset while its row still exists: a current cell on row 5 is
// dropped when only four rows remain. The first call attaches the table.
void TStationFrame::RefreshGrid() {
    const QModelIndex current = FGrid->currentIndex();
    if (FModel->Table() != FTable.get())
        FModel->SetTable(FTable.get());
    else
        FModel->Reset();
    if (current.isValid() && current.row() < FModel->rowCount())
        FGrid->setCurrentIndex(FModel->index(current.row(), current.column()));
}

// TStationHeader draws its own titles, so its viewport is repainted besides the signal;
// RefreshGrid re-reads every cell in the new mode.
void TStationFrame::SetEnterAs(TEnterAs enterAs) {
    if (!FTable) return;
    FTable->EnterAs = enterAs;
    FModel->headerDataChanged(Qt::Horizontal, 0, kStationColumns - 1);
    FGrid->horizontalHeader()->viewport()->update();
    RefreshGrid();
}

// Runs when the field is left. A read-only field or unchanged text stores nothing. Text that is
// not a number goes to FRefusal.Store with a warning and the field. A width the table refuses
// brings back the earlier text, then selects it for retyping; a stored width clears the
// out-of-range mark.
void TStationFrame::BenchLeft() {
    if (!FTable || FBenchEdit->isReadOnly()) return;
    if (FBenchEdit->text() == FBenchShown) return;
    const std::optional<double> width = ReadControlMeasure(FBenchEdit, mcmeter);
    if (!width) {
        FRefusal.Store(
            [] {
                TMessage m;
                m.Beep = TBeep::Warning;
                m.Text = InvalidNumberText("Bench");
                ShowMessage(m);
                return false;
            },
            FBenchEdit);
        return;
    }
    const QString before = FBenchShown;
    // Recorded before the store, so a second editingFinished for the same text does not store it
    // again.
    FBenchShown = FBenchEdit->text();
    bool taken = true;
    if (!FRefusal.Attempt("Bench", [&] { taken = FTable->SetBenchWidth(*width); })) return;
    if (!taken) {
        FBenchShown = before;
        FBenchEdit->setText(before);
        FBenchEdit->setFocus(Qt::OtherFocusReason);
        FBenchEdit->selectAll();
        return;
    }
    MarkOutOfRange(FBenchEdit, std::nullopt);
}

// Fits the drawing to the view in both directions, then repaints it.
void TStationFrame::FitAndRepaint() {
    FView->SetFit(report::TVirtualFit::fitBoth);
    FView->Refresh();
}

// The station goes in relative to the current row, or -1 when no cell is current; a negative row
// means none was added. The new row's first cell becomes current.
void TStationFrame::AddClick() {
    if (!FTable) return;
    int row = -1;
    if (!FRefusal.Attempt("the stations", [&] {
            row = FTable->Add(FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : -1);
        }))
        return;
    if (row < 0) return;
    FModel->Reset();
    FGrid->setCurrentIndex(FModel->index(row, 0));
    FitAndRepaint();
}

// A plain row is added first and shown by a reset before the entry form opens, then the grid is
// reset again once the special station is entered.
void TStationFrame::AddSpecialClick(int stationType) {
    if (!FTable) return;
    int row = -1;
    if (!FRefusal.Attempt("the stations", [&] {
            row = FTable->Add(FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : -1);
        }))
        return;
    if (row < 0) return;
    FModel->Reset();
    double centre = 0, width = 0;
    // Returns only when the form was accepted and the entry refused; a cancelled form falls
    // through and selects the plain row just added.
    if (TStationEntryForm::Execute(stationType, centre, width, this) &&
        !FRefusal.Attempt("the stations", [&] { FTable->EnterSpecial(row, stationType, centre, width); }))
        return;
    FModel->Reset();
    FGrid->setCurrentIndex(FModel->index(row, 0));
    FitAndRepaint();
}

// With no current cell the first row is deleted; Add is enabled again after a deletion.
void TStationFrame::DeleteClick() {
    if (!FTable) return;
    const int row = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : 0;
    bool deleted = false;
    if (!FRefusal.Attempt("the stations", [&] { deleted = FTable->Delete(row); })) return;
    if (deleted) {
        FAdd->setEnabled(true);
        FitAndRepaint();
        RefreshGrid();
        FGradeLabel->setVisible(FTable->GradeExceeded());
    }
}

// Refits only after a passing validation, but ShowStations runs either way, so the grid and grade
// warning show the result.
void TStationFrame::ValidateClick() {
    if (!FTable) return;
    bool valid = false;
    if (!FRefusal.Attempt("the stations", [&] { valid = FTable->Validate(); })) return;
    if (valid) FitAndRepaint();
    ShowStations();
}

void TStationFrame::ClearClick() {
    if (!FTable) return;
    bool cleared = false;
    if (FRefusal.Attempt("the stations", [&] { cleared = FTable->Clear(); }) && cleared) ShowStations();
}

namespace {

// Shown before stations are replaced by an import or paste.
const char* const kImportConfirmation =
    "Before proceeding...\r\n\r\nIf the data being imported or pasted contains crest or toe values, be sure you "
    "have set the Elevation or Slope option to match.\r\n\r\nImported data can be comma or tab separated text, "
    "one station per line with minimum 3 columns (origin, top, bottom)\r\n\r\nValues can be empty, to be "
    "calculated after import\r\n\r\nCrest and toe values are optional on each line. \r\n\r\nMarkers can also "
    "be included, to indicate a marker a line must have only two values, origin and description\r\n\r\nCurrent "
    "station data will be replaced, proceed?";

} // namespace

// A wall without stations imports without asking; only Yes goes on.
bool TStationFrame::ConfirmImport() {
    if (FWall->Stations().empty()) return true;
    TMessage box;
    box.Kind = TMsgKind::Question;
    box.Beep = TBeep::Question;
    box.Text = kImportConfirmation;
    box.Buttons = mbYes | mbNo;
    return ShowMessage(box) == mbYes;
}

// The entry mode is read once, so parsing and applying use the same one. A parse failure shows its
// message and changes nothing; the staged stations are applied under Attempt.
void TStationFrame::ImportText(const std::string& bytes) {
    const std::string text = TStationImport::Decode(bytes);
    // A text without a line would replace every station with nothing.
    if (!TStationImport::HasLines(text)) return;
    const TEnterAs enterAs = FTable->EnterAs;
    const TImportResult result = TStationImport::Parse(text, enterAs);
    if (const auto* failure = std::get_if<TImportFailure>(&result)) {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = failure->Message;
        ShowMessage(box);
        return;
    }
    FRefusal.Attempt("the stations", [&] { TStationImport::Apply(*FTable, std::get<TStagedImport>(result), enterAs); });
}

// Asks first, then opens the dialog in the project's folder when it exists. The file is read whole
// as bytes; a failed read shows its name instead of importing. The refit and redisplay run after a
// cancelled dialog or an error too.
void TStationFrame::ImportClick() {
    if (!FTable || !ConfirmImport()) return;
    guarded([this] {
        TOpenFileRequest request;
        request.Title = "Import Stations";
        request.Filters = "Station data (*.csv *.txt)";
        // Station files come with the project, not from the process's folder.
        const TProject* project = SRWGlobalData().CurrentProject();
        if (project && FolderExists(project->Folder())) request.Folder = project->Folder();
        if (const auto file = FileDialogs().OpenFile(request)) {
            std::ifstream in(std::filesystem::path(*file), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in || in.bad()) {
                TMessage box;
                box.Kind = TMsgKind::Information;
                box.Beep = TBeep::Information;
                box.Text = "Cannot read the file " + *file + "\r\nPlease check that it exists and can be read.";
                ShowMessage(box);
            } else {
                ImportText(bytes.str());
            }
        }
    })();
    FitAndRepaint();
    ShowStations();
}

// The clipboard text is passed on as UTF-8; an empty clipboard imports nothing. Like ImportClick,
// it refits and redisplays in every case.
void TStationFrame::PasteClick() {
    if (!FTable || !ConfirmImport()) return;
    guarded([this] {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty()) ImportText(text.toUtf8().toStdString());
    })();
    FitAndRepaint();
    ShowStations();
}

} // namespace kelto::ui
