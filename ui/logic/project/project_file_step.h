#pragma once
// The two steps that touch a project file, as the main window and the
// project page need them. The program binds the project-file writer and
// loader here; while nothing is bound, Save As and the revision copy are
// unavailable and the backup copy writes nothing.

#include <memory>
#include <string>

namespace kelto {
class TProject;
}

namespace kelto::ui {

class IProjectFileStep {
public:
    virtual ~IProjectFileStep() = default;
    // Writes the open project (root "KeltoProject", its active revision) to
    // path, replacing the file. Raises on a failed write.
    virtual void WriteProject(TProject& project, const std::string& path) = 0;
    // Loads the file as a new revision of the stored project and returns
    // the stored project, ready to be opened.
    virtual std::unique_ptr<TProject> LoadAsRevision(TProject& project, const std::string& path) = 0;
};

} // namespace kelto::ui
