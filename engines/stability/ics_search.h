#pragma once
// The compound-stability search over one snapshot. Pure: it reads the
// snapshot and writes only its working state and its outcome.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engines/stability/ics_slices.h"
#include "engines/worker_pool.h"

namespace kelto::ics {

struct TCourseBest {
    double fs = 999.0;
    int crs = 0, ep = 0, rp = 0;
    std::exception_ptr error;
};

struct TSearchParams {
    bool Seismic = false; // the seismic pass runs
    double StaticLimit = 0, SeismicLimit = 0;
    int MaxRepetitions = 100;
    std::size_t Budget = 0;
};

struct TPassOutcome {
    std::vector<TCourseBest> Rows; // ascending
    double Settled = 0;
};

struct TOutcome {
    TPassOutcome Static, Seismic;
    // Some course fell below its criterion in some repetition.
    bool Below = false;
    std::exception_ptr Error;
    // The trial factor and the pass when the search stopped.
    double Target = 0;
    bool SeismicPass = false;
};

// The working state of one search: the kept terms of the circles within the
// budget, the first circles in search order, and each worker's slices.
class TWork {
public:
    void Begin(const TSnapshot& s, int passes, std::size_t budget, int workers) {
        L = TLayout{Index(s.wedges), passes};
        const std::size_t per = L.Size();
        const std::size_t pairTerms = 3 * L.n;
        const int total = s.courses - 1;
        const std::size_t pairs = Index(s.entrypoints);
        // The pairs in search order, each with its terms and then its
        // circles', as far as the budget goes (the last one perhaps with
        // only its first circles).
        KeptCircles.assign(Index(total), 0);
        Offset.assign(Index(total), 0);
        std::size_t used = 0, stored = 0, keptPairs = 0;
        AllKept = true;
        for (int crs = 1; crs <= total && AllKept; ++crs) {
            const std::size_t rps = crs == 1 ? 1 : Index(s.radiuspoints);
            Offset[Index(crs - 1)] = stored * per;
            for (std::size_t ep = 0; ep < pairs; ++ep) {
                const std::size_t room = budget - used;
                const std::size_t fit = room <= pairTerms ? 0 : std::min(rps, (room - pairTerms) / per);
                if (fit == 0) {
                    AllKept = false;
                    break;
                }
                used += pairTerms + fit * per;
                stored += fit;
                ++keptPairs;
                KeptCircles[Index(crs - 1)] += fit;
                if (fit < rps) {
                    AllKept = false;
                    break;
                }
            }
        }
        if (stored * per > FCapacity) {
            FKept.reset();
            FKept = std::make_unique_for_overwrite<double[]>(stored * per);
            FCapacity = stored * per;
        }
        if (keptPairs * pairTerms > FPairCapacity) {
            FPairs.reset();
            FPairs = std::make_unique_for_overwrite<double[]>(keptPairs * pairTerms);
            FPairCapacity = keptPairs * pairTerms;
        }
        Entrypoints = pairs;
        if (Slices.size() < Index(workers)) Slices.resize(Index(workers));
        for (int k = 0; k < workers; ++k) Slices[Index(k)].Size(s.wedges, per);
    }

    double* Kept(int crs, std::size_t k) { return FKept.get() + Offset[Index(crs - 1)] + k * L.Size(); }
    const double* Kept(int crs, std::size_t k) const { return FKept.get() + Offset[Index(crs - 1)] + k * L.Size(); }
    // The kept terms of the pair (crs, ep), whose first circle is kept:
    // its live loads, dead loads and static tan phi, L.n each.
    double* PairStore(int crs, int ep) {
        return FPairs.get() + (Index(crs - 1) * Entrypoints + Index(ep - 1)) * 3 * L.n;
    }
    TPairTerms Pair(int crs, int ep) const {
        const double* p = FPairs.get() + (Index(crs - 1) * Entrypoints + Index(ep - 1)) * 3 * L.n;
        return {p, p + L.n, p + 2 * L.n};
    }

