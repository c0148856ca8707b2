/*
 * Draws an elevation of a whole wall: its panels side by side with course joints, reinforcement
 * layers, surcharge arrows, slope ticks and a status-coloured outline, plus station lines, rulers,
 * markers and a legend for one panel. CalcExtents finds the lowest and highest stations and panels
 * and sizes the drawing in centimetres (metres times 100) plus margins. DoDraw, MinimumWindow and
 * the drawing helpers then rely on the pointers and sizes that CalcExtents last set. DoDraw fixes
 * the baseline WBottom_ before any panel is placed. Each panel, station or marker drawn registers
 * a clickable outline in FClickList: panels by index, then markers numbered after the panels.
 */
#include "report/drawing/panel_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/shown_status.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "engines/engine_numerics.h"
#include "report/drawing/draw_colors.h"

namespace kelto::report {

namespace {

int RoundInt(double v) { return static_cast<int>(Round(v)); }

constexpr TDrawColor kGroupColor = FromBGR(0x0080FF);

// PEND draws blue, PASS draws green, and any other status text draws red.
TDrawColor StatusColor(std::string_view status) {
    if (status == "PEND") return clBlue;
    if (status == "PASS") return clGreen;
    return clRed;
}

struct TLayerLook {
    TDrawColor color;
    TPenStyle style;
};
// Indexed by the position of a layer's reinforcement in the wall's list, taken modulo 3, so the
// fourth reinforcement repeats the first one's colour and dash.
constexpr TLayerLook kLayerLooks[3] = {
    {clMaroon, TPenStyle::Dash}, {clPurple, TPenStyle::DashDot}, {clTeal, TPenStyle::DashDotDot}};

// A length for the rulers and markers: display units, 2 decimals, no
// thousands separator.
std::string RulerLength(double metres) { return FormatMeasure(mcmeter, 2, false, metres); }

// A layer's elevation as the domain resolves it, without writing the
// resolved value back: a paint changes nothing in the model.
double LayerElevation(const TWallPanel& panel, const TLayer& layer, const TWallSRWUnit* unit) {
    // A stored elevation of exactly zero on a block unit falls back to the panel's elevation at
    // the layer's course. Any other stored value, or any other unit type, is used as is.
    if (layer.StoredElevation() == 0.0 && unit && unit->UnitType() == utBlock) return panel.ElevationAt(layer.Course());
    return layer.StoredElevation();
}

// Unlike RulerLength, this passes true, so legend values keep the thousands separator that rulers
// leave out.
std::string LegendValue(mcEnum kind, double value) { return FormatMeasure(kind, 2, true, value); }

} // namespace

// Several panels may be selected at once; FSelectedItem picks the one the legend describes and the
// one hatched in its status colour.
TPanelDrawing::TPanelDrawing() { FMultiselect = true; }

void TPanelDrawing::SetCanvas(TDrawCanvas* canvas) {
    TVirtualImage::SetCanvas(canvas);
    DrawingFonts(canvas, VFont, HFont);
}

void TPanelDrawing::SetWall(TWall* awall) {
    FWall = awall;
    // The selection holds one flag per panel, sized to the wall's panel count; a null wall leaves
    // it untouched.
    if (FWall) FSelectedItems.resize(FWall->WallPanels().Count(), false);
}

void TPanelDrawing::CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) {
    // Everything stays zero and the extreme pointers stay null unless the wall has resolved
    // stations. DoDraw and MinimumWindow stop on the same test.
    width = height = fixedWidth = fixedHeight = 0;
    LowStn = HighStn = nullptr;
    LowPnl = HighPnl = nullptr;
    if (!FWall || FWall->Stations().empty() || !FWall->StationsResolved()) return;

    const auto& stations = FWall->Stations();
    // Only the extreme top and bottom are picked from the stations. The width runs from the first
    // station's origin to the largest origin, so an origin below the first's never widens it.
    LowStn = HighStn = stations.First();
    double maxOrigin = stations.First()->Origin();
    for (std::size_t i = 0; i < stations.Count(); ++i) {
        TStation* s = stations[i];
        maxOrigin = std::max(maxOrigin, s->Origin());
        if (s->Top() > HighStn->Top()) HighStn = s;
        if (s->Bottom() < LowStn->Bottom()) LowStn = s;
    }
    // Metres to centimetres: stations whose origins span 0 to 12.34 m give SWidth 1234.
    SWidth = RoundInt((maxOrigin - stations.First()->Origin()) * 100);
    SHeight = RoundInt((HighStn->Top() - LowStn->Bottom()) * 100);

    const auto& panels = FWall->WallPanels();
    if (StationsOnly || panels.empty()) {
        WWidth = SWidth;
        WHeight = SHeight;
    } else {
        // The width spans from the first listed panel's left side to the last listed panel's right
        // side.
        WWidth = RoundInt((panels.Last()->RightSide() - panels.First()->LeftSide()) * 100);
        LowPnl = HighPnl = panels.First();
        for (std::size_t i = 0; i < panels.Count(); ++i) {
            TWallPanel* p = panels[i];
            if (p->Top() > HighPnl->Top()) HighPnl = p;
            if (p->Bottom() < LowPnl->Bottom()) LowPnl = p;
        }
        WHeight = RoundInt((HighPnl->Top() - LowPnl->Bottom()) * 100);
    }

    // Visible y is at or below zero, so the top margin grows as a more negative number. With
    // rulers, slope, surcharge and markers it is -60 - 60 - 60 - 240 = -420, which makes
    // fixedHeight 540.
    FMargin = 60;
    FLeftMargin = IncludeScales ? 240 : 0;
    FTopMargin = IncludeScales ? -60 : 0;
    if (!StationsOnly) {
        if (IncludeSlope) FTopMargin -= 60;
        if (IncludeSurcharge) FTopMargin -= 60;
        if (IncludeMarkers && !FWall->Markers().empty()) FTopMargin -= 240;
    }
    fixedWidth = FLeftMargin + 120;
    fixedHeight = std::abs(FTopMargin) + 120;
    width = fixedWidth + WWidth;
    height = fixedHeight + WHeight;
    // The legend adds 300 units that do not scale with the wall.
    if (IncludeLegend) {
        height += 300;
        fixedHeight += 300;
    }
}

