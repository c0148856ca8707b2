#pragma once
// Progress of a long run over panels (generate, analyse), replaceable so
// tests record it. A run stays on the UI thread, one panel at a time; each
// step lets the window repaint, while the user's input is held off so that
// nothing clicked or typed meanwhile starts a command.

#include <memory>
#include <string>

class QObject;

namespace kelto::ui {

class IProgressService {
public:
    virtual ~IProgressService() = default;
    virtual void Begin(const std::string& caption, int total) = 0;
    // k: 1-based count of the panel now worked on; panel: its 1-based number.
    virtual void Step(int k, int panel) = 0;
    virtual void End() = 0;
};

// The installed service; the status-bar form unless replaced.
IProgressService& Progress();
// Installs service (null: the status-bar form) and returns the one it replaces.
IProgressService* SetProgressService(IProgressService* service);

// "Panel n (k of N)".
std::string ProgressText(int k, int panel, int total);

// Begin on construction, End on every exit path.
class TProgressRun {
public:
    TProgressRun(const std::string& caption, int total) { Progress().Begin(caption, total); }
    ~TProgressRun() { Progress().End(); }
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    void Step(int k, int panel) { Progress().Step(k, panel); }
};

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
    // run are carried out, once the event loop takes over again.
    void ReleaseHeld();
    int& Scopes() { return FScopes; }

private:
    int FDepth = 0;
    int FScopes = 0;
    int FTotal = 0;
    std::unique_ptr<QObject> FFilter;
};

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
