#pragma once
// A fixed set of threads that run one job at a time, all together, for as
// long as the pool lives: the calling thread is worker 0 and the others wait
// between jobs instead of being started again. Run returns only when every
// worker has finished, so consecutive jobs are separated by a barrier.
//
// Every job runs under the floating-point environment of the thread that
// called Run (rounding and masked exceptions), so a value does not depend on
// the thread that worked it out.

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace kelto {

// Tells the processor that the thread is in a busy wait.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waking a sleeping thread costs tens of microseconds, several steps of a
// search; a thread waiting for another (a worker for the next job, the
// caller for the workers) therefore stays awake, busy, for about this long
// before it sleeps. That covers the gaps between the steps of a search and
// between the searches of consecutive panels. Timed rather than counted, as
// the length of a pause differs widely between processors.
inline constexpr auto SpinTime = std::chrono::microseconds(100);
// Pauses between looks at the clock.
inline constexpr int PausesPerLook = 32;

// Waits, busy for SpinTime and then asleep, until value differs from old;
// whoever changes value notifies it.
template <class T>
T WaitWhileEqual(const std::atomic<T>& value, T old) {
    T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        for (int k = 0; k < PausesPerLook; ++k) {
            CpuPause();
            now = value.load(std::memory_order_acquire);
            if (now != old) return now;
        }
        if (std::chrono::steady_clock::now() >= until) break;
    }
    for (;;) {
        value.wait(old, std::memory_order_acquire);
        now = value.load(std::memory_order_acquire);
        if (now != old) return now;
    }
}

class TWorkerPool {
public:
    // workers >= 1; one fewer thread is started.
    explicit TWorkerPool(int workers);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    int Size() const { return FSize; }

    // Calls job(worker) once on every worker, 0..Size()-1, and waits for all
    // of them. An exception escaping a job is rethrown here, the lowest
    // worker's first; jobs that must report faults in a fixed order catch
    // them themselves. Not reentrant: one caller at a time. The job is used
    // in place (no copy, no allocation): a step of a search is short enough
    // for either to show.
    template <class F>
    void Run(F&& job) {
        using TJob = std::remove_reference_t<F>;
        Start([](const void* f, int worker) { (*static_cast<TJob*>(const_cast<void*>(f)))(worker); },
              std::addressof(job));
    }

    // As Run, for a job whose workers share its work among themselves (each
    // takes what is left), so that any of them can do all of it: job(0)
    // runs on the calling thread, and a worker that has not started the job
    // by the time the calling thread is done with it skips it. Waits only
    // for the workers that started: one kept off its processor by a busy
    // machine holds back no one before it starts.
    template <class F>
    void Share(F&& job) {
        using TJob = std::remove_reference_t<F>;
        Start([](const void* f, int worker) { (*static_cast<TJob*>(const_cast<void*>(f)))(worker); },
              std::addressof(job), true);
    }

private:
    using TCall = void (*)(const void*, int);
    void Start(TCall call, const void* job, bool latecomersSkip = false);
    void Work(int worker);
    void Stop();

    int FSize = 1;
    // Written by Start before the generation moves on, read by the workers
    // after they see it move.
    TCall FCall = nullptr;
    const void* FJob = nullptr;
    std::fenv_t FEnvironment;
    std::vector<std::exception_ptr> FErrors;
    std::vector<std::thread> FThreads;

    // The workers watch the generation while the caller waits for the count
    // of those still working: on lines of their own, so the workers counting
    // down do not disturb those already watching for the next job. Both are
    // 32 bits, the width the operating system can sleep on directly.
    alignas(64) std::atomic<std::uint32_t> FGeneration{0};
    std::atomic<bool> FStop{false};
    // Who may still join the current job: the generation in the high half,
    // the count of workers that joined in the low half, and Closed once the
    // caller stops waiting for latecomers (Run never closes it). A worker
    // joins by counting itself in while the generation is its own and the
    // job is open, and only then reads the job.
    std::atomic<std::uint64_t> FEntry{0};
    static constexpr std::uint64_t Closed = std::uint64_t{1} << 31;
    alignas(64) std::atomic<std::int32_t> FPending{0};
};

} // namespace kelto
