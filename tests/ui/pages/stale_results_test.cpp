// Every edit that changes what a panel's results were judged on, from any
// page: the panels it touches lose both result lists and are stored
// pending, the others keep theirs. Statuses are read back from the
// database, never from the objects in memory.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/stability_result.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/logic/options/options_edit.h"
#include "ui/logic/panels/panels_controller.h"

namespace kelto::test {
namespace stale_results_test {

class StaleResultsTest;

struct TEditCase {
    const char* name;
    std::function<void(StaleResultsTest&)> edit;
    // Panels expected back at pending without results; the rest keep PASS.
    std::vector<int> cleared;
    bool all = false;
};

void PrintTo(const TEditCase& c, std::ostream* os) { *os << c.name; }

class StaleResultsTest : public TPanelizerFixture, public ::testing::WithParamInterface<TEditCase> {
public:
    void SetUp() override {
        TPanelizerFixture::SetUp();
        SetUnit(0, 0.5, 0.0, 2.0);
        AddStation(0.0, 2.0, 0.0);
        AddStation(2.0, 2.0, 0.0);
        AddStation(3.5, 3.5, 0.5);
        AddStation(6.0, 3.5, 0.5);
        SetFactor("Hemb", 0.1);
        Wall->SetMinEmbedCourses(0.3);
        Wall->SetCopingInHeight(false);
        Wall->SetIncludeICS(false);
        Wall->Save();
        Wall->SaveStations();
        ASSERT_TRUE(Panels().AutoPanelize());
        ASSERT_GE(Wall->WallPanels().size(), 3u);
        // Every panel checked, with results of both kinds held.
        for (const auto& p : Wall->WallPanels()) {
            p->SetStatus(PanelPass);
            p->AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
            p->StabilityResults().push_back(std::make_unique<TStabilityResult>());
        }
        Wall->SavePanels();
    }

    ui::TPanelsController Panels() {
        return ui::TPanelsController(*Wall, &Panelizer,
                                     {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }});
    }
    ui::TLoadingsController Loadings() {
        return ui::TLoadingsController(
            *Wall, {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }, [] {}});
    }
    ui::TAnalysisController Analysis() { return ui::TAnalysisController(*Wall, Engines, {}); }
    TWallPanel& P(std::size_t i) { return TPanelizerFixture::P(i); }

    std::vector<bool> Marks(std::vector<int> rows) {
        std::vector<bool> m(Wall->WallPanels().size(), false);
        for (int r : rows) m[static_cast<std::size_t>(r)] = true;
        return m;
    }

    TPanelizer Panelizer;
    TAnalysisEngineManager Engines{TEngineTable{}};
};

