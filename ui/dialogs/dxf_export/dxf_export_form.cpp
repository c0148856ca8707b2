/*
 * Builds and runs a modal dialog that writes DXF drawings of one wall of a revision. The
 * constructor lays out the controls, trims the project's folder into FFolder and fills the hidden
 * text-scaling combos from DxfScaleItems. When the revision has exactly one wall, the constructor
 * selects it at once. Choosing a wall in WallComboSelect sets FWall and lists its panels by
 * number, with the tallest shown in red. ExportButtonClick checks the choices with
 * DxfExportRefusal, sets up a TVornDXF writer from the controls and writes into the folder shown
 * in the read-only folder edit. ShowDxfExport opens the dialog for the current project's active
 * revision.
 */
#include "ui/dialogs/dxf_export/dxf_export_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "exchange/dxf/vorn_dxf.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"
#include "ui/logic/dxf_export/dxf_export_rules.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/open_saved_file.h"
#include "ui/services/prompt_service.h"
#include "ui/widgets/column_list.h"
#include "ui/widgets/disabled_while.h"

namespace kelto::ui {

namespace {

// Spin box for one side of the H : V elevation ratio. Its range is 1 to 10000 and it starts at 1,
// so a fresh dialog exports at 1 : 1.
QSpinBox* ScaleEdit(QWidget* parent, const char* name) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(1, 10000);
    edit->setValue(1);
    return edit;
}

} // namespace

