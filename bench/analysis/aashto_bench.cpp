// Analysis throughput of the AASHTO engine: one iteration analyses a wall of
// 100 panels of 30 courses and 8 layers (block facing, seismic on, half of
// the panels under a slope that sends the seismic pass to the trial wedge)
// through AnalyzePanel, including the closing save of each panel on the
// program's own connection settings, except that commits do not wait for
// the disk. Target with detailed calculations off: 10,000 full analyses per
// second on one core. A panel left without results fails the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/aashto/aashto2010.h"
#include "domain/catalogue/default_soil.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/catalogue/soil.h"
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

// Sets up a wall of kPanels panels in a private SQLite database made the process-wide IOMgr, then
// times AnalyzePanel over every panel, once with detailed calculations off and once on.
// TBenchWall's constructor builds everything in a fixed order: the database and the IOMgr swap,
// catalogue soils registered as defaults, the stored standard and a project under it, the wall
// with its unit and one reinforcement, then the panels, each saved as it is made. AnalyseWall
// times only the panel loop and checks every panel for results afterwards.
constexpr int kPanels = 100;
constexpr int kCourses = 30;
constexpr int kLayers = 8;

struct TBenchWall {
    TBenchWall() {
        // Each bench wall gets its own folder under the system temporary directory, named with a
        // fresh NewID, and the destructor deletes it with everything in it.
        Folder = std::filesystem::temp_directory_path() / ("kelto-bench-" + NewID());
        std::filesystem::create_directories(Folder);
        TSqliteMgr::CreateDatabase((Folder / kDatabaseFileName).string(), test::TestClasses());
        Mgr.Connect(Folder.string());
        Mgr.Execute("PRAGMA synchronous = OFF");
        // The manager in force before is kept for the destructor to restore; once IOMgr points at
        // Mgr, every save below writes to this database.
        Previous = IOMgr;
        IOMgr = &Mgr;

        // One row per soil use: code, friction angle in degrees, unit weight, cohesion and
        // friction factor.
        const struct {
            const char* use;
            int phi;
            double gamma, cohesion, ff;
        } soils[] = {{"REINFORCED", 34, 20, 0, 0.67},
                     {"RETAINED", 30, 19, 0, 0.5},
                     {"FOUNDATION", 30, 18.5, 5, 0.45},
                     {"BASE", 40, 22, 0, 0.8},
                     {"DRAINAGE", 38, 17.5, 0, 0.7}};
        for (const auto& s : soils) {
            auto soil = std::make_unique<TSoil>();
            soil->SetCode(s.use);
            soil->SetFrictionAngle(s.phi);
            soil->SetUnitWeight(s.gamma);
            soil->SetCohesion(s.cohesion);
            soil->SetFrictionFactor(s.ff);
            // The default soil only points at the soil, so the pointer is taken before the move
            // below leaves soil empty; Soils keeps ownership.
            auto deflt = std::make_unique<TDefaultSoil>(s.use);
            deflt->SetSoil(soil.get());
            Soils.Add(std::move(soil));
            Scope.Data.DefaultSoils().Add(std::move(deflt));
        }

        Engine = std::make_unique<TAASHTOAnalysis>();
        // The standard is read from the bench database by its fixed object id and loaded before
        // the global data takes ownership; Add hands back the pointer the project uses.
        auto stored = Mgr.QueryGuid<TStandard>(TAASHTOAnalysis::StandardOID);
        stored->Load();
        TStandard* standard = Scope.Data.Standards().Add(std::move(stored));
        Project = std::make_unique<TProject>();
        Project->SetName("Bench");
        Project->SetStandard(standard);
        Project->Load();
        Scope.Data.SetCurrentProject(Project.get());

        Wall = Project->ActiveRevision()->AddWall("Bench");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        unit->SetMass(59.5);
        unit->SetCenterOfGravity(0.15);
        // Units 0.2 m high match the 0.2 m courses below, so a panel top of kCourses * 0.2 = 6.0 m
        // is exactly 30 courses.
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetCopingInHeight(true);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);
        TWallReinforcement* rein = Wall->AddReinforcement();
        rein->SetCode("GG");
        rein->SetTult(60);
        rein->SetCreep(1.6);
        rein->SetDurability(1.1);
        rein->SetInstallDamage(1.1);
        rein->SetPulloutCoeff(0.8);
        rein->SetSlidingCoeff(0.85);
        rein->SetaaAlphaCorrection(0.8);
        rein->SetaaTlot(50);
        rein->SetaaCreepReduction(1.2);
        rein->SetLoadIP1(15);
        rein->SetLoadIP2(60);
        rein->SetMinConnectCapacity(10);
        rein->SetConnectCapacity(20);
        rein->SetMaxConnectCapacity(26);
        // Stored before the panel loop, so each panel save comes after the wall and its
        // reinforcement are in the database.
        Wall->Save();
        Wall->SaveReinforcements();
        for (int p = 0; p < kPanels; ++p) {
            TWallPanel* panel = Wall->AddPanel();
            panel->SetLeftSide(p * 2.0);
            panel->SetRightSide(p * 2.0 + 2.0);
            panel->SetTop(kCourses * 0.2);
            panel->SetBottomLeftBase(0.6);
            panel->SetBottomRightBase(0.6);
            panel->SetLiveLoad(12);
            panel->SetHeq(0.61);
            // Steeper than the retained soil less the inertia angle: trial wedge.
            if (p % 2 == 1) panel->SetUpperSlopeAngle(15);
            for (int c = 0; c < kCourses; ++c) panel->AddCourse(c)->SetHeight(0.2);
            for (int l = 0; l < kLayers; ++l) {
                TLayer* layer = panel->AddLayer();
                // Layer l sits on course 1 + 3l at 0.2 + 0.6l m, from course 1 at 0.2 m up to
                // course 22 at 4.4 m, the same 0.2 m per course as the course heights.
                layer->SetCourse(1 + 3 * l);
                layer->SetElevation(0.2 + 0.6 * l);
                layer->SetWidth(4.5);
                layer->SetWallReinforcement(rein);
            }
            panel->Save();
        }
    }

    // The project goes while this database is still IOMgr, the old manager returns before the
    // connection closes, and the folder is removed only after Disconnect.
    ~TBenchWall() {
        Project.reset();
        IOMgr = Previous;
        Mgr.Disconnect();
        std::filesystem::remove_all(Folder);
    }

    test::TTempHome Home;
    std::filesystem::path Folder;
    TSqliteMgr Mgr;
    TSqliteMgr* Previous = nullptr;
    test::TGlobalDataScope Scope;
    TObjectList<TSoil> Soils;
    std::unique_ptr<TAASHTOAnalysis> Engine;
    std::unique_ptr<TProject> Project;
    TWall* Wall = nullptr;
};

