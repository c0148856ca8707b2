// The worker pool the stability searches share their steps with.

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engines/worker_pool.h"

namespace kelto::test {
namespace worker_pool_test {

TEST(WorkerPoolTest, EachJobRunsOnceOnEveryWorkerAndEndsInABarrier) {
    for (int size : {1, 3, 8}) {
        SCOPED_TRACE(size);
        TWorkerPool pool(size);
        ASSERT_EQ(pool.Size(), size);
        std::vector<int> slot(static_cast<std::size_t>(size), 0);
        std::vector<int> seen(static_cast<std::size_t>(size), 0);
        for (int step = 1; step <= 50; ++step) {
            pool.Run([&](int k) { slot[static_cast<std::size_t>(k)] += step; });
            // Every worker of the next step sees what all wrote in this one.
            pool.Run([&](int k) { seen[static_cast<std::size_t>(k)] = std::accumulate(slot.begin(), slot.end(), 0); });
            const int expected = size * step * (step + 1) / 2;
            for (int v : seen) ASSERT_EQ(v, expected) << "step " << step;
        }
    }
}

TEST(WorkerPoolTest, TheLowestWorkersExceptionIsRethrownAndThePoolGoesOn) {
    TWorkerPool pool(4);
    for (int round = 0; round < 3; ++round) {
        try {
            pool.Run([](int k) {
                if (k >= 2) throw std::runtime_error("worker " + std::to_string(k));
            });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "worker 2");
        }
        int ran = 0;
        std::vector<int> ones(4, 0);
        pool.Run([&](int k) { ones[static_cast<std::size_t>(k)] = 1; });
        for (int v : ones) ran += v;
        EXPECT_EQ(ran, 4);
    }
}

// Workers go to sleep after a while without a job, and the caller goes to
// sleep while a job takes long; neither may miss the other's signal.
TEST(WorkerPoolTest, SleepingWorkersAndASleepingCallerAreWoken) {
    using namespace std::chrono_literals;
    TWorkerPool pool(4);
    std::vector<int> slot(4, 0);
    for (int round = 1; round <= 3; ++round) {
        std::this_thread::sleep_for(5ms); // the workers sleep by now
        pool.Run([&](int k) { slot[static_cast<std::size_t>(k)] = round; });
        for (int v : slot) ASSERT_EQ(v, round);
        // The last worker finishes long after the caller stopped waiting busy.
        pool.Run([&](int k) {
            if (k == 3) std::this_thread::sleep_for(5ms);
            slot[static_cast<std::size_t>(k)] = -round;
        });
        for (int v : slot) ASSERT_EQ(v, -round);
    }
}

// Share waits only for the workers that joined: the items the job hands
// out are each done once, every worker that started has finished when it
// returns, and a worker late for one job still takes part in the next Run.
TEST(WorkerPoolTest, SharedJobsAreDoneOnceAndWaitForEveryWorkerThatJoined) {
    using namespace std::chrono_literals;
    for (int size : {1, 3, 8}) {
        SCOPED_TRACE(size);
        TWorkerPool pool(size);
        constexpr int items = 64;
        for (int round = 0; round < 200; ++round) {
            std::atomic<int> next{0};
            std::vector<std::atomic<int>> done(items);
            std::vector<std::atomic<int>> started(static_cast<std::size_t>(size)),
                finished(static_cast<std::size_t>(size));
            pool.Share([&](int k) {
                started[static_cast<std::size_t>(k)].store(1);
                for (int i = next.fetch_add(1); i < items; i = next.fetch_add(1)) done[static_cast<std::size_t>(i)]++;
                if (k != 0 && round % 50 == 0) std::this_thread::sleep_for(1ms);
                finished[static_cast<std::size_t>(k)].store(1);
            });
            for (const auto& d : done) ASSERT_EQ(d.load(), 1) << "round " << round;
            ASSERT_EQ(started[0].load(), 1);
            for (int k = 0; k < size; ++k)
                ASSERT_EQ(started[static_cast<std::size_t>(k)].load(), finished[static_cast<std::size_t>(k)].load())
                    << "worker " << k << " of round " << round;
            std::vector<int> ones(static_cast<std::size_t>(size), 0);
            pool.Run([&](int k) { ones[static_cast<std::size_t>(k)] = 1; });
            ASSERT_EQ(std::accumulate(ones.begin(), ones.end(), 0), size) << "round " << round;
        }
    }
}

TEST(WorkerPoolTest, JobsRunUnderTheCallersRoundingMode) {
    TWorkerPool pool(3);
    const int before = std::fegetround();
    std::vector<int> modes(3, -1);
    for (int mode : {FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
        std::fesetround(mode);
        pool.Run([&](int k) { modes[static_cast<std::size_t>(k)] = std::fegetround(); });
        std::fesetround(before);
        for (int m : modes) EXPECT_EQ(m, mode);
    }
}

} // namespace worker_pool_test
} // namespace kelto::test
