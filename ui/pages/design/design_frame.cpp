/*
 * Builds the design page: the panel list, the course and reinforcement controls with their layer,
 * generate and group commands, the elevation and section drawings, and the embedded analysis view.
 * InitDisplay makes a TDesignController for the wall, handing it services for messages, progress,
 * the layout and analysis engines, and view callbacks that redraw this page; Clear drops it, and
 * commands do nothing without it. Buttons, menu items and keys reach the controller through Run,
 * which calls SyncSelection afterwards to copy the controller's panel and course selection into
 * the list, the combo and both drawings. FFilling is raised while the page fills a list or combo
 * itself, so their change handlers skip those fills.
 */
#include "ui/pages/design/design_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/standard.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "engines/layout/reinforce_manager.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/support/hourglass.h"
#include "ui/support/main_window_host.h"
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/panel_list.h"

namespace kelto::ui {

namespace {

// A product's name, with its version date where another of the wall's
// products has the same name.
QString ReinItemText(const TWall& wall, const TWallReinforcement& rein) {
    QString text = QString::fromStdString(rein.Name());
    // Another of the wall's products, told apart by address, with the same name makes the text
    // ambiguous, so the version date is added; a product whose VersionDate is 0 keeps its bare
    // name.
    const bool shared =
        std::any_of(wall.WallReinforcements().begin(), wall.WallReinforcements().end(),
                    [&rein](const auto& other) { return other.get() != &rein && other->Name() == rein.Name(); });
    // VersionDate counts days from the fixed base date here; floor drops any fraction, and the
    // date is written in the locale's short format.
    if (shared && rein.VersionDate() != 0)
        text += " (" +
                QLocale().toString(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(rein.VersionDate()))),
                                   QLocale::ShortFormat) +
                ")";
    return text;
}

// Key codes for F8 and F9 as F1's code plus seven and eight, the values ShortcutCommand and
// AnalysisMenuCommand compare.
constexpr int kF8 = vk::F1 + 7;
constexpr int kF9 = vk::F1 + 8;

// The current project's standard code, or an empty string when there is no global data, no current
// project or no standard.
std::string StandardCode() {
    const TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    return project && project->Standard() ? project->Standard()->Code() : std::string();
}

// Null without an engine manager; callers test the result before use.
TAnalysisEngine* CurrentEngine() {
    if (!GEngineManager) return nullptr;
    return GEngineManager->Engine(StandardCode());
}

// The platform's native key text, shown after a tab in menu items whose keys the page handles.
QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

} // namespace

TDesignFrame::TDesignFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("DesignFrame");
    BuildControls();
    BuildMenus();
    // The section's fit is set by FitCross instead, through the frame's OnRefit.
    FCrossView->FitButton()->hide();
    // The elevation leaves out stations, markers and legend but keeps scales, slope, surcharge and
    // courses; InitDisplay turns markers back on for a wall that has any.
    FWallDrawing.IncludeStations = false;
    FWallDrawing.IncludeMarkers = false;
    FWallDrawing.IncludeLegend = false;
    FWallDrawing.IncludeScales = true;
    FWallDrawing.IncludeSlope = true;
    FWallDrawing.IncludeSurcharge = true;
    FWallDrawing.IncludeCourses = true;
    FWallView->SetImage(&FWallDrawing);
    // In the viewer the section keeps its size and shows fewer labels where
    // they do not all fit beside their layers.
    FCrossDrawing.ThinLabels = true;
    FCrossView->SetImage(&FCrossDrawing);
    // Clicks in the drawings come back as item indexes: a panel index in the elevation, a course
    // index in the section.
    FWallDrawing.OnItemSelect = [this](report::TVirtualImage&, int item, const report::TSelectInput& input) {
        WallItemSelect(item, input);
    };
    FCrossDrawing.OnItemSelect = [this](report::TVirtualImage&, int item, const report::TSelectInput& input) {
        CrossItemSelect(item, input);
    };
    FCrossDrawing.OnItemDoubleClick = [this](report::TVirtualImage&, int item, const report::TSelectInput&) {
        CrossItemDoubleClick(item);
    };
    // The default group prompt is the group selection dialog; the services built in InitDisplay
    // report false when GroupPrompt is empty.
    GroupPrompt = [this](std::string& group, std::string& desc) {
        return TGeoGroupSelectForm::Execute(this, group, desc);
    };
}

// The image frames hold pointers to FWallDrawing and FCrossDrawing, so they are given no image,
// and the drawings no wall or panel, before the members are destroyed.
TDesignFrame::~TDesignFrame() {
    FWallView->SetImage(nullptr);
    FCrossView->SetImage(nullptr);
    FWallDrawing.SetWall(nullptr);
    FCrossDrawing.SetPanel(nullptr);
}

void TDesignFrame::BuildControls() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    FPanelList = AddPanelList(this, root, &FWall);

    auto* middle = new QWidget(this);
    // The middle column is fixed at 36 widths of 'X' in the page's font, for example 288 pixels
    // for an 8-pixel X; the drawings take the rest with stretch 1.
    middle->setFixedWidth(fontMetrics().horizontalAdvance('X') * 36);
    auto* mid = new QVBoxLayout(middle);
    mid->setContentsMargins(0, 0, 0, 0);
    BuildCourseRow(middle, mid);
    BuildGridPanel(middle, mid);
    BuildGenerateButtons(middle, mid);
    mid->addStretch();
    root->addWidget(middle);
    // BuildDrawings inserts the analysis inputs into mid before its last item, so it must run
    // after the closing stretch is added.
    root->addWidget(BuildDrawings(mid), 1);

    // Both handlers skip changes the page makes itself while FFilling is raised.
    connect(FPanelList, &QListWidget::itemSelectionChanged, this, guarded([this] {
                if (!FFilling) PanelListBoxClick();
            }));
    connect(FCourseCombo, &QComboBox::currentIndexChanged, this, guarded([this] {
                if (!FFilling) CourseComboChange();
            }));
}

// The command is copied into the slot and goes through Run, so a click without a controller or
// during a progress run does nothing.
void TDesignFrame::OnCommand(QPushButton* b, std::function<void(TDesignController&)> run) {
    connect(b, &QPushButton::clicked, this, guarded([this, run] { Run(run); }));
}

