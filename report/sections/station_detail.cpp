/*
 * Writes the Station Detail section. When rsStationDrawing is chosen, it places a stations-only
 * face drawing. When rsStationDetail is chosen, it writes a table of every station and then a
 * three-row summary of wall length and height range taken from SummariseStations. Both tables use
 * the report's single table object, which is reset and refilled each time. The crest and toe
 * column pairs appear only when the wall uses those inputs.
 */
#include "report/sections/station_detail.h"

#include <algorithm>

#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "report/drawing/panel_drawing.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

TStationSummary SummariseStations(const TWall& wall) {
    TStationSummary s;
    const auto& stations = wall.Stations();
    // A single station spans no length; a negative "length" helps nobody.
    if (stations.size() > 1) s.WallLength = stations.Last()->Origin() - stations.First()->Origin();
    for (const auto& st : stations) {
        const double h = st->Top() - st->Bottom();
        // A station of no height (the wall's start or end) does not count as
        // the lowest: the next station's height takes its place.
        if (s.MinHeight == 0)
            s.MinHeight = h;
        else
            s.MinHeight = std::min(s.MinHeight, h);
        s.MaxHeight = std::max(s.MaxHeight, h);
    }
    return s;
}

void WriteStationDetail(IReportContext& rep) {
    // With neither option chosen, nothing is written, not even the section's page.
    if (!rep.ReportOptions().HasAny({rsStationDetail, rsStationDrawing})) return;
    rep.Status("Generating Station Detail");
    BeginSection(rep, "Station Detail");
    TWall& wall = rep.Wall();

    if (rep.Has(rsStationDrawing)) {
        TPanelDrawing drawing;
        drawing.SetWall(&wall);
        drawing.IncludeLegend = false;
        drawing.StationsOnly = true;
        PlaceWideDrawing(rep, drawing);
        rep.AdvanceLine(1);
        rep.WriteText("Note: Station Layout is the face view of the wall, looking at it from left to right", 0, 0,
                      rep.Line());
        rep.AdvanceLine(1.5);
    }
    // A report with the drawing only stops after the note.
    if (!rep.Has(rsStationDetail)) return;

    rep.AdvanceLine(1.5);

    const bool crest = wall.UseStationCrestInput();
    const bool toe = wall.UseStationToeInput();
    TPDFTable& tbl = rep.Table();
    // Example: with both crest and toe on there are 5 + 2 + 2 = 9 columns; col follows the same
    // order as the row's pushes below.
    ResetTable(tbl, 5 + (crest ? 2 : 0) + (toe ? 2 : 0), true);
    tbl.GetColumn(0).Assign("No.", 0.25, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Station", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(2).Assign("Top", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("Bottom", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(4).Assign("Height", 0.75, TAlignment::taRightJustify);
    int col = 5;
    if (crest) {
        tbl.GetColumn(col++).Assign("Crest|Elevation", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(col++).Assign("Crest|Offset", 0.75, TAlignment::taRightJustify);
    }
    if (toe) {
        tbl.GetColumn(col++).Assign("Toe|Elevation", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(col++).Assign("Toe|Offset", 0.75, TAlignment::taRightJustify);
    }
    int number = 0;
    for (const auto& st : wall.Stations()) {
        // Numbering starts at 1 in the wall's station order; every length goes through Num in
        // metre measure, so it prints in display units.
        std::vector<std::string> row{std::to_string(++number), Num(mcmeter, st->Origin()), Num(mcmeter, st->Top()),
                                     Num(mcmeter, st->Bottom()), Num(mcmeter, st->Top() - st->Bottom())};
        if (crest) {
            row.push_back(Num(mcmeter, st->CrestElev()));
            row.push_back(Num(mcmeter, st->CrestOfs()));
        }
        if (toe) {
            row.push_back(Num(mcmeter, st->ToeElev()));
            row.push_back(Num(mcmeter, st->ToeOfs()));
        }
        tbl.AddRow(row);
    }
    // The heading goes with the table's titles and first row.
    rep.SetStyle(0);
    // 1.5 text heights cover the heading and the advance written right after it.
    KeepWithTable(rep, 1.5 * rep.Pdf().TextHeight());
    // The heading nests under the section's own outline entry, which BeginSection kept.
    rep.AddOutline("Station Layout", rep.Toc());
    rep.WriteText("Station Layout", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    // Render returns the line below the table, and that becomes the current line.
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(2);

    const TStationSummary s = SummariseStations(wall);
    const std::string unit = MeasureUnitLabel(mcmeter, false);
    tbl.ClearData();
    // The same table object is reused for the summary, without titles, after the station rows are
    // cleared.
    tbl.SetShowTitles(false);
    tbl.SetColumnCount(3);
    tbl.GetColumn(0).Assign("", 1.5, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(2).Assign("", 0.25, TAlignment::taLeftJustify);
    tbl.AddRow({"Station Wall Length", Num(mcmeter, s.WallLength), unit});
    tbl.AddRow({"Minimum Height", Num(mcmeter, s.MinHeight), unit});
    tbl.AddRow({"Maximum Height", Num(mcmeter, s.MaxHeight), unit});
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
}

} // namespace kelto::report
