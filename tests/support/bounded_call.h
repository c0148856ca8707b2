#pragma once
// A call that must answer, run with a bound far below the test time-out.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace kelto::test {

inline constexpr std::chrono::seconds kAnswerBound{20};

// Runs call on its own thread and returns its result. A call that has not
// answered within the bound has hung: a spinning thread cannot be stopped,
// and the future would wait for it, so the test program ends there with a
// message instead of running into the time-out.
template <typename Call>
auto Bounded(const char* what, Call call) {
    auto answer = std::async(std::launch::async, call);
    if (answer.wait_for(kAnswerBound) != std::future_status::ready) {
        std::fprintf(stderr, "%s: no answer within %lld s, the call hangs\n", what,
                     static_cast<long long>(kAnswerBound.count()));
        std::fflush(stderr);
        std::abort();
    }
    return answer.get();
}

} // namespace kelto::test
