/*
 * Holds the main window's commands as one fixed table and answers what the window asks of it: the
 * whole list, one entry by name, whether an entry is enabled, the project caption, and a
 * status-panel colour. The table is a static array that lives as long as the program, so the span
 * and pointers handed out stay valid. ActionEnabled combines an entry's Rule with a handler flag
 * and a TActionState that the caller supplies. Nothing here keeps state between calls.
 */
#include "ui/logic/main_action_table.h"

#include <array>

namespace kelto::ui {

namespace {

using R = TActionRule;

// The size 26 must match the number of entries, and adding more without raising it fails to
// compile. Names must be unique because FindMainAction returns the first match. Only aTerms and
// aSaveTemplate are hidden, and only aCopyWall is checkable.
const std::array<TActionSpec, 26> kActions{{
    {"aNewProject", "&New Project", "Ctrl+N", R::Always, false, false},
    {"aOpenProject", "&Open Project ...", "Ctrl+O", R::Always, false, false},
    {"aSaveAs", "&Save As ...", "Ctrl+S", R::NeedsProject, false, false},
    {"aLoadFrom", "&Load Project From ...", "Ctrl+L", R::Always, false, false},
    {"aDeleteProject", "Delete Project", "", R::NeedsProject, false, false},
    {"aExit", "E&xit", "", R::Always, false, false},
    {"aEditSoils", "&Soils", "", R::Always, false, false},
    {"aEditStones", "SRW &Units", "", R::Always, false, false},
    {"aReinforcements", "&Reinforcements", "", R::Always, false, false},
    {"aConnections", "&Connection Properties", "", R::Always, false, false},
    {"aCriteria", "Criteria &Maintenance", "", R::Always, false, false},
    {"aOptions", "&Options", "", R::Always, false, false},
    {"aAbout", "&About ...", "", R::Always, false, false},
    {"aHistory", "Version History...", "", R::Always, false, false},
    {"aTerms", "Terms && Conditions ...", "", R::Always, true, false},
    {"aHelpAction", "Help Contents", "F1", R::Always, false, false},
    {"aReport", "&PDF Report ...", "Ctrl+P", R::NeedsProject, false, false},
    {"aExportAutoCad", "Export to &AutoCad ...", "", R::NeedsProject, false, false},
    {"aExportGSlope", "Export to &GSlope ...", "", R::NeedsProject, false, false},
    {"aExportRessa", "Export to &ReSSA ...", "", R::NeedsProject, false, false},
    {"aBDF", "&Import Block Definition File", "", R::Always, false, false},
    {"aSaveTemplate", "Save Template", "", R::NeedsProject, true, false},
    {"aNewWall", "New Wall", "", R::NeedsProject, false, false},
    {"aRenameWall", "Rename Wall", "", R::WallCurrent, false, false},
    {"aDeleteWall", "Delete Wall", "", R::WallCurrent, false, false},
    {"aCopyWall", "Copy SRW, Reinforcements, and Site Conditions from First wall", "", R::RevisionHasWall, false, true},
}};

} // namespace

// The span views the static array, so it never dangles and nothing is copied.
std::span<const TActionSpec> MainActionTable() { return kActions; }

const TActionSpec* FindMainAction(const std::string& name) {
    // This is a linear, exact, case-sensitive comparison of the std::string against each Name, so
    // "anewproject" finds nothing and gives null.
    for (const TActionSpec& spec : kActions)
        if (name == spec.Name) return &spec;
    return nullptr;
}

bool ActionEnabled(TActionRule rule, bool hasHandler, const TActionState& state) {
    // Without a handler the action is disabled whatever its rule, even Always.
    if (!hasHandler) return false;
    switch (rule) {
    case R::Always: return true;
    case R::NeedsProject: return state.HasProject;
    // The wall rules also need a project, so WallCurrent left true while HasProject is false still
    // disables the action.
    case R::WallCurrent: return state.HasProject && state.WallCurrent;
    case R::RevisionHasWall: return state.HasProject && state.RevisionHasWall;
    }
    // This is reached only for a value outside the four enumerators, and such a value disables.
    return false;
}

// For example, (3, "North", 2) gives "Project 3: North [Rev. 2] -  Kelto Wall Designer", with two
// blanks after the dash because MainTitle starts with one.
std::string ProjectCaption(int number, const std::string& name, int revision) {
    // A new project has no name yet: one blank, not two, before the revision.
    return "Project " + std::to_string(number) + ": " + (name.empty() ? "" : name + " ") + "[Rev. " +
           std::to_string(revision) + "] - " + MainTitle;
}

// The code is matched exactly and case-sensitively against four entries, and the stored value has
// its red and blue bytes swapped.
int StandardPanelColour(const std::string& code) {
    struct TEntry {
        const char* Code;
        unsigned ColorRef; // 0x00BBGGRR
    };
    static constexpr TEntry kColours[] = {
        {"AASHTO", 0xC0DCC0}, {"NCMA3", 0xF0CAA6}, {"BS8006", 0xB3DEF5}, {"AS4678", 0xE1E4FF}};
    for (const TEntry& e : kColours)
        if (code == e.Code) {
            // For example, 0x00332211 gives r 0x11, g 0x22 and b 0x33, so the result is 0x112233.
            const unsigned r = e.ColorRef & 0xFF, g = (e.ColorRef >> 8) & 0xFF, b = (e.ColorRef >> 16) & 0xFF;
            return static_cast<int>((r << 16) | (g << 8) | b);
        }
    // No real colour can equal -1, because every result fits in 0xFFFFFF.
    return -1;
}

} // namespace kelto::ui
