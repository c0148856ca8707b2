// Which wall page opens for which wall, and where a save goes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "ui/logic/wall_tab_rules.h"

namespace kelto::test {
namespace wall_tab_rules_test {

using namespace kelto::ui;

// Builds one wall per prerequisite stage, each adding one part to the one before: a facing unit,
// then a station, then a panel. Every wall page is then checked against each wall.
TEST(WallTabRules, EachPrerequisiteRefusesWithItsOwnText) {
    TWall bare;
    TWall withUnit;
    withUnit.SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    TWall withStations;
    withStations.SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    withStations.Stations().push_back(std::make_unique<TStation>());
    TWall withPanels;
    withPanels.SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    withPanels.Stations().push_back(std::make_unique<TStation>());
    withPanels.WallPanels().push_back(std::make_unique<TWallPanel>());

    // An empty optional means the page may open; otherwise it holds the refusal text that is
    // shown.
    const std::optional<std::string> ok;
    struct TCase {
        const char* Name;
        const TWall* Wall;
        std::optional<std::string> Expected[10];
    };
    // Read by tab index: tab 2 needs a facing unit, tab 6 needs a unit and stations, and tabs 7 to
    // 9 need panels. A null wall refuses exactly as a wall with no unit.
    const TCase cases[] = {
        {"no wall",
         nullptr,
         {ok, ok, kNeedFacingUnit, ok, ok, ok, kNeedFacingAndStations, kNeedPanelsToProceed, kNeedPanelsToProceed,
          kNeedPanelsToProceed}},
        {"no unit",
         &bare,
         {ok, ok, kNeedFacingUnit, ok, ok, ok, kNeedFacingAndStations, kNeedPanelsToProceed, kNeedPanelsToProceed,
          kNeedPanelsToProceed}},
        {"unit, no stations",
         &withUnit,
         {ok, ok, ok, ok, ok, ok, kNeedFacingAndStations, kNeedPanelsToProceed, kNeedPanelsToProceed,
          kNeedPanelsToProceed}},
        {"stations, no panels",
         &withStations,
         {ok, ok, ok, ok, ok, ok, ok, kNeedPanelsToProceed, kNeedPanelsToProceed, kNeedPanelsToProceed}},
        {"panels", &withPanels, {ok, ok, ok, ok, ok, ok, ok, ok, ok, ok}},
    };
    for (const TCase& c : cases)
        for (int target = 0; target < kWallPageCount; ++target) {
            SCOPED_TRACE(std::string(c.Name) + ", tab " + std::to_string(target));
            EXPECT_EQ(WallTabRefusal(target, c.Wall), c.Expected[target]);
        }
    // A negative index, as when no tab is under the cursor, refuses nothing even when there is no
    // wall.
    EXPECT_EQ(WallTabRefusal(-1, nullptr), ok) << "no tab under the cursor";

    // A save reaches every page when the wall has panels, but only pages 0 to 6 when it has none
    // or there is no wall.
    for (int index = 0; index < kWallPageCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(SaveReachesPage(index, &withPanels));
        EXPECT_EQ(SaveReachesPage(index, &withStations), index < 7);
        EXPECT_EQ(SaveReachesPage(index, nullptr), index < 7);
    }
}

} // namespace wall_tab_rules_test
} // namespace kelto::test
