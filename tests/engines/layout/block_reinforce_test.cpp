// The block layout engine and the manager, driven by the scripted engine on
// a real wall in a temporary database. Expected layouts are worked by hand
// from the layout rules; the working is beside each case.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "domain/project/analysis_result.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/block_reinforce_engine.h"
#include "engines/panelize/panelize.h"
#include "engines/layout/panel_reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/layout/wire_bag_gabion_reinforce_engine.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/engines/fake_analysis_engine.h"

namespace kelto::test {
namespace block_reinforce_test {

class BlockReinforceTest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        // Unit 0.2 m high and 0.3 m deep, no batter; Rs 0.6 m is three
        // courses, the unit allows four.
        Wall->WallSRWUnit()->SetMaxLayerSeparation(4);
        Criterion("Rs")->SetTestValue(0.6);
        Rein->SetTult(10);
        Panel = Wall->AddPanel();
        Panel->SetBottom(0.0);
        Panel->SetTop(2.0);
        Panel->SetTotalCourses(10);
        Panel->Save();
        ImperialUnits = false;
        // The program's global data always carries the standard panelizer.
        Scope.Data.SetPanelizerFactory([] { return std::make_shared<TPanelizer>(); });
    }
    void TearDown() override {
        ImperialUnits = false;
        NCMA3Fixture::TearDown();
    }

    std::shared_ptr<TWallCriteria> Criterion(const char* term) {
        auto c = TAnalysisEngine::FindFactor(*Wall, atReinforced, "", term);
        EXPECT_TRUE(c) << term;
        return c;
    }
    void DropCriterion(const char* term) {
        auto c = TAnalysisEngine::FindFactor(*Wall, atReinforced, "", term);
        auto& list = Wall->WallCriterias();
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    TWallReinforcement* AddProduct(double tult) {
        TWallReinforcement* wr = Wall->AddReinforcement();
        wr->SetTult(tult);
        return wr;
    }

    struct TLayerRow {
        int Course;
        double Width;
        double Tult;
    };
    // The layers the panel keeps: RemoveGrid marks the one it removes, and
    // the panel's save drops it.
    std::vector<TLayerRow> Rows() const {
        std::vector<TLayerRow> out;
        for (const auto& l : Panel->Layers())
            if (!l->Deleted())
                out.push_back({l->Course(), l->Width(), l->WallReinforcement() ? l->WallReinforcement()->Tult() : -1});
        return out;
    }
    void ExpectLayout(const std::vector<TLayerRow>& expected) {
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("layer " + std::to_string(i));
            EXPECT_EQ(rows[i].Course, expected[i].Course);
            EXPECT_NEAR(rows[i].Width, expected[i].Width, 1e-9);
            EXPECT_EQ(rows[i].Tult, expected[i].Tult);
            EXPECT_NEAR(Panel->Layers()[i]->Elevation(), 0.2 * expected[i].Course, 1e-9);
        }
    }
    int StoredLayers() {
        return static_cast<int>(std::get<std::int64_t>(
            Mgr->FirstValue("SELECT COUNT(*) FROM \"Layer\" WHERE \"WallPanelRef\" = ?", {Panel->OID()})));
    }

    TFakeAnalysisEngine Fake;
    TReinforceManager Manager{[this]() -> TAnalysisEngine& { return Fake; }};
    TBlockReinforceEngine& Block = Manager.BlockEngine();
    TWallPanel* Panel = nullptr;
};

// ψ = 50°, course 5 of 0.2 m courses (e = ElevationAt(5) = 1.0, h =
// CourseHeight(4) = 0.2), batter 6°, D = 0.3, La = 0.30478, L = 1.219,
// panel 2.0 m × L/H 0.6 = 1.2:
//   e·tan(90° − 50°) = 1.0 × 0.8390996312 = 0.8390996312
//   tan 6°·(e − h)   = 0.1051042353 × 0.8  = 0.0840833882
//   len = 0.3 + 0.8390996312 − 0.0840833882 + La = 1.0550162430 + La
//       = 1.3597962430 m with the default La, above L and 1.2.
// Metric: 1.35 lies below by more than 1e-5, so 1.40. Imperial:
// 1.3597962430 / 0.3048 = 4.4612737630 ft → 4.25 + 0.25 = 4.50 ft.
// The raw length itself shows through the 1e-5 tolerance: with La chosen so
// that the hand length is a step + 1e-5 ± 1e-6, the program must round up
// for + and keep the step for −, which holds only when its raw length is the
// hand one within 1e-6 (under 1e-6 relative).
TEST_F(BlockReinforceTest, LengthRuleWorkedCaseInBothDisplaySystems) {
    Fake.Psi = 50.0 * std::numbers::pi / 180.0;
    Wall->WallSRWUnit()->SetBatter(6.0);
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 5, true), 1.40, 1e-12);
    ImperialUnits = true;
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 5, true), 4.5 * 0.3048, 1e-9);

    constexpr double kWithoutLa = 1.0550162430;
    struct TCase {
        bool Imperial;
        double Step;   // metres: 1.40 m, or 4.25 ft
        double Offset; // hand length − (step + 1e-5)
        double Expected;
    } cases[] = {
        {false, 1.40, +1e-6, 1.45},
        {false, 1.40, -1e-6, 1.40},
        {true, 4.25 * 0.3048, +1e-6, 4.50 * 0.3048},
        {true, 4.25 * 0.3048, -1e-6, 4.25 * 0.3048},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Imperial ? "imperial " : "metric ") + std::to_string(c.Offset));
        ImperialUnits = c.Imperial;
        Criterion("La")->SetTestValue(c.Step + 1e-5 + c.Offset - kWithoutLa);
        EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 5, true), c.Expected, 1e-9);
    }
}

