/*
 * Edits the Used values of one standard's design criteria, per analysis type, in four tabbed
 * grids. Choosing a standard fills the analysis-type list. Choosing a type, or a static/seismic
 * radio, rebuilds every grid from CriteriaRows, and each row's first cell holds its TCriteria
 * pointer. TUsedDelegate edits the Used column: each keystroke goes to CellTextChanged and the
 * commit to CellEditEnded, so values change in memory as they are typed. StoreStandard writes the
 * whole standard in one transaction before another standard is shown, after Restore Default Values
 * and on every close; when it fails, the current standard and the dialog stay.
 */
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "domain/catalogue/analysis_type.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/support/error_policy.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// Converts a std::string to a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The pointer sits as a quintptr in column 0's UserRole. An item without that data, such as the
// placeholder row of an empty grid, yields null, and a missing item yields null too.
TCriteria* RowCriterion(const QTableWidget* grid, int row) {
    const QTableWidgetItem* item = grid->item(row, 0);
    return item ? reinterpret_cast<TCriteria*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Edits the "Used" cell: the editor starts from the value without group
// separators, and each change of its text goes to the dialog at once. The
// commit only shows the value again, so a refused text is reported once.
class TUsedDelegate : public QStyledItemDelegate {
public:
    TUsedDelegate(TCriteriaMaintForm* form, bool empirical)
        : QStyledItemDelegate(form), FForm(form), FEmpirical(empirical) {}

    // Rows without a criterion get no editor. The editor starts from EditValue, and
    // CellEditStarted records the value before editing. textEdited fires only for typing, not for
    // setText, so the initial text never reaches CellTextChanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* grid = qobject_cast<QTableWidget*>(this->parent() ? FGridOf(index) : nullptr);
        TCriteria* c = grid ? RowCriterion(grid, index.row()) : nullptr;
        if (!c) return nullptr;
        auto* editor = new QLineEdit(parent);
        editor->setObjectName("UsedEditor");
        SetNumberInput(editor, false);
        editor->setText(Q(EditValue(*c, c->UsedValue())));
        FForm->CellEditStarted(c);
        QObject::connect(editor, &QLineEdit::textEdited, FForm,
                         guarded([form = FForm, c, empirical = FEmpirical](const QString& text) {
                             form->CellTextChanged(c, empirical, text);
                         }));
        return editor;
    }
    // Left empty so the editor keeps the text from createEditor and does not take the formatted
    // cell text.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // The editor text is not parsed here, because keystrokes have already set the value.
    // CellEditEnded may restore it, and the cell then shows the formatted UsedValue.
    void setModelData(QWidget*, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* grid = FGridOf(index);
        if (TCriteria* c = grid ? RowCriterion(grid, index.row()) : nullptr) {
            FForm->CellEditEnded(c, FEmpirical);
            model->setData(index, Q(ShownValue(*c, c->UsedValue())));
        }
    }

private:
    // Finds the grid whose model the index belongs to, or null if none of the four matches.
    QTableWidget* FGridOf(const QModelIndex& index) const {
        for (int g = 0; g < kCriteriaGridCount; ++g)
            if (FForm->Grid(TCriteriaGrid(g))->model() == index.model()) return FForm->Grid(TCriteriaGrid(g));
        return nullptr;
    }
    TCriteriaMaintForm* FForm;
    bool FEmpirical;
};

// The factors grid has an extra leading Category column; the other three have four columns.
const QStringList kHeaders[kCriteriaGridCount] = {
    {"Term", "Name", "Default", "Used"},
    {"Category", "Term", "Name", "Default", "Used"},
    {"Term", "Name", "Default", "Used"},
    {"Term", "Name", "Default", "Used"},
};
// Widths are in sevenths of an 'X': with a 7 px 'X', 80 becomes 80 px. Four-column grids never
// read the fifth entry.
const int kWidths[kCriteriaGridCount][5] = {
    {80, 250, 60, 60}, {75, 80, 200, 60, 60}, {80, 250, 60, 60}, {80, 250, 60, 60}};

} // namespace

