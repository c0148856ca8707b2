/*
 * Builds the main window's menus, status panels and content area, then in a guarded block creates
 * the data, engine and reinforcement managers and the global data, publishing the engine manager
 * and global data through process-wide pointers. Menu actions fire through FHandlers, which
 * SetActionHandler fills; UpdateActions recomputes enabling from a rule table, batched to one run
 * per event-loop turn. Content tab 0 is the project page and tab n is wall n-1 of the active
 * revision. Pages are freed before the managers, and a close can be refused at each of its steps.
 */
#include "ui/app/srw_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "analysis/analysis_engine_manager.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/catalogue/standard.h"
#include "domain/srw_global_data.h"
#include "domain/support/vers_info.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/panelize/panelize.h"
#include "engines/panelize/undalith_panelize.h"
#include "engines/panelize/welvane_panelize.h"
#include "engines/stability/stability_searches.h"
#include "ui/support/error_policy.h"
#include "ui/app/frame_fit.h"
#include "ui/app/key_router.h"
#include "ui/support/pictures.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/pages/page_registry.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/app/library_actions.h"
#include "ui/dialogs/save_template/template_form.h"
#include "ui/logic/exception_report.h"
#include "ui/logic/main_action_table.h"
#include "ui/logic/wall_pages/kept_on_close.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::ui {

namespace {
// This is the client-area size the fit aims for; FitToScreen adds the menu bar's height to
// kClientHeight.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;
} // namespace

TSRWMain::TSRWMain(TStartupObjects& objects, TDataManagerOptions dataOptions) : FObjects(objects) {
    setObjectName("SRWMain");
    // The window owns this object and registers it globally; the destructor unregisters it before
    // member destruction frees it.
    FLockWait = std::make_unique<TLockWaitStatus>();
    SetLockWaitDisplay(FLockWait.get());
    FMenus = BuildMainMenus(this, menuBar());
    // Adding each action to the window keeps its shortcut live while its menu is closed. The
    // handler is looked up when the action fires, so handlers set or removed later take effect
    // without reconnecting, and an action with no handler does nothing.
    for (const auto& [name, action] : FMenus.Actions) {
        addAction(action);
        connect(action, &QAction::triggered, this, guarded([this, action = action] {
                    const auto it = FHandlers.find(action);
                    if (it != FHandlers.end() && it->second) it->second();
                }));
    }
    // Enabling is recomputed at once before any menu opens, in addition to the scheduled pass, so
    // an opened menu never shows stale states.
    for (QMenu* menu : {FMenus.File, FMenus.Walls, FMenus.Edit, FMenus.Settings, FMenus.Help, FMenus.WallTabPopup})
        connect(menu, &QMenu::aboutToShow, this, guarded([this] { UpdateActions(); }));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FContentTab = new TVetoTabBar(central);
    FContentTab->setObjectName("ContentTab");
    FContentTab->setExpanding(false);
    FContentTab->addTab("Project");
    // The tab bar stays hidden until the first ContentTabChange shows it.
    FContentTab->hide();
    FContentTab->setContextMenuPolicy(Qt::CustomContextMenu);
    FMainPanel = new QStackedWidget(central);
    FMainPanel->setObjectName("MainPanel");
    // The logo is the stacked panel's first page and stays up until a tab change selects the
    // project page or the wall editor.
    FLogo = new QLabel(FMainPanel);
    FLogo->setObjectName("KeltoLogo");
    FLogo->setAlignment(Qt::AlignCenter);
    FMainPanel->addWidget(FLogo);
    layout->addWidget(FContentTab);
    layout->addWidget(FMainPanel, 1);
    setCentralWidget(central);

    // Panels 0 (version) and 1 (standard) get fixed widths of 150 and 400; panel 2, the editing
    // status, takes the rest of the width with stretch 1.
    static constexpr int kPanelWidths[] = {150, 400};
    for (int i = 0; i < 3; ++i) {
        FPanels[i] = new QLabel(this);
        FPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        if (i < 2) {
            FPanels[i]->setFixedWidth(kPanelWidths[i]);
            statusBar()->addWidget(FPanels[i]);
        } else {
            statusBar()->addWidget(FPanels[i], 1);
        }
    }
    // This placeholder stays if reading the version throws at the start of BuildManagers.
    FPanels[0]->setText("Version");

    // A failure here leaves no pages and no handlers built. The constructor returns early with
    // FStartupFailed set, so callers check StartupFailed before using the window.
    try {
        BuildManagers(std::move(dataOptions));
    } catch (const std::exception& e) {
        ShowMessage(StartupFailureBox(e.what()));
        FStartupFailed = true;
        return;
    }
    BuildPages();
    SetActionHandler("aExit", [this] { close(); });
    SetActionHandler("aExportGSlope", [this] {
        // Each output command saves the visible page first, so its dialog works on current data.
        SaveBeforeOutput();
        ShowSlopeExport(this, GSlopeExportKind());
    });
    SetActionHandler("aExportRessa", [this] {
        SaveBeforeOutput();
        ShowSlopeExport(this, RessaExportKind());
    });
    SetActionHandler("aExportAutoCad", [this] {
        SaveBeforeOutput();
        ShowDxfExport(this);
    });
    SetActionHandler("aReport", [this] {
        SaveBeforeOutput();
        ShowReportOptions(this);
    });
    RegisterProjectActions();
    RegisterLibraryActions(*this);
    SetActionHandler("aSaveTemplate", [] { TTemplateForm::Execute(TTemplateForm::SaveMode); });
}

