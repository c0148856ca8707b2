/*
 * Writes the materials summary: a header of project and revision details, the notes that the
 * quantity columns refer to, then tables of facing units, fill volumes and reinforcement areas.
 * WriteMaterialsSummary keeps only the active revision's walls that have a facing unit and at
 * least one panel. It first ORs their features into TFlags, so the optional columns are the same
 * for every row. Each table calls SetWall for each wall before reading it, and TWallScope puts the
 * reported wall back when the summary ends, even if an exception ends it. CountPanelTypes
 * separately stores in the report how many courses use each of the unit's panel types.
 */
#include "report/sections/materials_summary.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/course.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/whole_count.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

// Converts degrees to radians for std::tan.
constexpr double rad = 3.14159265358979323846 / 180.0;

// Distance the chimney drain stops below the top of a panel: 1 ft in both
// display systems, so that a volume never depends on how it is shown.
constexpr double ChimneyClearance = 0.3048;

// QString::trimmed removes leading and trailing whitespace, so comments of only blanks count as
// empty.
std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
// Whole formats with no decimals and Two with two; Bracketed gives the unit label in square
// brackets for a column title.
std::string Whole(mcEnum kind, double v) { return FormatMeasure(kind, 0, true, v); }
std::string Two(mcEnum kind, double v) { return FormatMeasure(kind, 2, true, v); }
std::string Bracketed(mcEnum kind) { return "[" + MeasureUnitLabel(kind, false) + "]"; }

// Points the report at each wall in turn and back at the reported one.
class TWallScope {
public:
    // The reported wall is captured at construction, before any table calls SetWall. The
    // destructor restores it, and copying is deleted so it is restored only once.
    explicit TWallScope(IReportContext& rep) : FRep(rep), FWall(rep.Wall()) {}
    ~TWallScope() { FRep.SetWall(FWall); }
    TWallScope(const TWallScope&) = delete;
    TWallScope& operator=(const TWallScope&) = delete;

private:
    IReportContext& FRep;
    TWall& FWall;
};

void RenderAt(IReportContext& rep, double x) {
    rep.SetStyle(0);
    rep.SetLine(rep.Table().Render(rep.Pdf(), x, rep.Line()));
}

void WriteHeader(IReportContext& rep) {
    TProject& project = rep.Project();
    const TRevision* revision = rep.Wall().Revision();
    rep.SetLine(0);
    auto label = [&](const char* text, double x) { rep.WriteText(text, 3, x, rep.Line()); };
    auto value = [&](const std::string& text, double x) { rep.WriteText(text, 0, x, rep.Line()); };
    label("Client", 0);
    value(project.Client(), 0.75);
    rep.AdvanceLine(1.5);
    label("Name", 0);
    value(project.Name(), 0.75);
    label("Number", 5.75);
    value(std::to_string(project.Number()), 6.5);
    // Two advances in a row leave an empty row between the project number and the site.
    rep.AdvanceLine(1.5);
    rep.AdvanceLine(1.5);
    label("Site", 0);
    value(project.Site(), 0.75);
    label("Designer", 4);
    value(project.Designer(), 4.75);
    rep.AdvanceLine(1.5);
    label("Revision", 0);
    // Without a revision, the revision and both dates are written as empty values.
    value(revision ? std::to_string(revision->Revision()) : std::string(), 0.75);
    label("Created", 2);
    value(revision ? rep.ShortDate(revision->CreateDate()) : std::string(), 2.75);
    label("Modified", 4);
    value(revision ? rep.ShortDate(revision->ModifyDate()) : std::string(), 4.75);
    rep.AdvanceLine(1.5);
    label("Standard", 0);
    value(project.Standard() ? project.Standard()->Description() : std::string(), 0.75);
    rep.AdvanceLine(1.5);

    const std::string comments = Trimmed(project.Comments());
    // With empty comments only the label is skipped; the paragraph is still written with empty
    // text.
    if (!comments.empty()) {
        label("Comments", 0);
        rep.AdvanceLine(1);
    }
    rep.SetStyle(0);
    // WriteParagraph's result is subtracted from PHeight to give the line below the paragraph.
    rep.SetLine(rep.PHeight() - rep.Pdf().WriteParagraph(comments, rep.Line(), 0.25));
    rep.AdvanceLine(1);
}

