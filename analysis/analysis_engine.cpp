#include "analysis/analysis_engine.h"

#include <cmath>
#include <stdexcept>

#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

[[noreturn]] void MissingCriteria(std::string_view term) {
    throw TKeltoException("Unable to find criteria " + std::string(term));
}

} // namespace

TAnalysisEngine::TAnalysisEngine(const TStandardRegistration* reg, std::shared_ptr<TBaseGlossary> glossary)
    : FGlossary(std::move(glossary)), FRegistration(reg) {}

TAnalysisEngine::~TAnalysisEngine() = default;

bool TAnalysisEngine::AnalyzePanel(TWallPanel& pnl) {
    TFloatingPointGuard guard;
    return DoAnalyzePanel(pnl);
}

void TAnalysisEngine::AnalyzeConventional(TWallPanel& apnl) {
    TFloatingPointGuard guard;
    DoAnalyzeConventional(apnl);
}

void TAnalysisEngine::AnalyzeReinforced(TWallPanel& apnl) {
    TFloatingPointGuard guard;
    DoAnalyzeReinforced(apnl);
}

bool TAnalysisEngine::DoAnalyzePanel(TWallPanel& pnl) {
    if (!pnl.Layers().empty())
        DoAnalyzeReinforced(pnl);
    else
        DoAnalyzeConventional(pnl);
    pnl.SaveResults();
    return true;
}

void TAnalysisEngine::BindPanel(TWallPanel& apnl) {
    TWall& wall = RequireWall(apnl);
    FPanel = &apnl;
    FWall = &wall;
    apnl.ClearAnalysisResults();
}

void TAnalysisEngine::EndAnalysis() {
    TWallPanel& panel = RequirePanel();
    if (panel.Status() != PanelFail) panel.SetStatus(PanelPass);
    if (!IOMgr) throw std::logic_error("The panel cannot be saved without the database");
    TTransaction transaction(*IOMgr);
    panel.Save();
    transaction.Commit();
}

std::shared_ptr<TWallCriteria> TAnalysisEngine::FindFactor(const TBaseWall& wall, EAnalysisType atype,
                                                           std::string_view acat, std::string_view afos) {
    for (const auto& wc : wall.WallCriterias()) {
        const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
        if (!cri || cri->AnalysisType() != atype) continue;
        if (cri->Category() != acat || cri->Term() != afos) continue;
        return wc;
    }
    return nullptr;
}

TWallPanel& TAnalysisEngine::RequirePanel() const {
    // A recording before Initialize is a fault of the engine, not of input.
    if (!FPanel || !FWall) throw std::logic_error("The engine has no panel: Initialize was not called");
    return *FPanel;
}

int TAnalysisEngine::LayerCourse(int layer) const {
    const TWallPanel& panel = RequirePanel();
    if (layer < 0 || static_cast<std::size_t>(layer) >= panel.Layers().size())
        throw TKeltoException("Reinforcement layer " + std::to_string(layer + 1) + " is not a layer of the panel");
    return panel.Layers()[static_cast<std::size_t>(layer)]->Course();
}

void TAnalysisEngine::AddCalcDetail(int eqnum, const TBaseWallCriteria* criteria, double value, bool seismic,
                                    int layer, int course) {
    if (!FIncludeDetailedCalcs) return;
    TWallPanel& panel = RequirePanel();
    if (layer != -1) course = LayerCourse(layer);
    auto line = std::make_unique<TCalcDetail>(&panel);
    line->SetEqNumber(eqnum);
    line->SetValue(value);
    line->SetLayerNumber(layer + 1);
    line->SetCourseNumber(course);
    line->SetSeismic(seismic);
    if (criteria) line->SetCriteria(criteria->Criteria());
    panel.CalcDetails().Add(std::move(line));
}

