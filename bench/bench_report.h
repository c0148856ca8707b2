#pragma once
// What every benchmark program shares: a wrong result fails the run (a
// timing never does), and each program leaves its rows of the summary table
// that `make bench` prints at the end: benchmark, figure, target, ratio.
//
// The rows go to the file named by KELTO_BENCH_TABLE when it is set (make
// bench collects every program's rows there), else to standard output.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kelto::bench {

struct TSummaryRow {
    std::string Figure, Target;
    double Ratio = 0.0;
    bool HasTarget = true;
};

// By benchmark name: a benchmark function runs more than once while the
// library settles its iteration count, and the last run's figure stands.
inline std::map<std::string, TSummaryRow>& SummaryRows() {
    static std::map<std::string, TSummaryRow> rows;
    return rows;
}

inline bool& FailedRun() {
    static bool failed = false;
    return failed;
}

// A result the benchmark did not expect: the run goes on, the program fails.
inline void Fail(const std::string& what) {
    std::fprintf(stderr, "BENCHMARK FAILED: %s\n", what.c_str());
    FailedRun() = true;
}

inline std::string FormatNumber(double v, const char* unit) {
    char buf[64];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v, unit);
    return buf;
}

// One row of the summary. The ratio is figure / target where more is better
// and target / figure where less is better, so 1 or more meets the target.
inline void Summary(const std::string& name, double figure, double target, const char* unit, bool moreIsBetter) {
    TSummaryRow row;
    row.Figure = FormatNumber(figure, unit);
    row.Target = std::string(moreIsBetter ? ">= " : "<= ") + FormatNumber(target, unit);
    row.Ratio = moreIsBetter ? figure / target : target / figure;
    SummaryRows()[name] = row;
}

// A row for a figure that has no target: shown for the record, no ratio.
inline void Record(const std::string& name, double figure, const char* unit) {
    TSummaryRow row;
    row.Figure = FormatNumber(figure, unit);
    row.Target = "(none)";
    row.HasTarget = false;
    SummaryRows()[name] = row;
}

inline void WriteSummary() {
    std::FILE* out = stdout;
    const char* path = std::getenv("KELTO_BENCH_TABLE");
    if (path && *path) out = std::fopen(path, "a");
    if (!out) out = stdout;
    for (const auto& [name, row] : SummaryRows()) {
        if (row.HasTarget)
            std::fprintf(out, "%-44s %-16s %-18s %6.2f\n", name.c_str(), row.Figure.c_str(), row.Target.c_str(),
                         row.Ratio);
        else
            std::fprintf(out, "%-44s %-16s %-18s %6s\n", name.c_str(), row.Figure.c_str(), row.Target.c_str(), "-");
    }
    if (out != stdout) std::fclose(out);
}

inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WriteSummary();
    return FailedRun() ? 1 : 0;
}

} // namespace kelto::bench

#define KELTO_BENCH_MAIN()                                                                                             \
    int main(int argc, char** argv) { return ::kelto::bench::Main(argc, argv); }
