/*
 * Builds the project information page: the project fields, methodology standard, units, notes, the
 * revision list with copy, activate and delete, the project folder and wall creation. InitDisplay
 * fills the standard and client lists, then DisplayProject copies the project into the controls.
 * Save gathers the fields into TProjInfoFields and writes them through FRefusal, along with the
 * note of FSelectedRevision, the row picked in the list. Client and name are written when they
 * lose focus, through the event filter, so the Save button only moves the focus. Most commands
 * that change the project save the fields first.
 */
#include "ui/pages/project/proj_info_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"
#include "ui/support/main_window_host.h"
#include "ui/logic/project/proj_info_logic.h"
#include "ui/logic/project/project_file_step.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/open_saved_file.h"
#include "ui/services/prompt_service.h"
#include "ui/widgets/name_validator.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::ui {

namespace {

// Shorthand converters between std::string and QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// A TDateTime counts days from a fixed base date, with the time of day as the fraction. Zero means
// no date and shows empty. For example, 2.75 floors to 2, which is two days after the base date.
QString ShortDate(TDateTime value) {
    if (value == 0) return {};
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Builds a message with defaults of an OK button only and no default button.
TMessage Box(TMsgKind kind, TBeep beep, std::string text, int buttons = mbOK, int defaultButton = mbNone) {
    TMessage m;
    m.Kind = kind;
    m.Beep = beep;
    m.Text = std::move(text);
    m.Buttons = buttons;
    m.Default = defaultButton;
    return m;
}

// Each revision row keeps its TRevision pointer, as an integer, under this role in column 0.
constexpr int kRevisionRole = Qt::UserRole;

} // namespace

TProjInfoFrame::TProjInfoFrame(IMainWindowHost* main, QWidget* parent) : QWidget(parent), FMain(main) {
    setObjectName("ProjInfoFrame");
    // The fields, the standard and the revisions show again as stored: the
    // active one marked.
    FRefusal.OnFailedStore("the project", [this] {
        if (!FProject) return;
        // The global ImperialUnits is set back from the project before the controls are filled
        // again.
        ImperialUnits = FProject->Imperial();
        DisplayProject();
    });
    BuildControls();
    FTemplateCheck->hide();
    // The page stays disabled until DisplayProject finds a project.
    setEnabled(false);
}

void TProjInfoFrame::BuildControls() {
    auto* outer = new QHBoxLayout(this);
    QGroupBox* projectBox = BuildProjectBox();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildRevisionsBox(), 1);
    right->addWidget(BuildFilesBox());
    right->addWidget(BuildWallsBox());
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    FSaveButton = new QPushButton("Save", this);
    FSaveButton->setObjectName("SaveButton");
    FSaveButton->setDefault(true);
    saveRow->addWidget(FSaveButton);
    right->addLayout(saveRow);

    outer->addWidget(projectBox, 1);
    outer->addLayout(right, 1);
    // Wiring comes last, since it connects every control built above.
    WireControls();
}

