/*
 * Builds the design page's analysis pane and turns its controls into calls on a
 * TAnalysisController, made afresh for each action from the current wall and the global engine
 * manager. SetWall binds a wall and resets every control, and ShowPanel picks the panel whose
 * quick results the two lists show. The owner learns of changes through the AnalysisDone,
 * IncludeICSChanged and SeismicShown callbacks. FDisplaying is raised by TFillingControls whenever
 * the view writes a control itself, so the change handlers then do nothing. Analyze and FullOutput
 * go through Run, which rereads controls, results and totals from the wall after the command, even
 * one that threw; a failed store is held until that refresh and then shown once.
 */
#include "ui/pages/design/design_analysis_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "analysis/analysis_engine_manager.h"
#include "analysis/shown_status.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/support/hourglass.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"
#include "ui/widgets/result_list.h"

namespace kelto::ui {

namespace {

// An analysis stores each panel's status; its results live in memory only.
constexpr const char* kAnalysisChange = "the panels' status";

// Runs a run that stores; its failure, which the run has read back, is
// returned to be told once the page shows what is stored. A warning passes
// on as it stands.
template <class F>
std::exception_ptr StoreFailure(F&& run) {
    try {
        run();
        return nullptr;
    } catch (const TKeltoWarning&) {
        throw;
    } catch (...) {
        // Any other exception, not only a std::exception, is kept rather than thrown, so the run
        // ends normally and the caller decides when to report it; the pointer is non-null exactly
        // when the run failed.
        return std::current_exception();
    }
}

// F9's code as F1's plus eight; HandleKey also tests it combined with kCtrlFlag for Ctrl+F9.
constexpr int kF9 = vk::F1 + 8;

// Right-aligned like the figures it holds, and showing 0.00 until ShowQuantities writes the wall's
// totals.
QLabel* ValueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel("0.00", parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TDesignAnalysisView::TDesignAnalysisView(QWidget* parent) : QWidget(parent) {
    setObjectName("DesignAnalysisView");
    // A failed store of one of the analysis settings makes the guard call ShowStored, which puts
    // every control back to the value the wall kept.
    FGuard.OnFailedStore("the analysis settings", [this] { ShowStored(); });

    // The builders create the members the layouts below add, so they must run first.
    QGroupBox* analysis = BuildAnalysisBox();
    BuildStandardBoxes();
    QGroupBox* totals = BuildTotalsBox();
    QHBoxLayout* header = BuildResultsHeader();
    // BuildResultLists copies FSafetyCaption's bold font, so BuildResultsHeader has to run before
    // it.
    QSplitter* split = BuildResultLists();

    FInputs = new QWidget(this);
    FInputs->setObjectName("AnalysisInputs");
    auto* inputs = new QVBoxLayout(FInputs);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->addWidget(analysis);
    inputs->addWidget(FAashtoBox);
    inputs->addWidget(FAusBox);
    inputs->addWidget(totals);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(FInputs);
    v->addLayout(header);
    // Stretch 1 gives the splitter all spare height; the inputs and the header keep their size
    // hints.
    v->addWidget(split, 1);
    // Both standard boxes start hidden; SetWall shows at most one of them, chosen by the wall's
    // standard code.
    FAashtoBox->hide();
    FAusBox->hide();

    WireControls();
}

QGroupBox* TDesignAnalysisView::BuildAnalysisBox() {
    auto* analysis = new QGroupBox("Analysis", this);
    analysis->setObjectName("AnalysisBox");
    FICSCheck = new QCheckBox("Include ICS", analysis);
    FICSCheck->setObjectName("ICSCheck");
    FAnalyzePanelButton = new QPushButton("Analyze Panel", analysis);
    FAnalyzePanelButton->setObjectName("AnalyzePanelButton");
    FAnalyzeAllButton = new QPushButton("Analyze All", analysis);
    FAnalyzeAllButton->setObjectName("AnalyzeAllButton");
    FDetailsButton = new QPushButton("Full Output", analysis);
    FDetailsButton->setObjectName("DetailsButton");
    auto* ag = new QGridLayout(analysis);
    // Two columns, so the pane leaves the drawings their width.
    ag->addWidget(FICSCheck, 0, 0);
    ag->addWidget(FDetailsButton, 0, 1);
    ag->addWidget(FAnalyzePanelButton, 1, 0);
    ag->addWidget(FAnalyzeAllButton, 1, 1);
    return analysis;
}

// The inputs only one standard has, each shown for that standard alone.
void TDesignAnalysisView::BuildStandardBoxes() {
    FAashtoBox = new QGroupBox("AASHTO", this);
    FAashtoBox->setObjectName("AashtoBox");
    auto* shearLabel = new QLabel("Percentage of Facing Shear", FAashtoBox);
    FShearPercentEdit = new QSpinBox(FAashtoBox);
    FShearPercentEdit->setObjectName("ShearPercentEdit");
    // Percentages from 0 to 100; the default of 100 is set before WireControls, so no handler sees
    // it, and ShowPanel later shows the panel's own value.
    FShearPercentEdit->setRange(0, 100);
    FShearPercentEdit->setValue(100);
    FShearPercentEdit->setAlignment(Qt::AlignRight);
    shearLabel->setBuddy(FShearPercentEdit);
    auto* sh = new QHBoxLayout(FAashtoBox);
    sh->addWidget(shearLabel);
    sh->addWidget(FShearPercentEdit);
    sh->addStretch(1);

    FAusBox = new QGroupBox("AS4678", this);
    FAusBox->setObjectName("AS4678Box");
    FASStructureCombo = new QComboBox(FAusBox);
    FASStructureCombo->setObjectName("ASStructureCombo");
    // The item index is the structure class number: SetWall and ShowStored set it from
    // AusStructureClass, and the handler passes the index to SetStructureClass, so items 0, 1 and
    // 2 stand for A, B and C.
    FASStructureCombo->addItems({"Structure Class A", "Structure Class B", "Structure Class C"});
    auto* ah = new QHBoxLayout(FAusBox);
    ah->addWidget(FASStructureCombo);
    ah->addStretch(1);
}

QGroupBox* TDesignAnalysisView::BuildTotalsBox() {
    auto* totals = new QGroupBox("Total Quantities", this);
    totals->setObjectName("TotalsBox");
    FFaceLabel = ValueLabel(totals, "FaceLabel");
    FReinAreaLabel = ValueLabel(totals, "ReinAreaLabel");
    FInfillLabel = ValueLabel(totals, "InfillLabel");
    auto* tg = new QGridLayout(totals);
    tg->addWidget(new QLabel("Face Area:", totals), 0, 0);
    tg->addWidget(FFaceLabel, 0, 1);
    tg->addWidget(new QLabel("Reinforcement Area:", totals), 1, 0);
    tg->addWidget(FReinAreaLabel, 1, 1);
    tg->addWidget(new QLabel("Infill Volume:", totals), 2, 0);
    tg->addWidget(FInfillLabel, 2, 1);
    tg->setColumnStretch(1, 1);
    return totals;
}

// The quick results' caption and the static or seismic choice.
QHBoxLayout* TDesignAnalysisView::BuildResultsHeader() {
    auto* header = new QHBoxLayout;
    // Index -1 is the no-panel case, the same value ShowQuickResults passes when there is no
    // current panel.
    FSafetyCaption = new QLabel(QString::fromStdString(QuickResultsCaption(-1)), this);
    FSafetyCaption->setObjectName("FSCaption");
    QFont bold = FSafetyCaption->font();
    bold.setBold(true);
    FSafetyCaption->setFont(bold);
    FStatic = new QRadioButton("Static", this);
    FStatic->setObjectName("StaticRadio");
    // Static starts checked; both radio buttons have this view as parent, so they are exclusive
    // and only FSeismic's toggled signal needs a handler.
    FStatic->setChecked(true);
    FSeismic = new QRadioButton("Seismic", this);
    FSeismic->setObjectName("SeismicRadio");
    header->addWidget(FSafetyCaption);
    header->addStretch(1);
    header->addWidget(FStatic);
    header->addWidget(FSeismic);
    return header;
}

QSplitter* TDesignAnalysisView::BuildResultLists() {
    FSafetyList = new TResultList(this, "FSListView", {{"Failure Mode", 30}, {"Layer", 8}, {"Course", 9}, {"Value", 0}},
                                  {1, 2, 3});
    FICSList =
        new TResultList(this, "ICSListview", {{"Radius Point", 15}, {"Entry", 9}, {"Exit", 9}, {"F.S.", 0}}, {1, 2, 3});
    // Numbers take what they need; the names get the rest and show in
    // full as a tip where the pane is too narrow for them.
    for (TResultList* list : {FSafetyList, FICSList}) {
        // Without this the last, numeric column would take the spare width; here column 0 takes it
        // instead.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        // Column 0 stretches while columns 1 to 3 fit their contents; each list has four columns.
        for (int i = 1; i < list->columnCount(); ++i)
            list->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
    // A shortened caption keeps its end, where a term that tells two checks
    // of one description apart stands.
    FSafetyList->setTextElideMode(Qt::ElideMiddle);
    // The ICS list has its own caption above it, so both sit in one container that becomes the
    // splitter's second pane.
    auto* icsPart = new QWidget(this);
    auto* iv = new QVBoxLayout(icsPart);
    iv->setContentsMargins(0, 0, 0, 0);
    // The caption font was already made bold in BuildResultsHeader, so copying it gives the ICS
    // caption the same look.
    QFont bold = FSafetyCaption->font();
    auto* icsHeader = new QLabel("Lowest ICS Results", icsPart);
    icsHeader->setFont(bold);
    iv->addWidget(icsHeader);
    iv->addWidget(FICSList);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("QuickResultsSplitter");
    split->addWidget(FSafetyList);
    split->addWidget(icsPart);
    // Of any extra height the safety list gets three parts and the ICS list two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

void TDesignAnalysisView::WireControls() {
    // Tab order runs through the analysis buttons and the two standard inputs, then the Static
    // radio button and the two result lists.
    setTabOrder(FICSCheck, FAnalyzePanelButton);
    setTabOrder(FAnalyzePanelButton, FAnalyzeAllButton);
    setTabOrder(FAnalyzeAllButton, FDetailsButton);
    setTabOrder(FDetailsButton, FShearPercentEdit);
    setTabOrder(FShearPercentEdit, FASStructureCombo);
    setTabOrder(FASStructureCombo, FStatic);
    setTabOrder(FStatic, FSafetyList);
    setTabOrder(FSafetyList, FICSList);

    // Each button passes its own origin, so the controller can tell a button from a key or a menu
    // item; the design frame passes other origins for its menus.
    connect(FAnalyzePanelButton, &QPushButton::clicked, this, [this] { Analyze(TAnalyzeOrigin::PanelButton); });
    connect(FAnalyzeAllButton, &QPushButton::clicked, this, [this] { Analyze(TAnalyzeOrigin::AllButton); });
    connect(FDetailsButton, &QPushButton::clicked, this, [this] { FullOutput(); });
    // A real change of the box only, never while the view fills it.
    connect(FICSCheck, &QCheckBox::toggled, this, guarded([this](bool checked) {
                // Also ignored with no wall or while a progress run is busy; the wall's value is
                // written back into the box by SetWall, ShowStored and AfterRun.
                if (FDisplaying || !FWall || ProgressBusy()) return;
                TAnalysisController controller = Controller();
                // A false result from Attempt means the setting was not stored, so nothing is
                // notified or redrawn here.
                if (!FGuard.Attempt("Include ICS", [&] { controller.SetIncludeICS(checked); })) return;
                // The cross-section is given the value read back from the wall, not the box's
                // state, so it shows what was stored.
                if (IncludeICSChanged) IncludeICSChanged(FWall->IncludeICS());
                // The wall's panels are pending now: their colours and the
                // quick results show it at once.
                ShowQuickResults();
                if (AnalysisDone) AnalysisDone();
            }));
    // The seismic choice is display only and stores nothing, so there is no wall or FDisplaying
    // check; checking Static also runs this, since the exclusive pair unchecks FSeismic.
    connect(FSeismic, &QRadioButton::toggled, this, guarded([this](bool) {
                ShowQuickResults();
                if (SeismicShown) SeismicShown(SeismicChecked());
            }));
    // A current panel is required as well, because the percentage is set on that panel.
    connect(FShearPercentEdit, &QSpinBox::valueChanged, this, guarded([this](int value) {
                if (FDisplaying || !FWall || !FPanel || ProgressBusy()) return;
                TAnalysisController controller = Controller();
                bool changed = false;
                if (!FGuard.Attempt("Percentage of Facing Shear",
                                    [&] { changed = controller.SetShearPercent(*FPanel, value); }))
                    return;
                // SetShearPercent reports whether anything changed; an unchanged value redraws
                // nothing and does not notify the owner.
                if (changed) {
                    ShowQuickResults();
                    if (AnalysisDone) AnalysisDone();
                }
            }));
    // The structure class is set for the wall through the controller, so unlike the shear
    // percentage no panel is needed.
    connect(FASStructureCombo, &QComboBox::currentIndexChanged, this, guarded([this](int index) {
                if (FDisplaying || !FWall || ProgressBusy()) return;
                TAnalysisController controller = Controller();
                bool changed = false;
                if (!FGuard.Attempt("the structure class", [&] { changed = controller.SetStructureClass(index); }))
                    return;
                if (changed) {
                    ShowQuickResults();
                    if (AnalysisDone) AnalysisDone();
                }
            }));
}

// The controller is built over *FWall, so every caller checks FWall first; messages go to
// ShowMessage and long runs report to the shared progress service.
TAnalysisController TDesignAnalysisView::Controller() {
    if (!GEngineManager) throw TKeltoException("No analysis engine is available.");
    return TAnalysisController(*FWall, *GEngineManager, {[](const TMessage& m) { ShowMessage(m); }, &Progress()});
}

// Everything here runs with FDisplaying raised, so setting the box, the combo and the spin box
// stores nothing back into the wall.
void TDesignAnalysisView::SetWall(TWall* wall) {
    TFillingControls displaying(FDisplaying);
    FWall = wall;
    // The previous wall's panel is dropped; a panel of this wall comes later through ShowPanel.
    FPanel = nullptr;
    // With no wall the code is empty and both standard boxes hide; with a wall one box shows, or
    // none for any other standard.
    const std::string code = wall ? StandardCodeOf(*wall) : std::string();
    FAashtoBox->setVisible(code == "AASHTO");
    FAusBox->setVisible(code == "AS4678");
    FICSCheck->setChecked(wall && wall->IncludeICS());
    if (wall) {
        const int cls = wall->AusStructureClass();
        // A stored class outside 0 to 2 shows as the first item rather than a blank combo; for
        // example 5 shows index 0.
        FASStructureCombo->setCurrentIndex(cls >= 0 && cls <= 2 ? cls : 0);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{FICSCheck, FAnalyzePanelButton, FAnalyzeAllButton, FDetailsButton})
        w->setEnabled(wall != nullptr);
    FSafetyList->clear();
    FICSList->clear();
    // Totals come from the wall; without one the labels go back to the 0.00 they start with.
    if (wall)
        ShowQuantities();
    else
        for (QLabel* l : {FFaceLabel, FReinAreaLabel, FInfillLabel}) l->setText("0.00");
}

// The panel is stored even when null, so ShowQuickResults then clears the lists and shows the
// no-panel caption.
void TDesignAnalysisView::ShowPanel(TWallPanel* panel) {
    FPanel = panel;
    if (panel) {
        TFillingControls displaying(FDisplaying);
        // The spin box shows the panel's stored percentage; FDisplaying is raised for this scope
        // only, so the handler does not store it again.
        FShearPercentEdit->setValue(panel->ShearPercent());
    }
    ShowQuickResults();
}

void TDesignAnalysisView::SetSelectionSource(std::function<std::vector<int>()> selected) {
    FSelected = std::move(selected);
}

// Codes combine a key with kCtrlFlag for Ctrl; letters are matched by their upper-case character
// codes.
bool TDesignAnalysisView::HandleKey(int code) {
    switch (code) {
    case kF9: Analyze(TAnalyzeOrigin::PageKeyAnalyze); return true;
    case kCtrlFlag | kF9: Analyze(TAnalyzeOrigin::PageKeyAnalyzeAll); return true;
    case kCtrlFlag | 'R': FullOutput(); return true;
    case kCtrlFlag | 'I': ToggleIncludeICS(); return true;
    default: return false;
    }
}

// f runs under an hourglass; AfterRun follows whether f returned or threw, after the hourglass is
// gone, and any exception from f or AfterRun is passed to HandleAppException instead of leaving
// Run.
template <class F>
void TDesignAnalysisView::Run(F&& f) {
    // Commands that arrive while a run is busy are dropped.
    if (!FWall || ProgressBusy()) return;
    try {
        try {
            THourglass hourglass;
            f();
        } catch (...) {
            AfterRun();
            throw;
        }
        AfterRun();
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

// analysed stays false when Run returned early, when Controller threw, when a warning passed
// through, or when the store failed; only a clean run leads to the slope note.
void TDesignAnalysisView::Analyze(TAnalyzeOrigin origin) {
    TCommandScope scope;
    bool analysed = false;
    std::exception_ptr failure;
    Run([&] {
        TAnalysisController controller = Controller();
        // The flagged panel indexes come from the source the owner set; without one an empty list
        // goes to the controller.
        failure = StoreFailure([&] { controller.Analyze(origin, FSelected ? FSelected() : std::vector<int>{}); });
        analysed = !failure;
    });
    // Told once the page shows what is stored.
    if (failure) ShowMessage(NotSavedBox(kAnalysisChange, failure));
    // The slope note comes after the page shows the new results; guarded wraps the call and it is
    // invoked at once, so its own failure is handled apart from the analysis.
    if (analysed) guarded([this] { Controller().SlopeNote(); })();
}

void TDesignAnalysisView::FullOutput() {
    TCommandScope scope;
    bool analysed = false;
    std::exception_ptr failure;
    Run([&] {
        TAnalysisController controller = Controller();
        failure = StoreFailure([&] { controller.FullOutput(FSelected ? FSelected() : std::vector<int>{}); });
        analysed = !failure;
    });
    if (failure) ShowMessage(NotSavedBox(kAnalysisChange, failure));
    // Same sequence as Analyze; the detailed results open only for a current panel, so without one
    // the run happens but no dialog opens.
    if (analysed && FPanel) guarded([this] { DetailedResults().ShowPanel(*FPanel, this); })();
}

// Toggling the box runs its toggled handler, which does the store; the handler's own conditions
// are checked first, so the box never flips when the handler would ignore it.
void TDesignAnalysisView::ToggleIncludeICS() {
    if (FWall && !ProgressBusy()) FICSCheck->toggle();
}

bool TDesignAnalysisView::IncludeICSChecked() const { return FICSCheck->isChecked(); }

bool TDesignAnalysisView::SeismicChecked() const { return FSeismic->isChecked(); }

// After a failed store a control may show a value the wall did not keep; each is rewritten from
// the wall with FDisplaying raised, then the owner is notified as after a real change.
void TDesignAnalysisView::ShowStored() {
    if (!FWall) return;
    {
        TFillingControls displaying(FDisplaying);
        FICSCheck->setChecked(FWall->IncludeICS());
        const int cls = FWall->AusStructureClass();
        FASStructureCombo->setCurrentIndex(cls >= 0 && cls <= 2 ? cls : 0);
        // The shear percentage is set per panel, so it is refreshed only when a panel is current.
        if (FPanel) FShearPercentEdit->setValue(FPanel->ShearPercent());
    }
    if (IncludeICSChanged) IncludeICSChanged(FWall->IncludeICS());
    ShowQuickResults();
    ShowQuantities();
    if (AnalysisDone) AnalysisDone();
}

// The command may have changed IncludeICS, so the box is set from the wall without a store and the
// cross-section is told.
void TDesignAnalysisView::AfterRun() {
    if (FWall) {
        TFillingControls displaying(FDisplaying);
        FICSCheck->setChecked(FWall->IncludeICS());
        if (IncludeICSChanged) IncludeICSChanged(FWall->IncludeICS());
    }
    try {
        ShowQuickResults();
        ShowQuantities();
    } catch (...) {
        // The owner is notified even when the refresh threw, before the exception goes on to Run's
        // handler.
        if (AnalysisDone) AnalysisDone();
        throw;
    }
    if (AnalysisDone) AnalysisDone();
}

namespace {

// text broken between words into lines no wider than width; a word wider
// than that stands on its own line.
QStringList WrappedLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    // SkipEmptyParts drops runs of spaces, so words are joined again with single spaces.
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // A word joins the line while the joined text fits; the first word of a line is never
        // tested, so an over-wide word stays whole, for example at width 100 a 140-pixel word gets
        // a line of its own.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is kept; empty or all-space text gives an empty list.
    if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

} // namespace

// FPanel is checked against the wall's current panels: no wall or a negative IndexOf clears it,
// and the caption then shows the no-panel text for -1.
void TDesignAnalysisView::ShowQuickResults() {
    int index = -1;
    if (FWall && FPanel) index = FWall->WallPanels().IndexOf(FPanel);
    if (index < 0) FPanel = nullptr;
    FSafetyCaption->setText(QString::fromStdString(QuickResultsCaption(index)));
    // Updates are off on the safety list while it is rebuilt, so it repaints once when they come
    // back on.
    FSafetyList->setUpdatesEnabled(false);
    FSafetyList->clear();
    FICSList->clear();
    // Results judged on inputs the engines refuse, or under other Options,
    // are no results: the list says why the panel waits for an analysis
    // instead.
    const std::optional<std::string> refused = FPanel ? NotAnalyzedReason(*FPanel) : std::nullopt;
    if (refused) {
        FSafetyList->AddHeading(kNotAnalyzedCaption);
        // Read whole, over as many rows as the pane's width takes.
        const QFontMetrics metrics = FSafetyList->fontMetrics();
        // The wrap width is the viewport's width but at least 30 average characters, less two
        // characters of margin; for example a 100-pixel viewport with 7-pixel characters gives
        // max(100, 210) - 14 = 196.
        const int width = std::max(FSafetyList->viewport()->width(), metrics.averageCharWidth() * 30) -
                          metrics.averageCharWidth() * 2;
        for (const QString& line : WrappedLines(QString::fromStdString(*refused), metrics, width)) {
            QTreeWidgetItem* why = FSafetyList->AddRow({line.toStdString()});
            // Each wrapped line spans all columns and carries the whole reason as its tooltip.
            why->setFirstColumnSpanned(true);
            why->setToolTip(0, QString::fromStdString(*refused));
        }
    } else if (FPanel) {
        // Rows are worked out for static or seismic by the radio choice; headings go through
        // AddHeading, and other rows carry their pass flag as 1 or 0 and their full caption as a
        // tooltip, since the column elides long captions.
        for (const TResultRow& r : QuickResultRows(*FPanel, SeismicChecked())) {
            if (r.Heading)
                FSafetyList->AddHeading(r.Caption);
            else
                FSafetyList->AddRow({r.Caption, r.Layer, r.Course, r.Value}, r.Pass ? 1 : 0)
                    ->setToolTip(0, QString::fromStdString(r.Caption));
        }
        // ICS rows follow the same seismic choice, with no headings or tooltips.
        for (const TICSRow& r : QuickICSRows(*FPanel, SeismicChecked()))
            FICSList->AddRow({r.Radius, r.Entry, r.Exit, r.FS}, r.Pass ? 1 : 0);
    }
    FSafetyList->setUpdatesEnabled(true);
}

// Without a wall the labels are left as they are; SetWall resets them for that case.
void TDesignAnalysisView::ShowQuantities() {
    if (!FWall) return;
    // WallTotals gives the three figures already as text, written as they come.
    const TWallTotals t = WallTotals(*FWall);
    FFaceLabel->setText(QString::fromStdString(t.Face));
    FReinAreaLabel->setText(QString::fromStdString(t.ReinforcementArea));
    FInfillLabel->setText(QString::fromStdString(t.Infill));
}

} // namespace kelto::ui
