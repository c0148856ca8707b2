#pragma once
// Lets one program run per user: a lock file in the settings folder, held
// for the life of the process. A lock left by a process that died is taken
// over (Qt checks whether its process still runs).

#include <QLockFile>

#include <memory>
#include <string>

namespace kelto::ui {

class TSingleInstance {
public:
    // True when this process now holds the lock. Otherwise ErrorMsg says
    // why: another Kelto of this user runs (kAlreadyRunning), or the lock
    // cannot be made at all, with the folder and the system's reason.
    bool Acquire();
    const std::string& ErrorMsg() const { return FErrorMsg; }

private:
    bool CannotLock(const std::string& folder, const std::string& reason);

    std::unique_ptr<QLockFile> FLock;
    std::string FErrorMsg;
};

inline constexpr const char* kAlreadyRunning = "Kelto is already running!";

} // namespace kelto::ui