// Course 1 needs only 0.3 + 0.2 + 0.30478 = 0.80478 m, so the minimum length
// "L" decides and only the step rounding shows.
TEST_F(BlockReinforceTest, LengthRuleRoundsMinimumLengthToTheDisplayStep) {
    struct TCase {
        bool Imperial;
        double L; // metres; < 0 drops the criterion
        double Expected;
    } cases[] = {
        {false, 2.31, 2.35},      {false, 2.30, 2.30}, {true, 7.1 * 0.3048, 7.25 * 0.3048},
        {false, -1, 4.0},         // no "L": 4 m
        {true, -1, 4.0 * 0.3048}, // no "L": 4 ft
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + (c.Imperial ? " imperial" : " metric"));
        ImperialUnits = c.Imperial;
        if (c.L >= 0)
            Criterion("L")->SetTestValue(c.L);
        else
            DropCriterion("L");
        EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 1, true), c.Expected, 1e-6);
    }
}

TEST_F(BlockReinforceTest, LengthRuleWithoutCriteriaUsesDefaults) {
    // No "La": 1 m anchorage; no "L/H Ratio": 0.6; "L" low so neither hides.
    Criterion("L")->SetTestValue(0.1);
    DropCriterion("La");
    DropCriterion("L/H Ratio");
    // course 1: 0.3 + 0.2 + 1.0 = 1.5 > 2.0 × 0.6 = 1.2
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 1, true), 1.50, 1e-9);
    Panel->SetTop(3.0); // 3.0 × 0.6 = 1.8 now decides
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 1, true), 1.80, 1e-9);
}

TEST_F(BlockReinforceTest, LengthRuleRaisesToLayersBelowOrTheLongest) {
    // Course 3 alone needs 0.3 + 0.6 + 0.30478 → 1.25 m.
    auto add = [&](int course, double width) {
        TLayer* l = Panel->AddLayer();
        l->SetCourse(course);
        l->SetWidth(width);
        l->SetWallReinforcement(Rein);
    };
    add(2, 1.6);
    add(6, 2.4);
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 3, true), 1.25, 1e-9);
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 3, false), 1.6, 1e-9);
    Fake.SetUniformReinforcement(true);
    EXPECT_NEAR(Block.CalcReinforcementLength(*Wall, *Panel, 3, false), 2.4, 1e-9);
}

TEST_F(BlockReinforceTest, ManagerPicksTheBlockEngineForBlocksAndWallsWithoutUnit) {
    EXPECT_EQ(&Manager.ReinforceEngine(*Wall), &Block);
    for (int type : {2, 3, 4, 7}) {
        Wall->WallSRWUnit()->SetUnitType(type);
        EXPECT_EQ(&Manager.ReinforceEngine(*Wall), static_cast<TReinforceEngine*>(&Manager.WBGEngine())) << type;
    }
    Wall->WallSRWUnit()->SetUnitType(1);
    EXPECT_EQ(&Manager.ReinforceEngine(*Wall), static_cast<TReinforceEngine*>(&Manager.PanelEngine()));
    Wall->SetWallSRWUnit(nullptr);
    EXPECT_EQ(&Manager.ReinforceEngine(*Wall), &Block);
}

TEST_F(BlockReinforceTest, RefusalsComeInOrderAndChangeNothing) {
    auto message = [&](TWall* w, TWallPanel* p) -> std::string {
        try {
            Block.ReinforceWall(w, p, 1, 0);
        } catch (const TKeltoWarning& e) {
            return e.what();
        }
        return "";
    };
    Wall->ClearReinforcements();
    EXPECT_EQ(message(Wall, Panel), NoReinforcementTypeMessage);
    EXPECT_EQ(message(Wall, nullptr), NoPanelForReinforcementMessage);
    Wall->WallSRWUnit()->SetHeight(0);
    EXPECT_EQ(message(Wall, Panel), NoSRWUnitSelectedMessage);
    EXPECT_EQ(message(Wall, nullptr), NoPanelForReinforcementMessage);
    EXPECT_THROW(Block.CalcReinforcementLength(*Wall, *Panel, 1, true), TKeltoWarning);
    EXPECT_THROW(Block.RemoveGrid(*Panel, 1), TKeltoWarning);
    EXPECT_TRUE(Panel->Layers().empty());
    EXPECT_EQ(Fake.Analyses, 0);

    TReinforceManager none([]() -> TAnalysisEngine& { throw TKeltoException("no engine"); });
    EXPECT_THROW(none.BlockEngine().ReinforceWall(Wall, Panel, 1, 0), TKeltoException);
}

TEST_F(BlockReinforceTest, MissingRsFallsBackToTheEngineDefault) {
    // The NCMA default 0.8128 m is four 0.2 m courses: top span 4 → course
    // 6 (crest passes at once), then 2; the layout passes and stays.
    DropCriterion("Rs");
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    std::vector<int> courses;
    for (const auto& r : Rows()) courses.push_back(r.Course);
    EXPECT_EQ(courses, (std::vector<int>{2, 6}));
}

