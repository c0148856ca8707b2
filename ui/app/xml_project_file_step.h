#pragma once
// The project file bound to the main window's file steps: Save As, the
// backup copy and the revision copy write and read ".klt" files.

#include "ui/logic/project/project_file_step.h"

namespace kelto::ui {

class TXmlProjectFileStep : public IProjectFileStep {
public:
    void WriteProject(TProject& project, const std::string& path) override;
    std::unique_ptr<TProject> LoadAsRevision(TProject& project, const std::string& path) override;
};

} // namespace kelto::ui
