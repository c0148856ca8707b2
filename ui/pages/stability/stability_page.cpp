/*
 * Lets the user pick a wall panel, edit its internal compound stability (ICS) and global stability
 * (GS) search settings, run either analysis and read the lowest factors of safety it stored.
 * InitDisplay resets the page and leaves drawing and list filling to AfterShow. Choosing a panel
 * in the list or in the elevation drawing leads to ShowPanelInputs, which loads the fields from
 * that panel and refills the result lists. Edits are committed through ApplyEdits, which both
 * Analyze buttons and Save call first. The Displaying flag stops the list's selection signal from
 * acting while the page itself changes the list, and FInputsShown, FEntryPointsClicked and
 * FSearchMoved decide which fields ApplyEdits may write.
 */
#include "ui/pages/stability/stability_page.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/stale_results.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/check_value.h"
#include "engines/stability/gs.h"
#include "engines/stability/ics.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/message.h"
#include "ui/logic/stability/stability_inputs.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/services/message_service.h"
#include "ui/widgets/disabled_while.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/panel_list.h"

namespace kelto::ui {

namespace {

// Makes a 70-pixel-wide line edit owned by the given parent, holding the given starting text.
QLineEdit* Edit(QWidget* parent, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setFixedWidth(70);
    return e;
}

// Length fields: digits, ".", the user's separators and "-".
void SetLengthInput(QLineEdit* edit) {
    // The hyphen is escaped so it stays a literal inside the bracketed class. Each separator is
    // escaped too, so any separator character is taken literally. The validator only limits which
    // characters may be typed, not their order: text such as "1-2" still reaches
    // ReadControlMeasure, which judges it.
    QString allowed = QStringLiteral("0-9.\\-");
    for (const std::string& sep : {NumberFormat.DecimalSeparator, NumberFormat.ThousandSeparator})
        allowed += QRegularExpression::escape(QString::fromStdString(sep));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[" + allowed + "]*"), edit));
}

// Builds a flat four-column result list. Only the third column's caption differs between the ICS
// list ("Course") and the GS list ("Exit Point"), and the factor of safety column is right-aligned
// to match its cells.
QTreeWidget* ResultList(QWidget* parent, const QString& third) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"Radius Point", "Entry Point", third, "F.S."});
    list->setColumnWidth(0, 90);
    list->setColumnWidth(1, 75);
    list->setColumnWidth(2, 60);
    list->setColumnWidth(3, 75);
    list->headerItem()->setTextAlignment(3, Qt::AlignRight);
    return list;
}

// Shows a plain information box with the given text, used for refused input.
void Inform(const std::string& text) {
    TMessage m;
    m.Kind = TMsgKind::Information;
    m.Text = text;
    ShowMessage(m);
}

} // namespace

