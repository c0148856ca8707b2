#pragma once
// A scripted design-code engine for the layout engines and the stability
// searches: it records through the base's AddTestResult against the wall's
// real criteria rows (the NCMA terms), so Pass and the panel status behave
// as in production, and it decides each check by simple rules a test sets.

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/analysis_result.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"

namespace kelto::test {

class TFakeAnalysisEngine : public TAnalysisEngine {
public:
    TFakeAnalysisEngine() : TAnalysisEngine(&TNCMA3Analysis::StandardTable()) {}

    // Rules; a zero leaves the check passing.
    double Psi = std::numbers::pi / 4; // failure plane, radians
    double PulloutWidth = 0;           // a layer passes pullout from this width
    double TensileStrength = 0;        // ... tensile overstress from this product strength (Tult)
    int CrestCourse = 0;               // crest toppling passes from this top-layer course
    double ExternalWidth = 0;          // sliding passes once the bottom layer is this long
    bool EmpiricalFails = false;       // the "L" check fails
    int ConnectionFailsLayer = 0;      // this layer number always fails connection strength
    bool Seismic = false;              // also record seismic pullout
    double ConcreteDepthNeeded = 0;    // the conventional analysis passes from this depth
    // Extra checks after the scripted ones.
    std::function<void(TFakeAnalysisEngine&, TWallPanel&)> Extra;

    int Analyses = 0;
    std::vector<double> ConcreteDepthsTried;
    int Initializations = 0;
    double Coverage = 1.0;
    TWallPanel* LastInitialized = nullptr;

    std::string Code() const override { return "NCMA3"; }
    void Initialize(TWallPanel& apnl) override {
        ++Initializations;
        LastInitialized = &apnl;
        BindPanel(apnl);
    }
    double CalculateLTDS(const TWallReinforcement& wr, bool) const override { return wr.Tult(); }
    double CalcTConn(TLayer&) const override { return 10; }
    double CoverageRatio(const TWall&) const override { return Coverage; }
    double CriticalFailurePlane(cfpType, TWallPanel&) override { return Psi; }
    double GetkhExt(const TWall&) const override { return 0; }
    double GetkhInt(const TWall&) const override { return 0; }

    bool IsEmpirical(const TBaseAnalysisResult& tr) const override {
        const TCriteria* c = CriteriaOf(tr);
        return c && c->CriteriaType() == ctEmpirical;
    }
    bool IsCrestToppling(const TBaseAnalysisResult& tr) const override { return Is(tr, "FSct", "FSctseismic"); }
    bool IsExternal(const TBaseAnalysisResult& tr) const override {
        return Is(tr, "FSsl", "FSslseismic") && tr.LayerNumber() < 1;
    }
    bool IsInternal(const TBaseAnalysisResult& tr) const override { return IsPullout(tr) || IsInternalSliding(tr); }
    bool IsInternalSliding(const TBaseAnalysisResult& tr) const override {
        return Is(tr, "FSsl", "FSslseismic") && tr.LayerNumber() > 0;
    }
    bool IsPullout(const TBaseAnalysisResult& tr) const override { return Is(tr, "FSpo", "FSposeismic"); }
    bool IsGeoInternal(const TBaseAnalysisResult& tr) const override {
        return IsConnectionStrength(tr) || IsTensileOverstress(tr);
    }
    bool IsConnectionStrength(const TBaseAnalysisResult& tr) const override { return Is(tr, "FScs", "FScsseismic"); }
    bool IsTensileOverstress(const TBaseAnalysisResult& tr) const override { return Is(tr, "FSto", "FStoseismic"); }

    void CalcBackSlope() override {}
    void CalcKaRein() override {}
    bool CalcCrestToppling(bool) override { return CrestPasses(); }
    bool CalcSeismicCrestToppling(bool) override { return CrestPasses(); }

    using TAnalysisEngine::AddTestResult;
    // As an engine that registers no default criteria.
    void DropRegistration() { SetRegistration(nullptr); }

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override {
        ++Analyses;
        Initialize(apnl);
        ConcreteDepthsTried.push_back(apnl.ConcreteDepth());
        AddTestResult(atConventional, "External", "FSsl", Fs(apnl.ConcreteDepth() >= ConcreteDepthNeeded - 1e-9), false,
                      -1, 0);
        EndAnalysis();
    }
    void DoAnalyzeReinforced(TWallPanel& apnl) override {
        ++Analyses;
        Initialize(apnl);
        if (EmpiricalFails) AddTestResult(atReinforced, "", "L", 0.0, false, -1, 0);
        const auto& layers = apnl.Layers();
        if (!layers.empty() && ExternalWidth > 0)
            AddTestResult(atReinforced, "External", "FSsl", Fs(layers[0]->Width() >= ExternalWidth - 1e-9), false, -1,
                          0);
        for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
            TLayer& l = *layers[static_cast<std::size_t>(i)];
            const double tult = l.WallReinforcement() ? l.WallReinforcement()->Tult() : 0;
            AddTestResult(atReinforced, "Internal", "FSto", Fs(tult >= TensileStrength), false, i, 0);
            AddTestResult(atReinforced, "Internal", "FSpo", Fs(l.Width() >= PulloutWidth - 1e-9), false, i, 0);
            if (Seismic)
                AddTestResult(atReinforced, "Internal", "FSposeismic", Fs(l.Width() >= PulloutWidth - 1e-9), true, i,
                              0);
            if (ConnectionFailsLayer == i + 1) AddTestResult(atReinforced, "Local", "FScs", 0.5, false, i, 0);
        }
        if (!layers.empty())
            AddTestResult(atReinforced, "External", "FSct", Fs(CrestPasses()), false, -1, layers.Last()->Course());
        if (Extra) Extra(*this, apnl);
        EndAnalysis();
    }

private:
    // Passing and failing factors either side of every NCMA criterion.
    static double Fs(bool pass) { return pass ? 2.0 : 0.5; }
    bool CrestPasses() const {
        TWallPanel* p = Panel();
        return !p || p->Layers().empty() || p->Layers().Last()->Course() >= CrestCourse;
    }
    bool Is(const TBaseAnalysisResult& tr, const char* a, const char* b) const {
        const TCriteria* c = CriteriaOf(tr);
        return c && (c->Term() == a || c->Term() == b);
    }
};

} // namespace kelto::test
