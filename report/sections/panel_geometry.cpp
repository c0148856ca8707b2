#include "report/sections/panel_geometry.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WritePanelGeometry(TPDFReport& rep) { (void)rep; }

}  // namespace kelto::report
