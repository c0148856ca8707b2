#include "engines/worker_pool.h"

#include <algorithm>

namespace kelto {

namespace {

// Waking a sleeping thread costs tens of microseconds, about what a whole
// step of the searches takes; waiting that long busy is cheaper.
constexpr int SpinRounds = 4000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

TWorkerPool::TWorkerPool(int workers) : FSize(std::max(workers, 1)), FErrors(static_cast<std::size_t>(FSize)) {
    std::fegetenv(&FEnvironment);
    FThreads.reserve(static_cast<std::size_t>(FSize - 1));
    try {
        for (int k = 1; k < FSize; ++k) FThreads.emplace_back([this, k] { Work(k); });
    } catch (...) {
        Stop();
        throw;
    }
}

TWorkerPool::~TWorkerPool() { Stop(); }

void TWorkerPool::Stop() {
    {
        std::lock_guard lock(FMutex);
        FStop.store(true, std::memory_order_release);
    }
    FStart.notify_all();
    for (std::thread& t : FThreads) t.join();
    FThreads.clear();
}

void TWorkerPool::Run(const std::function<void(int)>& job) {
    std::fegetenv(&FEnvironment);
    std::fill(FErrors.begin(), FErrors.end(), nullptr);
    FJob = &job;
    FPending.store(FSize - 1, std::memory_order_relaxed);
    {
        // Under the lock, so that a worker about to sleep cannot miss it.
        std::lock_guard lock(FMutex);
        FGeneration.fetch_add(1, std::memory_order_release);
    }
    FStart.notify_all();
    try {
        job(0);
    } catch (...) {
        FErrors[0] = std::current_exception();
    }
    for (int spin = 0; spin < SpinRounds && FPending.load(std::memory_order_acquire) != 0; ++spin) Pause();
    if (FPending.load(std::memory_order_acquire) != 0) {
        std::unique_lock lock(FMutex);
        FDone.wait(lock, [this] { return FPending.load(std::memory_order_acquire) == 0; });
    }
    FJob = nullptr;
    for (const std::exception_ptr& e : FErrors)
        if (e) std::rethrow_exception(e);
}

void TWorkerPool::Work(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        auto moved = [&] {
            return FStop.load(std::memory_order_acquire) || FGeneration.load(std::memory_order_acquire) != seen;
        };
        for (int spin = 0; spin < SpinRounds && !moved(); ++spin) Pause();
        if (!moved()) {
            std::unique_lock lock(FMutex);
            FStart.wait(lock, moved);
        }
        if (FStop.load(std::memory_order_acquire)) return;
        seen = FGeneration.load(std::memory_order_acquire);
        std::fesetenv(&FEnvironment);
        try {
            (*FJob)(worker);
        } catch (...) {
            FErrors[static_cast<std::size_t>(worker)] = std::current_exception();
        }
        if (FPending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(FMutex);
            FDone.notify_one();
        }
    }
}

} // namespace kelto
