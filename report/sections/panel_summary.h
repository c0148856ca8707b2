#pragma once
// The per-panel summary page of one chosen panel (rsPanelSummaryReport):
// written on the current page from line 0; the writer begins the pages
// between panels.

namespace kelto {
class TWallPanel;
}

namespace kelto::report {

class TPDFReport;

// number: the panel's 1-based number in its wall.
void WritePanelSummary(TPDFReport& rep, TWallPanel& panel, int number);

}  // namespace kelto::report