// Ten courses, Rs/H = 3, separation 4, startat 0: the top span is 3, so the
// top layer starts at course 7 and climbs to 8 where crest toppling passes;
// the others follow every 3 courses below: 5 and 2. Lengths with ψ = 45°:
// 0.3 + e + 0.30478 with e = 0.4, 1.0, 1.6, each at least L = 1.219, raised
// to 0.05: 1.25, 1.65, 2.25. Nothing is removable (gaps of 5, 6 and 5
// courses exceed the spacing of 3), so the first layout is the result.
TEST_F(BlockReinforceTest, FirstLayoutClimbsForCrestTopplingAndSpacesBelow) {
    Fake.CrestCourse = 8;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{2, 1.25, 10}, {5, 1.65, 10}, {8, 2.25, 10}});
    EXPECT_EQ(Panel->Status(), PanelPass);
    EXPECT_EQ(StoredLayers(), 3);
    EXPECT_TRUE(Block.Reinlist().empty());
}

TEST_F(BlockReinforceTest, FirstLayoutSpanLimits) {
    // Three courses: the top span of 3 covers the panel, one layer at course 1.
    Panel->SetTotalCourses(3);
    Panel->SetTop(0.6);
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].Course, 1);

    // startat 8 on ten courses: span min(2, 4, 3) = 2, top at 8, then 5, 2.
    Panel->SetTotalCourses(10);
    Panel->SetTop(2.0);
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 8));
    std::vector<int> courses;
    for (const auto& r : Rows()) courses.push_back(r.Course);
    EXPECT_EQ(courses, (std::vector<int>{2, 5, 8}));

    // A span of no course, from a unit without a stored separation or from
    // a start at the top: the top layer takes course 9, the highest below
    // the top, and with a spacing of one every course below gets a layer.
    for (const int startat : {0, 10}) {
        SCOPED_TRACE("startat " + std::to_string(startat));
        Wall->WallSRWUnit()->SetMaxLayerSeparation(startat == 0 ? 0 : 4);
        EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, startat));
        courses.clear();
        for (const auto& r : Rows()) courses.push_back(r.Course);
        ASSERT_FALSE(courses.empty());
        EXPECT_EQ(courses.back(), 9);
    }
}

// Pullout needs 2.0 m. From 1.25/1.65/2.25 each pass lengthens every failing
// layer by 0.2: course 5 reaches 2.05 after two passes, course 2 after four
// (1.45, 1.65, 1.85, 2.05). The top layer is never shorter than those below.
TEST_F(BlockReinforceTest, PulloutLengthensFailingLayers) {
    Fake.CrestCourse = 8;
    Fake.PulloutWidth = 2.0;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{2, 2.05, 10}, {5, 2.05, 10}, {8, 2.25, 10}});
    EXPECT_EQ(Panel->Status(), PanelPass);
}

// Products 10, 30, 20 are ordered 10, 20, 30. Tensile needs 20. With bias 2
// the first failure (top layer, course 8) gives every layer at or below it
// with product 10 the next product, 20. The thinning then tries the top
// layer with 10 (fails) and keeps 20.
TEST_F(BlockReinforceTest, StrongerProductsFirstUpgradesTheLayersBelow) {
    AddProduct(30);
    AddProduct(20);
    Fake.CrestCourse = 8;
    Fake.TensileStrength = 20;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 2, 0));
    ExpectLayout({{2, 1.25, 20}, {5, 1.65, 20}, {8, 2.25, 20}});
}

TEST_F(BlockReinforceTest, EmpiricalFailureEndsWithWarningAndKeepsLayers) {
    Fake.CrestCourse = 8;
    Fake.EmpiricalFails = true;
    try {
        Block.ReinforceWall(Wall, Panel, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), GenerationFailedMessage);
    }
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(StoredLayers(), 3);
    EXPECT_TRUE(Block.Reinlist().empty());
}

