#pragma once
// The status a panel is shown with. A verdict the engines could not reach
// today (a value from a project file or another program outside the range
// its field takes) is no verdict: such a panel shows as not analysed, with
// the engines' words, until it is analysed again.

#include <optional>
#include <string>
#include <string_view>

namespace kelto {

class TWallPanel;

// What the engines refuse of the panel's stored inputs (RequireSoundPanel)
// under standard, an engine's Code(); nothing when they are sound.
std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel, std::string_view standard);
// The same under the standard of the panel's project; nothing for a panel
// that has no project or standard yet, which no engine has judged.
std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel);

// The panel's stored status ("PEND", "PASS", "FAIL"), or "PEND" where its
// stored inputs are refused.
std::string_view ShownPanelStatus(const TWallPanel& panel);
// What a refused panel shows in place of its results: kNotAnalyzedCaption, ": " and
// the refusal; nothing when its inputs are sound.
inline constexpr const char* kNotAnalyzedCaption = "Not analyzed";
std::optional<std::string> NotAnalyzedNote(const TWallPanel& panel);

} // namespace kelto
