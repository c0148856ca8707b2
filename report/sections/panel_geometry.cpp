/*
 * Writes the Panel Geometry section: a wall drawing, a markers table, panel extents and
 * measurements tables with wall totals, and a table of each panel's reinforcement layers.
 * WritePanelGeometry writes these parts. It returns before writing anything unless one of its four
 * options is chosen, then writes each part only when that part's own option is set. Every table
 * reuses the one table held by the report context: it is reset, filled, given its heading and
 * rendered at the current line, and the line then moves past it. SumPanels and PanelBaseVolume
 * work out the figures that the measurements tables print.
 */
#include "report/sections/panel_geometry.h"

#include <algorithm>
#include <cmath>

#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "report/drawing/panel_drawing.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

// Where the extents table's crest and load offsets are measured from: the
// point the cross-section starts the ground and the loads from.
const char* const kOffsetOrigin = "Crest and load offsets are measured from the back of the top facing unit.";
// A slope with no crest given runs on without end: its crest offset of 0
// would read as a slope that stops at the units.
const char* const kEndlessCrest = "Infinite";
const char* const kEndlessCrestNote = "An Infinite crest offset is a slope that runs on without a crest.";

// The negated test also counts a crest that is negative, or NaN (which fails every comparison), as
// no crest. For example, slope 26 with crest 0 is endless and prints "Infinite".
bool EndlessSlope(const TWallPanel& p) { return p.UpperSlopeAngle() > 0 && !(p.UpperSlopeCrest() > 0); }

std::string InBrackets(mcEnum kind) { return "[" + MeasureUnitLabel(kind, false) + "]"; }

// Unlike WriteTableHeading, this sets no style and reserves no room, so the heading can be left at
// a page foot.
void WriteSubheading(IReportContext& rep, const std::string& title, double x = 0) {
    rep.AddOutline(title, rep.Toc());
    rep.WriteText(title, 2, x, rep.Line());
    rep.AdvanceLine(1.5);
}

