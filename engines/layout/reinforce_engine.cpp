/*
 * Implements the layout rules the reinforcement engines share, and the generation transaction that
 * wraps their saves. An operation calls FetchEngine first and then binds wall and panel through
 * PreparePanel, because RequiredLength, PlaceLayers and the lengthening helpers read
 * AnalysisEngine, FWall and FPanel. RunLayoutLoop analyses the panel, copies each failure into a
 * TFailedResult and offers them to the engine's handlers in a fixed order. It saves the layers
 * after every pass until the panel passes, a handler stops it, or a layout state repeats.
 * Generations nest per thread through a thread-local pointer; the outermost records the panels and
 * rewrites them from memory when SQLite has lost the transaction.
 */
#include "engines/layout/reinforce_engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <set>
#include <utility>

#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "engines/engine_numerics.h"

namespace kelto {

namespace {

// A backstop only: the repeated-state test ends every real loop first.
constexpr int kMaxPasses = 10000;
// A rounded length this close below the raw one already covers it.
constexpr double kRoundingTolerance = 1e-5;

// The test value of the wall's reinforced criterion named term, or fallback when the engine finds
// no such criterion.
double CriterionOr(const TWall& wall, const char* term, double fallback) {
    auto cri = TAnalysisEngine::FindFactor(wall, atReinforced, "", term);
    return cri ? cri->TestValue() : fallback;
}

// Because the raw bytes are compared, 0.0 and -0.0 give different states.
void AppendNumber(std::string& s, double v) {
    // The exact bits: two states differ when any value differs.
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

} // namespace

namespace {

// The innermost open generation on this thread.
thread_local TGenerationTransaction* tGeneration = nullptr;

// Marks each child as not stored and modified, so the next Save inserts it again rather than
// updating a row that may be gone.
template <class List>
void MarkUnstored(List& list) {
    for (const auto& child : list) {
        child->SetInDB(false);
        child->SetModified(true);
    }
}

// The panel row and everything under it written from memory, after the
// database lost what the passes stored: rows the passes deleted came back
// with the loss, so the children's rows go first and every child is
// inserted again under its own identifier.
void StorePanelAfresh(TWallPanel& panel) {
    // Each panel is written in a transaction of its own, so one failed panel does not undo
    // another.
    TTransaction transaction(*IOMgr, TTransaction::Whole);
    panel.DeleteChildRows();
    // A panel row still in the database is marked modified so that Save writes it over.
    if (panel.InDB()) panel.SetModified(true);
    MarkUnstored(panel.Courses());
    MarkUnstored(panel.Layers());
    MarkUnstored(panel.SoilLayers());
    panel.Save();
    transaction.Commit();
}

} // namespace

// The previous innermost generation is kept in FOuter and restored by the destructor, so
// generations must end in the reverse order of opening. Without an IO manager FTransaction stays
// empty and Commit returns at once.
TGenerationTransaction::TGenerationTransaction() : FOuter(tGeneration) {
    if (IOMgr) FTransaction.emplace(*IOMgr);
    tGeneration = this;
}

// Walks FOuter up to the outermost generation, which is this one when none encloses it. A panel
// covered by several nested generations is recorded only once.
TGenerationTransaction::TGenerationTransaction(TWallPanel& panel) : TGenerationTransaction() {
    TGenerationTransaction* outermost = this;
    while (outermost->FOuter) outermost = outermost->FOuter;
    if (std::find(outermost->FPanels.begin(), outermost->FPanels.end(), &panel) == outermost->FPanels.end())
        outermost->FPanels.push_back(&panel);
}

// Commit failures are swallowed here, and the thread's innermost pointer is restored in every
// case.
TGenerationTransaction::~TGenerationTransaction() {
    try {
        Commit();
    } catch (...) {
    }
    tGeneration = FOuter;
}

void TGenerationTransaction::Commit() {
    // FDone makes Commit run once, so the destructor's call after an explicit Commit does nothing.
    if (!FTransaction || FDone) return;
    FDone = true;
    if (IOMgr->TransactionLost()) {
        // Nothing is left to commit; the rollback only restores the flags
        // of what the passes stored.
        FTransaction->Rollback();
        // Only the outermost rewrites panels, because nested generations record theirs in the
        // outermost's list.
        if (!FOuter) StoreCoveredPanels();
        return;
    }
    // A nested generation commits only its savepoint; the outermost still owns the transaction.
    if (FOuter) {
        FTransaction->Commit();
        return;
    }
    try {
        FTransaction->Commit();
    } catch (...) {
        // A failed outermost commit rolled everything back.
        StoreCoveredPanels();
    }
}

// Deleted panels are skipped. Every remaining panel is tried even after one fails, and the first
// failure is raised afterwards.
void TGenerationTransaction::StoreCoveredPanels() {
    std::exception_ptr first;
    for (TWallPanel* panel : FPanels) {
        if (panel->Deleted()) continue;
        try {
            StorePanelAfresh(*panel);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

std::string TooManyLayersMessage(std::size_t needed, const std::string& remedy) {
    return "A panel holds at most " + std::to_string(kMaxPanelLayers) +
           " reinforcement layers, and this would give it " + std::to_string(needed) + ". " + remedy;
}

TReinforceEngine::TReinforceEngine(TAnalysisEngineAccess access) : FAccess(std::move(access)) {}

TReinforceEngine::~TReinforceEngine() = default;

// The reference is kept in AnalysisEngine for the helpers; the access itself may raise when the
// standard has no engine.
TAnalysisEngine& TReinforceEngine::FetchEngine() {
    TAnalysisEngine& engine = FAccess();
    AnalysisEngine = &engine;
    return engine;
}

const TWallSRWUnit& TReinforceEngine::RequireUnit(const TWall* wall) {
    const TWallSRWUnit* unit = wall ? wall->WallSRWUnit() : nullptr;
    // The negated test also refuses a NaN height.
    if (!unit || !(unit->Height() > 0)) throw TKeltoWarning(NoSRWUnitSelectedMessage);
    return *unit;
}

// This base version ignores the edit lists and returns the current count of undeleted layers.
std::size_t TReinforceEngine::LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>&, const std::vector<int>&) {
    return LiveLayers(apnl);
}

std::size_t TReinforceEngine::LiveLayers(const TWallPanel& pnl) {
    return static_cast<std::size_t>(
        std::count_if(pnl.Layers().begin(), pnl.Layers().end(), [](const auto& layer) { return !layer->Deleted(); }));
}

void TReinforceEngine::RefuseLayersPast(std::size_t needed, const std::string& remedy) {
    // Exactly kMaxPanelLayers is allowed; only a larger count raises.
    if (needed > kMaxPanelLayers) throw TKeltoWarning(TooManyLayersMessage(needed, remedy));
}

void TReinforceEngine::PreparePanel(TWall& wall, TWallPanel& pnl) {
    FWall = &wall;
    FPanel = &pnl;
    AnalysisEngine->Initialize(pnl);
    AnalysisEngine->CalcBackSlope();
    AnalysisEngine->CalcKaRein();
}

double TReinforceEngine::CalcReinforcementLength(TWall& wall, TWallPanel& pnl, int course, bool minonly) {
    // The unit is checked before PreparePanel rebinds FWall and FPanel.
    TFloatingPointGuard guard;
    FetchEngine();
    RequireUnit(&wall);
    PreparePanel(wall, pnl);
    return RequiredLength(course, minonly);
}

void TReinforceEngine::GetReinforcements() {
    FReinlist.clear();
    std::vector<std::pair<double, TWallReinforcement*>> keyed;
    for (const auto& wr : FWall->WallReinforcements()) {
        if (wr->Deleted()) continue;
        keyed.emplace_back(AnalysisEngine->CalculateLTDS(*wr, false), wr.get());
    }
    // NaN after every number, and still a strict weak order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const bool an = std::isnan(a.first), bn = std::isnan(b.first);
        if (an || bn) return !an && bn;
        return a.first < b.first;
    });
    for (const auto& k : keyed) FReinlist.push_back(k.second);
}

int TReinforceEngine::ProductPosition(const TWallReinforcement* wr) const {
    auto it = std::find(FReinlist.begin(), FReinlist.end(), wr);
    return it == FReinlist.end() ? -1 : static_cast<int>(it - FReinlist.begin());
}

// Imperial exactly when one meter does not convert to 1.0 in display units.
bool TReinforceEngine::ImperialDisplay() { return ToDisplayUnits(mcmeter, 1.0) != 1.0; }

double TReinforceEngine::LengtheningStep() { return ImperialDisplay() ? FromDisplayUnits(mcmeter, 0.5) : 0.2; }

double TReinforceEngine::RequiredLength(int course, bool minonly) {
    const TWallSRWUnit& unit = RequireUnit(FWall);
    // The fallbacks are given in display units, so metres in metric display and feet in imperial
    // display.
    const double minLength = CriterionOr(*FWall, "L", FromDisplayUnits(mcmeter, 4.0));
    const double anchorage = CriterionOr(*FWall, "La", FromDisplayUnits(mcmeter, 1.0));
    const double ratio = CriterionOr(*FWall, "L/H Ratio", 0.6);

    const double psi = AnalysisEngine->CriticalFailurePlane(cfpInternal, *FPanel);
    const double e = FPanel->ElevationAt(course);
    const double h = FPanel->CourseHeight(course - 1);
    // Batter is in degrees; the trigonometry needs radians, as psi already is.
    const double beta = unit.Batter() * std::numbers::pi / 180.0;
    // Unit depth, plus e·tan(90° − psi), less the batter offset over the height above this course,
    // plus the anchorage length. The result is then raised to the minimum length and to panel
    // height × L/H ratio.
    double len = unit.Depth() + e * std::tan(std::numbers::pi / 2 - psi) - std::tan(beta) * (e - h) + anchorage;
    len = std::max(len, minLength);
    len = std::max(len, FPanel->Height() * ratio);

    double rounded;
    if (ImperialDisplay()) {
        // Rounds up to a quarter foot. For example, 7.6 ft truncates to 30 quarters, 7.5 ft, which
        // is below 7.6, so the result is 7.75 ft.
        double feet = Trunc(ToDisplayUnits(mcmeter, len) / 0.25) * 0.25;
        if (FromDisplayUnits(mcmeter, feet) < len - kRoundingTolerance) feet += 0.25;
        rounded = FromDisplayUnits(mcmeter, feet);
    } else {
        // Rounds up to 0.05 m. For example, 2.43 truncates to 2.40 and becomes 2.45. A raw
        // 2.4499999 also truncates to 2.40 and becomes 2.45, because the tolerance only excuses
        // values within 1e-5.
        rounded = Trunc(len / 0.05) * 0.05;
        if (rounded < len - kRoundingTolerance) rounded += 0.05;
    }
    if (minonly) return rounded;

    if (AnalysisEngine->UniformReinforcement()) return std::max(rounded, FPanel->LongestLayerWidth());
    // Without uniform reinforcement, the layer is at least as long as every layer on a lower
    // course.
    for (const auto& layer : FPanel->Layers())
        if (layer->Course() < course) rounded = std::max(rounded, layer->Width());
    return rounded;
}

void TReinforceEngine::PlaceLayers(const std::vector<TPlannedLayer>& plan) {
    FPanel->ClearLayers();
    for (const TPlannedLayer& planned : plan) {
        TLayer* layer = FPanel->AddLayer();
        layer->SetCourse(planned.Course);
        layer->SetElevation(planned.Elevation);
        // Every planned layer takes the first product of FReinlist, so GetReinforcements must have
        // filled it; front() on an empty list is undefined.
        layer->SetWallReinforcement(FReinlist.front());
        layer->SetWidth(RequiredLength(planned.Course, true));
    }
}

bool TReinforceEngine::LengthenAll() {
    TLayerList& layers = FPanel->Layers();
    if (layers.empty()) return false;
    TLayer& bottom = *layers[0];
    // Lengthening is allowed while the bottom layer is shorter than 2H, so it may pass 2H by less
    // than one step. With H = 5 and step 0.2, 9.8 becomes 10.0, and the next call returns false.
    if (!(2 * FPanel->Height() > bottom.Width())) return false;
    bottom.SetWidth(bottom.Width() + LengtheningStep());
    for (const auto& layer : layers)
        if (layer->Width() < bottom.Width()) layer->SetWidth(bottom.Width());
    return true;
}

bool TReinforceEngine::LengthenLayer(int index) {
    TLayer& layer = *FPanel->Layers()[static_cast<std::size_t>(index)];
    if (!(2 * FPanel->Height() > layer.Width())) return false;
    layer.SetWidth(layer.Width() + LengtheningStep());
    const bool uniform = AnalysisEngine->UniformReinforcement();
    for (const auto& other : FPanel->Layers()) {
        // With uniform reinforcement every layer takes this width; otherwise only shorter layers
        // on higher courses are raised.
        if (uniform || (other->Course() > layer.Course() && other->Width() < layer.Width()))
            other->SetWidth(layer.Width());
    }
    return true;
}

void TReinforceEngine::CleanUpWidths() {
    TLayerList& layers = FPanel->Layers();
    if (AnalysisEngine->UniformReinforcement()) {
        const double longest = FPanel->LongestLayerWidth();
        for (const auto& layer : layers) layer->SetWidth(longest);
        return;
    }
    // One forward pass suffices because each layer compares with its already raised predecessor.
    // For example, 3, 2, 4, 1 becomes 3, 3, 4, 4.
    for (std::size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->Width() < layers[i - 1]->Width()) layers[i]->SetWidth(layers[i - 1]->Width());
}

std::vector<TFailedResult> TReinforceEngine::ClassifyFailures() const {
    std::vector<TFailedResult> out;
    for (const auto& r : FPanel->AnalysisResults()) {
        if (r->Pass()) continue;
        TFailedResult f;
        f.Seismic = r->Seismic();
        f.LayerNumber = r->LayerNumber();
        f.CourseNumber = r->CourseNumber();
        f.Empirical = AnalysisEngine->IsEmpirical(*r);
        f.CrestToppling = AnalysisEngine->IsCrestToppling(*r);
        f.External = AnalysisEngine->IsExternal(*r);
        f.Internal = AnalysisEngine->IsInternal(*r);
        f.InternalSliding = AnalysisEngine->IsInternalSliding(*r);
        f.Pullout = AnalysisEngine->IsPullout(*r);
        f.GeoInternal = AnalysisEngine->IsGeoInternal(*r);
        f.ConnectionStrength = AnalysisEngine->IsConnectionStrength(*r);
        f.TensileOverstress = AnalysisEngine->IsTensileOverstress(*r);
        out.push_back(f);
    }
    return out;
}

// The key covers the stop flag, the concrete depth, each course's panel type (NUL-terminated),
// then after '|' each layer's course, stored elevation, width and product identity by pointer.
std::string TReinforceEngine::LayoutState(bool stop) {
    std::string s;
    s.push_back(stop ? '1' : '0');
    AppendNumber(s, FPanel->ConcreteDepth());
    for (const auto& course : FPanel->Courses()) {
        s.append(course->PanelType());
        s.push_back('\0');
    }
    s.push_back('|');
    for (const auto& layer : FPanel->Layers()) {
        AppendNumber(s, static_cast<double>(layer->Course()));
        AppendNumber(s, layer->StoredElevation());
        AppendNumber(s, layer->Width());
        const TWallReinforcement* wr = layer->WallReinforcement();
        s.append(reinterpret_cast<const char*>(&wr), sizeof wr);
    }
    return s;
}

TReinforceEngine::TLoopEnd TReinforceEngine::RunLayoutLoop(int bias) {
    bool stop = false;
    std::set<std::string> seen;
    for (int pass = 0;; ++pass) {
        // A pass from a state seen before would repeat the same passes for ever.
        if (pass >= kMaxPasses || !seen.insert(LayoutState(stop)).second) return TLoopEnd::Repeated;

        // Results are cleared so that the classification sees only this pass's analysis.
        FPanel->ClearAnalysisResults();
        FPanel->ClearStabilityResults();
        AnalysisEngine->AnalyzeReinforced(*FPanel);
        SortResults();
        // Read before the handlers change the layers; a stop set in the same pass still ends the
        // loop as Stopped.
        const bool passed = FPanel->Status() == PanelPass;
        const std::vector<TFailedResult> failed = ClassifyFailures();

        auto select = [&](auto pred, bool seismic) {
            std::vector<TFailedResult> out;
            for (const TFailedResult& f : failed)
                if (pred(f) && f.Seismic == seismic) out.push_back(f);
            return out;
        };
        bool fixed = false;

        // An empirical failure sets stop, which skips the crest-toppling handler and the seismic
        // external remedy; later steps are gated only by fixed.
        if (std::any_of(failed.begin(), failed.end(), [](const TFailedResult& f) { return f.Empirical; })) stop = true;

        if (!stop) {
            auto crest =
                std::find_if(failed.begin(), failed.end(), [](const TFailedResult& f) { return f.CrestToppling; });
            // Only the first crest-toppling failure is handled; a false return stops the loop.
            if (crest != failed.end()) stop = !HandleCrestToppling(*crest);
        }

        // LengthenAll runs once for each external failure of the kind, so two failures lengthen
        // twice in one pass; stop follows whether any call so far succeeded.
        auto lengthenAll = [&](bool seismic) {
            for (const TFailedResult& f : select([](const TFailedResult& r) { return r.External; }, seismic)) {
                (void)f;
                fixed = LengthenAll() || fixed;
                stop = !fixed;
            }
        };
        if (!stop) lengthenAll(true);
        if (!fixed) lengthenAll(false);

        auto pullout = [&](bool seismic) {
            for (const TFailedResult& f : select([](const TFailedResult& r) { return r.Pullout; }, seismic)) {
                fixed = FixLayerFailure(f, bias) || fixed;
                stop = !fixed;
            }
        };
        if (!fixed) pullout(true);
        if (!fixed) pullout(false);

        // Only the last internal-sliding failure of the kind, in SortResults order, goes to the
        // handler.
        auto sliding = [&](bool seismic) {
            auto list = select([](const TFailedResult& r) { return r.InternalSliding; }, seismic);
            if (list.empty()) return;
            fixed = FixLayerFailure(list.back(), bias);
            stop = !fixed;
        };
        if (!fixed) sliding(true);
        if (!fixed) sliding(false);

        // Seismic failures come before static ones, and connection comes before tensile. Once
        // fixed is set, the rest is skipped, and a category with handled false leaves both flags
        // alone.
        auto perKind = [&](auto pred, auto handler) {
            for (bool seismic : {true, false}) {
                if (fixed) return;
                bool handled = false;
                const bool ok = (this->*handler)(select(pred, seismic), bias, handled);
                if (handled) {
                    fixed = ok;
                    stop = !ok;
                }
            }
        };
        perKind([](const TFailedResult& r) { return r.ConnectionStrength; }, &TReinforceEngine::HandleConnection);
        perKind([](const TFailedResult& r) { return r.TensileOverstress; }, &TReinforceEngine::HandleTensile);

        AfterPass();
        // The layers are saved after every pass, before the loop decides whether to end.
        FPanel->SaveLayers();
        if (stop) return TLoopEnd::Stopped;
        if (passed) return TLoopEnd::Passed;
    }
}

} // namespace kelto
