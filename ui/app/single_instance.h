#pragma once
// Lets one program run per user and per database: a lock file in the
// settings folder and one beside the data folder, each held with the
// system's file lock for the life of the process. The system drops a lock
// when its process ends however it ends, so a lock file nobody holds (left
// by a crash, cut short, written on another host) stops no start.

#include <functional>
#include <string>
#include <vector>

namespace kelto::ui {

class TSingleInstance {
public:
    // Opens a lock file as open(2) does (mode 0644 when it is made): -1 and
    // errno on failure.
    using TOpenFile = std::function<int(const char* path, int flags)>;

    TSingleInstance() = default;
    // With open in place of the system's, so that a test run as root, which
    // every file lets in, can meet a lock file the user may not open.
    explicit TSingleInstance(TOpenFile open) : FOpen(std::move(open)) {}
    // Lets the locks go.
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when this process now holds both locks. Otherwise it holds none,
    // and ErrorMsg says why: another Kelto holds one of them
    // (kAlreadyRunning), or a lock file cannot be had, naming the folder or
    // the entry in the way with the reason, or the lock file the user may
    // not open with its owner.
    bool Acquire();
    const std::string& ErrorMsg() const { return FErrorMsg; }

private:
    enum class TTake { Taken, Held, Refused };
    // Takes the lock file "kelto.lock" in folder; place describes the
    // folder in a message.
    TTake Take(const std::string& folder, const std::string& place);
    void Release();
    int Open(const char* path, int flags) const;

    TOpenFile FOpen;
    std::vector<int> FFds;
    std::string FErrorMsg;
};

inline constexpr const char* kAlreadyRunning = "Kelto is already running!";

} // namespace kelto::ui
