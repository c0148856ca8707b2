#pragma once
// The project materials summary (rsProjectSummaryReport): facing units,
// volumes and reinforcement areas of every wall of the active revision,
// written from y 0 of the current page; and the course count per facing
// panel type that the project summary prints.

namespace kelto::report {

class IReportContext;

void WriteMaterialsSummary(IReportContext& rep);
// Fills rep.SRWPanelDict() for rep.Wall(): every panel type of the facing
// unit (in its order) with the number of courses of that type. Raises
// TKeltoException for a course of an unknown type or two types of one name.
void CountPanelTypes(IReportContext& rep);

} // namespace kelto::report