// Subtracting the first panel's left side, in the same scaled units, places that side at
// FLeftMargin + FMargin.
int TPanelDrawing::PanelX(double metres) const {
    const double first = FWall->WallPanels().First()->LeftSide();
    return XPos(metres * 100) + FLeftMargin + FMargin - XDim(first * 100);
}

// Uses the baseline DoDraw stores before drawing panels; a call made earlier gets the previous
// paint's baseline.
int TPanelDrawing::PanelY(double elevation) const { return YPos(elevation * 100) + WBottom_; }

void TPanelDrawing::DoDraw() {
    // Cleared first, so a paint that stops early leaves no stale hit areas.
    FClickList.clear();
    if (!FWall || FWall->Stations().empty() || !FWall->StationsResolved()) return;
    if (!StationsOnly && FWall->WallPanels().empty()) return;

    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    FCanvas->FillWhite();
    // With one station the window is blanked but nothing else is drawn.
    if (FWall->Stations().Count() < 2) return;

    // Stations and panels share one datum, so an elevation is drawn at the
    // same height in both.
    if (StationsOnly || !LowPnl)
        SBottom = FTopMargin - RoundInt(LowStn->Bottom() * 100 * FYScale + FYScale * SHeight);
    else
        SBottom = FTopMargin - RoundInt(LowPnl->Bottom() * 100 * FYScale + FYScale * WHeight);
    // Panels use the same baseline through PanelY, and WBottom exposes it.
    WBottom_ = SBottom;

    if (IncludeScales) DrawScales();
    if (StationsOnly) {
        DrawStations();
        return;
    }
    const std::size_t panels = FWall->WallPanels().Count();
    FClickList.reserve(panels + (IncludeMarkers ? FWall->Markers().Count() : 0));
    DrawPanels();
    if (IncludeMarkers) DrawMarkers();
    if (IncludeStations) DrawStations();
    // The legend needs FSelectedItem to be a valid panel index; -1 or a stale index skips it.
    if (IncludeLegend && FSelectedItem >= 0 && FSelectedItem < static_cast<int>(panels)) DrawLegend();
}

