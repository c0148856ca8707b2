// The elevation file: the whole wall seen from the front, its rulers and
// four legend tables.

#include <algorithm>
#include <cmath>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/base_glossary.h"
#include "domain/catalogue/standard.h"
#include "domain/project/calc_detail.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "exchange/dxf/dxf_text.h"
#include "exchange/dxf/vorn_dxf.h"

namespace kelto {

namespace {

// Draws the front elevation of a wall into the DXF output, and the enum below gives the DXF layer
// number each kind of line goes on. DrawElevation measures the panels into shared members: the
// wall extent (wLeft, wRight, wTop, wBottom) and a frame (ptop, pbottom). It then calls the
// station lines, outline, grid layers, annotations and legends in that order, and each of them
// reads those members. DrawGridLayers refills FGridRecs so a reinforcement layer that continues
// across adjacent panels is drawn once. Any loop whose count comes from the data is checked
// against kMaxSteps, and TooLarge throws before it runs.
enum : int {
    lyGrade = 0,
    lyStation = 1,
    lySoil = 5,
    lyBlock = 6,
    lyTitle = 7,
    lyNote = 8,
    lyWallTop = 9,
    lyWallBase = 10,
    lyCaps = 11,
    lyPanels = 12,
    lyCourses = 13,
    lyMarkers = 14,
    lyElevations = 15,
};

// A ruler that would need more ticks than this is a wall no sheet can hold
// (or a value that never lets the loop end).
constexpr long kMaxSteps = 100000;

// Throwing here aborts the whole drawing rather than writing a partial or endless ruler.
[[noreturn]] void TooLarge() { throw TKeltoException("The wall is too large to draw"); }

// Lengths are kept in metres; Disp gives the user's display length and FromDisp takes one back.
// Rounding to whole display units is done between the two.
double Disp(double v) { return ToDisplayUnits(mcmeter, v); }

double FromDisp(double v) { return FromDisplayUnits(mcmeter, v); }

// The glossary of the open project's engine; null when no engine serves.
TBaseGlossary* CurrentGlossary() {
    if (!GEngineManager || !HasSRWGlobalData()) return nullptr;
    const TProject* project = SRWGlobalData().CurrentProject();
    // The engine for the project's standard must already be loaded; nothing here loads it.
    if (!project || !project->Standard() || !GEngineManager->IsLoaded(project->Standard()->Code())) return nullptr;
    return GEngineManager->AnalysisEngine().Glossary();
}

// The label name of a product: its code on panel walls, else its name with
// a supplier's prefix taken off, in capitals.
std::string GridName(const TWallReinforcement& wr, int unitType) {
    // Unit type 1 is the panel-wall case throughout this file; there the label is the code alone.
    if (unitType == 1) return wr.Code();
    std::string name = wr.Name();
    // Only one prefix is handled; the second is looked for only when the first is absent.
    if (name.find("Mirafi") != std::string::npos)
        name = DropFirstCharacters(name, 7);
    else if (name.find("Synteen") != std::string::npos)
        name = EraseCharacters(name, 7, 8);
    return AsciiUpper(name);
}

} // namespace

// At least one panel is needed because panels[0] is read unchecked. The left edge comes from the
// first panel and the right edge from the last, so panels are taken in left-to-right order.
void TVornDXF::DrawElevation() {
    const auto& panels = FWall->WallPanels();
    wLeft = panels[0]->LeftSide();
    wRight = panels[panels.size() - 1]->RightSide();
    // Top and bottom start from the first panel and are widened by every panel, since panel tops
    // and bottoms differ along the wall.
    wTop = panels[0]->Top();
    wBottom = panels[0]->Bottom();
    for (const auto& p : panels) {
        wTop = std::max(wTop, p->Top());
        wBottom = std::min(wBottom, p->Bottom());
    }
    wwidth = wRight - wLeft;
    wheight = wTop - wBottom;
    // The frame is the wall's height plus 3 m of clearance, rounded outward to whole display
    // units. Imperial example: wTop 3.0 m is 9.84 ft, plus 9.84 ft gives 19.69, which ceils to 20
    // ft, so ptop is 6.096 m.
    ptop = FromDisp(std::ceil(Disp(wTop) + Disp(3)));
    pbottom = FromDisp(std::floor(Disp(wBottom) - Disp(3)));
    // The order matters: the later steps read ptop, pbottom and the wall extent, and
    // DrawGridLayers fills FGridRecs before the legends.
    DrawStationLines();
    DrawWallOutline();
    DrawGridLayers();
    DrawAnnotations();
    DrawLegends();
}

// Each station is drawn as a vertical line at its Origin. Its top and bottom points are joined, in
// the order Stations() gives them, into the two grade polylines.
void TVornDXF::DrawStationLines() {
    TFPoints tops, bottoms;
    for (const auto& st : FWall->Stations()) {
        WriteLine(lyStation, st->Origin(), st->Top(), st->Origin(), st->Bottom());
        tops.push_back({st->Origin(), st->Top()});
        bottoms.push_back({st->Origin(), st->Bottom()});
    }
    WritePolyline(lyGrade, tops);
    WritePolyline(lyGrade, bottoms);
}

void TVornDXF::DrawWallOutline() {
    const TWallSRWUnit& unit = *FWall->WallSRWUnit();
    const auto& panels = FWall->WallPanels();
    const int ut = unit.UnitType();
    const double C = unit.CopingHeight();
    const bool inHeight = FWall->CopingInHeight();
    // c is how far the wall top sits below the panel top: the coping height when the coping is not
    // counted in the height, else zero.
    const double c = inHeight ? 0 : C;
    const TWallPanel& first = *panels[0];
    const TWallPanel& last = *panels[panels.size() - 1];

    // With coping outside the height, the caps line starts and ends C below the first and last
    // panel tops, so the cap band is closed at both ends.
    if (ut == 0) {
        TFPoints caps;
        if (!inHeight) caps.push_back({first.LeftSide(), first.Top() - C});
        for (const auto& p : panels) {
            caps.push_back({p->LeftSide(), p->Top()});
            caps.push_back({p->RightSide(), p->Top()});
        }
        if (!inHeight) caps.push_back({last.RightSide(), last.Top() - C});
        WritePolyline(lyCaps, caps);
    }
    // The base line starts at the first panel's top, runs along every panel bottom, and rises
    // again at the last panel. This gives an open outline below the separate top line.
    if (ut != 1) {
        TFPoints top, base;
        base.push_back({first.LeftSide(), first.Top() - c});
        for (const auto& p : panels) {
            top.push_back({p->LeftSide(), p->Top() - c});
            top.push_back({p->RightSide(), p->Top() - c});
            base.push_back({p->LeftSide(), p->Bottom()});
            base.push_back({p->RightSide(), p->Bottom()});
        }
        base.push_back({last.RightSide(), last.Top() - c});
        WritePolyline(lyWallTop, top);
        WritePolyline(lyWallBase, base);
    }
    for (const auto& p : panels) {
        if (ut == 1) {
            for (const auto& course : p->Courses()) {
                // Courses whose panel type the unit does not know are skipped, not drawn.
                const TBaseWallSRWPanel* type = unit.FindPanelType(course->PanelType());
                if (!type) continue;
                TFPoints outline;
                // Course() counts from 1, so course n starts at the elevation of n-1 courses above
                // the panel bottom; course 1 starts at ElevationAt(0).
                TWallSRWPanel::PolyPoints(*type, 1.0, 1.0,
                                          TFPoint{p->LeftSide(), p->Bottom() + p->ElevationAt(course->Course() - 1)},
                                          outline, false);
                // The outline's points stop at the lower-left notch; back to
                // the first one closes the panel.
                if (!outline.empty() &&
                    (outline.back().X != outline.front().X || outline.back().Y != outline.front().Y))
                    outline.push_back(outline.front());
                WritePolyline(lyPanels, outline);
            }
        } else {
            // The rectangle starts and ends at the upper right corner, which closes it.
            WritePolyline(lyPanels, {{p->RightSide(), p->Top()},
                                     {p->LeftSide(), p->Top()},
                                     {p->LeftSide(), p->Bottom()},
                                     {p->RightSide(), p->Bottom()},
                                     {p->RightSide(), p->Top()}});
            // The count is checked before the loop so that an oversized panel throws instead of
            // writing lines.
            if (p->TotalCourses() > kMaxSteps) TooLarge();
            double y = p->Bottom();
            // Each line marks the top of a course, with heights summed from the bottom. Example:
            // bottom 100.0 and courses of 0.2 and 0.2 give lines at 100.2 and 100.4.
            for (int i = 0; i < p->TotalCourses(); ++i) {
                y += p->CourseHeight(i);
                WriteLine(lyCourses, p->LeftSide(), y, p->RightSide(), y);
            }
        }
    }
    margin = 0.5;
    for (const auto& m : FWall->Markers()) {
        // Each marker line runs from margin below the frame top down to 0.02 above the highest
        // wall top. Its label sits just under the line's top, turned 90 degrees, as name:station.
        WriteLine(lyMarkers, m->Origin(), ptop - margin, m->Origin(), wTop + 0.02);
        WriteMText(lyMarkers, 9, m->Origin(), ptop - margin - 0.02, FElevTextHeight,
                   m->Name() + ":" + Num(Disp(m->Origin())), 90);
    }
}

void TVornDXF::DrawGridLayers() {
    // h sets the size of the geogroup brackets and where they sit below the frame top.
    const double h = 0.125;
    const auto& panels = FWall->WallPanels();
    const std::size_t count = panels.size();
    const int ut = FWall->WallSRWUnit()->UnitType();

    // Finds each run of adjacent panels with the same GeoGroup, from a to b. Groups of zero or
    // less get no bracket. Example: groups 1,1,2,0 give runs [0..1], [2..2] and [3..3]. The first
    // two get brackets, and the second also gets a divider and "*".
    for (std::size_t a = 0; a < count;) {
        const int group = panels[a]->GeoGroup();
        std::size_t b = a;
        while (b + 1 < count && panels[b + 1]->GeoGroup() == group) ++b;
        if (group > 0) {
            const TWallPanel& pa = *panels[a];
            const TWallPanel& pb = *panels[b];
            // The bracket has feet at ptop-h at the run's outer edges and a bar h/2 higher, inset
            // by h/2.
            WritePolyline(lyNote, {{pa.LeftSide(), ptop - h},
                                   {pa.LeftSide() + h / 2, ptop - h / 2},
                                   {pb.RightSide() - h / 2, ptop - h / 2},
                                   {pb.RightSide(), ptop - h}});
            WriteMText(lyNote, 2, pa.LeftSide() + (pb.RightSide() - pa.LeftSide()) / 2, ptop - h / 2 - 0.05,
                       2 * FElevTextHeight, "{" + ColumnLetters(group) + "}");
            // Every bracketed run but the first gets a divider at its left edge, from pbottom+8h
            // up to the bracket, and a "*" mark.
            if (a != 0) {
                WriteLine(lyGrade, pa.LeftSide(), pbottom + 8 * h, pa.LeftSide(), ptop - h);
                WriteMText(lyNote, 5, pa.LeftSide(), ptop - 2 * h, 4 * FElevTextHeight, "*");
            }
        }
        a = b + 1;
    }

    // FGridRecs holds the (panel, layer) pairs already drawn. A layer merged into a run that
    // started on an earlier panel is then skipped when its own panel comes up.
    FGridRecs.clear();
    for (std::size_t mi = 0; mi < count; ++mi) {
        TWallPanel& m = *panels[mi];
        for (const auto& layer : m.Layers()) {
            if (HasGridRec(&m, layer.get())) continue;
            AddGridRec(&m, layer.get());
            // e is the layer's absolute elevation, so layers on panels with different bottoms can
            // be compared.
            const double e = m.Bottom() + layer->Elevation();
            const TWallPanel* end = &m;
            // The run extends right through adjacent panels of the same geogroup. A layer matches
            // when its absolute elevation and its width are each within 0.005 and it refers to the
            // same reinforcement. The run stops at the first panel with no match.
            for (std::size_t si = mi + 1; si < count; ++si) {
                TWallPanel& s = *panels[si];
                if (s.GeoGroup() != m.GeoGroup()) break;
                TLayer* match = nullptr;
                for (const auto& other : s.Layers()) {
                    if (std::fabs(s.Bottom() + other->Elevation() - e) <= 0.005 &&
                        other->WallReinforcementRef() == layer->WallReinforcementRef() &&
                        std::fabs(other->Width() - layer->Width()) <= 0.005) {
                        match = other.get();
                        break;
                    }
                }
                if (!match) break;
                AddGridRec(&s, match);
                end = &s;
            }
            const TWallReinforcement& wr = *layer->WallReinforcement();
            const int ly = GridLayer(&wr);
            // One line spans from the start panel's left side to the last matched panel's right
            // side. Its label is centred 0.03 above and uses the start layer's width.
            WritePolyline(ly, {{m.LeftSide(), e}, {end->RightSide(), e}});
            WriteMText(ly, 8, m.LeftSide() + (end->RightSide() - m.LeftSide()) / 2, e + 0.03, FElevTextHeight,
                       GridName(wr, ut) + " - " + Num(Disp(layer->Width())) + " " + MeasureUnitLabel(mcmeter, false));
        }
    }
}

void TVornDXF::DrawAnnotations() {
    // tickw is the length of the ruler ticks outside the frame.
    tickw = 0.025;
    // Example: hscale 100 and vscale 50 give "100H:50V)"; the closing parenthesis completes the
    // one opened in the title text.
    const std::string scales = std::to_string(hscale) + "H:" + std::to_string(vscale) + "V)";
    WriteMText(lyTitle, 7, wLeft - 0.25, ptop + 0.25, FElevTextHeight,
               ImperialUnits ? "Dimensions are imperial (" + scales : "Dimensions are in meters (" + scales);
    // The frame is drawn on its left, bottom and right sides only.
    WriteLine(lyTitle, wLeft, ptop, wLeft, pbottom);
    WriteLine(lyTitle, wLeft, pbottom, wRight, pbottom);
    WriteLine(lyTitle, wRight, ptop, wRight, pbottom);

    // Each level gets a tick pointing outward on both frame sides and the same label on both.
    // Labels have 0 decimals in imperial units and 1 in metric.
    const auto levelTick = [&](double s) {
        WriteLine(lyTitle, wLeft - tickw, s, wLeft, s);
        WriteLine(lyTitle, wRight + tickw, s, wRight, s);
        const std::string label = Num(Disp(s), ImperialUnits ? 0 : 1);
        WriteMText(lyTitle, 6, wLeft - 0.05, s, FElevTextHeight, label);
        WriteMText(lyTitle, 4, wRight + 0.05, s, FElevTextHeight, label);
    };
    double s = ptop;
    long steps = 0;
    if (ImperialUnits) {
        // Whole feet counted down from the frame's top: taking 0.3048 m off
        // again and again drifts, and the tick on the frame's bottom foot
        // would be lost.
        const double top = std::nearbyint(Disp(ptop));
        const double bottom = std::nearbyint(Disp(pbottom));
        // A NaN or infinite frame, or more than kMaxSteps feet, throws before any tick is written.
        if (!std::isfinite(top) || !std::isfinite(bottom) || top - bottom >= kMaxSteps) TooLarge();
        // Example: a frame from 20 ft down to 5 ft gives ticks at every foot from 20 to 5, 16 in
        // all. Because of do-while, at least one tick is drawn.
        double foot = top;
        do {
            levelTick(FromDisp(foot));
            foot -= 1;
        } while (!(foot < bottom));
    } else {
        // Half metres from a whole metre are exact in binary.
        do {
            // Example: ptop 16 m and pbottom 8 m give ticks at 16, 15.5 and so on down to 8, which
            // is 17 ticks.
            if (++steps > kMaxSteps) TooLarge();
            levelTick(s);
            s -= 0.5;
        } while (!(s < pbottom));
    }

    std::string sign;
    // Station ticks start at the whole metre at or left of the wall and continue every 2 m, or
    // every 5 ft in imperial units, until they pass wRight.
    s = std::floor(wLeft);
    steps = 0;
    while (!(s > wRight)) {
        if (++steps > kMaxSteps) TooLarge();
        sign = s >= 0 ? "+" : "";
        WriteLine(lyTitle, s, pbottom - tickw, s, pbottom);
        // k is the station in whole display units, split into thousands and three digits. Example:
        // 1234 m gives "STA 1+234".
        const auto k = static_cast<long long>(std::nearbyint(Disp(s)));
        WriteMText(lyTitle, 4, s, pbottom - 0.05, FElevTextHeight,
                   "STA " + std::to_string(k / 1000) + sign + ThreeDigits(k % 1000), 270);
        s = ImperialUnits ? s + FromDisp(5) : s + 2;
    }
    // The right end always gets its own tick. Its label uses the unrounded station, for example
    // 1250.75 as "STA 1" then the sign then Num(250.75). sign is the one left by the loop's last
    // tick.
    WriteLine(lyTitle, wRight, pbottom - tickw, wRight, pbottom);
    const double right = Disp(wRight);
    const double thousands = right / 1000;
    WriteMText(lyTitle, 4, wRight, pbottom - 0.05, FElevTextHeight,
               "STA " + std::to_string(static_cast<long long>(std::trunc(right)) / 1000) + sign +
                   Num((thousands - std::trunc(thousands)) * 1000),
               270);

    // Panels are numbered from 1 across the frame top, with each panel's top and bottom elevations
    // 0.125 above and below it.
    int n = 0;
    for (const auto& p : FWall->WallPanels()) {
        ++n;
        const double x = p->LeftSide() + p->Width() / 2;
        WriteMText(lyPanels, 8, x, ptop, FElevTextHeight, "P. " + std::to_string(n));
        WriteMText(lyElevations, 8, x, p->Top() + 0.125, FElevTextHeight, Num(Disp(p->Top())));
        WriteMText(lyElevations, 2, x, p->Bottom() - 0.125, FElevTextHeight, Num(Disp(p->Bottom())));
    }
}

void TVornDXF::DrawLegends() {
    const double t = FElevTextHeight;
    const double x = wLeft / hscale;
    const auto text = [&](double dx, double y, const std::string& s) { WriteMText(lyNote, 1, x + dx, y, t, s); };

    // a is one metre floored in display units: 1 in metric, 3 in imperial. The legends start that
    // many vertical-scale steps below the frame.
    const double a = std::floor(Disp(1));
    double y = pbottom - a * vscale;
    text(0, y, "Reinforcement Legend");
    for (const auto& wr : FWall->WallReinforcements()) {
        // Every row moves down 2 text heights times vscale, and every new table moves down 3.
        // Columns sit at multiples of the text height from x.
        y -= 2 * t * vscale;
        text(5 * t, y, wr->Code());
        text(15 * t, y, wr->Name());
        // The sample line is drawn on the product's own grid layer, so it matches the lines in the
        // elevation.
        WriteLine(GridLayer(wr.get()), x + 50 * t, y, x + 70 * t, y);
    }

    y -= 3 * t * vscale;
    text(0, y, "Panel Geometry");
    y -= 2 * t * vscale;
    text(5 * t, y, "Panel No.");
    text(20 * t, y, "Top elev.");
    text(30 * t, y, "Base Elev.");
    text(40 * t, y, "Left Stn.");
    text(50 * t, y, "Right Stn.");
    text(60 * t, y, "Width in Blocks");
    text(80 * t, y, "Applied Unfactored Bearing Load (Qa)");
    // Without a glossary the Qa column stays empty.
    TBaseGlossary* glossary = CurrentGlossary();
    const double unitWidth = FWall->WallSRWUnit()->Width();
    int n = 0;
    for (const auto& p : FWall->WallPanels()) {
        ++n;
        y -= 2 * t * vscale;
        text(5 * t, y, std::to_string(n));
        text(20 * t, y, Num(Disp(p->Top())));
        text(30 * t, y, Num(Disp(p->Bottom())));
        text(40 * t, y, Num(Disp(p->LeftSide())));
        text(50 * t, y, Num(Disp(p->RightSide())));
        // Width in blocks is the panel width over the unit width; for example 3.6 / 1.2 gives 3.
        text(60 * t, y, Num(p->Width() / unitWidth));
        if (!glossary) continue;
        // For each non-seismic detail, Crack(EqNumber) is called and TermName is then read. Only
        // details whose term is Qa are written.
        for (const auto& detail : p->CalcDetails()) {
            if (detail->Seismic()) continue;
            glossary->Crack(detail->EqNumber());
            if (glossary->TermName != "Qa") continue;
            text(80 * t, y, Num(ToDisplayUnits(mcper2, detail->Value())) + " " + MeasureUnitLabel(mcper2, false));
        }
    }

    // The markers table, title included, appears only when the wall has markers.
    if (FWall->Markers().size() > 0) {
        y -= 3 * t * vscale;
        text(0, y, "Markers");
        y -= 2 * t * vscale;
        text(5 * t, y, "Marker");
        text(20 * t, y, "Station");
        text(30 * t, y, "Note");
        for (const auto& m : FWall->Markers()) {
            y -= 2 * t * vscale;
            text(5 * t, y, m->Name());
            text(20 * t, y, Num(Disp(m->Origin())));
            text(30 * t, y, m->Note());
        }
    }

    std::vector<TGridGroupItem> rows;
    FWall->ReportGridGroups(rows);
    // With no geogroup rows the legends end here, with no heading.
    if (rows.empty()) return;
    const bool autoGroup = FWall->AutoGroup();
    y -= 3 * t * vscale;
    text(0, y, "Geogroups");
    y -= 2 * t * vscale;
    text(5 * t, y, "Group");
    if (autoGroup) {
        text(20 * t, y, "Layer");
        text(30 * t, y, "Length (" + MeasureUnitLabel(mcmeter, false) + ")");
    } else {
        text(20 * t, y, "Description");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGridGroupItem& row = rows[i];
        y -= 2 * t * vscale;
        // The group letter is printed only on the first of consecutive rows with the same Group,
        // so rows of a group are expected to be adjacent.
        const bool firstOfGroup = i == 0 || rows[i - 1].Group != row.Group;
        text(5 * t, y, firstOfGroup ? ColumnLetters(row.Group) : std::string());
        if (autoGroup) {
            // Layer 0 reads "All", a layer equal to Count reads "Lower", and anything else is
            // printed as its number.
            text(20 * t, y,
                 row.Layer == 0           ? std::string("All")
                 : row.Layer == row.Count ? std::string("Lower")
                                          : std::to_string(row.Layer));
            text(30 * t, y, Num(Disp(row.Width)));
        } else {
            text(20 * t, y, row.Description);
        }
    }
}

} // namespace kelto
