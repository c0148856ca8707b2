/*
 * Describes a loaded project file for the import prompt without storing anything. GetProject
 * supplies the project and revision fields, and a file lacking either is marked invalid with the
 * loader's refusal text. A project already stored under the file's OID is also offered as the next
 * revision, numbered one past the highest stored one.
 */
#include "exchange/xml/project_load_preview.h"

#include <algorithm>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "exchange/xml/kelto_xml.h"

namespace kelto {

TProjectLoadPreview PreviewProjectFile(TKeltoXML& xml) {
    TProjectLoadPreview out;
    std::unique_ptr<TProject> prj;
    std::unique_ptr<TRevision> rev;
    xml.GetProject(prj, rev);
    if (!prj || !rev) {
        out.Prompt = "This file does not appear to be a valid file, cannot import";
        return out;
    }
    out.Valid = true;
    out.Client = prj->Client();
    out.ProjectTitle = prj->Name() + " [Rev. " + std::to_string(rev->Revision()) + "]";
    // Every valid file may be added as a new project.
    out.NewProjectEnabled = true;
    std::unique_ptr<TProject> stored = IOMgr->QueryGuid<TProject>(prj->OID());
    if (stored) {
        TObjectList<TRevision> revisions;
        TRevision::LoadList(stored.get(), revisions);
        std::int32_t highest = 0;
        for (const auto& r : revisions) highest = std::max(highest, r->Revision());
        out.NewRevisionEnabled = true;
        out.Prompt = "This project is already on file.\r\n\t- You may add it as Revision " +
                     std::to_string(highest + 1) + "\r\n\t- or as a new Project.";
    } else {
        out.Prompt = "This project is not currently on file.\r\n\t- You may add it as a new Project.";
    }
    return out;
}

} // namespace kelto
