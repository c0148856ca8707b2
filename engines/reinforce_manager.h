#pragma once
// Owns the reinforcement layout engines and hands out the one that serves a
// wall's facing unit.

#include <memory>

#include "engines/reinforce_engine.h"

namespace kelto {

class TAnalysisEngineManager;
class TBlockReinforceEngine;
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

    // The block engine for unit type 0 and for a wall without a usable
    // facing unit (whose every operation then refuses). The precast panel
    // engine (type 1) and the wire mesh, gabion and bag engine (every other
    // type) are not built yet: asking for them raises TKeltoException.
    TReinforceEngine& ReinforceEngine(const TWall& awall);

    TBlockReinforceEngine& BlockEngine() { return *FBlockEngine; }

private:
    std::unique_ptr<TBlockReinforceEngine> FBlockEngine;
};

} // namespace kelto
