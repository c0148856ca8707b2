// AS 4678 analysis throughput: one iteration analyses a wall of 100 block-faced
// panels of 30 courses and 8 layers, half of them under a slope, through
// AnalyzePanel, closing save included. The connection is the program's own
// (its rollback journal, its locking: a lock taken and given up per
// transaction) except that commits do not wait for the disk, so the
// statements are measured but not a disk flush. Target: 10,000 full
// analyses per second on one core with detailed calculations off. A panel
// left without results fails the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/as4678/as4678_analysis.h"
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

namespace kelto {
namespace {

// Builds a 100-panel wall in a private database made the process-wide IOMgr and times AnalyzePanel
// over all panels per iteration, with detailed calculations off and on. TBenchWall's constructor
// swaps in the database, picks the AS4678 standard out of all stored standards, and sets up the
// wall's own soils, one reinforcement and the panels, saving each. AnalyzeAll is the one loop run
// by both the untimed warm-up pass and the timed iterations. The destructor unhooks the project
// from the global data, restores IOMgr and removes the folder.
constexpr int kPanels = 100;
constexpr int kCourses = 30;
constexpr double kCourseHeight = 0.2;
// Layer elevations in metres, bottom up; the panel loop pairs them in order with courses 2, 6, 10
// and on in steps of 4.
constexpr double kLayerElevations[] = {0.4, 1.2, 2.0, 2.8, 3.6, 4.4, 5.0, 5.6};

class TBenchWall {
public:
    TBenchWall() {
        Folder = std::filesystem::temp_directory_path() / ("kelto-as4678-bench-" + NewID());
        std::filesystem::create_directories(Folder);
        TSqliteMgr::CreateDatabase((Folder / kDatabaseFileName).string());
        Mgr.Connect(Folder.string());
        Mgr.Execute("PRAGMA synchronous = OFF");
        // Kept for the destructor; from here on every save goes to the bench database.
        FPrevious = IOMgr;
        IOMgr = &Mgr;

        Engine = std::make_unique<TAS4678Analysis>();
        // Every stored standard is listed, and each one whose code is AS4678 is loaded and moved
        // into the global data. If none matches, standard stays null and the project gets no
        // standard; if several match, the last one is used.
        TStandardList stored;
        TStandard::LoadList(stored);
        TStandard* standard = nullptr;
        for (auto& s : stored)
            if (s->Code() == "AS4678") {
                s->Load();
                standard = Scope.Data.Standards().Add(std::move(s));
            }
        Project = std::make_unique<TProject>();
        Project->SetName("Bench");
        Project->SetClient("Bench");
        Project->SetStandard(standard);
        Project->Load();
        Scope.Data.SetCurrentProject(Project.get());

        TWall* wall = Project->ActiveRevision()->AddWall("Bench");
        wall->SetAusStructureClass(1);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(0);
        unit->SetDepth(0.3);
        unit->SetWidth(0.4);
        unit->SetHeight(kCourseHeight);
        unit->SetMass(48.0);
        unit->SetBatter(4.0);
        unit->SetShearCapacity(5.0);
        unit->SetShearAngle(30);
        wall->SetWallSRWUnit(std::move(unit));
        // Values go straight onto the wall's own soils (friction angle, unit weight, cohesion),
        // and each soil is also given Australian class 1.
        const struct {
            TWallSoil* soil;
            int phi;
            double gamma, c;
        } soils[] = {{wall->ReinforcedWallSoil(), 32, 19.0, 0.0},
                     {wall->RetainedWallSoil(), 28, 18.0, 2.0},
                     {wall->FoundationWallSoil(), 26, 19.0, 10.0},
                     {wall->BaseWallSoil(), 36, 20.0, 0.0}};
        for (const auto& s : soils) {
            s.soil->SetFrictionAngle(s.phi);
            s.soil->SetUnitWeight(s.gamma);
            s.soil->SetCohesion(s.c);
            s.soil->SetAusClass(1);
        }
        TWallReinforcement* rein = wall->AddReinforcement();
        rein->SetTult(80.0);
        // One call per member-function pointer sets all eight capacity reduction factors to 0.9.
        for (auto set :
             {&TWallReinforcement::Setauphiup, &TWallReinforcement::Setauphirc, &TWallReinforcement::Setauphiue,
              &TWallReinforcement::Setauphiud, &TWallReinforcement::Setauphislide, &TWallReinforcement::Setauphiupull1,
              &TWallReinforcement::Setauphiupull2, &TWallReinforcement::Setauphiuconn})
            (rein->*set)(0.9);
        rein->SetInstallDamage(0.9);
        rein->SetSlidingCoeff(0.8);
        rein->SetPulloutCoeff(0.7);
        rein->SetMinConnectCapacity(8.0);
        rein->SetConnectCapacity(14.0);
        rein->SetMaxConnectCapacity(20.0);
        rein->SetLoadIP1(10.0);
        rein->SetLoadIP2(30.0);
        // Saved before the panel loop, so each panel save comes after the wall and its
        // reinforcement are stored.
        wall->Save();
        wall->SaveReinforcements();

        for (int p = 0; p < kPanels; ++p) {
            TWallPanel* panel = wall->AddPanel();
            // Panel p spans 2p to 2p + 2 m, and its top is 30 * 0.2 = 6.0 m.
            panel->SetLeftSide(2.0 * p);
            panel->SetRightSide(2.0 * p + 2);
            panel->SetTop(kCourses * kCourseHeight);
            panel->SetBottomLeftBase(0.6);
            panel->SetBottomRightBase(0.6);
            panel->SetLiveLoad(10.0);
            panel->SetDeadLoad(5.0);
            // Below the retained soil's design angle of 25.6 degrees.
            if (p % 2 == 1) panel->SetUpperSlopeAngle(15.0);
            for (int c = 0; c < kCourses; ++c) panel->AddCourse(c)->SetHeight(kCourseHeight);
            int course = 2;
            for (double e : kLayerElevations) {
                TLayer* layer = panel->AddLayer();
                layer->SetElevation(e);
                layer->SetWidth(4.5);
                layer->SetCourse(course);
                layer->SetWallReinforcement(rein);
                course += 4;
            }
            panel->Save();
        }
        // Wall is set only once the setup has finished.
        Wall = wall;
    }

