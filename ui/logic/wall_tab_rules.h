#pragma once
// Which wall page may be opened, which page a save reaches and what each
// page does with the editor's shortcut array, by tab index.

#include <array>
#include <optional>
#include <string>

namespace kelto {
class TWall;
}

namespace kelto::ui {

inline constexpr int kWallPageCount = 10;
// The stability page exists but has no tab.
inline constexpr int kWallTabCount = 9;

inline constexpr std::array<const char*, kWallPageCount> kWallPageCaptions{
    "Design Criteria", "Wall Unit", "Reinforcement",      "Site Conditions", "Extreme Events",
    "Stations",        "Panels",    "Loading Conditions", "Design",          "ICS/Global Stability"};

inline constexpr const char* kNeedFacingUnit = "Please select a Facing Unit";
inline constexpr const char* kNeedFacingAndStations = "Facing and Stations both need to be entered before Panelizing";
inline constexpr const char* kNeedPanelsToProceed = "Wall must be panelized before proceeding to Loadings or Design";
inline constexpr const char* kNeedPanels = "Wall must be panelized first";

// The text that refuses moving to target, or nothing when the move is
// allowed. A target outside the pages is allowed; no wall refuses every
// page with a prerequisite.
std::optional<std::string> WallTabRefusal(int target, const TWall* wall);

// Pages that need panels before they show (the change step's check).
bool PageNeedsPanels(int index);
// Pages that take the wall passed to Save; the others save the wall they hold.
bool PageSavesPassedWall(int index);
// Whether the editor's Save reaches the page: pages 7 to 9 only for a
// given wall with a panel.
bool SaveReachesPage(int index, const TWall* wall);
// Pages whose keys replace the editor's shortcut array when shown.
bool PageDefinesShortcuts(int index);

bool HasPanels(const TWall* wall);

// text, followed on a line of its own by the reason the wall cannot be
// panelized when there is one (the panels page says the same).
std::string WithPanelizeRefusal(const std::string& text, const TWall* wall);

} // namespace kelto::ui
