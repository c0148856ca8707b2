#include "analysis/analysis_engine.h"

#include "analysis/layer_order.h"
#include "analysis/slope_limit.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "domain/catalogue/input_ranges.h"
#include "domain/support/missing_criterion.h"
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

[[noreturn]] void MissingCriteria(std::string_view term) { throw TMissingCriterion(std::string(term)); }

// A height or course sum this close to the design height is the same
// height: the two are sums of different elevations.
constexpr double kHeightTolerance = 1e-9;

// Shortest text that reads back as v, independent of the locale.
std::string StationText(double v) {
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

// The message is composed only for a refused value: the layout engines run
// this for every trial.
template <class Name>
void RequireNotNegative(double value, Name&& name) {
    if (!std::isfinite(value)) RequireFinite(value, name());
    if (value < 0) throw TInputRefused(std::string(name()) + " is negative");
}

template <class Name>
void RequirePositive(double value, Name&& name) {
    RequireNotNegative(value, name);
    if (value == 0) throw TInputRefused(std::string(name()) + " is zero");
}

template <class Name>
void RequireFiniteValue(double value, Name&& name) {
    if (!std::isfinite(value)) RequireFinite(value, name());
}

// The message is composed only for a value that is refused.
double FiniteCriterion(double value, std::string_view term) {
    if (!std::isfinite(value)) RequireFinite(value, "The criterion " + std::string(term));
    return value;
}

auto Named(const char* text) {
    return [text] { return std::string(text); };
}

} // namespace

TAnalysisEngine::TAnalysisEngine(const TStandardRegistration* reg, std::shared_ptr<TBaseGlossary> glossary)
    : FGlossary(std::move(glossary)), FRegistration(reg) {}

TAnalysisEngine::~TAnalysisEngine() = default;

template <class Run>
auto TAnalysisEngine::RunDroppingPartialResults(Run&& run) -> decltype(run()) {
    FBoundInRun = false;
    FInRun = true;
    FStaleResults = nullptr;
    ForgetFactors();
    struct TRunEnd {
        TAnalysisEngine& Engine;
        ~TRunEnd() {
            Engine.FInRun = false;
            Engine.FStaleResults = nullptr;
            Engine.ForgetFactors();
        }
    } runEnd{*this};
    try {
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
            DeleteStaleResults();
        } else {
            auto result = run();
            DeleteStaleResults();
            return result;
        }
    } catch (...) {
        // Only this run's results are in the list, none of them stored: the
        // panel goes back to not analysed, so that a caller saving it after
        // the error does not store a status earned by half the checks.
        if (FBoundInRun && FPanel) {
            FPanel->AnalysisResults().clear();
            FPanel->CalcDetails().clear();
            FPanel->SetStatus(PanelPending);
        }
        FBoundInRun = false;
        throw;
    }
}

bool TAnalysisEngine::AnalyzePanel(TWallPanel& pnl) {
    TFloatingPointGuard guard;
    return RunDroppingPartialResults([&] { return DoAnalyzePanel(pnl); });
}

void TAnalysisEngine::AnalyzeConventional(TWallPanel& apnl) {
    TFloatingPointGuard guard;
    RunDroppingPartialResults([&] { DoAnalyzeConventional(apnl); });
}

void TAnalysisEngine::AnalyzeReinforced(TWallPanel& apnl) {
    TFloatingPointGuard guard;
    RunDroppingPartialResults([&] { DoAnalyzeReinforced(apnl); });
}

bool TAnalysisEngine::DoAnalyzePanel(TWallPanel& pnl) {
    if (!pnl.Layers().empty())
        DoAnalyzeReinforced(pnl);
    else
        DoAnalyzeConventional(pnl);
    pnl.SaveResults();
    return true;
}

void TAnalysisEngine::RequireLayersInOrderToAnalyse(TWallPanel& apnl) const {
    if (FInRun) RequireLayersInOrder(apnl);
}

