// The internal compound stability search.
//
// BM_ICSPanel: one 6 m panel of 30 courses of 0.2 m with 6 layers, static
// and seismic passes, at the default search settings (10 entry points, 20
// slices, search limit 9, 10 radius points, full facing shear). The argument
// is the worker count, sharing the panel's courses; the target is under 5 ms
// per panel with one worker.
//
// BM_ICSWall: a wall of 40 panels from 4 m to 6 m at 1, 2, 4 and 8 workers,
// either panel by panel with each panel's courses shared, in runs of
// exit/entry pairs (courses), or whole panels per worker in one batch
// (panels). Each case first times the same wall with one worker, at the same
// moment, and reports speedup against it and identical = 1 when every result
// bit, status and trial factor equals that run's. Timings on a shared
// machine are noisy: compare cases run together.
//
// BM_ICSExtreme: one panel of 80 courses with 30 layers, 20 entry points and
// 100 slices. Reports the peak of the memory allocated while it is searched
// (peak_MB, counted by the allocation functions of this program) and the
// growth of the process's peak resident size (rss_growth_MB); the target is
// under 50 MB.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "analysis/ncma/ncma3.h"
#include "domain/project/layer.h"
#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/stability_result.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace {

// Bytes allocated through operator new and not yet freed, and their peak.
std::atomic<std::int64_t> gAllocated{0};
std::atomic<std::int64_t> gPeak{0};

void Count(void* p) {
    const std::int64_t now = gAllocated.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                             static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}

