// Cutting a 500 m block wall of 200 stations into panels, with base steps
// of two courses and crest and toe input on. Each iteration starts from the
// wall without panels; emptying the list is not timed. Target: under 50 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "domain/catalogue/criteria.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"

#include "engines/panelize/panelize.h"
#include "bench/bench_report.h"

namespace kelto {
namespace {

// Creates an empty SQLite database in a temp folder whose name is made unique with NewID, connects
// a manager to it and points the global IOMgr at that manager for as long as the object lives.
struct TBenchDatabase {
    TBenchDatabase() {
        Folder = std::filesystem::temp_directory_path() / ("kelto-bench-" + NewID());
        std::filesystem::create_directories(Folder);
        TSqliteMgr::CreateDatabase((Folder / kDatabaseFileName).string(), {});
        Mgr.Connect(Folder.string());
        // The old global is kept so the destructor can put it back; it has to be read before IOMgr
        // is overwritten on the next line.
        Previous = IOMgr;
        IOMgr = &Mgr;
    }
    ~TBenchDatabase() {
        // The global is restored before the manager disconnects, so IOMgr is never left pointing
        // at a disconnected manager while the folder is removed.
        IOMgr = Previous;
        Mgr.Disconnect();
        std::filesystem::remove_all(Folder);
    }

    std::filesystem::path Folder;
    TSqliteMgr Mgr;
    TSqliteMgr* Previous = nullptr;
};

// Grades rise and fall over the length; crest and toe vary with them.
std::unique_ptr<TWall> MakeWall(std::shared_ptr<TCriteria> hemb, std::shared_ptr<TCriteria> minHemb) {
    auto wall = std::make_unique<TWall>();
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetUnitType(0);
    unit->SetHeight(0.2);
    unit->SetShortHeight(0.1);
    unit->SetWidth(0.45);
    unit->SetCopingHeight(0.1);
    wall->SetWallSRWUnit(std::move(unit));
    wall->SetBaseStepCourses(2);
    wall->SetUseStationCrestInput(true);
    wall->SetUseStationToeInput(true);
    wall->SetMinEmbedCourses(0.15);
    wall->SetPercentEmbedCourses(10);
    // Both criteria are attached with the values they were built with: 0.1 for Hemb and 0.15 for
    // MinHemb.
    wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(wall.get(), hemb, 0.1));
    wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(wall.get(), minHemb, 0.15));
    constexpr int kStations = 200;
    for (int i = 0; i < kStations; ++i) {
        TStation& st = *wall->AddStation();
        // Stations are evenly spaced over 500 m: i = 0 gives 0, i = 199 gives 500, and the spacing
        // is about 2.51 m.
        const double x = 500.0 * i / (kStations - 1);
        // The bottom grade stays within ±1.9 m, the sum of the two amplitudes.
        const double bottom = 1.5 * std::sin(x / 37.0) + 0.4 * std::cos(x / 5.3);
        st.SetOrigin(x);
        st.SetBottom(bottom);
        // Wall height is 2.5 m plus a squared sine from 0 to 2 and a ±0.3 ripple, so it ranges
        // from 2.2 m to 4.8 m above the bottom.
        st.SetTop(bottom + 2.5 + 2.0 * std::sin(x / 61.0) * std::sin(x / 61.0) + 0.3 * std::sin(x / 3.1));
        // The crest sits 0.5 m to 1.5 m above the top. The toe lies 0.3 m below the bottom at an
        // offset of 2 m to 4 m.
        st.SetCrestElev(st.Top() + 1.0 + 0.5 * std::sin(x / 11.0));
        st.SetCrestOfs(4.0);
        st.SetToeElev(bottom - 0.3);
        st.SetToeOfs(3.0 + std::sin(x / 7.0));
    }
    return wall;
}

void BM_PanelizeBlockWall(benchmark::State& state) {
    // Declared first so it is destroyed last, after the wall and panelizer. The wall is built only
    // once, outside the timed loop.
    TBenchDatabase db;
    auto hemb =
        std::make_shared<TCriteria>(nullptr, ctEmpirical, atCommon, false, "", "Hemb", "Embedment", 0.1, ">=", mcnop);
    auto minHemb = std::make_shared<TCriteria>(nullptr, ctEmpirical, atCommon, false, "", "MinHemb",
                                               "Minimum embedment", 0.15, ">=", mcnop);
    auto wall = MakeWall(hemb, minHemb);
    TPanelizer panelizer;
    std::size_t panels = 0;
    double elapsed = 0.0;
    for (auto _ : state) {
        // Clearing the panels is paused so that only Panelize is timed, and every pass starts from
        // a wall with no panels.
        state.PauseTiming();
        wall->WallPanels().clear();
        state.ResumeTiming();
        // This manual steady_clock total feeds the summary average and runs alongside the
        // framework's own timing.
        const auto t0 = std::chrono::steady_clock::now();
        panelizer.Panelize(*wall);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Only the last pass's panel count is kept. DoNotOptimize stops the compiler from dropping
        // it.
        panels = wall->WallPanels().size();
        benchmark::DoNotOptimize(panels);
    }
    // A count of zero after the loop means Panelize produced nothing. The run fails with the
    // panelizer's own message.
    if (panels == 0) throw std::logic_error("the wall was not panelized: " + panelizer.ErrorMsg());
    state.counters["panels"] = static_cast<double>(panels);
    // Total seconds times 1000 divided by iterations gives the mean in ms. For example, 0.4 s over
    // 10 iterations gives 40 ms, which is compared with the 50 ms target.
    bench::Summary("Panelize a 500 m block wall", elapsed * 1000.0 / static_cast<double>(state.iterations()), 50.0,
                   "ms", false);
}

// Reports in milliseconds to match the target.
BENCHMARK(BM_PanelizeBlockWall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelto

KELTO_BENCH_MAIN()