void TSRWMain::BuildManagers(TDataManagerOptions dataOptions) {
    {
        // The scope limits the version object to reading the file version.
        const TVersionInfo version;
        FPanels[0]->setText(QString::fromStdString("Version: " + version.FileVersion()));
    }
    // The data manager goes into the caller's startup objects, not into this window, so it
    // outlives the window.
    FObjects.DataManager = std::make_unique<TDataManager>(std::move(dataOptions));
    FEngineManager = MakeEngineManager();
    // The engine manager is published globally before the reinforcement manager and the global
    // data are built from it.
    GEngineManager = FEngineManager.get();
    FReinforceManager = std::make_unique<TReinforceManager>(*FEngineManager);
    FGlobalData = std::make_unique<TSRWGlobalData>(FEngineManager->HasEnginePredicate(), StandardPanelizerFactory());
    FGlobalData->SetPrecastPanelizerFactories(WelvanePanelizerFactory(), UndalithPanelizerFactory());
    // If Load throws, the global is already set; the destructor's identity check clears it later.
    SetSRWGlobalData(FGlobalData.get());
    FGlobalData->Load();
}

void TSRWMain::BuildPages() {
    FProjInfoFrame = new TProjInfoFrame(this, FMainPanel);
    // When WallPageFactory is set, it replaces MakeWallPage as the source of wall pages.
    FWallsFrame =
        new TWallsFrame(FMainPanel, WallPageFactory ? WallPageFactory : TWallsFrame::TPageFactory(MakeWallPage));
    // The walls frame empties the Edit menu through this window; it does not hold the menu itself.
    FWallsFrame->ClearEditMenu = [this] { SetEditMenu(nullptr); };
    FMainPanel->addWidget(FProjInfoFrame);
    FMainPanel->addWidget(FWallsFrame);
    // The tab bar asks this before changing tabs, and the answer is SaveCurrentFrame's result for
    // the page being left.
    FContentTab->CanChange = [this](int) { return SaveCurrentFrame(); };
    connect(FContentTab, &QTabBar::currentChanged, this, guarded([this](int) { ContentTabChange(); }));
    // The router is installed on the whole application, so keys reach it whichever widget has
    // focus.
    qApp->installEventFilter(new TKeyRouter(*this));
    // A right-click on the tab bar opens the wall-tab pop-up at the click point, mapped from
    // tab-bar to screen coordinates.
    connect(FContentTab, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FMenus.WallTabPopup->popup(FContentTab->mapToGlobal(pos)); }));
}

TSRWMain::~TSRWMain() {
    // Unregistering comes first, before member destruction frees FLockWait.
    SetLockWaitDisplay(nullptr);
    // Explicit order: the pages use the managers, which member order would
    // free first.
    delete FProjInfoFrame;
    FProjInfoFrame = nullptr;
    delete FWallsFrame;
    FWallsFrame = nullptr;
    if (FGlobalData) {
        // The global is cleared only while it still names this window's data, so a registration
        // made elsewhere is left in place.
        if (HasSRWGlobalData() && &SRWGlobalData() == FGlobalData.get()) SetSRWGlobalData(nullptr);
        FGlobalData.reset();
    }
    // The engine manager gets the same identity check as the global data.
    if (GEngineManager == FEngineManager.get()) GEngineManager = nullptr;
    FEngineManager.reset();
    FReinforceManager.reset();
}

