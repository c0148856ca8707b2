#pragma once
// The panels page's commands over one wall, free of any toolkit: the wall's
// panelization, panel splits and merges, edge moves and panel embedment.
// Every text the page shows after a command goes through Post, so that the
// page can show it once the command has returned.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "engines/panelize/base_panelize.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/logic/wall_pages/whole_numbers.h"

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

struct TPanelsServices {
    // A text for a deferred information box; blank texts are dropped.
    std::function<void(const std::string&)> Post;
    // A plain beep, at once.
    std::function<void()> Beep;
    // The Yes/No question with its beep; true for Yes.
    std::function<bool(const std::string&)> Confirm;
};

// What the wall settings fields hold when Generate is pressed.
struct TWallSettingsInput {
    std::string BaseStep;
    std::string MinEmbed;
    std::string PercentEmbed;
    std::string VertAdj;
    bool Coping = false;
};

inline constexpr const char* kUnresolvedText = "Stations have unresolved coordinates, please complete first";
inline constexpr const char* kAdjustedText = "Entered embedment values adjusted to allowed minimums";
inline constexpr const char* kRegenerateText =
    "Current Panelization and Loading / Design customizations will be lost, proceed?";
inline constexpr const char* kMergeSingleText =
    "Please select a single panel to be merged with the panel to its right.\r\n"
    "Merge cannot operate on more than a single selection at a time.";
inline constexpr const char* kLeftSingleText =
    "Please select a single panel to be adjusted left. Cannot operate on more than a single selection at a time.";
inline constexpr const char* kRightSingleText =
    "Please select a single panel to be adjusted right. Cannot operate on more than a single selection at a time.";
inline constexpr const char* kApplyViolationText =
    "Entered embedment values violate allowed minimum embedment for one or more selected panels";

// Why the wall cannot be panelized, whatever its stations: its facing unit
// has no panelizer, or one that cannot cut the unit. Nothing when it can be
// panelized (or has no facing unit to judge).
std::optional<std::string> PanelizeRefusal(const TWall& wall, const TBasePanelizer* panelizer);

class TPanelsController {
public:
    TPanelsController(TWall& wall, TBasePanelizer* panelizer, TPanelsServices services);

    TWall& Wall() const { return FWall; }
    // The units of the minimum embedment fields: mm-class when the standard
    // states the embedment as a ratio, metres otherwise.
    mcEnum EmbedUnits() const;
    // True when the standard states the embedment as a ratio.
    bool EmbedIsRatio() const;

    // PanelizeRefusal for this page's wall and panelizer.
    std::optional<std::string> Refusal() const;

    // The first display's panelization of a wall without panels; true when
    // it ran. A wall that cannot be panelized gets the reason posted.
    bool AutoPanelize();

    // Generate. Reads and checks every field before writing anything; the
    // minimum embedment that the field shows afterwards is returned through
    // shownMinEmbed (in EmbedUnits' display units) once it was computed.
    // True when the wall was panelized again.
    bool Generate(const TWallSettingsInput& input, std::optional<double>& shownMinEmbed);

    // selected: the drawing's marks, one per panel. Each command below,
    // the first panelization and Generate store what they change as one
    // unit; a store that fails reads the wall and its panels back (every
    // panel pointer is stale then) before the failure passes on, and posts
    // nothing. A refusal of the panelizer passes on with the panels
    // untouched.
    void Split(const std::vector<bool>& selected, TWallPanel* current);
    void Merge(const std::vector<bool>& selected, TWallPanel* current);
    void AdjustTop(const std::vector<bool>& selected, TWallPanel* current, VertAdjust dir);
    void AdjustBottom(const std::vector<bool>& selected, TWallPanel* current, VertAdjust dir);
    void AdjustLeft(const std::vector<bool>& selected, TWallPanel* current, HorzAdjust dir);
    void AdjustRight(const std::vector<bool>& selected, TWallPanel* current, HorzAdjust dir);
    // False (its box posted, nothing written) when a field is not a number.
    bool Apply(const std::vector<bool>& selected, TWallPanel* current, const std::string& minText,
               const std::string& pcText);

    // Stores the coping flag at once; a change clears every panel's results.
    // A store that fails reads the wall and its panels' rows back.
    void SetCopingInHeight(bool value);

private:
    void InOneStore(const std::function<void()>& work);
    void Post(const std::string& text) const;
    void EdgeCommand(const std::vector<bool>& selected, TWallPanel* current, bool top, VertAdjust dir);
    void SideCommand(const std::vector<bool>& selected, TWallPanel* current, bool left, HorzAdjust dir);

    TWall& FWall;
    TBasePanelizer* FPanelizer;
    TPanelsServices FServices;
};

} // namespace kelto::ui
