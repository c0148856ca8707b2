/*
 * Chooses where progress reports go: an installed service first, then the program's default, then
 * a silent one that ignores every call; also builds the step caption text.
 */
#include "ui/logic/progress.h"

namespace kelto::ui {
namespace {

class TSilentProgress : public IProgressService {
public:
    void Begin(const std::string&, int) override {}
    void Step(int, int) override {}
    void End() override {}
};

IProgressService* GInstalled = nullptr;
IProgressService* GDefault = nullptr;

} // namespace

std::string ProgressText(int k, int panel, int total) {
    return "Panel " + std::to_string(panel) + " (" + std::to_string(k) + " of " + std::to_string(total) + ")";
}

IProgressService& Progress() {
    static TSilentProgress silent;
    if (GInstalled) return *GInstalled;
    return GDefault ? *GDefault : silent;
}

// Returning the replaced service lets a caller, such as a test, put the earlier one back
// afterwards.
IProgressService* SetProgressService(IProgressService* service) {
    IProgressService* old = GInstalled;
    GInstalled = service;
    return old;
}

void SetDefaultProgressService(IProgressService* service) { GDefault = service; }

} // namespace kelto::ui