// A generation's passes save the layers and the results many times over;
// they reach the database in one commit, also when the layout ends
// unresolved, and what the passes stored is kept then.
TEST_F(BlockReinforceTest, AGenerationCommitsOnceAndKeepsItsLayersWhenUnresolved) {
    Fake.CrestCourse = 8;
    Fake.EmpiricalFails = true;
    int commits = 0;
    sqlite3_commit_hook(
        Mgr->Handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    sqlite3_commit_hook(Mgr->Handle(), nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_EQ(StoredLayers(), 3);
}

// The stored layer courses of a panel, and the courses it holds in memory.
std::vector<int> StoredCourses(TSqliteMgr& mgr, const TWallPanel& panel) {
    std::vector<int> out;
    for (const auto& row :
         mgr.Rows("SELECT \"Course\" FROM \"Layer\" WHERE \"WallPanelRef\" = ? ORDER BY \"Course\"", {panel.OID()}))
        out.push_back(static_cast<int>(std::get<std::int64_t>(row[0])));
    return out;
}
std::vector<int> HeldCourses(const TWallPanel& panel) {
    std::vector<int> out;
    for (const auto& l : panel.Layers()) out.push_back(l->Course());
    std::sort(out.begin(), out.end());
    return out;
}

// Several panels laid out under one generation reach the disk in one
// commit; each panel's generation nests in it, unresolved ones included.
TEST_F(BlockReinforceTest, PanelsUnderOneGenerationCommitOnce) {
    Fake.CrestCourse = 8;
    Fake.EmpiricalFails = true;
    TWallPanel* second = Wall->AddPanel();
    second->SetBottom(0.0);
    second->SetTop(2.0);
    second->SetTotalCourses(10);
    second->Save();
    int commits = 0;
    sqlite3_commit_hook(
        Mgr->Handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    {
        TGenerationTransaction generation;
        for (TWallPanel* p : {Panel, second}) EXPECT_THROW(Block.ReinforceWall(Wall, p, 1, 0), TKeltoWarning);
        generation.Commit();
    }
    sqlite3_commit_hook(Mgr->Handle(), nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_EQ(StoredCourses(*Mgr, *Panel), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(StoredCourses(*Mgr, *second), (std::vector<int>{2, 5, 8}));
}

// SQLite ends the transaction itself (here a RAISE(ROLLBACK) when the second
// panel's first layer is inserted, once): the first panel's passes and the
// delete of both panels' old layers are gone from the database with it. The
// generation stores both panels afresh, so the stored layers are the ones
// in memory and no old layer comes back.
TEST_F(BlockReinforceTest, ATransactionSQLiteRollsBackLosesNoEarlierSave) {
    Fake.CrestCourse = 8;
    Fake.EmpiricalFails = true;
    TWallPanel* second = Wall->AddPanel();
    second->SetBottom(0.0);
    second->SetTop(2.0);
    second->SetTotalCourses(10);
    for (TWallPanel* p : {Panel, second}) {
        TLayer* old = p->AddLayer();
        old->SetWallReinforcement(Rein);
        old->SetCourse(1);
        old->SetWidth(1.0);
        p->Save();
        ASSERT_EQ(StoredCourses(*Mgr, *p), std::vector<int>{1});
    }

    struct TFault {
        std::string Panel;
        int Shots = 0;
    } fault{second->OID()};
    ASSERT_EQ(sqlite3_create_function(
                  Mgr->Handle(), "kelto_fault", 1, SQLITE_UTF8, &fault,
                  [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                      auto& f = *static_cast<TFault*>(sqlite3_user_data(ctx));
                      const auto* ref = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
                      const bool fire = ref && f.Panel == ref && f.Shots++ == 0;
                      sqlite3_result_int(ctx, fire ? 1 : 0);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    Mgr->Execute("CREATE TEMP TRIGGER fault BEFORE INSERT ON main.\"Layer\" WHEN kelto_fault(NEW.\"WallPanelRef\") "
                 "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END");
    {
        TGenerationTransaction generation;
        EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
        EXPECT_THROW(Block.ReinforceWall(Wall, second, 1, 0), EDatabaseError);
        EXPECT_EQ(fault.Shots, 1);
        generation.Commit();
    }
    Mgr->Execute("DROP TRIGGER temp.fault");
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_EQ(StoredCourses(*Mgr, *Panel), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(HeldCourses(*Panel), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(StoredCourses(*Mgr, *second), HeldCourses(*second));
    EXPECT_FALSE(HeldCourses(*second).empty());
    for (TWallPanel* p : {Panel, second})
        for (const auto& l : p->Layers()) EXPECT_TRUE(l->InDB() && !l->Modified());
}

// A connection failure no product or layer cures: bias 2 upgrades, then
// inserts layers until none fits, then the stop flag ends the loop.
TEST_F(BlockReinforceTest, IncurableFailureEndsTheLoopWithTheWarning) {
    AddProduct(20);
    Fake.CrestCourse = 8;
    Fake.ConnectionFailsLayer = 1;
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 2, 0), TKeltoWarning);
    EXPECT_FALSE(Panel->Layers().empty());
}

TEST_F(BlockReinforceTest, AddGridAndRemoveGrid) {
    Fake.CrestCourse = 8;
    ASSERT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    EXPECT_FALSE(Block.AddGrid(*Panel, 9, Rein, 0));  // top course
    EXPECT_FALSE(Block.AddGrid(*Panel, 10, Rein, 0)); // outside the panel
    EXPECT_EQ(Rows().size(), 3u);

    // On top of course index 4 (course 5) the existing layer is reused and
    // takes the longer of 3.0 and its required 1.65.
    EXPECT_TRUE(Block.AddGrid(*Panel, 4, Rein, 3.0));
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_NEAR(Panel->Layers()[1]->Width(), 3.0, 1e-12);
    EXPECT_EQ(Panel->Status(), PanelPending);

    // A new layer on course 4 (index 3); with uniform widths all take 3.0.
    Fake.SetUniformReinforcement(true);
    EXPECT_TRUE(Block.AddGrid(*Panel, 3, Rein, 0));
    ASSERT_EQ(Rows().size(), 4u);
    for (const auto& r : Rows()) EXPECT_NEAR(r.Width, 3.0, 1e-12);

    EXPECT_TRUE(Block.RemoveGrid(*Panel, 3));
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Panel->Status(), PanelPending);
    EXPECT_FALSE(Block.RemoveGrid(*Panel, 3));
}

// A panel read from a file may hold layers off its courses: here 1000 in
// the first course, 0.1 mm apart. A grid on course 4 (0.8 m), where none
// lies, would be the 1001st and is refused with nothing added; once a layer
// lies at 0.8 m the grid reuses it. The top course takes no grid, so it
// counts for nothing.
TEST_F(BlockReinforceTest, GridsOnAFullPanelOnlyReuseItsLayers) {
    for (int k = 1; k <= 1000; ++k) {
        TLayer* l = Panel->AddLayer();
        l->SetElevation(0.0001 * k);
        l->SetWallReinforcement(Rein);
        l->SetWidth(2.0);
    }
    EXPECT_EQ(Block.LayersAfterGridEdit(*Panel, {}, {3, 4, 9}), 1002u);
    EXPECT_THROW(Block.AddGrid(*Panel, 3, Rein, 0), TKeltoWarning);
    EXPECT_EQ(Rows().size(), 1000u);

    Panel->Layers()[999]->SetElevation(0.8);
    EXPECT_EQ(Block.LayersAfterGridEdit(*Panel, {}, {3}), 1000u);
    EXPECT_TRUE(Block.AddGrid(*Panel, 3, Rein, 0));
    EXPECT_EQ(Rows().size(), 1000u);
    EXPECT_EQ(Panel->Layers()[999]->Course(), 4);
}

// Imperial display: lengths in 0.25 ft steps, lengthening by 0.5 ft.
// Courses 2, 5, 8 need 1.00478, 1.60478, 2.20478 m: at least L = 1.219 m
// (3.9993 ft) → 4.0 ft, 5.2650 ft → 5.5 ft, 7.2335 ft → 7.25 ft. Pullout
// needs 1.8 m: 5.5 ft + 0.5 ft = 6.0 ft = 1.8288 m after one pass, course 2
// after four (4.0 → 6.0 ft).
TEST_F(BlockReinforceTest, ImperialDisplayStepsAndLengthening) {
    ImperialUnits = true;
    Fake.CrestCourse = 8;
    Fake.PulloutWidth = 1.8;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].Width, 6.0 * 0.3048, 1e-6);
    EXPECT_NEAR(rows[1].Width, 6.0 * 0.3048, 1e-6);
    EXPECT_NEAR(rows[2].Width, 7.25 * 0.3048, 1e-6);
}

// An external failure that never clears: the bottom layer grows by 0.2 m
// from 1.25 while 2H = 4.0 m exceeds it, to 4.05, taking every shorter layer
// along; then LengthenAll fails, nothing else fixes anything, and the loop
// stops with the warning.
TEST_F(BlockReinforceTest, LengthenAllStopsAtTwiceTheHeight) {
    Fake.CrestCourse = 8;
    Fake.ExternalWidth = 99;
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    for (const auto& r : Rows()) EXPECT_NEAR(r.Width, 4.05, 1e-9);
    EXPECT_EQ(Fake.Analyses, 15);
}

// A failure no category handles changes nothing: the next pass would start
// from the same layers, so the loop ends there, unresolved.
TEST_F(BlockReinforceTest, APassThatChangesNothingEndsTheLoop) {
    Fake.CrestCourse = 8;
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel&) {
        e.AddTestResult(atReinforced, "Stability", "FSics", 0.5, false, -1, 0);
    };
    try {
        Block.ReinforceWall(Wall, Panel, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), GenerationFailedMessage);
    }
    EXPECT_EQ(Fake.Analyses, 1);
    EXPECT_EQ(StoredLayers(), 3);
}

// Products 10 and 20, tensile needs 20, bias 1 (more layers first):
// pass 1: the top layer (course 8) fails first; halfway down to course 5 is
//   course 7 (8 − ⌊3/2⌋), free: a layer at 7, length 0.3 + 1.4 + 0.30478
//   → 2.05 (at least the 1.65 below).
// pass 2: course 8 fails again; below is 7 = 8 − ⌊1/2⌋ … = 8, no room, so
//   halfway up to the top: 8 + ⌊2/2⌋ = 9, length 0.3 + 1.8 + 0.30478 → 2.45.
// pass 3: course 9 fails; below and above give 9 itself and 10 is the top:
//   nothing fits, so course 9 and every weaker layer below take product 20.
// pass 4 passes. Thinning with spacing 3, from the top: course 9 goes (gap
//   10 − 8 = 2); course 8 would leave crest toppling failing, so it stays,
//   tries product 10 (tensile fails) and keeps 20; course 7 goes (gap 3);
//   courses 5 and 2 leave gaps of 6 and 5.
// Analyses: 4 passes, 3 removal trials, 2 product trials, 1 closing = 10.
TEST_F(BlockReinforceTest, MoreLayersFirstInsertsThenUpgradesThenThinsOut) {
    AddProduct(20);
    Fake.CrestCourse = 8;
    Fake.TensileStrength = 20;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{2, 1.25, 20}, {5, 1.65, 20}, {8, 2.25, 20}});
    EXPECT_EQ(Panel->Status(), PanelPass);
    EXPECT_EQ(StoredLayers(), 3);
    EXPECT_EQ(Fake.Analyses, 10);
}

// Height 1.0 m, metric: 0.3048, then 0.2 m steps; after 1.1048 fails the
// panel is lower than the depth and the layout gives up one step further.
TEST_F(BlockReinforceTest, ConcreteDepthGrowsUntilItPassesOrExceedsTheHeight) {
    Wall->ClearReinforcements();
    Panel->SetTop(1.0);
    Panel->SetTotalCourses(5);
    Panel->SetUseConcreteRein(true);
    Fake.ConcreteDepthNeeded = 99;
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    const std::vector<double> expected{0.3048, 0.5048, 0.7048, 0.9048, 1.1048};
    ASSERT_EQ(Fake.ConcreteDepthsTried.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(Fake.ConcreteDepthsTried[i], expected[i], 1e-9);
    EXPECT_NEAR(Panel->ConcreteDepth(), 1.3048, 1e-9);

    Fake.ConcreteDepthsTried.clear();
    Fake.ConcreteDepthNeeded = 0.6;
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    EXPECT_NEAR(Panel->ConcreteDepth(), 0.7048, 1e-9);
    EXPECT_TRUE(Panel->Layers().empty());
}

// The empirical "L" check fails while the bottom layer (course 2, 1.25 m)
// is shorter than 1.45 m, and so does external sliding. Pass 1: the
// empirical failure sets stop, crest and seismic external are skipped, but
// static external still runs (fixed is false): LengthenAll takes the bottom
// layer to 1.45 and clears stop. Pass 2 passes. Had stop stayed, the layout
// would end after one pass with the warning.
// Analyses: 2 passes, nothing removable or weaker, 1 closing = 3.
TEST_F(BlockReinforceTest, ALaterCategoryClearsTheStopOfAnEmpiricalFailure) {
    Fake.CrestCourse = 8;
    Fake.ExternalWidth = 1.45;
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel& p) {
        if (p.Layers()[0]->Width() < 1.45 - 1e-9) e.AddTestResult(atReinforced, "", "L", 0.0, false, -1, 0);
    };
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{2, 1.45, 10}, {5, 1.65, 10}, {8, 2.25, 10}});
    EXPECT_EQ(Fake.Analyses, 3);
}