TStabilityFrame::TStabilityFrame(QWidget* parent) : TWallPage(parent) {
    FPanelList = new QListWidget(this);
    FPanelList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FPanelList->setFixedWidth(70);

    auto* ics = new QGroupBox("Internal Compound Stability", this);
    FEP10 = new QRadioButton("10", ics);
    FEP20 = new QRadioButton("20", ics);
    auto* epGroup = new QButtonGroup(ics);
    epGroup->addButton(FEP10);
    epGroup->addButton(FEP20);
    FWedges = Edit(ics, "20");
    SetNumberInput(FWedges, true);
    FSearch = new QSlider(Qt::Horizontal, ics);
    // The search limit runs from 9 at the "Broad" end to 20 at the "Narrow" end, and starts at 9
    // until a panel's stored limit is shown.
    FSearch->setRange(9, 20);
    FSearch->setValue(9);
    FSearch->setTickPosition(QSlider::TicksAbove);
    FAnalyzeICS = new QPushButton("Analyze", ics);
    auto* icsGrid = new QGridLayout(ics);
    icsGrid->addWidget(new QLabel("Entry Points", ics), 0, 0);
    icsGrid->addWidget(FEP10, 0, 1);
    icsGrid->addWidget(FEP20, 0, 2);
    icsGrid->addWidget(new QLabel("Wedges", ics), 1, 0);
    icsGrid->addWidget(FWedges, 1, 1, 1, 2);
    icsGrid->addWidget(new QLabel("Search", ics), 2, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("Broad", ics));
    searchRow->addWidget(FSearch);
    searchRow->addWidget(new QLabel("Narrow", ics));
    icsGrid->addLayout(searchRow, 2, 1, 1, 3);
    icsGrid->addWidget(FAnalyzeICS, 3, 3);

    auto* gs = new QGroupBox("Global Stability", this);
    FGSExits = Edit(gs, "5");
    SetNumberInput(FGSExits, true);
    FGSEntryStart = Edit(gs, "4");
    FGSExitStart = Edit(gs, "4");
    FGSExtent = Edit(gs, "4");
    for (QLineEdit* e : {FGSEntryStart, FGSExitStart, FGSExtent}) SetLengthInput(e);
    FAnalyzeGS = new QPushButton("Analyze", gs);
    auto* gsGrid = new QGridLayout(gs);
    const std::pair<const char*, QLineEdit*> gsFields[] = {
        {"Entry/Exits", FGSExits}, {"Entry Start", FGSEntryStart}, {"Exit Start", FGSExitStart}, {"Extent", FGSExtent}};
    int col = 0;
    for (const auto& [caption, edit] : gsFields) {
        gsGrid->addWidget(new QLabel(caption, gs), 0, col);
        gsGrid->addWidget(edit, 1, col);
        gsGrid->setColumnMinimumWidth(col, 100);
        ++col;
    }
    gsGrid->addWidget(FAnalyzeGS, 2, 3);

    auto* results = new QGroupBox("Lowest ICS Results", this);
    FStatic = new QRadioButton("Static", results);
    FSeismic = new QRadioButton("Seismic", results);
    FStatic->setChecked(true);
    FICSList = ResultList(results, "Course");
    FGSList = ResultList(results, "Exit Point");
    auto* resultsBox = new QVBoxLayout(results);
    auto* radios = new QHBoxLayout;
    radios->addWidget(FStatic);
    radios->addWidget(FSeismic);
    radios->addStretch();
    resultsBox->addLayout(radios);
    resultsBox->addWidget(FICSList);
    resultsBox->addWidget(new QLabel("Lowest GS Results", results));
    resultsBox->addWidget(FGSList);

    FCrossFrame = new TVImageFrame(this);
    FWallFrame = new TVImageFrame(this);
    // The section view's fit is set in code to height after each refresh, so its fit button is
    // hidden.
    FCrossFrame->FitButton()->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Panel #", this));
    left->addWidget(FPanelList);
    auto* middle = new QVBoxLayout;
    middle->addWidget(ics);
    middle->addWidget(gs);
    middle->addWidget(results, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Section View", this));
    right->addWidget(FCrossFrame, 3);
    right->addWidget(new QLabel("Elevation View", this));
    right->addWidget(FWallFrame, 2);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(middle);
    main->addLayout(right, 1);

    // The page owns both drawings through unique_ptr and the image frames are given only raw
    // pointers, which is why the destructor detaches them.
    FWallDrawing = std::make_unique<report::TPanelDrawing>();
    FWallDrawing->IncludeStations = false;
    FWallDrawing->IncludeMarkers = false;
    FWallDrawing->IncludeScales = true;
    FWallDrawing->IncludeLegend = false;
    FWallDrawing->IncludeSlope = true;
    FWallDrawing->IncludeSurcharge = true;
    FWallDrawing->IncludeCourses = true;
    FWallFrame->SetImage(FWallDrawing.get());
    FStabilityDrawing = std::make_unique<report::TStabilityDrawing>();
    FStabilityDrawing->IncludeICS = true;
    FStabilityDrawing->IncludeGS = true;
    FCrossFrame->SetImage(FStabilityDrawing.get());

    // Handles a click on a panel in the elevation drawing. Indices outside the wall's panels are
    // ignored. Displaying is raised while the list's selection is copied from the drawing, so that
    // itemSelectionChanged does not run PanelListBoxClick a second time. NoUpdate moves the
    // current row without disturbing the multi-selection just copied.
    FWallDrawing->OnItemSelect = [this](report::TVirtualImage& image, int item, const report::TSelectInput& input) {
        if (!FWall || item < 0 || item >= static_cast<int>(FWall->WallPanels().size())) return;
        SRWGlobalData().SetPanelIndex(item);
        image.SetSelectedItems(item, static_cast<int>(FWall->WallPanels().size()), input);
        Displaying = true;
        for (int i = 0; i < FPanelList->count(); ++i)
            FPanelList->item(i)->setSelected(i < static_cast<int>(image.SelectedItems().size()) &&
                                             image.SelectedItems()[i]);
        FPanelList->setCurrentRow(item, QItemSelectionModel::NoUpdate);
        Displaying = false;
        FStabilityDrawing->SelectedItems().clear();
        ShowPanelInputs();
    };

    // Selection changes made by the page itself, while Displaying is set, are ignored.
    connect(FPanelList, &QListWidget::itemSelectionChanged, this, guarded([this] {
                if (!Displaying) PanelListBoxClick();
            }));
    // The click is recorded so that ApplyEdits writes ICS entry points only after the user has
    // chosen a button, and not because ShowPanelInputs checked one.
    for (QRadioButton* b : {FEP10, FEP20})
        connect(b, &QRadioButton::clicked, this, guarded([this] {
                    FEntryPointsClicked = true;
                    ApplyEdits();
                }));
    connect(FSearch, &QSlider::sliderReleased, this, guarded([this] {
                FSearchMoved = true;
                ApplyEdits();
            }));
    // Only moves made by the user set the flag. ShowPanelInputs clears it before calling setValue,
    // so the valueChanged that setValue causes does not store anything.
    connect(FSearch, &QSlider::actionTriggered, this, guarded([this](int) { FSearchMoved = true; }));
    // Keys and clicks on the groove store at once; a drag when released.
    connect(FSearch, &QSlider::valueChanged, this, guarded([this](int) {
                if (FSearchMoved && !FSearch->isSliderDown()) ApplyEdits();
            }));
    for (QLineEdit* e : {FWedges, FGSExits, FGSEntryStart, FGSExitStart, FGSExtent})
        connect(e, &QLineEdit::editingFinished, this, guarded([this] { ApplyEdits(); }));
    // toggled fires for both buttons on each switch. Only the button turning on acts, so the lists
    // and the section view are refreshed once.
    for (QRadioButton* b : {FStatic, FSeismic})
        connect(b, &QRadioButton::toggled, this, guarded([this](bool on) {
                    if (!on) return;
                    FillResultLists();
                    FStabilityDrawing->ICSSeismic = FSeismic->isChecked();
                    FCrossFrame->Refresh();
                }));
    connect(FAnalyzeICS, &QPushButton::clicked, this, guarded([this] { AnalyzeICS(); }));
    connect(FAnalyzeGS, &QPushButton::clicked, this, guarded([this] { AnalyzeGS(); }));
}

// Members are destroyed before the QObject base deletes the child frames. Detaching here keeps the
// frames from holding pointers to drawings that are already gone.
TStabilityFrame::~TStabilityFrame() {
    FWallFrame->SetImage(nullptr);
    FCrossFrame->SetImage(nullptr);
}

// Measure labels are removed and added again on each display. Markers are drawn only when the wall
// has some.
void TStabilityFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    FWall = awall;
    RemoveMeasureLabels(this);
    AddMeasureLabel(FGSExtent, mcmeter, false);
    AddMeasureLabel(FGSExitStart, mcmeter, false);
    FWallDrawing->IncludeMarkers = FWall && !FWall->Markers().empty();
    FPanel = FWall && !FWall->WallPanels().empty() ? FWall->WallPanels().First() : nullptr;
    // Until ShowPanelInputs fills the fields for a panel, ApplyEdits writes nothing.
    FInputsShown = false;
    Displaying = true;
    FPanelList->clear();
    Displaying = false;
    PostAfterShow();
}