void WriteNotes(IReportContext& rep) {
    const TWall& wall = rep.Wall();
    // Each note writes its marker at x 0 on the line of its first text. Each text is then written
    // at x 0.5 and followed by its own advance, so an advance of 2 leaves a blank line after it.
    auto note = [&](const char* marker, std::initializer_list<std::pair<const char*, double>> lines) {
        rep.WriteText(marker, 5, 0, rep.Line());
        for (const auto& [text, advance] : lines) {
            rep.WriteText(text, 5, 0.5, rep.Line());
            rep.AdvanceLine(advance);
        }
    };
    note("Note \u2020:",
         {{"Total Facing Unit quantity is based on using full-sized units only on bottom course and an even mix ", 1},
          {"of defined facing sizes, as identified elsewhere in this report, on remaining courses of each panel.", 1},
          {"The use of corners, tapered or cut units is not reflected in this quantity.", 2}});
    note("Note \u2021:",
         {{"Infill values are calculated based on the average geogrid length in each panel. They do not account", 1},
          {"for anything beyond the reinforced zone (end of the geogrids). Actual infill values may be significantly "
           "higher.",
           2}});
    note("Note \u0394:",
         {{"Face drain values do not include the drainage stone within block.  Drainage stone within block", 1},
          {"is calculated based on the percentage hollow core of the wall unit selected.  If the percentage", 2},
          {"hollow core is not defined then the drainage stone within block will not be calculated.", 2}});
    // The cut angle and filter fabric notes appear only for the reported wall's own settings.
    if (wall.CutAngle() > 0)
        note("Note \u00a7:", {{"Retained soil values are calculated based on the the entered Cut Angle. ", 1},
                              {"Actual retained soil values may be significantly higher.", 2}});
    if (wall.UseFilterFabric())
        note("Note \u00b6:",
             {{"For geogrid reinforced or gravity walls, the filter fabric quantity is based on the total facing area",
               1},
              {"plus the user defined overlap length at each layer of reinforcement to calculate the area between the",
               1},
              {"face drain and reinforced infill soil.", 1}});
}

// Each flag is true when any listed wall has the feature, and chooses optional columns and text in
// the tables.
struct TFlags {
    bool width2 = false, width3 = false, shortUnits = false, concrete = false, cut = false, fabric = false;
};

