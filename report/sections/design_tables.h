#pragma once
// The design tables the design inputs and the per-panel summary share:
// minimum factors with the load, resistance and design factors, the
// reinforcement products with their connection properties, and the soils.
// Each writes from rep.Line() and leaves rep.Line() below what it wrote.

#include "domain/catalogue/criteria.h"

namespace kelto {
class TWallPanel;
}

namespace kelto::report {

class IReportContext;

// Without a panel: the wall's conventional and reinforced minimums (static,
// then seismic when the wall includes seismic), its load and resistance
// factors and its design factors. With a panel: only the minimums and the
// factors of analysis type at (factors of atCommon too), no seismic
// minimums and no design factors.
void WriteStandardFactors(IReportContext& rep, const TWallPanel* panel = nullptr, EAnalysisType at = atConventional);

// Without a panel every wall reinforcement; with one the distinct products
// of its layers, in layer order. The LTDS is the current engine's.
void WriteReinforcementTable(IReportContext& rep, const TWallPanel* panel = nullptr);

// The wall's zone soils; under the AS 4678 engine with the reduction
// factor of each soil's class and the factored angle; under BS 8006 with
// the infill's cohesion, the undrained cohesion of infill and foundation
// and, below the table, whether the short-term checks are made. Raises
// TKeltoException for a soil class outside 0..3.
void WriteSoilTable(IReportContext& rep);

// Whether the soil table has more than its six common columns.
bool SoilTableIsWide(IReportContext& rep);

} // namespace kelto::report