void TStabilityFrame::AfterShow() {
    FWallDrawing->SetWall(FWall);
    FWallFrame->SetFit(report::TVirtualFit::fitBoth);
    FStabilityDrawing->SetPanel(FPanel);
    FCrossFrame->SetFit(report::TVirtualFit::fitHeight);
    FWallFrame->Refresh();
    FCrossFrame->Refresh();
    FillPanelList();
}

// The wall argument is unused. The page commits its pending edits and returns false when a value
// is refused or storing fails.
bool TStabilityFrame::Save(TWall*) { return ApplyEdits(); }

void TStabilityFrame::Clear() {
    TWallPage::Clear();
    FWall = nullptr;
    FPanel = nullptr;
    FInputsShown = false;
    FWallDrawing->SetWall(nullptr);
    FStabilityDrawing->SetPanel(nullptr);
}

void TStabilityFrame::DefineShortcuts(TShortcutArray&) {}

// Rebuilds the list with one 1-based entry per panel and selects the remembered panel. The guard
// raises Displaying only for its scope and lowers it even if an exception is thrown. Because the
// selection signals are ignored inside that scope, PanelListBoxClick is called once, explicitly,
// afterwards. Example: with 3 panels and a remembered index of 5, the index is reset to 0 and row
// 0 ("1") is selected.
void TStabilityFrame::FillPanelList() {
    if (!FWall || FWall->WallPanels().empty()) return;
    struct TDisplaying {
        bool& Flag;
        explicit TDisplaying(bool& f) : Flag(f) { Flag = true; }
        ~TDisplaying() { Flag = false; }
    };
    {
        TDisplaying displaying(Displaying);
        const int n = static_cast<int>(FWall->WallPanels().size());
        FPanelList->clear();
        for (int i = 1; i <= n; ++i) FPanelList->addItem(QString::number(i));
        if (SRWGlobalData().PanelIndex() >= n) SRWGlobalData().SetPanelIndex(0);
        FWallDrawing->SetWall(FWall);
        const int index = std::max(0, SRWGlobalData().PanelIndex());
        FPanelList->setCurrentRow(index);
    }
    PanelListBoxClick();
}

