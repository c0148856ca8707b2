/*
 * Builds the design-criteria page: a standard caption, a list of analysis types, and tabs holding
 * a read-only note and four criteria grids. Each grid is a table view over a grid model that
 * shares the page's editor. InitDisplay loads the editor from the wall and refills the list under
 * the filling flag, so the list's row changes do not refresh the grids; it then calls ShowCriteria
 * once. ShowCriteria asks the editor for each grid's rows for the selected type and the Static or
 * Seismic choice. Save hands the wall to the editor, and Clear forgets it and empties the grids.
 */
#include "ui/pages/design_criteria/design_criteria_page.h"

#include <algorithm>

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "ui/logic/message.h"
#include "ui/pages/design_criteria/criteria_grid_model.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/services/message_service.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::ui {

namespace {

// These tab indexes follow the addTab order in the constructor (notes, empirical, factors, load
// and resistance, inputs), so reordering the tabs means moving these too.
constexpr int kNotesTab = 0;
constexpr int kFactorsTab = 2;
constexpr int kLoadResistanceTab = 3;

// Designed column widths in pixels for each grid, indexed by TCriteriaGrid; MakeGrid reads only as
// many entries as the grid has headers.
const std::array<std::array<int, 5>, kCriteriaGridCount> kColumnWidths{{
    {95, 200, 60, 60, 40},
    {75, 95, 200, 60, 60},
    {95, 200, 60, 60, 0},
    {95, 200, 60, 60, 0},
}};

// A set of one grid, optionally under a Static/Seismic pair.
QWidget* GridTab(QTableView* grid, QRadioButton** seismic, const QString& prefix) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // When given a place for it, the Static and Seismic pair goes above the grid with Static
    // checked. The button group keeps the two exclusive, and the Seismic button is handed back
    // through the pointer for ShowCriteria to read.
    if (seismic) {
        auto* row = new QHBoxLayout;
        auto* staticButton = new QRadioButton("Static", tab);
        staticButton->setObjectName(prefix + "Static");
        staticButton->setChecked(true);
        *seismic = new QRadioButton("Seismic", tab);
        (*seismic)->setObjectName(prefix + "Seismic");
        auto* group = new QButtonGroup(tab);
        group->addButton(staticButton);
        group->addButton(*seismic);
        row->addWidget(staticButton);
        row->addWidget(*seismic);
        row->addStretch(1);
        layout->addLayout(row);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(grid);
    row->addStretch(1);
    layout->addLayout(row, 1);
    return tab;
}

} // namespace

TWallCriteriaFrame::TWallCriteriaFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("WallCriteriaFrame");
    // Editor messages are shown through the shared message service.
    FEditor.Messages.SetSink([](const TMessage& m) { return ShowMessage(m); });

    FStandardLabel = new QLabel("Standard", this);
    FStandardLabel->setObjectName("StandardLabel");
    QFont bold = FStandardLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    FStandardLabel->setFont(bold);

    auto* typesCaption = new QLabel("Analysis Types", this);
    FAnalysisTypes = new QListWidget(this);
    FAnalysisTypes->setObjectName("AnalysisTypes");
    FAnalysisTypes->setMaximumWidth(fontMetrics().horizontalAdvance('X') * 22);
    typesCaption->setBuddy(FAnalysisTypes);

    FTabs = new QTabWidget(this);
    FTabs->setObjectName("CriteriaTabs");
    FNotes = new TPlainTextField(this);
    FNotes->setObjectName("NotesMemo");
    FNotes->setReadOnly(true);
    FTabs->addTab(FNotes, "Design Notes");
    // Each MakeGrid call also records the view and model for its grid, so every entry of FGrids
    // and FModels is set once the tabs are built.
    FTabs->addTab(GridTab(MakeGrid(cgEmpirical), nullptr, "Empirical"), "Empirical Checks");
    FTabs->addTab(GridTab(MakeGrid(cgFactors), &FFactorsSeismic, "Factors"), "Factors of Safety");
    FTabs->addTab(GridTab(MakeGrid(cgLoadResistance), &FLRSeismic, "LoadResistance"), "Load && Resistance Factors");
    FTabs->addTab(GridTab(MakeGrid(cgInputs), nullptr, "Inputs"), "Design Inputs");

    // The search runs after the tabs are built, so it finds every Static and Seismic button; a
    // click on any of them reloads the grids with the matching set of rows.
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::clicked, this, guarded([this] { ShowCriteria(); }));
    // Selecting an analysis type refills the grids, except while InitDisplay fills the list.
    connect(FAnalysisTypes, &QListWidget::currentRowChanged, this, guarded([this] {
                if (!FFilling) ShowCriteria();
            }));

    auto* left = new QVBoxLayout;
    left->addWidget(typesCaption);
    left->addWidget(FAnalysisTypes, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(FTabs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FStandardLabel);
    layout->addLayout(body, 1);
}

