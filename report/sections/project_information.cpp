#include "report/sections/project_information.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/catalogue/standard.h"
#include "domain/logging/user_folders.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/whole_count.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/sections/materials_summary.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {
// Strips leading and trailing whitespace by a round trip through QString, so Qt decides what
// counts as whitespace.
std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
} // namespace

void WriteProjectInformation(IReportContext& rep) {
    rep.Status("Generating Project Information");
    rep.SetLine(0);
    TProject& project = rep.Project();
    TWall& wall = rep.Wall();
    const TRevision* revision = wall.Revision();

    if (rep.Has(rsProjectInfo)) {
        rep.AddOutline("Project Information", -1);
        rep.WriteText("Project Information", 1, 0, rep.Line());
        rep.AdvanceLine(3);
        // Writes the label in style 3 at x 0 and the value in body style at x 0.75 on the same
        // line. Callers advance 1.5 lines between rows.
        auto row = [&](const char* label, const std::string& value) {
            rep.WriteText(label, 3, 0, rep.Line());
            rep.WriteText(value, 0, 0.75, rep.Line());
        };
        row("Client", project.Client());
        rep.AdvanceLine(1.5);
        row("Name", project.Name());
        // A second label/value pair on the same row, at x 5.75 and 6.5.
        rep.WriteText("Number", 3, 5.75, rep.Line());
        rep.WriteText(std::to_string(project.Number()), 0, 6.5, rep.Line());
        rep.AdvanceLine(1.5);
        row("Site", project.Site());
        rep.WriteText("Designer", 3, 5.75, rep.Line());
        rep.WriteText(project.Designer(), 0, 6.5, rep.Line());
        rep.AdvanceLine(1.5);
        // Without a revision, the Revision, Created and Modified values are written as empty
        // strings.
        row("Revision", revision ? std::to_string(revision->Revision()) : std::string());
        rep.WriteText("Created", 3, 2, rep.Line());
        rep.WriteText(revision ? rep.ShortDate(revision->CreateDate()) : std::string(), 0, 2.75, rep.Line());
        rep.WriteText("Modified", 3, 5.75, rep.Line());
        rep.WriteText(revision ? rep.ShortDate(revision->ModifyDate()) : std::string(), 0, 6.5, rep.Line());
        rep.AdvanceLine(1.5);
        row("Standard", project.Standard() ? project.Standard()->Description() : std::string());
        rep.AdvanceLine(2);
    }

    // remaining is the height WriteParagraph leaves below its text. PHeight() - remaining turns it
    // back into the y just under the paragraph.
    bool paragraph = false;
    double remaining = 0;
    // With only rsRevisionComments chosen, text stays empty and no Comments label is written.
    // WriteParagraph still runs, so remaining is set for the revision block to position itself
    // from.
    if (rep.Has(rsProjectComments) || rep.Has(rsRevisionComments)) {
        std::string text;
        if (rep.Has(rsProjectComments)) {
            rep.WriteText("Comments", 3, 0, rep.Line());
            text = Trimmed(project.Comments());
        }
        rep.SetStyle(0);
        remaining = rep.Pdf().WriteParagraph(text, rep.Line(), 0.75);
        paragraph = true;
    }
    if (rep.Has(rsRevisionComments)) {
        rep.SetLine(rep.PHeight() - remaining);
        rep.AdvanceLine(1);
        rep.WriteText("Revision", 3, 0, rep.Line());
        rep.AdvanceLine(1);
        rep.WriteText("Note", 3, 0, rep.Line());
        rep.SetStyle(0);
        // Starts one text height below the line, so the note sits under the Note label rather than
        // beside it.
        remaining = rep.Pdf().WriteParagraph(Trimmed(revision ? revision->Note() : std::string()),
                                             rep.Line() + rep.Pdf().TextHeight(), 0.75);
    }
    // The next text goes below the comments, also when no facing unit
    // block follows and the next section starts on this line's page.
    if (paragraph) rep.SetLine(rep.PHeight() - remaining);
    // The facing unit block goes two lines below the comments, or below the project rows when no
    // comments were written.
    if (rep.Has(rsProjectInfo)) {
        rep.AdvanceLine(2);
        rep.WriteText("Selected Facing Unit", 2, 0, rep.Line());
        rep.AdvanceLine(1.5);
        const TWallSRWUnit* unit = wall.WallSRWUnit();
        rep.WriteText(unit ? unit->Name() : std::string(), 0, 0.25, rep.Line());
        rep.WriteText("Licensor: " + (unit ? unit->Supplier() : std::string()), 0, 2.5, rep.Line());
        rep.AdvanceLine(1);
    }
}

