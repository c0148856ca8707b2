#pragma once
// The stability searches the engine manager owns. The searches reach the
// current engine through the manager that owns them, so the manager is made
// here and handed to them once it exists.

#include <memory>
#include <string>
#include <string_view>

#include "analysis/analysis_engine_manager.h"
#include "domain/project/wall_limits.h"

namespace kelto {

class TBaseWall;
class TWallCriteria;
class TWallPanel;

// Refusals both searches make before anything changes, search naming the
// search in the message: a stored count outside its row of the table of
// ranges (key "search.wedges", ...; what names its owner, "the panel's"), a
// count below 1 or above max that has no row (a warning the user can act
// on) and a derived value that is not a finite number. The ranges of the
// stored inputs are the engines' one check (RequireSoundPanel).
void RequireSearchCount(const char* search, int value, std::string_view key, std::string_view what);
void RequireSearchCount(const char* search, int value, const char* name, int max);
void RequireSearchNumber(const char* search, double value, const std::string& name);

// The wall's "Stability" criterion named term of analysis type atype; raises
// "Unable to find criteria " + term when the wall has none. A conventional
// row falls back on the reinforced one only where the standard registers no
// conventional row of that term.
std::shared_ptr<TWallCriteria> RequireStabilityCriteria(const TBaseWall& wall, const char* term,
                                                        EAnalysisType atype = atReinforced);

// The analysis type a panel is judged under: reinforced with layers,
// conventional without.
EAnalysisType PanelAnalysisType(const TWallPanel& panel);

// Makes the searches without an owner; BindStabilitySearches gives them one.
TStabilitySearchFactory StabilitySearchFactory();

// Points the manager's searches back at it.
void BindStabilitySearches(TAnalysisEngineManager& manager);

// The manager with its engines and its searches, bound to it: what the
// program constructs.
std::unique_ptr<TAnalysisEngineManager> MakeEngineManager(const TEngineTable& table = ProductionEngineTable());

} // namespace kelto
