#include "report/sections/panel_summary.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WritePanelSummary(TPDFReport& rep, TWallPanel& panel, int number) {
    (void)rep;
    (void)panel;
    (void)number;
}

}  // namespace kelto::report