QGroupBox* TProjInfoFrame::BuildProjectBox() {
    auto* projectBox = new QGroupBox("Project", this);
    auto* grid = new QGridLayout(projectBox);
    int row = 0;
    // Each row's label has the field as its buddy, so the label's mnemonic focuses it; row
    // advances by one per call.
    const auto addRow = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(caption, projectBox);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    FClientCombo = new QComboBox(projectBox);
    FClientCombo->setObjectName("ClientCombo");
    FClientCombo->setEditable(true);
    // Typed clients are not added to the drop-down, whose items come only from InitDisplay.
    FClientCombo->setInsertPolicy(QComboBox::NoInsert);
    FClientCombo->setValidator(new TNameValidator(FClientCombo));
    addRow("Client", FClientCombo);
    FProjectNameEdit = new QLineEdit(projectBox);
    FProjectNameEdit->setObjectName("ProjectNameEdit");
    FProjectNameEdit->setValidator(new TNameValidator(FProjectNameEdit));
    addRow("Project Name", FProjectNameEdit);
    FSiteEdit = new QLineEdit(projectBox);
    FSiteEdit->setObjectName("SiteEdit");
    addRow("Project Site", FSiteEdit);
    FPreparedEdit = new QLineEdit(projectBox);
    FPreparedEdit->setObjectName("PreparedEdit");
    addRow("Prepared By", FPreparedEdit);
    FProjectNumberEdit = new QLineEdit(projectBox);
    FProjectNumberEdit->setObjectName("ProjectNumberEdit");
    addRow("Number", FProjectNumberEdit);
    FStandardCombo = new QComboBox(projectBox);
    FStandardCombo->setObjectName("StandardCombo");
    addRow("Methodology", FStandardCombo);
    auto* measure = new QWidget(projectBox);
    auto* measureLayout = new QHBoxLayout(measure);
    measureLayout->setContentsMargins(0, 0, 0, 0);
    FMetricButton = new QRadioButton("S. I.", measure);
    FMetricButton->setObjectName("MetricButton");
    // Metric is checked until DisplayProject sets the project's units.
    FMetricButton->setChecked(true);
    FImperialButton = new QRadioButton("Imperial", measure);
    FImperialButton->setObjectName("ImperialButton");
    measureLayout->addWidget(FMetricButton);
    measureLayout->addWidget(FImperialButton);
    measureLayout->addStretch(1);
    addRow("Measure", measure);
    auto* notesLabel = new QLabel("Project Notes", projectBox);
    grid->addWidget(notesLabel, row++, 0, 1, 2);
    FProjectComments = new TPlainTextField(projectBox);
    FProjectComments->setObjectName("ProjectComments");
    FProjectComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notesLabel->setBuddy(FProjectComments);
    grid->addWidget(FProjectComments, row++, 0, 1, 2);
    // The notes row takes the spare height.
    grid->setRowStretch(row - 1, 1);
    grid->setColumnStretch(1, 1);
    return projectBox;
}

QGroupBox* TProjInfoFrame::BuildRevisionsBox() {
    auto* revisionsBox = new QGroupBox("Revisions", this);
    auto* revLayout = new QVBoxLayout(revisionsBox);
    FRevisionsListView = new QTreeWidget(revisionsBox);
    FRevisionsListView->setObjectName("RevisionsListView");
    FRevisionsListView->setRootIsDecorated(false);
    FRevisionsListView->setHeaderLabels({"Number", "Created", "Last Modified"});
    FRevisionsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FRevisionsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The rows cannot be edited and the headers cannot be clicked, so the rows keep the order
    // FillRevisions adds them in.
    FRevisionsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FRevisionsListView->header()->setSectionsClickable(false);
    FRevisionsListView->setColumnWidth(0, 100);
    FRevisionsListView->setColumnWidth(1, 120);
    revLayout->addWidget(FRevisionsListView, 1);
    auto* revButtons = new QHBoxLayout;
    FNewRevisionButton = new QPushButton("Copy", revisionsBox);
    FNewRevisionButton->setObjectName("NewRevisionButton");
    FActivateButton = new QPushButton("Set as Active", revisionsBox);
    FActivateButton->setObjectName("ActivateButton");
    FActivateButton->setToolTip("Active revision is autoloaded when project is opened");
    FDeleteRevisionButton = new QPushButton("Delete", revisionsBox);
    FDeleteRevisionButton->setObjectName("DeleteRevisionButton");
    revButtons->addWidget(FNewRevisionButton);
    revButtons->addWidget(FActivateButton);
    revButtons->addWidget(FDeleteRevisionButton);
    revButtons->addStretch(1);
    revLayout->addLayout(revButtons);
    auto* noteLabel = new QLabel("Revision Notes", revisionsBox);
    revLayout->addWidget(noteLabel);
    FRevisionNote = new TPlainTextField(revisionsBox);
    FRevisionNote->setObjectName("RevisionNote");
    noteLabel->setBuddy(FRevisionNote);
    revLayout->addWidget(FRevisionNote, 1);
    return revisionsBox;
}

