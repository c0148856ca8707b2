// Block layouts with the NCMA engine: Generate (bias 1, start course 0) over
// the 40 panels, 1.3 m to 6.5 m high with their embedment, that the standard
// panelizer cuts from a block wall whose top grade rises from 0.8 m to 5.8 m
// and falls back to 2.6 m, with three products,
// metric display, in a database file whose commits reach the disk, so the
// per-pass saves count. Each iteration lays out every panel afresh under one
// generation, as the Generate command of the design page does for the
// selected panels: one commit for the wall. Targets: under 0.5 s for the wall, and
// the wall time within 1.5 times the process's processor time (the rest is
// waiting for the disk). A panel left unanalysed fails the run.
//
// The seven panels of 5.9 m and more end unresolved: with a layer on every
// course and the strongest product at the bottom, the bottom layer's
// connection still fails, and all three products share one connection
// capacity, so neither more layers nor stronger products can mend it.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "analysis/ncma/ncma3.h"
#include "domain/project/project.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/panelize/panelize.h"
#include "engines/layout/reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "bench/bench_report.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"

namespace kelto {
namespace {

void AddProducts(TWall& wall) {
    for (double tult : {30.0, 60.0, 90.0}) test::AddExampleGeogrid(wall, tult);
}

// Level ground in front; the top grade climbs one course every 1.8 m and
// falls back at the same rate, so each course step is a panel of its own.
void AddStations(TWall& wall) {
    auto add = [&](double x, double top) {
        TStation& st = *wall.AddStation();
        st.SetOrigin(x);
        st.SetBottom(0.0);
        st.SetTop(top);
    };
    add(0.0, 0.8);
    add(45.0, 5.8);
    add(73.8, 2.6);
}

void BM_BlockReinforceWall(benchmark::State& state) {
    bench::TBenchDatabase database(true);
    test::TGlobalDataScope scope;
    TNCMA3Analysis engine;
    TProject project;
    TWall& wall = bench::AddBenchWall(scope, project);
    ImperialUnits = false;
    wall.SetIncludeSeismic(false);
    wall.WallSRWUnit()->SetMaxLayerSeparation(4);
    AddProducts(wall);
    AddStations(wall);
    TPanelizer panelizer;
    panelizer.Panelize(wall);
    if (wall.WallPanels().size() != 40)
        throw std::logic_error("the bench wall has " + std::to_string(wall.WallPanels().size()) + " panels, not 40 " +
                               panelizer.ErrorMsg());
    wall.Save();
    wall.SaveReinforcements();
    wall.SaveStations();
    wall.SavePanels();

    TReinforceManager manager([&engine]() -> TAnalysisEngine& { return engine; });
    int unresolved = 0;
    double elapsed = 0.0, processor = 0.0;
    const auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu();
        unresolved = 0;
        {
            TGenerationTransaction generation;
            for (const auto& panel : wall.WallPanels()) {
                try {
                    manager.ReinforceEngine(wall).ReinforceWall(&wall, panel.get(), 1, 0);
                } catch (const TKeltoWarning&) {
                    ++unresolved;
                }
            }
            generation.Commit();
        }
        processor += cpu() - c0;
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["unresolved"] = unresolved;
    const double perWall = elapsed / static_cast<double>(state.iterations());
    state.counters["wall_per_cpu"] = elapsed / processor;
    for (const auto& panel : wall.WallPanels())
        if (panel->Status() != PanelPass && panel->Status() != PanelFail) bench::Fail("a panel was left unanalysed");
    bench::Summary("Layout of the 40-panel block wall", perWall, 0.5, "s", false);
    bench::Summary("Layout wall time / processor time", elapsed / processor, 1.5, "x", false);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wall.WallPanels().size()));
    scope.Data.SetCurrentProject(nullptr);
}

BENCHMARK(BM_BlockReinforceWall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

KELTO_BENCH_MAIN()
