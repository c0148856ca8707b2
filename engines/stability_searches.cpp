/*
 * Makes the analysis engine manager with its two stability searches, then gives each search the
 * manager's address. MakeEngineManager runs these steps in order, because the manager must exist
 * before a search can point back at it.
 */
#include "engines/stability_searches.h"

#include "engines/gs.h"
#include "engines/ics.h"

namespace kelto {

TStabilitySearchFactory StabilitySearchFactory() {
    return [] {
        TStabilitySearches searches;
        searches.ICS = TICSHandle(new TICS(), [](TICS* p) { delete p; });
        searches.GS = TGSHandle(new TGS(), [](TGS* p) { delete p; });
        return searches;
    };
}

void BindStabilitySearches(TAnalysisEngineManager& manager) {
    // Either search may be absent. Only the ones the manager returns get an owner.
    if (TICS* ics = manager.ICS()) ics->SetOwner(&manager);
    if (TGS* gs = manager.GS()) gs->SetOwner(&manager);
}

std::unique_ptr<TAnalysisEngineManager> MakeEngineManager(const TEngineTable& table) {
    auto manager = std::make_unique<TAnalysisEngineManager>(table, StabilitySearchFactory());
    BindStabilitySearches(*manager);
    return manager;
}

} // namespace kelto