QGroupBox* TProjInfoFrame::BuildFilesBox() {
    auto* filesBox = new QGroupBox("Project Files", this);
    auto* filesLayout = new QGridLayout(filesBox);
    auto* folderLabel = new QLabel("Folder Path", filesBox);
    FFolderEdit = new QLineEdit(filesBox);
    FFolderEdit->setObjectName("FolderEdit");
    FFolderEdit->setReadOnly(true);
    FFolderEdit->setToolTip("Location to store additional project files");
    {
        // Read-only: shown on the info background, not as a field to type in.
        QPalette palette = FFolderEdit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        FFolderEdit->setPalette(palette);
    }
    folderLabel->setBuddy(FFolderEdit);
    FChangeFolderButton = new QPushButton("&Change", filesBox);
    FChangeFolderButton->setObjectName("ChangeFolderButton");
    FOpenFolderButton = new QPushButton("&Open", filesBox);
    FOpenFolderButton->setObjectName("OpenFolderButton");
    FOpenFolderButton->setToolTip("Open project folder in the file manager");
    filesLayout->addWidget(folderLabel, 0, 0);
    filesLayout->addWidget(FFolderEdit, 0, 1, 1, 3);
    filesLayout->addWidget(FChangeFolderButton, 1, 2);
    filesLayout->addWidget(FOpenFolderButton, 1, 3);
    filesLayout->setColumnStretch(1, 1);
    return filesBox;
}

QGroupBox* TProjInfoFrame::BuildWallsBox() {
    auto* wallsBox = new QGroupBox("Walls", this);
    auto* wallsLayout = new QHBoxLayout(wallsBox);
    FNewWallButton = new QPushButton("Create Wall", wallsBox);
    FNewWallButton->setObjectName("NewWallButton");
    FCopyWallCheck = new QCheckBox("Copy SRW, Reinforcements, and Site Conditions from first wall", wallsBox);
    FCopyWallCheck->setObjectName("CopyWallCheck");
    FTemplateCheck = new QCheckBox("Use Template", wallsBox);
    FTemplateCheck->setObjectName("TemplateCheck");
    wallsLayout->addWidget(FNewWallButton);
    wallsLayout->addWidget(FCopyWallCheck, 1);
    wallsLayout->addWidget(FTemplateCheck);
    return wallsBox;
}

void TProjInfoFrame::WireControls() {
    // An editable combo's focus sits in its line edit, so both objects get the filter. Client and
    // name are written on focus-out in eventFilter.
    FClientCombo->installEventFilter(this);
    if (FClientCombo->lineEdit()) FClientCombo->lineEdit()->installEventFilter(this);
    FProjectNameEdit->installEventFilter(this);

    // The Save button only takes the focus, which runs the exit handlers.
    connect(FSaveButton, &QPushButton::clicked, this, [this] { FSaveButton->setFocus(); });
    // activated is emitted only on the user's choice, not on setCurrentIndex, so filling or
    // resetting the combo never calls StandardChosen.
    connect(FStandardCombo, qOverload<int>(&QComboBox::activated), this, guarded([this](int index) {
                StandardChosen(index);
                ShowStandardTip();
            }));
    connect(FRevisionsListView, &QTreeWidget::itemSelectionChanged, this, guarded([this] { RevisionSelected(); }));
    connect(FNewRevisionButton, &QPushButton::clicked, this, guarded([this] { CopyRevisionClick(); }));
    connect(FActivateButton, &QPushButton::clicked, this, guarded([this] { ActivateClick(); }));
    connect(FDeleteRevisionButton, &QPushButton::clicked, this, guarded([this] { DeleteRevisionClick(); }));
    connect(FChangeFolderButton, &QPushButton::clicked, this, guarded([this] { ChangeFolderClick(); }));
    connect(FOpenFolderButton, &QPushButton::clicked, this, guarded([this] { OpenFolderClick(); }));
    connect(FNewWallButton, &QPushButton::clicked, this, guarded([this] { NewWallClick(); }));
    // Copying the first wall and applying a template exclude each other.
    connect(FCopyWallCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) FTemplateCheck->setChecked(false);
    });
    connect(FTemplateCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) FCopyWallCheck->setChecked(false);
    });
    // The copy-wall box follows the main window's aCopyWall action whenever that action changes.
    if (FMain)
        if (QAction* copyWall = FMain->Action("aCopyWall"))
            connect(copyWall, &QAction::changed, this, [this] { FollowCopyWallAction(); });

    // The tab order runs down the project fields, then into the revision list.
    setTabOrder(FClientCombo, FProjectNameEdit);
    setTabOrder(FProjectNameEdit, FSiteEdit);
    setTabOrder(FSiteEdit, FPreparedEdit);
    setTabOrder(FPreparedEdit, FProjectNumberEdit);
    setTabOrder(FProjectNumberEdit, FStandardCombo);
    setTabOrder(FStandardCombo, FMetricButton);
    setTabOrder(FMetricButton, FImperialButton);
    setTabOrder(FImperialButton, FProjectComments);
    setTabOrder(FProjectComments, FRevisionsListView);
}

