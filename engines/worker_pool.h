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
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelto {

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
    // them themselves. Not reentrant: one caller at a time.
    void Run(const std::function<void(int)>& job);

private:
    void Work(int worker);
    void Stop();

    int FSize = 1;
    // Written by Run before the generation moves on, read by the workers
    // after they see it move.
    const std::function<void(int)>* FJob = nullptr;
    std::fenv_t FEnvironment;
    std::vector<std::exception_ptr> FErrors;

    std::atomic<std::uint64_t> FGeneration{0};
    std::atomic<int> FPending{0};
    std::atomic<bool> FStop{false};
    // Sleeping between jobs; a job that follows closely finds its workers
    // still spinning.
    std::mutex FMutex;
    std::condition_variable FStart;
    std::condition_variable FDone;
    std::vector<std::thread> FThreads;
};

} // namespace kelto