TEST_P(StaleResultsTest, AnEditClearsBothResultListsAndStoresPendingForThePanelsItTouches) {
    const TEditCase& c = GetParam();
    c.edit(*this);

    TWallPanelList stored;
    TWallPanel::LoadList(Wall, stored);
    ASSERT_EQ(stored.size(), Wall->WallPanels().size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        const bool cleared =
            c.all || std::find(c.cleared.begin(), c.cleared.end(), static_cast<int>(i)) != c.cleared.end();
        EXPECT_EQ(stored[i]->Status(), cleared ? PanelPending : PanelPass);
        EXPECT_EQ(P(i).AnalysisResults().size(), cleared ? 0u : 1u);
        EXPECT_EQ(P(i).StabilityResults().size(), cleared ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StaleResultsTest,
    ::testing::Values(
        // The embedment apply once cleared the analysis results only, and
        // the stale stability factors reached the design page and report.
        TEditCase{"PanelsApplyEmbedment",
                  [](StaleResultsTest& t) { t.Panels().Apply(t.Marks({0}), &t.P(0), "1.5", "10"); },
                  {0}},
        TEditCase{"PanelsCopingInHeight", [](StaleResultsTest& t) { t.Panels().SetCopingInHeight(true); }, {}, true},
        TEditCase{"PanelsAddCourseAtTop",
                  [](StaleResultsTest& t) { t.Panels().AdjustTop(t.Marks({1}), &t.P(1), vaUp); },
                  {1}},
        // A crest typed for the shown panel while it was not among the marks
        // once changed it in memory and kept its PASS.
        TEditCase{"LoadingsCrestOnAnUnmarkedShownPanel",
                  [](StaleResultsTest& t) { t.Loadings().SetCrestOffset(t.Marks({2}), &t.P(0), 1.25, false); },
                  {0, 2}},
        TEditCase{"LoadingsLiveLoadOnMarkedPanels",
                  [](StaleResultsTest& t) {
                      t.Loadings().SetLiveLoad(t.Marks({1, 2}), 12.0);
                  },
                  {1, 2}},
        // Toggling the search once kept statuses earned under the other setting.
        TEditCase{"DesignIncludeICSOn", [](StaleResultsTest& t) { t.Analysis().SetIncludeICS(true); }, {}, true},
        TEditCase{"DesignShearPercent", [](StaleResultsTest& t) { t.Analysis().SetShearPercent(t.P(1), 40); }, {1}},
        TEditCase{"OptionsAnalysisSwitch",
                  [](StaleResultsTest&) {
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.PassivePressure = !v.PassivePressure;
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {},
                  true},
        TEditCase{"OptionsWedges",
                  [](StaleResultsTest&) {
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.Wedges = std::to_string(SRWGlobalData().ICSWedges() + 5);
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {},
                  true},
        TEditCase{"OptionsCompanyOnly",
                  [](StaleResultsTest&) {
                      SRWGlobalData().SetICSEntryPoints(20);
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.CompanyName = "Another Company";
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Options' slices per circle once went only into each wall's copy, which
// no search reads: the open project's walls and every panel take the count,
// as the database holds it.
using OptionsWedgesTest = StaleResultsTest;

TEST_F(OptionsWedgesTest, TheOpenProjectsWallsAndPanelsTakeTheCount) {
    ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
    v.Wedges = "37";
    ui::StoreOptions(SRWGlobalData(), v);
    const auto stored = [](const char* sql, const std::string& oid) {
        return std::get<std::int64_t>(IOMgr->FirstValue(sql, {oid}));
    };
    EXPECT_EQ(stored("SELECT \"ICSWedges\" FROM \"Wall\" WHERE \"oid\" = ?", Wall->OID()), 37);
    for (const auto& p : Wall->WallPanels())
        EXPECT_EQ(stored("SELECT \"Wedges\" FROM \"WallPanel\" WHERE \"oid\" = ?", p->OID()), 37);
}

// A store of the count that fails at the panels leaves the options, the
// walls and the panels as stored, and what is open reads as stored.
TEST_F(OptionsWedgesTest, AFailedStoreLeavesTheWallsAndPanelsAsStored) {
    const auto stored = [](const char* sql, const std::string& oid) {
        return std::get<std::int64_t>(IOMgr->FirstValue(sql, {oid}));
    };
    const char* const wallSql = "SELECT \"ICSWedges\" FROM \"Wall\" WHERE \"oid\" = ?";
    const char* const panelSql = "SELECT \"Wedges\" FROM \"WallPanel\" WHERE \"oid\" = ?";
    SRWGlobalData().LoadOptions(); // the fixture's count is set in memory only
    const int before = SRWGlobalData().ICSWedges();
    const std::int64_t wallBefore = stored(wallSql, Wall->OID());
    std::vector<std::int64_t> panelsBefore;
    for (const auto& p : Wall->WallPanels()) panelsBefore.push_back(stored(panelSql, p->OID()));
    ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
    v.Wedges = std::to_string(before + 17);
    IOMgr->Execute("CREATE TEMP TRIGGER full_panel BEFORE UPDATE ON \"WallPanel\" "
                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    EXPECT_ANY_THROW(ui::StoreOptions(SRWGlobalData(), v));
    IOMgr->Execute("DROP TRIGGER full_panel");
    EXPECT_EQ(SRWGlobalData().ICSWedges(), before);
    EXPECT_EQ(stored(wallSql, Wall->OID()), wallBefore);
    TWallPanelList panels;
    TWallPanel::LoadList(Wall, panels);
    ASSERT_EQ(panels.size(), panelsBefore.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(panels[i]->Wedges(), panelsBefore[i]);
        EXPECT_EQ(panels[i]->Status(), PanelPass);
    }
    TProject& open = *SRWGlobalData().CurrentProject();
    for (const auto& wall : open.ActiveRevision()->Walls()) {
        EXPECT_EQ(wall->ICSWedges(), wallBefore);
        for (std::size_t i = 0; i < wall->WallPanels().size(); ++i)
            EXPECT_EQ(wall->WallPanels()[i]->Wedges(), panelsBefore[i]);
    }
}

} // namespace stale_results_test
} // namespace kelto::test