void TPanelDrawing::DrawScales() {
    const int w = kLineWidth;
    FCanvas->SetPen({clBlack, w, TPenStyle::Solid});
    HFont.size = kLargeFont;
    HFont.bold = false;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
    const int h = FCanvas->TextHeight("X");
    // yb is the wall's lowest point and ytop its highest, in window units. The vertical ruler
    // joins them, with short ticks at both ends.
    const int yb = FTopMargin - YDim(WHeight) + FYOffset;
    // The horizontal ruler sits one margin below the wall's bottom.
    const int ys = yb - FMargin;
    const int x0 = FLeftMargin + FXOffset;
    const int ytop = yb + RoundInt(WHeight * FYScale) + 3;

    FCanvas->MoveTo(x0, yb);
    FCanvas->LineTo(x0, ytop);
    FCanvas->MoveTo(x0, yb);
    FCanvas->LineTo(x0 + w, yb);
    FCanvas->MoveTo(x0, ytop);
    FCanvas->LineTo(x0 + w, ytop);

    const bool stationsScale = StationsOnly || !LowPnl;
    const std::string low = RulerLength(stationsScale ? LowStn->Bottom() : LowPnl->Bottom());
    const std::string high = RulerLength(stationsScale ? HighStn->Top() : HighPnl->Top());
    // Elevation labels are right-aligned two line widths left of the ruler.
    FCanvas->TextOut(x0 - 2 * w - FCanvas->TextWidth(low), yb + h / 2, low);
    FCanvas->TextOut(x0 - 2 * w - FCanvas->TextWidth(high), yb + RoundInt(WHeight * FYScale) + h / 2, high);

    const int xl = x0 + FMargin;
    const int xr = xl + RoundInt(WWidth * FXScale);
    FCanvas->MoveTo(xl, ys);
    FCanvas->LineTo(xr, ys);
    FCanvas->MoveTo(xl, ys);
    FCanvas->LineTo(xl, ys + w);
    FCanvas->MoveTo(xr, ys);
    FCanvas->LineTo(xr, ys + w);

    const auto& stations = FWall->Stations();
    const std::string left = RulerLength(stations.First()->Origin());
    const std::string right =
        RulerLength(stationsScale ? stations.Last()->Origin() : FWall->WallPanels().Last()->RightSide());
    FCanvas->TextOut(xl, ys - w, left);
    FCanvas->TextOut(xr - FCanvas->TextWidth(right), ys - w, right);

    if (StationsOnly || !LowPnl) return;
    FCanvas->SetPen({kGroupColor, w, TPenStyle::Solid});
    HFont.color = kGroupColor;
    FCanvas->SetFont(HFont);
    const auto& panels = FWall->WallPanels();
    const int n = static_cast<int>(panels.Count());
    const int d = FLeftMargin + FMargin - XDim(panels.First()->LeftSide() * 100);
    const int yBase = ys - FYOffset; // ys already carries the offset
    // Each run of neighbouring panels sharing a positive GeoGroup gets one bracket with its
    // letters. j scans forward while the next panel matches, and i then jumps past the run.
    for (int i = 0; i < n - 1;) {
        const int group = panels[i]->GeoGroup();
        if (group <= 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && panels[j + 1]->GeoGroup() == group) ++j;
        const double left = panels[i]->LeftSide() * 100;
        const double right = panels[j]->RightSide() * 100;
        const int xL = XPos(left) + d;
        const int xR = XPos(right) + d;
        const int y = yBase + FYOffset;
        FCanvas->Polyline(
            {{xL, y + 4 * w}, {XPos(left + 2 * w) + d, y + 2 * w}, {xR - 2 * w, y + 2 * w}, {xR, y + 4 * w}});
        const std::string letters = ColumnLetters(group);
        FCanvas->TextOut((xL + xR) / 2 - FCanvas->TextWidth(letters) / 2, y + 2 * w + FCanvas->TextHeight("A"),
                         letters);
        i = j + 1;
    }
}

