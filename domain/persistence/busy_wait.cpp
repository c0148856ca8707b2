#include "domain/persistence/busy_wait.h"

#include <algorithm>
#include <thread>

namespace kelto {

namespace {

using TClock = std::chrono::steady_clock;

// Short enough for the window to repaint smoothly, long enough to cost
// nothing while it waits.
constexpr std::chrono::milliseconds kPollStep{25};

TLockWaitDisplay* gDisplay = nullptr;

struct TActionState {
    int Depth = 0;
    std::string What;
    bool Refused = false;
    // Set by the action's first wait: every later wait of it ends there.
    bool HasDeadline = false;
    TClock::time_point Deadline{};
};
thread_local TActionState tAction;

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

TBusyAction::TBusyAction(std::string what) {
    if (tAction.Depth++ > 0) return;
    tAction = TActionState{1, std::move(what)};
}

TBusyAction::~TBusyAction() {
    if (--tAction.Depth > 0) return;
    EndShowing();
    tAction = TActionState{};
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
    std::this_thread::sleep_for(std::min<TClock::duration>(kPollStep, deadline - now));
    return true;
}

void StatementDone(bool busy) {
    if (busy && tAction.Depth > 0) tAction.Refused = true;
    EndShowing();
}

} // namespace busy

} // namespace kelto
