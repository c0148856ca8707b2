/*
 * Draws one wall panel's section in logical units, panel measures times 100. SetPanel picks up the
 * panel, its wall and unit, and the slope and batter angles. CalcExtents sizes the picture and
 * sets the margins and left shift. DoDraw fixes the bottom line, whitens the canvas, then calls
 * DrawGS for the soil regions and ground lines and DrawICS for the critical circles. Both drawing
 * steps read the fields CalcExtents and DoDraw leave, so they run only after those.
 */
#include "report/drawing/stability_drawing.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/whole_count.h"
#include "engines/engine_numerics.h"
#include "engines/stability/ics.h"
#include "report/drawing/draw_colors.h"

namespace kelto::report {

namespace {
int RoundInt(double v) { return static_cast<int>(Round(v)); }
double Rad(double deg) { return deg * M_PI / 180.0; }
} // namespace

const TDrawColor TStabilityDrawing::kSoilColor = FromBGR(0xB5E4FF);

TStabilityDrawing::TStabilityDrawing(TAnalysisEngineManager* engines) : FEngines(engines) {}

void TStabilityDrawing::SetCanvas(TDrawCanvas* canvas) {
    TVirtualImage::SetCanvas(canvas);
    DrawingFonts(canvas, VFont, HFont);
}

void TStabilityDrawing::SetPanel(TWallPanel* apnl) {
    FPanel = apnl;
    FWall = nullptr;
    if (!apnl) return;
    FWall = apnl->Wall();
    FSrw = FWall ? FWall->WallSRWUnit() : nullptr;
    // Slope and batter are kept in radians for the tangents the drawing steps take.
    beta = Rad(apnl->UpperSlopeAngle());
    omega = FSrw ? Rad(FSrw->Batter()) : 0;
}

TICS* TStabilityDrawing::Search() const {
    TAnalysisEngineManager* manager = FEngines ? FEngines : GEngineManager;
    return manager ? manager->ICS() : nullptr;
}

void TStabilityDrawing::CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) {
    // Nothing is set while the wall or the panel is missing: the extents
    // stay as they were.
    if (!FWall || !FPanel) {
        width = FVWidth;
        height = FVHeight;
        fixedWidth = FFWidth;
        fixedHeight = FFHeight;
        return;
    }
    const double n = FPanel->GSEntryPoints();
    const double s = FPanel->GSSpacing();
    // Example: entry start 10, exit start 2, and 5 entry points at spacing 1 give a width of (8 +
    // 7 * 2) * 100 = 2200 and a height of 100 + 1100 = 1200, before any slope rise.
    WWidth = RoundInt((FPanel->GSEntryStart() - FPanel->GSExitStart() + (n + 2) * s * 2) * 100);
    WHeight = RoundInt(s * 100) + WWidth / 2;
    if (FPanel->UpperSlopeAngle() > 0) {
        const double t = std::tan(Rad(FPanel->UpperSlopeAngle()));
        // A slope adds its rise over the crest when one is set, otherwise its rise over twice the
        // wall's height.
        WHeight += FPanel->UpperSlopeCrest() > 0 ? RoundInt(t * FPanel->UpperSlopeCrest() * 100)
                                                 : RoundInt(t * 2 * FPanel->Height() * 100);
    }
    Margin = 60;
    WLeft = 60;
    TopMargin = -60;
    if (IncludeGS) {
        FFoundationHeight = RoundInt(n * s * 100);
        WHeight += FFoundationHeight;
        WWidth += FFoundationHeight;
        // WLeft goes through XDim and so follows the scale current at the call. Draw takes the
        // extents again, so the shift is the fitted one: a foundation of 500 at scale 0.5 gives
        // WLeft = 60 + 500 = 560.
        WLeft += XDim(2.0 * FFoundationHeight);
    } else {
        FFoundationHeight = 0;
    }
    width = WWidth + 2 * Margin;
    height = WHeight + 3 * Margin;
    // The margins are the fixed parts that the fit leaves unscaled.
    fixedWidth = 2 * Margin;
    fixedHeight = 3 * Margin;
}

void TStabilityDrawing::DoDraw() {
    FClickList.clear();
    if (!FWall || !FPanel) return;
    // The bottom lies a margin and the scaled height below the top margin, y up. With the search
    // regions the base is raised by the foundation so its depth shows beneath it.
    WBottom_ = TopMargin - Margin - YDim(WHeight);
    if (IncludeGS) WBottom_ += YDim(FFoundationHeight);
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    // The canvas is whitened even when the unit is missing, so such a panel shows blank.
    FCanvas->FillWhite();
    if (!FSrw) return;
    DrawGS();
    DrawICS();
}