void WriteFacingTable(IReportContext& rep, const std::vector<TWall*>& walls, const TFlags& flags) {
    TPDFTable& tbl = rep.Table();
    const std::string area = "Facing and|Cap " + Bracketed(mcsqm);
    // Eight columns when any unit has a short height, five otherwise.
    ResetTable(tbl, flags.shortUnits ? 8 : 5);
    tbl.GetColumn(0).Assign("Wall", 1.25, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Facing", 1.25, TAlignment::taLeftJustify);
    tbl.GetColumn(2).Assign("Panel|Length", 0.75, TAlignment::taRightJustify);
    if (flags.shortUnits) {
        tbl.GetColumn(3).Assign("Full|Units", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(4).Assign("Short|Units", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(5).Assign("Foundation|Units", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(6).Assign(area, 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(7).Assign("", 0.75, TAlignment::taRightJustify);
    } else {
        tbl.GetColumn(3).Assign("Facing|Units", 1.5, TAlignment::taRightJustify);
        tbl.GetColumn(4).Assign(area, 0.75, TAlignment::taRightJustify);
    }

    double width = 0, wallArea = 0, facing = 0, extra = 0, full = 0, shortUnits = 0, foundation = 0;
    for (TWall* wall : walls) {
        rep.SetWall(*wall);
        const TWallSRWUnit& unit = *wall->WallSRWUnit();
        const double H = unit.Height();
        const double W = unit.Width();
        // M is the face area of one course-high set of the unit's widths: H × W plus H × Width2
        // and H × Width3 when they are set.
        double M = H * W;
        if (unit.Width2() > 0) M += H * unit.Width2();
        if (unit.Width3() > 0) M += H * unit.Width3();
        // B counts bottom-course units of width W along the wall.
        const double B = CeilCount(wall->WallWidth() / W);
        // R is the face left after the coping strip and the bottom course. With a wall 9 wide and
        // 18 in area, coping 0.1 and H 0.2, R = 18 − 0.9 − 1.8 = 15.3. With W 0.45 and M 0.09, R/M
        // is 170 before CeilCount.
        const double R = wall->WallArea() - wall->WallWidth() * unit.CopingHeight() - wall->WallWidth() * H;
        const double K = CeilCount(R / M);
        const double F = B + K;
        // X is the number of sets K when the unit has a second or third width, and 0 otherwise.
        const double X = unit.Width2() > 0 || unit.Width3() > 0 ? K : 0;
        width += wall->WallWidth();
        wallArea += wall->WallArea();
        facing += F;
        extra += X;
        const std::string length = Whole(mcmeter, wall->WallWidth());
        const std::string faceArea = Whole(mcsqm, wall->WallArea());
        if (flags.shortUnits) {
            double f = 0, s = 0, fd = 0;
            for (const auto& p : wall->WallPanels())
                for (const auto& course : p->Courses()) {
                    // n is the number of unit widths across the panel; it is not rounded, so its
                    // sums are rounded only when formatted.
                    const double n = p->Width() / W;
                    // Course heights are copied from the unit; allow the
                    // last bit a stored round trip may change.
                    if (std::fabs(course->Height() - H) < 1e-6)
                        f += n;
                    else if (course->Course() == 1 && unit.UnitType() == 0)
                        fd += n;
                    else
                        s += n;
                }
            full += f;
            shortUnits += s;
            foundation += fd;
            tbl.AddRow(
                {wall->Title(), unit.Name(), length, Whole(mcnop, f), Whole(mcnop, s), Whole(mcnop, fd), faceArea});
        } else {
            std::string text = Whole(mcnop, F);
            if (flags.width2) text += "; " + Whole(mcnop, X);
            if (flags.width3) text += "; " + Whole(mcnop, X);
            tbl.AddRow({wall->Title(), unit.Name(), length, text, faceArea});
        }
    }
    if (flags.shortUnits) {
        tbl.AddSummaryRow({"Totals:", "", Whole(mcmeter, width), Whole(mcnop, full), Whole(mcnop, shortUnits),
                           Whole(mcnop, foundation), Whole(mcsqm, wallArea)});
    } else {
        std::string text = Whole(mcnop, facing);
        if (flags.width2) text += "; " + Whole(mcnop, extra);
        if (flags.width3) text += "; " + Whole(mcnop, extra);
        tbl.AddSummaryRow({"Totals:", "", Whole(mcmeter, width), text, Whole(mcsqm, wallArea)});
    }
    RenderAt(rep, 0.25);
    rep.AdvanceLine(1);
}

void WriteVolumesTable(IReportContext& rep, const std::vector<TWall*>& walls, const TFlags& flags) {
    TPDFTable& tbl = rep.Table();
    const std::string cy = Bracketed(mccumy);
    std::vector<std::string> titles{"Base Material|" + cy, "Infill|" + cy, "Drainage|" + cy, "Stone Fill|" + cy};
    if (flags.concrete) {
        titles.push_back("Block|Concrete|Fill " + cy);
        titles.push_back("Concrete|Fill " + cy);
    }
    if (flags.cut) titles.push_back("Retained|" + cy);
    // The first column holds the wall title, so there is one column per title plus one.
    ResetTable(tbl, static_cast<int>(titles.size()) + 1);
    tbl.GetColumn(0).Assign("Wall", 1.25, TAlignment::taLeftJustify);
    for (std::size_t i = 0; i < titles.size(); ++i)
        tbl.GetColumn(static_cast<int>(i) + 1).Assign(titles[i], 0.75, TAlignment::taRightJustify);

    // The AS 4678 engine is recognised by comparing the current engine with the manager's AS 4678
    // engine.
    const bool as4678 = &rep.Engine() == rep.Manager().AS4678Engine();
    std::vector<double> totals(titles.size(), 0.0);
    for (TWall* wall : walls) {
        rep.SetWall(*wall);
        const TWallSRWUnit& unit = *wall->WallSRWUnit();
        const double D = unit.Depth();
        double base = 0, infill = 0, face = 0, blanket = 0, chimney = 0, stone = 0, block = 0, concrete = 0,
               retained = 0;
        for (const auto& pp : wall->WallPanels()) {
            const TWallPanel& p = *pp;
            const double W = p.Width();
            const double H = p.Height();
            // EffectiveConcreteDepth is added to the base width only under AS 4678, but is also
            // used for the concrete fill and the fabric.
            const double depth = EffectiveConcreteDepth(p);
            infill += p.InfillVolume();
            // The retained wedge is H high and H × tan(90° − cut) deep, halved for the triangle.
            // With a 45° cut, H 2 and W 10, it is 10 × 4 × 1 / 2 = 20.
            if (wall->CutAngle() > 0) retained += W * H * H * std::tan((90.0 - wall->CutAngle()) * rad) / 2;
            // The base spans twice BaseWidth plus the unit depth, and under AS 4678 also the
            // concrete depth, times its thickness and the panel width.
            base += wall->BaseThickness() * W * (2 * wall->BaseWidth() + D + (as4678 ? depth : 0.0));
            if (wall->UseFaceDrain() && !p.UseConcreteRein()) {
                // Without a blanket at the base, the face drain starts e above the panel bottom,
                // where e is BottomAverageBase − Bottom.
                const double e = wall->BlanketAtBase() ? 0.0 : p.BottomAverageBase() - p.Bottom();
                face += wall->FaceThickness() * W * (H - wall->FaceCapDepth() - e);
            }
            if (!p.Layers().empty()) {
                if (wall->UseBlanketDrain()) {
                    blanket += wall->BlanketThickness() * W * (p.LongestLayerWidth() - D);
                    // The strips where the blanket meets the face or chimney drain are subtracted,
                    // so they are not counted twice.
                    if (wall->UseFaceDrain()) blanket -= W * wall->BlanketThickness() * wall->FaceThickness();
                    if (wall->UseChimneyDrain()) blanket -= W * wall->BlanketThickness() * wall->ChimneyThickness();
                }
                if (wall->UseChimneyDrain())
                    chimney += W * wall->ChimneyThickness() *
                               std::max(0.0, std::min(H - ChimneyClearance, wall->ChimneyTopElevation() - p.Bottom()));
            }
            if (p.UseConcreteRein()) concrete += depth * W * H;
            if (unit.HollowCorePercent() > 0)
                (p.UseConcreteRein() ? block : stone) += D * (p.Area() - W * unit.CopingHeight());
        }
        block *= unit.HollowCorePercent() * 0.01;
        stone *= unit.HollowCorePercent() * 0.01;
        // Face, blanket and chimney drains are reported together as drainage; the value order must
        // match the titles set at 693.
        std::vector<double> values{base, infill, face + blanket + chimney, stone};
        if (flags.concrete) {
            values.push_back(block);
            values.push_back(concrete);
        }
        if (flags.cut) values.push_back(retained);
        std::vector<std::string> row{wall->Title()};
        for (std::size_t i = 0; i < values.size(); ++i) {
            totals[i] += values[i];
            row.push_back(Two(mccumy, values[i]));
        }
        tbl.AddRow(row);
    }
    std::vector<std::string> row{"Totals:"};
    for (double v : totals) row.push_back(Two(mccumy, v));
    tbl.AddSummaryRow(row);
    RenderAt(rep, 0.25);
    rep.AdvanceLine(1);
}

void WriteReinforcementTable(IReportContext& rep, const std::vector<TWall*>& all, const std::vector<TWall*>& walls,
                             const TFlags& flags) {
    // Products are told apart by name, the first of each name kept.
    std::vector<const TWallReinforcement*> products;
    // Columns come from every wall of the revision, including those left out of the table.
    // Reinforcements with the same name share one column, titled with the first one's code.
    for (TWall* wall : all)
        for (const auto& r : wall->WallReinforcements())
            if (std::none_of(products.begin(), products.end(),
                             [&](const TWallReinforcement* q) { return q->Name() == r->Name(); }))
                products.push_back(r.get());

    TPDFTable& tbl = rep.Table();
    const std::string sy = Bracketed(mcsqmy);
    ResetTable(tbl, static_cast<int>(products.size()) + 1 + (flags.fabric ? 1 : 0));
    tbl.GetColumn(0).Assign("Wall", 1.25, TAlignment::taLeftJustify);
    int col = 1;
    for (const TWallReinforcement* r : products)
        tbl.GetColumn(col++).Assign(r->Code() + "|" + sy, 0.75, TAlignment::taRightJustify);
    if (flags.fabric) tbl.GetColumn(col).Assign("Filter|Fabric|" + sy, 0.75, TAlignment::taRightJustify);

    // One slot per product, plus a last slot for the filter fabric used whether or not its column
    // is shown.
    std::vector<double> totals(products.size() + 1, 0.0);
    for (TWall* wall : walls) {
        rep.SetWall(*wall);
        const TWallSRWUnit& unit = *wall->WallSRWUnit();
        std::vector<double> sums(products.size() + 1, 0.0);
        const auto& reins = wall->WallReinforcements();
        for (const auto& pp : wall->WallPanels()) {
            const TWallPanel& p = *pp;
            std::vector<double> areas;
            p.ReinforcementAreas(areas, true);
            // ReinforcementAreas is read as parallel to the wall's reinforcement list; areas
            // beyond the shorter of the two are ignored.
            for (std::size_t i = 0; i < reins.size() && i < areas.size(); ++i)
                for (std::size_t k = 0; k < products.size(); ++k)
                    if (products[k]->Name() == reins[i]->Name()) {
                        sums[k] += areas[i];
                        break;
                    }
            if (wall->UseFilterFabric()) {
                // A concrete-reinforced panel is covered across its width over the concrete depth
                // plus unit depth; any other panel over its whole face area.
                sums.back() += p.UseConcreteRein() ? p.Width() * (EffectiveConcreteDepth(p) + unit.Depth()) : p.Area();
                if (!p.Layers().empty())
                    sums.back() +=
                        2 * static_cast<double>(p.Layers().size()) * p.Width() * wall->FilterFabricLapWidth();
            }
        }
        std::vector<std::string> row{wall->Title()};
        for (std::size_t k = 0; k < products.size(); ++k) row.push_back(Two(mcsqmy, sums[k]));
        if (flags.fabric) row.push_back(Two(mcsqmy, sums.back()));
        for (std::size_t k = 0; k < sums.size(); ++k) totals[k] += sums[k];
        tbl.AddRow(row);
    }
    std::vector<std::string> row{"Totals:"};
    for (std::size_t k = 0; k < products.size(); ++k) row.push_back(Two(mcsqmy, totals[k]));
    if (flags.fabric) row.push_back(Two(mcsqmy, totals.back()));
    tbl.AddSummaryRow(row);
    RenderAt(rep, 0.25);
}

} // namespace

void WriteMaterialsSummary(IReportContext& rep) {
    // Constructed before any SetWall, so the wall reported when the summary starts is the one
    // restored.
    TWallScope scope(rep);
    WriteHeader(rep);
    WriteNotes(rep);

    std::vector<TWall*> all;
    // Without an active revision, there are no walls and every table has only its totals row.
    if (const TRevision* active = rep.Project().ActiveRevision())
        for (const auto& w : active->Walls()) all.push_back(w.get());
    std::vector<TWall*> walls;
    TFlags flags;
    for (TWall* w : all) {
        const TWallSRWUnit* unit = w->WallSRWUnit();
        // A wall without a facing unit or panels is left out of every table, but its
        // reinforcements still name columns at 764.
        if (!unit || w->WallPanels().empty()) continue;
        walls.push_back(w);
        flags.width2 = flags.width2 || unit->Width2() > 0;
        flags.width3 = flags.width3 || unit->Width3() > 0;
        flags.shortUnits = flags.shortUnits || unit->ShortHeight() > 0;
        flags.cut = flags.cut || w->CutAngle() > 0;
        flags.fabric = flags.fabric || w->UseFilterFabric();
        for (const auto& p : w->WallPanels()) flags.concrete = flags.concrete || p->UseConcreteRein();
    }

    rep.WriteText("Quantities", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    WriteFacingTable(rep, walls, flags);
    WriteVolumesTable(rep, walls, flags);
    WriteReinforcementTable(rep, all, walls, flags);
}

void CountPanelTypes(IReportContext& rep) {
    // The dictionary is cleared first, so an early return or an exception leaves it empty.
    rep.SetSRWPanelDict({});
    const TWall& wall = rep.Wall();
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    if (!unit || unit->WallSRWPanels().empty()) return;
    TPanelTypeCourses dict;
    auto find = [&](const std::string& type) {
        return std::find_if(dict.begin(), dict.end(), [&](const auto& e) { return e.first == type; });
    };
    // Entries follow the unit's order of panel types; a repeated type name raises TKeltoException.
    for (const auto& type : unit->WallSRWPanels()) {
        if (find(type->PanelType()) != dict.end())
            throw TKeltoException("The facing unit \"" + unit->Name() + "\" has two panel types named \"" +
                                  type->PanelType() + "\"");
        dict.emplace_back(type->PanelType(), 0);
    }
    int number = 0;
    // Panels are numbered from 1 in the error text; each course adds one to its type's count, and
    // a type the unit lacks raises TKeltoException.
    for (const auto& p : wall.WallPanels()) {
        ++number;
        for (const auto& course : p->Courses()) {
            auto it = find(course->PanelType());
            if (it == dict.end())
                throw TKeltoException("Panel " + std::to_string(number) + " has a course of panel type \"" +
                                      course->PanelType() + "\", which the facing unit \"" + unit->Name() +
                                      "\" does not have");
            ++it->second;
        }
    }
    rep.SetSRWPanelDict(std::move(dict));
}

} // namespace kelto::report
