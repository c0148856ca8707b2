#pragma once
// Starts the built program (KELTO_PROGRAM) as a child process with the test's
// environment (its temporary HOME and XDG folders), several at once where a
// test needs overlapping starts.

#include <sys/types.h>

#include <functional>
#include <string>

namespace kelto::test {

struct TProgramRun {
    // The exit status; -1 when the program was killed or did not end in time.
    int Status = -1;
    std::string Out;
    std::string Err;
};

class TProgramStart {
public:
    // Output goes to files in folder. prepare runs in the child before the
    // program replaces it (system calls only); a non-zero result ends the
    // child with that status instead.
    TProgramStart(const std::string& folder, std::function<int()> prepare = {});
    TProgramStart(TProgramStart&&) = delete;
    ~TProgramStart();

    // Waits for the end, at most a bound far below the test time-out; a
    // child still running then is killed.
    TProgramRun Wait();
    // True while the child has not ended.
    bool Running();

private:
    pid_t FPid = -1;
    std::string FOut;
    std::string FErr;
    int FStatus = -1;
    bool FEnded = false;
};

// Starts one program and waits for it.
TProgramRun RunProgram(const std::string& folder, std::function<int()> prepare = {});

} // namespace kelto::test
