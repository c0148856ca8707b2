// The main window's project and wall commands: opening and creating
// projects, the backup copy, Save As, and creating, copying, renaming,
// deleting and reordering walls.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include "domain/persistence/busy_wait.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/logging/user_folders.h"
#include "domain/srw_global_data.h"
#include "domain/support/ini_file.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"
#include "ui/dialogs/open_project/project_select_form.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/logic/open_project/project_rows.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/app/srw_main.h"
#include "ui/logic/project/project_file_step.h"
#include "ui/logic/project/project_names.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/prompt_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::ui {

namespace {

TMessage Box(TMsgKind kind, TBeep beep, std::string title, std::string text, int buttons = mbOK,
             int defaultButton = mbNone) {
    TMessage m;
    m.Kind = kind;
    m.Beep = beep;
    m.Title = std::move(title);
    m.Text = std::move(text);
    m.Buttons = buttons;
    m.Default = defaultButton;
    return m;
}

} // namespace

void TSRWMain::RegisterProjectActions() {
    SetActionHandler("aNewProject", [this] { NewProjectClick(); });
    SetActionHandler("aOpenProject", [this] { OpenProjectClick(); });
    SetActionHandler("aLoadFrom", [this] { LoadFromClick(); });
    SetActionHandler("aNewWall", [this] { NewWallClick(); });
    SetActionHandler("aCopyWall", [this] { CopyWallClick(); });
    SetActionHandler("aRenameWall", [this] { RenameWallClick(); });
    SetActionHandler("aDeleteWall", [this] { DeleteWallClick(); });
    SetBackupHook([this] { SaveProjectBackup(); });
    ChooseProject = [this] { return TProjectSelectForm::Execute(this, CurrentProject()); };
    connect(FMenus.WallTabPopup, &QMenu::aboutToShow, this, guarded([this] { UpdatePopupItems(); }));
    connect(FMenus.MoveLeft, &QAction::triggered, this, guarded([this] { MoveWallTab(-1); }));
    connect(FMenus.MoveRight, &QAction::triggered, this, guarded([this] { MoveWallTab(1); }));
}

void TSRWMain::SetProjectFileStep(IProjectFileStep* step) {
    FProjectFileStep = step;
    if (CurrentProject()) FProjInfoFrame->DisplayProject();
    if (step)
        SetActionHandler("aSaveAs", [this] { SaveAsClick(); });
    else
        SetActionHandler("aSaveAs", nullptr);
}

void TSRWMain::ReleaseOpenProject() {
    FContentTab->SelectQuietly(0);
    ContentTabChange();
    FWallsFrame->Clear();
    FCurrentWall = nullptr;
    // Every view lets go before the objects go: a load rebuilds the
    // revisions and walls, and a replaced project is freed.
    FProjInfoFrame->InitDisplay(nullptr);
    UpdateWallTabs(nullptr);
    SRWGlobalData().SetCurrentWall(nullptr);
}

void TSRWMain::OpenProject(std::unique_ptr<TProject> project) {
    if (!project) return;
    ReleaseOpenProject();
    SRWGlobalData().SetCurrentProject(nullptr);
    FObjects.Project = std::move(project);
    LoadOpenProject();
}

void TSRWMain::ReopenProject() {
    if (!FObjects.Project) return;
    ReleaseOpenProject();
    LoadOpenProject();
}

void TSRWMain::LoadOpenProject() {
    TProject* project = FObjects.Project.get();
    const THourglass wait;
    FPanels[2]->setText("Loading Project, please wait...");
    FPanels[2]->repaint();
    FCurrentWall = nullptr;
    SRWGlobalData().SetPanelIndex(0);
    SRWGlobalData().SetCurrentProject(project);
    project->Load();
    FObjects.DataManager->LoadProjectRevision(project->ActiveRevision());
    ImperialUnits = project->Imperial();
    UpdateWallTabs(project->ActiveRevision());
    ContentTabChange();
    ShowProjectInfo();
}

void TSRWMain::NewProjectClick() {
    SaveCurrentFrame();
    if (!StoreKeptValues()) return;
    SaveProjectBackup();
    // The new project and its first revision are stored before the open
    // project is let go: refused (another program holds the database), the
    // open project stays as it was, and the box says why.
    auto project = std::make_unique<TProject>();
    try {
        const TBusyAction action("the new project can be saved");
        TTransaction transaction(*IOMgr);
        IOMgr->Save(static_cast<TLmDomain&>(*project));
        project->SetActiveRevision(project->AddRevision(1));
        project->Save();
        transaction.Commit();
    } catch (...) {
        ShowMessage(NotDoneBox("No new project was made", std::current_exception()));
        return;
    }
    OpenProject(std::move(project));
    try {
        CurrentProject()->Save();
    } catch (...) {
        ShowMessage(NotSavedBox("the new project", std::current_exception()));
    }
    ShowProjectInfo();
}