// The course and its elevation, above the layout controls.
void TDesignFrame::BuildCourseRow(QWidget* middle, QVBoxLayout* mid) {
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Course:", middle), 0, 0);
    FCourseCombo = new QComboBox(middle);
    FCourseCombo->setObjectName("CourseCombo");
    top->addWidget(FCourseCombo, 0, 1);
    top->addWidget(new QLabel("Elevation:", middle), 1, 0);
    FElevation = new QLineEdit(middle);
    FElevation->setObjectName("ElevationEdit");
    // Output only: read-only, never focused, and painted in the tooltip base colour to set it
    // apart from the inputs.
    FElevation->setReadOnly(true);
    FElevation->setFocusPolicy(Qt::NoFocus);
    FElevation->setAlignment(Qt::AlignRight);
    QPalette pal = FElevation->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    FElevation->setPalette(pal);
    top->addWidget(FElevation, 1, 1);
    top->setColumnMinimumWidth(2, 30);
    top->setColumnStretch(1, 1);
    mid->addLayout(top);
}

// The reinforcement of the course, its length and the layer commands.
void TDesignFrame::BuildGridPanel(QWidget* middle, QVBoxLayout* mid) {
    auto* grid = new QWidget(middle);
    grid->setObjectName("GridPanel");
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    g->addWidget(new QLabel("Reinforcement", grid), 0, 0, 1, 2);
    FReinCombo = new QComboBox(grid);
    FReinCombo->setObjectName("ReinCombo");
    g->addWidget(FReinCombo, 1, 0);
    auto* editType = new QPushButton("Edit", grid);
    editType->setObjectName("EditGridTypeButton");
    g->addWidget(editType, 1, 1);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel("Reinforce. Length:", grid));
    FWidth = new QLineEdit(grid);
    FWidth->setObjectName("WidthEdit");
    FWidth->setAlignment(Qt::AlignRight);
    // Fixed at the width of "0000.00" plus 12 pixels, room for a four-digit length with two
    // decimals.
    FWidth->setFixedWidth(fontMetrics().horizontalAdvance("0000.00") + 12);
    SetNumberInput(FWidth, false);
    lengthRow->addWidget(FWidth);
    lengthRow->addSpacing(fontMetrics().horizontalAdvance("ft") + 8);
    lengthRow->addStretch();
    g->addLayout(lengthRow, 2, 0);
    auto* editLength = new QPushButton("Edit", grid);
    editLength->setObjectName("EditGridLengthButton");
    g->addWidget(editLength, 2, 1);
    FUniform = new QCheckBox("Force &Uniform Grid Length", grid);
    FUniform->setObjectName("UniformCheck");
    g->addWidget(FUniform, 3, 0, 1, 2);
    g->setColumnStretch(0, 1);

    auto* buttons = new QGridLayout;
    buttons->setVerticalSpacing(2);
    // Each command button goes into the buttons grid at its row and column, two per row.
    const auto button = [grid, buttons](const QString& text, const char* name, int row, int col) {
        auto* b = new QPushButton(text, grid);
        b->setObjectName(name);
        buttons->addWidget(b, row, col);
        return b;
    };
    auto* add = button("&Add", "AddReinButton", 0, 0);
    auto* remove = button("&Remove", "RemoveButton", 0, 1);
    auto* moveUp = button("Move Up", "MoveUpButton", 1, 0);
    auto* moveDown = button("Move Down", "MoveDownButton", 1, 1);
    auto* extendLeft = button("Extend Left", "ExtendLeftButton", 2, 0);
    auto* extendRight = button("Extend Right", "ExtendRightButton", 2, 1);
    auto* copyLeft = button("Copy From Left", "CopyLeftButton", 3, 0);
    auto* copyRight = button("Copy From Right", "CopyRightButton", 3, 1);
    auto* minimize = button("Minimize Lengths", "MinLengthButton", 4, 0);
    auto* clear = button("Clear Panel", "ClearButton", 4, 1);
    // InitDisplay hides these six when the wall's unit type is 1; Add, Remove, Minimize and Clear
    // always stay.
    FNotPanelButtons = {moveUp, moveDown, extendLeft, extendRight, copyLeft, copyRight};
    g->addLayout(buttons, 4, 0, 1, 2);
    auto* biasRow = new QHBoxLayout;
    biasRow->addWidget(new QLabel("More Grids", grid));
    FBias = new QSlider(Qt::Horizontal, grid);
    FBias->setObjectName("GridBias");
    // Two positions: 1 under More Grids on the left, 2 under Stronger Grids on the right, starting
    // at 2; Bias() passes the value to the generate commands.
    FBias->setRange(1, 2);
    FBias->setPageStep(1);
    FBias->setValue(2);
    FBias->setTickPosition(QSlider::TicksBelow);
    biasRow->addWidget(FBias, 1);
    biasRow->addWidget(new QLabel("Stronger Grids", grid));
    g->addLayout(biasRow, 5, 0, 1, 2);
    mid->addWidget(grid);

    // Only these first controls get an explicit tab order; the rest keep the order they were
    // created in.
    setTabOrder(FCourseCombo, FReinCombo);
    setTabOrder(FReinCombo, editType);
    setTabOrder(editType, FWidth);
    setTabOrder(FWidth, editLength);

    connect(add, &QPushButton::clicked, this, guarded([this] { AddReinButtonClick(); }));
    connect(remove, &QPushButton::clicked, this, guarded([this] { RemoveButtonClick(); }));
    // Both Edit buttons share one handler: false edits the type, true the length, each after the
    // typed length is checked.
    connect(editType, &QPushButton::clicked, this, guarded([this] { EditGridButtonClick(false); }));
    connect(editLength, &QPushButton::clicked, this, guarded([this] { EditGridButtonClick(true); }));
    // The box writes straight to the current standard's engine, not through the controller; with
    // no engine only the box changes.
    connect(FUniform, &QCheckBox::toggled, this, guarded([](bool on) {
                if (TAnalysisEngine* engine = CurrentEngine()) engine->SetUniformReinforcement(on);
            }));
    // +1 and -1 are the directions MoveLayers receives for up and down; Button tells the
    // controller the command came from these buttons.
    OnCommand(moveUp, [](TDesignController& c) { c.MoveLayers(+1, TDesignSender::Button); });
    OnCommand(moveDown, [](TDesignController& c) { c.MoveLayers(-1, TDesignSender::Button); });
    OnCommand(extendLeft, [](TDesignController& c) { c.Extend(true); });
    OnCommand(extendRight, [](TDesignController& c) { c.Extend(false); });
    OnCommand(copyLeft, [](TDesignController& c) { c.CopyFrom(true); });
    OnCommand(copyRight, [](TDesignController& c) { c.CopyFrom(false); });
    OnCommand(minimize,
              [this](TDesignController& c) { c.MinimizeLengths(TDesignSender::Button, FUniform->isChecked()); });
    OnCommand(clear, [](TDesignController& c) { c.ClearLayers(TDesignSender::Button); });
}

