#pragma once
// Waiting for another program that holds the database. A statement that
// finds it locked waits, up to the busy time-out, while the window says so
// and keeps painting; one user action waits at most once: once a statement
// of it is refused as busy, the later ones of the same action (the read
// back of what it could not store) give up at once.

#include <chrono>
#include <memory>
#include <string>

namespace kelto {

// What the window does while a statement waits: the core calls it, the
// window implements it.
class TLockWaitDisplay {
public:
    virtual ~TLockWaitDisplay() = default;
    // A wait begins; what says for what it waits ("the change can be saved").
    virtual void WaitBegins(const std::string& what) = 0;
    // Called every few tens of milliseconds while the wait goes on.
    virtual void StillWaiting() = 0;
    // The lock was taken, or the wait gave up.
    virtual void WaitEnds() = 0;
};

// Installs the window's display (null: none). The caller keeps it alive
// until it installs another or null.
void SetLockWaitDisplay(TLockWaitDisplay* display);

// One user action's dealings with the database, on this thread: all its
// statements together wait at most the busy time-out, and after the first
// refused as busy none waits. Nested actions join the outermost.
class TBusyAction {
public:
    // Join: a store inside a user's command is part of it. Fresh: a command
    // of its own, even when it runs inside another's event loop (a modal
    // dialog's), so that an earlier refusal does not refuse it unasked.
    enum TStart { Join, Fresh };
    explicit TBusyAction(std::string what = "the change can be saved", TStart start = Join);
    ~TBusyAction();
    TBusyAction(const TBusyAction&) = delete;
    TBusyAction& operator=(const TBusyAction&) = delete;

    // True once a statement of the open action was refused as busy.
    static bool Refused();

    // What an action holds on its thread.
    struct TState {
        int Depth = 0;
        std::string What;
        bool Refused = false;
        // Set by the action's first wait: every later wait of it ends there.
        bool HasDeadline = false;
        std::chrono::steady_clock::time_point Deadline{};
    };

private:
    // A Fresh action's enclosing one, back at its end.
    std::unique_ptr<TState> FOuter;
};

namespace busy {

// The back end's busy handler: count is the number of earlier calls for
// this statement's lock. True to try again, after a short sleep; false when
// the wait is over (the time-out reached, or the action already refused).
bool WaitMore(int count, std::chrono::milliseconds timeout);
// After a statement has run, whether it waited or not; busy when it was
// refused because another program holds the database.
void StatementDone(bool busy);

} // namespace busy

} // namespace kelto
