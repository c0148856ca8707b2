// The NCMA engine over a wall of 100 panels: 30 courses of one unit height
// in each panel's course list (as a loaded panel has them), 8 layers each,
// seismic loading on, detailed calculations off, every fourth panel behind a
// slope steep enough for the trial-wedge search. Reports full analyses per
// second on one core, closing save included; the target is 10,000. Writes
// are not synced to disk, so the save is measured but not a disk flush. A
// panel left without results fails the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "analysis/ncma/ncma3.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/logging/user_folders.h"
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

void BM_NCMA3Wall(benchmark::State& state) {
    bench::TBenchDatabase database(false);
    {
        test::TGlobalDataScope scope;
        TNCMA3Analysis engine;
        TProject project;
        TWall& wall = bench::AddBenchWall(scope, project);
        TWallReinforcement* rein = test::AddExampleGeogrid(wall, 60.0);
        wall.Save();
        wall.SaveReinforcements();
        for (int i = 0; i < 100; ++i) {
            TWallPanel& panel = *wall.AddPanel();
            panel.SetLeftSide(i * 2.0);
            panel.SetRightSide(i * 2.0 + 2.0);
            panel.SetTop(6.0);
            panel.SetBottomLeftBase(0.4);
            panel.SetBottomRightBase(0.4);
            panel.SetTotalCourses(30);
            panel.SetDeadLoad(5.0);
            panel.SetLiveLoad(10.0);
            if (i % 4 == 0) panel.SetUpperSlopeAngle(25.0);
            for (int c = 0; c < 30; ++c) panel.AddCourse(c)->SetHeight(0.2);
            for (int l = 0; l < 8; ++l) {
                TLayer* layer = panel.AddLayer();
                layer->SetCourse(2 + 3 * l);
                layer->SetElevation(0.2 * (2 + 3 * l));
                layer->SetWidth(4.5);
                layer->SetWallReinforcement(rein);
            }
        }
        wall.SavePanels();

        double elapsed = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            for (const auto& panel : wall.WallPanels()) engine.AnalyzePanel(*panel);
            elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        const auto panels = static_cast<std::int64_t>(wall.WallPanels().size());
        state.SetItemsProcessed(state.iterations() * panels);
        bench::RequireAnalysed(wall, "NCMA");
        bench::Summary("NCMA analyses/s, one core", static_cast<double>(state.iterations() * panels) / elapsed, 10'000,
                       "/s", true);
        scope.Data.SetCurrentProject(nullptr);
    }
}

BENCHMARK(BM_NCMA3Wall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

KELTO_BENCH_MAIN()
