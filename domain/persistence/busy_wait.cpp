/*
 * Tracks, per thread, how long a statement may wait on a database lock, and tells an optional
 * display when such a wait begins, continues and ends. A TBusyAction groups statements under one
 * description and one deadline, set by its first wait. Nested actions share that state unless
 * started Fresh, which parks the outer state until the inner action ends. busy::WaitMore is called
 * on each busy retry with a count starting at 0. StatementDone closes the display and, after a
 * busy finish, makes the action refuse further waits.
 */
#include "domain/persistence/busy_wait.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace kelto {

namespace {

using TClock = std::chrono::steady_clock;

// Short enough for the window to repaint smoothly, long enough to cost
// nothing while it waits.
constexpr std::chrono::milliseconds kPollStep{25};

// Shared by every thread, unlike the thread_local state, and replaced through SetLockWaitDisplay.
TLockWaitDisplay* gDisplay = nullptr;

thread_local TBusyAction::TState tAction;

// The wait of the statement now running, when it is not an action's.
thread_local TClock::time_point tStatementDeadline{};
thread_local bool tShowing = false;

void EndShowing() {
    if (!tShowing) return;
    tShowing = false;
    if (gDisplay) gDisplay->WaitEnds();
}

} // namespace

void SetLockWaitDisplay(TLockWaitDisplay* display) {
    EndShowing();
    gDisplay = display;
}

TBusyAction::TBusyAction(std::string what, TStart start) {
    if (start == Fresh && tAction.Depth > 0) FOuter = std::make_unique<TState>(std::exchange(tAction, {}));
    if (tAction.Depth++ > 0) return;
    tAction.What = std::move(what);
}

TBusyAction::~TBusyAction() {
    if (--tAction.Depth > 0) return;
    EndShowing();
    tAction = FOuter ? std::move(*FOuter) : TState{};
}

bool TBusyAction::Refused() { return tAction.Depth > 0 && tAction.Refused; }

namespace busy {

bool WaitMore(int count, std::chrono::milliseconds timeout) {
    const bool inAction = tAction.Depth > 0;
    if (inAction && tAction.Refused) return false;
    const TClock::time_point now = TClock::now();
    if (count == 0) {
        if (inAction && !tAction.HasDeadline) {
            tAction.HasDeadline = true;
            tAction.Deadline = now + timeout;
        } else if (!inAction) {
            tStatementDeadline = now + timeout;
        }
        if (!tShowing && gDisplay) {
            tShowing = true;
            gDisplay->WaitBegins(inAction ? tAction.What : std::string("the database can be used"));
        }
    }
    const TClock::time_point deadline = inAction ? tAction.Deadline : tStatementDeadline;
    if (now >= deadline) {
        if (inAction) tAction.Refused = true;
        EndShowing();
        return false;
    }
    if (tShowing && gDisplay) gDisplay->StillWaiting();
    // Sleeps at most one poll step and never past the deadline.
    std::this_thread::sleep_for(std::min<TClock::duration>(kPollStep, deadline - now));
    return true;
}

void StatementDone(bool busy) {
    if (busy && tAction.Depth > 0) tAction.Refused = true;
    EndShowing();
}

} // namespace busy

} // namespace kelto