QTableView* TWallCriteriaFrame::MakeGrid(TCriteriaGrid grid) {
    static const char* names[kCriteriaGridCount] = {"EmpiricalGrid", "FactorsGrid", "LoadResistanceGrid", "InputsGrid"};
    auto* view = new QTableView(this);
    view->setObjectName(names[grid]);
    // The view owns the model through Qt's parent, and the model keeps a reference to the page's
    // editor.
    auto* model = new TCriteriaGridModel(FEditor, grid, view);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setHighlightSections(false);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The column widths as designed, scaled to the font in use.
    const double scale = fontMetrics().averageCharWidth() / 6.0;
    int width = 0;
    const int columns = static_cast<int>(CriteriaHeaders(grid).size());
    for (int c = 0; c < columns; ++c) {
        // The scale never shrinks a width. With an average character width of 9 the scale is 1.5,
        // so 200 becomes 300; a width of 5 gives 0.83, which is raised to 1 and leaves 200.
        const int w = static_cast<int>(kColumnWidths[grid][static_cast<std::size_t>(c)] * std::max(1.0, scale));
        view->setColumnWidth(c, w);
        width += w;
    }
    // The minimum width fits every column plus the always-shown vertical scroll bar, both frame
    // edges and a small margin, so the grid is not squeezed below its columns.
    view->setMinimumWidth(width + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 4);
    FGrids[grid] = view;
    FModels[grid] = model;
    return view;
}

void TWallCriteriaFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    const TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    // Without a current project nothing is reloaded, and the grids keep what they showed before.
    if (!project) return;
    // While filling is set, clearing and refilling the list does not call ShowCriteria on each row
    // change.
    TFillingControls filling(FFilling);
    const std::string code = project->Standard() ? project->Standard()->Code() : std::string();
    FTabs->setTabVisible(kLoadResistanceTab, ShowsLoadResistance(code));
    FTabs->setTabText(kFactorsTab, QString::fromStdString(FactorsCaption(code)));
    FNotes->setPlainText(QString::fromStdString(ShownText(CriteriaNote(code))));
    FAnalysisTypes->clear();
    // The editor is loaded before the list is filled because the list shows the editor's analysis
    // types in their order. ShowCriteria maps the selected row back to a type by that same order.
    FEditor.Load(awall);
    FStandardLabel->setText(FEditor.Standard() ? QString::fromStdString(FEditor.Standard()->Description()) : QString());
    for (const auto& [typeCode, description] : FEditor.AnalysisTypes())
        FAnalysisTypes->addItem(QString::fromStdString(description));
    if (FAnalysisTypes->count() > 0) FAnalysisTypes->setCurrentRow(0);
    // Filling ends before the single ShowCriteria call. That call fills the grids for the first
    // type, or empties them when the list stayed empty.
    filling.End();
    ShowCriteria();
}

void TWallCriteriaFrame::ShowCriteria() {
    const int row = FAnalysisTypes->currentRow();
    const auto& types = FEditor.AnalysisTypes();
    // With no selection, or a row beyond the editor's types, every grid is left with just its
    // blank row.
    if (row < 0 || row >= static_cast<int>(types.size())) {
        for (TCriteriaGridModel* model : FModels) model->Fill({});
        return;
    }
    const int atype = types[static_cast<std::size_t>(row)].first;
    FModels[cgEmpirical]->Fill(FEditor.Rows(cgEmpirical, atype, false));
    FModels[cgFactors]->Fill(FEditor.Rows(cgFactors, atype, FFactorsSeismic->isChecked()));
    FModels[cgLoadResistance]->Fill(FEditor.Rows(cgLoadResistance, atype, FLRSeismic->isChecked()));
    FModels[cgInputs]->Fill(FEditor.Rows(cgInputs, atype, false));
    for (int g = 0; g < kCriteriaGridCount; ++g) {
        QTableView* view = FGrids[static_cast<std::size_t>(g)];
        // The current cell is set to the used column of the first row.
        view->setCurrentIndex(
            FModels[static_cast<std::size_t>(g)]->index(0, UsedColumn(static_cast<TCriteriaGrid>(g))));
        // A column grows to its longest caption; the grid widens with it.
        int width = 0;
        const QAbstractItemView* cells = view;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // Widths only grow here: a column keeps its designed width unless its contents need
            // more, and the minimum width below never shrinks either.
            view->setColumnWidth(c, std::max(view->columnWidth(c), cells->sizeHintForColumn(c)));
            width += view->columnWidth(c);
        }
        view->setMinimumWidth(std::max(view->minimumWidth(), width + view->verticalScrollBar()->sizeHint().width() +
                                                                 2 * view->frameWidth() + 4));
    }
}

bool TWallCriteriaFrame::Save(TWall* awall) { return FEditor.Save(awall); }

void TWallCriteriaFrame::Clear() {
    TWallPage::Clear();
    FEditor.Forget();
    // Every grid drops its rows and shows a single blank line.
    for (TCriteriaGridModel* model : FModels) model->Fill({});
}

} // namespace kelto::ui