void TPanelDrawing::DrawPanels() {
    const int w = kLineWidth;
    const auto& panels = FWall->WallPanels();
    TWallSRWUnit* unit = FWall->WallSRWUnit();
    TWallPanel* tallest = panels.Count() > 1 ? FWall->TallestPanel() : nullptr;
    const double firstLeft = panels.First()->LeftSide();
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});

    for (std::size_t i = 0; i < panels.Count(); ++i) {
        TWallPanel* panel = panels[i];
        const int item = static_cast<int>(i);
        const int L = PanelX(panel->LeftSide());
        const int R = PanelX(panel->RightSide());
        const int B = PanelY(panel->Bottom());
        const int T = PanelY(panel->Top());
        TClickableItem entry;
        const TPoint box[4] = {{L, B}, {L, T}, {R, T}, {R, B}};
        ClickableItem(entry, item, box, 3);
        FClickList.push_back(std::move(entry));

        // Joints are drawn only for units not of type 1 that have a positive height and width.
        if (IncludeCourses && unit && unit->UnitType() != 1 && unit->Height() > 0 && unit->Width() > 0) {
            // Joints offset by half a unit from course to course, counted from
            // the wall's lowest course and first panel, so the bond runs on
            // across neighbouring panels.
            FCanvas->SetPen({clSilver, 1, TPenStyle::Solid});
            FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
            const int u = XDim(unit->Width() * 100);
            // nb counts courses from the lowest panel's bottom up to this panel's bottom, and po
            // counts half-unit steps from the first panel's left side. A 0.4 m unit on a panel
            // starting 1.0 m to the right gives po = 5, which flips the joint parity.
            const int nb = RoundInt((panel->Bottom() - LowPnl->Bottom()) / unit->Height());
            const int po = RoundInt((panel->LeftSide() - firstLeft) / (unit->Width() / 2));
            for (int c = 0; c < panel->TotalCourses(); ++c) {
                const double base = panel->Bottom() + panel->ElevationAt(c);
                const int yTop = PanelY(base + panel->CourseHeight(c));
                const int yBottom = PanelY(base);
                FCanvas->MoveTo(L, yTop);
                FCanvas->LineTo(R, yTop);
                // With u below one unit x would never advance, so only the bed joints are drawn.
                if (u < 1) continue;
                // With c = nb = po = 0 the sum is even, so the first head joint falls a full unit
                // in from the left edge; the next course starts half a unit in.
                for (int x = L + ((c + nb + po) % 2 != 0 ? u / 2 : u); x < R; x += u) {
                    FCanvas->MoveTo(x, yTop);
                    FCanvas->LineTo(x, yBottom);
                }
            }
        }

        const TDrawColor status = StatusColor(ShownPanelStatus(*panel));
        FCanvas->SetPen({status, w, TPenStyle::Solid});
        // Selected panels are hatched: the legend's panel in its status colour, any others in
        // aqua.
        if (IsSelected(item))
            FCanvas->SetBrush({item == FSelectedItem ? status : clAqua, TBrushStyle::FDiagonal, {}});
        else
            FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});

        // Type 1 units draw each course as its panel type's outline instead of one rectangle.
        // Courses whose type is not found are skipped.
        if (unit && unit->UnitType() == 1) {
            HFont.size = kSmallFont;
            HFont.bold = false;
            HFont.color = clBlack;
            FCanvas->SetFont(HFont);
            const int h = FCanvas->TextHeight("X");
            for (std::size_t c = 0; c < panel->Courses().Count(); ++c) {
                const TCourse* course = panel->Courses()[c];
                TBaseWallSRWPanel* type = unit->FindPanelType(course->PanelType());
                if (!type) continue;
                // Course() is 1-based, so ElevationAt(Course() - 1) gives the piece's bottom and
                // ElevationAt(Course()) its top.
                const int yc = PanelY(panel->Bottom() + panel->ElevationAt(course->Course() - 1));
                PointArray outline;
                TWallSRWPanel::PolyPoints(*type, 100 * FXScale, 100 * FYScale, TPoint{L, yc}, outline, false);
                FCanvas->Polygon(outline);
                const std::string& name = type->PanelType();
                const int tx = (L + R) / 2 - FCanvas->TextWidth(name) / 2;
                // A name only inside its piece: at a small scale the names
                // of short pieces ran into their neighbours'.
                const int yt = PanelY(panel->Bottom() + panel->ElevationAt(course->Course()));
                // The name is drawn only if it is narrower than the panel and the piece is at
                // least one text height plus 8 tall.
                if (L < tx && std::abs(yt - yc) >= h + 8) FCanvas->TextOut(tx, yc + h + 4, name);
            }
        } else {
            FCanvas->Rectangle(L, T, R, B);
        }

        // The tallest panel is marked only when there are two or more. The black triangle sits
        // below the panel's base and points up toward it: with FMargin 60 its base is at B - 30
        // and its apex at B - 15.
        if (panel == tallest) {
            const int mid = (L + R) / 2;
            FCanvas->SetPen({clBlack, 1, TPenStyle::Solid});
            FCanvas->SetBrush({clBlack, TBrushStyle::Solid, {}});
            FCanvas->Polygon(
                {{mid - FMargin / 4, B - FMargin / 2}, {mid + FMargin / 4, B - FMargin / 2}, {mid, B - FMargin / 4}});
        }

        if (IncludeLayers) {
            const auto& reins = FWall->WallReinforcements();
            FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
            for (std::size_t l = 0; l < panel->Layers().Count(); ++l) {
                TLayer* layer = panel->Layers()[l];
                int index = -1;
                // The last matching reinforcement wins. A layer whose reinforcement is not in the
                // wall's list is not drawn.
                for (std::size_t r = 0; r < reins.Count(); ++r)
                    if (reins[r] == layer->WallReinforcement()) index = static_cast<int>(r);
                if (index < 0) continue;
                const TLayerLook look = kLayerLooks[index % 3];
                FCanvas->SetPen({look.color, 1, look.style});
                const int y = PanelY(panel->Bottom() + LayerElevation(*panel, *layer, unit));
                FCanvas->MoveTo(L, y);
                FCanvas->LineTo(R, y);
            }
        }

        // Arrows stand FMargin apart, starting 10 units inside the left edge. With FMargin 60 on a
        // 300-unit panel they fall at L+10, 70, 130, 190 and 250, since each must be at most R -
        // 30. Each arrow runs 40 units down from y0, and a bar joins the first and last.
        if (IncludeSurcharge && panel->DeadLoad() + panel->LiveLoad() > 0) {
            const bool dead = panel->DeadLoad() > 0;
            const bool live = panel->LiveLoad() > 0;
            const int y0 = T + FMargin;
            FCanvas->SetBrush({clBlack, TBrushStyle::Solid, {}});
            int last = L + 10;
            int k = 0;
            for (int x = L + 10; x <= R - FMargin / 2; x += FMargin, ++k) {
                // Dead load alone draws gray and live load alone draws black. With both, the
                // arrows alternate, starting black.
                TDrawColor color = live && !dead ? clBlack : clGray;
                if (dead && live) color = k % 2 == 0 ? clBlack : clGray;
                FCanvas->SetPen({color, 7, TPenStyle::Solid});
                const int tip = y0 - 2 * FMargin / 3;
                FCanvas->MoveTo(x, y0);
                FCanvas->LineTo(x, tip);
                FCanvas->LineTo(x - 10, y0 - 25);
                FCanvas->MoveTo(x, tip);
                FCanvas->LineTo(x + 7, y0 - 25);
                last = x;
            }
            FCanvas->SetPen({clBlack, 7, TPenStyle::Solid});
            FCanvas->MoveTo(L + 10, y0);
            FCanvas->LineTo(last, y0);
        }

        if (IncludeSlope && panel->UpperSlopeAngle() > 0) {
            FCanvas->SetPen({clGreen, 1, TPenStyle::Solid});
            FCanvas->SetBrush({clGreen, TBrushStyle::Solid, {}});
            const int y0 = T + FMargin + 40;
            const int step = std::max(1, XDim(10));
            int last = L + 1;
            bool longMark = true;
            for (int x = L + 1; x < R - XDim(10); x += step, longMark = !longMark) {
                FCanvas->MoveTo(x, y0);
                FCanvas->LineTo(x, y0 - (longMark ? 30 : 16));
                last = x;
            }
            FCanvas->MoveTo(L + 1, y0);
            FCanvas->LineTo(last, y0);
        }
        // Leaves a clear brush for the next panel and the stages after the panels.
        FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
    }
}

