// The design page's two long runs over the 40-panel block wall of the layout
// benchmark (metric display, three products, no seismic loading, a database
// whose commits reach the disk), driven through the page's own controllers
// as its buttons drive them, with a progress service that timestamps every
// step:
//
// BM_DesignGenerate: Generate with bias 2 from the Generate button on the
// marked panels. Generate goes on past a panel whose layout the engine
// cannot resolve, which keeps the failing layout the engine left and costs
// the engine every layout it tried, so the timed run leaves such panels
// out: the panels are first sorted once, each generated alone and judged by
// its status after Generate (laid out: layers and a status other than
// failed); the run then marks the panels laid out and generates them in
// one command, and each must come out of it laid out again. The unresolved
// panels are named.
// BM_DesignAnalyzeAll: "Analyze All" from the elevation menu, which keeps
// the internal compound stability search on, over every panel after one
// Generate; the search runs with the program's default worker count.
//
// Reported for each: the time of the whole command, and the longest
// interval between two progress steps (the last step's interval ends with
// the run), which is how long the window waits between two repaints; its
// target is under 250 ms. The panel worked on in that interval is printed.
// The page's own progress form also runs the event loop once per step; that
// cost is not part of these figures. A panel left neither passed nor failed
// by the analysis fails the run.
//
// BM_DesignLoadingsEdit: one live-load edit of the loadings page with 100
// panels marked (a 120 m wall of the same block), through the page's own
// controller, on a database whose commits reach the disk: the edit that
// follows a single keystroke and Tab. Every marked panel must come back from
// the database with the new load, pending.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/project.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "engines/layout/reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/panelize/panelize.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "bench/bench_report.h"
#include "bench/bench_wall.h"
#include "tests/support/global_data_scope.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/services/progress_service.h"

namespace kelto {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStepTarget = 0.250;
// One loadings edit is answered while the user is still typing.
constexpr double kLoadingsEditTarget = 0.100;
constexpr int kLoadingsPanels = 100;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Every step's time and panel; the intervals run from one step to the next,
// the last one to the end of the run.
class TTimedProgress : public ui::IProgressService {
public:
    void Begin(const std::string&, int total) override {
        Total = total;
        Steps.clear();
        Start = Clock::now();
    }
    void Step(int, int panel) override { Steps.push_back({Clock::now(), panel}); }
    void End() override { Finish = Clock::now(); }

    struct TStep {
        Clock::time_point At;
        int Panel = 0;
    };
    struct TLongest {
        double Seconds = 0.0;
        int Panel = 0;
        bool Last = false; // the run's last step: its interval ends with the run
    };
    // The longest interval of the last run and its panel.
    TLongest Longest() const {
        TLongest worst;
        for (std::size_t i = 0; i < Steps.size(); ++i) {
            const bool last = i + 1 == Steps.size();
            const double s = Seconds((last ? Finish : Steps[i + 1].At) - Steps[i].At);
            if (s > worst.Seconds) worst = {s, Steps[i].Panel, last};
        }
        return worst;
    }

    int Total = 0;
    Clock::time_point Start, Finish;
    std::vector<TStep> Steps;
};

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

// The layout benchmark's wall under a manager that owns the searches, with
// both page controllers wired to the timed progress.
struct TDesignBench {
    TDesignBench()
        : Engines(MakeEngineManager({{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}})), Layouts(*Engines),
          Wall(bench::AddBenchWall(Scope, Project)) {
        ImperialUnits = false;
        Wall.SetIncludeSeismic(false);
        Wall.SetIncludeICS(true);
        Wall.WallSRWUnit()->SetMaxLayerSeparation(4);
        for (double tult : {30.0, 60.0, 90.0}) test::AddExampleGeogrid(Wall, tult);
        AddStations(Wall);
        TPanelizer panelizer;
        panelizer.Panelize(Wall);
        if (Wall.WallPanels().size() != 40)
            throw std::logic_error("the bench wall has " + std::to_string(Wall.WallPanels().size()) +
                                   " panels, not 40 " + panelizer.ErrorMsg());
        Wall.Save();
        Wall.SaveReinforcements();
        Wall.SaveStations();
        Wall.SavePanels();

        ui::TDesignServices services;
        // The only question Generate asks is whether to replace the current
        // panel's layout.
        services.Show = [](const ui::TMessage& m) { return m.Kind == ui::TMsgKind::Question ? ui::mbYes : ui::mbOK; };
        services.Beep = [](ui::TBeep) {};
        services.BeginRun = [this](const std::string& caption, int total) { Progress.Begin(caption, total); };
        services.StepRun = [this](int k, int panel) { Progress.Step(k, panel); };
        services.EndRun = [this] { Progress.End(); };
        services.Layout = [this](TWall& wall) -> TReinforceEngine& { return Layouts.ReinforceEngine(wall); };
        services.Analysis = [this] { return &Engines->AnalysisEngine(); };
        Design = std::make_unique<ui::TDesignController>(Wall, nullptr, services);
        Design->Panels().Reset(static_cast<int>(Wall.WallPanels().size()), 0);
        Design->SetPanelIndex(0);
    }
    ~TDesignBench() { Scope.Data.SetCurrentProject(nullptr); }
    TDesignBench(const TDesignBench&) = delete;
    TDesignBench& operator=(const TDesignBench&) = delete;