// The current row becomes the remembered panel index. Every row's selection state is copied into
// the drawing's flags so that all selected panels are highlighted in the elevation view.
void TStabilityFrame::PanelListBoxClick() {
    const int index = FPanelList->currentRow();
    SRWGlobalData().SetPanelIndex(index);
    FWallDrawing->SetSelectedItem(index);
    auto& flags = FWallDrawing->SelectedItems();
    flags.assign(FPanelList->count(), false);
    for (int i = 0; i < FPanelList->count(); ++i) flags[i] = FPanelList->item(i)->isSelected();
    FWallFrame->Refresh();
    ShowPanelInputs();
}

// The user-edit flags are cleared first, so the programmatic setChecked and setValue calls below
// are not taken as user choices.
void TStabilityFrame::ShowPanelInputs() {
    FPanel = RememberedPanel(FWall);
    FEntryPointsClicked = false;
    FSearchMoved = false;
    FInputsShown = FPanel != nullptr;
    if (FPanel) {
        // A stored value that matches neither button checks neither.
        FEP10->setAutoExclusive(false);
        FEP20->setAutoExclusive(false);
        FEP10->setChecked(FPanel->ICSEntryPoints() == 10);
        FEP20->setChecked(FPanel->ICSEntryPoints() == 20);
        FEP10->setAutoExclusive(true);
        FEP20->setAutoExclusive(true);
        FWedges->setText(QString::number(FPanel->Wedges()));
        FSearch->setValue(FPanel->SearchLimit());
        FGSExits->setText(QString::number(FPanel->GSEntryPoints()));
        // Extent is not stored; it is shown as entry points times spacing. For example, 5 points
        // at a spacing of 0.8 show an extent of 4.
        SetControlMeasure(FGSExtent, mcmeter, 2, true, FPanel->GSEntryPoints() * FPanel->GSSpacing());
        SetControlMeasure(FGSEntryStart, mcmeter, 2, true, FPanel->GSEntryStart());
        SetControlMeasure(FGSExitStart, mcmeter, 2, true, FPanel->GSExitStart());
        // The texts as shown are kept so ApplyEdits can tell which length fields the user has
        // actually changed.
        FShownExtent = FGSExtent->text();
        FShownEntryStart = FGSEntryStart->text();
        FShownExitStart = FGSExitStart->text();
    }
    FStabilityDrawing->SetPanel(FPanel);
    FCrossFrame->SetFit(report::TVirtualFit::fitHeight);
    FCrossFrame->Refresh();
    FWallFrame->Refresh();
    FillResultLists();
}

