#pragma once
// Project Design Inputs: standards and factors of safety, the facing unit, soil conditions and
// reinforcement (rsStandardInfo, rsSRWInfo, rsSoilInfo, rsGridInfo).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto::report {

class TPDFReport;

void WriteProjectDesignInputs(TPDFReport& rep);

}  // namespace kelto::report