    int Count() const { return static_cast<int>(Wall.WallPanels().size()); }

    // Marks the panels (indexes) in the list and makes the first current.
    void Mark(const std::vector<int>& indexes) {
        std::vector<bool> marks(static_cast<std::size_t>(Count()), false);
        for (int i : indexes) marks[static_cast<std::size_t>(i)] = true;
        Design->Panels().ListClick(indexes.front(), marks);
        Design->SetPanelIndex(indexes.front());
    }

    // Generate with bias 2 from the button on the marked panels.
    void Generate() {
        Engines->AnalysisEngine().ReinforceLog().clear();
        Design->Generate(ui::TDesignSender::Button, 2);
    }

    // What Generate left on the panel (index) tells whether it laid it out:
    // a panel it could not resolve keeps layers, but its status says failed.
    bool LaidOut(int i) const {
        const TWallPanel& panel = *Wall.WallPanels()[static_cast<std::size_t>(i)];
        return !panel.Layers().empty() && panel.Status() != PanelFail;
    }

    // The panels that Generate lays out, each generated alone; the others go
    // to unresolved (1-based numbers).
    std::vector<int> Resolving(std::vector<int>& unresolved) {
        std::vector<int> resolving;
        for (int i = 0; i < Count(); ++i) {
            Mark({i});
            Generate();
            if (LaidOut(i))
                resolving.push_back(i);
            else
                unresolved.push_back(i + 1);
        }
        return resolving;
    }

    bench::TBenchDatabase Database{true};
    test::TGlobalDataScope Scope;
    std::unique_ptr<TAnalysisEngineManager> Engines;
    TReinforceManager Layouts;
    TProject Project;
    TWall& Wall;
    TTimedProgress Progress;
    std::unique_ptr<ui::TDesignController> Design;
};

std::string Numbers(const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// The runs' mean time and the longest step interval of all of them.
struct TRunFigures {
    double Total = 0.0;
    int Runs = 0;
    int Steps = 0;
    TTimedProgress::TLongest Longest;

    void Add(double seconds, const TTimedProgress& progress) {
        Total += seconds;
        ++Runs;
        Steps = static_cast<int>(progress.Steps.size());
        const TTimedProgress::TLongest longest = progress.Longest();
        if (longest.Seconds > Longest.Seconds) Longest = longest;
    }

    // row: the summary rows' name, under 30 characters.
    void Report(benchmark::State& state, const std::string& row, const std::string& closing,
                const std::string& note) const {
        if (Runs == 0) return;
        state.counters["steps"] = Steps;
        state.counters["longest_step_ms"] = Longest.Seconds * 1e3;
        state.counters["longest_panel"] = Longest.Panel;
        bench::Record(row + ", whole run", Total / Runs, "s");
        bench::Summary(row + ", longest step", Longest.Seconds * 1e3, kStepTarget * 1e3, "ms", false);
        std::printf("%s: %.3f s a run over %d panels; longest interval between two progress steps %.1f ms, panel "
                    "%d%s (target %.0f ms: %s)%s\n",
                    row.c_str(), Total / Runs, Steps, Longest.Seconds * 1e3, Longest.Panel,
                    Longest.Last ? (" and " + closing).c_str() : "", kStepTarget * 1e3,
                    Longest.Seconds < kStepTarget ? "met" : "exceeded", note.c_str());
    }
};

void BM_DesignGenerate(benchmark::State& state) {
    TDesignBench bench;
    std::vector<int> unresolved;
    const std::vector<int> resolving = bench.Resolving(unresolved);
    if (resolving.empty()) {
        bench::Fail("Generate: no panel of the bench wall resolves");
        return;
    }
    bench.Mark(resolving);
    TRunFigures figures;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bench.Generate();
        const double seconds = Seconds(Clock::now() - t0);
        if (bench.Progress.Steps.size() != resolving.size()) bench::Fail("Generate skipped progress steps");
        figures.Add(seconds, bench.Progress);
    }
    for (int i : resolving) {
        const TWallPanel& panel = *bench.Wall.WallPanels()[static_cast<std::size_t>(i)];
        if (!bench.LaidOut(i) || panel.Status() != PanelPass)
            bench::Fail("Generate did not lay out panel " + std::to_string(i + 1) + ", which it laid out alone");
    }
    state.counters["unresolved"] = static_cast<double>(unresolved.size());
    std::string note;
    if (!unresolved.empty())
        note = "\n  the run covers the " + std::to_string(resolving.size()) +
               " panels Generate lays out alone; it cannot resolve panels " + Numbers(unresolved) +
               ", which it goes on past";
    figures.Report(state, "Design Generate, bias 2", "the run's one commit", note);
}

void BM_DesignAnalyzeAll(benchmark::State& state) {
    TDesignBench bench;
    std::vector<int> unresolved;
    bench.Resolving(unresolved);
    ui::TAnalysisController analysis(bench.Wall, *bench.Engines, {[](const ui::TMessage&) {}, &bench.Progress});
    TRunFigures figures;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        analysis.Analyze(ui::TAnalyzeOrigin::ElevationAnalyzeAll, {0});
        const double seconds = Seconds(Clock::now() - t0);
        if (!bench.Wall.IncludeICS()) bench::Fail("Analyze All switched the stability search off");
        if (bench.Progress.Steps.size() != static_cast<std::size_t>(bench.Count()))
            bench::Fail("Analyze All did not step once per panel");
        figures.Add(seconds, bench.Progress);
    }
    bench::RequireAnalysed(bench.Wall, "Analyze All");
    for (const auto& panel : bench.Wall.WallPanels())
        if (panel->StabilityResults().empty()) bench::Fail("Analyze All left a panel without its stability search");
    const TICS* ics = bench.Engines->ICS();
    figures.Report(state, "Design Analyze All, ICS", "its closing message",
                   "\n  stability search workers: " + std::to_string(ics ? ics->Workers : 0));
}