// Results are sorted by test result in ascending order, so the lowest factor comes first. The sort
// is stable, so ties keep their stored order. Each result goes into the ICS list or the GS list
// according to its criteria term for the chosen case; results with any other term, or with no
// criteria, are skipped. Green marks a pass and red a failure.
void TStabilityFrame::FillResultLists() {
    FICSList->clear();
    FGSList->clear();
    if (!FPanel || !FWall) return;
    std::vector<const TStabilityResult*> sorted;
    for (const auto& r : FPanel->StabilityResults()) sorted.push_back(r.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const TStabilityResult* a, const TStabilityResult* b) {
        return a->TestResult() < b->TestResult();
    });
    const bool seismic = FSeismic->isChecked();
    // When seismic is chosen but the wall does not include seismic, both lists stay empty.
    if (seismic && !FWall->IncludeSeismic()) return;
    const std::string icsTerm = seismic ? "FSicsseismic" : "FSics";
    const std::string gsTerm = seismic ? "FSGlobalSeismic" : "FSGlobal";
    for (const TStabilityResult* r : sorted) {
        const auto& wc = r->WallCriteria();
        if (!wc || !wc->Criteria()) continue;
        const std::string& term = wc->Criteria()->Term();
        QTreeWidget* list = term == icsTerm ? FICSList : term == gsTerm ? FGSList : nullptr;
        if (!list) continue;
        auto* item = new QTreeWidgetItem(list);
        if (!r->NoCriticalCircle()) {
            item->setText(0, QString::number(r->RadiusPoint()));
            item->setText(1, QString::number(r->EntryPoint()));
            item->setText(2, QString::number(r->ExitPoint()));
            item->setText(3, QString::fromStdString(FormatResultValue(mcnop, 2, true, r->TestResult())));
        } else {
            // Its value is the search's bound, not a circle's.
            for (int column = 0; column < 3; ++column) item->setText(column, kNoCirclePointText);
            item->setText(3, kNoCircleText);
        }
        item->setTextAlignment(3, Qt::AlignRight);
        item->setForeground(3, r->Pass() ? QColor(0, 128, 0) : QColor(255, 0, 0));
    }
}

bool TStabilityFrame::ApplyEdits() {
    if (!FPanel || !FInputsShown || Displaying) return true;
    // Every field is read and checked before anything is written. A count
    // left as shown keeps what is stored, so a value from a file never locks
    // the page (the searches refuse it until it is mended); a refused one
    // shows the stored value again.
    const auto readCount = [](QLineEdit* edit, int stored, const char* caption, const char* key) -> std::optional<int> {
        const QString shown = QString::number(stored);
        if (edit->text() == shown) return stored;
        const TCountRead read = ReadCount(edit->text().toStdString(), caption, key);
        if (read.Value) return read.Value;
        edit->setText(shown);
        Inform(read.Refusal);
        return std::nullopt;
    };
    // Wedges is checked before Entry/Exits. The first refusal returns false with nothing written
    // to the panel.
    const std::optional<int> wedges = readCount(FWedges, FPanel->Wedges(), "Wedges", "search.wedges");
    if (!wedges) return false;
    const std::optional<int> count =
        readCount(FGSExits, FPanel->GSEntryPoints(), "Entry/Exits", "search.gsentrypoints");
    if (!count) return false;
    struct TLength {
        QLineEdit* Edit;
        const QString& Shown;
        const char* Caption;
        bool Edited = false;
        double Value = 0;
    };
    TLength lengths[] = {{FGSEntryStart, FShownEntryStart, "Entry Start"},
                         {FGSExitStart, FShownExitStart, "Exit Start"},
                         {FGSExtent, FShownExtent, "Extent"}};
    for (TLength& l : lengths) {
        // An untouched field is skipped, so the rounding of the shown value cannot overwrite the
        // stored one. For example, a stored 4.123 shown as "4.12" stays 4.123.
        if (l.Edit->text() == l.Shown) continue;
        const auto v = ReadControlMeasure(l.Edit, mcmeter);
        if (!v) {
            Inform(std::string("Please enter a valid number for ") + l.Caption);
            return false;
        }
        l.Edited = true;
        l.Value = *v;
    }

    TWallPanel& p = *FPanel;
    bool changed = false;
    // Calls the setter only when the value differs, and records that something changed.
    const auto set = [&changed](auto current, auto value, auto setter) {
        if (current != value) {
            setter(value);
            changed = true;
        }
    };
    // Entry points are written only after a click, and only when one of the two buttons is
    // checked.
    if (FEntryPointsClicked && (FEP10->isChecked() || FEP20->isChecked()))
        set(p.ICSEntryPoints(), FEP10->isChecked() ? 10 : 20, [&p](int v) { p.SetICSEntryPoints(v); });
    set(p.Wedges(), *wedges, [&p](int v) { p.SetWedges(v); });
    if (FSearchMoved) set(p.SearchLimit(), FSearch->value(), [&p](int v) { p.SetSearchLimit(v); });
    if (lengths[0].Edited) set(p.GSEntryStart(), lengths[0].Value, [&p](double v) { p.SetGSEntryStart(v); });
    if (lengths[1].Edited) set(p.GSExitStart(), lengths[1].Value, [&p](double v) { p.SetGSExitStart(v); });
    // Spacing is recomputed whenever the extent was edited or the count changed. This must happen
    // before the count is written, because GlobalSpacing is given both the stored count and the
    // new one.
    if (lengths[2].Edited || *count != p.GSEntryPoints()) {
        const double spacing =
            GlobalSpacing(lengths[2].Edited, lengths[2].Value, p.GSSpacing(), p.GSEntryPoints(), *count);
        set(p.GSSpacing(), spacing, [&p](double v) { p.SetGSSpacing(v); });
    }
    set(p.GSEntryPoints(), *count, [&p](int v) { p.SetGSEntryPoints(v); });
    // When nothing changed, nothing is stored and the panel's results are kept.
    if (!changed) return true;
    try {
        // The stored results no longer match the settings.
        StoreOrReload(
            *IOMgr,
            [&p] {
                p.ClearStabilityResults();
                p.Save();
            },
            p);
    } catch (...) {
        // The panel was read back: the page shows what is stored, then
        // tells the failure once.
        ShowPanelInputs();
        ShowMessage(NotSavedBox("the stability settings", std::current_exception()));
        return false;
    }
    // The fields are shown again from the stored panel, which also resets the shown texts and the
    // user-edit flags.
    ShowPanelInputs();
    return true;
}