void TPanelDrawing::DrawMarkers() {
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
    FCanvas->SetPen({clBlack, 1, TPenStyle::Dot});
    VFont.size = kSmallFont;
    VFont.color = clBlue;
    FCanvas->SetFont(VFont);
    const double first = FWall->Stations().First()->Origin();
    const int panels = static_cast<int>(FWall->WallPanels().Count());
    const auto& markers = FWall->Markers();
    for (std::size_t j = 0; j < markers.Count(); ++j) {
        const TMarker* marker = markers[j];
        const std::string label =
            marker->Name() + ":" + RulerLength(marker->Origin()) + " " + MeasureUnitLabel(mcmeter, false);
        // Markers are placed from the first station's origin, whereas PanelX measures from the
        // first panel's left side.
        const int x = XPos((marker->Origin() - first) * 100) + FLeftMargin + FMargin;
        const int yTop = FYOffset - FMargin;
        const int yBottom = FYOffset + FTopMargin;
        // The label reads upward and ends at the top of the marker room, so it
        // stays inside the room reserved for it above the wall.
        FCanvas->TextOut(x, yTop - FCanvas->TextWidth(label), label);
        FCanvas->MoveTo(x, yTop);
        FCanvas->LineTo(x, yBottom);
        const int half = FCanvas->TextWidth(label) / 2;
        TClickableItem entry;
        const TPoint box[4] = {{x - half, yTop}, {x + half, yTop}, {x + half, yBottom}, {x - half, yBottom}};
        // Marker j is clickable as item panels + j, after every panel index.
        ClickableItem(entry, panels + static_cast<int>(j), box, 3);
        FClickList.push_back(std::move(entry));
    }
}

