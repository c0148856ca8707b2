#include "report/sections/station_detail.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WriteStationDetail(TPDFReport& rep) { (void)rep; }

}  // namespace kelto::report