TAutoCADExportForm::TAutoCADExportForm(TRevision& rev, QWidget* parent) : QDialog(parent), FRev(rev) {
    setObjectName("AutoCADExportForm");
    setWindowTitle("AutoCad Export");
    // ImperialUnits is read once here. It decides whether the Feet/Inches group is shown and which
    // scale items and default text size fill the hidden text-scaling controls.
    const bool imperial = ImperialUnits;

    FWallCombo = new QComboBox(this);
    FWallCombo->setObjectName("WallCombo");
    FElevationCheck = new QCheckBox("Include Elevation View", this);
    FElevationCheck->setObjectName("ElevationCheck");
    FElevationCheck->setChecked(true);
    FHEdit = ScaleEdit(this, "HEdit");
    FVEdit = ScaleEdit(this, "VEdit");
    FSectionCheck = new QCheckBox("Include Section View", this);
    FSectionCheck->setObjectName("SectionCheck");
    FSectionCheck->setChecked(true);
    // Panels appear as items numbered from 1. Several can be selected, and each selected row index
    // is later passed to DxfPanelSelection.
    auto* panelList = new TColumnList(5, this);
    panelList->SetVisibleRows(5);
    FPanelList = panelList;
    FPanelList->setObjectName("PanelList");
    FPanelList->setSelectionMode(QAbstractItemView::MultiSelection);

    // Text scaling stays hidden: the text is always the default size at the
    // middle scale.
    FVornPanel = new QGroupBox("Text Scaling", this);
    FVornPanel->setObjectName("VornPanel");
    FElevationCombo = new QComboBox(FVornPanel);
    FElevationCombo->setObjectName("ElevationCombo");
    FSectionCombo = new QComboBox(FVornPanel);
    FSectionCombo->setObjectName("SectionCombo");
    FSizeEdit = new QLineEdit(FVornPanel);
    FSizeEdit->setObjectName("SizeEdit");
    // The validator lets through only digits, dots and commas, of any length, including an empty
    // text. On export the text goes through ParseDisplayNumber, and text it cannot parse gives a
    // text height of 0.
    FSizeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), FSizeEdit));
    auto* vornLayout = new QGridLayout(FVornPanel);
    vornLayout->addWidget(new QLabel("Elevation", FVornPanel), 0, 0);
    vornLayout->addWidget(FElevationCombo, 0, 1);
    vornLayout->addWidget(new QLabel("Section", FVornPanel), 1, 0);
    vornLayout->addWidget(FSectionCombo, 1, 1);
    vornLayout->addWidget(new QLabel("Text Print Size", FVornPanel), 2, 0);
    vornLayout->addWidget(FSizeEdit, 2, 1);
    vornLayout->addWidget(new QLabel("ft", FVornPanel), 2, 2);
    // The panel is never shown, but its combos and size text still reach the writer on every
    // export.
    FVornPanel->hide();

    FImperialUnit = new QGroupBox("Imperial Unit", this);
    FImperialUnit->setObjectName("ImperialUnit");
    FFeet = new QRadioButton("Feet", FImperialUnit);
    FFeet->setObjectName("FeetRadio");
    FFeet->setChecked(true);
    FInches = new QRadioButton("Inches", FImperialUnit);
    FInches->setObjectName("InchesRadio");
    auto* unitLayout = new QHBoxLayout(FImperialUnit);
    unitLayout->addWidget(FFeet);
    unitLayout->addWidget(FInches);
    unitLayout->addStretch(1);
    FImperialUnit->setVisible(imperial);

    FFolderEdit = new QLineEdit(this);
    FFolderEdit->setObjectName("FolderEdit");
    FFolderEdit->setReadOnly(true);
    FFolderEdit->setPlaceholderText("Select a Wall");
    // The field is at least as wide as forty 'X' characters of the dialog's font.
    FFolderEdit->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 40);
    // A project folder deep in the tree is longer than the field.
    connect(FFolderEdit, &QLineEdit::textChanged, FFolderEdit, &QWidget::setToolTip);
    FFolderButton = new QPushButton("...", this);
    FFolderButton->setObjectName("FolderButton");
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
    grid->addWidget(FWallCombo, 0, 1, 1, 4);
    grid->addWidget(FElevationCheck, 1, 0, 1, 5);
    grid->addWidget(new QLabel("Scale (H : V)", this), 2, 0);
    // H : V read as one ratio, so the two boxes stay together.
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(FHEdit);
    scaleRow->addWidget(new QLabel(":", this));
    scaleRow->addWidget(FVEdit);
    scaleRow->addStretch(1);
    grid->addLayout(scaleRow, 2, 1, 1, 4);
    grid->addWidget(FSectionCheck, 3, 0, 1, 5);
    grid->addWidget(new QLabel("Panels to export", this), 4, 0, Qt::AlignTop);
    grid->addWidget(FPanelList, 4, 1, 1, 4);
    grid->addWidget(FImperialUnit, 5, 0, 1, 5);
    grid->addWidget(new QLabel("Save in", this), 6, 0);
    grid->addWidget(FFolderEdit, 6, 1, 1, 3);
    grid->addWidget(FFolderButton, 6, 4);
    grid->setColumnStretch(1, 1);
    FFolderButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(FLaunchCheck, 7, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(FExportButton, QDialogButtonBox::ActionRole);
    buttons->addButton(FCloseButton, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FVornPanel);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // Without a project, FFolder stays empty and the placeholder text shows.
    if (FRev.Project()) {
        std::string folder = FRev.Project()->Folder();
        const auto b = folder.find_first_not_of(" \t");
        const auto e = folder.find_last_not_of(" \t");
        // Leading and trailing spaces and tabs are cut: for "  jobs/a \t", b is 2 and e is 7,
        // giving "jobs/a". A folder made only of blanks gives npos for b and so an empty FFolder.
        FFolder = b == std::string::npos ? std::string() : folder.substr(b, e - b + 1);
    }
    FFolderEdit->setText(QString::fromStdString(FFolder));
    for (const std::string& item : DxfScaleItems(imperial)) {
        FElevationCombo->addItem(QString::fromStdString(item));
        FSectionCombo->addItem(QString::fromStdString(item));
    }
    // The middle item is preselected by integer division: 5 items give index 2, and 4 items also
    // give index 2.
    FElevationCombo->setCurrentIndex(FElevationCombo->count() / 2);
    FSectionCombo->setCurrentIndex(FSectionCombo->count() / 2);
    FSizeEdit->setText(QString::fromStdString(DefaultDxfTextSize(imperial)));

    for (const auto& wall : FRev.Walls()) FWallCombo->addItem(QString::fromStdString(wall->Title()));
    // The combo starts with no wall chosen. With exactly one wall, that wall is chosen and
    // WallComboSelect is called directly, because setting the index in code does not emit
    // activated.
    FWallCombo->setCurrentIndex(-1);
    if (FRev.Walls().size() == 1) {
        FWallCombo->setCurrentIndex(0);
        WallComboSelect();
    }
    FWallCombo->setFocus();

    // activated fires only when the user picks an item, not when the index is set in code as
    // above.
    connect(FWallCombo, qOverload<int>(&QComboBox::activated), this, guarded([this](int) { WallComboSelect(); }));
    connect(FElevationCheck, &QCheckBox::toggled, this, guarded([this](bool) { ElevationCheckClick(); }));
    // Both check boxes share one handler that reads both boxes, so toggling either one brings the
    // scale boxes and the panel list in line with both.
    connect(FSectionCheck, &QCheckBox::toggled, this, guarded([this](bool) { ElevationCheckClick(); }));
    connect(FFolderButton, &QPushButton::clicked, this, guarded([this] { FolderButtonClick(); }));
    connect(FExportButton, &QPushButton::clicked, this, guarded([this] { ExportButtonClick(); }));
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// An index out of range, such as -1 for no choice, leaves FWall null and the panel list empty.
void TAutoCADExportForm::WallComboSelect() {
    const int index = FWallCombo->currentIndex();
    FWall = index >= 0 && index < static_cast<int>(FRev.Walls().size()) ? FRev.Walls()[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    FPanelList->clear();
    if (!FWall) return;
    // Panels are loaded only for a wall that has a revision reference and is in the database.
    // Other walls use the panels they already hold.
    if (!FWall->RevisionRef().empty() && FWall->InDB()) FWall->LoadPanels();
    const TWallPanel* tallest = FWall->TallestPanel();
    // Items are numbered i + 1, so the first panel shows as "1". Its row index, 0, is what
    // ExportButtonClick collects.
    for (std::size_t i = 0; i < FWall->WallPanels().size(); ++i) {
        auto* item = new QListWidgetItem(QString::number(i + 1), FPanelList);
        const TWallPanel* p = FWall->WallPanels()[i];
        // The tallest panel is matched by pointer or, when the panel has a non-empty OID, by equal
        // OID. This also marks a loaded panel that is a separate object from the one TallestPanel
        // returned.
        if (tallest && (p == tallest || (!p->OID().empty() && p->OID() == tallest->OID())))
            item->setForeground(Qt::red);
    }
}

// The constructor does not call this. Both boxes start checked, so every control starts enabled.
void TAutoCADExportForm::ElevationCheckClick() {
    FHEdit->setEnabled(FElevationCheck->isChecked());
    FVEdit->setEnabled(FElevationCheck->isChecked());
    FPanelList->setEnabled(FSectionCheck->isChecked());
}

void TAutoCADExportForm::FolderButtonClick() {
    const std::optional<std::string> chosen = FileDialogs().ChooseFolder("Select folder to save files", FFolder);
    // A cancelled folder dialog leaves FFolder and the edit showing the previous folder.
    if (!chosen) return;
    FFolder = *chosen;
    FFolderEdit->setText(QString::fromStdString(FFolder));
}

void TAutoCADExportForm::ExportButtonClick() {
    std::vector<int> rows;
    // Rows are collected in the order selectedItems returns them.
    for (const QListWidgetItem* item : FPanelList->selectedItems()) rows.push_back(FPanelList->row(item));
    const std::string folder = FFolderEdit->text().toStdString();
    // An empty refusal text means the export may go ahead.
    const std::string refusal = DxfExportRefusal(FWall != nullptr, FWall && !FWall->WallPanels().empty(),
                                                 FSectionCheck->isChecked(), !rows.empty(), folder);
    if (!refusal.empty()) {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Text = refusal;
        // The beep is chosen by comparing texts: the invalid-folder refusal gives the Information
        // beep, and every other refusal gives the Question beep.
        box.Beep = refusal == "Please select a valid folder" ? TBeep::Information : TBeep::Question;
        ShowMessage(box);
        return;
    }
    // The hourglass and the disabled Export button are held until the method returns, including
    // when the writer throws.
    const THourglass hourglass;
    const TDisabledWhile disabled(FExportButton);
    TVornDXF writer;
    writer.SetNumberFormat(NumberFormat);
    writer.SetPanels(FWall, DxfPanelSelection(rows));
    // A size text that does not parse gives a text height of 0.
    writer.SetTextHeight(ParseDisplayNumber(FSizeEdit->text().toStdString()).value_or(0));
    writer.SetElevationScale(FElevationCheck->isChecked(), FHEdit->value(), FVEdit->value(),
                             FElevationCombo->currentIndex());
    writer.SetSectionScale(FSectionCheck->isChecked(), FSectionCombo->currentIndex());
    // Inches are used only with imperial units and the Inches choice. In metric the radio group is
    // hidden and ignored.
    writer.SetUseInches(ImperialUnits && FInches->isChecked());
    // The folder and any missing parent folders are created. std::filesystem::create_directories
    // throws filesystem_error if this fails.
    std::filesystem::create_directories(folder);
    // The files of one export are opened together, with one box for those
    // no program opens.
    std::vector<std::string> written;
    // The callback appends the path of each file the writer reports. The list is then handed to
    // OpenSavedFiles in one call.
    writer.Execute(folder, FLaunchCheck->isChecked(), [&written](const std::string& path) { written.push_back(path); });
    OpenSavedFiles(written);
}

void ShowDxfExport(QWidget* parent) {
    // With no global data, no current project or no active revision, the function returns and
    // nothing is shown.
    TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    TRevision* rev = project ? project->ActiveRevision() : nullptr;
    if (!rev) return;
    TAutoCADExportForm form(*rev, parent);
    form.exec();
}

} // namespace kelto::ui