namespace {

// "%n %s": two decimals with separators, a blank and the unit of the kind.
std::string WithUnit(mcEnum kind, double value) {
    return FormatMeasure(kind, 2, true, value) + " " + MeasureUnitLabel(kind, false);
}
// Whole number with separators and no unit label.
std::string Count(double value) { return FormatMeasure(mcnop, 0, true, value); }

// A table of a bold label column and a right-aligned value column.
void LabelValueTable(TPDFTable& tbl, double labelWidth, double lead, double valueWidth) {
    ResetTable(tbl, 2, false);
    tbl.GetColumn(0).Assign("", labelWidth, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("", valueWidth, TAlignment::taRightJustify, lead);
}

// A sub-heading (style 2, with its outline entry) over the table built in
// rep.Table(), moved with the table's first row to the next page when they do
// not fit below it.
void TableHeading(IReportContext& rep, const char* title) {
    // Style 0 is set first so that TextHeight measures the body font. The 1.5 heights reserved
    // match the heading's advance below.
    rep.SetStyle(0);
    KeepWithTable(rep, 1.5 * rep.Pdf().TextHeight());
    rep.AddOutline(title, rep.Toc());
    rep.WriteText(title, 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
}

// Renders at x on the current line, then moves the line to the y that Render returns, i.e. under
// the table.
void RenderTable(IReportContext& rep, double x) {
    rep.SetStyle(0);
    rep.SetLine(rep.Table().Render(rep.Pdf(), x, rep.Line()));
}

// Distance the chimney drain stops below the top of a panel. A fixed
// 1 ft (0.3048 m) in both display systems, so that a volume never depends
// on the units it is shown in.
constexpr double ChimneyClearance = 0.3048;

// Sums over all panels of the wall. tallestNumber is the tallest panel's 1-based position and
// stays 0 when it is not found in the list.
struct TSummaryTotals {
    const TWallPanel* tallest = nullptr;
    int tallestNumber = 0;
    double length = 0;
    double embedded = 0;
    double faceDrain = 0;
    double fabric = 0;
    double blanket = 0;
    double chimney = 0;
    double retained = 0;
    double infill = 0;
    double concrete = 0;
    double copingLength = 0;
    double baseSoil = 0;
};

// One pass over the panels in wall order. Everything except the blanket clamp, coping length and
// base soil is accumulated per panel.
TSummaryTotals SumPanels(const TWall& wall, const TWallSRWUnit& unit) {
    // Factor from degrees to radians for the cut angle.
    constexpr double rad = 3.14159265358979323846 / 180.0;
    TSummaryTotals t;
    t.tallest = wall.TallestPanel();
    const double D = unit.Depth();
    int number = 0;
    const TWallPanel* previous = nullptr;
    double copingExtra = 0;
    for (const auto& pp : wall.WallPanels()) {
        const TWallPanel& p = *pp;
        ++number;
        if (&p == t.tallest) t.tallestNumber = number;
        const double H = p.Height();
        const double W = p.Width();
        const double depth = EffectiveConcreteDepth(p);
        // Height of the embedded part that the face drain leaves out. It is zero when the blanket
        // sits at the base.
        const double c = wall.BlanketAtBase() ? 0.0 : p.BottomAverageBase() - p.Bottom();
        const bool layers = !p.Layers().empty();
        t.length += W;
        // Embedded area is the width times the absolute gap between BottomAverageBase and Bottom.
        t.embedded += W * std::fabs(p.BottomAverageBase() - p.Bottom());
        // Face drain volume of the panels without concrete reinforcement. For example, thickness
        // 0.3, W 2, H 3, cap 0.2 and c 0.1 give 0.3×2×2.7 = 1.62.
        if (!p.UseConcreteRein()) t.faceDrain += wall.FaceThickness() * W * (H - wall.FaceCapDepth() - c);
        if (wall.UseFilterFabric()) {
            // Concrete-reinforced panels take the footprint W×(D+depth), other panels their face
            // area. Each layer then adds a lap strip on both sides: 3 layers, W 2 and lap 0.5 add
            // 3×2×0.5×2 = 6.
            t.fabric += p.UseConcreteRein() ? W * (D + depth) : p.Area();
            if (layers) t.fabric += static_cast<double>(p.Layers().size()) * W * wall.FilterFabricLapWidth() * 2;
        }
        if (layers) {
            // Blanket beyond the unit depth, less the strips where the face and chimney drains
            // cross it. A panel can contribute a negative amount, and only the total is clamped at
            // zero afterwards.
            t.blanket += wall.BlanketThickness() * W * (p.LongestLayerWidth() - D);
            if (wall.UseFaceDrain()) t.blanket -= W * wall.FaceThickness() * wall.BlanketThickness();
            if (wall.UseChimneyDrain()) t.blanket -= W * wall.ChimneyThickness() * wall.BlanketThickness();
            // The chimney height is the panel height less the clearance, capped at the chimney top
            // above the panel bottom and floored at 0. With H 3 and the top 2 above the bottom,
            // the result is min(2.6952, 2) = 2.
            t.chimney += W * wall.ChimneyThickness() *
                         std::max(std::min(H - ChimneyClearance, wall.ChimneyTopElevation() - p.Bottom()), 0.0);
        }
        // Wedge of retained soil: the triangle H × H·tan(90°−cut)/2 times the width. A cut of 45°
        // with H 2 and W 1 gives 2.
        if (wall.CutAngle() > 0) t.retained += W * H * (H * std::tan((90.0 - wall.CutAngle()) * rad)) / 2;
        t.infill += p.InfillVolume();
        if (p.UseConcreteRein()) t.concrete += depth * W * H;
        // With overlapping coping, each change of top between neighbouring panels adds half a unit
        // width to the coping length.
        if (wall.OverlapCoping() && previous && previous->Top() != p.Top()) copingExtra += unit.Width() / 2;
        previous = &p;
    }
    if (t.blanket < 0) t.blanket = 0;
    t.copingLength = t.length + copingExtra;
    // Base soil is thickness × (two base widths plus the unit depth) × wall length.
    t.baseSoil = wall.BaseThickness() * (2 * wall.BaseWidth() + D) * t.length;
    return t;
}

void WritePanelOverview(IReportContext& rep, const TWall& wall, const TWallSRWUnit& unit, const TSummaryTotals& t) {
    TPDFTable& tbl = rep.Table();
    LabelValueTable(tbl, 1.5, 0, 1.0);
    const double area = wall.WallArea();
    const double coping = unit.CopingHeight();
    // 48 bytes hold the label together with any int value.
    char tallest[48];
    std::snprintf(tallest, sizeof tallest, "Tallest Panel (%d):", t.tallestNumber);
    tbl.AddRow({"Total Panels", std::to_string(wall.WallPanels().size())});
    tbl.AddRow({"Total Wall Area", WithUnit(mcsqm, area)});
    tbl.AddRow({tallest, WithUnit(mcmeter, t.tallest ? t.tallest->Height() : 0.0)});
    tbl.AddRow({"Total Wall Length", WithUnit(mcmeter, t.length)});
    // Coping area uses the coping length including the step extras. Facing area subtracts coping
    // over the plain length.
    tbl.AddRow({"Coping Area", WithUnit(mcsqm, coping * t.copingLength)});
    tbl.AddRow({"Facing Area", WithUnit(mcsqm, area - coping * t.length)});
    // Exposed area is the wall area less the embedded strip.
    tbl.AddRow({"Exposed Area", WithUnit(mcsqm, area - t.embedded)});
    tbl.AddRow({"Embedded Area", WithUnit(mcsqm, t.embedded)});
    TableHeading(rep, "Panel Overview");
    RenderTable(rep, 0.25);
    rep.AdvanceLine(1.5);
}

// Returns before touching the shared table when the wall reports no geogroups.
void WriteGeogroups(IReportContext& rep, const TWall& wall) {
    TPDFTable& tbl = rep.Table();
    std::vector<TGridGroupItem> groups;
    wall.ReportGridGroups(groups);
    if (groups.empty()) return;
    ResetTable(tbl, 3, true);
    tbl.GetColumn(0).Assign("Geogroup", 0.5, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("Layer", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(2).Assign("Length (" + MeasureUnitLabel(mcmeter, false) + ")", 1.0, TAlignment::taRightJustify);
    int group = -1;
    for (const TGridGroupItem& g : groups) {
        std::string letter;
        // The letter is written only on a group's first row, with group 1 shown as 'A', 2 as 'B',
        // and so on.
        if (g.Group != group) letter = std::string(1, static_cast<char>(64 + g.Group));
        group = g.Group;
        // Layer 0 is tested first, so it shows "All" even when Count is 0. A layer equal to Count
        // shows "Lower", any other its number.
        const std::string layer = g.Layer == 0 ? "All" : g.Layer == g.Count ? "Lower" : std::to_string(g.Layer);
        tbl.AddRow({letter, layer, FormatMeasure(mcmeter, 2, true, g.Width)});
    }
    TableHeading(rep, "Geogroups");
    RenderTable(rep, 0.25);
    rep.AdvanceLine(1.5);
}

// The label, in style 5 at x 0.25, shares the first text line. Each line advances one, and a blank
// line follows the note.
void WriteNote(IReportContext& rep, const char* label, std::initializer_list<const char*> lines) {
    rep.WriteText(label, 5, 0.25, rep.Line());
    for (const char* text : lines) {
        rep.WriteText(text, 5, 0.75, rep.Line());
        rep.AdvanceLine(1);
    }
    rep.AdvanceLine(1);
}

void WriteQuantities(IReportContext& rep, const TWall& wall, const TWallSRWUnit& unit, const TSummaryTotals& t) {
    TPDFTable& tbl = rep.Table();
    LabelValueTable(tbl, 1.5, 0, 1.0);

    const double h = unit.Height();
    const double u1 = unit.Width();
    const double u2 = unit.Width2();
    const double u3 = unit.Width3();
    // Units with a short height are counted course by course. Otherwise the count is estimated
    // from the facing area and the mix ratios.
    if (unit.ShortHeight() > 0) {
        double full = 0, shortUnits = 0, foundation = 0, lockbar = 0;
        for (const auto& pp : wall.WallPanels()) {
            const TWallPanel& p = *pp;
            for (const auto& course : p.Courses()) {
                // Units per course is the panel width over the unit width, kept fractional:
                // 3.0/0.45 = 6.67. Only the totals are rounded, when formatted.
                const double n = p.Width() / u1;
                // Heights come from the unit; a stored round trip may leave
                // the last bit, so equality allows a micrometre.
                if (std::fabs(course->Height() - h) < 1e-6)
                    full += n;
                else if (course->Course() == 1)
                    foundation += n;
                else
                    shortUnits += n;
            }
            // Lockbar runs the full panel width at each layer.
            lockbar += p.Width() * static_cast<double>(p.Layers().size());
        }
        tbl.AddRow({"Facing Full Units", Count(full)});
        tbl.AddRow({"Facing Short Units", Count(shortUnits)});
        tbl.AddRow({"Facing Foundation Units", Count(foundation)});
        tbl.AddRow({"Lockbar", FormatMeasure(mcmeter, 0, true, lockbar) + " " + MeasureUnitLabel(mcmeter, false)});
    } else {
        // B is the face area of one mix set, each size's width × height × ratio. F is the wall
        // area less the coping strip.
        const double r1 = unit.WidthRatio(), r2 = unit.Width2Ratio(), r3 = unit.Width3Ratio();
        double B = u1 * h * r1;
        if (u2 > 0) B += u2 * h * r2;
        if (u3 > 0) B += u3 * h * r3;
        double F = wall.WallArea() - unit.CopingHeight() * wall.WallWidth();
        double count1 = 0;
        // A base course of full-width units is taken out of F and counted separately, rounded up.
        if (unit.FullWidthOnBase()) {
            F -= wall.WallWidth() * h;
            count1 = CeilCount(wall.WallWidth() / u1);
        }
        // Each size needs ceil(ratio × F / B) units. For example, u1 0.45, h 0.2, r1 1 and F 18
        // give B 0.09 and 200 units.
        count1 += CeilCount(r1 * F / B);
        std::string text = Count(count1);
        if (u2 > 0) text += ", " + Count(CeilCount(r2 * F / B));
        if (u3 > 0) text += ", " + Count(CeilCount(r3 * F / B));
        tbl.AddRow({"Facing Units \u2020", text});
    }
    tbl.AddRow({"Coping Length", WithUnit(mcmeter, t.copingLength) + " "});
    tbl.AddRow({"Base soil volume", WithUnit(mccumy, t.baseSoil)});
    tbl.AddRow({"Infill soil volume \u2021", WithUnit(mccumy, t.infill)});
    // The retained row appears only with a cut angle, matching its § note below.
    if (wall.CutAngle() > 0) tbl.AddRow({"Retained soil volume \u00a7", WithUnit(mccumy, t.retained)});
    if (wall.IncludeDrainage()) {
        if (wall.UseFaceDrain()) tbl.AddRow({"Face Drain", WithUnit(mccumy, t.faceDrain)});
        if (wall.UseBlanketDrain()) tbl.AddRow({"Blanket Drain", WithUnit(mccumy, t.blanket)});
        if (wall.UseChimneyDrain()) tbl.AddRow({"Chimney Drain", WithUnit(mccumy, t.chimney)});
    }
    if (unit.HollowCorePercent() > 0) {
        double stone = 0, concrete = 0;
        for (const auto& pp : wall.WallPanels()) {
            // Block volume per panel is the depth times the face area below the coping. Its hollow
            // share counts as concrete in concrete-reinforced panels and as stone otherwise.
            const double v = unit.Depth() * (pp->Area() - pp->Width() * unit.CopingHeight());
            (pp->UseConcreteRein() ? concrete : stone) += v;
        }
        const double f = unit.HollowCorePercent() / 100;
        tbl.AddRow({"Drainage stone within block", WithUnit(mccumy, f * stone)});
        tbl.AddRow({"Concrete fill within block", WithUnit(mccumy, f * concrete)});
    }
    TableHeading(rep, "Quantities");
    RenderTable(rep, 0.25);

    // The rows below come from rep.SRWPanelDict() as it stands after CountPanelTypes(rep).
    CountPanelTypes(rep);
    if (!rep.SRWPanelDict().empty()) {
        rep.AdvanceLine(1);
        // The shared table is rebuilt with a narrower label column for the type list.
        LabelValueTable(tbl, 0.5, 1.0, 0.5);
        for (const auto& [type, courses] : rep.SRWPanelDict()) tbl.AddRow({type, std::to_string(courses)});
        // One text height is reserved so the "Panel Types" label moves with the table's first row.
        KeepWithTable(rep, rep.Pdf().TextHeight());
        rep.WriteText("Panel Types", 4, 0.25, rep.Line());
        rep.AdvanceLine(1);
        RenderTable(rep, 0.5);
    }

    const auto& reins = wall.WallReinforcements();
    if (!reins.empty() || t.concrete > 0) {
        rep.AdvanceLine(1);
        // One zeroed slot per wall reinforcement, in the wall's order. Each panel's
        // ReinforcementAreas is given the vector in turn, and index i matches reins[i] in the rows
        // below.
        std::vector<double> areas(reins.size(), 0.0);
        for (const auto& pp : wall.WallPanels()) pp->ReinforcementAreas(areas, false);
        LabelValueTable(tbl, 0.5, 1.0, 1.0);
        // Reinforcement names are shown in plain weight, unlike the other label columns.
        tbl.GetColumn(0).Bold = false;
        for (std::size_t i = 0; i < reins.size(); ++i)
            tbl.AddRow({reins[i]->Code() + " - " + reins[i]->Name(), WithUnit(mcsqmy, areas[i])});
        if (t.concrete > 0) tbl.AddRow({"Concrete fill", WithUnit(mccumy, t.concrete)});
        if (t.fabric > 0) tbl.AddRow({"Filter Fabric \u00b6", WithUnit(mcsqmy, t.fabric)});
        KeepWithTable(rep, rep.Pdf().TextHeight());
        rep.WriteText("Reinforcement", 4, 0.25, rep.Line());
        rep.AdvanceLine(1);
        RenderTable(rep, 0.5);
    }

    rep.AdvanceLine(1.5);
    rep.AdvanceLine(1);
    // The first three notes are always written. The § and ¶ notes appear only when the rows they
    // explain were added.
    WriteNote(rep, "Note \u2020:",
              {"Total Facing Unit quantity is based on using full-sized units only on bottom course and an even mix ",
               "of defined facing sizes, as identified elsewhere in this report, on remaining courses of each panel.",
               "The use of corners, tapered or cut units is not reflected in this quantity."});
    WriteNote(rep, "Note \u2021:",
              {"Infill values are calculated based on the average geogrid length in each panel. They do not account",
               "for anything beyond the reinforced zone (end of the geogrids). Actual infill values may be "
               "significantly higher."});
    WriteNote(rep, "Note \u0394:",
              {"Face drain values do not include the drainage stone within block.  Drainage stone within block",
               "is calculated based on the percentage hollow core of the wall unit selected.  If the percentage",
               "hollow core is not defined then the drainage stone within block will not be calculated."});
    if (wall.CutAngle() > 0)
        WriteNote(rep, "Note \u00a7:",
                  {"Retained soil values are calculated based on the the entered Cut Angle. ",
                   "Actual retained soil values may be significantly higher."});
    if (t.fabric > 0)
        WriteNote(rep, "Note \u00b6:",
                  {"For geogrid reinforced or gravity walls, the filter fabric quantity is based on the total facing "
                   "area",
                   "plus the user defined overlap length at each layer of reinforcement to calculate the area between "
                   "the",
                   "face drain and reinforced infill soil.",
                   "For quarrimesh walls, the filter fabric quantity is based on the Wall System Depth footprint to",
                   "calculate the area on top of the structural backfill."});
}

void WriteTallestPanel(IReportContext& rep, const TSummaryTotals& t) {
    rep.AdvanceLine(2);
    // The drawing band is 3 inches high, so a new page begins when less than that is left below
    // the line.
    if (rep.PHeight() - 3 < rep.Line()) rep.StartPage();
    rep.AddOutline("Tallest Panel", rep.Toc());
    rep.WriteText("Tallest Panel", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    if (t.tallest) {
        TCrossSectionDrawing drawing(&rep.Manager());
        drawing.IncludeLegend = false;
        drawing.FitLabels = true;
        // SetPanel takes a non-const panel, while the totals keep a const pointer.
        drawing.SetPanel(const_cast<TWallPanel*>(t.tallest));
        const QImage image =
            RenderDrawing(drawing, TVirtualFit::fitHeight, static_cast<int>(rep.PWidth() * 96), 288, ProgramFolder());
        rep.Pdf().DrawImageInRect({0, rep.Line(), rep.PWidth(), 3}, image);
    }
    // The line moves past the 3-inch band even without a tallest panel, so the following spacing
    // stays the same.
    rep.SetLine(rep.Line() + 3);
    rep.AdvanceLine(1);
}

} // namespace

// Returns without writing anything when none of the three summary options is set.
void WriteProjectSummary(IReportContext& rep) {
    if (!rep.ReportOptions().HasAny({rsTallestPanel, rsPanelOverview, rsQuantities})) return;
    rep.Status("Generating Project Summary");
    BeginSectionPage(rep);
    rep.AddTocOutline("Project Summary", -1);
    rep.WriteText("Project Summary", 1, 0, 0);
    rep.AdvanceLine(2);

    const TWall& wall = rep.Wall();
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    // Raises after the section page and heading have been started.
    if (!unit) throw TKeltoException("The wall has no facing unit");
    const TSummaryTotals totals = SumPanels(wall, *unit);
    // Only the quantities part checks its own option. The overview, geogroups and tallest panel
    // are written whenever the section runs.
    WritePanelOverview(rep, wall, *unit, totals);
    WriteGeogroups(rep, wall);
    if (rep.Has(rsQuantities)) WriteQuantities(rep, wall, *unit, totals);
    WriteTallestPanel(rep, totals);
}

} // namespace kelto::report