bool TProjInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && FProject) {
        // Runs on every loss of the focus, as the exit handlers must.
        guarded([this, watched] {
            // Focus may leave from either the combo or its line edit, so both are checked.
            if (watched == FClientCombo || watched == FClientCombo->lineEdit()) {
                // ClientExit takes the typed text, and the field then shows what the project
                // holds, so a changed or refused value is visibly replaced.
                ClientExit(*FProject, S(FClientCombo->currentText()));
                FClientCombo->setEditText(Q(FProject->Client()));
            } else if (watched == FProjectNameEdit) {
                // NameExit returns the folder, which the folder field shows; the name field is
                // then reset to the stored name.
                const std::string folder = NameExit(*FProject, S(FProjectNameEdit->text()));
                FProjectNameEdit->setText(Q(FProject->Name()));
                FFolderEdit->setText(Q(folder));
            }
        })();
    }
    // The event always goes on to the base filter; this filter only watches and never consumes it.
    return QWidget::eventFilter(watched, event);
}

void TProjInfoFrame::InitDisplay(TProject* aproj) {
    FProject = aproj;
    FSelectedRevision = nullptr;
    {
        // No combo signal goes out while the items are replaced.
        const QSignalBlocker blocker(FStandardCombo);
        FStandardCombo->clear();
        if (HasSRWGlobalData())
            for (const auto& standard : SRWGlobalData().Standards())
                FStandardCombo->addItem(Q(StandardItemText(*standard)),
                                        QVariant::fromValue(reinterpret_cast<quintptr>(standard.get())));
        if (FStandardCombo->count() == 1) FStandardCombo->setCurrentIndex(0);
    }
    ShowStandardTip();
    {
        const QSignalBlocker blocker(FClientCombo);
        FClientCombo->clear();
        std::vector<std::string> clients;
        // Client names are listed only when there is a project, sorted without regard to case.
        if (aproj) SRWGlobalData().UniqueClients(clients);
        QStringList items;
        for (const std::string& c : clients) items << Q(c);
        items.sort(Qt::CaseInsensitive);
        FClientCombo->addItems(items);
    }
    DisplayProject();
    FollowCopyWallAction();
}

// The standards' names are long, longer than the box at the window's
// smallest size: the whole name shows on hovering.
void TProjInfoFrame::ShowStandardTip() { FStandardCombo->setToolTip(FStandardCombo->currentText()); }

