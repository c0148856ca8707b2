#pragma once
// Station Detail: the station table and drawing (rsStationDetail, rsStationDrawing).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto {
class TWall;
}

namespace kelto::report {

class IReportContext;

void WriteStationDetail(IReportContext& rep);

// The length and height range the station table closes with (metres).
struct TStationSummary {
    double WallLength = 0;
    double MinHeight = 0;
    double MaxHeight = 0;
};
TStationSummary SummariseStations(const TWall& wall);

} // namespace kelto::report