void TPanelDrawing::DrawStations() {
    const auto& stations = FWall->Stations();
    // On the stations-only drawing, lines are two units thicker.
    const int width = StationsOnly ? kLineWidth + 2 : kLineWidth;
    // This offset places the first station's origin at FLeftMargin + FMargin.
    const int p = FLeftMargin + FMargin - RoundInt(stations.First()->Origin() * 100 * FXScale);
    const auto sx = [&](const TStation* s) { return p + XPos(s->Origin() * 100); };
    const auto sy = [&](double e) { return SBottom + YPos(e * 100); };
    for (std::size_t k = 0; k < stations.Count(); ++k) {
        const TStation* s = stations[k];
        const int x = sx(s);
        FCanvas->SetPen({clBlack, width, TPenStyle::Solid});
        FCanvas->MoveTo(x, sy(s->Top()));
        FCanvas->LineTo(x, sy(s->Bottom()));
        if (StationsOnly) {
            TClickableItem entry;
            // Each station's hit box reaches 100 units either side of its line.
            const TPoint box[4] = {{x - 100, sy(s->Top())},
                                   {x + 100, sy(s->Top())},
                                   {x + 100, sy(s->Bottom())},
                                   {x - 100, sy(s->Bottom())}};
            ClickableItem(entry, static_cast<int>(k), box, 3);
            FClickList.push_back(std::move(entry));
        }
        // Consecutive stations are joined top to top in green and bottom to bottom in maroon. A
        // station at the first station's origin gets no joining lines.
        if (k > 0 && s->Origin() != stations.First()->Origin()) {
            const TStation* prev = stations[k - 1];
            FCanvas->SetPen({clGreen, width, TPenStyle::Solid});
            FCanvas->MoveTo(sx(prev), sy(prev->Top()));
            FCanvas->LineTo(x, sy(s->Top()));
            FCanvas->SetPen({clMaroon, width, TPenStyle::Solid});
            FCanvas->MoveTo(sx(prev), sy(prev->Bottom()));
            FCanvas->LineTo(x, sy(s->Bottom()));
        }
    }
}

// The legend box reaches at least this far right.
constexpr int kLegendRightFloor = 2900;
// The least room, logical units, the wall keeps beside the fixed parts.
constexpr int kWallRoom = 150;

// Returns pairs of upper and lower texts, laid out left to right. The grid area sums the panel's
// width times each layer's width: a 3 m panel with two 2 m layers gives 12. The embedment column
// is added only when the Hemb factor's measure type is not mcnop. Its upper text is empty, so
// DrawLegend writes only its lower line.
std::vector<TPanelDrawing::TLegendColumn> TPanelDrawing::LegendColumns(const TWallPanel& panel) const {
    const std::string len = MeasureUnitLabel(mcmeter, false);
    const std::string area = MeasureUnitLabel(mcsqm, false);
    const std::string gridArea = MeasureUnitLabel(mcsqmy, false);
    double grid = 0;
    for (std::size_t l = 0; l < panel.Layers().Count(); ++l) grid += panel.Width() * panel.Layers()[l]->Width();
    std::vector<TLegendColumn> columns = {
        {"Top: " + LegendValue(mcmeter, panel.Top()) + " " + len,
         "Base: " + LegendValue(mcmeter, panel.Bottom()) + " " + len},
        {"Width: " + LegendValue(mcmeter, panel.Width()) + " " + len,
         "Height: " + LegendValue(mcmeter, panel.Height()) + " " + len},
        {"Left: " + LegendValue(mcmeter, panel.LeftSide()) + " " + len,
         "Right: " + LegendValue(mcmeter, panel.RightSide()) + " " + len},
        {"Area: " + LegendValue(mcsqm, panel.Area()) + " " + area,
         "Grid Area: " + LegendValue(mcsqmy, grid) + " " + gridArea},
        {"Top Slope " + LegendValue(mcdeg, panel.UpperSlopeAngle()) + "\xC2\xB0",
         "Toe Slope: " + LegendValue(mcdeg, panel.ToeAngle()) + "\xC2\xB0"},
    };
    const auto hemb = FWall->FindFactor("Hemb");
    if (hemb && hemb->Criteria() && hemb->Criteria()->MeasureType() != mcnop)
        columns.push_back({"", "Emb: " + LegendValue(mcnop, panel.PercentEmbedCourses()) + " %"});
    return columns;
}

