#pragma once
// Owns the reinforcement layout engines and hands out the one that serves a
// wall's facing unit.

#include <memory>

#include "engines/layout/reinforce_engine.h"

namespace kelto {

class TAnalysisEngineManager;
class TBlockReinforceEngine;
class TPanelReinforceEngine;
class TWireBagGabionReinforceEngine;
class TWall;

class TReinforceManager {
public:
    // access is asked for the current design-code engine at the start of
    // every public operation of the engines.
    explicit TReinforceManager(TAnalysisEngineAccess access);
    explicit TReinforceManager(TAnalysisEngineManager& engines);
    ~TReinforceManager();
    TReinforceManager(const TReinforceManager&) = delete;
    TReinforceManager& operator=(const TReinforceManager&) = delete;

    // The precast panel engine for unit type 1, the block engine for type 0
    // and for a wall without a facing unit (whose every operation then
    // refuses), the wire mesh, gabion and bag engine for every other type.
    TReinforceEngine& ReinforceEngine(const TWall& awall);

    TBlockReinforceEngine& BlockEngine() { return *FBlockEngine; }
    TPanelReinforceEngine& PanelEngine() { return *FPanelEngine; }
    TWireBagGabionReinforceEngine& WBGEngine() { return *FWBGEngine; }

private:
    std::unique_ptr<TBlockReinforceEngine> FBlockEngine;
    std::unique_ptr<TPanelReinforceEngine> FPanelEngine;
    std::unique_ptr<TWireBagGabionReinforceEngine> FWBGEngine;
};

} // namespace kelto
