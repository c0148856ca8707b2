/*
 * A "Report Options" dialog in which the user picks a wall of the active revision, ticks its
 * panels and the report sections, and then saves, previews or prints a PDF. Load fills the wall
 * list and selects the first wall, which runs SelectWall and then FillPanels; these list that
 * wall's panels, numbered from 1, and propose a save path. Ticking panels turns the "Panel
 * Results" group on and off through PanelCheckChanged. SaveReport and WritePreview first check the
 * choices with SaveReportRefusal, then share WriteReport, which runs TPDFReport on the ticked
 * panel numbers and turns input refusals into information boxes. Print saves first and passes the
 * saved path to PrintFile.
 */
#include "ui/dialogs/report_options/report_options_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "report/writer/pdf_report.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"
#include "ui/logic/report_options/preview_files.h"
#include "ui/logic/report_options/report_options_rules.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/open_saved_file.h"
#include "ui/services/prompt_service.h"
#include "ui/widgets/column_list.h"
#include "ui/widgets/disabled_while.h"

namespace kelto::ui {

using namespace kelto::report;

namespace {

// One check box: the report option it sets, its object name, and the caption the user sees.
struct TCheckDef {
    TReportOption option;
    const char* name;
    const char* caption;
};

// Group boxes and their check boxes in the order they are shown.
struct TGroupDef {
    const char* title;
    // Index into the three column layouts built in the constructor, so only 0, 1 or 2 is valid.
    int column;
    std::vector<TCheckDef> checks;
};

// Built once, on the first call. FChecks is filled only from this table, and CollectOptions reads
// an entry for every option, so each option it reads needs a row here. Columns: 0 holds Project
// Information and Summary Reports, 1 holds Design Inputs and Panel Geometry, and 2 holds Panel
// Results alone.
const std::vector<TGroupDef>& Groups() {
    static const std::vector<TGroupDef> groups{
        {"Project Information",
         0,
         {{rsProjectInfo, "ProjectDetailsCheck", "Details"},
          {rsProjectComments, "CommentsCheck", "Comments"},
          {rsRevisionComments, "RevisionCommentsCheck", "Revision Comments"},
          {rsTallestPanel, "TallestPanelCheck", "Tallest Panel Drawing"},
          {rsPanelOverview, "PanelOverviewCheck", "Panel Overview"},
          {rsQuantities, "QuantitiesCheck", "Quantities"}}},
        {"Project Design Inputs",
         1,
         {{rsStandardInfo, "StandardCheck", "Standards / Factors of Safety"},
          {rsSRWInfo, "SRWCheck", "SRW Unit"},
          {rsSoilInfo, "SoilsCheck", "Soil Conditions"},
          {rsGridInfo, "ReinforcementsCheck", "Reinforcement"}}},
        {"Panel Geometry",
         1,
         {{rsStationDetail, "StationsCheck", "Station Information"},
          {rsStationDrawing, "StationDrawingCheck", "Station Drawing"},
          {rsPanelDetail, "PanelDetailCheck", "Panelization Details"},
          {rsPanelDrawing, "PanelDrawingCheck", "Panelization Drawing"},
          {rsMarkers, "MarkersCheck", "Markers"},
          {rsGrids, "ReinforcementCheck", "Reinforcement Details"}}},
        {"Panel Results",
         2,
         {{rsCrossDetail, "CrossDetailCheck", "Cross-section Detail"},
          {rsCrossDrawing, "CrossDrawingCheck", "Cross-section Drawing"},
          {rsSafetyFactors, "FactorsCheck", "Factors of Safety"},
          {rsDetailedCalcs, "DetCalcCheck", "Detailed Static Calculations"},
          {rsSeismicCalcs, "DetSeismicCheck", "Detailed Seismic Calculations"},
          {rsStaticICS, "ICSCheck", "ICS Static Drawing"},
          {rsSeismicICS, "ICSSeismicCheck", "ICS Seismic Drawing"},
          {rsSafetyFactorSummary, "FoSSummaryCheck", "Factors of Safety Summary"}}},
        {"Summary Reports",
         0,
         {{rsProjectSummaryReport, "ProjectSummaryCheck", "Project Materials Summary"},
          {rsPanelSummaryReport, "PanelSummaryCheck", "Panel Summary"}}},
    };
    return groups;
}

// The information box used for refusals and failures that the user can act on.
void Inform(const std::string& text) {
    TMessage box;
    box.Kind = TMsgKind::Information;
    box.Text = text;
    box.Beep = TBeep::Information;
    ShowMessage(box);
}

void PrintWithLp(const std::string& path) {
    // findExecutable searches the PATH; without lp the user is told so and nothing is started.
    if (QStandardPaths::findExecutable("lp").isEmpty()) {
        Inform("No print command (lp) was found; open the report and print it from there.");
        return;
    }
    // The path is the only argument: no shell reads it.
    QProcess::startDetached("lp", {QString::fromStdString(path)});
}

} // namespace

// PrintFile starts as PrintWithLp; Print calls it only when it is set.
TReportOptionsForm::TReportOptionsForm(QWidget* parent) : QDialog(parent), PrintFile(PrintWithLp) {
    setObjectName("ReportOptionsForm");
    setWindowTitle("Report Options");

    FWallList = new QListWidget(this);
    FWallList->setObjectName("WallListbox");
    FPanelList = new TColumnList(3, this);
    FPanelList->setObjectName("PanelList");
    auto* allButton = new QPushButton("Select All", this);
    allButton->setObjectName("AllButton");
    auto* noneButton = new QPushButton("Select None", this);
    noneButton->setObjectName("NoneButton");

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Walls", this), 0, 0);
    lists->addWidget(new QLabel("Panels", this), 0, 1);
    // The wall list spans both rows beside the panel list. The panel list spans two columns above
    // Select All and Select None.
    lists->addWidget(FWallList, 1, 0, 2, 1);
    lists->addWidget(FPanelList, 1, 1, 1, 2);
    lists->addWidget(allButton, 2, 1);
    lists->addWidget(noneButton, 2, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(2, 1);

    // Three columns of group boxes keep the dialog low enough for a
    // 768-pixel screen: "Panel Results" alone in the last.
    auto* boxes = new QHBoxLayout;
    std::array<QVBoxLayout*, 3> columns{};
    for (QVBoxLayout*& column : columns) {
        column = new QVBoxLayout;
        boxes->addLayout(column, 1);
    }
    // Each box is named from its title without spaces plus "Group", so "Panel Results" becomes
    // "PanelResultsGroup". Each check box is stored in FChecks at its option's index, so other
    // methods reach it by option.
    for (const TGroupDef& g : Groups()) {
        auto* group = new QGroupBox(g.title, this);
        group->setObjectName(QString(g.title).remove(' ') + "Group");
        auto* v = new QVBoxLayout(group);
        for (const TCheckDef& c : g.checks) {
            auto* check = new QCheckBox(c.caption, group);
            check->setObjectName(c.name);
            v->addWidget(check);
            FChecks[static_cast<std::size_t>(c.option)] = check;
        }
        v->addStretch(1);
        // FResultsGroup is found by this title. The constructor's last line and the panel handlers
        // use it, so the title here and in Groups() must match.
        if (std::string(g.title) == "Panel Results") FResultsGroup = group;
        columns[static_cast<std::size_t>(g.column)]->addWidget(group);
    }
    // A closing stretch in each column keeps the boxes packed at the top when the columns differ
    // in height.
    for (QVBoxLayout* column : columns) column->addStretch(1);

    FPathEdit = new QLineEdit(this);
    FPathEdit->setObjectName("PathEdit");
    FPathEdit->setReadOnly(true);
    FPathEdit->setPlaceholderText("Select path to save PDF report");
    // Wide enough for about forty average characters of a path.
    FPathEdit->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 40);
    // A long path is cut in the field: the tooltip shows it whole.
    connect(FPathEdit, &QLineEdit::textChanged, FPathEdit, &QLineEdit::setToolTip);
    auto* folderButton = new QPushButton("...", this);
    folderButton->setObjectName("FolderButton");
    folderButton->setToolTip("Choose the file to save the report to");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(FPathEdit, 1);
    pathRow->addWidget(folderButton);

    FButtonPanel = new QWidget(this);
    FButtonPanel->setObjectName("ButtonPanel");
    auto* saveButton = new QPushButton("Save", FButtonPanel);
    saveButton->setObjectName("SaveButton");
    saveButton->setDefault(true);
    auto* previewButton = new QPushButton("Preview", FButtonPanel);
    previewButton->setObjectName("PreviewButton");
    auto* printButton = new QPushButton("Print", FButtonPanel);
    printButton->setObjectName("PrintButton");
    auto* closeButton = new QPushButton("&Close", FButtonPanel);
    closeButton->setObjectName("CloseButton");
    auto* buttons = new QHBoxLayout(FButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    for (QPushButton* b : {saveButton, previewButton, printButton, closeButton}) buttons->addWidget(b);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName("StatusBar1");
    FStatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(boxes);
    layout->addWidget(new QLabel("Save PDF Report to...", this));
    layout->addLayout(pathRow);
    layout->addWidget(FButtonPanel);
    layout->addWidget(FStatusBar);

    // The list reports row -1 when it is cleared; SelectWall ignores rows outside the revision's
    // walls.
    connect(FWallList, &QListWidget::currentRowChanged, this, guarded([this](int row) { SelectWall(row); }));
    // itemChanged fires for any item change, including check state. FillPanels and SelectAll block
    // it while they set items.
    connect(FPanelList, &QListWidget::itemChanged, this, guarded([this](QListWidgetItem*) { PanelCheckChanged(); }));
    connect(allButton, &QPushButton::clicked, this, guarded([this] { SelectAll(true); }));
    connect(noneButton, &QPushButton::clicked, this, guarded([this] { SelectAll(false); }));
    // Only a user's click that ticks the summary box shows the notice. setChecked does not emit
    // clicked, so the unticking done in PanelCheckChanged stays silent.
    connect(Check(rsSafetyFactorSummary), &QCheckBox::clicked, this, guarded([](bool checked) {
                if (!checked) return;
                TMessage box;
                box.Kind = TMsgKind::Information;
                box.Text = FoSSummaryNotice;
                box.Beep = TBeep::Warning;
                ShowMessage(box);
            }));
    connect(folderButton, &QPushButton::clicked, this, guarded([this] { FolderButtonClick(); }));
    connect(saveButton, &QPushButton::clicked, this, guarded([this] { SaveReport(); }));
    connect(previewButton, &QPushButton::clicked, this, guarded([this] { Preview(); }));
    connect(printButton, &QPushButton::clicked, this, guarded([this] { Print(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Disabled until a wall with panels is shown.
    FResultsGroup->setEnabled(false);
}

// The wall, panel list and path are cleared before refilling, so a second Load keeps nothing from
// the previous project.
void TReportOptionsForm::Load(TProject& aproject) {
    FProject = &aproject;
    FFolder = ReportFolder(aproject.Folder(), aproject.DefaultFolderPath(), DocumentsFolder());
    FWallList->clear();
    FWall = nullptr;
    FPanelList->clear();
    FPathEdit->clear();
    if (TRevision* rev = aproject.ActiveRevision())
        for (const auto& w : rev->Walls()) FWallList->addItem(QString::fromStdString(w->Title()));
    // With no walls nothing is selected and FWall stays null, so save and preview answer "Please
    // select a wall".
    if (FWallList->count() > 0) FWallList->setCurrentRow(0); // selects the wall
}

void TReportOptionsForm::Execute(TProject& aproject) {
    Load(aproject);
    exec();
}

void TReportOptionsForm::SelectWall(int index) {
    TRevision* rev = FProject ? FProject->ActiveRevision() : nullptr;
    if (!rev || index < 0 || index >= static_cast<int>(rev->Walls().size())) return;
    FWall = rev->Walls()[static_cast<std::size_t>(index)];
    // Panels are read from the store only for a wall that has a revision reference, is in the
    // database and has no panels yet, so panels already in memory are not read again.
    if (!FWall->RevisionRef().empty() && FWall->InDB() && FWall->WallPanels().empty()) FWall->LoadPanels();
    FillPanels();
}

void TReportOptionsForm::FillPanels() {
    // Signals are blocked while the items are rebuilt, so PanelCheckChanged does not run for each
    // new item.
    const QSignalBlocker block(FPanelList);
    FPanelList->clear();
    for (std::size_t i = 0; i < FWall->WallPanels().size(); ++i) {
        // The item text is the panel's 1-based number, the same number WriteReport passes to the
        // report.
        auto* item = new QListWidgetItem(QString::number(i + 1), FPanelList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A fresh path is proposed for every wall shown, replacing any file chosen earlier for another
    // wall.
    FPathEdit->setText(QString::fromStdString(ReportPath(FFolder, FWall->Title())));
    // A wall with panels opens its results group, so "Factors of Safety
    // Summary" can be ticked before any panel is.
    FResultsGroup->setEnabled(FPanelList->count() > 0);
}

bool TReportOptionsForm::AnyPanelChecked() const {
    for (int i = 0; i < FPanelList->count(); ++i)
        if (FPanelList->item(i)->checkState() == Qt::Checked) return true;
    return false;
}

void TReportOptionsForm::PanelCheckChanged() {
    // With no panel ticked, the results group is disabled and every option that NeedsPanels names
    // is unticked.
    const bool any = AnyPanelChecked();
    FResultsGroup->setEnabled(any);
    if (!any)
        for (int i = 0; i < ReportOptionCount; ++i)
            if (NeedsPanels(static_cast<TReportOption>(i))) FChecks[static_cast<std::size_t>(i)]->setChecked(false);
}

void TReportOptionsForm::SelectAll(bool checked) {
    {
        // Blocked so that PanelCheckChanged runs once, after the loop, instead of once per item.
        const QSignalBlocker block(FPanelList);
        for (int i = 0; i < FPanelList->count(); ++i)
            FPanelList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    PanelCheckChanged();
}

std::string TReportOptionsForm::Path() const { return FPathEdit->text().toStdString(); }

// Copies each box's state by option index; CollectReportOptions is also told whether any panel is
// ticked.
TReportOptions TReportOptionsForm::CollectOptions() const {
    TReportChecks checks{};
    for (std::size_t i = 0; i < checks.size(); ++i) checks[i] = FChecks[i]->isChecked();
    return CollectReportOptions(checks, AnyPanelChecked());
}

void TReportOptionsForm::FolderButtonClick() {
    const QFileInfo current(FPathEdit->text());
    TSaveFileRequest request;
    request.Title = "Save PDF Report";
    request.Filters = "PDF Files (*.pdf)";
    // An empty path starts the dialog in FFolder; otherwise it starts in the current file's
    // folder, with its name proposed.
    request.Folder = FPathEdit->text().isEmpty() ? FFolder : current.absolutePath().toStdString();
    request.FileName = current.fileName().toStdString();
    request.DefaultSuffix = "pdf";
    request.PromptOverwrite = true;
    const std::optional<std::string> chosen = FileDialogs().SaveFile(request);
    if (!chosen) return;
    // The chosen folder becomes FFolder, so walls shown later propose paths in it.
    FFolder = QFileInfo(QString::fromStdString(*chosen)).absolutePath().toStdString();
    FPathEdit->setText(QString::fromStdString(*chosen));
}

bool TReportOptionsForm::SaveReport() {
    const THourglass hourglass;
    const TDisabledWhile disabled(FButtonPanel);
    const std::string path = Path();
    // The refusal is checked before the wall; with no refusal and no wall the message is "Please
    // select a wall".
    const std::string refusal = SaveReportRefusal(path, AnyPanelChecked(), CollectOptions().Has(rsPanelSummaryReport));
    if (!refusal.empty() || !FWall) {
        Inform(refusal.empty() ? "Please select a wall" : refusal);
        return false;
    }
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(FFolder, ec);
    if (ec) {
        Inform("The folder \"" + FFolder + "\" could not be created: " + ec.message());
        return false;
    }
    return WriteReport(path, "The report was not written; \"" + path + "\" was left as it was.");
}

std::optional<std::string> TReportOptionsForm::WritePreview() {
    const THourglass hourglass;
    const TDisabledWhile disabled(FButtonPanel);
    // The path field does not matter here: a preview never lands on it.
    const std::string refusal =
        SaveReportRefusal("preview", AnyPanelChecked(), CollectOptions().Has(rsPanelSummaryReport));
    if (!refusal.empty() || !FWall) {
        Inform(refusal.empty() ? "Please select a wall" : refusal);
        return std::nullopt;
    }
    // A file of its own, left for the viewer that opens it after this
    // returns and removed as the program ends; the report the user saved
    // is never written over.
    QTemporaryFile file(QDir::tempPath() + "/kelto-preview-XXXXXX.pdf");
    // With auto-remove off, the file outlives this QTemporaryFile object when the method returns.
    file.setAutoRemove(false);
    if (!file.open()) {
        Inform("A preview file could not be made in " + QDir::tempPath().toStdString() + ": " +
               file.errorString().toStdString());
        return std::nullopt;
    }
    // Closed so that the report writer can open the name itself; the unique name stays reserved on
    // disk.
    file.close();
    const std::string path = file.fileName().toStdString();
    // Registered before the write, so the file of a failed preview is registered too.
    KeepPreviewFile(path);
    if (!WriteReport(path, "No preview was made.")) return std::nullopt;
    return path;
}

bool TReportOptionsForm::WriteReport(const std::string& path, const std::string& notWritten) {
    const TReportOptions options = CollectOptions();
    // The 1-based numbers of the ticked items: ticks on the first and third give {1, 3}.
    std::vector<int> panels;
    for (int i = 0; i < FPanelList->count(); ++i)
        if (FPanelList->item(i)->checkState() == Qt::Checked) panels.push_back(i + 1);
    TPDFReport report;
    report.SetReportOptions(options);
    // The report's progress messages appear in the status bar while Execute runs.
    report.SetOnStatus([this](const std::string& msg) { ReportStatus(msg); });
    try {
        report.Execute(*FWall, path, panels);
    } catch (const TReportPanelRefused& e) {
        // The user mends the panel's inputs: nothing went wrong with the
        // program, so the box neither asks to end it nor calls it an error.
        // Each refused panel keeps no verdict judged on those inputs: it is
        // stored pending without results, and all are told in one box.
        ReportStatus({});
        // The refusals are copied into TPanelRefused's form, keeping panel number and reason.
        std::vector<TPanelRefused::TRefusal> told;
        for (const TReportPanelRefused::TRefusal& r : e.Refusals()) told.push_back({r.Panel, r.Reason});
        std::exception_ptr storeFailure;
        try {
            // The predicate matches a panel whose 1-based index is among the refused numbers:
            // refusals for panels 2 and 5 match the panels at indexes 1 and 4.
            ClearStaleResults(*FWall, [&](const TWallPanel& panel) {
                const int number = FWall->WallPanels().IndexOf(&panel) + 1;
                return std::any_of(told.begin(), told.end(), [number](const auto& r) { return r.Panel == number; });
            });
        } catch (...) {
            // A storage failure is kept instead of thrown, so the user is still told of the
            // refusals.
            storeFailure = std::current_exception();
        }
        const TPanelRefused refused(told, "write the report", storeFailure);
        // When storing failed, the not-saved box carries the refusals; otherwise a plain
        // information box lists them. Both add the note of what was left unwritten.
        if (storeFailure) {
            TMessage box = NotSavedBox("the panels' status", std::make_exception_ptr(refused));
            box.Text += "\r\n\r\n" + notWritten;
            ShowMessage(box);
        } else {
            Inform(std::string(refused.what()) + "\r\n\r\n" + notWritten);
        }
        return false;
    } catch (const TInputRefused& e) {
        // A refusal no panel is known for: still the inputs' to mend.
        ReportStatus({});
        Inform(std::string(e.what()) + "\r\n\r\n" + notWritten);
        return false;
    }
    ReportStatus("Report written to " + path);
    return true;
}

void TReportOptionsForm::Preview() {
    // The viewer is opened only when a preview file was written.
    if (const std::optional<std::string> path = WritePreview()) OpenSavedFile(*path);
}

void TReportOptionsForm::Print() {
    // The report is saved to the path field first, and PrintFile receives that path only when the
    // save succeeded.
    if (SaveReport() && PrintFile) PrintFile(Path());
}

void TReportOptionsForm::ReportStatus(const std::string& msg) {
    FStatusBar->showMessage(QString::fromStdString(msg));
    // Repainting now shows the text while the report is still running in this call, before control
    // returns to the event loop.
    FStatusBar->repaint();
}

void ShowReportOptions(QWidget* parent) {
    // Without global data or a current project, no dialog is shown.
    TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    if (!project) return;
    TReportOptionsForm form(parent);
    form.Execute(*project);
}

} // namespace kelto::ui
