// The internal compound stability search.
//
// BM_ICSPanel: one 6 m panel of 30 courses of 0.2 m with 6 layers, static
// and seismic passes, at the default search settings (10 entry points, 20
// slices, search limit 9, 10 radius points, full facing shear). The argument
// is the worker count, sharing the panel's courses; every iteration also
// searches the panel with one worker, the two in alternating order, and the
// speedup is the ratio of their median times. Targets: under 2.5 ms with
// one worker, and sharing never slower than one worker (speedup >= 1), also
// on a busy machine.
//
// BM_ICSWall: a wall of 40 panels from 4 m to 6 m at 1, 2, 4 and 8 workers,
// either panel by panel with each panel's courses shared, in runs of
// exit/entry pairs (mode 0), or whole panels per worker in one batch, the
// workers left without a panel sharing the circles of the last ones (mode 1;
// mode 2 the same at 8 workers with each thread on a processor of its own).
// Every iteration also searches the wall with one worker, in
// alternating order, for the speedup (ratio of median times, over enough
// iterations that one slow one on a shared machine does not move it); the
// target across panels at 8 workers is 6 on a quiet machine. Beside it, the
// share of the time the 8 workers had their processors (how quiet the
// machine was while they ran), and the speedup with every thread kept on a
// processor of its own (no target): a scheduler that packs threads onto
// fewer processors, as some virtual machines' do, shows as the difference.
//
// Every search's results (each result bit, status and trial factor) must
// equal the one-worker search's: a difference fails the run.
//
// BM_ICSExtreme: one panel of 80 courses with 30 layers, 20 entry points and
// 100 slices, searched in a process of its own (this program started again)
// so that nothing before it weighs on its memory. Reports the peak of the
// memory allocated while it is searched (peak_MB, counted by the allocation
// functions of this program) and the growth of the process's peak resident
// size (rss_growth_MB); the target is under 50 MB.
//
// BM_ICSMachine: what the machine gives eight workers at the time, the
// one-worker searches of eight copies of this program at once against one
// copy alone (8 on a quiet machine): the across-panels speedup cannot be
// above it and is best read beside it.
//
// KELTO_ICS_SEARCHES=n: instead of the benchmarks, searches BM_ICSPanel's
// panel n times with one worker after one search to warm up, then the 40
// panels of BM_ICSWall once, and prints the time per panel search and a
// hash of every result bit of both. A fixed amount of work, for counters
// that do not depend on the machine's load (perf stat -e
// instructions,cycles, or valgrind's instruction count: the difference
// between n and 0 divided by n is one search), and for comparing the
// results of two builds.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
#include "bench/bench_report.h"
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
    TWallReinforcement* rein = test::AddExampleGeogrid(wall, 60.0);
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The processor time all threads of this process have had.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times search with `workers` and with one worker in turns, the order
// alternating, checking each search's bits against the first one-worker
// search's. Returns the medians of the two, in seconds. With share, also
// the median share of the time the workers had their processors during
// the searches with `workers` (busy waits count as had): well below 1, the
// machine was keeping them off, and the speedup says more about the machine
// than about the search.
template <class Search>
std::pair<double, double> Interleaved(benchmark::State& state, TICS& ics, int workers,
                                      const std::vector<TWallPanel*>& panels, Search search, const char* what,
                                      double* share = nullptr) {
    ics.Workers = 1;
    search();
    const std::vector<std::uint64_t> expected = Fingerprint(panels);
    ics.Workers = workers;
    search(); // the pool is made outside the timing
    if (Fingerprint(panels) != expected)
        bench::Fail(std::string(what) + ": " + std::to_string(workers) + " workers give other results than one");
    std::vector<double> many, one, shares;
    int round = 0;
    for (auto _ : state) {
        const bool manyFirst = round++ % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool isMany = (side == 0) == manyFirst;
            ics.Workers = isMany ? workers : 1;
            const double cpu0 = ProcessSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            search();
            const double seconds = Seconds(std::chrono::steady_clock::now() - t0);
            (isMany ? many : one).push_back(seconds);
            if (isMany) shares.push_back((ProcessSeconds() - cpu0) / (seconds * workers));
            state.PauseTiming();
            if (Fingerprint(panels) != expected)
                bench::Fail(std::string(what) + ": " + std::to_string(ics.Workers) +
                            " worker(s) give other results than one");
            state.ResumeTiming();
        }
    }
    if (share) *share = Median(shares);
    return {Median(many), Median(one)};
}

