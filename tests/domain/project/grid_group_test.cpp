/*
 * Tests how a wall sorts its panels into grid groups. CalcGridGroups numbers runs of neighbouring
 * panels whose layers match from the top, and ClearGridGroups zeroes the groups. AssignPanelGroup
 * sets manual groups, refuses bad input and stores the result, and ReportGridGroups cuts each
 * group's layers into rows. The fixture saves a wall with two reinforcement products. Panel builds
 * panels side by side from layer specs, and Groups and Report read the outcome back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace grid_group_test {

// A layer as (product, length); lists are given from the bottom layer up.
struct TLayerSpec {
    // Index into Reins, 0 or 1.
    int Rein;
    // The layer's length, compared between panels within 0.005.
    double Width;
};

class GridGroupTest : public TDatabaseTest {
protected:
    void SetUp() override {
        TDatabaseTest::SetUp();
        // The wall and its two products are saved first, so the products have OIDs before layers
        // refer to them.
        Wall.Save();
        for (int i = 0; i < 2; ++i) Reins.push_back(Wall.AddReinforcement());
        Wall.SaveReinforcements();
    }

    TWallPanel* Panel(const std::vector<TLayerSpec>& layers) {
        TWallPanel* panel = Wall.AddPanel();
        // The left side is the panel count, so panels sit one unit wide, side by side, in list
        // order.
        panel->SetLeftSide(static_cast<double>(Wall.WallPanels().size()));
        panel->SetRightSide(panel->LeftSide() + 1);
        double elevation = 0;
        for (const TLayerSpec& spec : layers) {
            TLayer* layer = panel->AddLayer();
            layer->SetWallReinforcement(Reins[static_cast<std::size_t>(spec.Rein)]);
            layer->SetWidth(spec.Width);
            // Pre-incrementing puts the first spec at 0.4, the next at 0.8 and so on, so specs run
            // bottom up.
            layer->SetElevation(elevation += 0.4);
        }
        return panel;
    }

    std::vector<int> Groups() const {
        std::vector<int> out;
        for (const auto& panel : Wall.WallPanels()) out.push_back(panel->GeoGroup());
        return out;
    }

    std::vector<TGridGroupItem> Report() const {
        // The list starts with a stale row, so an exact size check shows that the report replaces
        // the contents rather than appending.
        std::vector<TGridGroupItem> rows{{9, 9, 9, 9.0, "stale"}};
        Wall.ReportGridGroups(rows);
        return rows;
    }

    TGlobalDataScope Global;
    TWall Wall;
    std::vector<TWallReinforcement*> Reins;
};

void ExpectRow(const TGridGroupItem& row, int group, int layer, int count, double width, const std::string& desc) {
    EXPECT_EQ(row.Group, group);
    EXPECT_EQ(row.Layer, layer);
    EXPECT_EQ(row.Count, count);
    EXPECT_NEAR(row.Width, width, 1e-12);
    EXPECT_EQ(row.Description, desc);
}

TEST_F(GridGroupTest, NeighboursShareAGroupWhenTheirLayersMatchFromTheTop) {
    // Two neighbours share group 1 when the layouts match, else get 1 and 2;
    // a panel without layers never matches and is in no group.
    const struct {
        const char* name;
        std::vector<TLayerSpec> a, b;
        std::vector<int> groups;
    } cases[] = {
        {"lengths within 0.005", {{0, 4.0}, {0, 4.0}, {0, 4.0}}, {{0, 4.004}, {0, 4.0}, {0, 3.996}}, {1, 1}},
        {"lengths 0.01 apart", {{0, 4.0}, {0, 4.0}, {0, 4.0}}, {{0, 4.0}, {0, 4.01}, {0, 4.0}}, {1, 2}},
        {"longer panel's extra bottom layers ignored",
         {{1, 6.0}, {1, 5.0}, {0, 4.0}, {0, 4.0}, {1, 3.0}},
         {{0, 4.0}, {0, 4.0}, {1, 3.0}},
         {1, 1}},
        {"shorter panel on the left", {{0, 4.0}, {1, 3.0}}, {{1, 9.0}, {0, 4.0}, {1, 3.0}}, {1, 1}},
        {"top layers of the longer differ", {{1, 6.0}, {0, 4.0}, {1, 3.0}}, {{0, 4.0}, {1, 3.2}}, {1, 2}},
        {"different product", {{0, 4.0}, {0, 4.0}}, {{0, 4.0}, {1, 4.0}}, {1, 2}},
        {"no layers on the right", {{0, 4.0}}, {}, {1, 0}},
        {"no layers on the left", {}, {{0, 4.0}}, {0, 1}},
        {"no layers on either", {}, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the panels gives each case two fresh neighbours, numbered again from group 1.
        Wall.WallPanels().clear();
        Panel(c.a);
        Panel(c.b);
        Wall.CalcGridGroups();
        EXPECT_EQ(Groups(), c.groups);
    }
}

TEST_F(GridGroupTest, AutomaticGroupsNumberRunsAndSaveNothing) {
    Panel({{0, 4.0}, {0, 4.0}});
    Panel({{0, 4.0}, {0, 4.0}});
    Panel({{1, 3.0}, {0, 4.0}, {0, 4.0}});
    Panel({{1, 5.0}});
    Panel({})->SetGeoGroup(7);
    Panel({{1, 5.0}});
    // AutoGroup is turned off before the calculation so the test can show that CalcGridGroups
    // turns it back on.
    Wall.SetAutoGroup(false);
    Wall.SavePanels();
    Wall.Save();

    // Records the statements run on the connection, so the test can show that the calculation
    // writes no changes.
    TStatementTrace trace(Mgr->Handle());
    Wall.CalcGridGroups();
    EXPECT_TRUE(trace.Changes().empty());
    // The third panel matches the run's top two layers; the layerless panel
    // breaks the last run, and the number after it is not skipped.
    EXPECT_EQ(Groups(), (std::vector<int>{1, 1, 1, 2, 0, 3}));
    EXPECT_TRUE(Wall.AutoGroup());

    // Groups past the alphabet are stored as numbers.
    Wall.WallPanels().clear();
    // Alternating products with different lengths keep every neighbour from matching, so 30 panels
    // get groups 1 to 30.
    for (int i = 0; i < 30; ++i) Panel({{i % 2, 1.0 + i}});
    Wall.CalcGridGroups();
    EXPECT_EQ(Wall.WallPanels()[29]->GeoGroup(), 30);
}

TEST_F(GridGroupTest, ClearGridGroupsKeepsTheAutomaticFlag) {
    Panel({{0, 4.0}});
    Wall.CalcGridGroups();
    Wall.ClearGridGroups();
    EXPECT_EQ(Groups(), std::vector<int>{0});
    EXPECT_TRUE(Wall.AutoGroup());
}

TEST_F(GridGroupTest, AssignPanelGroupRefusesWithoutASelectionOrALetter) {
    Panel({{0, 4.0}});
    Panel({{0, 4.0}});
    Wall.CalcGridGroups();
    Wall.SavePanels();
    Wall.Save();

    const struct {
        std::vector<bool> selection;
        const char* group;
    } refused[] = {
        {{}, "A"},     {{false, false}, "A"}, {{false, false, true}, "A"}, // beyond the panels
        {{true}, ""},  {{true}, "a"},         {{true}, "@"},
        {{true}, "["},
    };
    TStatementTrace trace(Mgr->Handle());
    for (const auto& r : refused) EXPECT_FALSE(Wall.AssignPanelGroup(r.selection, r.group, "d")) << r.group;
    // A selection counts only if a chosen entry falls on an existing panel.
    EXPECT_FALSE(Wall.IsValidPanelGroup({false, false, true}));
    EXPECT_TRUE(Wall.IsValidPanelGroup({false, true}));
    // A refusal runs no statements and leaves groups, the flag and every Modified flag untouched.
    EXPECT_TRUE(trace.Statements().empty());
    EXPECT_EQ(Groups(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(Wall.AutoGroup());
    for (const auto& panel : Wall.WallPanels()) EXPECT_FALSE(panel->Modified());
    EXPECT_FALSE(Wall.Modified());
}

TEST_F(GridGroupTest, ManualGroupsReplaceAutomaticOnesAndAreStored) {
    Panel({{0, 4.0}});
    Panel({{0, 4.0}});
    Panel({{1, 3.0}});
    Panel({{1, 5.0}});
    Wall.CalcGridGroups();
    ASSERT_EQ(Groups(), (std::vector<int>{1, 1, 2, 3}));

    // The first manual group drops every automatic one; a missing entry is
    // not selected.
    ASSERT_TRUE(Wall.AssignPanelGroup({false, false, true}, "C", "Upper"));
    EXPECT_EQ(Groups(), (std::vector<int>{0, 0, 3, 0}));
    EXPECT_FALSE(Wall.AutoGroup());
    // A later one keeps the earlier manual group; extra entries are ignored.
    ASSERT_TRUE(Wall.AssignPanelGroup({true, true, false, false, true}, "Z", "Lower"));
    EXPECT_EQ(Groups(), (std::vector<int>{26, 26, 3, 0}));

    // Assigning also saves: no panel is left modified, and the values reloaded from the database
    // match.
    for (const auto& panel : Wall.WallPanels()) EXPECT_FALSE(panel->Modified());
    const std::string descs[] = {"Lower", "Lower", "Upper", ""};
    for (std::size_t i = 0; i < 4; ++i) {
        auto back = IOMgr->QueryGuid<TWallPanel>(Wall.WallPanels()[i]->OID());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GeoGroup(), Groups()[i]);
        EXPECT_EQ(back->GroupDesc(), descs[i]);
    }
    EXPECT_FALSE(IOMgr->QueryGuid<TWall>(Wall.OID())->AutoGroup());
    // The layers went with their panels.
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT count(*) FROM \"Layer\"", {})), 4);
}

// Each report row gives a group, the number of the top layer of a run counted from the bottom (0
// when one length covers all layers), how many layers the run holds, and its length.
TEST_F(GridGroupTest, ReportCutsTheRepresentativesLayersIntoRunsOfOneLength) {
    // One length for all five layers (within 0.005): one "All" row.
    TWallPanel* all = Panel({{0, 4.0}, {0, 4.003}, {0, 3.998}, {0, 4.0}, {0, 4.0}});
    all->SetGeoGroup(1);
    all->SetGroupDesc("Even");
    // 5, 5, 4, 4, 4 from the top: layers 5-4 at 5, then 3-1 at 4 ("Lower").
    TWallPanel* two = Panel({{0, 4.0}, {0, 4.0}, {0, 4.0}, {1, 5.0}, {1, 5.0}});
    two->SetGeoGroup(2);
    two->SetGroupDesc("Split");
    // Three runs from the top: 6 (layer 4), 5 5 (layers 3-2), 6 (layer 1).
    TWallPanel* three = Panel({{0, 6.0}, {0, 5.0}, {0, 5.0}, {0, 6.0}});
    three->SetGeoGroup(30);

    const auto rows = Report();
    ASSERT_EQ(rows.size(), 6u);
    ExpectRow(rows[0], 1, 0, 5, 4.0, "Even");
    ExpectRow(rows[1], 2, 5, 2, 5.0, "Split");
    ExpectRow(rows[2], 2, 3, 3, 4.0, "Split");
    ExpectRow(rows[3], 30, 4, 1, 6.0, "");
    ExpectRow(rows[4], 30, 3, 2, 5.0, "");
    ExpectRow(rows[5], 30, 1, 1, 6.0, "");
}

TEST_F(GridGroupTest, ReportTakesTheRunsPanelWithTheMostLayers) {
    // Group 1 over four panels: the two with three layers tie, the earlier
    // one (lengths 4) speaks for the run.
    Panel({{0, 9.0}});
    Panel({{0, 4.0}, {0, 4.0}, {0, 4.0}});
    Panel({{0, 7.0}, {0, 7.0}, {0, 7.0}});
    Panel({});
    for (std::size_t i = 0; i < 4; ++i) {
        Wall.WallPanels()[i]->SetGeoGroup(1);
        Wall.WallPanels()[i]->SetGroupDesc("d" + std::to_string(i));
    }
    const auto rows = Report();
    ASSERT_EQ(rows.size(), 1u);
    ExpectRow(rows[0], 1, 0, 3, 4.0, "d1");
}

TEST_F(GridGroupTest, ReportOfALayerlessGroupDependsOnHowItWasMade) {
    // A layerless group gives a single zero row only when the groups were calculated; a manual one
    // gives no row.
    Panel({})->SetGeoGroup(4);
    Wall.WallPanels()[0]->SetGroupDesc("Empty");
    Wall.SetAutoGroup(true);
    auto rows = Report();
    ASSERT_EQ(rows.size(), 1u);
    ExpectRow(rows[0], 4, 0, 0, 0.0, "Empty");

    Wall.SetAutoGroup(false);
    EXPECT_TRUE(Report().empty());
}

TEST_F(GridGroupTest, ReportGivesEachSeparateRunOfAGroupItsRows) {
    Panel({{0, 4.0}})->SetGeoGroup(1);
    Panel({{0, 4.0}})->SetGeoGroup(1);
    // A panel of group 0 splits group 1 into two runs, and each run reports on its own. Panels of
    // group 0 or -1 produce no rows.
    Panel({{0, 5.0}})->SetGeoGroup(0);
    Panel({{0, 6.0}, {0, 6.0}})->SetGeoGroup(1);
    Panel({{0, 3.0}})->SetGeoGroup(-1);
    const auto rows = Report();
    ASSERT_EQ(rows.size(), 2u);
    ExpectRow(rows[0], 1, 0, 1, 4.0, "");
    ExpectRow(rows[1], 1, 0, 2, 6.0, "");
}

} // namespace grid_group_test
} // namespace kelto::test
