#pragma once
// The project page's decisions without widgets: what the controls show,
// how they are written back, the exit handlers, the standard change and
// the revision and folder refusals.

#include <optional>
#include <string>
#include <string_view>

namespace kelto {
class TProject;
class TRevision;
class TStandard;
} // namespace kelto

namespace kelto::ui {

// The page's editable values as the controls hold them.
struct TProjInfoFields {
    std::string Client;
    std::string Name;
    std::string Site;
    std::string Designer;
    std::string Number;
    bool Imperial = false;
    std::string Comments;
    std::string Folder;
    std::string RevisionNote;
};

std::string TrimBlanks(std::string_view text);
// The whole trimmed text as an integer; 0 when it is not one.
int ProjectNumberOf(std::string_view text);
// What the Number field says of a text that is not a whole number in the
// project number's range ("1e9", a blank, "-1"); nothing when it is one.
std::optional<std::string> ProjectNumberRefusal(std::string_view text);

// The project's values; the note is selected's (empty without one).
TProjInfoFields ReadProjInfo(const TProject& project, const TRevision* selected);
// Writes the values (client and name as typed, the folder trimmed), sets
// the display units from the project, the selected revision's note, and
// stores the project.
void WriteProjInfo(TProject& project, const TProjInfoFields& fields, TRevision* selected);

// Makes revision the active one and stores the project. Should the store
// fail, the revision stored as active is the active one in memory too.
void ActivateRevision(TProject& project, TRevision& revision);

// "<code> - <description>".
std::string StandardItemText(const TStandard& standard);
// Clears the active revision's analysis, sets and stores the standard,
// loads it and reconciles every wall's criteria with it; with
// clearDeadLoads, every dead load of the active revision's panels goes in
// the same transaction. Should the store fail, the project, its walls'
// criteria and its panels are as stored.
void ChangeProjectStandard(TProject& project, TStandard& standard, bool clearDeadLoads = false);

// The panels of the active revision that carry a dead load the checks of
// standard do not count (none where they count one). Walls whose panels
// are not in memory yet are read.
int UncountedDeadLoads(TProject& project, const TStandard& standard);
// What a change of the project's standard to standard asks when panels
// carry such a load: Yes clears them with the change, No keeps the
// project's standard.
std::string UncountedDeadLoadQuestion(int panels, const TProject& project, const TStandard& standard);

// The client's exit handler: the trimmed text becomes the client.
void ClientExit(TProject& project, std::string_view text);
// The name's exit handler: the trimmed text becomes the name; with client
// and name set and no folder yet, the folder becomes the default path,
// which is created with its parents. Returns the project's folder.
std::string NameExit(TProject& project, std::string_view text);

// Why the revision cannot be deleted, or nothing when it may be asked.
// An empty text means "do nothing" (no revision selected).
std::optional<std::string> RevisionDeleteRefusal(const TProject& project, const TRevision* selected);
inline constexpr const char* kOnlyRevision = "Cannot delete only revision.";
inline constexpr const char* kActiveRevision =
    "This is the active revision, please make another revision active first.";
inline constexpr const char* kDeleteRevisionQuestion =
    "Are you sure you want to delete this revision (it cannot be undone)?";

inline constexpr const char* kOpenFolderFailed = "Unable to open folder, please check the path";
// Creates a missing folder (one level); false when it cannot be made.
bool PrepareFolderToOpen(const std::string& folder);

} // namespace kelto::ui
