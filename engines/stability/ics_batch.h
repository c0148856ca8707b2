#pragma once
// The working state the compound-stability search keeps with its worker
// pool for batches of panels.

#include <vector>

#include "engines/stability/ics.h"
#include "engines/stability/ics_search.h"

namespace kelto {

struct TICS::TBatchWork {
    // Per worker: the panels it searches, the steps of others it helps with.
    std::vector<ics::TWork> Works;
    std::vector<ics::TSlices> HelperSlices;
};

} // namespace kelto