void TAnalysisEngine::BindPanel(TWallPanel& apnl) {
    TWall& wall = RequireWall(apnl);
    if (!FInRun) {
        FPanel = &apnl;
        FWall = &wall;
        FBoundInRun = true;
        apnl.ClearAnalysisResults();
        return;
    }
    // Inside a run the stored rows of the old results go in the closing
    // save's transaction, so that a failed save leaves them with the panel
    // row they belong to; a run that ends without that save deletes them as
    // it ends.
    if (FStaleResults && FStaleResults != &apnl) DeleteStaleResults();
    FPanel = &apnl;
    FWall = &wall;
    FBoundInRun = true;
    if (apnl.DropAnalysisResults()) FStaleResults = &apnl;
}

void TAnalysisEngine::DeleteStaleResults() {
    if (!FStaleResults) return;
    TWallPanel& panel = *FStaleResults;
    FStaleResults = nullptr;
    panel.DeleteStoredAnalysisResults();
}

void TAnalysisEngine::EndAnalysis() {
    TWallPanel& panel = RequirePanel();
    if (panel.Status() != PanelFail) panel.SetStatus(PanelPass);
    if (!IOMgr) throw std::logic_error("The panel cannot be saved without the database");
    // One unit: the old result rows go with the panel row and its children
    // written as they stand, or nothing is.
    TTransaction transaction(*IOMgr, TTransaction::Whole);
    if (FStaleResults == &panel) panel.DeleteStoredAnalysisResults();
    panel.Save();
    transaction.Commit();
    if (FStaleResults == &panel) FStaleResults = nullptr;
}

std::shared_ptr<TWallCriteria> TAnalysisEngine::FindFactor(const TBaseWall& wall, EAnalysisType atype,
                                                           std::string_view acat, std::string_view afos) {
    // The term sets rows apart most often, so it is compared first.
    for (const auto& wc : wall.WallCriterias()) {
        const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
        if (!cri || cri->Term() != afos) continue;
        if (cri->AnalysisType() != atype || cri->Category() != acat) continue;
        return wc;
    }
    return nullptr;
}

namespace {

// Type, then the category's length, so that no two rows share a key.
void FactorKey(std::string& key, int atype, std::string_view acat, std::string_view afos) {
    std::array<char, 24> digits{};
    key.assign(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), atype).ptr);
    key += ':';
    key.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), acat.size()).ptr);
    key += ':';
    key += acat;
    key += afos;
}

} // namespace

void TAnalysisEngine::ForgetFactors() const { FFactorsChecked = false; }

bool TAnalysisEngine::FactorIndexHolds(const TBaseWall& wall) const {
    if (FFactorWall != &wall) return false;
    std::size_t i = 0;
    for (const auto& wc : wall.WallCriterias()) {
        const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
        if (!cri) continue;
        if (i == FFactorRows.size()) return false;
        const TFactorRow& row = FFactorRows[i++];
        if (row.Row != wc.get() || row.Criteria != cri || row.Type != cri->AnalysisType() ||
            row.Category != cri->Category() || row.Term != cri->Term())
            return false;
    }
    return i == FFactorRows.size();
}

const std::shared_ptr<TWallCriteria>& TAnalysisEngine::BoundFactor(const TBaseWall& wall, EAnalysisType atype,
                                                                   std::string_view acat, std::string_view afos) const {
    if (!FInRun) {
        FUnkeptFactor = FindFactor(wall, atype, acat, afos);
        return FUnkeptFactor;
    }
    if (!FFactorsChecked || FFactorWall != &wall) {
        if (!FactorIndexHolds(wall)) {
            // The first row of each type, category and term, as FindFactor's
            // scan finds it.
            FFactors.clear();
            FFactorRows.clear();
            FFactorHeld.clear();
            FFactorWall = &wall;
            for (const auto& wc : wall.WallCriterias()) {
                const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
                if (!cri) continue;
                FFactorRows.push_back({wc.get(), cri, cri->AnalysisType(), cri->Category(), cri->Term()});
                FFactorHeld.push_back(wc);
                FactorKey(FFactorKey, cri->AnalysisType(), cri->Category(), cri->Term());
                FFactors.emplace(FFactorKey, wc);
            }
        }
        FFactorsChecked = true;
    }
    FactorKey(FFactorKey, atype, acat, afos);
    const auto it = FFactors.find(FFactorKey);
    if (it != FFactors.end()) return it->second;
    FUnkeptFactor = nullptr;
    return FUnkeptFactor;
}

