#pragma once
// Progress of a long run over panels (generate, analyse), as the page logic
// reports it. The window's form is installed at start-up; tests install a
// recorder; with neither, a run reports nothing.

#include <string>

namespace kelto::ui {

class IProgressService {
public:
    virtual ~IProgressService() = default;
    virtual void Begin(const std::string& caption, int total) = 0;
    // k: 1-based count of the panel now worked on; panel: its 1-based number.
    virtual void Step(int k, int panel) = 0;
    virtual void End() = 0;
};

// The installed service, else the default one, else one that reports nothing.
IProgressService& Progress();
// Installs service (null: the default) and returns the one it replaces.
IProgressService* SetProgressService(IProgressService* service);
// The program's own form, used while nothing else is installed.
void SetDefaultProgressService(IProgressService* service);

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

} // namespace kelto::ui
