/*
 * Stands in for the analysis engine in tests. Classifying queries all answer false, numeric
 * queries answer zero except CoverageRatio's one, and both crest-toppling checks report true. Each
 * analysis hook records its kind in Ran, binds the panel through Initialize, then calls the
 * callback a test stored for that kind. The base's protected recording operations are opened with
 * using-declarations, so a callback can add results and details through the engine it receives.
 * OnDestroy lets a test observe destruction, and it receives the engine's code.
 */
#pragma once
// A test engine: answers every operation trivially and runs what a test
// hands it as its conventional and reinforced analyses, with the base's
// recording operations opened up.

#include <functional>
#include <string>
#include <utility>

#include "analysis/analysis_engine.h"
#include "domain/project/wall_panel.h"

namespace kelto::test {

class TStubEngine : public TAnalysisEngine {
public:
    using TAnalysis = std::function<void(TStubEngine&)>;

    // The code defaults to "NCMA3" and is what Code() returns. reg goes straight to the base and
    // may be null.
    explicit TStubEngine(std::string code = "NCMA3", const TStandardRegistration* reg = nullptr)
        : TAnalysisEngine(reg), FCode(std::move(code)) {}
    // A test can set OnDestroy to learn when whoever owns the engine releases it; it is skipped
    // when empty.
    ~TStubEngine() override {
        if (OnDestroy) OnDestroy(FCode);
    }

    std::string Code() const override { return FCode; }
    // Initialize only binds the panel, so each run leaves the engine bound to the panel it was
    // given.
    void Initialize(TWallPanel& apnl) override { BindPanel(apnl); }
    double CalculateLTDS(const TWallReinforcement&, bool) const override { return 0; }
    double CalcTConn(TLayer&) const override { return 0; }
    double CoverageRatio(const TWall&) const override { return 1; }
    double CriticalFailurePlane(cfpType, TWallPanel&) override { return 0; }
    double GetkhExt(const TWall&) const override { return 0; }
    double GetkhInt(const TWall&) const override { return 0; }
    bool IsEmpirical(const TBaseAnalysisResult&) const override { return false; }
    bool IsCrestToppling(const TBaseAnalysisResult&) const override { return false; }
    bool IsExternal(const TBaseAnalysisResult&) const override { return false; }
    bool IsInternal(const TBaseAnalysisResult&) const override { return false; }
    bool IsInternalSliding(const TBaseAnalysisResult&) const override { return false; }
    bool IsPullout(const TBaseAnalysisResult&) const override { return false; }
    bool IsGeoInternal(const TBaseAnalysisResult&) const override { return false; }
    bool IsConnectionStrength(const TBaseAnalysisResult&) const override { return false; }
    bool IsTensileOverstress(const TBaseAnalysisResult&) const override { return false; }
    void CalcBackSlope() override {}
    void CalcKaRein() override {}
    // Both toppling checks report success whatever the argument, so they never stop a run.
    bool CalcCrestToppling(bool) override { return true; }
    bool CalcSeismicCrestToppling(bool) override { return true; }

    using TAnalysisEngine::AddCalcDetail;
    using TAnalysisEngine::AddTestResult;
    using TAnalysisEngine::EndAnalysis;
    using TAnalysisEngine::Factor;
    using TAnalysisEngine::FactorOf;
    using TAnalysisEngine::TestCriteria;

    // Run after Initialize by the analysis of that kind.
    TAnalysis Conventional;
    // Either callback may stay empty, and then a run only records its kind and binds the panel.
    TAnalysis Reinforced;
    // Which analysis ran last: "conventional" or "reinforced".
    std::string Ran;
    // Called from the destructor with the engine's code.
    std::function<void(const std::string& code)> OnDestroy;

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override { Run("conventional", apnl, Conventional); }
    void DoAnalyzeReinforced(TWallPanel& apnl) override { Run("reinforced", apnl, Reinforced); }

private:
    // Ran is set before Initialize and the callback, so it names the kind even if the callback
    // throws. The panel is bound before the callback runs.
    void Run(const char* kind, TWallPanel& apnl, const TAnalysis& analysis) {
        Ran = kind;
        Initialize(apnl);
        // Calling an empty std::function would throw, so an unset analysis is skipped.
        if (analysis) analysis(*this);
    }

    std::string FCode;
};

} // namespace kelto::test
