#pragma once
// Analysis Summary: the factors of safety of every panel (rsSafetyFactorSummary).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto::report {

class IReportContext;

void WriteAnalysisSummary(IReportContext& rep);

} // namespace kelto::report
