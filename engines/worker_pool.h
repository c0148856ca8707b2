#pragma once
// A fixed set of threads that run one job at a time, all together, for as
// long as the pool lives: the calling thread is worker 0 and the others wait
// between jobs instead of being started again. Run returns only when every
// worker has finished, so consecutive jobs are separated by a barrier.
//
// Every worker runs under the floating-point environment the calling thread
// had when the pool was made (rounding and masked exceptions), so a value
// does not depend on the thread that worked it out.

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
    // them themselves.
    void Run(const std::function<void(int)>& job);

private:
    void Work(int worker);

    int FSize = 1;
    std::fenv_t FEnvironment;
    std::mutex FMutex;
    std::condition_variable FStart;
    std::condition_variable FDone;
    const std::function<void(int)>* FJob = nullptr;
    std::uint64_t FGeneration = 0;
    int FPending = 0;
    bool FStop = false;
    std::vector<std::exception_ptr> FErrors;
    std::vector<std::thread> FThreads;
};

} // namespace kelto