void TDesignFrame::BuildGenerateButtons(QWidget* middle, QVBoxLayout* mid) {
    auto* generateRow = new QHBoxLayout;
    auto* generate = new QPushButton("Generate", middle);
    generate->setObjectName("GenerateButton");
    generate->setToolTip("Generate reinforcement");
    generateRow->addWidget(generate);
    // Hidden red notice that the controller's Working callback shows during long runs.
    FWorking = new QLabel("Working, please wait", middle);
    FWorking->setObjectName("WorkingLabel");
    FWorking->setStyleSheet("color: red;");
    FWorking->hide();
    generateRow->addWidget(FWorking, 1);
    mid->addLayout(generateRow);

    auto* groups = new QGridLayout;
    groups->setVerticalSpacing(2);
    auto* autoGroup = new QPushButton("Auto Grid Group", middle);
    autoGroup->setObjectName("GridGroupButton");
    auto* addGroup = new QPushButton("Add Group", middle);
    addGroup->setObjectName("AddGroupButton");
    auto* viewGroups = new QPushButton("View Groups", middle);
    viewGroups->setObjectName("ViewGroupsButton");
    auto* clearGroups = new QPushButton("Clear Groups", middle);
    clearGroups->setObjectName("ClearGroupsButton");
    for (QPushButton* b : {autoGroup, addGroup, clearGroups}) b->setToolTip("Group Panels by common grids");
    groups->addWidget(autoGroup, 0, 0);
    groups->addWidget(addGroup, 0, 1);
    groups->addWidget(viewGroups, 1, 0);
    groups->addWidget(clearGroups, 1, 1);
    mid->addLayout(groups);

    OnCommand(autoGroup, [](TDesignController& c) { c.AutoGroup(); });
    OnCommand(addGroup, [](TDesignController& c) { c.AssignGroup(); });
    OnCommand(viewGroups, [](TDesignController& c) { c.ViewGroups(); });
    OnCommand(clearGroups, [](TDesignController& c) { c.ClearGroups(); });
    // Generate has its own handler, which passes the slider's bias.
    connect(generate, &QPushButton::clicked, this, guarded([this] { GenerateButtonClick(); }));
}

QSplitter* TDesignFrame::BuildDrawings(QVBoxLayout* mid) {
    // The elevation spans the right side over the section and, beside it,
    // the result lists, so each gets room to read at the window's own size.
    auto* right = new QSplitter(Qt::Vertical, this);
    right->setObjectName("DrawingsSplitter");
    // No pane collapses to nothing when a splitter handle is dragged.
    right->setChildrenCollapsible(false);
    auto* wallPart = new QWidget(right);
    auto* wl = new QVBoxLayout(wallPart);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(new QLabel("Elevation View", wallPart));
    FWallView = new TVImageFrame(wallPart);
    FWallView->setObjectName("WallImageFrame");
    // At least fourteen text lines tall, so the elevation stays readable when the section row
    // grows.
    FWallView->setMinimumHeight(fontMetrics().height() * 14);
    wl->addWidget(FWallView, 1);
    auto* lower = new QSplitter(Qt::Horizontal, right);
    lower->setObjectName("SectionSplitter");
    lower->setChildrenCollapsible(false);
    auto* crossPart = new QWidget(lower);
    auto* cl = new QVBoxLayout(crossPart);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel("Section View", crossPart));
    FCrossView = new TVImageFrame(crossPart);
    FCrossView->setObjectName("CrossImageFrame");
    // A refit of the section goes through FitCross rather than a fixed fit.
    FCrossView->OnRefit = [this] { FitCross(); };
    cl->addWidget(FCrossView, 1);
    lower->addWidget(crossPart);
    right->addWidget(wallPart);
    right->addWidget(lower);
    // Spare height is shared 2 to 3 between the elevation and the section row.
    right->setStretchFactor(0, 2);
    right->setStretchFactor(1, 3);

    FAnalysisHost = new QWidget(lower);
    FAnalysisHost->setObjectName("AnalysisHost");
    auto* hostLayout = new QVBoxLayout(FAnalysisHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(FAnalysisHost);
    // The analysis view sits beside the section, while its inputs panel is moved into the middle
    // column below.
    FAnalysis = new TDesignAnalysisView(FAnalysisHost);
    hostLayout->addWidget(FAnalysis);
    // Under the layout controls, as the buttons that drive them.
    mid->insertWidget(mid->count() - 1, FAnalysis->InputsPanel());
    // The analysis callbacks capture FAnalysis, so wiring follows its creation.
    WireAnalysis();
    // The result lists take the width their longest failure mode needs;
    // the section gets what is left, and most of any gain.
    const int em = fontMetrics().horizontalAdvance('X');
    // With an 8-pixel 'X' the host is at least 336 pixels wide.
    FAnalysisHost->setMinimumWidth(em * 42);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 1);
    return right;
}

