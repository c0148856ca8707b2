#pragma once
// Panel Details: per chosen panel, cross-sections, factors of safety, detailed calculations
// and compound stability drawings (rsCrossDetail .. rsSeismicICS).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto::report {

class IReportContext;

void WritePanelDetails(IReportContext& rep);

} // namespace kelto::report
