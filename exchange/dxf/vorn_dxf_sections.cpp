// The sections file: one cross-section of each chosen panel, side by side,
// in rows no wider than about 100 m.

#include <algorithm>
#include <cmath>

#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/whole_count.h"
#include "exchange/dxf/dxf_text.h"
#include "exchange/dxf/vorn_dxf.h"

namespace kelto {

namespace {

// Draws side-by-side cross-sections of the panels whose bits are set in FPanels. It first finds
// the highest top, including backslope rise, and the lowest toe to get one row height, wheight,
// shared by all sections. Each section is drawn from the left edge wLeft and shifted down by d.
// wLeft advances by each section's width, and past 100 m a new row starts below. Per panel it
// draws ground to the toe, the levelling pad, the stacked courses stepped back by pbatter, the
// coping, the backslope, the reinforcement layers and their zone line, then a title and a height
// ruler. It shares wTop, wBottom, wLeft, wRight, wheight, sttop, margin and tickw with the
// elevation drawing.
enum : int { lyGrade = 0, lySoil = 5, lyBlock = 6, lyTitle = 7 };

constexpr double kPi = 3.14159265358979323846;
constexpr long kMaxSteps = 100000;

double Rad(double degrees) { return degrees * kPi / 180; }

double Disp(double v) { return ToDisplayUnits(mcmeter, v); }

// Equal within 1e-12 of the smaller magnitude, never below 1e-12.
bool SameValue(double a, double b) {
    // Example: 0.2 and 0.2000000000001 give eps = max(2e-13, 1e-12) = 1e-12, and their difference
    // of about 1e-13 counts as the same value.
    const double eps = std::fmax(1e-12 * std::fmin(std::fabs(a), std::fabs(b)), 1e-12);
    return std::fabs(a - b) <= eps;
}

} // namespace

void TVornDXF::DrawSections() {
    using PolyType = TWallSRWUnit::PolyType;
    const TWallSRWUnit& unit = *FWall->WallSRWUnit();
    const auto& panels = FWall->WallPanels();
    const double unitHeight = unit.Height();
    const double th = FSectionTextHeight;

    wTop = panels[0]->Top();
    wBottom = panels[0]->Bottom();
    for (const auto& p : panels) {
        wTop = std::max(wTop, p->Top());
        wBottom = std::min(wBottom, p->Bottom());
    }
    // rise is the largest backslope rise of any sloped panel: tan(angle) times the crest distance,
    // or times 2H when there is no crest. Example: 45 degrees with crest 3 rises 3, and with no
    // crest and H 4 it rises 8.
    double rise = 0;
    double toe = wBottom;
    for (const auto& p : panels) {
        if (!(p->UpperSlopeAngle() > 0)) continue;
        const double r = p->UpperSlopeCrest() > 0 ? std::tan(Rad(p->UpperSlopeAngle())) * p->UpperSlopeCrest()
                                                  : std::tan(Rad(p->UpperSlopeAngle())) * 2 * p->Height();
        rise = std::max(rise, r);
        // The lowest toe is used only when station toe input is on; otherwise the bottom stands.
        if (FWall->UseStationToeInput()) toe = std::min(toe, p->ToeElev());
    }
    wTop += rise;
    wheight = wTop - toe;
    // d shifts the first row so its highest point lands at y = 0. Each later row lowers d further.
    double d = -wTop;
    double rowTop = 0;
    wLeft = 0;

    // Only indices covered by both the panel list and FPanels are looked at.
    for (std::size_t k = 0; k < panels.size() && k < FPanels.size(); ++k) {
        if (!FPanels.test(k)) continue;
        TWallPanel& p = *panels[k];
        const double H = p.Height();

        // Without station toe input, the toe sits 1 m in front at the average base.
        const double yavg = p.BottomAverageBase() + d;
        double xt = wLeft + 1.0;
        double yt = yavg;
        if (FWall->UseStationToeInput()) {
            xt = wLeft + p.ToeOfs();
            yt = p.ToeElev() + d;
        }
        WriteLine(lyGrade, wLeft, yt, xt, yavg);

        // n is the whole count of unit heights between the panel bottom and its average base. The
        // pad is moved back by that many batter steps and starts BaseWidth ahead of the toe.
        // Example: 0.4 / 0.2 gives 2 steps.
        const double n = FloorCount((p.BottomAverageBase() - p.Bottom()) / unitHeight);
        double x = xt - FWall->BaseWidth() - n * std::tan(Rad(unit.Batter())) * unitHeight;
        const double xb = x + srwdepth + 2 * FWall->BaseWidth();
        double y = p.Bottom() + d;
        const double yb = y - FWall->BaseThickness();
        // The pad is a closed rectangle BaseThickness deep, one block depth plus BaseWidth on each
        // side wide.
        WritePolyline(lySoil, {{x, y}, {xb, y}, {xb, yb}, {x, yb}, {x, y}});

        const double xface = x + FWall->BaseWidth();
        x = xface;
        double xback = x + srwdepth;
        if (p.TotalCourses() > kMaxSteps) throw TKeltoException("The wall is too large to draw");
        // Courses count from 1, so CourseHeight takes c-1. A course is drawn short when its height
        // equals the unit's short height. x steps back by pbatter per course, and xback keeps the
        // back of the last course.
        for (int c = 1; c <= p.TotalCourses(); ++c) {
            xback = x + srwdepth;
            const double y0 = y;
            const double ch = p.CourseHeight(c - 1);
            y = y0 + ch;
            TFPoints outline;
            TWallSRWUnit::PolyPoints(unit, SameValue(ch, unit.ShortHeight()) ? PolyType::Short : PolyType::Normal, 1.0,
                                     1.0, TFPoint{0, 0}, outline, false);
            WritePolyline(lyBlock, OffsetPoints({x, y0}, outline));
            x += pbatter;
        }
        // The coping sits on the last course at the stepped-back x, and y rises to its top.
        if (unit.CopingHeight() > 0) {
            TFPoints outline;
            TWallSRWUnit::PolyPoints(unit, PolyType::Coping, 1.0, 1.0, TFPoint{0, 0}, outline, false);
            WritePolyline(lyBlock, OffsetPoints({x, y}, outline));
            y += unit.CopingHeight();
        }

        // The backslope starts at the back of the top course. It is lowered by the vertical base
        // adjustment, and by the coping height when the coping is outside the height.
        x = xback;
        y -= FWall->VerticalBaseAdjust();
        if (!FWall->CopingInHeight()) y -= unit.CopingHeight();

        const double angle = p.UpperSlopeAngle();
        const double crest = p.UpperSlopeCrest();
        // The slope run is capped at 2H and levels off after the crest. Example: 45 degrees, crest
        // 2 and H 3 give a rise to x+2 with sttop 2, then a flat line to x+6. The ruler reads
        // sttop.
        if (angle > 0 && crest > 0) {
            const double run = std::min(crest, 2 * H);
            sttop = std::tan(Rad(angle)) * run;
            WriteLine(lyGrade, x, y, x + run, y + sttop);
            if (run < 2 * H) WriteLine(lyGrade, x + run, y + sttop, x + 2 * H, y + sttop);
        } else if (angle > 0) {
            sttop = std::tan(Rad(angle)) * 2 * H;
            WriteLine(lyGrade, x, y, x + 2 * H, y + sttop);
        } else {
            WriteLine(lyGrade, x, y, x + 2 * H, y);
            sttop = 0;
        }

        if (p.Layers().size() > 0 || p.UseConcreteRein()) {
            for (const auto& layer : p.Layers()) {
                // A layer starts at the face stepped back by the batter of the courses under it; a
                // layer on course 1 starts at xface.
                const double lx = xface + (layer->Course() - 1) * pbatter;
                const double lx2 = lx + layer->Width();
                const double ly = p.Bottom() + d + layer->Elevation();
                const TWallReinforcement& wr = *layer->WallReinforcement();
                const int gl = GridLayer(&wr);
                WriteLine(gl, lx, ly, lx2, ly);
                WriteMText(gl, 8, lx + (lx2 - lx) / 2, ly, th,
                           wr.Name() + ", " + Num(Disp(layer->Width())) + " " + MeasureUnitLabel(mcmeter, false));
            }
            // The zone's back line sits at block depth plus concrete depth for concrete. Otherwise
            // it sits at the shortest layer width less one batter step. It then leans at the unit
            // batter up to the top less the coping.
            const double bx = p.UseConcreteRein() ? xface + unit.Depth() + p.ConcreteDepth()
                                                  : xface + p.ShortestLayerWidth() - pbatter;
            const double bx2 = bx + std::tan(Rad(unit.Batter())) * (H - unit.CopingHeight());
            WriteLine(lySoil, bx, p.Bottom() + d, bx2, p.Top() + d - unit.CopingHeight());
        }

        // The slot width is the larger of 1 m and the toe offset, plus three block depths plus 2H.
        wRight = wLeft + std::max(1.0, p.ToeOfs()) + 3 * unit.Depth() + 2 * H;
        WriteMText(lyTitle, 2, wLeft + (wRight - wLeft) / 2, rowTop - wheight, th,
                   "Panel " + std::to_string(k + 1) + " : Station " + Num(Disp(p.LeftSide())) + " - " +
                       Num(Disp(p.RightSide())));

        margin = 0.125;
        tickw = 0.025;
        const double rx = wLeft - margin;
        const double ybase = p.Bottom() + d - FWall->BaseThickness();
        const double ytop = p.Top() + d - FWall->VerticalBaseAdjust() + sttop;
        WriteLine(lyTitle, rx, ytop, rx, ybase);
        WriteLine(lyTitle, rx, ytop, rx - tickw, ytop);
        WriteLine(lyTitle, rx, ybase, rx - tickw, ybase);
        // Ruler labels give real elevations without d: the backslope top and the pad bottom.
        WriteMText(lyTitle, 6, rx - tickw, ytop, th, Num(Disp(p.Top() - FWall->VerticalBaseAdjust() + sttop)));
        WriteMText(lyTitle, 6, rx - tickw, ybase, th, Num(Disp(p.Bottom() - FWall->BaseThickness())));

        wLeft = wRight;
        // Once the sections reach past 100 m, the next one starts at the left of a new row, one
        // row height plus base thickness and two margins lower.
        if (wLeft > 100) {
            rowTop -= wheight + FWall->BaseThickness() + 2 * margin;
            d -= wheight + FWall->BaseThickness() + 2 * margin;
            wLeft = 0;
        }
    }
}

} // namespace kelto
