#pragma once
// A wall of three reinforced panels under a scripted design-code engine,
// with an engine manager that owns the stability searches as the program
// makes it, and recording message and progress services.

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/project/stability_result.h"
#include "engines/stability/stability_searches.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/engines/fake_analysis_engine.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/message.h"
#include "ui/logic/progress.h"

namespace kelto::test {

// The fake engine that can also refuse a panel (AnalyzePanel false), raise,
// and answer under another standard code.
class TScriptedEngine : public TFakeAnalysisEngine {
public:
    explicit TScriptedEngine(std::string code) : FCode(std::move(code)) {}
    std::string Code() const override { return FCode; }
    std::function<bool(TWallPanel&)> Refuse;
    std::function<bool(TWallPanel&)> Raise;
    std::string RaiseText = "engine failed";
    // Raise as a refusal of the panel's stored inputs.
    bool RaiseRefusal = false;
    std::vector<TWallPanel*> Analysed;

protected:
    bool DoAnalyzePanel(TWallPanel& p) override {
        Analysed.push_back(&p);
        if (Raise && Raise(p)) {
            if (RaiseRefusal) throw TInputRefused(RaiseText);
            throw TKeltoException(RaiseText);
        }
        if (Refuse && Refuse(p)) return false;
        return TFakeAnalysisEngine::DoAnalyzePanel(p);
    }

private:
    std::string FCode;
};

class TRecordedProgress : public ui::IProgressService {
public:
    void Begin(const std::string& caption, int total) override {
        Calls.push_back("begin " + caption + " " + std::to_string(total));
    }
    void Step(int k, int panel) override { Calls.push_back("step " + std::to_string(k) + " " + std::to_string(panel)); }
    void End() override { Calls.push_back("end"); }
    std::vector<std::string> Calls;
};

class DesignAnalysisFixture : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        Start("NCMA3");
    }

    // The standard's code becomes code (stored), and a new manager serves
    // it with the scripted engine.
    void Start(const std::string& code) {
        if (Std->Code() != code) {
            Std->SetCode(code);
            Std->Save();
        }
        Manager = MakeEngineManager({{code, [this, code] {
                                          auto e = std::make_unique<TScriptedEngine>(code);
                                          Engine = e.get();
                                          return e;
                                      }}});
        Scope.Data.SetICSEntryPoints(3);
        // The searches take the Options' slices per circle: as few as the
        // panels hold, to keep them quick.
        Scope.Data.SetICSWedges(3);
        Wall->SetICSRadiusPoints(2);
        Wall->Save();
        while (Wall->WallPanels().size() < 3) {
            TWallPanel& p = ReinforcedPanel(0.0);
            p.SetTotalCourses(15);
            p.SetWedges(3);
            p.SetSearchLimit(4);
            p.SetICSEntryPoints(3);
            p.Save();
        }
    }

    ui::TAnalysisController Controller() {
        return ui::TAnalysisController(*Wall, *Manager,
                                       {[this](const ui::TMessage& m) { Shown.push_back(m); }, &Progress});
    }

    // Analyze All, with what it threw (none: null) for the test to read.
    std::exception_ptr AnalyzeAllCaught() {
        try {
            Controller().Analyze(ui::TAnalyzeOrigin::AllButton, {});
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    TWallPanel& Panel(int i) { return *Wall->WallPanels()[static_cast<std::size_t>(i)]; }

    // A stale stability result, so a test sees whether the panel's were
    // cleared or searched again.
    void AddStaleStability(TWallPanel& p) {
        auto s = std::make_unique<TStabilityResult>(
            &p, TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSics"), false);
        s->SetTestResult(77.0);
        p.StabilityResults().Add(std::move(s));
    }

    bool StoredIncludeICS() {
        return std::get<std::int64_t>(
                   Mgr->FirstValue("SELECT \"IncludeICS\" FROM \"Wall\" WHERE \"oid\" = ?", {Wall->OID()})) != 0;
    }

    std::unique_ptr<TAnalysisEngineManager> Manager;
    TScriptedEngine* Engine = nullptr;
    TRecordedProgress Progress;
    std::vector<ui::TMessage> Shown;
};

} // namespace kelto::test
