#pragma once
// The corner and slip-joint entry dialog's decisions.

#include <optional>
#include <string>

namespace kelto::ui {

// The width a corner or slip joint takes unless the user types another:
// 1.5 ft.
inline constexpr double kStationEntryWidth = 0.4572;

// "Enter Corner" for type 1, "Enter Slipjoint" for type 2, else "Station Entry".
std::string StationEntryCaption(int stationType);

// The width in metres: exactly the preset when its text is untouched
// (its 2-decimal text would lose the rest), else the typed value (0 for
// text that is no number).
double StationEntryWidth(const std::string& text, const std::string& presetText);

// Why OK may not take these texts: a centreline or width that is no number
// (a blank among them), or a width below 0. Nothing when it may.
std::optional<std::string> StationEntryRefusal(const std::string& centre, const std::string& width,
                                               const std::string& presetWidth);

} // namespace kelto::ui
