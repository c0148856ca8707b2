#include "engines/worker_pool.h"

#include <algorithm>

namespace kelto {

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
    FStop.store(true, std::memory_order_relaxed);
    FGeneration.fetch_add(1, std::memory_order_seq_cst);
    FGeneration.notify_all();
    for (std::thread& t : FThreads) t.join();
    FThreads.clear();
}

void TWorkerPool::Start(TCall call, const void* job, bool latecomersSkip) {
    std::fegetenv(&FEnvironment);
    FCall = call;
    FJob = job;
    const std::uint32_t generation = FGeneration.load(std::memory_order_relaxed) + 1;
    // Workers count down from how many the caller will wait for: all of
    // them for Run; for Share, those that join, added once the job closes.
    FPending.store(latecomersSkip ? 0 : FSize - 1, std::memory_order_relaxed);
    FEntry.store(std::uint64_t{generation} << 32, std::memory_order_seq_cst);
    // Sequentially consistent, as is the count of sleepers the notification
    // reads: a worker going to sleep either sees the new generation or is
    // seen. It only makes a system call when a worker has gone to sleep.
    FGeneration.fetch_add(1, std::memory_order_seq_cst);
    FGeneration.notify_all();
    try {
        call(job, 0);
    } catch (...) {
        FErrors[0] = std::current_exception();
    }
    if (latecomersSkip) {
        const std::uint64_t entry = FEntry.fetch_or(Closed, std::memory_order_seq_cst);
        const auto joined = static_cast<std::int32_t>(entry & (Closed - 1));
        // Those that already left counted below zero.
        FPending.fetch_add(joined, std::memory_order_acq_rel);
    }
    for (std::int32_t left = FPending.load(std::memory_order_acquire); left != 0;)
        left = WaitWhileEqual(FPending, left);
    FCall = nullptr;
    FJob = nullptr;
    std::exception_ptr first;
    for (std::exception_ptr& e : FErrors) {
        if (e && !first) first = e;
        e = nullptr;
    }
    if (first) std::rethrow_exception(first);
}

void TWorkerPool::Work(int worker) {
    std::uint32_t seen = 0;
    for (;;) {
        seen = WaitWhileEqual(FGeneration, seen);
        if (FStop.load(std::memory_order_relaxed)) return;
        // Join the job of the generation seen, unless it has closed or a
        // later one has begun (then this worker is late for both).
        std::uint64_t entry = FEntry.load(std::memory_order_seq_cst);
        bool joined = false;
        while ((entry >> 32) == seen && !(entry & Closed)) {
            if (FEntry.compare_exchange_weak(entry, entry + 1, std::memory_order_seq_cst)) {
                joined = true;
                break;
            }
        }
        if (!joined) continue;
        std::fesetenv(&FEnvironment);
        try {
            FCall(FJob, worker);
        } catch (...) {
            FErrors[static_cast<std::size_t>(worker)] = std::current_exception();
        }
        if (FPending.fetch_sub(1, std::memory_order_seq_cst) == 1) FPending.notify_one();
    }
}

} // namespace kelto
