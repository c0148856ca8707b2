#pragma once
// The per-panel summary page of one chosen panel (rsPanelSummaryReport):
// written on the current page from line 0; the writer begins the pages
// between panels.

#include "domain/catalogue/criteria.h"

namespace kelto {
class TWallPanel;
}

namespace kelto::report {

class IReportContext;

// number: the panel's 1-based number in its wall.
void WritePanelSummary(IReportContext& rep, TWallPanel& panel, int number);

// What the summary reports a panel as: Quarrimesh with concrete
// reinforcement, reinforced with layers, conventional otherwise.
EAnalysisType SummaryAnalysisType(const TWallPanel& panel);

} // namespace kelto::report
