#include "engines/stability/ics_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "domain/support/srw_const.h"

namespace kelto::ics {

namespace {

constexpr double StartTarget = 1.4;
constexpr double Settled = 0.01;

std::string Where(bool seismic, int crs, int ep, int rp) {
    return std::string(seismic ? "seismic" : "static") + " pass, course " + std::to_string(crs) + ", entry point " +
           std::to_string(ep) + ", radius point " + std::to_string(rp);
}

// Folds the next run of circles, in search order, into best: the first
// strictly lowest stays, and a fault wins over everything after it, as it
// stops the plain loop over ep and rp.
inline void Fold(TCourseBest& best, const TCourseBest& next) {
    if (best.error) return;
    if (next.error || next.fs < best.fs) best = next;
}

// The circles of an exit/entry pair are the unit of work: circle k of a
// course is (ep - 1) * rps + rp - 1, rps its radius points.
int RadiusPointsAt(const TSnapshot& s, int crs) { return crs == 1 ? 1 : s.radiuspoints; }

void PreparePair(const TSnapshot& s, TWork& wk, int crs, int ep, TSlices& sl) {
    const std::size_t kept = wk.KeptCircles[Index(crs - 1)];
    const int rps = RadiusPointsAt(s, crs);
    std::size_t k = Index(ep - 1) * Index(rps);
    if (k >= kept) return;
    const TChord ch = ChordOf(s, ep, crs);
    PairSlices(s, ch, sl);
    const std::size_t n = wk.L.n;
    double* pair = wk.PairStore(crs, ep);
    std::memcpy(pair, sl.Q + 1, n * sizeof(double));
    std::memcpy(pair + n, sl.D + 1, n * sizeof(double));
    std::memcpy(pair + 2 * n, sl.tanS + 1, n * sizeof(double));
    for (int rp = 1; rp <= rps && k < kept; ++rp, ++k) {
        const TCircle c = CircleOf(s, ch, rp);
        CircleSlices(s, ch, c, sl);
        FillBlock(s, ch, c, crs, sl, wk.L, true, wk.L.passes > 1, wk.Kept(crs, k));
    }
}

// What one step of the search works out: the repetition of each pass still
// running, at its trial factor. The first step also works out the terms each
// circle keeps for the whole search.
struct TStep {
    bool First = false;
    bool Active[2] = {false, false};
    double Target[2] = {StartTarget, StartTarget};
};

// The circles of one pair in one step, for each pass the step runs: the
// first strictly lowest in rp order, or the first fault, which ends the pair
// for that pass as it would end the search. The passes share each circle's
// terms.
void SearchPair(const TSnapshot& s, const TWork& wk, int crs, int ep, const TStep& step, TSlices& sl,
                TCourseBest (&best)[2]) {
    bool open[2] = {step.Active[0], step.Active[1]};
    best[0] = TCourseBest{};
    best[1] = TCourseBest{};
    const std::size_t kept = wk.KeptCircles[Index(crs - 1)];
    const int rps = RadiusPointsAt(s, crs);
    std::size_t k = Index(ep - 1) * Index(rps);
    TChord ch{};
    bool paired = false;
    TPairTerms pt = k < kept ? wk.Pair(crs, ep) : TPairTerms{};
    for (int rp = 1; rp <= rps && (open[0] || open[1]); ++rp, ++k) {
        const double* block;
        if (k < kept) {
            block = wk.Kept(crs, k);
        } else {
            if (!paired) {
                ch = ChordOf(s, ep, crs);
                PairSlices(s, ch, sl);
                pt = PairTermsOf(sl);
                paired = true;
            }
            const TCircle c = CircleOf(s, ch, rp);
            CircleSlices(s, ch, c, sl);
            FillBlock(s, ch, c, crs, sl, wk.L, open[0], open[1], sl.block);
            block = sl.block;
        }
        for (int pass = 0; pass < 2; ++pass) {
            if (!open[pass]) continue;
            const double fs = FSicsOf(s, block, wk.L, pass, pt, step.Target[pass]);
            TCourseBest& b = best[pass];
            if (std::isnan(fs)) {
                b.error = std::make_exception_ptr(TKeltoException(
                    "Internal compound stability: no factor of safety in the " + Where(pass == 1, crs, ep, rp)));
                open[pass] = false;
            } else if (fs < b.fs) {
                b.fs = fs;
                b.crs = crs;
                b.ep = ep;
                b.rp = rp;
            }
        }
    }
}

// The state of one pass between its repetitions.
struct TPassState {
    bool Active = false;
    double Target = StartTarget;
    int Repetitions = 0;
    bool Below = false;
    std::exception_ptr Error;
    TPassOutcome Outcome;
};

// Judges one repetition of a pass from its courses in order: a fault, the
// status rule, the trial factor of the next repetition, and whether the
// pass has settled or run out of repetitions.
void Judge(const std::vector<TCourseBest>& best, bool seismic, double limit, int maxRepetitions, TPassState& ps) {
    ++ps.Repetitions;
    for (const TCourseBest& b : best) {
        if (b.error) {
            ps.Error = b.error;
            ps.Active = false;
            return;
        }
        if (!(b.fs >= limit)) ps.Below = true;
    }
    // The first of the lowest in course order, as a stable sort puts it
    // first (no value is NaN: that is a fault).
    const TCourseBest* lowest = &best.front();
    for (const TCourseBest& b : best)
        if (b.fs < lowest->fs) lowest = &b;
    if (lowest->fs == 0) {
        ps.Error = std::make_exception_ptr(
            TKeltoException("Internal compound stability: a trial factor of safety of 0 in the " +
                            Where(seismic, lowest->crs, lowest->ep, lowest->rp)));
        ps.Active = false;
        return;
    }
    const double delta = std::fabs(lowest->fs - ps.Target);
    ps.Target = lowest->fs;
    if (!(delta > Settled)) {
        ps.Outcome.Settled = ps.Target;
        ps.Outcome.Rows = best;
        std::stable_sort(ps.Outcome.Rows.begin(), ps.Outcome.Rows.end(),
                         [](const TCourseBest& a, const TCourseBest& b) { return a.fs < b.fs; });
        ps.Active = false;
    } else if (ps.Repetitions >= maxRepetitions) {
        ps.Error = std::make_exception_ptr(TKeltoException("Internal compound stability did not converge in " +
                                                           std::to_string(maxRepetitions) + " iterations"));
        ps.Active = false;
    }
}

// Pairs per chunk in the steps after the first: enough to make taking one
// cheap beside working it out, few enough to even out the workers' ends.
constexpr int ChunkPairs = 4;

// Longer than any chunk takes, shorter than the time a busy machine keeps a
// thread waiting for its processor.
constexpr auto HelperStall = std::chrono::microseconds(200);

// The chunks of a run of pairs a worker starts each step with; others take
// what is left of it once their own is done. On a line of its own, as its
// owner counts it up chunk by chunk.
struct alignas(64) TRun {
    std::atomic<int> Next{0};
    int End = 0;
};

// The pairs (crs, ep) in order, cut into one run of about as many circles
// per worker: bounds[k] is the first pair of worker k's run, bounds[workers]
// the number of pairs.
std::vector<int> RunBounds(const TSnapshot& s, int workers) {
    const int E = s.entrypoints;
    const int total = s.courses - 1;
    const int pairs = total * E;
    std::vector<int> bounds(Index(workers) + 1, pairs);
    const std::size_t circles = Index(E) + Index(total - 1) * Index(E) * Index(s.radiuspoints);
    std::size_t before = 0;
    int k = 0;
    for (int j = 0; j < pairs; ++j) {
        while (k < workers && before >= circles * Index(k) / Index(workers)) bounds[Index(k++)] = j;
        before += Index(RadiusPointsAt(s, j / E + 1));
    }
    return bounds;
}

// The workers' runs cut into chunks of at most size pairs within one
// course.
struct TCuts {
    std::vector<int> Start; // first pair of each chunk, then pairs
    std::vector<int> Run;   // first chunk of each worker's run, then the count
};

TCuts CutRuns(const std::vector<int>& bounds, int E, int size) {
    const int workers = static_cast<int>(bounds.size()) - 1;
    TCuts c;
    for (int k = 0; k < workers; ++k) {
        c.Run.push_back(static_cast<int>(c.Start.size()));
        for (int j = bounds[Index(k)], from = j; j < bounds[Index(k) + 1]; ++j)
            if (j == from || j % E == 0 || j - c.Start.back() == size) c.Start.push_back(j);
    }
    c.Run.push_back(static_cast<int>(c.Start.size()));
    c.Start.push_back(bounds.back());
    return c;
}

// One worker's part of a step: its own run's chunks first, then what is
// left of the others'. Each chunk's result has its own place in chunkBest
// (the static pass's chunks, then the seismic pass's), so who works a
// chunk out changes nothing.
void WorkRuns(const TSnapshot& s, TWork& wk, const TCuts& cuts, std::vector<TRun>& runs, const TStep& step,
              std::vector<TCourseBest>& chunkBest, int k, TSlices& sl) {
    const int E = s.entrypoints;
    const int workers = static_cast<int>(runs.size());
    const int chunks = static_cast<int>(cuts.Start.size()) - 1;
    TCourseBest r[2], acc[2];
    for (int v = 0; v < workers; ++v) {
        TRun& run = runs[Index((k + v) % workers)];
        // Looking costs less than taking, which claims the line.
        if (run.Next.load(std::memory_order_relaxed) >= run.End) continue;
        for (int c = run.Next.fetch_add(1, std::memory_order_relaxed); c < run.End;
             c = run.Next.fetch_add(1, std::memory_order_relaxed)) {
            acc[0] = TCourseBest{};
            acc[1] = TCourseBest{};
            for (int j = cuts.Start[Index(c)]; j < cuts.Start[Index(c) + 1]; ++j) {
                const int crs = j / E + 1;
                if (step.First) PreparePair(s, wk, crs, j % E + 1, sl);
                SearchPair(s, wk, crs, j % E + 1, step, sl, r);
                Fold(acc[0], r[0]);
                Fold(acc[1], r[1]);
            }
            chunkBest[Index(c)] = std::move(acc[0]);
            chunkBest[Index(chunks + c)] = std::move(acc[1]);
        }
    }
}

// A step shared among the pool's workers. Latecomers skip the step, so a
// worker the machine keeps waiting holds back no one unless it has taken a
// chunk. When the calling thread still waits longer than it worked twice
// over, the workers are not getting their processors: false, and the rest
// of the search runs on the calling thread alone.
template <class Job>
bool RunShared(TWorkerPool& pool, const Job& job, int& stalls) {
    const auto t0 = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point own;
    pool.Share([&](int k) {
        job(k);
        if (k == 0) own = std::chrono::steady_clock::now();
    });
    const auto t1 = std::chrono::steady_clock::now();
    return !(t1 - own > own - t0 && ++stalls >= 2);
}

// A step worked on the calling thread and offered to the helpers of a
// batch. A helper kept off its processor in the middle of a chunk holds the
// owner back for as long as the machine keeps it waiting: after one such
// wait no owner offers its steps any more.
template <class Job, class HelperWork>
void RunOffered(THelpSlot& help, const Job& job, const HelperWork& helperWork, const TSnapshot& s, const TWork& wk) {
    const THelpStep offer{[](const void* f, TSlices& sl) { (*static_cast<const HelperWork*>(f))(sl); }, &helperWork,
                          s.wedges, wk.L.Size()};
    const auto t0 = std::chrono::steady_clock::now();
    help.Open(offer);
    try {
        job(0);
    } catch (...) {
        help.Close();
        throw;
    }
    const auto own = std::chrono::steady_clock::now();
    help.Close();
    const auto waited = std::chrono::steady_clock::now() - own;
    if (waited > own - t0 && waited > HelperStall) help.Off->store(true, std::memory_order_relaxed);
}

// Each pass the step ran: its courses from the chunks in order (which are
// the pairs in order), judged.
void JudgeStep(const TStep& step, const TCuts& cuts, int E, const std::vector<TCourseBest>& chunkBest,
               std::vector<TCourseBest> (&best)[2], const TSearchParams& p, TPassState (&st)[2]) {
    const int chunks = static_cast<int>(cuts.Start.size()) - 1;
    for (int pass = 0; pass < 2; ++pass) {
        if (!step.Active[pass]) continue;
        std::vector<TCourseBest>& courses = best[pass];
        for (TCourseBest& b : courses) b = TCourseBest{};
        for (int c = 0; c < chunks; ++c)
            Fold(courses[Index(cuts.Start[Index(c)] / E)], chunkBest[Index(pass * chunks + c)]);
        Judge(courses, pass == 1, pass == 1 ? p.SeismicLimit : p.StaticLimit, p.MaxRepetitions, st[pass]);
    }
}

// What running the passes one after the other gives: the static pass's
// fault first.
TOutcome OutcomeOf(TPassState (&st)[2], bool seismic) {
    TOutcome out;
    out.Below = st[0].Below || st[1].Below;
    out.Static = std::move(st[0].Outcome);
    out.Seismic = std::move(st[1].Outcome);
    if (st[0].Error || !seismic) {
        out.Error = st[0].Error;
        out.Target = st[0].Target;
    } else {
        out.Error = st[1].Error;
        out.Target = st[1].Target;
        out.SeismicPass = true;
    }
    return out;
}

} // namespace

TOutcome RunSearch(const TSnapshot& s, const TSearchParams& p, TWork& wk, TWorkerPool* pool,
                   const std::function<void()>& beforeWork, THelpSlot* help) {
    TPassState st[2];
    try {
        const int total = s.courses - 1;
        const int workers = pool ? pool->Size() : 1;
        const int passes = p.Seismic ? 2 : 1;
        const int E = s.entrypoints;
        wk.Begin(s, passes, p.Budget, workers);
        for (int pass = 0; pass < passes; ++pass) st[pass].Active = true;
        if (p.MaxRepetitions < 1) {
            st[0].Error = std::make_exception_ptr(TKeltoException("Internal compound stability did not converge in " +
                                                                  std::to_string(p.MaxRepetitions) + " iterations"));
            st[0].Active = st[1].Active = false;
        }
        // A worker keeps its run in every step, so the terms it keeps stay
        // in its cache. A worker that is done takes chunks from the others'
        // runs (the circles' costs differ, and so do the workers' speeds on
        // a busy machine). Each run is cut into chunks that stay within one
        // course: a pair each in the step that works out the terms (their
        // costs differ most), a few pairs in the later ones (a pair is then
        // a fraction of a microsecond). A worker folds each chunk it takes
        // into one result per pass, so the calling thread joins few values
        // per course.
        const std::vector<int> bounds = RunBounds(s, workers);
        const TCuts fine = CutRuns(bounds, E, pool ? 1 : E);
        const TCuts coarse = CutRuns(bounds, E, pool ? ChunkPairs : E);
        std::vector<TRun> runs(Index(workers));
        std::vector<TCourseBest> chunkBest(2 * (fine.Start.size() - 1));
        std::vector<TCourseBest> best[2];
        best[0].resize(Index(total));
        best[1].resize(Index(total));

        bool first = true;
        bool shared = true;
        int stalls = 0;
        while (st[0].Active || st[1].Active) {
            const TStep step{first, {st[0].Active, st[1].Active}, {st[0].Target, st[1].Target}};
            const TCuts& cuts = first || !wk.AllKept ? fine : coarse;
            for (int k = 0; k < workers; ++k) {
                runs[Index(k)].Next.store(cuts.Run[Index(k)], std::memory_order_relaxed);
                runs[Index(k)].End = cuts.Run[Index(k) + 1];
            }
            auto job = [&](int k) {
                if (first && k == 0 && beforeWork) beforeWork();
                WorkRuns(s, wk, cuts, runs, step, chunkBest, k, wk.Slices[Index(k)]);
            };
            if (pool && shared) {
                shared = RunShared(*pool, job, stalls);
            } else if (help && !help->Off->load(std::memory_order_relaxed)) {
                auto helperWork = [&](TSlices& sl) { WorkRuns(s, wk, cuts, runs, step, chunkBest, 0, sl); };
                RunOffered(*help, job, helperWork, s, wk);
            } else {
                job(0);
            }
            first = false;
            JudgeStep(step, cuts, E, chunkBest, best, p, st);
            // The sequential run meets a fault of the static pass before
            // anything of the seismic one.
            if (st[0].Error) break;
        }
    } catch (...) {
        TOutcome out;
        out.Error = std::current_exception();
        out.Target = st[0].Target;
        return out;
    }
    return OutcomeOf(st, p.Seismic);
}

} // namespace kelto::ics