// Crest toppling passes in the silent trial at course 7 (so the first
// layout is 1, 4, 7 with lengths 0.80478 → L 1.219 → 1.25, 1.40478 → 1.45,
// 2.00478 → 2.05) but the analysis fails it while the top layer is below
// course 8: a layer goes above, at course 8, 2.20478 → 2.25. The thinning
// tries removing it (gap 10 − 7 = 3) and puts it back.
// Analyses: 2 passes, 1 removal trial, 1 closing = 4.
TEST_F(BlockReinforceTest, CrestTopplingFailureAddsALayerAbove) {
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel& p) {
        const int top = p.Layers().Last()->Course();
        if (top < 8) e.AddTestResult(atReinforced, "External", "FSct", 0.5, false, -1, top);
    };
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{1, 1.25, 10}, {4, 1.45, 10}, {7, 2.05, 10}, {8, 2.25, 10}});
    EXPECT_EQ(Fake.Analyses, 4);

    // Uniform: the first layout is 2.05 throughout, the layer above takes
    // its own 2.25, and the clean-up after the loop evens them all out.
    Fake.SetUniformReinforcement(true);
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    ExpectLayout({{1, 2.25, 10}, {4, 2.25, 10}, {7, 2.25, 10}, {8, 2.25, 10}});
}