// Finds the chosen panel's 1-based position by comparing pointers, so the refusal can name the
// panel.
TPanelRefused TStabilityFrame::Refused(const TInputRefused& e) const {
    const auto& panels = FWall->WallPanels();
    std::size_t i = 0;
    while (i < panels.size() && &*panels[i] != FPanel) ++i;
    return TPanelRefused::Of(static_cast<int>(i) + 1, e, "Analyze");
}

// The button stays disabled while the analysis runs. Edits are applied first, so the engine works
// on the stored settings. The wall is marked to include ICS, given the global entry-point choice
// and saved before the engine runs. On success, the section view is redrawn and the lists are
// refilled.
void TStabilityFrame::AnalyzeICS() {
    if (!FPanel || !GEngineManager || !GEngineManager->ICS()) return;
    TDisabledWhile disabled(FAnalyzeICS);
    if (!ApplyEdits()) return;
    FWall->SetIncludeICS(true);
    FWall->SetICSEntryPoints(SRWGlobalData().ICSEntryPoints());
    FWall->Save();
    try {
        THourglass hourglass;
        GEngineManager->ICS()->ExecuteICS(*FPanel);
    } catch (const TInputRefused& e) {
        // A panel whose stored inputs are refused keeps no verdict judged
        // on them. The user mends the input: nothing failed, so the box
        // offers no exit.
        ClearStaleResults(*FPanel);
        FillResultLists();
        ShowMessage(NotSavedBox("the stability results", std::make_exception_ptr(Refused(e))));
        return;
    }
    FCrossFrame->SetFit(report::TVirtualFit::fitHeight);
    FCrossFrame->Refresh();
    FillResultLists();
}

// Works like AnalyzeICS, except that it changes no wall flag before saving the wall and running
// the GS engine on the chosen panel.
void TStabilityFrame::AnalyzeGS() {
    if (!FPanel || !GEngineManager || !GEngineManager->GS()) return;
    TDisabledWhile disabled(FAnalyzeGS);
    if (!ApplyEdits()) return;
    FWall->Save();
    try {
        THourglass hourglass;
        GEngineManager->GS()->Execute(*FPanel);
    } catch (const TInputRefused& e) {
        // A panel whose stored inputs are refused keeps no verdict judged
        // on them. The user mends the input: nothing failed, so the box
        // offers no exit.
        ClearStaleResults(*FPanel);
        FillResultLists();
        ShowMessage(NotSavedBox("the stability results", std::make_exception_ptr(Refused(e))));
        return;
    }
    FCrossFrame->SetFit(report::TVirtualFit::fitHeight);
    FCrossFrame->Refresh();
    FillResultLists();
}

} // namespace kelto::ui
