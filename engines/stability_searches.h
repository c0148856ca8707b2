#pragma once
// The stability searches the engine manager owns. The searches reach the
// current engine through the manager that owns them, so the manager is made
// here and handed to them once it exists.

#include <memory>

#include "analysis/analysis_engine_manager.h"

namespace kelto {

// Makes the searches without an owner; BindStabilitySearches gives them one.
TStabilitySearchFactory StabilitySearchFactory();

// Points the manager's searches back at it.
void BindStabilitySearches(TAnalysisEngineManager& manager);

// The manager with its engines and its searches, bound to it: what the
// program constructs.
std::unique_ptr<TAnalysisEngineManager> MakeEngineManager(const TEngineTable& table = ProductionEngineTable());

} // namespace kelto