void TDesignFrame::BuildMenus() {
    FPopup = new QMenu(this);
    FCrossPopup = new QMenu(this);
    // Keys in the page's array only show beside their items: the page array
    // carries them, so a focused text field keeps its editing keys. The
    // others are live through the Edit menu's copies.
    const auto item = [this](QMenu* menu, const QString& text, const QKeySequence& keys, bool live,
                             std::function<void(QAction*)> run) {
        // A live item shows its own shortcut through Qt, so only the other items get the key text
        // appended.
        QAction* a = menu->addAction(live || keys.isEmpty() ? text : text + "\t" + KeyText(keys));
        if (live) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        // Each slot is guarded and receives its own action, so a handler can tell which menu ran
        // it.
        connect(a, &QAction::triggered, this, guarded([a, run] { run(a); }));
        return a;
    };
    // An item that runs the page command of its key, with itself as sender.
    const auto menuItem = [this, item](QMenu* menu, const QString& text, const QKeySequence& keys, int code,
                                       bool live = false) {
        // The action becomes the sender ShortcutCommand passes to SenderOf, so the controller
        // learns which menu ran the key.
        return item(menu, text, keys, live, [this, code](QAction* a) { ShortcutCommand(code, a); });
    };
    const auto direct = [this, item](QMenu* menu, const QString& text, const QKeySequence& keys,
                                     std::function<void(TDesignController&)> run, bool live = false) {
        // Runs a controller command directly, with no key code or sender.
        return item(menu, text, keys, live, [this, run](QAction*) { Run(run); });
    };
    const auto analysis = [this, item](QMenu* menu, const QString& text, const QKeySequence& keys, int code) {
        // The action is mapped to a sender first, since AnalysisMenuCommand picks the analysis
        // origin by it.
        return item(menu, text, keys, false, [this, code](QAction* a) { AnalysisMenuCommand(code, SenderOf(a)); });
    };
    const QKeySequence ctrlIns(Qt::CTRL | Qt::Key_Insert), ctrlDel(Qt::CTRL | Qt::Key_Delete),
        ctrlShiftIns(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), ctrlShiftDel(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    // Codes match the keys each item shows: Ctrl with Insert or Delete for the top of the block,
    // Ctrl+Shift for the bottom.
    const int codeIns = kCtrlFlag | vk::Insert, codeDel = kCtrlFlag | vk::Delete;
    const int codeShiftIns = kCtrlFlag | kShiftFlag | vk::Insert, codeShiftDel = kCtrlFlag | kShiftFlag | vk::Delete;
    // Ctrl+L stays the File menu's Load Project From on this page too.
    const QKeySequence minimize(Qt::CTRL | Qt::SHIFT | Qt::Key_L);

    QMenu* e = FPopup;
    QAction* copy = menuItem(e, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), kDesignCtrlC, true);
    QAction* paste = menuItem(e, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), kDesignCtrlV, true);
    menuItem(e, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), kDesignCtrlA, true);
    e->addSeparator();
    QAction* b1 = menuItem(e, "Add Block at Top", ctrlIns, codeIns);
    QAction* b2 = menuItem(e, "Delete Block at Top", ctrlDel, codeDel);
    QAction* b3 = menuItem(e, "Add Block at Bottom", ctrlShiftIns, codeShiftIns);
    QAction* b4 = menuItem(e, "Delete Block at Bottom", ctrlShiftDel, codeShiftDel);
    QAction* toLeft =
        direct(e, "Copy To Left", QKeySequence(Qt::ALT | Qt::Key_Left), [](TDesignController& c) { c.CopyTo(true); });
    QAction* extL = direct(e, "Extend Left", {}, [](TDesignController& c) { c.Extend(true); });
    QAction* toRight = direct(e, "Copy To Right", QKeySequence(Qt::ALT | Qt::Key_Right),
                              [](TDesignController& c) { c.CopyTo(false); });
    QAction* extR = direct(e, "Extend Right", {}, [](TDesignController& c) { c.Extend(false); });
    QAction* fromL = direct(e, "Copy From Left", {}, [](TDesignController& c) { c.CopyFrom(true); });
    QAction* fromR = direct(e, "Copy From Right", {}, [](TDesignController& c) { c.CopyFrom(false); });
    direct(e, "Clear Selected Panels", QKeySequence(Qt::SHIFT | Qt::Key_Delete),
           [](TDesignController& c) { c.ClearLayers(TDesignSender::ElevationMenu); });
    QAction* split = direct(
        e, "&Split Panel", QKeySequence(Qt::ALT | Qt::Key_S), [](TDesignController& c) { c.SplitPanel(); }, true);
    QAction* merge = direct(
        e, "&Merge Panel", QKeySequence(Qt::ALT | Qt::Key_M), [](TDesignController& c) { c.MergePanel(); }, true);
    e->addSeparator();
    QAction* up = direct(e, "Move Up", QKeySequence(Qt::CTRL | Qt::Key_U),
                         [](TDesignController& c) { c.MoveLayers(+1, TDesignSender::ElevationMenu); });
    QAction* down = direct(e, "Move Down", QKeySequence(Qt::CTRL | Qt::Key_D),
                           [](TDesignController& c) { c.MoveLayers(-1, TDesignSender::ElevationMenu); });
    direct(e, "Minimize Lengths", minimize,
           [this](TDesignController& c) { c.MinimizeLengths(TDesignSender::ElevationMenu, FUniform->isChecked()); });
    analysis(e, "Include ICS", QKeySequence(Qt::CTRL | Qt::Key_I), kCtrlFlag | 'I');
    direct(e, "Auto Group", QKeySequence(Qt::CTRL | Qt::Key_G), [](TDesignController& c) { c.AutoGroup(); });
    direct(
        e, "Assign Group", QKeySequence(Qt::CTRL | Qt::Key_M), [](TDesignController& c) { c.AssignGroup(); }, true);
    menuItem(e, "Clear Grid Groups", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), kCtrlFlag | kShiftFlag | 'G');
    // Passes no sender, so SenderOf counts this Generate as a key press, while the cross menu's
    // Generate calls the controller directly with CrossMenu.
    item(e, "Generate", QKeySequence(Qt::Key_F8), false, [this](QAction*) { ShortcutCommand(kF8, nullptr); });
    analysis(e, "Analyze", QKeySequence(Qt::Key_F9), kF9);
    analysis(e, "Analyze All", QKeySequence(Qt::CTRL | Qt::Key_F9), kCtrlFlag | kF9);
    analysis(e, "Full Output", QKeySequence(Qt::CTRL | Qt::Key_R), kCtrlFlag | 'R');

    QMenu* x = FCrossPopup;
    QAction* xcopy = menuItem(x, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), kDesignCtrlC);
    QAction* xpaste = menuItem(x, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), kDesignCtrlV);
    x->addSeparator();
    QAction* x1 = menuItem(x, "Add Block at Top", ctrlIns, codeIns);
    QAction* x2 = menuItem(x, "Delete Block at Top", ctrlDel, codeDel);
    QAction* x3 = menuItem(x, "Add Block at Bottom", ctrlShiftIns, codeShiftIns);
    QAction* x4 = menuItem(x, "Delete Block at Bottom", ctrlShiftDel, codeShiftDel);
    QAction* toggle = direct(x, "Toggle Full/Short Block Height", QKeySequence(Qt::CTRL | Qt::Key_T),
                             [](TDesignController& c) { c.ToggleCourseHeight(); });
    // The page binds Ctrl+Shift, since Ctrl+Alt is AltGr on many keyboards,
    // and the items show the keys that run them.
    QAction* splitCourse =
        direct(x, "Split Selected Course into Short Courses", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               [](TDesignController& c) { c.SplitCourse(); });
    QAction* mergeCourse =
        direct(x, "Merge selected Courses to Full Course", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
               [](TDesignController& c) { c.MergeCourses(); });
    QAction* xtoLeft =
        direct(x, "Copy To Left", QKeySequence(Qt::ALT | Qt::Key_Left), [](TDesignController& c) { c.CopyTo(true); });
    QAction* xextL = direct(x, "Extend Left", {}, [](TDesignController& c) { c.Extend(true); });
    QAction* xtoRight = direct(x, "Copy To Right", QKeySequence(Qt::ALT | Qt::Key_Right),
                               [](TDesignController& c) { c.CopyTo(false); });
    QAction* xextR = direct(x, "Extend Right", {}, [](TDesignController& c) { c.Extend(false); });
    QAction* xfromL = direct(x, "Copy From Left", {}, [](TDesignController& c) { c.CopyFrom(true); });
    QAction* xfromR = direct(x, "Copy From Right", {}, [](TDesignController& c) { c.CopyFrom(false); });
    direct(x, "Clear", QKeySequence(Qt::SHIFT | Qt::Key_Delete),
           [](TDesignController& c) { c.ClearLayers(TDesignSender::CrossMenu); });
    QAction* xup = direct(x, "Move Up", QKeySequence(Qt::CTRL | Qt::Key_U),
                          [](TDesignController& c) { c.MoveLayers(+1, TDesignSender::CrossMenu); });
    QAction* xdown = direct(x, "Move Down", QKeySequence(Qt::CTRL | Qt::Key_D),
                            [](TDesignController& c) { c.MoveLayers(-1, TDesignSender::CrossMenu); });
    direct(x, "Minimize Lengths", minimize,
           [this](TDesignController& c) { c.MinimizeLengths(TDesignSender::CrossMenu, FUniform->isChecked()); });
    analysis(x, "Include ICS", QKeySequence(Qt::CTRL | Qt::Key_I), kCtrlFlag | 'I');
    direct(x, "Generate", QKeySequence(Qt::Key_F8),
           [this](TDesignController& c) { c.Generate(TDesignSender::CrossMenu, Bias()); });
    QAction* fromCourse = direct(x, "Generate From Selected Course", QKeySequence(Qt::SHIFT | Qt::Key_QuoteDbl),
                                 [this](TDesignController& c) { c.GenerateFromSelectedCourse(Bias()); });
    analysis(x, "Analyze", QKeySequence(Qt::Key_F9), kF9);

    // These items show only when the wall's unit type is 0; items not listed, such as Select All,
    // Clear, Minimize, the group and analysis items, are not hidden by unit type.
    FBlockItems = {copy,     paste, b1,     b2,     b3,     b4,          toLeft,      extL,    toRight,
                   extR,     fromL, fromR,  split,  merge,  up,          down,        xcopy,   xpaste,
                   x1,       x2,    x3,     x4,     toggle, splitCourse, mergeCourse, xtoLeft, xextL,
                   xtoRight, xextR, xfromL, xfromR, xup,    xdown,       fromCourse};

    // A right-click on each drawing opens that drawing's menu at the point, mapped to screen
    // coordinates.
    FWallView->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FWallView->PaintBox(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FPopup->popup(FWallView->PaintBox()->mapToGlobal(pos)); }));
    FCrossView->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FCrossView->PaintBox(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FCrossPopup->popup(FCrossView->PaintBox()->mapToGlobal(pos)); }));
}

