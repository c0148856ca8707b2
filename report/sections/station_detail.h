#pragma once
// Station Detail: the station table and drawing (rsStationDetail, rsStationDrawing).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto::report {

class TPDFReport;

void WriteStationDetail(TPDFReport& rep);

}  // namespace kelto::report
