#pragma once
// The main window's commands as data: caption, shortcut, enabling rule and
// visibility, so that the rules can be checked without a display.

#include <span>
#include <string>

namespace kelto::ui {

enum class TActionRule {
    Always,
    NeedsProject,
    // A wall tab is selected.
    WallCurrent,
    // The open project's active revision holds at least one wall.
    RevisionHasWall,
};

struct TActionSpec {
    const char* Name;
    const char* Caption;
    // Portable key sequence text ("Ctrl+N"); empty for none.
    const char* Shortcut;
    TActionRule Rule;
    bool Hidden;
    // Checked while enabled, unchecked whenever disabled.
    bool Checkable;
};

std::span<const TActionSpec> MainActionTable();
const TActionSpec* FindMainAction(const std::string& name);

struct TActionState {
    bool HasProject = false;
    bool WallCurrent = false;
    bool RevisionHasWall = false;
};

// An action is enabled when something handles it and its rule holds.
bool ActionEnabled(TActionRule rule, bool hasHandler, const TActionState& state);

// The window caption without a project, with its leading blank.
inline constexpr const char* MainTitle = " Kelto Wall Designer";

// "Project <number>: <name> [Rev. <revision>] - " followed by MainTitle.
std::string ProjectCaption(int number, const std::string& name, int revision);

// Background of the standard's status panel as 0xRRGGBB, decoded from the
// original COLORREF values (0x00BBGGRR); -1 for a code without a colour.
int StandardPanelColour(const std::string& code);

} // namespace kelto::ui
