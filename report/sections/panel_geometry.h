#pragma once
// Panel Geometry: panelization details and drawing, markers and reinforcement details
// (rsPanelDetail, rsPanelDrawing, rsMarkers, rsGrids).
// Each section tests its own options and writes nothing when none is chosen.

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::report {

class IReportContext;

void WritePanelGeometry(IReportContext& rep);

// The totals under the panel measurements (metres, square metres).
struct TPanelTotals {
    double MaxHeight = 0;
    double Length = 0;
    double Area = 0;
    double CopingArea = 0;
    double EmbeddedArea = 0;
};
TPanelTotals SumPanels(const TWall& wall);

// Base volume of a panel (cubic metres): BaseThickness x Width x
// (2 BaseWidth + unit depth + concreteDepth).
double PanelBaseVolume(const TWall& wall, const TWallPanel& panel, double concreteDepth);

} // namespace kelto::report
