#pragma once
// The project file (".klt", root "KeltoProject"): one revision of one
// project with everything entered for its walls.

#include <memory>
#include <string>

#include "exchange/xml/io_xml.h"

namespace kelto {

class TProject;
class TRevision;

class TKeltoXML : public TIOXml {
public:
    // Largest file the loader and the preview read.
    static constexpr std::uintmax_t MaxFileBytes = 256u * 1024u * 1024u;

    explicit TKeltoXML(std::string_view rootname = "KeltoProject") : TIOXml(rootname) {
        SetFileSizeLimit(MaxFileBytes);
    }

    // Fills the document with prj and its active revision.
    void SaveProject(const TProject& prj);
    // The "Project" element under the root and its "Revision", without
    // children; either is null when absent. Touches no database.
    void GetProject(std::unique_ptr<TProject>& prj, std::unique_ptr<TRevision>& rev);
    // Reads the file at path and stores its revision as a new project, or
    // (addrevision) as the next revision of the stored project of the same
    // identifier: all of it or, on any failure, nothing.
    std::unique_ptr<TProject> LoadProject(const std::string& path, bool addrevision);

private:
    void RenewOIDs(TRevision& rev);
};

} // namespace kelto