// Crest toppling never passes: the climb stops at course 9 = T − 1, where
// no layer can go above, so the first pass stops with the warning.
TEST_F(BlockReinforceTest, CrestTopplingAtTheTopCourseEndsWithTheWarning) {
    Fake.CrestCourse = 99;
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    ExpectLayout({{3, 1.25, 10}, {6, 1.85, 10}, {9, 2.45, 10}});
    EXPECT_EQ(Fake.Analyses, 1);
}

// One product, bias 1: each pass fails tensile on the layer of the given
// course, so InsertLayer decides alone (from the layout 2, 5, 8 of ten):
//   5 in 2,5,8          below: 5 − ⌊(5 − 2)/2⌋ = 4
//   5 in 2,4,5,8        4 is adjacent, so above: 5 + ⌊(8 − 5)/2⌋ = 6
//   5 in 2,4,5,6,8      above gives 5 + ⌊1/2⌋ = 5 itself: past 5 and the
//                       held 6 to 7 (blocked)
//   2 in 2,4,5,6,7,8    the bottom layer: course 1
//   8 in 1,2,4,...,8    7 is adjacent, so above: 8 + ⌊(10 − 8)/2⌋ = 9
//   8 in 1,...,9        above gives 8; past 8 and the held 9 reaches the
//                       top course 10: no room, and no stronger product, so
//                       the loop stops with the warning.
TEST_F(BlockReinforceTest, InsertLayerBelowAboveBlockedAndNoRoom) {
    Fake.CrestCourse = 8;
    const std::vector<int> failing{5, 5, 5, 2, 8, 8};
    std::vector<std::vector<int>> seen;
    Fake.Extra = [&](TFakeAnalysisEngine& e, TWallPanel& p) {
        std::vector<int> courses;
        for (const auto& l : p.Layers()) courses.push_back(l->Course());
        seen.push_back(courses);
        const auto pass = static_cast<std::size_t>(e.Analyses - 1);
        if (pass >= failing.size()) return;
        const auto at = std::find(courses.begin(), courses.end(), failing[pass]);
        ASSERT_NE(at, courses.end());
        e.AddTestResult(atReinforced, "Internal", "FSto", 0.5, false, static_cast<int>(at - courses.begin()), 0);
    };
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    const std::vector<std::vector<int>> expected{
        {2, 5, 8}, {2, 4, 5, 8}, {2, 4, 5, 6, 8}, {2, 4, 5, 6, 7, 8}, {1, 2, 4, 5, 6, 7, 8}, {1, 2, 4, 5, 6, 7, 8, 9},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(StoredLayers(), 8);
}

// startat 9 of ten: top span 1, so the top layer stays on course 9 (crest
// passes anywhere), then 6 and 3. The top layer fails tensile until a layer
// lies on course 8, which InsertLayer puts there (9 − ⌊3/2⌋). Thinning with
// spacing 3: the top layer (course 9 = startat) is protected, though its gap
// 10 − 8 = 2 would allow removing it and the panel would still pass; course
// 8 (gap 9 − 6 = 3) is tried and put back.
// Analyses: 2 passes, 1 removal trial, 1 closing = 4.
TEST_F(BlockReinforceTest, ThinningKeepsTheTopLayerOnTheStartCourse) {
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel& p) {
        const auto& layers = p.Layers();
        const bool held = std::any_of(layers.begin(), layers.end(), [](const auto& l) { return l->Course() == 8; });
        const int top = static_cast<int>(layers.size()) - 1;
        if (!held) e.AddTestResult(atReinforced, "Internal", "FSto", 0.5, false, top, 0);
    };
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 9));
    std::vector<int> courses;
    for (const auto& r : Rows()) courses.push_back(r.Course);
    EXPECT_EQ(courses, (std::vector<int>{3, 6, 8, 9}));
    EXPECT_EQ(Fake.Analyses, 4);
}

