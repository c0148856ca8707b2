#include "engines/stability/ics_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "analysis/analysis_engine.h"
#include "domain/project/project.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"
#include "engines/stability/stability_searches.h"
#include "engines/worker_pool.h"

namespace kelto {

namespace {

constexpr const char* AS4678Ref = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// The share of the time a worker of a batch must have had its processor to
// help others.
constexpr double MinHelperShare = 0.9;

// The processor time the calling thread has had.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

using ics::Index;
using ics::RunSearch;
using ics::TCourseBest;
using ics::THelpSlot;
using ics::TOutcome;
using ics::TPassOutcome;
using ics::TSearchParams;
using ics::TSlices;
using ics::TWork;

// What a run of the search over one panel needs, read on the calling thread,
// and what it found.
struct TICS::TPanelRun {
    TWall* Wall = nullptr;
    TSnapshot Snap;
    TSearchParams Params;
    std::shared_ptr<TWallCriteria> StaticCrit, SeismicCrit;
    TOutcome Outcome;
    // The panel's earlier results were cleared while the search ran (and
    // what that raised, to be raised where the clearing belongs).
    bool Cleared = false;
    std::exception_ptr ClearError;
};

TWorkerPool& TICS::Pool(int workers) {
    if (!FPool || FPool->Size() != workers) {
        FPool.reset();
        FBatchWork.reset();
        FPool = std::make_unique<TWorkerPool>(workers);
        // Kept from batch to batch, so that a batch does not allocate and
        // fault in its workers' memory afresh.
        FBatchWork = std::make_unique<TBatchWork>();
        FBatchWork->Works.resize(Index(workers));
        FBatchWork->HelperSlices.resize(Index(workers));
    }
    return *FPool;
}

void TICS::Prepare(TWallPanel& aPanel, TPanelRun& run) const {
    TWall* wall = aPanel.Wall();
    if (!wall) throw TKeltoException("Internal compound stability: the panel has no wall");
    const TProject* project = wall->Project();
    const bool seismic = wall->IncludeSeismic() && !(project && project->StandardRef() == AS4678Ref);
    // A gravity panel is judged against the conventional minimum, which
    // the standards set higher than the reinforced one.
    const EAnalysisType atype = PanelAnalysisType(aPanel);
    auto staticCrit = RequireStabilityCriteria(*wall, "FSics", atype);
    std::shared_ptr<TWallCriteria> seismicCrit;
    if (seismic) seismicCrit = RequireStabilityCriteria(*wall, "FSicsseismic", atype);
    run.Snap = MakeSnapshot(*wall, aPanel);
    run.Wall = wall;
    run.StaticCrit = std::move(staticCrit);
    run.SeismicCrit = std::move(seismicCrit);
    run.Params.Seismic = seismic;
    run.Params.StaticLimit = run.StaticCrit->TestValue();
    run.Params.SeismicLimit = seismic ? run.SeismicCrit->TestValue() : 0.0;
    run.Params.MaxRepetitions = MaxRepetitions;
    run.Params.Budget = MaxKeptTerms;
}

void TICS::Commit(TWallPanel& aPanel, TPanelRun& run) {
    const TOutcome& out = run.Outcome;
    FWall = run.Wall;
    FPanel = &aPanel;
    FSnap = std::move(run.Snap);
    FSeismic = out.SeismicPass;
    FSTarget = out.Target;
    if (!run.Cleared)
        aPanel.ClearStabilityResults();
    else if (run.ClearError)
        std::rethrow_exception(run.ClearError);
    if (out.Error) {
        aPanel.SetStatus("FAIL");
        std::rethrow_exception(out.Error);
    }
    // Each course of each repetition may turn the status; a "FAIL" stays.
    if (aPanel.Status() != "FAIL") aPanel.SetStatus(out.Below ? "FAIL" : "PASS");
    aPanel.SetFSTarget(out.Static.Settled);
    if (run.Params.Seismic) aPanel.SetFSSeismic(out.Seismic.Settled);
    auto append = [&](const TPassOutcome& po, const std::shared_ptr<TWallCriteria>& crit) {
        for (const TCourseBest& b : po.Rows) {
            auto r = std::make_unique<TStabilityResult>(&aPanel, crit, false);
            r->SetTestResult(b.fs);
            r->SetExitPoint(b.crs);
            r->SetEntryPoint(b.ep);
            r->SetRadiusPoint(b.rp);
            aPanel.StabilityResults().push_back(std::move(r));
        }
    };
    append(out.Static, run.StaticCrit);
    if (run.Params.Seismic) append(out.Seismic, run.SeismicCrit);
}

void TICS::Batch(std::span<TWallPanel* const> panels, bool save) {
    TFloatingPointGuard guard;
    // Everything that touches the engine or the database is read here, in
    // panel order; a refused panel ends the batch where the sequential calls
    // would have stopped.
    std::vector<TPanelRun> runs(panels.size());
    std::size_t accepted = 0;
    std::exception_ptr refused;
    for (; accepted < panels.size(); ++accepted) {
        try {
            Prepare(*panels[accepted], runs[accepted]);
        } catch (...) {
            refused = std::current_exception();
            break;
        }
    }
    std::size_t committed = 0;
    auto commitNext = [&] {
        TWallPanel& panel = *panels[committed];
        Commit(panel, runs[committed++]);
        if (save) panel.SaveResults();
    };
    const int workers = std::max(Workers, 1);
    if (workers == 1) {
        TWork work;
        for (std::size_t i = 0; i < accepted; ++i) {
            runs[i].Outcome = RunSearch(runs[i].Snap, runs[i].Params, work, nullptr);
            if (runs[i].Outcome.Error) break;
        }
    } else if (accepted == 1) {
        // One panel: its exit/entry pairs are shared. The calling thread
        // clears the panel's earlier results (a database statement, as long
        // as a step) while the others start; the search reads none of it.
        TWork work;
        TPanelRun& run = runs[0];
        TWallPanel& panel = *panels[0];
        run.Outcome = RunSearch(run.Snap, run.Params, work, &Pool(workers), [&run, &panel] {
            run.Cleared = true;
            try {
                panel.ClearStabilityResults();
            } catch (...) {
                run.ClearError = std::current_exception();
            }
        });
    } else if (accepted > 1) {
        // Whole panels per worker, in panel order, each with its own working
        // state and its share of the budget. Between its panels the calling
        // thread commits those ready in panel order. Once no panel is left
        // to start, a worker that the machine lets run helps with the steps
        // of the panels still being searched instead of waiting for them;
        // the calling thread commits each panel as it comes in. Once a
        // commit stops the batch, no further panel is started.
        TWorkerPool& pool = Pool(workers);
        std::vector<TWork>& works = FBatchWork->Works;
        std::vector<THelpSlot> slots(Index(workers));
        std::atomic<bool> helpOff{false};
        for (THelpSlot& slot : slots) slot.Off = &helpOff;
        std::vector<TSlices>& helperSlices = FBatchWork->HelperSlices;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> finished{0};
        std::vector<std::atomic<bool>> searched(accepted);
        std::atomic<bool> stopped{false};
        std::exception_ptr stop;
        const std::size_t share = MaxKeptTerms / Index(workers);
        auto commitReady = [&] {
            try {
                while (committed < accepted && searched[committed].load(std::memory_order_acquire)) commitNext();
            } catch (...) {
                stop = std::current_exception();
                stopped.store(true, std::memory_order_relaxed);
            }
        };
        // Lets k work on the open steps of the other workers' panels.
        // Looking for them is busy waiting: after a few fruitless rounds the
        // processor is offered to whoever else needs it, as on a busy machine
        // that may be the worker whose panel is awaited.
        auto helpOthers = [&](int k, int& idle) {
            bool helped = false;
            for (int v = 1; v < workers; ++v) helped |= slots[Index((k + v) % workers)].Help(helperSlices[Index(k)]);
            if (helped)
                idle = 0;
            else if (++idle % 64 == 0)
                std::this_thread::yield();
            else
                CpuPause();
        };
        pool.Run([&](int k) {
            const auto wall0 = std::chrono::steady_clock::now();
            const double cpu0 = ThreadSeconds();
            for (std::size_t i = next.fetch_add(1); i < accepted && !stopped.load(std::memory_order_relaxed);
                 i = next.fetch_add(1)) {
                TSearchParams params = runs[i].Params;
                params.Budget = share;
                // Whatever happens, the panel is marked searched: the
                // calling thread waits for it.
                try {
                    runs[i].Outcome = RunSearch(runs[i].Snap, params, works[Index(k)], nullptr, {}, &slots[Index(k)]);
                } catch (...) {
                    runs[i].Outcome.Error = std::current_exception();
                }
                searched[i].store(true, std::memory_order_release);
                searched[i].notify_one();
                finished.fetch_add(1, std::memory_order_release);
                if (k == 0) commitReady();
            }
            // Every panel started is finished by the worker that started it;
            // helping only speeds it up, so leaving early is harmless. A
            // worker that has not had its processor nearly all the time so
            // far is likely to be kept waiting for it again, and as a helper
            // it would keep an owner waiting too: it helps only when the
            // machine has let it run.
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            const bool mayHelp = ThreadSeconds() - cpu0 >= MinHelperShare * wall;
            int idle = 0;
            auto helping = [&] {
                return mayHelp && !stopped.load(std::memory_order_relaxed) && !helpOff.load(std::memory_order_relaxed);
            };
            if (k != 0) {
                while (helping() && finished.load(std::memory_order_acquire) < std::min(next.load(), accepted))
                    helpOthers(k, idle);
                return;
            }
            // The calling thread commits the panels as they come in, helping
            // while it may; every panel left has been taken by a worker that
            // searches it (only this thread stops the batch), so each comes in.
            while (committed < accepted && helping()) {
                helpOthers(0, idle);
                commitReady();
            }
            while (committed < accepted && !stopped.load(std::memory_order_relaxed)) {
                WaitWhileEqual(searched[committed], false);
                commitReady();
            }
        });
        if (stop) std::rethrow_exception(stop);
    }
    while (committed < accepted) commitNext();
    if (refused) std::rethrow_exception(refused);
}

} // namespace kelto