void BM_ICSPanel(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    bench::TBenchDatabase database(false);
    {
        TICSBench b(1);
        TWallPanel& panel = AddPanel(b.Wall, b.Rein, 0, 30, 6, 5);
        b.Wall.SavePanels();
        const std::vector<TWallPanel*> panels{&panel};
        auto search = [&] {
            panel.SetStatus("PEND");
            b.Ics.ExecuteICS(panel);
        };
        const auto [many, one] = Interleaved(state, b.Ics, workers, panels, search, "one panel");
        state.counters["ms_per_panel"] = many * 1000.0;
        state.counters["one_worker_ms"] = one * 1000.0;
        state.counters["speedup"] = one / many;
        if (workers == 1) bench::Summary("ICS 30-course panel, one worker", one * 1000.0, 2.5, "ms", false);
        if (workers == 8) bench::Summary("ICS one panel shared, 8 workers vs 1", one / many, 1.0, "x", true);
    }
}
BENCHMARK(BM_ICSPanel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Puts each thread of this process on a processor of its own, the calling
// thread on the first, or with spread false lets every thread run on any of
// the processors this process started with again. False when there are
// fewer processors than threads.
bool PlaceThreads(bool spread) {
    static const cpu_set_t started = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    std::vector<pid_t> threads{gettid()};
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (tid != threads.front()) threads.push_back(tid);
    }
    std::vector<int> processors;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &started)) processors.push_back(c);
    if (spread && processors.size() < threads.size()) return false;
    for (std::size_t k = 0; k < threads.size(); ++k) {
        cpu_set_t set = started;
        if (spread) {
            CPU_ZERO(&set);
            CPU_SET(processors[k], &set);
        }
        sched_setaffinity(threads[k], sizeof set, &set);
    }
    return true;
}

