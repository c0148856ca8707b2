#pragma once
// Panel Geometry: panelization details and drawing, markers and reinforcement details
// (rsPanelDetail, rsPanelDrawing, rsMarkers, rsGrids).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto::report {

class TPDFReport;

void WritePanelGeometry(TPDFReport& rep);

}  // namespace kelto::report
