#pragma once
// Lets one program run per user and per database: a lock file in the
// settings folder and one beside the data folder, each held with the
// system's file lock for the life of the process. The system drops a lock
// when its process ends however it ends, so a lock file nobody holds (left
// by a crash, cut short, written on another host) stops no start.

#include <string>
#include <vector>

namespace kelto::ui {

class TSingleInstance {
public:
    TSingleInstance() = default;
    // Lets the locks go.
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when this process now holds both locks. Otherwise it holds none,
    // and ErrorMsg says why: another Kelto holds one of them
    // (kAlreadyRunning), or a lock file cannot be had, naming the folder or
    // the entry in the way with the reason.
    bool Acquire();
    const std::string& ErrorMsg() const { return FErrorMsg; }

private:
    enum class TTake { Taken, Held, Refused };
    // Takes the lock file "kelto.lock" in folder; place describes the
    // folder in a message.
    TTake Take(const std::string& folder, const std::string& place);
    void Release();

    std::vector<int> FFds;
    std::string FErrorMsg;
};

inline constexpr const char* kAlreadyRunning = "Kelto is already running!";

} // namespace kelto::ui
