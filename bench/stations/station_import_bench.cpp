// The station import of a long wall, as the Import button runs it: the text
// read into a staged import, then applied to the wall (panels, stations and
// markers replaced, unset measures filled in, everything stored in one
// transaction), on a database whose commits reach the disk.
//
// BM_StationImportTopsGiven: 100,000 lines, each with origin, top and bottom.
// BM_StationImportTopsEmpty: the same lines with every top left empty but
// the first and the last, so the fill-in blends 99,998 tops along the wall.
// BM_StationImportNeitherThenHigh: the first line (0, 100, 90), then 49,999
// lines with neither top nor bottom, then 50,000 with bottom 90 and tops
// from 10,000 up. A station without a bottom keeps a blended top only above
// 9999, and every blend of 100 with a later top, taken one station on from
// the one before, stays below it (the nearest gives 100 + 9900 / 2): each of
// those stations gets the top 100 and the bottom 90.
//
// Reported: the mean time of each, and the ratio of each filled import to
// the given-top one, whose target is at most 2: filling the tops in may not
// cost more than the import itself. A filled value other than the one worked
// out above fails the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <variant>

#include "bench/bench_report.h"
#include "bench/bench_wall.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "tests/support/global_data_scope.h"
#include "ui/logic/stations/station_import.h"
#include "ui/logic/stations/station_table.h"

namespace kelto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStations = 100000;
constexpr double kRatioTarget = 2.0;

// Tops rise from 100 at the first station to 200 at the last, bottoms stay
// at 90.
double TopAt(int i) { return 100.0 + 100.0 * i / (kStations - 1); }

enum class TShape { EveryTop, EmptyTops, NeitherThenHigh };

constexpr int kNeither = kStations / 2; // stations 1 to kNeither - 1 have neither

double HighTopAt(int i) { return 10000.0 + 0.5 * (i - kNeither); }

std::string Text(TShape shape) {
    std::string text;
    text.reserve(static_cast<std::size_t>(kStations) * 24);
    for (int i = 0; i < kStations; ++i) {
        text += std::to_string(i) + ",";
        switch (shape) {
        case TShape::EveryTop: text += std::to_string(TopAt(i)) + ",90\n"; break;
        case TShape::EmptyTops:
            if (i == 0 || i == kStations - 1) text += std::to_string(TopAt(i));
            text += ",90\n";
            break;
        case TShape::NeitherThenHigh:
            if (i == 0)
                text += "100,90\n";
            else if (i < kNeither)
                text += ",\n";
            else
                text += std::to_string(HighTopAt(i)) + ",90\n";
            break;
        }
    }
    return text;
}

// A stored project with one stored wall, no facing unit needed.
TWall& NewWall(TProject& project) {
    project.SetName("Bench");
    project.SetClient("Bench");
    project.Load();
    TWall& wall = *project.ActiveRevision()->AddWall("Bench");
    wall.Save();
    return wall;
}

struct TImportBench {
    TImportBench() : Wall(NewWall(Project)) { Scope.Data.SetCurrentProject(&Project); }
    ~TImportBench() { Scope.Data.SetCurrentProject(nullptr); }

    // Seconds of one import of text.
    double Import(const std::string& text, TShape shape) {
        ui::TStationTable table(Wall, [](const ui::TMessage& m) { return m.DefaultButton(); });
        const Clock::time_point start = Clock::now();
        const ui::TImportResult staged = ui::TStationImport::Parse(text, ui::TEnterAs::Elevation);
        if (!std::holds_alternative<ui::TStagedImport>(staged)) {
            bench::Fail("the import text was refused: " + std::get<ui::TImportFailure>(staged).Message);
            return 0.0;
        }
        ui::TStationImport::Apply(table, std::get<ui::TStagedImport>(staged), ui::TEnterAs::Elevation);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Check(shape);
        return seconds;
    }

    void Check(TShape shape) {
        const auto& list = Wall.Stations();
        if (list.Count() != static_cast<std::size_t>(kStations)) {
            bench::Fail("the wall holds " + std::to_string(list.Count()) + " stations after the import");
            return;
        }
        if (shape == TShape::NeitherThenHigh) {
            for (int i : {1, kNeither / 2, kNeither - 1, kNeither, kStations - 1}) {
                const TStation& s = *list[static_cast<std::size_t>(i)];
                const double top = i < kNeither ? 100.0 : HighTopAt(i);
                if (s.Top() != top || s.Bottom() != 90.0)
                    bench::Fail("station " + std::to_string(i) + " has top " + std::to_string(s.Top()) +
                                " and bottom " + std::to_string(s.Bottom()) + ", expected " + std::to_string(top) +
                                " and 90");
            }
            return;
        }
        for (int i : {1, kStations / 3, kStations / 2, kStations - 2}) {
            const double top = list[static_cast<std::size_t>(i)]->Top();
            // The given tops are written with six decimals.
            if (!(std::fabs(top - TopAt(i)) < 1e-5))
                bench::Fail("station " + std::to_string(i) + " has top " + std::to_string(top) + ", expected " +
                            std::to_string(TopAt(i)));
        }
    }

    bench::TBenchDatabase Database{true};
    test::TGlobalDataScope Scope;
    TProject Project;
    TWall& Wall;
};

// Mean seconds of the given-top runs, for the ratio.
double GivenSeconds = 0.0;

void Run(benchmark::State& state, TShape shape) {
    TImportBench bench;
    const std::string text = Text(shape);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double seconds = bench.Import(text, shape);
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    const double mean = total / runs;
    const char* const rows[] = {"Station import 100,000, every top", "Station import 100,000, empty tops",
                                "Station import 100,000, none then high"};
    const char* const ratios[] = {"", "Station import, empty / every top", "Station import, none-high / every top"};
    const int k = static_cast<int>(shape);
    bench::Record(rows[k], mean, "s");
    if (shape == TShape::EveryTop) {
        GivenSeconds = mean;
    } else if (GivenSeconds > 0) {
        state.counters["ratio"] = mean / GivenSeconds;
        bench::Summary(ratios[k], mean / GivenSeconds, kRatioTarget, "x", false);
    }
}

void BM_StationImportTopsGiven(benchmark::State& state) { Run(state, TShape::EveryTop); }
void BM_StationImportTopsEmpty(benchmark::State& state) { Run(state, TShape::EmptyTops); }
void BM_StationImportNeitherThenHigh(benchmark::State& state) { Run(state, TShape::NeitherThenHigh); }

} // namespace
} // namespace kelto

BENCHMARK(kelto::BM_StationImportTopsGiven)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(kelto::BM_StationImportTopsEmpty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(kelto::BM_StationImportNeitherThenHigh)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

KELTO_BENCH_MAIN()