void TSRWMain::OpenProjectClick() {
    SaveCurrentFrame();
    if (!StoreKeptValues()) return;
    SaveProjectBackup();
    if (!ChooseProject) return;
    // Both reads go before the open project is let go: one refused (another
    // program holds the database) leaves it open, and the box says so.
    std::string what = "No project";
    std::unique_ptr<TProject> project;
    try {
        const std::optional<TProjectSelection> pick = ChooseProject();
        if (!pick) return;
        what = "The project \"" + pick->Name + "\"";
        project = FObjects.DataManager->QueryOne<TProject>(GuidParam("oid", pick->OID));
    } catch (...) {
        ShowMessage(NotOpenedBox(what, std::current_exception()));
        return;
    }
    if (!project) return;
    OpenProject(std::move(project));
}

void TSRWMain::LoadFromClick() {
    SaveCurrentFrame();
    if (!StoreKeptValues()) return;
    TOpenFileRequest request;
    request.Title = "Load Project From";
    request.Filters = kProjectOpenFilters;
    request.Folder = SRWGlobalData().ProjectRoot();
    request.FileName = "*.klt";
    const std::optional<std::string> path = FileDialogs().OpenFile(request);
    if (!path) return;
    TProjectLoadForm form(*path, this);
    std::unique_ptr<TProject> project = form.Execute();
    if (!project) return;
    const std::string client = project->Client();
    OpenProject(std::move(project));
    TIniFile ini(AppDataFolder() + "/config.ini");
    if (const auto note = RememberLastClient(ini, client))
        ShowMessage(Box(TMsgKind::Information, TBeep::Information, "Kelto", *note));
}

void TSRWMain::SaveProjectBackup() {
    TProject* project = CurrentProject();
    if (!project || !FProjectFileStep || !FolderExists(project->Folder())) return;
    const TRevision* rev = project->ActiveRevision();
    const std::string path =
        project->Folder() + "/" + BackupFileName(project->Client(), project->Name(), rev ? rev->Revision() : 0);
    try {
        FProjectFileStep->WriteProject(*project, path);
    } catch (const std::exception& e) {
        ShowMessage(Box(TMsgKind::Error, TBeep::None, "Kelto",
                        std::string("Unable to save to project folder, please check the path. The system returned "
                                    "error: \r\n") +
                            e.what()));
    }
}

void TSRWMain::SaveAsClick() {
    SaveCurrentFrame();
    TProject* project = CurrentProject();
    if (!project || !FProjectFileStep) return;
    // Taken after the save above, which moved the revision's date forward.
    const TRevision* rev = project->ActiveRevision();
    TSaveFileRequest request;
    request.Title = "Save As";
    request.Filters = kProjectSaveFilter;
    request.Folder = FolderExists(project->Folder()) ? project->Folder() : SRWGlobalData().ProjectRoot();
    request.FileName =
        SaveAsFileName(project->Client(), project->Name(), rev ? rev->Revision() : 0, rev ? rev->ModifyDate() : 0);
    request.DefaultSuffix = "klt";
    request.PromptOverwrite = true;
    const std::optional<std::string> path = FileDialogs().SaveFile(request);
    if (!path) return;
    FProjectFileStep->WriteProject(*project, *path);
}

void TSRWMain::SaveBeforeOutput() {
    SaveCurrentFrame();
    TProject* project = CurrentProject();
    if (!project) return;
    FProjInfoFrame->Save(project);
    if (FContentTab->currentIndex() > 0) FWallsFrame->Save(FCurrentWall);
}

bool TSRWMain::CanCreateWall() {
    TProject* project = CurrentProject();
    if (!project) return false;
    if (project->Client().empty() || project->Name().empty()) {
        ShowMessage(Box(TMsgKind::Information, TBeep::None, "Kelto", "Please select client and project names"));
        return false;
    }
    if (!project->Standard()) {
        ShowMessage(Box(TMsgKind::Information, TBeep::Information, "Creating Wall",
                        "Please select a methodology Standard first"));
        return false;
    }
    // Before the name is asked: New Wall and Copy Wall add to the revision.
    const TRevision* rev = project->ActiveRevision();
    if (rev && !rev->RoomForWall()) {
        ShowMessage(Box(TMsgKind::Information, TBeep::Information, "Creating Wall", TooManyWallsText()));
        return false;
    }
    return true;
}

bool TSRWMain::AskWallName(std::string& name) {
    std::string shown = name;
    for (;;) {
        const std::optional<std::string> answer = Prompts().AskText("New Wall", "Enter a name for this wall", shown);
        if (!answer) return false;
        if (ValidWallName(*answer)) {
            name = *answer;
            return true;
        }
        if (!answer->empty()) ShowMessage(Box(TMsgKind::Warning, TBeep::Warning, "Kelto", InvalidWallNameText()));
        shown = *answer;
    }
}

