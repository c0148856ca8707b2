#pragma once
// Starts the built program (KELTO_PROGRAM) as a child process with the test's
// environment (its temporary HOME and XDG folders), several at once where a
// test needs overlapping starts.

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelto::test {

struct TProgramRun {
    // The exit status; -1 when the program was killed or did not end in time.
    int Status = -1;
    std::string Out;
    std::string Err;
    // The awaited line appeared; the program was then ended by its id.
    bool Printed = false;
};

struct TProgramOptions {
    std::vector<std::string> Args;
    // Variables set in the child on top of the test's environment.
    std::vector<std::pair<std::string, std::string>> Env;
    // Another copy of the program to start; empty: the built one.
    std::string Program;
};

inline TProgramOptions WithEnv(const std::string& name, const std::string& value) {
    TProgramOptions options;
    options.Env.emplace_back(name, value);
    return options;
}
inline TProgramOptions WithArgs(std::vector<std::string> args) {
    TProgramOptions options;
    options.Args = std::move(args);
    return options;
}
inline TProgramOptions WithProgram(const std::string& program) {
    TProgramOptions options;
    options.Program = program;
    return options;
}

// The line the program prints once its window is up.
inline constexpr const char* kStartedLine = " (present)\n";

class TProgramStart {
public:
    // Output goes to files in folder. prepare runs in the child before the
    // program replaces it (system calls only); a non-zero result ends the
    // child with that status instead. Every box the program shows goes to
    // its stderr and is answered with its default button.
    TProgramStart(const std::string& folder, std::function<int()> prepare = {}, TProgramOptions options = {});
    TProgramStart(TProgramStart&&) = delete;
    ~TProgramStart();

    // Waits for the end, at most a bound far below the test time-out; a
    // child still running then is killed.
    TProgramRun Wait();
    // Waits until stdout holds text or the program ends, at most the same
    // bound; a program that printed it is then killed (its window would
    // never end by itself) unless end is false.
    TProgramRun WaitForOutput(const std::string& text, bool end = true);
    pid_t Pid() const { return FPid; }
    // True while the child has not ended.
    bool Running();

private:
    pid_t FPid = -1;
    std::string FOut;
    std::string FErr;
    int FStatus = -1;
    bool FEnded = false;
};

// Starts one program and waits for it to end.
TProgramRun RunProgram(const std::string& folder, std::function<int()> prepare = {}, TProgramOptions options = {});
// Starts one program and waits until its window is up (then ends it) or it ends.
TProgramRun RunUntilStarted(const std::string& folder, TProgramOptions options = {});
// Starts count programs at once on folder, each with a settings folder of
// its own, and hears each out; the one that works runs until all have been
// heard. Returns how many worked; each of the others must have ended with
// status 1, told Kelto is already running (a test failure otherwise).
int OverlappingStartsThatWork(const std::string& folder, int count);

} // namespace kelto::test