void BM_DesignLoadingsEdit(benchmark::State& state) {
    bench::TBenchDatabase database{true};
    test::TGlobalDataScope scope;
    const auto engines = MakeEngineManager({{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}});
    TProject project;
    TWall& wall = bench::AddBenchWall(scope, project);
    // Up 50 courses and down again: a panel for every course the grade
    // crosses.
    for (const auto& [x, top] : {std::pair{0.0, 0.6}, std::pair{60.0, 10.8}, std::pair{120.0, 0.6}}) {
        TStation& st = *wall.AddStation();
        st.SetOrigin(x);
        st.SetBottom(0.0);
        st.SetTop(top);
    }
    TPanelizer panelizer;
    panelizer.Panelize(wall);
    const std::size_t count = wall.WallPanels().size();
    if (count < kLoadingsPanels) {
        bench::Fail("the loadings wall has " + std::to_string(count) + " panels, fewer than 100");
        state.SkipWithError("too few panels");
        scope.Data.SetCurrentProject(nullptr);
        return;
    }
    for (const auto& panel : wall.WallPanels()) panel->SetStatus(PanelPass);
    wall.Save();
    wall.SaveStations();
    wall.SavePanels();
    std::vector<bool> marks(count, false);
    std::fill_n(marks.begin(), kLoadingsPanels, true);
    ui::TLoadingsController loadings(
        wall, {[](const std::string& text) { bench::Fail("the loadings edit was refused: " + text); }, [] {},
               [](const std::string&) { return true; }, [] {}});
    double total = 0.0;
    int runs = 0;
    double load = 10.0;
    for (auto _ : state) {
        // A real change every time, so every marked row is written.
        load = load == 10.0 ? 12.5 : 10.0;
        const auto t0 = Clock::now();
        loadings.SetLiveLoad(marks, load);
        total += Seconds(Clock::now() - t0);
        ++runs;
    }
    const auto stored =
        IOMgr->FirstValue("SELECT count(*) FROM \"WallPanel\" WHERE \"LiveLoad\" = ? AND \"Status\" = ?",
                          {load, std::string(PanelPending)});
    if (std::get<std::int64_t>(stored) != kLoadingsPanels)
        bench::Fail("the loadings edit did not store every marked panel pending with its load");
    scope.Data.SetCurrentProject(nullptr);
    if (runs == 0) return;
    const double mean = total / runs;
    bench::Summary("Design loadings edit, 100 panels", mean * 1e3, kLoadingsEditTarget * 1e3, "ms", false);
    std::printf("Design loadings edit: %.1f ms for one live-load edit of %d marked panels of %zu "
                "(target %.0f ms: %s)\n",
                mean * 1e3, kLoadingsPanels, count, kLoadingsEditTarget * 1e3,
                mean < kLoadingsEditTarget ? "met" : "exceeded");
}

BENCHMARK(BM_DesignGenerate)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesignAnalyzeAll)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesignLoadingsEdit)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kelto

KELTO_BENCH_MAIN()