void* Allocate(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    gAllocated.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace kelto {
namespace {

TWallReinforcement* AddReinforcement(TWall& wall) {
    TWallReinforcement* rein = bench::AddBenchReinforcement(wall, 60.0);
    wall.Save();
    wall.SaveReinforcements();
    return rein;
}

// A panel of courses of 0.2 m behind a 10 degree slope, loaded, with layers
// every `spacing` courses from course 2.
TWallPanel& AddPanel(TWall& wall, TWallReinforcement* rein, int index, int courses, int layers, int spacing) {
    TWallPanel& panel = *wall.AddPanel();
    panel.SetLeftSide(index * 2.0);
    panel.SetRightSide(index * 2.0 + 2.0);
    panel.SetTop(0.2 * courses);
    panel.SetBottomLeftBase(0.4);
    panel.SetBottomRightBase(0.4);
    panel.SetTotalCourses(courses);
    panel.SetDeadLoad(5.0);
    panel.SetLiveLoad(10.0);
    panel.SetUpperSlopeAngle(10.0);
    panel.SetICSEntryPoints(10);
    panel.SetWedges(20);
    panel.SetSearchLimit(9);
    panel.SetShearPercent(100);
    for (int l = 0; l < layers; ++l) {
        TLayer* layer = panel.AddLayer();
        layer->SetCourse(2 + spacing * l);
        layer->SetElevation(0.2 * (2 + spacing * l));
        layer->SetWidth(0.75 * 0.2 * courses);
        layer->SetWallReinforcement(rein);
    }
    return panel;
}

// Every bit the searches leave on the panels.
std::vector<std::uint64_t> Fingerprint(const std::vector<TWallPanel*>& panels) {
    std::vector<std::uint64_t> bits;
    for (const TWallPanel* p : panels) {
        bits.push_back(std::bit_cast<std::uint64_t>(p->FSTarget()));
        bits.push_back(std::bit_cast<std::uint64_t>(p->FSSeismic()));
        bits.push_back(std::hash<std::string>()(p->Status()));
        for (const auto& r : p->StabilityResults()) {
            bits.push_back(std::bit_cast<std::uint64_t>(r->TestResult()));
            bits.push_back(static_cast<std::uint64_t>(r->ExitPoint()) << 40 |
                           static_cast<std::uint64_t>(r->EntryPoint()) << 20 |
                           static_cast<std::uint64_t>(r->RadiusPoint()));
        }
    }
    return bits;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The bench wall under a manager that owns the search, with its geogrid and
// 10 radius points; the project stops being current before it goes.
struct TICSBench {
    explicit TICSBench(int workers)
        : Manager(MakeEngineManager({{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}})),
          Ics(*Manager->ICS()), Wall(bench::AddBenchWall(Scope, Project)), Rein(AddReinforcement(Wall)) {
        Ics.Workers = workers;
        Wall.SetICSRadiusPoints(10);
    }
    ~TICSBench() { Scope.Data.SetCurrentProject(nullptr); }
    TICSBench(const TICSBench&) = delete;
    TICSBench& operator=(const TICSBench&) = delete;

    test::TGlobalDataScope Scope;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    TICS& Ics;
    TProject Project;
    TWall& Wall;
    TWallReinforcement* Rein;
};

void BM_ICSPanel(benchmark::State& state) {
    bench::TBenchDatabase database(false);
    {
        TICSBench b(static_cast<int>(state.range(0)));
        TICS& ics = b.Ics;
        TWallPanel& panel = AddPanel(b.Wall, b.Rein, 0, 30, 6, 5);
        b.Wall.SavePanels();

        for (auto _ : state) {
            panel.SetStatus("PEND");
            ics.ExecuteICS(panel);
            benchmark::DoNotOptimize(panel.FSTarget());
        }
        state.SetItemsProcessed(state.iterations());
    }
}
BENCHMARK(BM_ICSPanel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ICSWall(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const bool acrossPanels = state.range(1) == 1;
    state.SetLabel(acrossPanels ? "panels" : "courses");
    bench::TBenchDatabase database(false);
    {
        TICSBench b(1);
        TICS& ics = b.Ics;
        std::vector<TWallPanel*> panels;
        for (int i = 0; i < 40; ++i) panels.push_back(&AddPanel(b.Wall, b.Rein, i, 20 + (i * 7) % 11, 5, 4));
        b.Wall.SavePanels();

        auto search = [&] {
            for (TWallPanel* p : panels) p->SetStatus("PEND");
            if (acrossPanels)
                ics.ExecuteICSBatch(panels);
            else
                for (TWallPanel* p : panels) ics.ExecuteICS(*p);
        };
        auto sequential = [&] {
            for (TWallPanel* p : panels) {
                p->SetStatus("PEND");
                ics.ExecuteICS(*p);
            }
        };

        // The one-worker run of the same wall, now: its time and its bits.
        ics.Workers = 1;
        double baseline = 1e300;
        for (int k = 0; k < 3; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            sequential();
            baseline = std::min(baseline, Seconds(std::chrono::steady_clock::now() - t0));
        }
        const std::vector<std::uint64_t> expected = Fingerprint(panels);

        ics.Workers = workers;
        search();  // the pool is made outside the timing
        double elapsed = 0.0;
        bool identical = true;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            search();
            elapsed += Seconds(std::chrono::steady_clock::now() - t0);
            state.PauseTiming();
            identical = identical && Fingerprint(panels) == expected;
            state.ResumeTiming();
        }
        const double perWall = elapsed / static_cast<double>(state.iterations());
        state.counters["speedup"] = baseline / perWall;
        state.counters["identical"] = identical ? 1 : 0;
        state.counters["ms_per_panel"] = perWall * 1000.0 / static_cast<double>(panels.size());
        state.counters["baseline_ms_per_panel"] = baseline * 1000.0 / static_cast<double>(panels.size());
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(panels.size()));
    }
}
BENCHMARK(BM_ICSWall)
    ->ArgNames({"workers", "panels"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ICSExtreme(benchmark::State& state) {
    bench::TBenchDatabase database(false);
    {
        TICSBench b(static_cast<int>(state.range(0)));
        TICS& ics = b.Ics;
        TWallPanel& panel = AddPanel(b.Wall, b.Rein, 0, 80, 30, 2);
        panel.SetICSEntryPoints(20);
        panel.SetWedges(100);
        b.Wall.SavePanels();

        std::int64_t peak = 0;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        for (auto _ : state) {
            panel.SetStatus("PEND");
            panel.ClearStabilityResults();
            const std::int64_t start = gAllocated.load();
            gPeak.store(start);
            ics.ExecuteICS(panel);
            peak = std::max(peak, gPeak.load() - start);
            benchmark::DoNotOptimize(panel.FSTarget());
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
        state.counters["rss_growth_MB"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
        state.counters["results"] = static_cast<double>(panel.StabilityResults().size());
    }
}
BENCHMARK(BM_ICSExtreme)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
} // namespace kelto

BENCHMARK_MAIN();