void TProjInfoFrame::ShowStandard() {
    {
        const QSignalBlocker blocker(FStandardCombo);
        const auto key = QVariant::fromValue(reinterpret_cast<quintptr>(FProject->Standard()));
        // A project without a standard shows an empty box (index -1); findData also gives -1 for a
        // standard not in the list.
        FStandardCombo->setCurrentIndex(FProject->Standard() ? FStandardCombo->findData(key) : -1);
    }
    ShowStandardTip();
}

void TProjInfoFrame::DisplayProject() {
    // A null project disables the whole page and leaves the controls showing what they had.
    setEnabled(FProject != nullptr);
    if (!FProject) return;
    FProjectNumberEdit->setText(QString::number(FProject->Number()));
    FClientCombo->setEditText(Q(FProject->Client()));
    FProjectNameEdit->setText(Q(FProject->Name()));
    FSiteEdit->setText(Q(FProject->Site()));
    FPreparedEdit->setText(Q(FProject->Designer()));
    ShowStandard();
    (FProject->Imperial() ? FImperialButton : FMetricButton)->setChecked(true);
    FProjectComments->setPlainText(Q(FProject->Comments()));
    FFolderEdit->setText(Q(FProject->Folder()));
    FillRevisions();
    // The copy goes through a project file: unavailable while nothing writes one.
    FNewRevisionButton->setEnabled(FMain && FMain->ProjectFileStep());
    if (FMain) FMain->ShowProjectInfo();
}

void TProjInfoFrame::FillRevisions() {
    {
        // Signals are blocked so that filling the list and selecting the active row do not call
        // RevisionSelected, which would save.
        const QSignalBlocker blocker(FRevisionsListView);
        FRevisionsListView->clear();
        QTreeWidgetItem* active = nullptr;
        for (const auto& rev : FProject->Revisions()) {
            auto* item =
                new QTreeWidgetItem(FRevisionsListView, {QString::number(rev->Revision()), ShortDate(rev->CreateDate()),
                                                         ShortDate(rev->ModifyDate())});
            item->setData(0, kRevisionRole, QVariant::fromValue(reinterpret_cast<quintptr>(rev.get())));
            if (rev.get() == FProject->ActiveRevision()) {
                // The active revision gets the apply icon and becomes the current, selected and
                // visible row.
                item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
                active = item;
            }
        }
        if (active) {
            FRevisionsListView->setCurrentItem(active);
            active->setSelected(true);
            FRevisionsListView->scrollToItem(active);
        }
    }
    // Set directly, since the blocked selection signal did not run RevisionSelected.
    FSelectedRevision = FProject->ActiveRevision();
    FRevisionNote->setPlainText(FSelectedRevision ? Q(FSelectedRevision->Note()) : QString());
}

void TProjInfoFrame::RevisionSelected() {
    if (!FProject) return;
    // Save writes the note into FSelectedRevision, so it has to run before the selection moves;
    // otherwise the typed note would go into the newly picked revision.
    Save(FProject);
    const QList<QTreeWidgetItem*> selected = FRevisionsListView->selectedItems();
    // With no selection there is no revision, and the note field is empty.
    FSelectedRevision = selected.isEmpty()
                            ? nullptr
                            : reinterpret_cast<TRevision*>(selected[0]->data(0, kRevisionRole).value<quintptr>());
    FRevisionNote->setPlainText(FSelectedRevision ? Q(FSelectedRevision->Note()) : QString());
}