    TLayout L;
    bool AllKept = true;
    std::vector<std::size_t> KeptCircles; // per course
    std::vector<std::size_t> Offset;      // per course
    std::vector<TSlices> Slices;          // per worker

private:
    std::unique_ptr<double[]> FKept;
    std::size_t FCapacity = 0;
    std::unique_ptr<double[]> FPairs;
    std::size_t FPairCapacity = 0;
    std::size_t Entrypoints = 0;
};

// The step a search without a pool of its own offers to workers that have
// nothing else left to do: they take chunks of it beside its owner, each
// with slices of its own sized for it.
struct THelpStep {
    void (*Call)(const void*, TSlices&) = nullptr;
    const void* Job = nullptr;
    int Wedges = 0;
    std::size_t BlockSize = 0;
};

// Where one worker of a batch offers the steps of the panel it searches.
// The owner opens a step, works on it, then closes it and waits for the
// helpers that joined before it closed; a helper joins by counting itself
// in while the step is open and only then reads it, so a step is never
// read once its owner has moved on. On a line of its own: the owner and its
// helpers all count on it.
class alignas(64) THelpSlot {
public:
    // Once Off is set, by an owner that found itself waiting for a helper
    // kept off its processor, no owner offers its steps any more.
    std::atomic<bool>* Off = nullptr;

    void Open(const THelpStep& step) {
        FStep = &step;
        FLeft.store(0, std::memory_order_relaxed);
        FFailed.store(false, std::memory_order_relaxed);
        FEntry.store(std::uint64_t{++FGeneration} << 32, std::memory_order_seq_cst);
    }
    // Rethrows what a helper's part of the step raised.
    void Close() {
        const std::uint64_t entry = FEntry.fetch_or(Closed, std::memory_order_seq_cst);
        const auto joined = static_cast<std::uint32_t>(entry & (Closed - 1));
        for (int k = 1; FLeft.load(std::memory_order_acquire) != joined; ++k) {
            if (k % 64 == 0)
                std::this_thread::yield();
            else
                CpuPause();
        }
        if (FFailed.load(std::memory_order_relaxed)) std::rethrow_exception(FError);
    }
    // Works on the open step, if there is one; false when there is none.
    bool Help(TSlices& sl) {
        std::uint64_t entry = FEntry.load(std::memory_order_acquire);
        do {
            if ((entry >> 32) == 0 || (entry & Closed)) return false;
        } while (!FEntry.compare_exchange_weak(entry, entry + 1, std::memory_order_seq_cst));
        const THelpStep& step = *FStep;
        try {
            sl.Size(step.Wedges, step.BlockSize);
            step.Call(step.Job, sl);
        } catch (...) {
            if (!FFailed.exchange(true, std::memory_order_relaxed)) FError = std::current_exception();
        }
        FLeft.fetch_add(1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::uint64_t Closed = std::uint64_t{1} << 31;
    std::atomic<std::uint64_t> FEntry{0};
    std::atomic<std::uint32_t> FLeft{0};
    std::atomic<bool> FFailed{false};
    std::uint32_t FGeneration = 0;
    const THelpStep* FStep = nullptr;
    std::exception_ptr FError;
};

// The static pass and the seismic one, each repeated until its lowest
// settles. The passes are independent (each starts at the same trial
// factor), so each step works out the next repetition of both while both
// run; the outcome is what running them one after the other gives, the
// static pass's fault first. With a pool the exit/entry pairs of each step
// are shared among its workers and the steps are separated by the pool's
// barrier. beforeWork, when given, runs on the calling thread at the start
// of the work; it must not touch anything the search reads.
TOutcome RunSearch(const TSnapshot& s, const TSearchParams& p, TWork& wk, TWorkerPool* pool,
                   const std::function<void()>& beforeWork = {}, THelpSlot* help = nullptr);

} // namespace kelto::ics