// An exception is reported and skips the rest of the block; enabling is then scheduled and false
// is returned, so start-up goes on. Only a true update check returns early, and it skips the
// scheduled enabling.
bool TSRWMain::FirstDisplay() {
    try {
        setWindowTitle(MainTitle);
        FitToScreen();
        FContentTab->SelectQuietly(0);
        FLogo->setPixmap(LoadProgramPicture("images/mainkelto.png"));
        // The logo, not the project page, is shown even though tab 0 is selected.
        FMainPanel->setCurrentWidget(FLogo);
        if (StartupUpdateCheck && StartupUpdateCheck()) return true;
    } catch (...) {
        HandleAppException(std::current_exception());
    }
    ScheduleUpdateActions();
    return false;
}

// This is false before BuildPages has run, while FWallsFrame is still null.
bool TSRWMain::WallEditorShown() const { return FWallsFrame && FMainPanel->currentWidget() == FWallsFrame; }

// Returns null while no global data is registered, for example before BuildManagers reaches
// SetSRWGlobalData.
TProject* TSRWMain::CurrentProject() const { return HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr; }

void TSRWMain::SetPanelColour(int rgb) {
    QPalette palette = FPanels[1]->palette();
    // rgb is read as a QRgb, 0xAARRGGBB. For example, 0x00FF00 gives green; QColor::fromRgb
    // ignores the alpha byte and uses 255.
    palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(rgb)));
    FPanels[1]->setPalette(palette);
}

void TSRWMain::ShowProjectInfo() {
    TProject* project = CurrentProject();
    TStandard* standard = project ? project->Standard() : nullptr;
    if (project) {
        const TRevision* rev = project->ActiveRevision();
        // The title is built from the project number, the name and the active revision's number,
        // with 0 when there is no active revision.
        setWindowTitle(
            QString::fromStdString(ProjectCaption(project->Number(), project->Name(), rev ? rev->Revision() : 0)));
    } else {
        setWindowTitle(MainTitle);
    }
    if (standard) {
        FPanels[1]->setText(QString::fromStdString(standard->Description()));
        // A code without a colour keeps the one the panel had.
        if (const int rgb = StandardPanelColour(standard->Code()); rgb >= 0) SetPanelColour(rgb);
        // autoFillBackground makes the palette's Window colour visible; without a standard it is
        // turned off, so the panel is not filled.
        FPanels[1]->setAutoFillBackground(true);
    } else {
        FPanels[1]->clear();
        FPanels[1]->setAutoFillBackground(false);
    }
    FPanels[1]->update();
}

void TSRWMain::SetEditMenu(QMenu* menu) {
    // clear deletes the copies made for the previous page, since the menu owns them, and their
    // connections go with them.
    FMenus.Edit->clear();
    if (!menu) return;
    for (QAction* source : menu->actions()) {
        if (source->isSeparator()) {
            FMenus.Edit->addSeparator();
            continue;
        }
        // The copy is the live window shortcut; the page's own item shows
        // its keys but fires only while its menu is open, as two live
        // actions with one key sequence would fire neither.
        source->setShortcutContext(Qt::WidgetShortcut);
        QAction* copy = FMenus.Edit->addAction(source->text());
        copy->setShortcut(source->shortcut());
        // QPointer tracks the page's action, so triggering the copy after that action is destroyed
        // does nothing.
        QPointer<QAction> target(source);
        connect(copy, &QAction::triggered, this, guarded([target] {
                    if (target) target->trigger();
                }));
    }
}

// Index 0, or -1 when no tab is current, means the project page; any other index saves the wall
// being edited.
bool TSRWMain::SaveCurrentFrame() {
    TProject* project = CurrentProject();
    if (!project) return true;
    if (FContentTab->currentIndex() <= 0) return FProjInfoFrame->Save(project);
    return FWallsFrame->Save(FCurrentWall);
}

void TSRWMain::UpdateWallTabs(TRevision* rev) {
    const int selected = FContentTab->currentIndex();
    // Signals are blocked while the tabs are rebuilt, so removing and adding tabs does not fire
    // currentChanged, and so ContentTabChange, for each intermediate index. Tab 0, the project
    // tab, is kept and every later tab is removed.
    const QSignalBlocker blocker(FContentTab);
    while (FContentTab->count() > 1) FContentTab->removeTab(FContentTab->count() - 1);
    if (rev)
        for (const auto& wall : rev->Walls()) FContentTab->addTab(QString::fromStdString(wall->Title()));
    // The previous index is kept while it still exists; otherwise the first wall tab is chosen.
    // For example, with tab 3 selected and two walls left (count 3), index 1 is selected.
    FContentTab->setCurrentIndex(selected < FContentTab->count() ? selected : 1);
    ScheduleUpdateActions();
}

