#include "analysis/analysis_engine.h"

#include "analysis/layer_order.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "domain/catalogue/input_ranges.h"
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
    if (value < 0) throw TKeltoException(std::string(name()) + " is negative");
}

template <class Name>
void RequirePositive(double value, Name&& name) {
    RequireNotNegative(value, name);
    if (value == 0) throw TKeltoException(std::string(name()) + " is zero");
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
        throw TKeltoException("Reinforcement layer " + std::to_string(layer + 1) + " is not a layer of the panel");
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
    // Named only when refused: the engines ask for every layer many times.
    const auto name = [layer] { return "Reinforcement layer " + std::to_string(layer + 1); };
    if (layer < 0 || static_cast<std::size_t>(layer) >= panel.Layers().size())
        throw TKeltoException(name() + " is not a layer of the panel");
    TWallReinforcement* rein = panel.Layers()[static_cast<std::size_t>(layer)]->WallReinforcement();
    if (!rein) throw TKeltoException(name() + " has no reinforcement product");
    return *rein;
}

double RequireFinite(double value, std::string_view what) {
    if (!std::isfinite(value)) throw TKeltoException(std::string(what) + " is not a finite number");
    return value;
}

void RequireSoundPanel(const TWallPanel& panel) {
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);

    RequirePositive(unit.Height(), Named("The facing unit's height"));
    RequirePositive(unit.Depth(), Named("The facing unit's depth"));
    RequireNotNegative(unit.Width(), Named("The facing unit's width"));
    RequireNotNegative(unit.CopingHeight(), Named("The facing unit's coping height"));
    RequireNotNegative(unit.CenterOfGravity(), Named("The facing unit's centre of gravity"));
    RequireNotNegative(unit.Weight(), Named("The facing unit's weight"));
    RequireNotNegative(unit.ShearCapacity(), Named("The facing unit's shear capacity"));
    RequireNotNegative(unit.MaxShearCapacity(), Named("The facing unit's maximum shear capacity"));
    RequireNotNegative(unit.ShearAngle(), Named("The facing unit's shear angle"));
    // tan 90° is finite in floating point: a face lying flat or leaning past
    // it would be analysed as a steep wall.
    const double batter = unit.Batter();
    RequireFiniteValue(batter, Named("The facing unit's batter"));
    if (!(std::fabs(batter) < 90))
        throw TKeltoException("The facing unit's batter of " + StationText(batter) +
                              "\xC2\xB0 is not between -90\xC2\xB0 and 90\xC2\xB0");

    const std::pair<const char*, const char*> uses[] = {
        {"REINFORCED", "reinforced"}, {"RETAINED", "retained"}, {"FOUNDATION", "foundation"}, {"BASE", "base"}};
    for (const auto& [use, name] : uses) {
        const TWallSoil& soil = RequireWallSoil(wall, use);
        const auto soilName = [name = name](const char* what) {
            return [name, what] { return std::string("The ") + name + " soil's " + what; };
        };
        RequireNotNegative(soil.FrictionAngle(), soilName("friction angle"));
        RequireNotNegative(soil.UnitWeight(), soilName("unit weight"));
        // A weightless soil makes every earth pressure vanish, and a friction
        // angle of 90° an infinite pullout capacity: each would pass a check
        // that has no demand or no limit left.
        if (!SoundSoilUnitWeight(soil.UnitWeight()))
            throw TKeltoException(soilName("unit weight")() + " is " + StationText(soil.UnitWeight()) +
                                  ": enter a Unit Weight greater than 0 on the Site Conditions page");
        if (!SoundFrictionAngle(soil.FrictionAngle()))
            throw TKeltoException(soilName("friction angle")() + " is " + std::to_string(soil.FrictionAngle()) +
                                  "\xC2\xB0: enter a Friction Angle from 0 to " + std::to_string(kMaxFrictionAngle) +
                                  " degrees on the Site Conditions page");
        RequireNotNegative(soil.Cohesion(), soilName("cohesion"));
        RequireNotNegative(soil.FrictionFactor(), soilName("friction factor"));
    }

    // A factor out of its range turns a demand to nothing or below it.
    for (const auto& wc : wall.WallCriterias()) {
        const TCriteria* cri = wc ? wc->Criteria().get() : nullptr;
        if (!cri) continue;
        if (auto refusal = StoredCriterionRefusal(*cri, wc->TestValue())) throw TKeltoException(std::move(*refusal));
    }

    // Loads push down on the backfill; a negative one would hold the wall up.
    // The traffic surcharge comes before the live load it makes, so that a
    // refusal names the field the user typed.
    RequireNotNegative(panel.DeadLoad(), Named("The dead load"));
    RequireNotNegative(panel.Heq(), Named("The equivalent traffic surcharge (Heq)"));
    RequireNotNegative(panel.LiveLoad(), Named("The live load"));
    RequireFiniteValue(panel.DeadOffset(), Named("The dead load offset"));
    RequireFiniteValue(panel.LiveOffset(), Named("The live load offset"));
    RequireFiniteValue(panel.UpperSlopeAngle(), Named("The upper slope angle"));
    RequireNotNegative(panel.UpperSlopeCrest(), Named("The upper slope crest"));
    // The embedment takes the lower base corner; a corner that is not a
    // number must not drop out of that comparison unseen.
    RequireFiniteValue(panel.BottomLeftBase(), Named("The panel's left base level"));
    RequireFiniteValue(panel.BottomRightBase(), Named("The panel's right base level"));
    RequireFiniteValue(panel.Hemb(), Named("The embedment"));
    RequireNotNegative(panel.ConcreteUnitWeight(), Named("The concrete unit weight"));
    if (panel.UseConcreteRein()) RequireNotNegative(panel.ConcreteDepth(), Named("The concrete depth"));
    RequireNotNegative(wall.BaseThickness(), Named("The base thickness"));
    RequireNotNegative(wall.SeismicPeakAccel(), Named("The seismic peak acceleration"));
    RequireNotNegative(wall.SeismicDeflectAmount(), Named("The seismic deflection"));

    const auto panelAt = [&panel] { return "The panel at " + StationText(panel.LeftSide()); };
    RequireFiniteValue(panel.Top(), Named("The panel top"));
    RequireFiniteValue(panel.Bottom(), Named("The panel bottom"));
    const double height = wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
    if (height < 0) throw TKeltoException(panelAt() + " has a negative height");
    if (height < kHeightTolerance) throw TKeltoException(panelAt() + " has no height");

    for (std::size_t n = 0; n < panel.Layers().size(); ++n) {
        TLayer& layer = *panel.Layers()[n];
        const auto layerName = [n](const char* what) {
            return [n, what] { return "Reinforcement layer " + std::to_string(n + 1) + "'s " + what; };
        };
        RequireNotNegative(layer.Width(), layerName("length"));
        RequireFiniteValue(layer.Elevation(), layerName("elevation"));
        const TWallReinforcement& wr = RequireWallReinforcement(panel, static_cast<int>(n));
        for (const auto& [v, what] : ProductValues(wr)) RequireNotNegative(v, layerName(what));
    }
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