// The main window's reinforce manager is used when there is one; otherwise the page makes its own
// once, over the global engine manager, and keeps it for later calls.
TReinforceManager& TDesignFrame::Manager() {
    if (auto* main = MainWindowHost(this); main && main->ReinforceManager()) return *main->ReinforceManager();
    if (!FOwnManager) {
        // Throws when neither the main window's manager nor the engine manager exists.
        if (!GEngineManager) throw TKeltoException("No analysis engines are loaded");
        FOwnManager = std::make_unique<TReinforceManager>(*GEngineManager);
    }
    return *FOwnManager;
}

void TDesignFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    // The previous wall's controller is dropped first; without a new wall none replaces it and
    // commands do nothing.
    FController.reset();
    FAnalysis->SetWall(awall);
    const std::string code = StandardCode();
    if (awall) {
        TDesignServices services;
        services.Show = [](const TMessage& m) { return ShowMessage(m); };
        services.Beep = [](TBeep) { QApplication::beep(); };
        // Reports false when the page has no GroupPrompt.
        services.GroupPrompt = [this](std::string& group, std::string& desc) {
            return GroupPrompt && GroupPrompt(group, desc);
        };
        services.BeginRun = [](const std::string& caption, int total) { Progress().Begin(caption, total); };
        services.StepRun = [](int k, int panel) { Progress().Step(k, panel); };
        services.EndRun = [] { Progress().End(); };
        // A LayoutEngine set on the page takes precedence over the manager's engine for the wall.
        services.Layout = [this](TWall& wall) -> TReinforceEngine& {
            return LayoutEngine ? LayoutEngine(wall) : Manager().ReinforceEngine(wall);
        };
        // Looked up at each call by the current standard code, so it can be null.
        services.Analysis = [] { return CurrentEngine(); };
        TDesignView view;
        view.PanelChanged = [this] { PanelChanged(); };
        // The controller's current panel, when there is one, becomes the global panel index that
        // SelectPanel then reads back.
        view.SelectPanel = [this] {
            if (FController->Panels().Current() >= 0) SRWGlobalData().SetPanelIndex(FController->Panels().Current());
            SelectPanel();
        };
        view.DisplayPanels = [this] { DisplayPanels(); };
        view.Refresh = [this] {
            SyncSelection();
            RefreshViews();
        };
        view.FillCourses = [this] { FillCourses(); };
        // true means the panels themselves changed, so the section takes the current panel and the
        // list is rebuilt.
        view.Reread = [this](bool panels) {
            FillReinforcements();
            FWallDrawing.SetWall(FWall);
            if (panels) {
                FCrossDrawing.SetPanel(Panel());
                DisplayPanels();
            } else {
                // The marks stay: the same panels, their lists read again.
                SelectPanel();
            }
            RefreshViews();
        };
        // The notice repaints at once, since the run that follows may keep the event loop from
        // painting; each override cursor set here is restored when the run ends.
        view.Working = [this](bool on) {
            if (on) {
                FWorking->show();
                FWorking->repaint();
                QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            } else {
                QApplication::restoreOverrideCursor();
                FWorking->hide();
            }
        };
        // The panelizer is passed only when the global data exists, else null.
        FController = std::make_unique<TDesignController>(
            *awall, HasSRWGlobalData() ? SRWGlobalData().GetPanelizer(*awall) : nullptr, std::move(services),
            std::move(view));
    }
    // Unit labels are rebuilt for the new wall, with the length and elevation both in mcmeter.
    RemoveMeasureLabels(this);
    AddMeasureLabel(FWidth, mcmeter, false);
    AddMeasureLabel(FElevation, mcmeter, false);
    // Markers are drawn only when the wall has some, and the section shows ICS as the wall stores
    // it.
    FWallDrawing.IncludeMarkers = awall && !awall->Markers().empty();
    FCrossDrawing.IncludeICS = awall && awall->IncludeICS();
    {
        // Another wall's choice does not carry over.
        TFillingControls filling(FFilling);
        FReinCombo->clear();
    }
    // With the combo emptied above, FillReinforcements finds index -1 and starts at the first
    // product.
    FillReinforcements();
    // Each wall starts on its first panel in the controller.
    if (FController) FController->SetPanelIndex(0);
    // AASHTO forces uniform grid lengths: the box is ticked, which also runs its handler, the
    // engine is set, and the box is locked.
    if (code == "AASHTO") {
        FUniform->setChecked(true);
        if (TAnalysisEngine* engine = CurrentEngine()) engine->SetUniformReinforcement(true);
        FUniform->setEnabled(false);
    } else {
        FUniform->setEnabled(true);
        // The layout follows the box the user sees, not a setting an earlier
        // wall left in the engine.
        if (TAnalysisEngine* engine = CurrentEngine()) engine->SetUniformReinforcement(FUniform->isChecked());
    }
    if (auto* main = MainWindowHost(this)) main->SetEditMenu(FPopup);
    // -1 without a wall or unit, so neither 0 nor 1: the six buttons show and the block items
    // hide.
    const int type = awall && awall->WallSRWUnit() ? awall->WallSRWUnit()->UnitType() : -1;
    for (QWidget* b : FNotPanelButtons) b->setVisible(type != 1);
    for (QAction* a : FBlockItems) a->setVisible(type == 0);
    {
        TFillingControls filling(FFilling);
        // The list is emptied without running PanelListBoxClick; DisplayPanels fills it again.
        FPanelList->clear();
    }
    PostAfterShow();
}