TWallPanel& TAnalysisEngine::RequirePanel() const {
    // A recording before Initialize is a fault of the engine, not of input.
    if (!FPanel || !FWall) throw std::logic_error("The engine has no panel: Initialize was not called");
    return *FPanel;
}

int TAnalysisEngine::LayerCourse(int layer) const {
    const TWallPanel& panel = RequirePanel();
    if (layer < 0 || static_cast<std::size_t>(layer) >= panel.Layers().size())
        throw TInputRefused("Reinforcement layer " + std::to_string(layer + 1) + " is not a layer of the panel");
    return panel.Layers()[static_cast<std::size_t>(layer)]->Course();
}

void TAnalysisEngine::AddCalcDetail(int eqnum, const TBaseWallCriteria* criteria, double value, bool seismic, int layer,
                                    int course) {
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

bool TAnalysisEngine::AddNoValueResult(EAnalysisType atype, std::string_view category, std::string_view term,
                                       const std::string& reason, bool seismic, int layer, int course) {
    AddTestResult(atype, category, term, 0.0, seismic, layer, course);
    TWallPanel& panel = RequirePanel();
    panel.AnalysisResults().Last()->SetNoValueReason(reason);
    panel.SetStatus(PanelFail);
    return false;
}

bool TAnalysisEngine::AddTestResult(EAnalysisType atype, std::string_view category, std::string_view term, double value,
                                    bool seismic, int layer, int course) {
    TWallPanel& panel = RequirePanel();
    std::shared_ptr<TWallCriteria> wc = BoundFactor(*FWall, atype, category, term);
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
    const std::shared_ptr<TWallCriteria>& wc = BoundFactor(*FWall, atype, category, term);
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
    if (const auto& wc = BoundFactor(wall, atype, acat, aterm)) return FiniteCriterion(wc->TestValue(), aterm);
    const TCriteriaRegistration* row = FRegistration ? FindRegistration(*FRegistration, atype, acat, aterm) : nullptr;
    if (!row) MissingCriteria(aterm);
    return row->Value;
}

double TAnalysisEngine::FactorOf(const TBaseWall& wall, EAnalysisType atype, std::string_view acat,
                                 std::string_view aterm, double fallback) const {
    if (const auto& wc = BoundFactor(wall, atype, acat, aterm)) return FiniteCriterion(wc->TestValue(), aterm);
    return fallback;
}

const TCriteria* TAnalysisEngine::CriteriaOf(const TBaseAnalysisResult& tr) {
    return tr.WallCriteria() ? tr.WallCriteria()->Criteria().get() : nullptr;
}

TWall& RequireWall(const TWallPanel& panel) {
    if (!panel.Wall()) throw TInputRefused("The panel belongs to no wall");
    return *panel.Wall();
}

TWallSRWUnit& RequireFacingUnit(const TWall& wall) {
    if (!wall.WallSRWUnit()) throw TInputRefused(NoFacingUnitMessage);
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
    throw TInputRefused("The wall has no " + std::string(use) + " soil");
}

TWallReinforcement& RequireWallReinforcement(const TWallPanel& panel, int layer) {
    // Named only when refused: the engines ask for every layer many times.
    const auto name = [layer] { return "Reinforcement layer " + std::to_string(layer + 1); };
    if (layer < 0 || static_cast<std::size_t>(layer) >= panel.Layers().size())
        throw TInputRefused(name() + " is not a layer of the panel");
    TWallReinforcement* rein = panel.Layers()[static_cast<std::size_t>(layer)]->WallReinforcement();
    if (!rein) throw TInputRefused(name() + " has no reinforcement product");
    return *rein;
}

double RequireFinite(double value, std::string_view what) {
    if (!std::isfinite(value)) throw TInputRefused(std::string(what) + " is not a finite number");
    return value;
}

namespace {

// A stored value outside its row refuses the panel, naming the value and
// the page where it is typed. The message is composed only for a refusal.
void RequireInRange(const TInputRange& range, double value, std::string_view what = {}) {
    if (range.Holds(value)) return;
    throw TInputRefused(*StoredInputRefusal(range, value, what));
}

using TProductGetter = double (TBaseWallReinforcement::*)() const;
struct TProductInput {
    const char* Key;
    TProductGetter Get;
};
using W = TBaseWallReinforcement;

// What each standard's engine reads of a reinforcement product, by the row
// of the field where it is typed.
constexpr TProductInput kNcmaProduct[] = {
    {"rein.ncTult", &W::Tult},          {"rein.ncRFcr", &W::Creep},       {"rein.ncRFd", &W::Durability},
    {"rein.ncRFid", &W::InstallDamage}, {"rein.ncCds", &W::SlidingCoeff}, {"rein.ncCi", &W::PulloutCoeff},
};
constexpr TProductInput kAashtoProduct[] = {
    {"rein.aaTult", &W::Tult},
    {"rein.aaRFcr", &W::Creep},
    {"rein.aaRFd", &W::Durability},
    {"rein.aaRFid", &W::InstallDamage},
    {"rein.aaCds", &W::SlidingCoeff},
    {"rein.aaCi", &W::PulloutCoeff},
    {"rein.aaTlot", &W::aaTlot},
    {"rein.aaTlotReduction", &W::aaTlotReduction},
    {"rein.aaCreepReduction", &W::aaCreepReduction},
    {"rein.aaAlphaCorrection", &W::aaAlphaCorrection},
};
constexpr TProductInput kBsProduct[] = {
    {"rein.bsTult", &W::Tult},        {"rein.bsfs", &W::bsfs},         {"rein.bsRFcr", &W::Creep},
    {"rein.bsRFch", &W::Durability},  {"rein.bsRFw", &W::bsRFw},       {"rein.bsRFid", &W::InstallDamage},
    {"rein.bsCds", &W::SlidingCoeff}, {"rein.bsCi", &W::PulloutCoeff},
};
constexpr TProductInput kAsProduct[] = {
    {"rein.auTult", &W::Tult},
    {"rein.auphiup", &W::auphiup},
    {"rein.auphirc", &W::auphirc},
    {"rein.auphiue", &W::auphiue},
    {"rein.auphirt", &W::auphirt},
    {"rein.auphirs", &W::auphirs},
    {"rein.auphirst", &W::auphirst},
    {"rein.auphiud", &W::auphiud},
    {"rein.auphislide", &W::auphislide},
    {"rein.auphiupull1", &W::auphiupull1},
    {"rein.auphiupull2", &W::auphiupull2},
    {"rein.auphiuconn", &W::auphiuconn},
    {"rein.auphiri", &W::InstallDamage},
    {"rein.aukslide", &W::SlidingCoeff},
    {"rein.aukpull", &W::PulloutCoeff},
};
constexpr TProductInput kConnection[] = {
    {"rein.minconnectcapacity", &W::MinConnectCapacity},
    {"rein.connectcapacity", &W::ConnectCapacity},
    {"rein.maxconnectcapacity", &W::MaxConnectCapacity},
    {"rein.loadip1", &W::LoadIP1},
    {"rein.loadip2", &W::LoadIP2},
    {"rein.shearcapacity", &W::ShearCapacity},
    {"rein.maxshearcapacity", &W::MaxShearCapacity},
    {"rein.shearangle", &W::ShearAngle},
};

struct TProductRow {
    const TInputRange* Range;
    TProductGetter Get;
};

// The layout engines check a panel for every trial: the rows are found once.
std::vector<TProductRow> ProductRows(std::span<const TProductInput> standard) {
    std::vector<TProductRow> rows;
    for (const TProductInput& in : standard) rows.push_back({&InputRange(in.Key), in.Get});
    for (const TProductInput& in : kConnection) rows.push_back({&InputRange(in.Key), in.Get});
    return rows;
}

const std::vector<TProductRow>& ProductRowsOf(std::string_view standard) {
    static const std::vector<TProductRow> ncma = ProductRows(kNcmaProduct);
    static const std::vector<TProductRow> aashto = ProductRows(kAashtoProduct);
    static const std::vector<TProductRow> bs = ProductRows(kBsProduct);
    static const std::vector<TProductRow> as = ProductRows(kAsProduct);
    if (standard == "AASHTO") return aashto;
    if (standard == "BS8006") return bs;
    if (standard == "AS4678") return as;
    return ncma;
}

struct TPanelRows {
    const TInputRange &UnitHeight = InputRange("unit.height"), &UnitDepth = InputRange("unit.depth"),
                      &UnitWidth = InputRange("unit.width"), &UnitCoping = InputRange("unit.copingheight"),
                      &UnitCog = InputRange("unit.centerofgravity"), &UnitWeight = InputRange("unit.weight"),
                      &UnitBatter = InputRange("unit.batter"), &UnitShear = InputRange("unit.shearcapacity"),
                      &UnitMaxShear = InputRange("unit.maxshearcapacity"),
                      &UnitShearAngle = InputRange("unit.shearangle"), &UnitHollowCore = InputRange("unit.hollowcore");
    const TInputRange &SoilWeight = InputRange("soil.unitweight"), &SoilAngle = InputRange("soil.frictionangle"),
                      &SoilCohesion = InputRange("soil.cohesion"), &SoilFactor = InputRange("soil.frictionfactor"),
                      &SoilUndrained = InputRange("soil.undrainedcohesion");
    const TInputRange &Dead = InputRange("load.dead"), &DeadOffset = InputRange("load.deadoffset"),
                      &Live = InputRange("load.live"), &LiveOffset = InputRange("load.liveoffset"),
                      &Heq = InputRange("load.heq"), &SlopeAngle = InputRange("slope.angle"),
                      &SlopeCrest = InputRange("slope.crest"), &AbutWidth = InputRange("abutment.width"),
                      &AbutOffset = InputRange("abutment.offset"), &StripLoad = InputRange("abutment.stripload"),
                      &HorzShear = InputRange("abutment.horzshear");
    const TInputRange &LayerLength = InputRange("layer.length"),
                      &ConcreteWeight = InputRange("panel.concreteunitweight"),
                      &ConcreteDepth = InputRange("panel.concretedepth"),
                      &BaseThickness = InputRange("wall.basethickness"), &BenchWidth = InputRange("wall.benchwidth"),
                      &PeakAccel = InputRange("seismic.peakaccel"), &Deflection = InputRange("seismic.deflection");
};

const TPanelRows& PanelRows() {
    static const TPanelRows rows;
    return rows;
}

// The BS 8006 checks read the earth pressure of the retained soil and, on
// a reinforced panel, the failure planes of the reinforced fill under the
// equivalent slope: steeper than either soil's friction angle, they have no
// value. The weaker of the soils it exceeds is named.
void RequireSlopesTheSoilsTake(const TWallPanel& panel, const TWall& wall, double height) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const double beta = panel.UpperSlopeAngle() * kRad;
    const double slope = SlopeRise(height, beta, beta > 0 ? panel.UpperSlopeCrest() : 0.0).Equivalent;
    const double retained = RequireWallSoil(wall, "RETAINED").FrictionAngle() * kRad;
    const double reinforced = RequireWallSoil(wall, "REINFORCED").FrictionAngle() * kRad;
    const bool fillRead = !panel.Layers().empty() && reinforced < retained;
    std::optional<std::string> refusal = fillRead ? SlopeBeyondSoilRefusal(slope, reinforced, "the reinforced soil")
                                                  : SlopeBeyondSoilRefusal(slope, retained, "the retained soil");
    if (refusal) throw TInputRefused(std::move(*refusal));
}

} // namespace

