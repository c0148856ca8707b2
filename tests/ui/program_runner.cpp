/*
 * Runs the program in a forked child whose stdout and stderr go to files named after the test
 * process and a counter, then polls the child without blocking until it ends, prints an awaited
 * text or reaches a two-minute bound. TProgramStart owns one child: the constructor forks and
 * execs it, Running reaps it with WNOHANG and keeps its status, Wait and WaitForOutput kill it if
 * it runs too long, and the destructor kills and reaps one never seen to end. RunProgram,
 * RunUntilStarted and OverlappingStartsThatWork are built on it, and the output files are read
 * again on each poll.
 */
#include "tests/ui/program_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kelto::test {

namespace program_runner {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each start in this process takes the next number, so starts made at once never share output
// files, even from several threads.
std::atomic<int> gCounter{0};

} // namespace program_runner

TProgramStart::TProgramStart(const std::string& folder, std::function<int()> prepare, TProgramOptions options) {
    // Everything the child needs is built before fork.
    std::vector<std::string> args{options.Program.empty() ? std::string(KELTO_PROGRAM) : options.Program};
    args.insert(args.end(), options.Args.begin(), options.Args.end());
    std::vector<char*> argv;
    // argv points into the strings in args, which must therefore stay alive and unchanged until
    // execv.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // For example, the third start in process 4242 writes folder/run-4242-2.out and
    // folder/run-4242-2.err.
    const std::string stem =
        folder + "/run-" + std::to_string(::getpid()) + "-" + std::to_string(program_runner::gCounter++);
    FOut = stem + ".out";
    FErr = stem + ".err";
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
        // The files are opened in the child and put on descriptors 1 and 2 before prepare runs, so
        // prepare's output and the program's both land in them; exit 126 means the files could not
        // be opened, 127 that execv failed.
        const int out = ::open(FOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(FErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (prepare)
            if (const int status = prepare(); status != 0) ::_exit(status);
        ::setenv("KELTO_TEST_MESSAGES", "stderr", 1);
        // options.Env is applied after KELTO_TEST_MESSAGES, so a test's own value for any variable
        // wins.
        for (const auto& [name, value] : options.Env) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

TProgramStart::~TProgramStart() {
    // Only a child never seen to end is killed and reaped here, so no process outlives the object.
    if (!FEnded && FPid > 0) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
    }
}

bool TProgramStart::Running() {
    if (FEnded) return false;
    int status = 0;
    // A child still running makes waitpid with WNOHANG return 0, so any result other than its pid
    // counts as running. Once reaped it cannot be waited for again, so its status is kept: the
    // exit code, or -1 when a signal ended it.
    if (::waitpid(FPid, &status, WNOHANG) != FPid) return true;
    FEnded = true;
    FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

TProgramRun TProgramStart::Wait() {
    // A start that waits for another's lock ends within seconds; two minutes
    // means it hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!FEnded) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FEnded = true;
        FStatus = -1;
    }
    return {FStatus, program_runner::ReadFile(FOut), program_runner::ReadFile(FErr)};
}

TProgramRun TProgramStart::WaitForOutput(const std::string& text, bool end) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool printed = false;
    while (std::chrono::steady_clock::now() < deadline) {
        printed = program_runner::ReadFile(FOut).find(text) != std::string::npos;
        if (printed || !Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child is killed when it did not print in time, or after printing when end is true; with
    // end false a started program keeps running, holding whatever it holds, until its destructor.
    if (!FEnded && (end || !printed)) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FEnded = true;
        FStatus = -1;
    }
    TProgramRun run{FStatus, program_runner::ReadFile(FOut), program_runner::ReadFile(FErr)};
    // Printed is checked on the output read after the end, so text written just before the kill
    // still counts.
    run.Printed = run.Out.find(text) != std::string::npos;
    return run;
}

TProgramRun RunProgram(const std::string& folder, std::function<int()> prepare, TProgramOptions options) {
    TProgramStart start(folder, std::move(prepare), std::move(options));
    return start.Wait();
}

TProgramRun RunUntilStarted(const std::string& folder, TProgramOptions options) {
    TProgramStart start(folder, {}, std::move(options));
    return start.WaitForOutput(kStartedLine);
}

int OverlappingStartsThatWork(const std::string& folder, int count) {
    std::vector<std::unique_ptr<TProgramStart>> starts;
    // Every child is started before any is awaited, so the starts overlap; each has a settings
    // folder of its own but all share folder's data.
    for (int i = 0; i < count; ++i)
        starts.push_back(std::make_unique<TProgramStart>(
            folder, nullptr, WithEnv("XDG_CONFIG_HOME", folder + "/config-" + std::to_string(i))));
    int working = 0;
    for (auto& start : starts) {
        // end is false, so a working start keeps running while the rest are heard; all are killed
        // when starts goes out of scope.
        const TProgramRun run = start->WaitForOutput(kStartedLine, false);
        if (run.Printed) {
            ++working;
            continue;
        }
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_NE(run.Err.find("Kelto is already running!"), std::string::npos) << run.Err;
    }
    return working;
}

} // namespace kelto::test
