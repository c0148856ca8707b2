/*
 * Shows the detailed results of one wall panel in four lists: safety checks, the calculation lines
 * of the selected check, the lowest internal compound stability results, and the details of the
 * selected one. DisplayPanel builds a TDetailedResultsModel from the panel, the manager's ICS
 * search and the engine glossary; ShowResults fills the safety and ICS lists for the static or
 * seismic case chosen by the radio buttons. Each result row keeps a pointer to its result under
 * kResultRole, which ResultSelected and ICSSelected read back to fill the calculation and detail
 * lists from the model. DetailedResults hands out either an installed service or the modal default
 * that opens this dialog.
 */
#include "ui/dialogs/analysis_results/analysis_results_form.h"

#include <algorithm>
#include <vector>

#include <QHeaderView>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "domain/project/analysis_result.h"
#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/support/srw_const.h"
#include "engines/stability/ics.h"
#include "ui/support/error_policy.h"
#include "ui/logic/design/detailed_results_model.h"
#include "ui/widgets/result_list.h"

namespace kelto::ui {

namespace {

// The row's result, kept on the item.
constexpr int kResultRole = Qt::UserRole + 1;

// A null item, or a heading row that was never given kResultRole data, yields an empty QVariant,
// whose value<void*>() is nullptr.
void* ItemResult(const QTreeWidgetItem* item) { return item ? item->data(0, kResultRole).value<void*>() : nullptr; }

// With an empty header no label is added and the body fills the box alone.
QWidget* WithHeader(const QString& header, QWidget* body, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    if (!header.isEmpty()) {
        auto* l = new QLabel(header, box);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
    }
    v->addWidget(body, 1);
    return box;
}

} // namespace

TAnalysisResultsForm::TAnalysisResultsForm(QWidget* owner) : QDialog(owner) {
    setObjectName("AnalysisResultsForm");
    setWindowTitle("Detailed Results");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto* top = new QHBoxLayout;
    FStatic = new QRadioButton("Static", this);
    FStatic->setObjectName("StaticRadio");
    FStatic->setChecked(true);
    FSeismic = new QRadioButton("Seismic", this);
    FSeismic->setObjectName("SeismicRadio");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    top->addWidget(FStatic);
    top->addWidget(FSeismic);
    top->addStretch(1);
    top->addWidget(close);

    FSafetyList = new TResultList(this, "FSListView", {{"Failure Mode", 30}, {"Layer", 9}, {"Course", 9}, {"Value", 0}},
                                  {1, 2, 3});
    FCalcList = new TResultList(
        this, "CalcListView",
        {{"Description", 40}, {"Term", 12}, {"Layer", 8}, {"Course", 8}, {"Value", 14}, {"Eq. Ref.", 0}}, {2, 3, 4});
    FICSList = new TResultList(this, "ICSListview",
                               {{"Radius Point", 16}, {"Entry Point", 12}, {"Course", 10}, {"F.S.", 0}}, {1, 2, 3});
    FICSDetailList = new TResultList(this, "ICSDetailListview", {{"Description", 24}, {"Value", 0}}, {1});

    auto* upper = new QSplitter(Qt::Horizontal, this);
    upper->addWidget(FSafetyList);
    upper->addWidget(FCalcList);
    // The results keep the width their captions need; the calculation
    // list, with more columns, gets the rest.
    upper->setStretchFactor(0, 0);
    upper->setStretchFactor(1, 1);
    // Keeps the safety list at least 62 average character widths wide even when the splitter gives
    // it no stretch.
    FSafetyList->setMinimumWidth(62 * fontMetrics().averageCharWidth());
    // Numbers take what they need and the failure modes the rest, so the
    // values never leave the list's right edge.
    FSafetyList->header()->setStretchLastSection(false);
    FSafetyList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 1; i < FSafetyList->columnCount(); ++i)
        FSafetyList->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    // The same for the calculation lines: a long description gives way to
    // the terms, values and equation references, and shows whole on
    // hovering.
    FCalcList->header()->setStretchLastSection(false);
    FCalcList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 1; i < FCalcList->columnCount(); ++i)
        FCalcList->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(FICSList);
    lower->addWidget(FICSDetailList);
    lower->setStretchFactor(0, 2);
    lower->setStretchFactor(1, 3);
    auto* halves = new QSplitter(Qt::Vertical, this);
    halves->addWidget(upper);
    halves->addWidget(WithHeader("Lowest ICS Results", lower, this));

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(halves, 1);

    // As wide as the lists like, but never past the main window, so the
    // last columns stay on the screen at the window's own size.
    const int ch = fontMetrics().averageCharWidth();
    QSize size(180 * ch, 50 * fontMetrics().height());
    // A 7-pixel average character gives 1260 pixels of width; under a 1000-pixel-wide main window
    // the dialog opens 1000 wide.
    if (owner) size = size.boundedTo(owner->window()->size());
    resize(size);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Switching buttons emits toggled twice, false for the one left and true for the one chosen;
    // the checked test makes one refill. Before DisplayPanel there is no model and nothing
    // happens.
    auto refill = guarded([this](bool checked) {
        if (!checked || !FModel) return;
        ShowResults();
        ShowCalcDetails(nullptr);
    });
    connect(FStatic, &QRadioButton::toggled, this, refill);
    connect(FSeismic, &QRadioButton::toggled, this, refill);
    connect(FSafetyList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { ResultSelected(item); }));
    connect(FICSList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { ICSSelected(item); }));
}

TAnalysisResultsForm::~TAnalysisResultsForm() = default;