bool TProjInfoFrame::Save(TProject* aProject) {
    // The controls show FProject: they are never written into another one.
    if (!aProject || aProject != FProject) return true;
    TProjInfoFields f;
    f.Client = S(FClientCombo->currentText());
    f.Name = S(FProjectNameEdit->text());
    f.Site = S(FSiteEdit->text());
    f.Designer = S(FPreparedEdit->text());
    f.Number = S(FProjectNumberEdit->text());
    f.Imperial = FImperialButton->isChecked();
    f.Comments = S(FProjectComments->toPlainText());
    f.Folder = S(FFolderEdit->text());
    f.RevisionNote = S(FRevisionNote->toPlainText());
    // A number that ProjectNumberRefusal rejects stops the save before anything is written.
    if (const auto refusal = ProjectNumberRefusal(f.Number)) {
        // Nothing is stored: the number shows what the project holds, the
        // other fields keep what was typed for the next store.
        return FRefusal.Store(
            [&] {
                FProjectNumberEdit->setText(QString::number(aProject->Number()));
                ShowMessage({TMsgKind::Information, "Kelto", *refusal, mbOK, mbNone, TBeep::Warning});
                return false;
            },
            FProjectNumberEdit);
    }
    // Otherwise the fields and the revision note go into the project in one store, and the result
    // is what FRefusal.Store reports.
    return FRefusal.Store([&] {
        WriteProjInfo(*aProject, f, FSelectedRevision);
        return true;
    });
}

void TProjInfoFrame::ShowFolder() {
    if (FProject) FFolderEdit->setText(Q(FProject->Folder()));
}

void TProjInfoFrame::StandardChosen(int index) {
    // An index of -1, meaning nothing chosen, is ignored.
    if (!FProject || index < 0) return;
    auto* standard = reinterpret_cast<TStandard*>(FStandardCombo->itemData(index).value<quintptr>());
    // The standard the project has: its panels keep their status.
    if (!standard || standard == FProject->Standard()) return;
    // A dead load the new standard's checks do not count is never taken
    // silently: it goes with the change, or the project keeps its standard.
    bool clearDeadLoads = false;
    // UncountedDeadLoads gives the number of panels with such loads; zero skips the question.
    if (const int panels = UncountedDeadLoads(*FProject, *standard)) {
        if (ShowMessage(Box(TMsgKind::Question, TBeep::Question,
                            UncountedDeadLoadQuestion(panels, *FProject, *standard), mbYes | mbNo, mbNo)) != mbYes) {
            ShowStandard();
            return;
        }
        clearDeadLoads = true;
    }
    // A failure shows the standard as stored; the fields typed and not yet
    // saved stay, for the next save to store.
    const bool stored = FRefusal.Store(
        [&] {
            ChangeProjectStandard(*FProject, *standard, clearDeadLoads);
            return true;
        },
        FStandardCombo, [this] { ShowStandard(); });
    // The main window is told only after a successful store.
    if (stored && FMain) FMain->ShowProjectInfo();
}

void TProjInfoFrame::CopyRevisionClick() {
    if (!FProject || !FMain || !FMain->ProjectFileStep()) return;
    // The copy is made from the stored project: the fields typed since the
    // last save go into it, and into the original.
    if (!Save(FProject)) return;
    const THourglass wait;
    FSelectedRevision = nullptr;
    // The temporary file goes in the temp folder, and QTemporaryFile replaces the XXXXXX with a
    // unique part.
    QTemporaryFile file(QDir::tempPath() + "/tmpXXXXXX.klt");
    // If the file cannot be created, a std::runtime_error naming the temp folder is thrown.
    if (!file.open()) throw std::runtime_error("Unable to create a temporary file in " + S(QDir::tempPath()));
    // The file is closed so the step can write to the path; the QTemporaryFile object still
    // removes it when it goes out of scope.
    file.close();
    const std::string path = S(file.fileName());
    IProjectFileStep* step = FMain->ProjectFileStep();
    std::unique_ptr<TProject> loaded;
    // The loader stores the copy whole or not at all: a failure leaves the
    // project with the revisions it had.
    const TRevision* copied = FProject->ActiveRevision();
    // The message names the active revision's number when there is one.
    const TNotDone notDone{copied ? "The copy of revision " + std::to_string(copied->Revision()) + " was not made"
                                  : "The copy of the revision was not made"};
    if (!FRefusal.Attempt(notDone, [&] {
            // The project is written to the file first, then loaded back from it as a new
            // revision.
            step->WriteProject(*FProject, path);
            loaded = step->LoadAsRevision(*FProject, path);
        }))
        return;
    // The copy comes back with new identifiers: from here only the global
    // current project is valid.
    FMain->OpenProject(std::move(loaded));
    FProject = SRWGlobalData().CurrentProject();
    if (FProject) FillRevisions();
}