// Each item keeps its product's address as data, so ShowCourse can find a layer's product even
// when two share a name.
void TDesignFrame::FillReinforcements() {
    TFillingControls filling(FFilling);
    const int index = FReinCombo->currentIndex();
    FReinCombo->clear();
    if (FWall)
        for (const auto& rein : FWall->WallReinforcements())
            FReinCombo->addItem(ReinItemText(*FWall, *rein),
                                QVariant::fromValue(reinterpret_cast<quintptr>(rein.get())));
    // The old index is kept when still in range, else the first item, or -1 for an empty combo;
    // for example index 4 with three products gives 0.
    FReinCombo->setCurrentIndex(index >= 0 && index < FReinCombo->count() ? index : FReinCombo->count() > 0 ? 0 : -1);
}

bool TDesignFrame::Save(TWall*) {
    TWallPanel* panel = Panel();
    // Nothing to store without a current panel or controller, which counts as success.
    if (!panel || !FController) return true;
    // A store that fails keeps the user on the page, showing what is stored.
    return FController->Command([panel] { panel->Save(); });
}

// The drawings let go of panel and wall and the controller is dropped before the lists empty; the
// lists are cleared under FFilling so their handlers stay quiet.
void TDesignFrame::Clear() {
    FCrossDrawing.SetPanel(nullptr);
    FWallDrawing.SetWall(nullptr);
    FController.reset();
    FAnalysis->SetWall(nullptr);
    {
        TFillingControls filling(FFilling);
        FPanelList->clear();
        FCourseCombo->clear();
    }
    TWallPage::Clear();
}

// The page's key array is replaced by the design shortcut set.
void TDesignFrame::DefineShortcuts(TShortcutArray& scuts) { scuts = DesignShortcuts(); }

// Needs a wall: the elevation fits both ways, the section through FitCross, and the page repaints
// before DisplayPanels fills the list and selects a panel.
void TDesignFrame::AfterShow() {
    if (!FWall) return;
    FWallDrawing.SetWall(FWall);
    FWallView->SetFit(report::TVirtualFit::fitBoth);
    FCrossDrawing.SetPanel(Panel());
    FitCross();
    repaint();
    DisplayPanels();
}

// Returns without a wall, controller or panels; otherwise the list is refilled with one row per
// panel and the controller's selection reset to that count, with the global panel index current.
void TDesignFrame::DisplayPanels() {
    if (!FWall || !FController || FWall->WallPanels().empty()) return;
    const int n = static_cast<int>(FWall->WallPanels().size());
    TFillingControls displaying(FDisplaying);
    TFillingControls filling(FFilling);
    FPanelList->clear();
    FillPanelRows(FPanelList, n);
    FController->Panels().Reset(n, SRWGlobalData().PanelIndex());
    ShowSelectionInList(FController->Panels(), FPanelList);
    // FFilling ends here so the two handlers called by hand below run once each rather than for
    // every fill; FDisplaying stays raised to the end.
    filling.End();
    FWallDrawing.SetWall(FWall);
    PanelListBoxClick();
    CourseComboChange();
    FCrossDrawing.IncludeICS = FWall->IncludeICS();
}