// When there is no ICS search the exception comes before FModel is replaced, so the previous
// contents stay.
void TAnalysisResultsForm::DisplayPanel(TWallPanel& panel, TAnalysisEngineManager& manager) {
    TICS* ics = manager.ICS();
    if (!ics) throw TKeltoException("The internal compound stability search is not available.");
    FModel = std::make_unique<TDetailedResultsModel>(panel, *ics, manager.AnalysisEngine().Glossary());
    ShowResults();
    ShowCalcDetails(nullptr);
}

void TAnalysisResultsForm::ShowResults() {
    // Set first so every row read below belongs to the chosen case.
    FModel->SetSeismic(FSeismic->isChecked());
    FSafetyList->clear();
    std::vector<const TAnalysisResult*> shown;
    for (const TResultRow& r : FModel->ResultRows()) {
        if (r.Heading) {
            FSafetyList->AddHeading(r.Caption);
            continue;
        }
        QTreeWidgetItem* item = FSafetyList->AddRow({r.Caption, r.Layer, r.Course, r.Value}, r.Pass ? 1 : 0);
        item->setData(0, kResultRole, QVariant::fromValue(static_cast<void*>(r.Result)));
        if (!r.Reason.empty()) item->setToolTip(0, QString::fromStdString(r.Reason));
        // Only real result rows are collected, so the notes never refer to headings.
        shown.push_back(r.Result);
    }
    // Why a check has no value, under the list, read whole.
    for (const std::string& note : NoValueNotes(shown)) FSafetyList->AddNote(note);
    // The detail list is emptied with the ICS rows, since the row it described is gone.
    FICSList->clear();
    FICSDetailList->clear();
    for (const TICSRow& r : FModel->ICSRows()) {
        QTreeWidgetItem* item = FICSList->AddRow({r.Radius, r.Entry, r.Exit, r.FS}, r.Pass ? 1 : 0);
        item->setData(0, kResultRole, QVariant::fromValue(static_cast<void*>(r.Result)));
    }
    FSafetyList->WidenToContents();
    FICSList->WidenToContents();
}

void TAnalysisResultsForm::ShowCalcDetails(const void* result) {
    // Repaints are held off while the list is rebuilt row by row and allowed again once it is
    // filled.
    FCalcList->setUpdatesEnabled(false);
    FCalcList->clear();
    const std::vector<TCalcRow> rows = FModel->CalcRows(static_cast<const TAnalysisResult*>(result));
    // Without any description the column is hidden and headings move to
    // the Term column.
    const bool described = AnyDescription(rows);
    // Without it the references take what is left, the other columns sized
    // by hand: beside a hidden column, columns sized to their contents keep
    // a stretched one from filling the list.
    QHeaderView* header = FCalcList->header();
    // With six columns, last is 5. Described: column 0 stretches and 1 to 5 fit their contents.
    // Not described: column 0 is hidden, 1 to 4 are Interactive and 5 stretches.
    const int last = FCalcList->columnCount() - 1;
    header->setSectionResizeMode(0, described ? QHeaderView::Stretch : QHeaderView::Interactive);
    for (int i = 1; i < last; ++i)
        header->setSectionResizeMode(i, described ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    header->setSectionResizeMode(last, described ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
    FCalcList->setColumnHidden(0, !described);
    for (const TCalcRow& r : rows) {
        if (r.Note) {
            FCalcList->AddNote(r.Description);
            continue;
        }
        if (r.Heading) {
            QTreeWidgetItem* item = FCalcList->AddHeading(r.Description);
            // The heading text is copied into the Term column, since column 0 is hidden.
            if (!described) item->setText(1, item->text(0));
        } else {
            QTreeWidgetItem* item = FCalcList->AddRow({r.Description, r.Term, r.Layer, r.Course, r.Value, r.EqRef});
            // The tooltip shows the whole description when the stretched column cuts it short.
            if (!r.Description.empty()) item->setToolTip(0, QString::fromStdString(r.Description));
        }
    }
    FCalcList->WidenToContents();
    FCalcList->setUpdatesEnabled(true);
}

// A selection with no model also does nothing, since CalcRows needs one.
void TAnalysisResultsForm::ResultSelected(QTreeWidgetItem* item) {
    // Headings carry no result and change nothing.
    if (void* r = ItemResult(item); r && FModel) ShowCalcDetails(r);
}

void TAnalysisResultsForm::ICSSelected(QTreeWidgetItem* item) {
    void* r = ItemResult(item);
    // A heading or a cleared selection leaves the previous details shown.
    if (!r || !FModel) return;
    FICSDetailList->clear();
    for (const TDetailRow& d : FModel->ICSDetailRows(*static_cast<const TStabilityResult*>(r)))
        FICSDetailList->AddRow({d.Caption, d.Value});
    FICSDetailList->WidenToContents();
}

namespace {
// The modal default, used whenever no service is installed.
TModalDetailedResults GModal;
IDetailedResultsService* GService = nullptr;
} // namespace

IDetailedResultsService& DetailedResults() { return GService ? *GService : GModal; }

// Returns the service in effect until now, with the modal default when none was installed, so
// passing the result back restores it; passing nullptr also restores the default.
IDetailedResultsService* SetDetailedResultsService(IDetailedResultsService* service) {
    IDetailedResultsService* old = GService ? GService : &GModal;
    GService = service;
    return old;
}

void TModalDetailedResults::ShowPanel(TWallPanel& panel, QWidget* owner) {
    // Checked before the form is built, so no dialog opens without an engine manager.
    if (!GEngineManager) throw TKeltoException("No analysis engine is available.");
    TAnalysisResultsForm form(owner);
    form.DisplayPanel(panel, *GEngineManager);
    // Blocks until the dialog is closed; the form lives on the stack and goes with this call.
    form.exec();
}

} // namespace kelto::ui