void TStabilityDrawing::DrawGS() {
    const double depth = FSrw->Depth();
    const double to = std::tan(omega);
    const double tbeta = std::tan(beta);
    const double b = FPanel->Layers().empty() ? 0 : FPanel->Layers().First()->Width() - depth;
    const double h = FPanel->Height() - (FSrw->UnitType() == 0 && !FWall->CopingInHeight() ? FSrw->CopingHeight() : 0);
    const int courses = FPanel->TotalCourses();
    const double ht = courses > 0 ? FPanel->CourseHeight(courses - 1) : 0;
    const double BW = FWall->BaseWidth();
    const double BT = FWall->BaseThickness();
    const double crest = FPanel->UpperSlopeCrest();
    const int XOff = FXOffset;
    const int YOff = FYOffset;
    const auto xp = [this](double m) { return XPos(m * 100); };
    const auto yp = [this](double m) { return YPos(m * 100); };
    const auto xd = [this](double m) { return XDim(m * 100); };
    const auto yd = [this](double m) { return YDim(m * 100); };

    FCanvas->SetPen({kSoilColor, 1, TPenStyle::Solid});
    FCanvas->SetBrush({kSoilColor, TBrushStyle::Cross, {}});
    if (IncludeGS) {
        const int x1 = xp(depth + BW + b) + WLeft;
        const int y1 = YOff + WBottom_;
        const TPoint P0{xp((h - ht) * to + depth + BW + 2 * h) + WLeft, y1};
        const TPoint P1{x1 - xd(BT * to), y1};
        // The drawing is always fitted with equal scales: heights through
        // XDim stay as they always were.
        const TPoint P2{x1 + xd(h * to), y1 + xd(h + BT)};
        // v is the slope's rise over the reinforced width b, or over the crest when a crest is set
        // and not longer than b. u shifts it sideways by the batter, and k adds the slope's rise
        // over u while b lies short of crest - u or no crest is set.
        const double v = b < crest ? b * tbeta : crest != 0 ? crest * tbeta : b * tbeta;
        const double u = to * v;
        const double k = (b < crest - u || crest == 0) ? u * tbeta : 0;
        const TPoint P3{P2.X + xd(u), P2.Y + yd(v + k)};
        TPoint P4 = P3;
        // With an upward slope not yet past its crest at b, the top corner takes the crest's
        // height, or the rise over twice the height at the region's right edge when there is no
        // crest.
        if (FPanel->UpperSlopeAngle() > 0 && (b < crest || crest == 0)) {
            if (crest > 0)
                P4 = {P2.X + xd(crest - b), P2.Y + xd(crest * tbeta)};
            else
                P4 = {P0.X, P2.Y + xd(2 * h * tbeta)};
        }
        const TPoint P5{P0.X, P4.Y};
        FCanvas->Polygon({P0, P1, P2, P3, P4, P5});
    }

    const double avgBase = FPanel->BottomAverageBase();
    double d = avgBase - FPanel->Bottom();
    // Except for unit type 4, the depth of the average base below the panel's bottom is cut to
    // whole unit heights through FloorCount.
    if (FSrw->UnitType() != 4 && FSrw->Height() > 0) d = FloorCount(d / FSrw->Height()) * FSrw->Height();
    const int xt = xp(BW) + WLeft + xd(d * to);
    const int yt = yp(avgBase + BT - FPanel->Bottom()) + WBottom_;
    int xb = xt;
    int yg = yt;
    const bool toe = FWall->UseStationToeInput();
    if (toe) {
        xb = FWall->BenchWidth() > 0 ? xt - xd(FWall->BenchWidth()) : xt;
        // Without a resolved toe elevation the ground stays at the toe's height.
        yg = FPanel->ToeElev() != UnresolvedStationMeasure ? yt - yd(avgBase - FPanel->ToeElev()) : yt;
    }
    if (IncludeGS) {
        const int x0 = XOff + WLeft;
        const int y0 = YOff + WBottom_;
        const int x2 = x0 + xd((h - ht) * to + depth + BW + 2 * h);
        const int yf = WBottom_ - YPos(FFoundationHeight);
        const int baseY = yp(BT) + WBottom_;
        // The front region follows the same ground profile the green line draws next, then runs
        // down to the foundation and back under the base.
        FCanvas->Polygon({{x0, y0},
                          {x2, y0},
                          {x2, yf},
                          {XOff, yf},
                          {XOff, yg},
                          {xb - xd(FPanel->ToeOfs()), yg},
                          {xb, yt},
                          {xt, yt},
                          {xp(BW) + WLeft, baseY},
                          {x0, baseY}});
    }

    FCanvas->SetPen({clGreen, kLineWidth, TPenStyle::Solid});
    FCanvas->MoveTo(xt, yt);
    if (toe) {
        FCanvas->LineTo(xb, yt);
        FCanvas->LineTo(xb - xd(FPanel->ToeOfs()), yg);
        if (XOff < xb) FCanvas->LineTo(XOff, yg);
    } else {
        FCanvas->LineTo(XOff, yt);
    }

    FCanvas->SetPen({clBlack, 1, TPenStyle::Dot});
    const int baseY = yp(BT) + WBottom_;
    FCanvas->MoveTo(xp(BW) + WLeft, baseY);
    if (toe) {
        // The dotted base line in front drops with the ground by the average base's depth below
        // the bottom.
        const int lowered = yg - yd(avgBase - FPanel->Bottom());
        FCanvas->LineTo(xb, baseY);
        FCanvas->LineTo(xb - xd(FPanel->ToeOfs()), lowered);
        if (XOff < xb) FCanvas->LineTo(XOff, lowered);
    } else {
        FCanvas->LineTo(XOff, baseY);
    }
}

