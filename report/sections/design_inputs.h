#pragma once
// Project Design Inputs: standards and factors of safety, the facing unit, soil conditions and
// reinforcement (rsStandardInfo, rsSRWInfo, rsSoilInfo, rsGridInfo).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto {
class TWallSRWUnit;
}

namespace kelto::report {

class IReportContext;

void WriteProjectDesignInputs(IReportContext& rep);

// Horizontal setback of one course: Tan(Batter) x Height (metres).
double FacingSetback(const TWallSRWUnit& unit);

} // namespace kelto::report