// The list's current row becomes the global panel index and the controller's current panel.
void TDesignFrame::PanelListBoxClick() {
    if (!FWall || !FController) return;
    const int row = FPanelList->currentRow();
    SRWGlobalData().SetPanelIndex(row);
    FController->Panels().Reset(FPanelList->count(), row);
    // ListClick reads the list's marks, so a multiple selection in the list carries to the
    // controller.
    FController->Panels().ListClick(row, PanelListMarks(FPanelList));
    SyncSelection();
    FWallView->Refresh();
    SelectPanel();
}

// The panel index comes from the global data, which every caller sets first.
void TDesignFrame::SelectPanel() {
    if (!FWall || !FController) return;
    const int index = SRWGlobalData().PanelIndex();
    FController->SetPanelIndex(index);
    TWallPanel* panel = FController->Panel();
    if (!panel) return;
    // Stored results are loaded before the section and the analysis view show the panel.
    panel->LoadResults();
    SyncSelection();
    FCrossDrawing.SetPanel(panel);
    FitCross();
    FWallView->Refresh();
    FillCourses();
    if (PanelShown) PanelShown();
}

void TDesignFrame::FitCross() {
    FCrossView->SetFit(report::TVirtualFit::fitHeight);
    // In a view narrower than the section at that scale, or than its layers'
    // labels, the width decides, at one scale both ways so the section keeps
    // its proportions (and the labels their size).
    if (FCrossDrawing.ScaledWidth() > FCrossDrawing.LWinWidth() || FCrossDrawing.FitNarrowedByLabels())
        FCrossView->SetFit(report::TVirtualFit::fitWidth);
}

// One item per course, numbered from 1, so item i is course index i; for example with 12 courses
// course index 5 selects item "6", and an index out of range selects none.
void TDesignFrame::FillCourses() {
    TWallPanel* panel = Panel();
    if (!panel) return;
    TFillingControls filling(FFilling);
    FCourseCombo->clear();
    // FFilling ends before CourseComboChange is called once by hand.
    for (int i = 1; i <= panel->TotalCourses(); ++i) FCourseCombo->addItem(QString::number(i));
    const int course = FController->Course();
    FCourseCombo->setCurrentIndex(course >= 0 && course < FCourseCombo->count() ? course : -1);
    filling.End();
    CourseComboChange();
}

// The combo's row goes to the controller, then the selection and the course's details are shown.
void TDesignFrame::CourseComboChange() {
    if (!FController) return;
    FController->CourseRowChange(FCourseCombo->currentIndex());
    SyncSelection();
    ShowCourse();
}

void TDesignFrame::ShowCourse() {
    TWallPanel* panel = Panel();
    const int course = FController ? FController->Course() : -1;
    // Elevation shows 0 when no course is chosen in the combo, no panel is current or the
    // controller has no course.
    if (FCourseCombo->currentIndex() < 0 || !panel || course < 0) {
        FElevation->setText("0");
    } else {
        const TWallSRWUnit* unit = FWall->WallSRWUnit();
        // The unit's nominal course height, whatever the short courses.
        const double elevation = (unit ? unit->Height() : 0.0) * (course + 1) + panel->Bottom();
        SetControlMeasure(FElevation, mcmeter, 2, false, elevation);
    }
    // A course with a layer shows its length and selects its product by address; a course without
    // one clears the length but leaves the product choice.
    if (const TBaseLayer* layer = FController ? FController->CourseLayer() : nullptr) {
        SetControlMeasure(FWidth, mcmeter, 2, false, layer->Width());
        // By object: two products of one name differ by their version date.
        const auto* rein = layer->WallReinforcement();
        TFillingControls filling(FFilling);
        FReinCombo->setCurrentIndex(rein ? FReinCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(rein)))
                                         : -1);
    } else {
        FWidth->clear();
    }
    FCrossView->Refresh();
}

// Copies the controller's panel selection to the drawing and the list, and its course selection to
// the combo and the section.
void TDesignFrame::SyncSelection() {
    if (!FController) return;
    const TPanelSelectionState& panels = FController->Panels();
    ShowSelectionInDrawing(panels, FWallDrawing);
    {
        TFillingControls filling(FFilling);
        ShowSelectionInList(panels, FPanelList);
        const int row = FController->CourseRow();
        // Changes the combo only when the row exists; for example row 7 with five items leaves it
        // as it is.
        if (FCourseCombo->currentIndex() != row && row < FCourseCombo->count()) FCourseCombo->setCurrentIndex(row);
    }
    FCrossDrawing.SelectedItems() = FController->Courses().Flags();
    FCrossDrawing.SetSelectedItem(FController->Course());
    FCrossDrawing.SetSelectedGrid(FController->SelectedGrid());
}

void TDesignFrame::RefreshViews() {
    FPanelList->viewport()->update();
    FWallView->Refresh();
    FCrossView->Refresh();
}

// Runs for the controller's view; PanelShown then updates the analysis view's results and totals.
void TDesignFrame::PanelChanged() {
    SyncSelection();
    RefreshViews();
    ShowCourse();
    if (PanelShown) PanelShown();
}

void TDesignFrame::RefreshAfterAnalysis() { RefreshViews(); }

void TDesignFrame::WireAnalysis() {
    FAnalysis->SetSelectionSource([this] {
        // Indexes of the panels the controller has flagged, for example flags {false, true, true}
        // give {1, 2}; empty without a controller.
        std::vector<int> flagged;
        if (!FController) return flagged;
        const auto& flags = FController->Panels().Flags();
        for (int i = 0; i < static_cast<int>(flags.size()); ++i)
            if (flags[i]) flagged.push_back(i);
        return flagged;
    });
    // After each analysis run the drawings repaint and the analysis view shows the current panel
    // again.
    FAnalysis->AnalysisDone = [this] {
        RefreshAfterAnalysis();
        FAnalysis->ShowPanel(Panel());
    };
    FAnalysis->IncludeICSChanged = [this](bool on) {
        FCrossDrawing.IncludeICS = on;
        FCrossView->Refresh();
    };
    FAnalysis->SeismicShown = [this](bool seismic) {
        FCrossDrawing.ICSSeismic = seismic;
        FCrossView->Refresh();
    };
    // Analysis key codes go to the analysis view; ShortcutCommand and AnalysisMenuCommand both
    // call this.
    AnalysisKey = [this](int code) { return FAnalysis->HandleKey(code); };
    // Block, split, merge and layout edits all change the wall's totals.
    PanelShown = [this] {
        FAnalysis->ShowPanel(Panel());
        FAnalysis->ShowQuantities();
    };
}