void TSRWMain::ContentTabChange() {
    FContentTab->show();
    TProject* project = CurrentProject();
    TRevision* rev = project ? project->ActiveRevision() : nullptr;
    const int index = FContentTab->currentIndex();
    // Going to the project tab saves the wall being left and clears the editor before the project
    // page is filled.
    if (index == 0) {
        FWallsFrame->Save(FCurrentWall);
        FWallsFrame->Clear();
        FCurrentWall = nullptr;
        FProjInfoFrame->InitDisplay(project);
        FPanels[2]->clear();
        FMainPanel->setCurrentWidget(FProjInfoFrame);
    } else if (rev && index >= 1 && index <= static_cast<int>(rev->Walls().size())) {
        // Tab n shows wall n-1 of the active revision: index 2 selects Walls()[1], and the status
        // reads "Editing Wall 2 <title>". An index past the wall list, or no revision, changes no
        // page but still schedules enabling.
        TWall* wall = rev->Walls()[static_cast<std::size_t>(index - 1)];
        FCurrentWall = wall;
        FWallsFrame->InitDisplay(wall);
        FPanels[2]->setText(QString("Editing Wall %1 %2").arg(index).arg(QString::fromStdString(wall->Title())));
        FMainPanel->setCurrentWidget(FWallsFrame);
    }
    ScheduleUpdateActions();
}

void TSRWMain::SetActionHandler(const std::string& name, std::function<void()> handler) {
    QAction* action = Action(name);
    // An unknown name throws, so a misspelled action name fails when the handler is set rather
    // than the action silently never firing.
    if (!action) throw std::logic_error("no action " + name);
    // An empty handler removes the entry, so UpdateActions sees the action as having no handler.
    if (handler)
        FHandlers[action] = std::move(handler);
    else
        FHandlers.erase(action);
    ScheduleUpdateActions();
}

QAction* TSRWMain::Action(const std::string& name) const {
    const auto it = FMenus.Actions.find(name);
    return it == FMenus.Actions.end() ? nullptr : it->second;
}

void TSRWMain::ScheduleUpdateActions() {
    // Further requests before the timer fires are merged into the one pending run.
    if (FUpdatePending) return;
    FUpdatePending = true;
    // A zero-delay single shot runs on the next event-loop pass. With this window as its context,
    // it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { UpdateActions(); });
}

void TSRWMain::UpdateActions() {
    // The flag is cleared first, so a request made during this run schedules another one.
    FUpdatePending = false;
    TActionState state;
    TProject* project = CurrentProject();
    state.HasProject = project != nullptr;
    state.WallCurrent = FCurrentWall != nullptr;
    state.RevisionHasWall = project && project->ActiveRevision() && !project->ActiveRevision()->Walls().empty();
    for (const TActionSpec& spec : MainActionTable()) {
        QAction* action = Action(spec.Name);
        // Each rule is judged with whether the action has a handler and with the project, wall and
        // revision state gathered above.
        const bool enabled = ActionEnabled(spec.Rule, FHandlers.count(action) > 0, state);
        action->setEnabled(enabled);
        // A checkable action that becomes disabled is also unchecked, so no disabled mode stays
        // on.
        if (spec.Checkable && !enabled) action->setChecked(false);
    }
}

void TSRWMain::FitToScreen() {
    // The fit is created on the first call and reused. The lambda reads the menu bar's size hint
    // when it is called, so a 24-pixel menu bar gives a target of 1024 x 792.
    if (!FFit)
        FFit = new TFrameFit(*this,
                             [this] { return QSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height()); });
    FFit->Fit();
}

bool TSRWMain::StoreKeptValues() {
    // Any question this raises is asked through the message service, and the answer decides
    // whether the project may close.
    return StoreKeptBeforeClose([](const TMessage& box) { return ShowMessage(box); });
}

void TSRWMain::closeEvent(QCloseEvent* event) {
    try {
        // The close passes through three steps in order, each able to refuse it: saving the shown
        // page (only by throwing), storing kept values, then the backup hook.
        SaveCurrentFrame();
    } catch (...) {
        event->ignore();
        HandleAppException(std::current_exception());
        return;
    }
    if (!StoreKeptValues()) {
        event->ignore();
        return;
    }
    if (FBackupHook) {
        try {
            FBackupHook();
        } catch (...) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace kelto::ui
