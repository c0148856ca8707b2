// Every edit that changes what a panel's results were judged on, from any
// page: the panels it touches lose both result lists and are stored
// pending, the others keep theirs, whether the edit is stored at once or
// kept on screen by a failed store and stored later. Statuses are read back
// from the database, never from the objects in memory.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/srw_panel.h"
#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "tests/ui/support/other_program.h"
#include "ui/logic/criteria/criteria_editor.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/extreme_events/seismic_inputs_editor.h"
#include "ui/logic/facing_unit/facing_unit_editor.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/logic/options/options_edit.h"
#include "ui/logic/panels/panels_controller.h"
#include "ui/logic/reinforcement/wall_reinforcement_editor.h"
#include "ui/logic/site_conditions/site_conditions_editor.h"
#include "ui/logic/stations/station_table.h"
#include "ui/logic/wall_pages/kept_on_close.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::test {
namespace stale_results_test {

class TStaleWall;

struct TEditCase {
    const char* name;
    std::function<void(TStaleWall&)> edit;
    // Panels expected back at pending without results; the rest keep PASS.
    std::vector<int> cleared;
    bool all = false;
    // Sets up, before the edit, what it needs.
    std::function<void(TStaleWall&)> prepare = {};
};

void PrintTo(const TEditCase& c, std::ostream* os) { *os << c.name; }

// A panelized wall whose panels all passed, with results held.
class TStaleWall : public TPanelizerFixture {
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
        for (const auto& p : Wall->WallPanels()) Passed(*p);
        Wall->SavePanels();
    }

