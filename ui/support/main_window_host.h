#pragma once
// What a page asks of the window that frames it: the pages reach the main
// window only through this, so they build and test without it.

#include <memory>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace kelto {
class TProject;
class TReinforceManager;
class TRevision;
} // namespace kelto

namespace kelto::ui {

class IProjectFileStep;

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;
    virtual void ShowProjectInfo() = 0;
    // Replaces the Edit menu by copies of menu's items (null: empties it).
    virtual void SetEditMenu(QMenu* menu) = 0;
    // Rebuilds the wall tabs after the project tab.
    virtual void UpdateWallTabs(TRevision* rev) = 0;
    virtual QAction* Action(const std::string& name) const = 0;
    // Makes project the open project, which the window then owns.
    virtual void OpenProject(std::unique_ptr<TProject> project) = 0;
    // Opens the open project again (after its active revision changed).
    virtual void ReopenProject() = 0;
    // The project-file writer and loader (null: unbound).
    virtual IProjectFileStep* ProjectFileStep() const = 0;
    virtual void NewWallClick() = 0;
    virtual void CopyWallClick() = 0;
    // The layout engines of the program; null before the managers exist.
    virtual TReinforceManager* ReinforceManager() const = 0;
};

// The host of the window widget belongs to; null outside the main window.
IMainWindowHost* MainWindowHost(QWidget* widget);

} // namespace kelto::ui