void AnalyseWall(benchmark::State& state, bool detailed) {
    TBenchWall bench;
    bench.Engine->SetIncludeDetailedCalcs(detailed);
    double elapsed = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& panel : bench.Wall->WallPanels()) bench.Engine->AnalyzePanel(*panel);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Counts kPanels per iteration as a rate over the library's measured time, shown as panels per
    // second in its report.
    state.counters["panels/s"] = benchmark::Counter(kPanels, benchmark::Counter::kIsIterationInvariantRate);
    kelto::bench::RequireAnalysed(*bench.Wall, "AASHTO");
    // Only the run with detailed calculations off is held to the target: 50 iterations in 0.4 s of
    // elapsed give 5,000 / 0.4 = 12,500 per second, ratio 1.25.
    if (!detailed)
        kelto::bench::Summary("AASHTO analyses/s, one core",
                              static_cast<double>(state.iterations() * kPanels) / elapsed, 10'000, "/s", true);
}

void BM_AASHTOWall(benchmark::State& state) { AnalyseWall(state, false); }
void BM_AASHTOWallDetailed(benchmark::State& state) { AnalyseWall(state, true); }

BENCHMARK(BM_AASHTOWall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AASHTOWallDetailed)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

// Runs the registered benchmarks, writes the summary rows and exits with 1 if any check called
// Fail.
KELTO_BENCH_MAIN()
