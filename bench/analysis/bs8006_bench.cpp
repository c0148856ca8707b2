// Analysing a whole wall with the BS 8006 engine as the design page does:
// 100 reinforced panels of 30 courses (in each panel's course list, as a
// loaded panel has them) and 8 layers on a seismic wall, detailed
// calculations off. Reported as full analyses per second; the target is
// 20,000 on one core. A panel left without results fails the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/bs8006/bs8006_analysis.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "bench/bench_report.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace kelto {
namespace {

constexpr int kPanels = 100;
constexpr int kCourses = 30;
constexpr int kLayers = 8;

struct TBenchWall {
    TBenchWall() {
        // The database lives under Home's root, which is why Home is declared first and so is
        // built before this body runs.
        Folder = std::filesystem::path(Home.Root()) / "data";
        std::filesystem::create_directories(Folder);
        TSqliteMgr::CreateDatabase((Folder / kDatabaseFileName).string(), test::TestClasses());
        Mgr.Connect(Folder.string());
        Previous = IOMgr;
        IOMgr = &Mgr;
        Engine = std::make_unique<TBS8006Analysis>();
        // The standard is found by its code rather than by an object id, loaded, then owned by the
        // global data.
        auto standard = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {TIOValue(std::string("BS8006"))}));
        standard->Load();
        TStandard* bs = Scope.Data.Standards().Add(std::move(standard));
        Project.SetName("Bench");
        Project.SetStandard(bs);
        Project.Load();
        Scope.Data.SetCurrentProject(&Project);

        Wall = Project.ActiveRevision()->AddWall("Bench");
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.2);
        Wall->SetBSShortterm(true);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(utBlock);
        unit->SetHeight(0.2);
        unit->SetDepth(0.3);
        unit->SetWidth(0.45);
        unit->SetMass(40.0);
        unit->SetCopingHeight(0.1);
        Wall->SetWallSRWUnit(std::move(unit));
        // All four of the wall's soils get the same values.
        for (TWallSoil* soil :
             {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(), Wall->BaseWallSoil()}) {
            soil->SetFrictionAngle(32);
            soil->SetUnitWeight(19.0);
            soil->SetCohesion(2.0);
            soil->SetBSCohesion(20.0);
        }
        TWallReinforcement* rein = Wall->AddReinforcement();
        rein->SetTult(60.0);
        rein->SetbsRFw(1.05);
        rein->SetDurability(1.1);
        rein->SetInstallDamage(1.1);
        rein->SetCreep(1.6);
        rein->Setbsfs(1.0);
        rein->SetSlidingCoeff(0.8);
        rein->SetPulloutCoeff(0.8);
        rein->SetMinConnectCapacity(8.0);
        rein->SetLoadIP1(10.0);
        rein->SetLoadIP2(30.0);
        rein->SetConnectCapacity(14.0);
        rein->SetMaxConnectCapacity(20.0);
        for (int i = 0; i < kPanels; ++i) {
            TWallPanel* panel = Wall->AddPanel();
            panel->SetLeftSide(i * 2.0);
            panel->SetRightSide(i * 2.0 + 2.0);
            panel->SetTop(kCourses * 0.2);
            panel->SetTotalCourses(kCourses);
            // Every panel sits under a 10 degree slope with a 2 m crest.
            panel->SetUpperSlopeAngle(10.0);
            panel->SetUpperSlopeCrest(2.0);
            panel->SetLiveLoad(10.0);
            panel->SetDeadLoad(5.0);
            for (int c = 0; c < kCourses; ++c) panel->AddCourse(c)->SetHeight(0.2);
            // Layer j sits on course 1 + 3j at 0.2 + 0.6j m, from course 1 at 0.2 m through course
            // 22 at 4.4 m.
            for (int j = 0; j < kLayers; ++j) {
                TLayer* layer = panel->AddLayer();
                layer->SetCourse(1 + j * 3);
                layer->SetElevation(0.2 + j * 0.6);
                layer->SetWidth(4.5);
                layer->SetWallReinforcement(rein);
            }
        }
    }
    // The project leaves the global data and the engine is destroyed before the old IOMgr returns
    // and the connection closes; the folder is left under Home's root.
    ~TBenchWall() {
        Scope.Data.SetCurrentProject(nullptr);
        Engine.reset();
        IOMgr = Previous;
        Mgr.Disconnect();
    }

    test::TTempHome Home;
    test::TGlobalDataScope Scope;
    std::filesystem::path Folder;
    TSqliteMgr Mgr;
    TSqliteMgr* Previous = nullptr;
    std::unique_ptr<TBS8006Analysis> Engine;
    // Held by value; the scope's current project points at it until the destructor clears it.
    TProject Project;
    TWall* Wall = nullptr;
};

void BM_BS8006AnalyzeWall(benchmark::State& state) {
    TBenchWall bench;
    bench.Engine->SetIncludeDetailedCalcs(false);
    double elapsed = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // DoNotOptimize keeps each returned result alive, so the analysis cannot be dropped as
        // unused.
        for (const auto& panel : bench.Wall->WallPanels()) benchmark::DoNotOptimize(bench.Engine->AnalyzePanel(*panel));
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The library reports this as items per second, one item per panel analysed.
    state.SetItemsProcessed(state.iterations() * kPanels);
    kelto::bench::RequireAnalysed(*bench.Wall, "BS 8006");
    // Always reported, against 20,000 per second: 200 iterations in 0.8 s give 20,000 / 0.8 =
    // 25,000, ratio 1.25.
    kelto::bench::Summary("BS 8006 analyses/s, one core", static_cast<double>(state.iterations() * kPanels) / elapsed,
                          20'000, "/s", true);
}
BENCHMARK(BM_BS8006AnalyzeWall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

// Runs the benchmark, writes the summary row and exits with 1 if a check failed.
KELTO_BENCH_MAIN()
