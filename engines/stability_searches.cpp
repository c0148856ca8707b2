#include "engines/stability_searches.h"

#include "engines/ics.h"

namespace kelto {

TStabilitySearchFactory StabilitySearchFactory() {
    return [] {
        TStabilitySearches searches;
        searches.ICS = TICSHandle(new TICS(), [](TICS* p) { delete p; });
        // The global search is not available yet: the manager holds none.
        searches.GS = TGSHandle(nullptr, [](TGS*) {});
        return searches;
    };
}

void BindStabilitySearches(TAnalysisEngineManager& manager) {
    if (TICS* ics = manager.ICS()) ics->SetOwner(&manager);
}

std::unique_ptr<TAnalysisEngineManager> MakeEngineManager(const TEngineTable& table) {
    auto manager = std::make_unique<TAnalysisEngineManager>(table, StabilitySearchFactory());
    BindStabilitySearches(*manager);
    return manager;
}

} // namespace kelto
