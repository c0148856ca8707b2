// The internal compound stability search on one 6 m panel of 30 courses of
// 0.2 m with 6 layers, static and seismic passes, at the default search
// settings (10 entry points, 20 slices, search limit 9, 10 radius points,
// full facing shear). The argument is the worker count; the target is under
// 5 ms per panel with one worker.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "analysis/ncma3.h"
#include "domain/layer.h"
#include "domain/logging/user_folders.h"
#include "domain/project.h"
#include "domain/revision.h"
#include "domain/sqlite_io_mgr.h"
#include "domain/standard.h"
#include "domain/wall.h"
#include "domain/wall_panel.h"
#include "domain/wall_reinforcement.h"
#include "domain/wall_soil.h"
#include "domain/wall_srw_unit.h"
#include "engines/ics.h"
#include "engines/stability_searches.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace kelto {
namespace {

void BM_ICSPanel(benchmark::State& state) {
    // The database lives outside the inner block, so the scope, project and engines are all
    // destroyed while it still exists.
    bench::TBenchDatabase database(false);
    {
        test::TGlobalDataScope scope;
        // The manager is built with a single analysis factory registered as "NCMA3", and its ICS
        // engine is the one being measured.
        auto manager = MakeEngineManager({{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}});
        TICS& ics = *manager->ICS();
        // The worker count comes from the benchmark argument: 1, 2, 4 or 8.
        ics.Workers = static_cast<int>(state.range(0));
        TProject project;
        TWall& wall = bench::AddBenchWall(scope, project);
        TWallReinforcement* rein = wall.AddReinforcement();
        rein->SetTult(60.0);
        rein->SetCreep(1.6);
        rein->SetDurability(1.1);
        rein->SetInstallDamage(1.05);
        rein->SetSlidingCoeff(0.8);
        rein->SetPulloutCoeff(0.85);
        rein->SetMinConnectCapacity(5.0);
        rein->SetConnectCapacity(8.0);
        rein->SetLoadIP1(10.0);
        rein->SetMaxConnectCapacity(12.0);
        rein->SetLoadIP2(20.0);
        rein->SetMaxShearCapacity(15.0);
        // The wall and its reinforcement are saved before the panel is added, and the panel is
        // saved on its own afterwards.
        wall.Save();
        wall.SaveReinforcements();
        wall.SetICSRadiusPoints(10);
        TWallPanel& panel = *wall.AddPanel();
        panel.SetRightSide(2.0);
        panel.SetTop(6.0);
        panel.SetBottomLeftBase(0.4);
        panel.SetBottomRightBase(0.4);
        panel.SetTotalCourses(30);
        panel.SetDeadLoad(5.0);
        panel.SetLiveLoad(10.0);
        panel.SetUpperSlopeAngle(10.0);
        panel.SetICSEntryPoints(10);
        panel.SetWedges(20);
        panel.SetSearchLimit(9);
        panel.SetShearPercent(100);
        // Layers sit on courses 2, 7, 12, 17, 22 and 27, at 0.2 m per course, which gives
        // elevations 0.4, 1.4, …, 5.4 m. Each layer is 4.5 m long and uses the single
        // reinforcement.
        for (int l = 0; l < 6; ++l) {
            TLayer* layer = panel.AddLayer();
            layer->SetCourse(2 + 5 * l);
            layer->SetElevation(0.2 * (2 + 5 * l));
            layer->SetWidth(4.5);
            layer->SetWallReinforcement(rein);
        }
        wall.SavePanels();

        for (auto _ : state) {
            // The status is reset to PEND on every pass so that each search starts from the same
            // state rather than from the previous result.
            panel.SetStatus("PEND");
            ics.ExecuteICS(panel);
            // Reading FSTarget through DoNotOptimize keeps the search result from being discarded.
            benchmark::DoNotOptimize(panel.FSTarget());
        }
        // One panel is processed per iteration.
        state.SetItemsProcessed(state.iterations());
        // The current project is cleared before the project and scope go out of scope, so the
        // global data no longer refers to a destroyed project.
        scope.Data.SetCurrentProject(nullptr);
    }
}
// The benchmark runs once for each worker count, to compare scaling.
BENCHMARK(BM_ICSPanel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

BENCHMARK_MAIN();