TCriteriaMaintForm::TCriteriaMaintForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CriteriaMaintForm");
    setWindowTitle("Standard Maintenance");
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    top->addLayout(head);
    auto* left = new QVBoxLayout;
    head->addLayout(left);
    left->addWidget(new QLabel("Standards", this));
    FStandards = new QComboBox(this);
    FStandards->setObjectName("StandardsCombo");
    FStandards->setMinimumContentsLength(30);
    left->addWidget(FStandards);
    left->addStretch(1);
    auto* types = new QVBoxLayout;
    head->addLayout(types, 1);
    types->addWidget(new QLabel("Analysis Types", this));
    FATypes = new QListWidget(this);
    FATypes->setObjectName("ATypeListBox");
    // The list is fixed at five text lines high.
    FATypes->setFixedHeight(fontMetrics().height() * 5);
    types->addWidget(FATypes);

    FTabs = new QTabWidget(this);
    FTabs->setObjectName("PageControl");
    // Names and tab captions are indexed by grid number; "&&" shows a literal ampersand instead of
    // a mnemonic.
    const char* names[kCriteriaGridCount] = {"EmpGrid", "FactorsGrid", "LRGrid", "InputsGrid"};
    const char* tabs[kCriteriaGridCount] = {"Empirical Checks", "Factors of Safety", "Load && Resistance Factors",
                                            "Design Inputs"};
    // One width unit is a seventh of the width of 'X'.
    const double unit = fontMetrics().horizontalAdvance('X') / 7.0;
    for (int g = 0; g < kCriteriaGridCount; ++g) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        // The factors and load-and-resistance tabs each get their own Static/Seismic pair, with
        // Static checked at first. Only the seismic button is kept and connected; its toggled
        // signal fires whichever button is clicked, so ShowCriteria runs once per switch.
        if (g == cgFactors || g == cgLoadResistance) {
            auto* radios = new QHBoxLayout;
            auto* stat = new QRadioButton("Static", page);
            stat->setObjectName(g == cgLoadResistance ? "LRStaticButton" : "StaticButton");
            stat->setChecked(true);
            auto* seis = new QRadioButton("Seismic", page);
            seis->setObjectName(g == cgLoadResistance ? "LRSeismicButton" : "SeismicButton");
            (g == cgLoadResistance ? FLRSeismic : FFactorsSeismic) = seis;
            radios->addWidget(stat);
            radios->addWidget(seis);
            radios->addStretch(1);
            layout->addLayout(radios);
            connect(seis, &QRadioButton::toggled, this, guarded([this](bool) { ShowCriteria(); }));
        }
        auto* grid = new QTableWidget(page);
        grid->setObjectName(names[g]);
        grid->setColumnCount(static_cast<int>(kHeaders[g].size()));
        grid->setHorizontalHeaderLabels(kHeaders[g]);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, static_cast<int>(kWidths[g][c] * unit));
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Any key starts editing, so typing on a selected Used cell goes straight into the editor.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        // Only the last column, Used, gets the delegate, and only the empirical grid's delegate is
        // flagged empirical.
        grid->setItemDelegateForColumn(grid->columnCount() - 1, new TUsedDelegate(this, g == cgEmpirical));
        layout->addWidget(grid, 1);
        FGrids[g] = grid;
        FPages[g] = page;
        FTabs->addTab(page, tabs[g]);
    }
    top->addWidget(FTabs, 1);
    auto* buttons = new QHBoxLayout;
    auto* restore = new QPushButton("Restore Default Values", this);
    restore->setObjectName("RestoreButton");
    restore->setAutoDefault(false);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    // Enter belongs to the grid: it commits a cell, never closes the dialog.
    close->setAutoDefault(false);
    buttons->addWidget(restore);
    buttons->addStretch(1);
    buttons->addWidget(close);
    top->addLayout(buttons);
    // The dialog is sized in the same width unit and in text lines.
    resize(static_cast<int>(560 * unit), fontMetrics().height() * 34);

    connect(restore, &QPushButton::clicked, this, guarded([this] { RestoreDefaultsClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(FStandards, &QComboBox::activated, this, guarded([this](int index) { ChooseStandard(index); }));
    // Row changes made by code happen with the signals blocked, so only the user's choice of type
    // rebuilds the grids here.
    connect(FATypes, &QListWidget::currentRowChanged, this, guarded([this](int) { ShowCriteria(); }));

    // Each entry carries its standard's pointer, which ShowStandard reads back.
    for (const auto& standard : SRWGlobalData().Standards())
        FStandards->addItem(Q(standard->Code() + " - " + standard->Description()),
                            QVariant::fromValue(reinterpret_cast<quintptr>(standard.get())));
    // With no standards, nothing is shown.
    if (FStandards->count() > 0) {
        FStandards->setCurrentIndex(0);
        ShowStandard();
    }
}

bool TCriteriaMaintForm::StoreStandard() {
    // With no standard there is nothing to store, which counts as success.
    if (!FStandard) return true;
    try {
        // The dialog's edits are one change: none of them is stored alone,
        // and a failure reads every stored row back.
        TTransaction transaction(*IOMgr);
        FStandard->Save();
        transaction.Commit();
        return true;
    } catch (...) {
        // The failure is kept while the grids are redrawn from the standard, so the message is
        // shown afterwards.
        const std::exception_ptr failure = std::current_exception();
        ShowCriteria();
        ShowMessage(NotSavedBox("the design criteria of " + FStandard->Code(), failure));
        return false;
    }
}

void TCriteriaMaintForm::ChooseStandard(int index) {
    // Edits to the standard being left are stored before another is shown;
    // when they cannot be, it stays, showing what is stored.
    if (!StoreStandard()) {
        const QSignalBlocker blocker(FStandards);
        // Reselects the entry of the standard still shown by matching its pointer.
        FStandards->setCurrentIndex(FStandards->findData(QVariant::fromValue(reinterpret_cast<quintptr>(FStandard))));
        return;
    }
    {
        const QSignalBlocker blocker(FStandards);
        // The new index is set with signals blocked so activated does not run ChooseStandard
        // again.
        FStandards->setCurrentIndex(index);
    }
    ShowStandard();
}

void TCriteriaMaintForm::ShowStandard() {
    // An empty combo gives no data, which converts to a null standard.
    FStandard = reinterpret_cast<TStandard*>(FStandards->currentData().value<quintptr>());
    {
        const QSignalBlocker blocker(FATypes);
        FATypes->clear();
        if (FStandard)
            for (const auto& type : FStandard->AnalysisTypes()) FATypes->addItem(Q(type->Description()));
    }
    const std::string code = FStandard ? FStandard->Code() : std::string();
    // The second tab's caption and the visibility of the load-and-resistance tab depend on the
    // standard's code; with no standard the code is empty.
    FTabs->setTabText(cgFactors, Q(SecondTabName(code)));
    FTabs->setTabVisible(cgLoadResistance, UsesLRFactors(code));
    if (FATypes->count() > 0) {
        const QSignalBlocker blocker(FATypes);
        // The first type is selected silently, so the grids are built once, by the ShowCriteria
        // below.
        FATypes->setCurrentRow(0);
    }
    ShowCriteria();
}

void TCriteriaMaintForm::ChooseAnalysisType(int row) { FATypes->setCurrentRow(row); }

// Returns -1 when there is no standard, no selected row, or a row past the list. Rows match
// AnalysisTypes by position because the list is filled in that order.
int TCriteriaMaintForm::AnalysisTypeCode() const {
    const int row = FATypes->currentRow();
    if (!FStandard || row < 0 || row >= static_cast<int>(FStandard->AnalysisTypes().size())) return -1;
    return FStandard->AnalysisTypes()[static_cast<std::size_t>(row)]->Code();
}

void TCriteriaMaintForm::ShowCriteria() {
    const int type = AnalysisTypeCode();
    TCriteriaRows rows;
    if (FStandard && type >= 0)
        rows = CriteriaRows(*FStandard, type, FFactorsSeismic->isChecked(), FLRSeismic->isChecked());
    // The read-only columns get the tooltip background colour, which sets them apart from the
    // editable Used column.
    const QColor info = palette().color(QPalette::ToolTipBase);
    for (int g = 0; g < kCriteriaGridCount; ++g) {
        QTableWidget* grid = FGrids[g];
        const auto& list = rows.Grid[g];
        const QSignalBlocker blocker(grid);
        grid->clearContents();
        // A grid always keeps at least one row: a type with no criteria shows one blank row.
        grid->setRowCount(std::max<int>(1, static_cast<int>(list.size())));
        const int last = grid->columnCount() - 1;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c <= last; ++c) {
                auto* item = new QTableWidgetItem;
                item->setFlags(c == last ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled);
                if (c != last) item->setBackground(info);
                grid->setItem(r, c, item);
            }
        for (std::size_t r = 0; r < list.size(); ++r) {
            const TCriteria& c = *list[r];
            QStringList texts;
            // The factors grid adds the category first, so the text count equals its five columns.
            if (g == cgFactors) texts << Q(c.Category());
            texts << Q(c.Term()) << Q(c.Caption()) << Q(ShownValue(c, c.DefaultValue()))
                  << Q(ShownValue(c, c.UsedValue()));
            const int row = static_cast<int>(r);
            for (int col = 0; col <= last; ++col) grid->item(row, col)->setText(texts[col]);
            grid->item(row, 0)->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(list[r])));
            grid->item(row, last)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->item(row, last - 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // With no criteria, the blank placeholder row's Used cell is made read-only too.
        if (list.empty()) grid->item(0, last)->setFlags(Qt::ItemIsEnabled);
        // Used of the first row becomes current, so typing edits it at once.
        grid->setCurrentCell(0, last);
    }
}

void TCriteriaMaintForm::CellEditStarted(TCriteria* criterion) {
    FEdited = criterion;
    // Keeps the value from before the edit so an out-of-range ending can restore it, and clears
    // any earlier pending refusal.
    FEditStart = criterion ? criterion->UsedValue() : 0.0;
    FOutOfRange.clear();
}

void TCriteriaMaintForm::CellEditEnded(TCriteria* criterion, bool empirical) {
    // Acts only when the edit that ends is the one that started and its last text was out of
    // range.
    if (!FStandard || !criterion || criterion != FEdited || FOutOfRange.empty()) return;
    // The last text typed was out of range: the value goes back to what it
    // was before the edit, whatever the keystrokes on the way set.
    const std::string refusal = std::move(FOutOfRange);
    FOutOfRange.clear();
    // For example, starting from 1.5 and typing "0" leaves "0" pending as out of range; "0.8"
    // would clear it, but ending on "0" restores 1.5 and shows the pending message.
    SetUsed(*FStandard, *criterion, FEditStart, empirical);
    ShowMessage({TMsgKind::Information, "Kelto", refusal, mbOK, mbNone, TBeep::Warning});
}

void TCriteriaMaintForm::CellTextChanged(TCriteria* criterion, bool empirical, const QString& text) {
    if (!FStandard || !criterion) return;
    // Accepted text sets the value at once and clears both pending states.
    if (SetUsedFromText(*FStandard, *criterion, text.toStdString(), empirical)) {
        FLastRefused.clear();
        FOutOfRange.clear();
        return;
    }
    // A number out of range may be the start of one in range ("0" of
    // "0.8"): it is told when the edit ends on it.
    const std::optional<std::string> refusal = UsedTextRefusal(*criterion, text.toStdString());
    // Out-of-range text is only remembered; the invalid-number refusal is reported immediately.
    if (refusal && *refusal != kInvalidNumber) {
        FOutOfRange = *refusal;
        return;
    }
    FOutOfRange.clear();
    // The box takes the focus, which closes the editor; the same text is
    // not reported twice.
    if (text == FLastRefused) return;
    FLastRefused = text;
    ShowMessage({TMsgKind::Information, "Kelto", kInvalidNumber, mbOK, mbNone, TBeep::Warning});
}

void TCriteriaMaintForm::RestoreDefaultsClick() {
    const int type = AnalysisTypeCode();
    if (!FStandard || type < 0) return;
    // The restored defaults are stored at once. If storing fails, StoreStandard has already
    // redrawn the grids and reported it.
    RestoreDefaults(*FStandard, type);
    if (StoreStandard()) ShowCriteria();
}

void TCriteriaMaintForm::done(int result) {
    // A store that failed keeps the dialog open on the stored values.
    if (!StoreStandard()) return;
    // Reached only after a successful store, or when there is no standard.
    QDialog::done(result);
}

} // namespace kelto::ui