    // Checked, with results of both kinds held.
    static void Passed(TWallPanel& p) {
        p.SetStatus(PanelPass);
        p.AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
        p.StabilityResults().push_back(std::make_unique<TStabilityResult>());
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
    // The design page's commands on panel i; its last box goes into Box.
    std::unique_ptr<ui::TDesignController> Design(int i) {
        ui::TDesignServices s;
        s.Show = [this](const ui::TMessage& m) {
            Box = m.Text;
            return static_cast<int>(ui::mbYes);
        };
        s.Beep = [](ui::TBeep) {};
        auto design = std::make_unique<ui::TDesignController>(*Wall, &Panelizer, s, ui::TDesignView{});
        design->Panels().Reset(static_cast<int>(Wall->WallPanels().size()), i);
        design->SetPanelIndex(i);
        return design;
    }

    std::vector<bool> Marks(std::vector<int> rows) {
        std::vector<bool> m(Wall->WallPanels().size(), false);
        for (int r : rows) m[static_cast<std::size_t>(r)] = true;
        return m;
    }

    // Each panel as the case expects it: cleared ones pending without
    // results, the rest passed with theirs; the statuses as the database
    // holds them.
    void ExpectCleared(const TEditCase& c) {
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

    using TPanelizerFixture::Mgr;
    using TPanelizerFixture::Soils;
    using TPanelizerFixture::Wall;
    TPanelizer Panelizer;
    TAnalysisEngineManager Engines{TEngineTable{}};
    std::string Box;
};

class StaleResultsTest : public TStaleWall, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(StaleResultsTest, AnEditClearsBothResultListsAndStoresPendingForThePanelsItTouches) {
    const TEditCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    c.edit(*this);
    ExpectCleared(c);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StaleResultsTest,
    ::testing::Values(
        // The embedment apply once cleared the analysis results only, and
        // the stale stability factors reached the design page and report.
        TEditCase{
            "PanelsApplyEmbedment", [](TStaleWall& t) { t.Panels().Apply(t.Marks({0}), &t.P(0), "1.5", "10"); }, {0}},
        TEditCase{"PanelsCopingInHeight", [](TStaleWall& t) { t.Panels().SetCopingInHeight(true); }, {}, true},
        TEditCase{
            "PanelsAddCourseAtTop", [](TStaleWall& t) { t.Panels().AdjustTop(t.Marks({1}), &t.P(1), vaUp); }, {1}},
        // A crest typed for the shown panel while it was not among the marks
        // once changed it in memory and kept its PASS.
        TEditCase{"LoadingsCrestOnAnUnmarkedShownPanel",
                  [](TStaleWall& t) { t.Loadings().SetCrestOffset(t.Marks({2}), &t.P(0), 1.25, false); },
                  {0, 2}},
        TEditCase{"LoadingsLiveLoadOnMarkedPanels",
                  [](TStaleWall& t) {
                      t.Loadings().SetLiveLoad(t.Marks({1, 2}), 12.0);
                  },
                  {1, 2}},
        // Toggling the search once kept statuses earned under the other setting.
        TEditCase{"DesignIncludeICSOn", [](TStaleWall& t) { t.Analysis().SetIncludeICS(true); }, {}, true},
        TEditCase{"DesignShearPercent", [](TStaleWall& t) { t.Analysis().SetShearPercent(t.P(1), 40); }, {1}},
        TEditCase{"OptionsAnalysisSwitch",
                  [](TStaleWall&) {
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.PassivePressure = !v.PassivePressure;
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {},
                  true},
        TEditCase{"OptionsWedges",
                  [](TStaleWall&) {
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.Wedges = std::to_string(SRWGlobalData().ICSWedges() + 5);
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {},
                  true},
        TEditCase{"OptionsCompanyOnly",
                  [](TStaleWall&) {
                      SRWGlobalData().SetICSEntryPoints(20);
                      ui::TOptionsValues v = ui::CurrentOptions(SRWGlobalData());
                      v.CompanyName = "Another Company";
                      ui::StoreOptions(SRWGlobalData(), v);
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A product of the wall, stored.
TWallReinforcement* AddProduct(TStaleWall& t) {
    auto product = std::make_unique<TWallReinforcement>(t.Wall);
    product->SetCode("G-60");
    product->SetTult(60);
    TWallReinforcement* wr = t.Wall->WallReinforcements().Add(std::move(product));
    wr->Save();
    return wr;
}

// A product of the wall in a layer of panel 1 only.
void ProductOnPanel1(TStaleWall& t) {
    TWallReinforcement* wr = AddProduct(t);
    TLayer* layer = t.P(1).AddLayer();
    layer->SetWallReinforcement(wr);
    layer->SetCourse(1);
    TStaleWall::Passed(t.P(1));
    t.P(1).Save();
}

// An edit of each page that keeps a change on screen when its store fails
// and the database cannot even be read back.
const TEditCase kKeptEdits[] = {
    {"SiteConditionsSoilChosen",
     [](TStaleWall& t) {
         ui::TSiteConditionsEditor editor;
         editor.Load(t.Wall);
         editor.ChooseSoil(ui::srReinforced, *t.Soils[1]);
     },
     {},
     true},
    {"DesignCriteriaValue",
     [](TStaleWall& t) {
         ui::TCriteriaEditor editor;
         editor.Load(t.Wall);
         for (const ui::TCriteriaRow& row : editor.Rows(ui::cgEmpirical, atCommon, false))
             if (row.WallCriteria->Criteria()->Term() == "Hemb")
                 editor.SetUsed(ui::cgEmpirical, row.WallCriteria, "0.2", row.Cells[3]);
     },
     {},
     true},
    {"FacingUnitFields",
     [](TStaleWall& t) {
         const TWallSRWUnit& unit = *t.Wall->WallSRWUnit();
         ui::TFacingUnitFields fields;
         fields.ShearCapacity = unit.ShearCapacity();
         fields.ShearAngle = std::to_string(unit.ShearAngle());
         fields.MaxShearCapacity = unit.MaxShearCapacity();
         fields.MaxLayerSeparation = unit.MaxLayerSeparation();
         fields.BaseWidth = t.Wall->BaseWidth() + 0.1;
         fields.BaseThickness = t.Wall->BaseThickness();
         fields.MinCopingDepth = t.Wall->MinCopingDepth();
         fields.MaxCopingDepth = t.Wall->MaxCopingDepth();
         ui::TFacingUnitEditor().Store(*t.Wall, fields);
     },
     {},
     true},
    // Only the panel whose layer uses the product.
    {"ReinforcementTult",
     [](TStaleWall& t) {
         TWallReinforcement& wr = *t.Wall->WallReinforcements()[0];
         ui::TWallReinforcementEditor editor;
         editor.Load(t.Wall, "NCMA3");
         ui::TFieldValues group, connection, shear;
         for (const ui::TWallReinField& f : ui::ReinGroupFields("NCMA3")) group.push_back((wr.*f.Get)());
         for (const ui::TWallReinField& f : ui::ReinConnectionFields()) connection.push_back((wr.*f.Get)());
         for (const ui::TWallReinField& f : ui::ReinShearFields()) shear.push_back((wr.*f.Get)());
         group[0] = wr.Tult() + 2;
         editor.Store(wr, group, connection, shear);
     },
     {1},
     false,
     ProductOnPanel1},
    {"ReinforcementUseAtBase",
     [](TStaleWall& t) {
         ui::TWallReinforcementEditor editor;
         editor.Load(t.Wall, "NCMA3");
         editor.SetUseAtBase(*t.Wall->WallReinforcements()[0], true);
     },
     {1},
     false,
     ProductOnPanel1},
    {"ExtremeEventsSeismic",
     [](TStaleWall& t) {
         ui::TSeismicInputsEditor editor;
         editor.Load(t.Wall, false);
         ui::TSeismicFields fields;
         fields.IncludeSeismic = true;
         fields.PeakAccel = 0.3;
         fields.Deflection = 0.0;
         editor.Store(fields);
     },
     {},
     true},
    {"StationsBench",
     [](TStaleWall& t) {
         ui::TStationTable(*t.Wall, [](const ui::TMessage&) { return ui::mbYes; }).SetBenchWidth(0.5);
     },
     {},
     true},
    // Stored at once, the typed top discards the panels; kept, it cannot yet.
    {"StationsTopTyped",
     [](TStaleWall& t) {
         ui::TStationTable(*t.Wall, [](const ui::TMessage&) { return ui::mbYes; }).CommitCell(1, 2, "2.5");
     },
     {},
     true},
    {"PanelsCopingInHeight", [](TStaleWall& t) { t.Panels().SetCopingInHeight(true); }, {}, true},
    {"LoadingsPanelCleared",
     [](TStaleWall& t) { t.Loadings().ClearPanel(&t.P(2)); },
     {2},
     false,
     [](TStaleWall& t) {
         t.P(2).SetLiveLoad(10);
         t.P(2).Save();
     }},
    {"DesignShearPercent", [](TStaleWall& t) { t.Analysis().SetShearPercent(t.P(1), 40); }, {1}},
    {"DesignIncludeICSOn", [](TStaleWall& t) { t.Analysis().SetIncludeICS(true); }, {}, true},
    {"DesignStructureClass", [](TStaleWall& t) { t.Analysis().SetStructureClass(2); }, {}, true},
};

// How a change kept on screen after a failed store reaches the database.
enum class TStoredBy { Exit, NextChange, ExitRetried };

class StaleResultsKeptTest : public TStaleWall,
                             public ::testing::WithParamInterface<std::tuple<TEditCase, TStoredBy>> {};

// Under another program's exclusive lock an edit stays on screen, and the
// box promises it for the next change; Exit, the next change or Exit's
// retry then stored the value alone, and every panel kept the PASS earned
// on the old one.
TEST_P(StaleResultsKeptTest, AnEditKeptUnderALockIsStoredLaterWithThePanelsItTouchesPending) {
    const auto& [c, by] = GetParam();
    if (c.prepare) c.prepare(*this);
    Mgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(Mgr->FileName());
    other.Run("BEGIN EXCLUSIVE");
    bool locked = true;
    const auto release = [&] {
        if (std::exchange(locked, false)) other.Run("ROLLBACK");
    };
    try {
        c.edit(*this);
    } catch (...) {
        // The page tells the failure; what counts here is what is kept.
    }
    ASSERT_TRUE(IOMgr->HoldsUnstored()) << "the edit is not kept on screen";

    int asked = 0;
    const auto ask = [&](const ui::TMessage&) {
        ++asked;
        release();
        return static_cast<int>(ui::mbYes);
    };
    switch (by) {
    case TStoredBy::Exit:
        release();
        EXPECT_TRUE(ui::StoreKeptBeforeClose(ask));
        EXPECT_EQ(asked, 0);
        break;
    case TStoredBy::NextChange:
        release();
        Soils[0]->SetDescription("Changed next");
        Soils[0]->Save();
        break;
    case TStoredBy::ExitRetried:
        EXPECT_TRUE(ui::StoreKeptBeforeClose(ask));
        EXPECT_EQ(asked, 1);
        break;
    }
    EXPECT_FALSE(IOMgr->HoldsUnstored());
    ExpectCleared(c);
}

std::string KeptCaseName(const ::testing::TestParamInfo<std::tuple<TEditCase, TStoredBy>>& info) {
    static const char* const by[] = {"Exit", "NextChange", "ExitRetried"};
    return std::string(std::get<0>(info.param).name) + "_" + by[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Edits, StaleResultsKeptTest,
                         ::testing::Combine(::testing::ValuesIn(kKeptEdits),
                                            ::testing::Values(TStoredBy::Exit, TStoredBy::NextChange,
                                                              TStoredBy::ExitRetried)),
                         KeptCaseName);

// The wall's unit as memory holds it and as the database does.
void ExpectUnitAsStored(TStaleWall& t) {
    const TWallSRWUnit* unit = t.Wall->WallSRWUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->Deleted()) << "the next save of the wall would delete it";
    const auto stored = [&](const char* column) {
        return IOMgr->FirstValue(std::string("SELECT \"") + column + "\" FROM \"WallSRWUnit\" WHERE \"oid\" = ?",
                                 {unit->OID()});
    };
    EXPECT_EQ(stored("Name"), TIOValue(unit->Name()));
    EXPECT_EQ(stored("Height"), TIOValue(unit->Height()));
    EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT COUNT(*) FROM \"WallSRWPanel\" WHERE "
                                                       "\"WallSRWUnitRef\" = ?",
                                                       {unit->OID()})),
              static_cast<std::int64_t>(unit->WallSRWPanels().size()));
    EXPECT_EQ(IOMgr->FirstValue("SELECT \"MaxCopingDepth\" FROM \"Wall\" WHERE \"oid\" = ?", {t.Wall->OID()}),
              TIOValue(t.Wall->MaxCopingDepth()));
    EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue(
                  "SELECT COUNT(*) FROM \"WallReinforcement\" WHERE \"WallRef\" = ?", {t.Wall->OID()})),
              static_cast<std::int64_t>(t.Wall->WallReinforcements().size()));
}

// A unit that is not the wall's, with pieces as a precast panel unit has.
void MakeOtherUnit(TSRWUnit& other) {
    other.SetName("Other Unit");
    other.SetHeight(0.25);
    other.SetWidth(0.45);
    other.SetDepth(0.3);
    other.SRWPanels().Add(std::make_unique<TSRWPanel>(&other))->SetPanelType("A");
}

// The choices of the facing unit page: a kept unit could neither take its
// pieces nor drop the panels and products made for the one it replaces.
const TEditCase kGoneBackEdits[] = {
    {"FacingUnitChosen",
     [](TStaleWall& t) {
         TSRWUnit other;
         MakeOtherUnit(other);
         ui::TFacingUnitEditor editor;
         editor.Messages.SetSink([](const ui::TMessage&) { return static_cast<int>(ui::mbYes); });
         editor.ChooseUnit(*t.Wall, other);
     },
     {}},
    // No panels and no products: the unit is the first thing the choice
    // drops.
    {"FacingSupplierChosen",
     [](TStaleWall& t) {
         ui::TFacingUnitEditor editor;
         editor.ChooseSupplier(*t.Wall, "Another Supplier");
     },
     {},
     false,
     [](TStaleWall& t) { t.Wall->ClearPanels(); }},
    // The design page's layer edits: a layer changed, added or copied in
    // memory could be neither kept nor read back.
    {"DesignLayerLengthStepped",
     [](TStaleWall& t) {
         auto design = t.Design(1);
         design->CrossItemSelect(t.P(1).TotalCourses() + 1, {});
         design->Command([&] { design->Key(ui::kCtrlFlag | ui::vk::Add, ui::TDesignSender::Key, 0, false, false); });
     },
     {},
     false,
     ProductOnPanel1},
    {"DesignLayerProductChanged",
     [](TStaleWall& t) {
         auto design = t.Design(1);
         design->CourseRowChange(0);
         design->Command([&] { design->EditGrid(false, 1, 0); });
     },
     {},
     false,
     [](TStaleWall& t) {
         ProductOnPanel1(t);
         AddProduct(t);
     }},
    {"DesignCourseAddedAtTop",
     [](TStaleWall& t) {
         auto design = t.Design(1);
         design->Panels().ListClick(1, t.Marks({1}));
         design->Command([&] { design->Key(ui::kCtrlFlag | ui::vk::Insert, ui::TDesignSender::Key, 0, false, false); });
     },
     {}},
};

class StaleResultsGoneBackTest : public TStaleWall, public ::testing::WithParamInterface<TEditCase> {};

// Each panel's layers and courses as memory holds them and as the database
// does.
void ExpectLayoutsAsStored(TStaleWall& t) {
    for (std::size_t i = 0; i < t.Wall->WallPanels().size(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        const TWallPanel& p = t.P(i);
        const auto stored = [&](const char* what, const char* table) {
            return IOMgr->FirstValue(
                std::string("SELECT ") + what + " FROM \"" + table + "\" WHERE \"WallPanelRef\" = ?", {p.OID()});
        };
        double widths = 0, heights = 0;
        for (const auto& layer : p.Layers()) widths += layer->Width();
        for (const auto& course : p.Courses()) heights += course->Height();
        EXPECT_EQ(stored("COUNT(*)", "Layer"), TIOValue(static_cast<std::int64_t>(p.Layers().size())));
        for (const auto& layer : p.Layers())
            EXPECT_EQ(
                IOMgr->FirstValue("SELECT \"WallReinforcementRef\" FROM \"Layer\" WHERE \"oid\" = ?", {layer->OID()}),
                TIOValue(layer->WallReinforcementRef()));
        EXPECT_NEAR(std::get<double>(stored("TOTAL(\"Width\")", "Layer")), widths, 1e-12);
        EXPECT_EQ(stored("COUNT(*)", "Course"), TIOValue(static_cast<std::int64_t>(p.Courses().size())));
        EXPECT_NEAR(std::get<double>(stored("TOTAL(\"Height\")", "Course")), heights, 1e-12);
    }
}

// Under another program's exclusive lock a new facing unit, or a layer the
// design page changed, stayed on screen, neither read back nor kept: Exit
// stored the wall's row alone, the store kept the old unit and layers, and
// the screen showed what it never held. The choice or edit now takes the
// database before it changes anything: refused, the page shows what is
// stored, nothing is kept, its box names the other program and says
// nothing of a kept change, and the panels keep the verdicts of what is
// stored.
TEST_P(StaleResultsGoneBackTest, AChangeRefusedUnderALockChangesNothingAndTheVerdictsStand) {
    const TEditCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Mgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(Mgr->FileName());
    other.Run("BEGIN EXCLUSIVE");
    try {
        c.edit(*this);
    } catch (...) {
        Box = ui::NotSavedBox("the facing unit", std::current_exception()).Text;
    }
    EXPECT_NE(Box.find(ui::kDatabaseInUse), std::string::npos) << "the lock refused nothing: " << Box;
    EXPECT_EQ(Box.find(ui::kKeptForNextStore), std::string::npos) << Box;
    EXPECT_FALSE(IOMgr->HoldsUnstored());
    other.Run("ROLLBACK");
    EXPECT_TRUE(ui::StoreKeptBeforeClose({}));
    ExpectUnitAsStored(*this);
    ExpectLayoutsAsStored(*this);
    ExpectCleared(c);
}

INSTANTIATE_TEST_SUITE_P(Edits, StaleResultsGoneBackTest, ::testing::ValuesIn(kGoneBackEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// The Options' slices per circle once went only into each wall's copy, which
// no search reads: the open project's walls and every panel take the count,
// as the database holds it.
using OptionsWedgesTest = TStaleWall;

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
