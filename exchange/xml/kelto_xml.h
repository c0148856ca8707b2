#pragma once
// The project file (".klt", root "KeltoProject"): one revision of one
// project with everything entered for its walls.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "exchange/xml/io_xml.h"

namespace kelto {

class TProject;
class TRevision;
class TWall;

// A column the loader keeps to 0..Max wherever a class has it. A search
// count past Max comes from an older build and is brought down to Max;
// any other value outside is refused and nothing is stored. A search count
// the searches read (Row names its row of the table of ranges, whose top is
// Max) is refused below the row's minimum too, in the row's words: no page
// a user reaches could mend it.
struct TColumnBound {
    const char* Column;
    int Max;
    bool BroughtDown;
    std::string_view Row = {};
};
std::span<const TColumnBound> ProjectFileColumnBounds();

// A list of which the loader refuses a file with more than Max members
// ("walls" of a revision, "layers" of a panel, ...); nothing is stored.
struct TCountBound {
    std::string_view What;
    std::size_t Max;
};
std::span<const TCountBound> ProjectFileCountBounds();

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
    std::unique_ptr<TProject> BuildAndStoreProject(const std::string& path, bool addrevision);
    // One wall with everything under it, read and checked in memory.
    void ReadWall(TWall& wall, pugi::xml_node wnode, const TProject& prj);
    void ReadWallCriteria(TWall& wall, pugi::xml_node wnode, const TProject& prj);
    void ReadWallUnit(TWall& wall, pugi::xml_node wnode);
    void ReadWallPanels(TWall& wall, pugi::xml_node wnode);
    // Stores prj with rev as its new revision, in one transaction.
    void StoreProject(TProject& prj, std::unique_ptr<TRevision> rev, const std::string& path, bool addrevision);
    void RenewOIDs(TRevision& rev);
};

} // namespace kelto
