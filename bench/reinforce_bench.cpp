// Block layouts with the NCMA engine: Generate (bias 1, start course 0) over
// 40 panels from 1.0 m to 6.0 m high, three products, metric display, in a
// database file whose commits reach the disk, so the per-pass saves count.
// Each iteration starts every panel without layers. Target: under 2 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "analysis/ncma3.h"
#include "domain/layer.h"
#include "domain/logging/user_folders.h"
#include "domain/project.h"
#include "domain/revision.h"
#include "domain/sqlite_io_mgr.h"
#include "domain/srw_const.h"
#include "domain/standard.h"
#include "domain/wall.h"
#include "domain/wall_panel.h"
#include "domain/wall_reinforcement.h"
#include "domain/wall_soil.h"
#include "domain/wall_srw_unit.h"
#include "engines/reinforce_manager.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace kelto {
namespace {

void BM_BlockReinforceWall(benchmark::State& state) {
    // The database outlives the inner block, so all saves during teardown still have a connection.
    bench::TBenchDatabase database(true);
    {
        test::TGlobalDataScope scope;
        TNCMA3Analysis engine;
        TProject project;
        TWall& wall = bench::AddBenchWall(scope, project);
        ImperialUnits = false;
        wall.SetIncludeSeismic(false);
        // The three products differ only in Tult (30, 60, 90). All of them share the same
        // reduction factors and connection capacities.
        for (double tult : {30.0, 60.0, 90.0}) {
        TWallReinforcement* rein = wall.AddReinforcement();
        rein->SetTult(tult);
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
        }
        wall.WallSRWUnit()->SetMaxLayerSeparation(4);
        // The wall and products are saved before any panels exist, and the panels are saved
        // together after the loop.
        wall.Save();
        wall.SaveReinforcements();
        for (int i = 0; i < 40; ++i) {
            TWallPanel& panel = *wall.AddPanel();
            // Integer division picks the course count: i = 0 gives 5 (1.0 m), i = 20 gives 5 +
            // 500/39 = 17 (3.4 m), and i = 39 gives 30 (6.0 m).
            const int courses = 5 + (i * 25) / 39;  // 1.0 m to 6.0 m
            // The panels are 2 m wide and placed side by side from 0 m to 80 m.
            panel.SetLeftSide(i * 2.0);
            panel.SetRightSide(i * 2.0 + 2.0);
            panel.SetTop(0.2 * courses);
            // Embedment above the 10 % minimum.
            const double embed = 0.2 * (1 + courses / 8);
            // The embedment grows by one course every 8 courses: 5 courses give 0.2 m, 17 give 0.6
            // m and 30 give 0.8 m.
            panel.SetBottomLeftBase(embed);
            panel.SetBottomRightBase(embed);
            panel.SetTotalCourses(courses);
            panel.SetDeadLoad(5.0);
            panel.SetLiveLoad(10.0);
            // Every fourth panel (i = 0, 4, 8, …) gets a 15° upper slope. The others keep their
            // default slope.
            if (i % 4 == 0) panel.SetUpperSlopeAngle(15.0);
        }
        wall.SavePanels();

        // The factory always returns the same engine, so every panel and every pass shares one
        // NCMA instance.
        TReinforceManager manager([&engine]() -> TAnalysisEngine& { return engine; });
        int unresolved = 0;
        for (auto _ : state) {
            for (const auto& panel : wall.WallPanels()) {
                try {
                    // A TKeltoWarning only counts the panel as unresolved and the loop moves on.
                    // Any other exception ends the run.
                    manager.ReinforceEngine(wall).ReinforceWall(&wall, panel.get(), 1, 0);
                } catch (const TKeltoWarning&) {
                    // The count is never reset between iterations, so the reported counter is the
                    // total over every pass.
                    ++unresolved;
                }
            }
        }
        state.counters["unresolved"] = unresolved;
        // Items processed equals iterations times the 40 panels.
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wall.WallPanels().size()));
        // The current project is cleared before the project is destroyed at the end of the block.
        scope.Data.SetCurrentProject(nullptr);
    }
}

BENCHMARK(BM_BlockReinforceWall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

BENCHMARK_MAIN();