void TStabilityDrawing::DrawICS() {
    if (!IncludeICS) return;
    TICS* ics = Search();
    if (!ics) return;
    const double depth = FSrw->Depth();
    const double H = FPanel->Height();
    const int courses = FPanel->TotalCourses();
    const double ht = courses > 0 ? FPanel->CourseHeight(courses - 1) : 0;
    const double BW = FWall->BaseWidth();
    const double BT = FWall->BaseThickness();
    const double tbeta = std::tan(beta);
    const auto xd = [this](double m) { return XDim(m * 100); };
    const auto yd = [this](double m) { return YDim(m * 100); };

    const int xf = XPos((depth + BW) * 100) + WLeft;
    const int xtop = xf + xd((H - ht - FSrw->CopingHeight()) * std::tan(omega));
    // M is the slope's horizontal reach: the crest, or twice the wall height without one. rise is
    // the slope's height over that reach.
    const int M = FPanel->UpperSlopeCrest() > 0 ? xd(FPanel->UpperSlopeCrest()) : xd(2 * H);
    int ytop = YPos((H + BT) * 100) + WBottom_;
    if (!FWall->CopingInHeight()) ytop -= yd(FSrw->CopingHeight());
    // For unit type 1 the top is raised by the higher top grade above the panel's top.
    if (FSrw->UnitType() == 1) ytop += yd(std::max(FPanel->TopLeftGrade(), FPanel->TopRightGrade()) - FPanel->Top());
    const int rise = RoundInt(tbeta * M);

    // The search exposes no current panel: every pass reads this panel
    // afresh. Only Initialize and the geometry operations run here, never a
    // search.
    TFloatingPointGuard guard;
    ics->Initialize(*FWall, *FPanel);
    const std::string term = ICSSeismic ? "FSicsseismic" : "FSics";
    for (const auto& result : FPanel->StabilityResults()) {
        const auto& wc = result->WallCriteria();
        // Only results whose criterion term matches the seismic or static choice get a circle.
        if (!wc || !wc->Criteria() || wc->Criteria()->Term() != term) continue;
        // A course without a circle below the search's bound has none to draw.
        if (!result->HasCircle()) continue;
        const TDrawColor color = result->Pass() ? clGreen : clRed;
        const int rp = result->RadiusPoint(), ep = result->EntryPoint(), crs = result->ExitPoint();
        const double xc = ics->XCircle(rp, ep, crs);
        const double yc = ics->YCircle(rp, ep, crs);
        const int cx = xd(xc) + xf;
        const int cy = yd(yc) + YPos(BT * 100) + WBottom_;
        const int r = xd(ics->RadiusCircle(rp, ep, crs));
        // The search gives its angles in radians; the arc takes degrees.
        const double c = ics->AngleCenter(rp, ep, crs) * 180 / M_PI;
        const double a = ics->AlphaCircle(rp, ep, crs) * 180 / M_PI;
        // The zero sweep with a clear pen draws nothing visible, and the solid arc starts at the
        // same angle. Example: c = 20 and a = 80 give a start of -290 and a sweep of -min(80, 70)
        // = -70.
        FCanvas->SetPen({color, 1, TPenStyle::Clear});
        FCanvas->AngleArc(cx, cy, r, -(270 + c), 0);
        FCanvas->SetPen({color, 1, TPenStyle::Solid});
        FCanvas->AngleArc(cx, cy, r, -(270 + c), -std::min(a, 90 - c));
        // Where the centre lies below the slope's top, a line runs to the circle's rightmost point
        // at the ground's height there. Short of the crest that height is lowered by tbeta times
        // the distance to the crest; past the crest the ground is level.
        if (yd(yc) + WBottom_ < ytop + rise) {
            const int xr = xd(xc) + xf + r;
            const int xcrest = xtop + M;
            const int y = xr < xcrest ? ytop + rise - RoundInt(tbeta * (xcrest - r - xf - xd(xc))) : ytop + rise;
            FCanvas->LineTo(xr, y);
        }
    }
}

} // namespace kelto::report