// A sub-heading over the table built in rep.Table(), moved with the table's
// titles and first row to the next page when they do not fit below it.
void WriteTableHeading(IReportContext& rep, const std::string& title) {
    rep.SetStyle(0);
    // The style is set first so that TextHeight measures style 0 text. The heading's 1.5 lines are
    // reserved on top of the table's titles and first row.
    KeepWithTable(rep, 1.5 * rep.Pdf().TextHeight());
    rep.AddOutline(title, rep.Toc());
    rep.WriteText(title, 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
}

void WriteMarkers(IReportContext& rep, const TWall& wall) {
    TPDFTable& tbl = rep.Table();
    ResetTable(tbl, 4, true);
    tbl.GetColumn(0).Assign("No.", 0.25, TAlignment::taCenter);
    tbl.GetColumn(1).Assign("Station", 0.75, TAlignment::taLeftJustify);
    tbl.GetColumn(2).Assign("Code", 0.5, TAlignment::taLeftJustify, 0.25);
    tbl.GetColumn(3).Assign("Note", 5.5, TAlignment::taLeftJustify);
    // Markers are numbered from 1 in the order the wall stores them.
    int number = 0;
    for (const auto& m : wall.Markers())
        tbl.AddRow({std::to_string(++number), Num(mcmeter, m->Origin()), m->Name(), m->Note()});
    // The heading is written after the rows are added, so that keeping it with the first row has a
    // row to measure.
    WriteTableHeading(rep, "Markers");
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(1.5);
}

void WriteExtents(IReportContext& rep, const TWall& wall) {
    const std::string len = InBrackets(mcmeter);
    TPDFTable& tbl = rep.Table();
    ResetTable(tbl, 11, true);
    tbl.GetColumn(0).Assign("Panel", 0.25, TAlignment::taCenter);
    // The crest and both load offsets side by side, counted from one point.
    const std::string titles[10] = {
        "Top|Elevation|" + len,    "Base|Elevation|" + len,        "Left Side|" + len,           "Right Side|" + len,
        "Width|in Blocks",         "Avg. Bottom|Elevation|" + len, "Slope|" + InBrackets(mcdeg), "Crest|Offset|" + len,
        "Dead Load|Offset|" + len, "Live Load|Offset|" + len};
    for (int c = 0; c < 10; ++c) tbl.GetColumn(c + 1).Assign(titles[c], 0.65, TAlignment::taRightJustify);
    // Width in Blocks is the panel width over the unit width, e.g. a 3.6 m panel of 0.45 m units
    // gives 8.
    const double unitWidth = wall.WallSRWUnit() ? wall.WallSRWUnit()->Width() : 0;
    int number = 0;
    // Set once any panel is endless, so the explaining note is printed a single time under the
    // table.
    bool endless = false;
    for (const auto& p : wall.WallPanels()) {
        endless = endless || EndlessSlope(*p);
        tbl.AddRow({std::to_string(++number), Num(mcmeter, p->Top()), Num(mcmeter, p->Bottom()),
                    Num(mcmeter, p->LeftSide()), Num(mcmeter, p->RightSide()), Num(p->Width() / unitWidth),
                    Num(mcmeter, p->BottomAverageBase()), Num(p->UpperSlopeAngle()),
                    EndlessSlope(*p) ? std::string(kEndlessCrest) : Num(mcmeter, p->UpperSlopeCrest()),
                    Num(mcmeter, p->DeadOffset()), Num(mcmeter, p->LiveOffset())});
    }
    WriteTableHeading(rep, "Panel Extents");
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(0.5);
    rep.WriteText(kOffsetOrigin, 0, 0.25, rep.Line());
    // The note appears only when some row printed "Infinite".
    if (endless) {
        rep.AdvanceLine(1);
        rep.WriteText(kEndlessCrestNote, 0, 0.25, rep.Line());
    }
    rep.AdvanceLine(1.5);
}

void WriteMeasurements(IReportContext& rep, const TWall& wall) {
    const std::string len = InBrackets(mcmeter);
    TPDFTable& tbl = rep.Table();
    ResetTable(tbl, 7, true);
    tbl.GetColumn(0).Assign("Panel", 0.25, TAlignment::taCenter);
    const std::string titles[6] = {"Height|" + len,
                                   "Width|" + len,
                                   "Face Area|" + InBrackets(mcsqm),
                                   "Avg. Embed.|" + len,
                                   "Infill Volume|" + InBrackets(mccumy),
                                   "Base Volume|" + InBrackets(mccumy)};
    for (int c = 0; c < 6; ++c) tbl.GetColumn(c + 1).Assign(titles[c], 1.0, TAlignment::taRightJustify);
    // Only the AS 4678 base takes the concrete behind the units; the stored
    // ConcreteDepth of a panel without concrete reinforcement is left alone
    // and read as 0.
    const bool as4678 = UsesAS4678Engine(rep);
    int number = 0;
    for (const auto& p : wall.WallPanels()) {
        // For example, AS 4678 with concrete depth 0.2 widens the base term by 0.2, while any
        // other engine passes 0 whatever the panel stores.
        const double concrete = as4678 ? EffectiveConcreteDepth(*p) : 0.0;
        tbl.AddRow({std::to_string(++number), Num(mcmeter, p->Height()), Num(mcmeter, p->Width()),
                    Num(mcsqm, p->Area()), Num(mcmeter, p->BottomAverageBase() - p->Bottom()), "",
                    Num(mccumy, PanelBaseVolume(wall, *p, concrete))});
    }
    WriteTableHeading(rep, "Panel Measurements");
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(1.5);

    const TPanelTotals t = SumPanels(wall);
    // The totals table has no titles and three columns: label, value and unit label.
    ResetTable(tbl, 3, false);
    tbl.GetColumn(0).Assign("", 2.0, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(2).Assign("", 0.25, TAlignment::taLeftJustify);
    const std::string m = MeasureUnitLabel(mcmeter, false);
    const std::string sq = MeasureUnitLabel(mcsqm, false);
    // This row prints the tallest single panel height, not a difference of elevations.
    tbl.AddRow({"Elevation Variance", Num(mcmeter, t.MaxHeight), m});
    tbl.AddRow({"Total Wall Length", Num(mcmeter, t.Length), m});
    tbl.AddRow({"Total Facing Area", Num(mcsqm, t.Area), sq});
    // Facing area is the total less coping, and exposed area is the total less embedded, both from
    // the same sums.
    tbl.AddRow({"Facing Area", Num(mcsqm, t.Area - t.CopingArea), sq});
    tbl.AddRow({"Coping Area", Num(mcsqm, t.CopingArea), sq});
    tbl.AddRow({"Exposed Area", Num(mcsqm, t.Area - t.EmbeddedArea), sq});
    tbl.AddRow({"Embedded Area", Num(mcsqm, t.EmbeddedArea), sq});
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(1.5);
}

void WriteReinforcementDetails(IReportContext& rep, const TWall& wall) {
    TPDFTable& tbl = rep.Table();
    ResetTable(tbl, 5, true);
    tbl.GetColumn(0).Assign("Panel", 0.5, TAlignment::taCenter);
    tbl.GetColumn(1).Assign("Course", 0.5, TAlignment::taCenter);
    tbl.GetColumn(2).Assign("Length|" + InBrackets(mcmeter), 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("Area|" + InBrackets(mcsqm), 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(4).Assign("Reinforcement", 4.0, TAlignment::taLeftJustify, 0.25);
    int number = 0;
    for (const auto& p : wall.WallPanels()) {
        // The panel count advances even for a panel with no layers, so numbers stay in step with
        // the extents table.
        ++number;
        bool first = true;
        for (const auto& layer : p->Layers()) {
            const TWallReinforcement* wr = layer->WallReinforcement();
            // The panel number shows only on a panel's first layer row, which groups its rows.
            // Area is layer width times panel width, e.g. 2.4 × 3.6 = 8.64 m². A layer without
            // reinforcement gets an empty last cell.
            tbl.AddRow({first ? std::to_string(number) : std::string(), std::to_string(layer->Course()),
                        Num(mcmeter, layer->Width()), Num(mcsqm, layer->Width() * p->Width()),
                        wr ? wr->Code() + " - " + wr->Name() : std::string()});
            first = false;
        }
    }
    WriteTableHeading(rep, "Reinforcement Details");
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
}

} // namespace

TPanelTotals SumPanels(const TWall& wall) {
    TPanelTotals t;
    // Without a facing unit the coping height is 0, so the coping area sums to 0.
    const double coping = wall.WallSRWUnit() ? wall.WallSRWUnit()->CopingHeight() : 0;
    for (const auto& p : wall.WallPanels()) {
        t.MaxHeight = std::max(t.MaxHeight, p->Height());
        t.Length += p->Width();
        t.Area += p->Area();
        t.CopingArea += p->Width() * coping;
        // fabs keeps the embedded area positive even where the average base lies below the bottom.
        // For example, 3.6 m wide and 0.6 m deep gives 2.16 m².
        t.EmbeddedArea += p->Width() * std::fabs(p->BottomAverageBase() - p->Bottom());
    }
    return t;
}

double PanelBaseVolume(const TWall& wall, const TWallPanel& panel, double concreteDepth) {
    // A wall with no facing unit drops the unit depth from the sum.
    const double depth = wall.WallSRWUnit() ? wall.WallSRWUnit()->Depth() : 0;
    return wall.BaseThickness() * panel.Width() * (2 * wall.BaseWidth() + depth + concreteDepth);
}

void WritePanelGeometry(IReportContext& rep) {
    // With none of the four options chosen, not even the section heading is written.
    if (!rep.ReportOptions().HasAny({rsPanelDetail, rsPanelDrawing, rsMarkers, rsGrids})) return;
    rep.Status("Generating Panel Geometry");
    BeginSection(rep, "Panel Geometry");
    TWall& wall = rep.Wall();

    if (rep.Has(rsPanelDrawing)) {
        WriteSubheading(rep, "Panel Drawing", 0.25);
        TPanelDrawing drawing;
        drawing.SetWall(&wall);
        // The wall is drawn with its slope and surcharges but no legend, placed across the page
        // width.
        drawing.IncludeSlope = true;
        drawing.IncludeSurcharge = true;
        drawing.IncludeLegend = false;
        PlaceWideDrawing(rep, drawing);
        rep.AdvanceLine(2);
    }
    // An empty marker list writes no heading and no table.
    if (rep.Has(rsMarkers) && !wall.Markers().empty()) WriteMarkers(rep, wall);
    // Both tables come from the one option, with extents first because the measurements follow
    // from the same panels.
    if (rep.Has(rsPanelDetail)) {
        WriteExtents(rep, wall);
        WriteMeasurements(rep, wall);
    }
    // The test is on the wall's reinforcement list, while the rows come from each panel's layers.
    if (rep.Has(rsGrids) && !wall.WallReinforcements().empty()) WriteReinforcementDetails(rep, wall);
}

} // namespace kelto::report
