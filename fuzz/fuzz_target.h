#pragma once
// The entry point of a fuzz target. Under libFuzzer (the fuzz build) it is
// LLVMFuzzerTestOneInput, one program per target. In the ordinary build
// every target lives in the one replay program, registered by name, which
// runs the seed corpus and the regression inputs through it as a test.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kelto::fuzz {

using TFuzzEntry = int (*)(const unsigned char* data, std::size_t size);

inline std::map<std::string, TFuzzEntry>& Targets() {
    static std::map<std::string, TFuzzEntry> targets;
    return targets;
}

inline bool RegisterTarget(const char* name, TFuzzEntry entry) {
    Targets()[name] = entry;
    return true;
}

// A property of the code under test does not hold: the input is reported
// and the run ends as a crash, which libFuzzer keeps as an artifact.
[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

} // namespace kelto::fuzz

#define KELTO_FUZZ_CHECK(condition)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) ::kelto::fuzz::Broken(#condition, __FILE__, __LINE__);                                       \
    } while (false)

#ifdef KELTO_FUZZ_REPLAY
#define KELTO_FUZZ_TARGET(name)                                                                                        \
    static int KeltoFuzzTarget(const unsigned char* data, std::size_t size);                                           \
    [[maybe_unused]] static const bool kKeltoFuzzTargetRegistered =                                                    \
        ::kelto::fuzz::RegisterTarget(#name, &KeltoFuzzTarget);                                                        \
    static int KeltoFuzzTarget(const unsigned char* data, std::size_t size)
#else
#define KELTO_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
#endif
