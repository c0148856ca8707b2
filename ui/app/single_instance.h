#pragma once
// Lets one program run per user: a lock file in the settings folder, held
// for the life of the process. A lock left by a process that died is taken
// over (Qt checks whether its process still runs).

#include <QLockFile>

#include <memory>

namespace kelto::ui {

class TSingleInstance {
public:
    // True when this process now holds the lock.
    bool Acquire();

private:
    std::unique_ptr<QLockFile> FLock;
};

inline constexpr const char* kAlreadyRunning = "Kelto is already running!";

} // namespace kelto::ui