bool TSRWMain::StoreNewWall(TRevision& rev, const std::string& name, TWall* copyOf) {
    try {
        // The wall and what it is given at once (criteria, soils, or the
        // copied wall's inputs) are one store: a failure leaves no wall in
        // memory that is not stored.
        if (copyOf)
            rev.AddWallCopy(name, *copyOf);
        else
            StoreOrReload(
                *IOMgr, [&] { rev.AddWall(name)->Save(); }, rev);
        return true;
    } catch (const TKeltoWarning&) {
        throw;
    } catch (...) {
        ShowMessage(NotSavedBox("the new wall \"" + name + "\"", std::current_exception()));
        return false;
    }
}

void TSRWMain::NewWallClick() {
    // The tabs are rebuilt below: what the visible page holds is stored
    // first, and the names it holds count for the check.
    if (!SaveCurrentFrame()) return;
    if (!CanCreateWall()) return;
    std::string name;
    if (!AskWallName(name)) return;
    TRevision* rev = CurrentProject()->ActiveRevision();
    if (!StoreNewWall(*rev, name, nullptr)) return;
    FContentTab->SelectQuietly(0);
    FWallsFrame->TabControl()->SelectQuietly(0);
    FCurrentWall = nullptr;
    ContentTabChange();
    UpdateWallTabs(rev);
}

void TSRWMain::CopyWallClick() {
    // The tabs are rebuilt below: what the visible page holds is stored
    // first, and the names it holds count for the check.
    if (!SaveCurrentFrame()) return;
    if (!CanCreateWall()) return;
    std::string name;
    if (!AskWallName(name)) return;
    FContentTab->SelectQuietly(0);
    FWallsFrame->TabControl()->SelectQuietly(0);
    FCurrentWall = nullptr;
    TRevision* rev = CurrentProject()->ActiveRevision();
    // The tabs are shown again whether or not the copy was stored.
    StoreNewWall(*rev, name, rev->Walls().First());
    ContentTabChange();
    UpdateWallTabs(rev);
}

void TSRWMain::RenameWallClick() {
    TWall* wall = FCurrentWall;
    if (!CurrentProject() || !wall) return;
    std::string name = wall->Title();
    if (!AskWallName(name)) return;
    wall->SetTitle(name);
    try {
        // Stored at once: some pages do not save the wall row when left.
        wall->Save();
    } catch (...) {
        // The wall was read back and keeps its stored name.
        ShowMessage(NotSavedBox("the wall's name", std::current_exception()));
        return;
    }
    FContentTab->setTabText(FContentTab->currentIndex(), QString::fromStdString(name));
}

void TSRWMain::DeleteWallClick() {
    TProject* project = CurrentProject();
    TWall* wall = FCurrentWall;
    if (!project || !wall) return;
    TRevision* rev = project->ActiveRevision();
    if (rev->Walls().size() == 1) {
        ShowMessage(Box(TMsgKind::Warning, TBeep::Warning, "Delete Wall", "Cannot delete only wall"));
        return;
    }
    if (ShowMessage(Box(TMsgKind::Question, TBeep::Question, "Delete Wall",
                        "Deleting wall " + wall->Title() + ". Are you sure (cannot be undone)?", mbYes | mbNo, mbNo)) !=
        mbYes)
        return;
    // The wall's page is saved while the wall is still whole; nothing is
    // written for it after its rows are gone.
    FContentTab->SelectQuietly(0);
    ContentTabChange();
    try {
        // The rows go in one transaction; a failure keeps the wall whole.
        wall->DeleteWithChildren();
    } catch (const TKeltoWarning&) {
        throw;
    } catch (...) {
        ShowMessage(NotDeletedBox("the wall \"" + wall->Title() + "\"", std::current_exception()));
        UpdateWallTabs(rev);
        return;
    }
    rev->Walls().Remove(wall);
    UpdateWallTabs(rev);
}

void TSRWMain::UpdatePopupItems() {
    const int index = FContentTab->currentIndex();
    FMenus.MoveLeft->setEnabled(index > 1);
    FMenus.MoveRight->setEnabled(index > 0 && index < FContentTab->count() - 1);
}

void TSRWMain::MoveWallTab(int step) {
    TProject* project = CurrentProject();
    if (!project) return;
    TRevision* rev = project->ActiveRevision();
    const int from = FContentTab->currentIndex();
    const int to = from + step;
    if (from < 1 || to < 1 || to >= FContentTab->count()) return;
    {
        const QSignalBlocker blocker(FContentTab);
        FContentTab->moveTab(from, to);
        FContentTab->SelectQuietly(to);
    }
    try {
        rev->MoveWall(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - 1));
    } catch (...) {
        // The walls are in their stored order again: the tab goes back too.
        const QSignalBlocker blocker(FContentTab);
        FContentTab->moveTab(to, from);
        FContentTab->SelectQuietly(from);
        ShowMessage(NotSavedBox("the order of the walls", std::current_exception()));
        return;
    }
    if (FCurrentWall)
        FPanels[2]->setText(QString("Editing Wall %1 %2").arg(to).arg(QString::fromStdString(FCurrentWall->Title())));
}

} // namespace kelto::ui