// Four courses, Rs 0.8 m (four courses), startat 1: the single layer sits on
// course 1; a first-pass failure inserts one at 1 + ⌊(4 − 1)/2⌋ = 2. With
// spacing 4 both are removable (gaps 4 − 1 = 3 and 4) and every analysis
// passes, yet only course 2 goes: the last layer is never tried.
// Analyses: 2 passes, 1 removal trial, 1 closing = 4.
TEST_F(BlockReinforceTest, ThinningNeverRemovesTheLastLayer) {
    Criterion("Rs")->SetTestValue(0.8);
    Panel->SetTotalCourses(4);
    Panel->SetTop(0.8);
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel&) {
        if (e.Analyses == 1) e.AddTestResult(atReinforced, "Internal", "FSto", 0.5, false, 0, 0);
    };
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 1));
    std::vector<int> courses;
    for (const auto& r : Rows()) courses.push_back(r.Course);
    EXPECT_EQ(courses, (std::vector<int>{1}));
    EXPECT_EQ(StoredLayers(), 1);
    EXPECT_EQ(Fake.Analyses, 4);
}

// An engine that keeps reporting crest toppling at course 5, whatever lies
// above it, would have the layer-above remedy stack layers on course 6 pass
// after pass; the layout must still end, with the warning.
TEST_F(BlockReinforceTest, ALayoutThatWouldNeverSettleEndsWithTheWarning) {
    Fake.CrestCourse = 8;
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel&) {
        e.AddTestResult(atReinforced, "External", "FSct", 0.5, false, -1, 5);
    };
    try {
        Block.ReinforceWall(Wall, Panel, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), GenerationFailedMessage);
    }
    EXPECT_LT(Fake.Analyses, 20);
}

// The first pass fails the listed checks of the layout 2, 5, 8 (widths
// 1.25, 1.65, 2.25, product 10, a product 20 in reserve, bias 1); the
// second pass sees what the pass did. Per-layer results carry their layer's
// course and are sorted by course, highest first.
TEST_F(BlockReinforceTest, EachCategoryAppliesItsRemedyInTurn) {
    AddProduct(20);
    struct TCheck {
        const char* Category;
        const char* Term;
        bool Seismic;
        int Layer; // list position, -1 for the whole wall
    };
    struct TCase {
        const char* Name;
        std::vector<TCheck> Failed;
        std::vector<int> Courses;
        std::vector<double> Widths;
    } cases[] = {
        // Seismic external lengthens the bottom layer once; static is skipped.
        {"external seismic first",
         {{"External", "FSslseismic", true, -1}, {"External", "FSsl", false, -1}},
         {2, 5, 8},
         {1.45, 1.65, 2.25}},
        // Seismic pullout fixes course 5; the static one of course 2 waits.
        {"pullout seismic first",
         {{"Internal", "FSposeismic", true, 1}, {"Internal", "FSpo", false, 0}},
         {2, 5, 8},
         {1.25, 1.85, 2.25}},
        {"every failed pullout",
         {{"Internal", "FSpo", false, 0}, {"Internal", "FSpo", false, 1}},
         {2, 5, 8},
         {1.45, 1.85, 2.25}},
        // Sorted 5, 2: the one nearest the end is course 2.
        {"internal sliding last only",
         {{"Internal", "FSsl", false, 0}, {"Internal", "FSsl", false, 1}},
         {2, 5, 8},
         {1.45, 1.65, 2.25}},
        // Sorted 5, 2: the first is course 5, a layer goes halfway below.
        {"connection first only",
         {{"Local", "FScs", false, 0}, {"Local", "FScs", false, 1}},
         {2, 4, 5, 8},
         {1.25, 1.45, 1.65, 2.25}},
        // Sorted 8, 2: the first is course 8; 0.3 + 1.4 + 0.30478 → 2.05.
        {"tensile first only",
         {{"Internal", "FSto", false, 0}, {"Internal", "FSto", false, 2}},
         {2, 5, 7, 8},
         {1.25, 1.65, 2.05, 2.25}},
        {"pullout fixed, tensile waits",
         {{"Internal", "FSpo", false, 0}, {"Internal", "FSto", false, 2}},
         {2, 5, 8},
         {1.45, 1.65, 2.25}},
    };
    Fake.CrestCourse = 8;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fake.Analyses = 0;
        std::vector<int> courses;
        std::vector<double> widths;
        Fake.Extra = [&](TFakeAnalysisEngine& e, TWallPanel& p) {
            if (e.Analyses == 1) {
                for (const TCheck& f : c.Failed)
                    e.AddTestResult(atReinforced, f.Category, f.Term, 0.5, f.Seismic, f.Layer, 0);
            } else if (e.Analyses == 2) {
                for (const auto& l : p.Layers()) {
                    courses.push_back(l->Course());
                    widths.push_back(l->Width());
                }
            }
        };
        EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
        EXPECT_EQ(courses, c.Courses);
        ASSERT_EQ(widths.size(), c.Widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.Widths[i], 1e-9) << i;
    }
}

