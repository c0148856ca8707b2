/*
 * Implements the checks both stability searches make before they run, the stability-criterion
 * lookup with its fallback, and the building of the engine manager. The factory makes the ICS and
 * GS searches with no owner. MakeEngineManager passes the factory to the manager's constructor and
 * then binds each search back to that manager, so binding can only follow construction.
 */
#include "engines/stability/stability_searches.h"

#include <cmath>

#include "analysis/analysis_engine.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/support/missing_criterion.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "engines/stability/gs.h"
#include "engines/stability/ics.h"

namespace kelto {

void RequireSearchCount(const char* search, int value, std::string_view key, std::string_view what) {
    const TInputRange& row = InputRange(key);
    if (row.Holds(value)) return;
    // A count inside its row returns at once; otherwise the row's stored refusal text is prefixed
    // with the search's name.
    throw TInputRefused(std::string(search) + ": " + *StoredInputRefusal(row, value, what));
}

void RequireSearchCount(const char* search, int value, const char* name, int max) {
    // Counts with no row are held to 1..max, as warnings: value 0 with max 50 raises "…must be at
    // least 1".
    if (value < 1) throw TKeltoWarning(std::string(search) + ": " + name + " must be at least 1");
    if (value > max) throw TKeltoWarning(std::string(search) + ": " + name + " must be at most " + std::to_string(max));
}

void RequireSearchNumber(const char* search, double value, const std::string& name) {
    // NaN and both infinities are refused alike.
    if (!std::isfinite(value)) throw TInputRefused(std::string(search) + ": " + name + " is not a number");
}

std::shared_ptr<TWallCriteria> RequireStabilityCriteria(const TBaseWall& wall, const char* term, EAnalysisType atype) {
    auto crit = TAnalysisEngine::FindFactor(wall, atype, "Stability", term);
    // Only a conventional lookup that found nothing retries under the reinforced type; a
    // reinforced miss throws at once.
    if (!crit && atype == atConventional) crit = TAnalysisEngine::FindFactor(wall, atReinforced, "Stability", term);
    if (!crit) throw TMissingCriterion(term);
    return crit;
}

EAnalysisType PanelAnalysisType(const TWallPanel& panel) {
    return panel.Layers().empty() ? atConventional : atReinforced;
}

TStabilitySearchFactory StabilitySearchFactory() {
    return [] {
        TStabilitySearches searches;
        searches.ICS = TICSHandle(new TICS(), [](TICS* p) { delete p; });
        searches.GS = TGSHandle(new TGS(), [](TGS* p) { delete p; });
        return searches;
    };
}

void BindStabilitySearches(TAnalysisEngineManager& manager) {
    // A manager without either search skips that binding.
    if (TICS* ics = manager.ICS()) ics->SetOwner(&manager);
    if (TGS* gs = manager.GS()) gs->SetOwner(&manager);
}

std::unique_ptr<TAnalysisEngineManager> MakeEngineManager(const TEngineTable& table) {
    auto manager = std::make_unique<TAnalysisEngineManager>(table, StabilitySearchFactory());
    BindStabilitySearches(*manager);
    return manager;
}

} // namespace kelto
