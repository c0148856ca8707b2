#include "report/sections/panel_details.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WritePanelDetails(TPDFReport& rep) { (void)rep; }

}  // namespace kelto::report
