#pragma once
// The window's form of progress. A run stays on the UI thread, one panel at
// a time; each step lets the window repaint, while the user's input is held
// off so that nothing clicked or typed meanwhile starts a command.

#include <memory>
#include <string>

#include "domain/persistence/busy_wait.h"
#include "ui/logic/progress.h"

class QObject;

namespace kelto::ui {

// The main window's status bar shows the progress text for runs of more
// than one panel; every step runs the event loop once with user input
// swallowed, under the wait cursor. Nested runs count; the outermost ends it.
class TStatusBarProgress : public IProgressService {
public:
    TStatusBarProgress();
    ~TStatusBarProgress() override;
    void Begin(const std::string& caption, int total) override;
    void Step(int k, int panel) override;
    void End() override;
    // True while a run is in progress.
    bool Busy() const { return FDepth > 0; }
    // Called when the run's command has finished: closes held during the
    // run, and the clicks and keys held during a wait, are done in order,
    // once the event loop takes over again.
    void ReleaseHeld();
    // Within a run: while a statement waits for another program, clicks and
    // keys are held, not swallowed.
    void HoldInput(bool hold);
    int& Scopes() { return FScopes; }

private:
    int FDepth = 0;
    int FScopes = 0;
    // The event loop the outermost run or wait began in.
    int FLoopLevel = 0;
    int FTotal = 0;
    std::unique_ptr<QObject> FFilter;
};

// The window while a statement waits for another program that holds the
// database: the wait cursor, a status line that says for what, and the
// window painting on with the user's input held off, as in a run; what the
// user clicks or types meanwhile is done once the action and its box have
// ended.
class TLockWaitStatus : public TLockWaitDisplay {
public:
    void WaitBegins(const std::string& what) override;
    void StillWaiting() override;
    void WaitEnds() override;
};

// The status line of a wait for another program.
std::string LockWaitText(const std::string& what);

// Makes the status-bar form the default progress (at start-up).
void InstallStatusBarProgress();

// True while the installed status-bar form runs; page commands that arrive
// meanwhile are dropped.
bool ProgressBusy();

// Around a whole page command: a window close requested during one of its
// runs waits until the command has also finished the steps that follow the
// run (label, cursor, messages), then is carried out. Nested scopes count.
class TCommandScope {
public:
    TCommandScope();
    ~TCommandScope();
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;
};

} // namespace kelto::ui