// The pop-up and Edit-menu items of the analysis tell where they came from:
// only the button and its key switch compound stability off.
void TDesignFrame::AnalysisMenuCommand(int code, TDesignSender from) {
    // Items from either pop-up count as elevation items, so only Edit menu items get the EditMenu
    // origins; codes other than F9 and Ctrl+F9 go to the analysis view as keys.
    if (!FController || ProgressBusy()) return;
    const bool edit = from == TDesignSender::EditMenu;
    if (code == kF9) {
        FAnalysis->Analyze(edit ? TAnalyzeOrigin::EditMenuAnalyze : TAnalyzeOrigin::ElevationAnalyze);
    } else if (code == (kCtrlFlag | kF9)) {
        FAnalysis->Analyze(edit ? TAnalyzeOrigin::EditMenuAnalyzeAll : TAnalyzeOrigin::ElevationAnalyzeAll);
    } else if (AnalysisKey) {
        AnalysisKey(code);
    }
}

// A click the panel selection declines changes nothing; an accepted one makes the clicked panel
// current, clears the course flags and selects it.
void TDesignFrame::WallItemSelect(int item, const report::TSelectInput& input) {
    if (!FWall || !FController) return;
    if (!FController->Panels().DrawingClick(item, input)) return;
    SRWGlobalData().SetPanelIndex(item);
    FController->Courses().ClearAll();
    SyncSelection();
    SelectPanel();
}

// The controller decides whether the click changed the course selection.
void TDesignFrame::CrossItemSelect(int item, const report::TSelectInput& input) {
    if (!FController || !FController->CrossItemSelect(item, input)) return;
    SyncSelection();
    ShowCourse();
}

void TDesignFrame::CrossItemDoubleClick(int item) {
    // Only a course without a layer gets one, of the typed length.
    const TWallPanel* panel = Panel();
    const bool adds = panel && std::none_of(panel->Layers().begin(), panel->Layers().end(),
                                            [item](const auto& layer) { return layer->Course() == item; });
    // The typed length is checked only when a layer will be added; otherwise 0 is passed, and a
    // refused length stops here.
    const std::optional<double> width = adds ? EnteredWidth() : std::optional<double>(0.0);
    if (!width) return;
    Run([this, item, width](TDesignController& c) {
        // The product index is read when the command runs.
        c.CrossItemDoubleClick(item, FReinCombo->currentIndex(), *width);
    });
}

std::optional<double> TDesignFrame::EnteredWidth() {
    const std::optional<double> width = ReadControlMeasure(FWidth, mcmeter);
    // A length no layer can have is refused, never raised to the least one
    // the layout takes.
    std::optional<std::string> refusal = InvalidNumberText("Reinforce. Length");
    // An unreadable field keeps the invalid-number text; a readable one is checked against the
    // design.length range, and with no refusal the length is returned.
    if (width) refusal = InputRefusal("design.length", *width);
    if (!refusal) return width;
    TMessage m;
    m.Beep = TBeep::Warning;
    m.Text = *refusal;
    ShowMessage(m);
    // Focus returns to the field with its text selected, ready to retype.
    FWidth->setFocus(Qt::OtherFocusReason);
    FWidth->selectAll();
    return std::nullopt;
}

// Commands need a controller and no busy progress run; the hourglass ends before SyncSelection
// copies whatever the command changed.
void TDesignFrame::Run(const std::function<void(TDesignController&)>& command) {
    if (!FController || ProgressBusy()) return;
    TCommandScope scope;
    {
        THourglass hourglass;
        // The lambda captures this same controller by reference for the call.
        TDesignController& controller = *FController;
        controller.Command([&] { command(controller); });
    }
    SyncSelection();
}

int TDesignFrame::Bias() const { return FBias->value(); }

void TDesignFrame::AddReinButtonClick() {
    const std::optional<double> width = EnteredWidth();
    if (!width) return;
    Run([this, width](TDesignController& c) { c.AddReinforcement(FReinCombo->currentIndex(), *width); });
}

void TDesignFrame::RemoveButtonClick() {
    Run([](TDesignController& c) { c.RemoveReinforcement(); });
}

void TDesignFrame::EditGridButtonClick(bool lengthButton) {
    const std::optional<double> width = EnteredWidth();
    if (!width) return;
    Run([this, lengthButton, width](TDesignController& c) {
        c.EditGrid(lengthButton, FReinCombo->currentIndex(), *width);
    });
}

void TDesignFrame::GenerateButtonClick() {
    Run([this](TDesignController& c) { c.Generate(TDesignSender::Button, Bias()); });
}

// A sender that is no action, null included, counts as a key; an action in the cross or elevation
// pop-up names that menu, and any other action counts as EditMenu.
TDesignSender TDesignFrame::SenderOf(QObject* sender) const {
    auto* action = qobject_cast<QAction*>(sender);
    if (!action) return TDesignSender::Key;
    if (FCrossPopup->actions().contains(action)) return TDesignSender::CrossMenu;
    if (FPopup->actions().contains(action)) return TDesignSender::ElevationMenu;
    return TDesignSender::EditMenu;
}

// Analysis keys go to the analysis view untouched; every other code runs as a controller key with
// its sender, the bias, whether the panel list has focus and the uniform box's state.
void TDesignFrame::ShortcutCommand(int code, QObject* sender) {
    if (!FController || ProgressBusy()) return;
    if (IsDesignAnalysisKey(code)) {
        if (AnalysisKey) AnalysisKey(code);
        return;
    }
    const TDesignSender from = SenderOf(sender);
    const bool listFocused = FPanelList->hasFocus();
    Run([&](TDesignController& c) { c.Key(code, from, Bias(), listFocused, FUniform->isChecked()); });
}

} // namespace kelto::ui