// Mirrors DrawLegend's column layout, starting one margin right of the box's left edge. Each
// column advances by its lower text's width plus a margin, but the end counts whichever of the two
// texts is wider.
int TPanelDrawing::LegendTextEnd(const std::vector<TLegendColumn>& columns) {
    HFont.size = kLargeFont;
    HFont.bold = false;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    int x = FLeftMargin + 2 * FMargin;
    int end = x;
    for (const auto& col : columns) {
        end = std::max({end, x + FCanvas->TextWidth(col.upper), x + FCanvas->TextWidth(col.lower)});
        x += FCanvas->TextWidth(col.lower) + FMargin;
    }
    return end;
}

void TPanelDrawing::MinimumWindow(int& width, int& height) {
    width = height = 0;
    if (!FWall || !FCanvas || FWall->Stations().empty() || !FWall->StationsResolved()) return;
    // The rulers, slope and marker names take a fixed height whatever the
    // scale: the wall keeps a strip of its own beside and below them.
    width = FFWidth + kWallRoom;
    height = FFHeight + kWallRoom;
    // LowPnl is the pointer CalcExtents left, so it must have run for the current wall.
    if (!IncludeLegend || StationsOnly || !LowPnl) return;
    const auto& panels = FWall->WallPanels();
    if (FSelectedItem < 0 || FSelectedItem >= static_cast<int>(panels.Count())) return;
    const int end = LegendTextEnd(LegendColumns(*panels[static_cast<std::size_t>(FSelectedItem)]));
    // The box's right edge stays clear of the window's edge by the left
    // margin, or by one margin without rulers.
    width = std::max(width, std::max(kLegendRightFloor, end + FMargin) + std::max(FLeftMargin, FMargin));
    // The legend asks for at least one and a half times the fixed height.
    height = std::max(height, FFHeight + FFHeight / 2);
}

void TPanelDrawing::DrawLegend() {
    const int w = kLineWidth;
    TWallPanel* panel = FWall->WallPanels()[static_cast<std::size_t>(FSelectedItem)];
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    FCanvas->SetPen({clBlack, w, TPenStyle::Solid});
    HFont.size = kLargeFont;
    HFont.bold = true;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    const int h = FCanvas->TextHeight("X");
    const int left = FLeftMargin + FMargin;
    // The right edge is at least 2900. Otherwise it follows the wall's scaled width, but never
    // passes FLWidth less the left margin.
    const int right = std::max(kLegendRightFloor, std::min(left + XDim(WWidth), FLWidth - FLeftMargin));
    // The box's top lies three margins below the wall's bottom, and the box reaches four text
    // heights further down.
    const int top = FYOffset + FTopMargin - YDim(WHeight) - 3 * FMargin;
    FCanvas->Rectangle(left, top, right, top - 4 * h);
    // The title's cell starts half a line above the box's top edge, and the solid white brush
    // paints behind it, so the title sits across the border.
    FCanvas->TextOut(left, top + h / 2, "Panel " + std::to_string(FSelectedItem + 1));
    HFont.bold = false;
    FCanvas->SetFont(HFont);

    int x = left + FMargin;
    for (const auto& col : LegendColumns(*panel)) {
        if (!col.upper.empty()) FCanvas->TextOut(x, top - h, col.upper);
        FCanvas->TextOut(x, top - 2 * h, col.lower);
        x += FCanvas->TextWidth(col.lower) + FMargin;
    }
}

} // namespace kelto::report
