#pragma once
// The status a panel is shown with. A verdict the engines could not reach
// today (a value from a project file or another program outside the range
// its field takes), or one made under other Options than those in force,
// is no verdict: such a panel shows as not analysed, with words saying
// why, until it is analysed again.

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

// What the panel's verdict was made under that the Options in force no
// longer give (Include Vertical Forces under NCMA, the search's Entry
// Points and Wedges where the wall includes it), in words; nothing when
// they agree or the panel has no verdict.
std::optional<std::string> OtherOptionsNote(const TWallPanel& panel);
// Why the panel shows as not analysed: the refusal of its stored inputs,
// else the Options its verdict was made under; nothing when neither holds.
std::optional<std::string> NotAnalyzedReason(const TWallPanel& panel);

// The panel's stored status ("PEND", "PASS", "FAIL"), or "PEND" where it
// shows as not analysed.
std::string_view ShownPanelStatus(const TWallPanel& panel);
// What such a panel shows in place of its results: kNotAnalyzedCaption,
// ": " and the reason; nothing when it has none.
inline constexpr const char* kNotAnalyzedCaption = "Not analyzed";
std::optional<std::string> NotAnalyzedNote(const TWallPanel& panel);

} // namespace kelto