void RequireSoundPanel(const TWallPanel& panel, std::string_view standard) {
    const TPanelRows& r = PanelRows();
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);

    RequireInRange(r.UnitHeight, unit.Height(), "The facing unit's");
    RequireInRange(r.UnitDepth, unit.Depth(), "The facing unit's");
    RequireInRange(r.UnitWidth, unit.Width(), "The facing unit's");
    RequireInRange(r.UnitCoping, unit.CopingHeight(), "The facing unit's");
    RequireInRange(r.UnitCog, unit.CenterOfGravity(), "The facing unit's");
    RequireInRange(r.UnitWeight, unit.Weight(), "The facing unit's");
    RequireInRange(r.UnitShear, unit.ShearCapacity(), "The facing unit's");
    RequireInRange(r.UnitMaxShear, unit.MaxShearCapacity(), "The facing unit's");
    RequireInRange(r.UnitShearAngle, unit.ShearAngle(), "The facing unit's");
    // tan 90° is finite in floating point: a face lying flat or leaning past
    // it would be analysed as a steep wall.
    RequireInRange(r.UnitBatter, unit.Batter(), "The facing unit's");
    RequireInRange(r.UnitHollowCore, unit.HollowCorePercent(), "The facing unit's");
    // A centre of gravity beyond the back of the unit, or a mass no unit of
    // its size can have, is a typo that would hold the face up.
    if (auto refusal =
            StoredUnitShapeRefusal({unit.Height(), std::max({unit.Width(), unit.Width2(), unit.Width3()}), unit.Depth(),
                                    unit.Mass(), unit.HollowCorePercent(), unit.CenterOfGravity()}))
        throw TInputRefused(std::move(*refusal));

    const std::pair<const char*, const char*> uses[] = {{"REINFORCED", "The reinforced soil's"},
                                                        {"RETAINED", "The retained soil's"},
                                                        {"FOUNDATION", "The foundation soil's"},
                                                        {"BASE", "The base soil's"}};
    for (const auto& [use, name] : uses) {
        const TWallSoil& soil = RequireWallSoil(wall, use);
        // A weightless soil makes every earth pressure vanish, and a friction
        // angle of 90° an infinite pullout capacity: each would pass a check
        // that has no demand or no limit left.
        RequireInRange(r.SoilWeight, soil.UnitWeight(), name);
        RequireInRange(r.SoilAngle, soil.FrictionAngle(), name);
        RequireInRange(r.SoilCohesion, soil.Cohesion(), name);
        RequireInRange(r.SoilUndrained, soil.BSCohesion(), name);
        RequireInRange(r.SoilFactor, soil.FrictionFactor(), name);
    }

    // A factor out of its range turns a demand to nothing or below it.
    for (const auto& wc : wall.WallCriterias()) {
        const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
        if (!cri) continue;
        if (auto refusal = StoredCriterionRefusal(*cri, wc->TestValue())) throw TInputRefused(std::move(*refusal));
    }

    // Loads push down on the backfill; a negative one would hold the wall up.
    // The traffic surcharge comes before the live load it makes, so that a
    // refusal names the field the user typed.
    RequireInRange(r.Dead, panel.DeadLoad());
    // A dead load no check counts would be printed and drawn as if it acted.
    if (auto refusal = StoredDeadLoadRefusal(standard, panel.DeadLoad())) throw TInputRefused(std::move(*refusal));
    RequireInRange(r.Heq, panel.Heq());
    RequireInRange(r.Live, panel.LiveLoad());
    RequireInRange(r.DeadOffset, panel.DeadOffset());
    RequireInRange(r.LiveOffset, panel.LiveOffset());
    RequireInRange(r.SlopeAngle, panel.UpperSlopeAngle());
    RequireInRange(r.SlopeCrest, panel.UpperSlopeCrest());
    if (standard == "BS8006" && panel.BSAbutment()) {
        RequireInRange(r.AbutWidth, panel.BSAbutmentWidth());
        RequireInRange(r.AbutOffset, panel.BSAbutmentOffset());
        RequireInRange(r.StripLoad, panel.BSStripLoad());
        RequireInRange(r.HorzShear, panel.BSHorzShear());
    }
    // The embedment takes the lower base corner; a corner that is not a
    // number must not drop out of that comparison unseen.
    RequireFiniteValue(panel.BottomLeftBase(), Named("The panel's left base level"));
    RequireFiniteValue(panel.BottomRightBase(), Named("The panel's right base level"));
    RequireFiniteValue(panel.Hemb(), Named("The embedment"));
    RequireInRange(r.ConcreteWeight, panel.ConcreteUnitWeight());
    if (panel.UseConcreteRein()) RequireInRange(r.ConcreteDepth, panel.ConcreteDepth());
    RequireInRange(r.BaseThickness, wall.BaseThickness());
    RequireInRange(r.BenchWidth, wall.BenchWidth());
    RequireInRange(r.PeakAccel, wall.SeismicPeakAccel());
    if (!SoundDeflection(wall.SeismicDeflectAmount())) RequireInRange(r.Deflection, wall.SeismicDeflectAmount());

    const auto panelAt = [&panel] { return "The panel at " + StationText(panel.LeftSide()); };
    RequireFiniteValue(panel.Top(), Named("The panel top"));
    RequireFiniteValue(panel.Bottom(), Named("The panel bottom"));
    const double height = wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
    if (height < 0) throw TInputRefused(panelAt() + " has a negative height");
    if (height < kHeightTolerance) throw TInputRefused(panelAt() + " has no height");

    if (standard == "BS8006") RequireSlopesTheSoilsTake(panel, wall, height);

    const std::vector<TProductRow>& product = ProductRowsOf(standard);
    for (std::size_t n = 0; n < panel.Layers().size(); ++n) {
        TLayer& layer = *panel.Layers()[n];
        const auto layerName = [n] { return "Reinforcement layer " + std::to_string(n + 1) + "'s"; };
        if (!r.LayerLength.Holds(layer.Width())) RequireInRange(r.LayerLength, layer.Width(), layerName());
        RequireFiniteValue(layer.Elevation(), [&layerName] { return layerName() + " elevation"; });
        const TWallReinforcement& wr = RequireWallReinforcement(panel, static_cast<int>(n));
        for (const TProductRow& row : product) {
            const double v = (wr.*row.Get)();
            if (!row.Range->Holds(v)) RequireInRange(*row.Range, v, layerName());
        }
        // Every engine reads the connection curve as it stands: one folding
        // back takes a capacity from a typo.
        if (auto refusal = StoredEnvelopeRefusal(
                {wr.MinConnectCapacity(), wr.ConnectCapacity(), wr.MaxConnectCapacity(), wr.LoadIP1(), wr.LoadIP2()},
                layerName()))
            throw TInputRefused(std::move(*refusal));
    }
}

void RequireSlopeNotSteeperThan(double phi, double slope) {
    if (phi < slope) throw TInputRefused(kSlopeSteeperThanSoil);
}

std::array<std::pair<double, const char*>, 11> ProductValues(const TWallReinforcement& wr) {
    return {{
        {wr.Tult(), "ultimate strength"},
        {wr.Creep(), "creep factor"},
        {wr.Durability(), "durability factor"},
        {wr.InstallDamage(), "installation damage factor"},
        {wr.SlidingCoeff(), "sliding coefficient"},
        {wr.PulloutCoeff(), "pullout coefficient"},
        {wr.MinConnectCapacity(), "minimum connection capacity"},
        {wr.ConnectCapacity(), "connection capacity"},
        {wr.MaxConnectCapacity(), "maximum connection capacity"},
        {wr.LoadIP1(), "first connection load"},
        {wr.LoadIP2(), "second connection load"},
    }};
}

} // namespace kelto
