// The whole design report of a 40-panel reinforced seismic wall, six layers
// a panel, compound stability included, every option and every panel
// chosen, written to a real file with one search worker.
//
// BM_FullReportFromScratch: the panels carry no results, so the run
// analyses every panel and searches its circles before writing.
// BM_FullReportWithResults: the same report once the results are present.
// Target for each: under 5 s. The page count of the last run is reported
// (pages), so a reviewer sees what was measured; a report of fewer pages
// than panels fails the run.
// BM_FullReport99Panels: every section of a 99-panel wall of the same kind,
// results present, in pages written per second on one core (the search
// has one worker and nothing is analysed while timed): at least 300.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLocale>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engines/stability/ics.h"
#include "report/pdf/pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "bench/bench_report.h"
#include "tests/report/e2e/sample_report_wall.h"

namespace kelto {
namespace {

constexpr int kPanels = 40;
constexpr int kManyPanels = 99;

report::test::TSampleShape BenchShape(int panels = kPanels) {
    report::test::TSampleShape shape;
    shape.Panels = panels;
    shape.Layers = 6;
    shape.FirstCourses = 20;
    shape.CourseStep = 0;
    shape.PlainFirst = false;
    return shape;
}

std::vector<int> EveryPanel(int panels = kPanels) {
    std::vector<int> all;
    for (int n = 1; n <= panels; ++n) all.push_back(n);
    return all;
}

void ClearResults(TWall& wall) {
    for (const auto& p : wall.WallPanels()) {
        p->AnalysisResults().clear();
        p->CalcDetails().clear();
        p->StabilityResults().clear();
    }
}

// Writes the report; returns its page count.
int WriteReport(report::test::TSampleReportWall& sample, const std::string& path, int panels = kPanels) {
    report::TPDFReport rep(sample.Manager.get());
    rep.SetReportOptions(report::TReportOptions{(1u << report::ReportOptionCount) - 1});
    rep.Execute(*sample.Wall, path, EveryPanel(panels));
    return rep.Pdf().PageNumber();
}

void Run(benchmark::State& state, bool withResults, const char* row) {
    report::test::TSampleReportWall sample(BenchShape());
    if (TICS* ics = sample.Manager->ICS()) ics->Workers = 1;
    const std::string path = sample.Home.Root() + "/bench.pdf";
    int pages = 0;
    double seconds = 0;
    int runs = 0;
    try {
        if (withResults) WriteReport(sample, path);
        for (auto _ : state) {
            if (!withResults) {
                state.PauseTiming();
                ClearResults(*sample.Wall);
                state.ResumeTiming();
            }
            const auto t0 = std::chrono::steady_clock::now();
            pages = WriteReport(sample, path);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++runs;
        }
    } catch (const std::exception& e) {
        bench::Fail(std::string(row) + ": " + e.what());
        return;
    }
    if (pages < kPanels) bench::Fail(std::string(row) + ": only " + std::to_string(pages) + " pages");
    state.counters["pages"] = pages;
    if (runs > 0) bench::Summary(row, seconds / runs, 5.0, "s", false);
}

void BM_FullReport99Panels(benchmark::State& state) {
    const char* row = "Report 99 panels, pages per second";
    report::test::TSampleReportWall sample(BenchShape(kManyPanels));
    if (TICS* ics = sample.Manager->ICS()) ics->Workers = 1;
    const std::string path = sample.Home.Root() + "/bench99.pdf";
    int pages = 0;
    double seconds = 0;
    try {
        // The analysis and the searches happen here, untimed.
        WriteReport(sample, path, kManyPanels);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            pages = WriteReport(sample, path, kManyPanels);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    } catch (const std::exception& e) {
        bench::Fail(std::string(row) + ": " + e.what());
        return;
    }
    if (pages < kManyPanels) bench::Fail(std::string(row) + ": only " + std::to_string(pages) + " pages");
    state.counters["pages"] = pages;
    if (seconds > 0)
        bench::Summary(row, pages * static_cast<double>(state.iterations()) / seconds, 300, "pages/s", true);
}

void BM_FullReportFromScratch(benchmark::State& state) { Run(state, false, "Report 40 panels, analysing"); }
void BM_FullReportWithResults(benchmark::State& state) { Run(state, true, "Report 40 panels, results present"); }
BENCHMARK(BM_FullReportFromScratch)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FullReportWithResults)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FullReport99Panels)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace kelto

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return kelto::bench::Main(argc, argv);
}