void TProjInfoFrame::ActivateClick() {
    if (!FProject || !FSelectedRevision) return;
    // The fields are saved before the switch, so typed values reach the revision being left.
    Save(FProject);
    TRevision& chosen = *FSelectedRevision;
    if (!FRefusal.Attempt(TNotDone{"Revision " + std::to_string(chosen.Revision()) + " was not made active"},
                          [&] { ActivateRevision(*FProject, chosen); }))
        return;
    // After a success the main window reopens the project.
    if (FMain) FMain->ReopenProject();
}

void TProjInfoFrame::DeleteRevisionClick() {
    if (!FProject) return;
    if (const auto refusal = RevisionDeleteRefusal(*FProject, FSelectedRevision)) {
        // A refusal with text is shown; an empty refusal stops without a message.
        if (!refusal->empty()) ShowMessage(Box(TMsgKind::Information, TBeep::Information, *refusal));
        return;
    }
    // No default button is set.
    if (ShowMessage(Box(TMsgKind::Question, TBeep::Question, kDeleteRevisionQuestion, mbYes | mbNo)) != mbYes) return;
    TRevision* rev = FSelectedRevision;
    // Cleared before the delete, so the page never holds the deleted revision.
    FSelectedRevision = nullptr;
    // A delete that fails keeps the revision, in memory as in the database;
    // only the list shows again, so the fields typed and not yet saved stay
    // for the next save to store.
    if (!FRefusal.Attempt(
            TNotDone{"Revision " + std::to_string(rev->Revision()) + " was not deleted"},
            [&] { FProject->DeleteRevision(rev); }, [this] { FillRevisions(); }))
        return;
    FillRevisions();
    // The wall tabs are rebuilt for whichever revision is active now.
    if (FMain) FMain->UpdateWallTabs(FProject->ActiveRevision());
}

void TProjInfoFrame::ChangeFolderClick() {
    if (!FProject) return;
    const std::optional<std::string> folder = FileDialogs().ChooseFolder("Select Project Folder", FProject->Folder());
    // A cancelled dialog gives no value, and the folder stays as it was.
    if (!folder) return;
    // The folder is set on the project directly, not through FRefusal.
    FProject->SetFolder(*folder);
    FFolderEdit->setText(Q(*folder));
}

void TProjInfoFrame::OpenFolderClick() {
    const std::string folder = S(FFolderEdit->text());
    try {
        // A false result from PrepareFolderToOpen gives the plain message; an exception adds the
        // system's own text.
        if (!PrepareFolderToOpen(folder)) {
            ShowMessage(Box(TMsgKind::Error, TBeep::None, kOpenFolderFailed));
            return;
        }
        OpenWithDesktop(folder, TOpened::Folder);
    } catch (const std::exception& e) {
        ShowMessage(Box(TMsgKind::Error, TBeep::None,
                        std::string(kOpenFolderFailed) + ". The system returned error: \r\n" + e.what()));
    }
}

void TProjInfoFrame::NewWallClick() {
    if (!FProject || !FMain) return;
    // The fields are saved first, so the new wall is created after the typed values are stored.
    Save(FProject);
    if (FCopyWallCheck->isChecked())
        FMain->CopyWallClick();
    else
        FMain->NewWallClick();
}

void TProjInfoFrame::FollowCopyWallAction() {
    // Copying needs a first wall. With no project, no active revision or no walls, the box is
    // disabled and unchecked.
    const bool enabled = FProject && FProject->ActiveRevision() && !FProject->ActiveRevision()->Walls().empty();
    FCopyWallCheck->setEnabled(enabled);
    if (!enabled) FCopyWallCheck->setChecked(false);
}

} // namespace kelto::ui