bool TAnalysisEngine::AddTestResult(EAnalysisType atype, std::string_view category, std::string_view term,
                                    double value, bool seismic, int layer, int course) {
    TWallPanel& panel = RequirePanel();
    std::shared_ptr<TWallCriteria> wc = FindFactor(*FWall, atype, category, term);
    if (!wc) MissingCriteria(term);
    if (layer != -1) {
        const int layerCourse = LayerCourse(layer);
        if (course <= 0) course = layerCourse;
    }
    auto result = std::make_unique<TAnalysisResult>(&panel, std::move(wc), false);
    result->SetLayerNumber(layer + 1);
    result->SetCourseNumber(course);
    result->SetTestResult(value);
    result->SetSeismic(seismic);
    const bool pass = result->Pass();
    panel.AnalysisResults().Add(std::move(result));
    if (panel.Status() != PanelFail) panel.SetStatus(PassFail[pass ? 1 : 0]);
    return panel.Status() == PanelPass;
}

bool TAnalysisEngine::TestCriteria(EAnalysisType atype, std::string_view category, std::string_view term,
                                   double value) const {
    RequirePanel();
    const std::shared_ptr<TWallCriteria> wc = FindFactor(*FWall, atype, category, term);
    if (!wc) MissingCriteria(term);
    // FindFactor only returns rows with a standard criterion.
    return CriteriaPass(value, wc->TestValue(), wc->Criteria()->Operation());
}

double TAnalysisEngine::Factor(EAnalysisType atype, std::string_view acat, std::string_view aterm) const {
    RequirePanel();
    return FactorOf(*FWall, atype, acat, aterm);
}

double TAnalysisEngine::FactorOf(const TBaseWall& wall, EAnalysisType atype, std::string_view acat,
                                 std::string_view aterm) const {
    if (const auto wc = FindFactor(wall, atype, acat, aterm))
        return RequireFinite(wc->TestValue(), "The criterion " + std::string(aterm));
    const TCriteriaRegistration* row = FRegistration ? FindRegistration(*FRegistration, atype, acat, aterm) : nullptr;
    if (!row) MissingCriteria(aterm);
    return row->Value;
}

double TAnalysisEngine::FactorOf(const TBaseWall& wall, EAnalysisType atype, std::string_view acat,
                                 std::string_view aterm, double fallback) const {
    if (const auto wc = FindFactor(wall, atype, acat, aterm))
        return RequireFinite(wc->TestValue(), "The criterion " + std::string(aterm));
    return fallback;
}

const TCriteria* TAnalysisEngine::CriteriaOf(const TBaseAnalysisResult& tr) {
    return tr.WallCriteria() ? tr.WallCriteria()->Criteria().get() : nullptr;
}

TWall& RequireWall(const TWallPanel& panel) {
    if (!panel.Wall()) throw TKeltoException("The panel belongs to no wall");
    return *panel.Wall();
}

TWallSRWUnit& RequireFacingUnit(const TWall& wall) {
    if (!wall.WallSRWUnit()) throw TKeltoException(NoFacingUnitMessage);
    return *wall.WallSRWUnit();
}

TWallSoil& RequireWallSoil(const TWall& wall, std::string_view use) {
    TWallSoil* const byUse[] = {wall.ReinforcedWallSoil(), wall.RetainedWallSoil(), wall.FoundationWallSoil(),
                                wall.BaseWallSoil(), wall.DrainageWallSoil()};
    for (TWallSoil* soil : byUse)
        if (soil && soil->UseType() == use) return *soil;
    // A wall whose soils were added but not loaded has no use pointers yet.
    for (const auto& soil : wall.WallSoils())
        if (soil->UseType() == use) return *soil;
    throw TKeltoException("The wall has no " + std::string(use) + " soil");
}

TWallReinforcement& RequireWallReinforcement(const TWallPanel& panel, int layer) {
    const std::string name = "Reinforcement layer " + std::to_string(layer + 1);
    if (layer < 0 || static_cast<std::size_t>(layer) >= panel.Layers().size())
        throw TKeltoException(name + " is not a layer of the panel");
    TWallReinforcement* rein = panel.Layers()[static_cast<std::size_t>(layer)]->WallReinforcement();
    if (!rein) throw TKeltoException(name + " has no reinforcement product");
    return *rein;
}

double RequireFinite(double value, std::string_view what) {
    if (!std::isfinite(value)) throw TKeltoException(std::string(what) + " is not a finite number");
    return value;
}

} // namespace kelto
