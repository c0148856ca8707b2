#pragma once
// The first two sections after the title page: Project Information (the
// project's identity, comments, revision note and the facing unit) and
// Project Summary (panel overview, geogroups, quantities, tallest panel).

namespace kelto::report {

class IReportContext;

// rsProjectInfo, rsProjectComments, rsRevisionComments.
void WriteProjectInformation(IReportContext& rep);
// Any of rsTallestPanel, rsPanelOverview, rsQuantities.
void WriteProjectSummary(IReportContext& rep);

} // namespace kelto::report
