/*
 * Owns one layout engine per facing kind, all reaching the analysis engine through the same
 * access, and hands each wall the engine that its facing unit type selects.
 */
#include "engines/layout/reinforce_manager.h"

#include <utility>

#include "analysis/analysis_engine_manager.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/block_reinforce_engine.h"
#include "engines/layout/panel_reinforce_engine.h"
#include "engines/layout/wire_bag_gabion_reinforce_engine.h"

namespace kelto {

// The block and panel engines get copies of access and only the last initializer moves it; members
// are built in declaration order, so reordering the fields would hand a moved-from access to an
// engine.
TReinforceManager::TReinforceManager(TAnalysisEngineAccess access)
    : FBlockEngine(std::make_unique<TBlockReinforceEngine>(access)),
      FPanelEngine(std::make_unique<TPanelReinforceEngine>(access)),
      FWBGEngine(std::make_unique<TWireBagGabionReinforceEngine>(std::move(access))) {}

// The lambda holds engines by reference, so engines must stay alive while the engines built here
// can call it; each call fetches AnalysisEngine() anew.
TReinforceManager::TReinforceManager(TAnalysisEngineManager& engines)
    : TReinforceManager([&engines]() -> TAnalysisEngine& { return engines.AnalysisEngine(); }) {}

TReinforceManager::~TReinforceManager() = default;

TReinforceEngine& TReinforceManager::ReinforceEngine(const TWall& awall) {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit || unit->UnitType() == utBlock) return *FBlockEngine;
    if (unit->UnitType() == utPanel) return *FPanelEngine;
    return *FWBGEngine;
}

} // namespace kelto
