#pragma once
// The main window: builds the process-wide managers in a guarded block,
// shows the project page or the wall editor under the content tabs, enables
// the actions by their rules and closes in an orderly way.

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "domain/database_manager.h"
#include "domain/srw_global_data.h"
#include "ui/app/main_menus.h"
#include "ui/support/main_window_host.h"

class QLabel;
class QStackedWidget;

namespace kelto {
class TAnalysisEngineManager;
class TProject;
class TReinforceManager;
class TRevision;
class TSRWGlobalData;
class TWall;
} // namespace kelto

namespace kelto::ui {

class IProjectFileStep;
class TFrameFit;
class TLockWaitStatus;
class TProjInfoFrame;
class TVetoTabBar;
class TWallsFrame;

// What outlives the main window: main frees the open project and then the
// data manager after the window is gone.
struct TStartupObjects {
    std::unique_ptr<TDataManager> DataManager;
    std::unique_ptr<TProject> Project;
};

// Asked at the end of the first display; true ends the program at once.
inline std::function<bool()> StartupUpdateCheck;

class TSRWMain : public QMainWindow, public IMainWindowHost {
public:
    // Runs the guarded start-up block; on failure the error box has been
    // shown, StartupFailed() is true and nothing else is built.
    TSRWMain(TStartupObjects& objects, TDataManagerOptions dataOptions);
    ~TSRWMain() override;

    bool StartupFailed() const { return FStartupFailed; }
    // Caption, client size, the project tab and the logo, then the update
    // check; true when the program is to end now. An exception is reported
    // and skips the rest, update check included.
    bool FirstDisplay();
    // The window, frame included, within the available area of its screen:
    // the client keeps its 1024 x 768 where the screen has room, less where
    // it has not, and the frame is centred.
    void FitToScreen();

    void ShowProjectInfo() override;
    // Replaces the Edit menu by copies of menu's items (null: empties it).
    void SetEditMenu(QMenu* menu) override;
    // Saves the page shown: true without a project.
    bool SaveCurrentFrame();
    // Rebuilds the wall tabs after the project tab.
    void UpdateWallTabs(TRevision* rev) override;
    void ContentTabChange();

    // A command's handler; the action is enabled while its rule holds.
    void SetActionHandler(const std::string& name, std::function<void()> handler);
    QAction* Action(const std::string& name) const override;
    // Enabling after the current event, once however often it is asked.
    void ScheduleUpdateActions();
    void UpdateActions();

    // Run when the window closes after the page was saved; an exception
    // refuses the close without a box.
    void SetBackupHook(std::function<void()> hook) { FBackupHook = std::move(hook); }

    // Makes project the open project, which the window then owns; the one
    // open before is freed once nothing shows it any more. Null does nothing.
    void OpenProject(std::unique_ptr<TProject> project) override;
    // Opens the open project again (after its active revision changed).
    void ReopenProject() override;
    // The XML copy of the open project in its folder; nothing without a
    // folder that exists or without a bound project-file step.
    void SaveProjectBackup();
    // What the report and export actions run before their dialogs: the
    // visible page, the project page, and the wall page on a wall tab.
    void SaveBeforeOutput();
    bool CanCreateWall();
    // Asks until a valid name is entered (true) or the prompt is cancelled.
    bool AskWallName(std::string& name);
    // The project-file writer and loader (null: unbound).
    void SetProjectFileStep(IProjectFileStep* step);
    IProjectFileStep* ProjectFileStep() const override { return FProjectFileStep; }
    // The open-project dialog; replaced in tests.
    std::function<std::optional<TProjectSelection>()> ChooseProject;

    // The project and wall commands, also reached from the project page.
    void NewProjectClick();
    void OpenProjectClick();
    void LoadFromClick();
    void SaveAsClick();
    void NewWallClick() override;
    void CopyWallClick() override;
    void RenameWallClick();
    void DeleteWallClick();
    void MoveWallTab(int step);
    // The wall-tab pop-up's enabling for the selected tab.
    void UpdatePopupItems();

    TWallsFrame* WallsFrame() const { return FWallsFrame; }
    TProjInfoFrame* ProjectPage() const { return FProjInfoFrame; }
    TVetoTabBar* ContentTab() const { return FContentTab; }
    QMenu* EditMenu() const { return FMenus.Edit; }
    const TMainMenus& Menus() const { return FMenus; }
    QLabel* StatusPanel(int index) const { return FPanels[index]; }
    TWall* CurrentWall() const { return FCurrentWall; }
    // The layout engines of the program; null before the managers exist.
    TReinforceManager* ReinforceManager() const override { return FReinforceManager.get(); }
    // The wall editor is the content shown.
    bool WallEditorShown() const;
    TProject* CurrentProject() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Adds a wall of that name to the revision, a copy of copyOf's inputs
    // when given, and stores it; false, told once, when the store failed.
    bool StoreNewWall(TRevision& rev, const std::string& name, TWall* copyOf);
    void BuildManagers(TDataManagerOptions dataOptions);
    void BuildPages();
    void SetPanelColour(int rgb);
    void RegisterProjectActions();
    // Lets go of the open project everywhere it is shown, then frees it.
    void ReleaseOpenProject();
    // The loading steps after the project is owned and current.
    void LoadOpenProject();
    // Before the open project closes: stores the values kept on screen, or
    // asks; false when the user keeps the project open.
    bool StoreKeptValues();

    TStartupObjects& FObjects;
    bool FStartupFailed = false;
    std::unique_ptr<TAnalysisEngineManager> FEngineManager;
    std::unique_ptr<TReinforceManager> FReinforceManager;
    std::unique_ptr<TSRWGlobalData> FGlobalData;

    TMainMenus FMenus;
    std::map<QAction*, std::function<void()>> FHandlers;
    bool FUpdatePending = false;
    TVetoTabBar* FContentTab = nullptr;
    QStackedWidget* FMainPanel = nullptr;
    QLabel* FLogo = nullptr;
    TProjInfoFrame* FProjInfoFrame = nullptr;
    TWallsFrame* FWallsFrame = nullptr;
    QLabel* FPanels[3] = {};
    TWall* FCurrentWall = nullptr;
    std::function<void()> FBackupHook;
    IProjectFileStep* FProjectFileStep = nullptr;
    // Takes the fit again once the window is on screen and its frame known,
    // unless the size was changed since.
    TFrameFit* FFit = nullptr;
    std::unique_ptr<TLockWaitStatus> FLockWait;
};

} // namespace kelto::ui