    ~TBenchWall() {
        // The current project is cleared before the project is destroyed, so the global data never
        // points at a freed project; the old IOMgr is back before the connection closes.
        Scope.Data.SetCurrentProject(nullptr);
        Project.reset();
        IOMgr = FPrevious;
        Mgr.Disconnect();
        std::filesystem::remove_all(Folder);
    }

    // Analyses every panel in wall order.
    void AnalyzeAll() {
        for (const auto& panel : Wall->WallPanels()) Engine->AnalyzePanel(*panel);
    }

    // Declared first, so it is destroyed after every other member, the project included.
    test::TGlobalDataScope Scope;
    std::filesystem::path Folder;
    TSqliteMgr Mgr;
    TSqliteMgr* FPrevious = nullptr;
    std::unique_ptr<TAS4678Analysis> Engine;
    std::unique_ptr<TProject> Project;
    TWall* Wall = nullptr;
};

void Analyze(benchmark::State& state, bool detailed) {
    TBenchWall bench;
    bench.Engine->SetIncludeDetailedCalcs(detailed);
    bench.AnalyzeAll(); // the first pass warms the statement cache
    double elapsed = 0.0;
    // Only the panel pass falls inside elapsed; building the wall and the warm-up do not.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bench.AnalyzeAll();
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["panels/s"] = benchmark::Counter(kPanels, benchmark::Counter::kIsIterationInvariantRate);
    kelto::bench::RequireAnalysed(*bench.Wall, "AS 4678");
    // Detailed runs appear only in the library's report. For example, 40 iterations in 0.5 s of
    // elapsed give 4,000 / 0.5 = 8,000 per second, ratio 0.8 against 10,000.
    if (!detailed)
        kelto::bench::Summary("AS 4678 analyses/s, one core",
                              static_cast<double>(state.iterations() * kPanels) / elapsed, 10'000, "/s", true);
}

void BM_AS4678Panels(benchmark::State& state) { Analyze(state, false); }
void BM_AS4678PanelsDetailed(benchmark::State& state) { Analyze(state, true); }

BENCHMARK(BM_AS4678Panels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AS4678PanelsDetailed)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

// Runs the benchmarks, writes the summary rows and exits with 1 if any check failed.
KELTO_BENCH_MAIN()
