/*
 * Answers, by page index, whether the wall editor may move to a page, whether Save reaches it, and
 * whether it supplies shortcuts. Pages 7 to 9 depend on HasPanels; their refusal adds the
 * panelizer's own reason when the wall has a unit and global data is loaded.
 */
#include "ui/logic/wall_tab_rules.h"

#include "domain/project/wall.h"
#include "domain/srw_global_data.h"
#include "ui/logic/panels/panels_controller.h"

namespace kelto::ui {

bool HasPanels(const TWall* wall) { return wall && !wall->WallPanels().empty(); }

std::string WithPanelizeRefusal(const std::string& text, const TWall* wall) {
    if (!wall || !wall->WallSRWUnit() || !HasSRWGlobalData()) return text;
    const auto refusal = PanelizeRefusal(*wall, SRWGlobalData().GetPanelizer(*wall));
    return refusal ? text + "\r\n" + *refusal : text;
}

std::optional<std::string> WallTabRefusal(int target, const TWall* wall) {
    switch (target) {
    case 2:
        if (!wall || !wall->WallSRWUnit()) return kNeedFacingUnit;
        return std::nullopt;
    case 6:
        // The panels page needs both a unit and at least one station.
        if (!wall || !wall->WallSRWUnit() || wall->Stations().empty()) return kNeedFacingAndStations;
        return std::nullopt;
    case 7:
    case 8:
    case 9:
        if (!HasPanels(wall)) return WithPanelizeRefusal(kNeedPanelsToProceed, wall);
        return std::nullopt;
    default: return std::nullopt;
    }
}

bool PageNeedsPanels(int index) { return index >= 7 && index <= 9; }

bool PageSavesPassedWall(int index) { return index == 0 || index == 1 || index == 3; }

bool SaveReachesPage(int index, const TWall* wall) {
    // An index outside the ten pages is never reached by Save, whereas WallTabRefusal allows any
    // target it does not list.
    if (index < 0 || index >= kWallPageCount) return false;
    return !PageNeedsPanels(index) || HasPanels(wall);
}

bool PageDefinesShortcuts(int index) { return index >= 5 && index <= 9; }

} // namespace kelto::ui