// An empirical failure stops the pass before crest toppling is looked at.
TEST_F(BlockReinforceTest, EmpiricalFailureSkipsCrestToppling) {
    Fake.CrestCourse = 8;
    Fake.EmpiricalFails = true;
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel&) {
        e.AddTestResult(atReinforced, "External", "FSct", 0.5, false, -1, 5);
    };
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Fake.Analyses, 1);
}

// A result naming a layer that is not in the list (recorded here past the
// base's own check) is not fixed and never indexed: the pass stops with the
// warning.
TEST_F(BlockReinforceTest, AResultBeyondTheLayerListIsNotFixed) {
    Fake.CrestCourse = 8;
    Fake.Extra = [this](TFakeAnalysisEngine&, TWallPanel& p) {
        auto pullout = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Internal", "FSpo");
        auto r = std::make_unique<TAnalysisResult>(&p, pullout, false);
        r->SetLayerNumber(8);
        r->SetCourseNumber(4);
        r->SetTestResult(0.5);
        p.AnalysisResults().Add(std::move(r));
        p.SetStatus(PanelFail);
    };
    EXPECT_THROW(Block.ReinforceWall(Wall, Panel, 1, 0), TKeltoWarning);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Fake.Analyses, 1);
}

// Rs 0.8 m (4 courses), separation 4. "RsTop" 2 × D 0.3 = 0.6 m is three
// whole 0.2 m courses (a plain truncation of 0.6 / 0.2 would give 2), so the
// top layer starts at 10 − 3 = 7; spacing 4 puts the next at 3. "RsBottom"
// 1 × 0.3 = 0.3 m is one course, below the lowest layer's 3, so a layer
// goes on course 1.
TEST_F(BlockReinforceTest, TopAndBottomSpanCriteria) {
    Criterion("Rs")->SetTestValue(0.8);
    for (const auto& [term, value] : {std::pair{"RsTop", 2.0}, std::pair{"RsBottom", 1.0}}) {
        auto cri =
            std::make_shared<TCriteria>(Std, ctEmpirical, atReinforced, false, "", term, term, value, "<=", mcnop);
        Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, cri, value));
    }
    std::vector<int> first;
    Fake.Extra = [&](TFakeAnalysisEngine& e, TWallPanel& p) {
        if (e.Analyses == 1)
            for (const auto& l : p.Layers()) first.push_back(l->Course());
    };
    EXPECT_TRUE(Block.ReinforceWall(Wall, Panel, 1, 0));
    EXPECT_EQ(first, (std::vector<int>{1, 3, 7}));
}

// Missing data refuses every public operation of every engine with its own
// text, before anything changes.
TEST_F(BlockReinforceTest, MissingDataRefusals) {
    auto text = [](auto&& op) -> std::string {
        try {
            op();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no refusal";
    };
    TReinforceEngine* engines[] = {&Block, &Manager.PanelEngine(), &Manager.WBGEngine()};
    Wall->WallSRWUnit()->SetHeight(0);
    for (TReinforceEngine* engine : engines) {
        SCOPED_TRACE(engine == &Block ? "block" : engine == engines[1] ? "precast" : "wire/bag/gabion");
        EXPECT_EQ(text([&] { engine->ReinforceWall(Wall, Panel, 1, 0); }), NoSRWUnitSelectedMessage);
        EXPECT_EQ(text([&] { engine->CalcReinforcementLength(*Wall, *Panel, 1, true); }), NoSRWUnitSelectedMessage);
        EXPECT_EQ(text([&] { engine->AddGrid(*Panel, 1, Rein, 0); }), NoSRWUnitSelectedMessage);
        EXPECT_EQ(text([&] { engine->RemoveGrid(*Panel, 1); }), NoSRWUnitSelectedMessage);
    }
    Wall->WallSRWUnit()->SetHeight(0.2);

    // A concrete panel needs no product on blocks, but the other engines lay
    // out products all the same.
    Wall->ClearReinforcements();
    Panel->SetUseConcreteRein(true);
    for (TReinforceEngine* engine : {engines[1], engines[2]})
        EXPECT_EQ(text([&] { engine->ReinforceWall(Wall, Panel, 1, 0); }), NoReinforcementTypeMessage);
    EXPECT_EQ(text([&] { Block.AddGrid(*Panel, 1, nullptr, 0); }), NoReinforcementTypeMessage);

    // Course indexes outside the panel.
    for (int c : {-1, 10}) {
        EXPECT_FALSE(Block.AddGrid(*Panel, c, Rein, 0)) << c;
        EXPECT_FALSE(Block.RemoveGrid(*Panel, c)) << c;
    }
    EXPECT_TRUE(Panel->Layers().empty());
    EXPECT_EQ(Fake.Analyses, 0);
}

// Without "Rs" on the wall and without an engine default, the layout stops
// before touching the layers.
TEST_F(BlockReinforceTest, RsMissingEverywhereIsRefused) {
    DropCriterion("Rs");
    Fake.DropRegistration();
    TLayer* kept = Panel->AddLayer();
    kept->SetCourse(4);
    kept->SetWidth(1.0);
    kept->SetWallReinforcement(Rein);
    try {
        Block.ReinforceWall(Wall, Panel, 1, 0);
        FAIL() << "no refusal";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria Rs");
    }
    ASSERT_EQ(Panel->Layers().size(), 1u);
    EXPECT_EQ(Panel->Layers()[0], kept);
    EXPECT_EQ(Fake.Analyses, 0);
}

} // namespace block_reinforce_test
} // namespace kelto::test