// mode 0: the wall panel by panel, each panel's courses shared; 1: across
// panels; 2: across panels with every thread on a processor of its own.
void BM_ICSWall(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const bool acrossPanels = mode >= 1;
    state.SetLabel(mode == 0 ? "courses" : mode == 1 ? "panels" : "panels, one thread per processor");
    bench::TBenchDatabase database(false);
    {
        TICSBench b(1);
        TICS& ics = b.Ics;
        std::vector<TWallPanel*> panels;
        for (int i = 0; i < 40; ++i) panels.push_back(&AddPanel(b.Wall, b.Rein, i, 20 + (i * 7) % 11, 5, 4));
        b.Wall.SavePanels();

        auto search = [&] {
            for (TWallPanel* p : panels) p->SetStatus("PEND");
            if (acrossPanels && ics.Workers > 1)
                ics.ExecuteICSBatch(panels);
            else
                for (TWallPanel* p : panels) ics.ExecuteICS(*p);
        };
        if (mode == 2) {
            // The pool's threads are made, then placed.
            ics.Workers = workers;
            search();
            if (!PlaceThreads(true)) {
                state.SkipWithError("fewer processors than threads");
                PlaceThreads(false);
                return;
            }
        }
        double share = 0.0;
        const auto [many, one] = Interleaved(state, ics, workers, panels, search,
                                             acrossPanels ? "wall, across panels" : "wall, courses", &share);
        if (mode == 2) PlaceThreads(false);
        state.counters["processor_share"] = share;
        state.counters["speedup"] = one / many;
        state.counters["ms_per_panel"] = many * 1000.0 / static_cast<double>(panels.size());
        state.counters["baseline_ms_per_panel"] = one * 1000.0 / static_cast<double>(panels.size());
        if (workers == 8 && mode == 1) {
            bench::Summary("ICS across panels, 8 workers vs 1", one / many, 6.0, "x", true);
            bench::Record("ICS across panels, workers' processor share", share * 100.0, "%");
        }
        if (workers == 8 && mode == 2) bench::Record("ICS across panels, one thread per processor", one / many, "x");
        if (workers == 8 && !acrossPanels)
            bench::Summary("ICS wall by panel shared, 8 workers vs 1", one / many, 1.0, "x", true);
    }
}
BENCHMARK(BM_ICSWall)
    ->ArgNames({"workers", "mode"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Args({8, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The peak resident size of this process's memory since it started its
// program (VmHWM; the resource usage's peak also counts the process it was
// forked from).
double PeakResidentMB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

// The extreme panel, in the process this runs in: prints peak_MB,
// rss_growth_MB and the result count on one line.
int ExtremeChild(int workers) {
    bench::TBenchDatabase database(false);
    TICSBench b(workers);
    TICS& ics = b.Ics;
    TWallPanel& panel = AddPanel(b.Wall, b.Rein, 0, 80, 30, 2);
    panel.SetICSEntryPoints(20);
    panel.SetWedges(100);
    b.Wall.SavePanels();

    const double before = PeakResidentMB();
    const std::int64_t start = gAllocated.load();
    gPeak.store(start);
    panel.SetStatus("PEND");
    ics.ExecuteICS(panel);
    const std::int64_t peak = gPeak.load() - start;
    std::printf("%.3f %.3f %zu\n", static_cast<double>(peak) / (1024.0 * 1024.0), PeakResidentMB() - before,
                panel.StabilityResults().size());
    return 0;
}

constexpr const char* ExtremeVariable = "KELTO_ICS_EXTREME_WORKERS";

constexpr const char* SearchesVariable = "KELTO_ICS_SEARCHES";

std::uint64_t Hash(const std::vector<std::uint64_t>& bits) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint64_t b : bits)
        for (int i = 0; i < 8; ++i) h = (h ^ (b >> (8 * i) & 0xFF)) * 1099511628211ull;
    return h;
}

// The fixed amount of work of KELTO_ICS_SEARCHES, in this process.
int FixedSearches(int searches) {
    bench::TBenchDatabase database(false);
    TICSBench b(1);
    TWallPanel& panel = AddPanel(b.Wall, b.Rein, 0, 30, 6, 5);
    std::vector<TWallPanel*> wall;
    for (int i = 0; i < 40; ++i) wall.push_back(&AddPanel(b.Wall, b.Rein, i + 1, 20 + (i * 7) % 11, 5, 4));
    b.Wall.SavePanels();
    auto search = [&] {
        panel.SetStatus("PEND");
        b.Ics.ExecuteICS(panel);
    };
    search();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < searches; ++i) search();
    const double ms = Seconds(std::chrono::steady_clock::now() - t0) * 1000.0 / std::max(searches, 1);
    const std::uint64_t panelBits = Hash(Fingerprint({&panel}));
    for (TWallPanel* p : wall) {
        p->SetStatus("PEND");
        b.Ics.ExecuteICS(*p);
    }
    std::printf("%d searches, %.4f ms per search; results %016llx, wall of 40 panels %016llx\n", searches, ms,
                static_cast<unsigned long long>(panelBits), static_cast<unsigned long long>(Hash(Fingerprint(wall))));
    return 0;
}

// A copy of this program started with `variable` set to `value`, its
// standard output coming through Fd.
struct TChild {
    pid_t Pid = -1;
    int Fd = -1;
};

TChild StartChild(const char* variable, const std::string& value) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv(variable, value.c_str(), 1);
        execl("/proc/self/exe", "ics_bench", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Waits for the child; false when it could not start or failed.
bool FinishChild(const TChild& child, std::string& output) {
    if (child.Pid < 0) return false;
    char buf[256];
    for (ssize_t n; (n = read(child.Fd, buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(child.Fd);
    int status = 0;
    waitpid(child.Pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts this program again to search the extreme panel with `workers`.
bool RunExtremeChild(int workers, double& peak, double& rss, double& results) {
    std::string text;
    return FinishChild(StartChild(ExtremeVariable, std::to_string(workers)), text) &&
           std::sscanf(text.c_str(), "%lf %lf %lf", &peak, &rss, &results) == 3;
}

void BM_ICSExtreme(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    double peak = 0, rss = 0, results = 0;
    for (auto _ : state) {
        if (!RunExtremeChild(workers, peak, rss, results)) {
            bench::Fail("the extreme panel's search with " + std::to_string(workers) + " workers failed");
            state.SkipWithError("the search failed");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["rss_growth_MB"] = rss;
    state.counters["results"] = results;
    if (workers == 8) bench::Summary("ICS extreme panel, peak memory, 8 workers", peak, 50.0, "MB", false);
}
BENCHMARK(BM_ICSExtreme)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The one-worker searches of KELTO_ICS_SEARCHES in `copies` copies of this
// program at once: each copy's time per search and the hash of its results.
bool SearchCopies(int copies, std::vector<double>& ms, std::vector<unsigned long long>& results) {
    std::vector<TChild> children;
    for (int k = 0; k < copies; ++k) children.push_back(StartChild(SearchesVariable, "300"));
    bool ok = true;
    for (const TChild& child : children) {
        std::string text;
        int searches = 0;
        double each = 0;
        unsigned long long bits = 0;
        if (!FinishChild(child, text) ||
            std::sscanf(text.c_str(), "%d searches, %lf ms per search; results %llx", &searches, &each, &bits) != 3) {
            ok = false;
            continue;
        }
        ms.push_back(each);
        results.push_back(bits);
    }
    return ok;
}

// What the machine itself gives eight workers now: the one-worker searches
// eight processes get through at once against one process alone (8 on a
// quiet machine). On a shared host some processors run slower while all
// are busy; the across-panels speedup is best read beside this.
void BM_ICSMachine(benchmark::State& state) {
    double capacity = 0;
    for (auto _ : state) {
        std::vector<double> alone, together;
        std::vector<unsigned long long> results;
        if (!SearchCopies(1, alone, results) || !SearchCopies(8, together, results) ||
            !SearchCopies(1, alone, results)) {
            bench::Fail("a copy of the benchmark searching on its own failed");
            state.SkipWithError("a copy failed");
            break;
        }
        if (std::count(results.begin(), results.end(), results.front()) != static_cast<long>(results.size()))
            bench::Fail("copies searching the same panel give other results");
        double rate = 0;
        for (double ms : together) rate += 1.0 / ms;
        capacity = (alone[0] + alone[1]) / 2 * rate;
    }
    state.counters["searches_at_once_vs_one"] = capacity;
    bench::Record("ICS, 8 one-worker searches at once vs 1", capacity, "x");
}
BENCHMARK(BM_ICSMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace kelto

int main(int argc, char** argv) {
    if (const char* workers = std::getenv(kelto::ExtremeVariable)) return kelto::ExtremeChild(std::atoi(workers));
    if (const char* searches = std::getenv(kelto::SearchesVariable)) return kelto::FixedSearches(std::atoi(searches));
    return kelto::bench::Main(argc, argv);
}
