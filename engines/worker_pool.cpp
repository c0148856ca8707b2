#include "engines/worker_pool.h"

#include <algorithm>

namespace kelto {

TWorkerPool::TWorkerPool(int workers) : FSize(std::max(workers, 1)), FErrors(static_cast<std::size_t>(FSize)) {
    std::fegetenv(&FEnvironment);
    FThreads.reserve(static_cast<std::size_t>(FSize - 1));
    try {
        for (int k = 1; k < FSize; ++k) FThreads.emplace_back([this, k] { Work(k); });
    } catch (...) {
        // Without every worker no job could run; stop those that started.
        {
            std::lock_guard lock(FMutex);
            FStop = true;
        }
        FStart.notify_all();
        for (std::thread& t : FThreads) t.join();
        throw;
    }
}

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FStart.notify_all();
    for (std::thread& t : FThreads) t.join();
}

void TWorkerPool::Run(const std::function<void(int)>& job) {
    {
        std::lock_guard lock(FMutex);
        std::fill(FErrors.begin(), FErrors.end(), nullptr);
        FJob = &job;
        FPending = FSize - 1;
        ++FGeneration;
    }
    FStart.notify_all();
    try {
        job(0);
    } catch (...) {
        FErrors[0] = std::current_exception();
    }
    {
        std::unique_lock lock(FMutex);
        FDone.wait(lock, [this] { return FPending == 0; });
        FJob = nullptr;
    }
    for (const std::exception_ptr& e : FErrors)
        if (e) std::rethrow_exception(e);
}

void TWorkerPool::Work(int worker) {
    std::fesetenv(&FEnvironment);
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(FMutex);
            FStart.wait(lock, [&] { return FStop || FGeneration != seen; });
            if (FStop) return;
            seen = FGeneration;
            job = FJob;
        }
        std::exception_ptr error;
        try {
            (*job)(worker);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(FMutex);
            FErrors[static_cast<std::size_t>(worker)] = error;
            if (--FPending == 0) FDone.notify_one();
        }
    }
}

} // namespace kelto
