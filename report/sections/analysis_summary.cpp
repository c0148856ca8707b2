#include "report/sections/analysis_summary.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WriteAnalysisSummary(TPDFReport& rep) { (void)rep; }

}  // namespace kelto::report
