/*
 * One dialog serves both GSlope and ReSSA exports; FKind's IsRessa picks the writer, the object
 * name and the refusal beep. Choosing a wall in the combo fills the panel list with numbers from
 * 1. Choosing a panel proposes a path from the folder, wall title, panel number and the kind's
 * extension. The folder button can replace that path, and its folder becomes FFolder for later
 * proposals. Export checks the wall, its panels and ExportRefusal, then creates the folder, writes
 * the file, and can open it. Only Close ends the dialog, so several panels can be exported in
 * turn.
 */
#include "ui/dialogs/slope_export/slope_export_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "exchange/slope/gslope.h"
#include "exchange/slope/ressa.h"
#include "ui/support/error_policy.h"
#include "ui/logic/dxf_export/dxf_export_rules.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/open_saved_file.h"
#include "ui/services/prompt_service.h"

namespace kelto::ui {

// FRev and FKind are held by reference and must outlive the dialog; ShowSlopeExport keeps both
// alive across exec().
TSlopeExportForm::TSlopeExportForm(TRevision& rev, const TSlopeExportKind& kind, QWidget* parent)
    : QDialog(parent), FRev(rev), FKind(kind) {
    setObjectName(kind.IsRessa ? "RessaForm" : "GSlopeForm");
    setWindowTitle(QString::fromStdString(kind.Caption));

    FWallCombo = new QComboBox(this);
    FWallCombo->setObjectName("WallCombo");
    FPanelList = new QListWidget(this);
    FPanelList->setObjectName("PanelList");
    FPanelList->setSelectionMode(QAbstractItemView::SingleSelection);
    FPanelList->setViewMode(QListView::ListMode);
    FPanelList->setFlow(QListView::TopToBottom);
    // With top-to-bottom flow and wrapping, panel numbers fill columns and then wrap sideways.
    FPanelList->setWrapping(true);
    FPanelList->setResizeMode(QListView::Adjust);
    FPanelList->setMinimumHeight(fontMetrics().height() * 8);
    FFolderEdit = new QLineEdit(this);
    FFolderEdit->setObjectName("FolderEdit");
    FFolderEdit->setReadOnly(true);
    FFolderEdit->setPlaceholderText("Select a Wall");
    FFolderEdit->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 40);
    // A deep project folder is longer than any edit: the tip shows it whole.
    connect(FFolderEdit, &QLineEdit::textChanged, FFolderEdit, &QWidget::setToolTip);
    FFolderButton = new QToolButton(this);
    FFolderButton->setObjectName("FolderButton");
    FFolderButton->setText("...");
    FLaunchCheck = new QCheckBox("Open saved file", this);
    FLaunchCheck->setObjectName("LaunchCheck");
    FLaunchCheck->setChecked(true);
    FExportButton = new QPushButton("Export", this);
    FExportButton->setObjectName("ExportButton");
    FExportButton->setDefault(true);
    FCloseButton = new QPushButton("&Close", this);
    FCloseButton->setObjectName("CloseButton");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Walls", this), 0, 0);
    grid->addWidget(FWallCombo, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Panels", this), 1, 0, Qt::AlignTop);
    grid->addWidget(FPanelList, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Save as", this), 2, 0);
    grid->addWidget(FFolderEdit, 2, 1);
    grid->addWidget(FFolderButton, 2, 2);
    grid->addWidget(FLaunchCheck, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(FExportButton, QDialogButtonBox::ActionRole);
    buttons->addButton(FCloseButton, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Without a project FFolder stays empty until the folder button sets it.
    if (FRev.Project()) FFolder = StartFolder(*FRev.Project());
    for (const auto& wall : FRev.Walls()) FWallCombo->addItem(QString::fromStdString(wall->Title()));
    FWallCombo->setCurrentIndex(-1);
    // A single wall is chosen at once. setCurrentIndex does not emit activated, so WallComboSelect
    // is called by hand.
    if (FRev.Walls().size() == 1) {
        FWallCombo->setCurrentIndex(0);
        WallComboSelect();
    }

    // activated fires only on user choice, so programmatic index changes do not reload the panels.
    connect(FWallCombo, qOverload<int>(&QComboBox::activated), this, guarded([this](int) { WallComboSelect(); }));
    connect(FPanelList, &QListWidget::itemClicked, this, guarded([this](QListWidgetItem*) { PanelListClick(); }));
    // Clicks and keyboard moves both refresh the proposed name. Clicking the current row again
    // also replaces a path chosen with the folder button.
    connect(FPanelList, &QListWidget::currentRowChanged, this, guarded([this](int) { PanelListClick(); }));
    connect(FPanelList, &QListWidget::itemDoubleClicked, this,
            guarded([this](QListWidgetItem*) { ExportButtonClick(); }));
    connect(FFolderButton, &QToolButton::clicked, this, guarded([this] { FolderButtonClick(); }));
    connect(FExportButton, &QPushButton::clicked, this, guarded([this] { ExportButtonClick(); }));
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Any index outside the walls, such as the -1 of no choice, yields a null wall and leaves both the
// list and the path empty.
void TSlopeExportForm::WallComboSelect() {
    const int index = FWallCombo->currentIndex();
    FWall = index >= 0 && index < static_cast<int>(FRev.Walls().size()) ? FRev.Walls()[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    FPanelList->clear();
    FFolderEdit->clear();
    if (!FWall) return;
    // The blocker keeps filling and resetting the list from proposing a path. The list starts with
    // no selection, so the user must pick a panel. For example, three panels give rows "1", "2"
    // and "3".
    const QSignalBlocker block(FPanelList);
    for (std::size_t i = 0; i < FWall->WallPanels().size(); ++i) FPanelList->addItem(QString::number(i + 1));
    FPanelList->setCurrentRow(-1);
    FPanelList->clearSelection();
}

// Reads the selection rather than currentRow. Row i maps to WallPanels()[i], and the result is
// null when nothing is selected.
TWallPanel* TSlopeExportForm::ChosenPanel() const {
    if (!FWall) return nullptr;
    const auto selected = FPanelList->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = FPanelList->row(selected.front());
    return row >= 0 && row < static_cast<int>(FWall->WallPanels().size())
               ? FWall->WallPanels()[static_cast<std::size_t>(row)]
               : nullptr;
}

void TSlopeExportForm::PanelListClick() {
    if (!FWall || FPanelList->currentRow() < 0) return;
    // Rows are zero-based and panel numbers one-based: row 0 proposes a name for panel 1.
    FFolderEdit->setText(QString::fromStdString(
        ProposedFileName(FFolder, FWall->Title(), FPanelList->currentRow() + 1, FKind.Extension)));
}

void TSlopeExportForm::FolderButtonClick() {
    TSaveFileRequest request;
    request.Title = FKind.SaveTitle;
    request.Filters = FKind.Filter;
    request.Folder = FFolder;
    // The dialog opens in FFolder with only the file name part of the current path. Cancelling
    // leaves both the path and FFolder unchanged.
    request.FileName = FileNameOf(FFolderEdit->text().toStdString());
    request.DefaultSuffix = FKind.Extension;
    request.PromptOverwrite = true;
    const std::optional<std::string> chosen = FileDialogs().SaveFile(request);
    if (!chosen) return;
    FFolderEdit->setText(QString::fromStdString(*chosen));
    // Later proposals from PanelListClick use the folder chosen here.
    FFolder = FolderOf(*chosen);
}

void TSlopeExportForm::ExportButtonClick() {
    const auto refuse = [&](const std::string& text) {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Text = text;
        // The message is always Information; only the beep depends on the kind.
        box.Beep = FKind.IsRessa ? TBeep::Information : TBeep::Question;
        ShowMessage(box);
    };
    if (!FWall) {
        refuse("Please select a wall");
        return;
    }
    // "Select a panel" would ask for what the list cannot offer.
    if (FWall->WallPanels().empty()) {
        refuse(kWallWithoutPanelsText);
        return;
    }
    TWallPanel* panel = ChosenPanel();
    const std::string path = FFolderEdit->text().toStdString();
    // An empty string means the export may go ahead.
    const std::string refusal = ExportRefusal(FKind, panel, path);
    if (!refusal.empty()) {
        // This one refusal leaves Kind at TMessage's default and always beeps Information, unlike
        // the others.
        if (refusal == "Please select a valid folder") {
            TMessage box;
            box.Text = refusal;
            box.Beep = TBeep::Information;
            ShowMessage(box);
        } else {
            refuse(refusal);
        }
        return;
    }
    // An existing folder is fine. std::filesystem::create_directories throws on failure, and then
    // nothing is written.
    std::filesystem::create_directories(FolderOf(path));
    WriteFile(*panel, path);
    // The file is opened only after WriteFile returned without throwing.
    if (FLaunchCheck->isChecked()) OpenSavedFile(path);
}

void TSlopeExportForm::WriteFile(TWallPanel& panel, const std::string& path) {
    // The file takes its strengths from the engine: a refusal of the panel's
    // inputs is the panel's to mend, told as such.
    const auto& panels = FWall->WallPanels();
    // The panel's position is found by pointer, then made one-based to match the list's labels in
    // the refusal message.
    std::size_t number = 0;
    while (number < panels.size() && panels[number] != &panel) ++number;
    RefusedAsPanel(static_cast<int>(number) + 1, "Export", [&] {
        if (FKind.IsRessa)
            TRessa(NumberFormat.DecimalSeparator).Execute(panel, path);
        else
            TGSlope(NumberFormat.DecimalSeparator).Execute(panel, path);
    });
}

void ShowSlopeExport(QWidget* parent, const TSlopeExportKind& kind) {
    // HasSRWGlobalData is checked first, so a call before the global data exists does nothing.
    TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    TRevision* rev = project ? project->ActiveRevision() : nullptr;
    if (!rev) return;
    TSlopeExportForm form(*rev, kind, parent);
    form.exec();
}

} // namespace kelto::ui
