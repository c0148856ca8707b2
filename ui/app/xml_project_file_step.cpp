#include "ui/app/xml_project_file_step.h"

#include "domain/project/project.h"
#include "exchange/xml/kelto_xml.h"

namespace kelto::ui {

void TXmlProjectFileStep::WriteProject(TProject& project, const std::string& path) {
    TKeltoXML xml;
    xml.SaveProject(project);
    xml.Save(path);
}

std::unique_ptr<TProject> TXmlProjectFileStep::LoadAsRevision(TProject&, const std::string& path) {
    // The file names its project by identifier: the loader adds the
    // revision to that stored project, or refuses and stores nothing.
    return TKeltoXML().LoadProject(path, true);
}

} // namespace kelto::ui
