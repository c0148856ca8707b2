#pragma once
// Builds the shipped database from the source folder with the program's own
// start-up sequence, checks it, and proves that a later start changes
// nothing in it.

#include <ostream>
#include <string>

#include "analysis/analysis_engine_manager.h"

namespace kelto::seed {

// Writes output only when every step and check has passed; otherwise the
// messages go to err, output does not exist afterwards and the result is
// false. Notes (rows left for standards that have no engine yet) go to out.
// engines stands in for the program's engine table in tests.
bool BuildSeedDatabase(const std::string& sourcesFolder, const std::string& output, std::ostream& out,
                       std::ostream& err, const TEngineTable& engines = ProductionEngineTable());

} // namespace kelto::seed
