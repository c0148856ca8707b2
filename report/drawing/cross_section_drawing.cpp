/*
 * Draws one wall panel's cross-section onto a canvas: the hatched base pad, the facing courses by
 * unit family, drains, the ground behind and in front, surcharge loads, reinforcement layers with
 * their labels, stability circles, the design code's failure plane, the batter and slope glyphs
 * and a legend. Section geometry is in metres; X and Y turn metres into canvas pixels through the
 * virtual image's XPos/YPos and the offsets WLeft and WBottom_, with y growing upward. CalcExtents
 * sizes the picture, and LimitFit and MinimumWindow use LabelSpans to shrink the scale or grow the
 * window so labels fit. DoDraw must run first: it sets FSrw, omega, beta, WBottom_ and batterX,
 * resets alpha, then calls the draw steps in a fixed order, later ones painting over earlier ones.
 */
#include "report/drawing/cross_section_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/ncma/ncma3.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall_criteria.h"
#include "engines/stability/ics.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "engines/engine_numerics.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/section_label_layout.h"

namespace kelto::report {

namespace {

int RoundInt(double v) { return static_cast<int>(Round(v)); }
double Rad(double deg) { return deg * M_PI / 180.0; }

// Hatch colour for the base pad, the grade band beside type-1 units and the abutment slab.
constexpr TDrawColor kGradeColor = FromBGR(0x13458B);
// Shared by the cut-angle line and its legend entry so the two match.
constexpr TDrawColor kCutColor = FromBGR(0x404080);
// The chimney drain stops a foot below the panel top, whatever the display.
constexpr double kChimneyClearance = 0.3048;

// Taken from the label layout so that the room measured here (LabelSpans, MinimumWindow) matches
// where TSectionLabelLayout actually places labels.
constexpr int kLabelLeader = TSectionLabelLayout::kLeader;
constexpr int kLabelGap = TSectionLabelLayout::kGap;
constexpr int kLabelInset = TSectionLabelLayout::kInset;
// The smallest part of its own fit a section is drawn at to make room for
// its labels.
constexpr double kLabelScaleFloor = 0.5;

// Colour and dash style for one reinforcement product; a layer's look is chosen by its product's
// position in the wall's list modulo 3, so products 0, 3 and 6 share the same look.
struct TLayerLook {
    TDrawColor color;
    TPenStyle style;
};
constexpr TLayerLook kLayerLooks[3] = {
    {clMaroon, TPenStyle::Dash}, {clPurple, TPenStyle::DashDot}, {clTeal, TPenStyle::DashDotDot}};

// A point in section metres: x to the right of the pad's left end, y up from the pad's bottom.
struct TPt {
    double x, y;
};

// Where the ray from a at angle ang (radians above the horizontal), running
// up to the height top, first crosses the polyline ground; the end at top
// when it does not.
TPt RayToGround(TPt a, double ang, double top, const std::vector<TPt>& ground) {
    // A tangent that is not positive (an angle at or below the horizontal, or NaN) can never rise
    // to top, so the ray collapses to its start and the caller draws a zero-length line.
    const double t = std::tan(ang);
    if (!(t > 0)) return a;
    // The point where the ray reaches the height top: from a = (1, 0) at 45 degrees with top 3,
    // end is (4, 3).
    TPt end{a.x + (top - a.y) / t, top};
    for (std::size_t i = 0; i + 1 < ground.size(); ++i) {
        const TPt p = ground[i], q = ground[i + 1];
        // Solve a + s (end - a) = p + u (q - p).
        const double rx = end.x - a.x, ry = end.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
        // Cross product of the two directions; zero means the ray and this ground segment are
        // parallel, and the segment is skipped even when the two overlap.
        const double den = rx * sy - ry * sx;
        if (den == 0) continue;
        // s is the fraction along the ray, u the fraction along the ground segment; both within
        // [0, 1] means the crossing lies on both, and the first such segment in the ground's order
        // wins.
        const double s = ((p.x - a.x) * sy - (p.y - a.y) * sx) / den;
        const double u = ((p.x - a.x) * ry - (p.y - a.y) * rx) / den;
        if (s >= 0 && s <= 1 && u >= 0 && u <= 1) return {a.x + s * rx, a.y + s * ry};
    }
    // No segment is crossed, so the line stops at the height top.
    return end;
}

// The position of the layer's product in the wall's list (the last of
// equal entries); -1 when the wall lists it nowhere.
template <class TList>
int ReinforcementIndex(const TList& reins, const TLayer* layer) {
    // The loop keeps overwriting index, so of equal entries the last one is returned; callers skip
    // layers that get -1.
    int index = -1;
    for (std::size_t r = 0; r < reins.Count(); ++r)
        if (reins[r] == layer->WallReinforcement()) index = static_cast<int>(r);
    return index;
}

} // namespace

// A null engine manager is allowed; DrawICS and FailurePlaneEquation then fall back to
// GEngineManager.
TCrossSectionDrawing::TCrossSectionDrawing(TAnalysisEngineManager* engines) : FEngines(engines) {}

void TCrossSectionDrawing::SetCanvas(TDrawCanvas* canvas) {
    // DrawingFonts fills VFont and HFont for this canvas; the draw steps later change their size
    // and colour in place.
    TVirtualImage::SetCanvas(canvas);
    DrawingFonts(canvas, VFont, HFont);
}

// FWall follows the panel, so a null panel clears both and CalcExtents, LabelSpans, MinimumWindow
// and DoDraw then do nothing.
void TCrossSectionDrawing::SetPanel(TWallPanel* apanel) {
    FPanel = apanel;
    FWall = apanel ? apanel->Wall() : nullptr;
}

// Metres times 100 give the virtual image's units before XPos/YPos scale them. Y depends on
// WBottom_, which only DoDraw sets, so Y is meaningful only during a draw.
int TCrossSectionDrawing::X(double m) const { return XPos(m * 100) + WLeft; }
int TCrossSectionDrawing::Y(double m) const { return YPos(m * 100) + WBottom_; }

// All sizes are in virtual units (metres times 100). Width is the batter's lean over H, the pad
// and unit depth, and 2H of ground behind: H = 2, wb = 0.5, D = 0.3 and no batter give 0 + 80 +
// 400 = 480.
void TCrossSectionDrawing::CalcExtents(int& width, int& height, int& fixedWidth, int& fixedHeight) {
    width = height = fixedWidth = fixedHeight = 0;
    if (!FWall || !FPanel) return;
    const TWallSRWUnit* unit = FWall->WallSRWUnit();
    const double H = FPanel->Height();
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = unit ? unit->Depth() : 0;
    const double w = unit ? Rad(unit->Batter()) : 0;
    const double coping = unit ? unit->CopingHeight() : 0;
    WWidth = RoundInt(std::tan(w) * H * 100 + (wb + D) * 100 + 2 * H * 100);
    // Height covers pad, panel and coping: H = 2, tb = 0.15, coping 0.1 give 225.
    WHeight = RoundInt((H + tb + coping) * 100);
    const double grade = std::max(FPanel->TopLeftGrade(), FPanel->TopRightGrade());
    // When the higher top grade, measured from the panel's bottom, stands above the panel plus
    // coping, the height follows the grade instead.
    if (H + coping < grade - FPanel->Bottom()) WHeight = RoundInt((tb + grade - FPanel->Bottom()) * 100);
    const double b = Rad(FPanel->UpperSlopeAngle());
    // A back slope adds its rise over the crest distance, or over 2H when no crest is set: H = 2
    // and a slope with tangent 0.5 add 0.5 × 4 × 100 = 200.
    if (FPanel->UpperSlopeAngle() > 0) {
        const double crest = FPanel->UpperSlopeCrest();
        WHeight += RoundInt(std::tan(b) * (crest > 0 ? crest : 2 * H) * 100);
    }
    // The fixed parts (120 across, 180 down) are returned separately because they do not scale
    // with the drawing; WLeft and Margin give the same 60 used by X and the glyphs.
    Margin = 60;
    WLeft = 60;
    TopMargin = -60;
    fixedWidth = 120;
    fixedHeight = 180;
    width = 120 + WWidth;
    height = 180 + WHeight;
}

// Reads "{product} width unit"; reinforcement must be an index returned by ReinforcementIndex, as
// the caller checks it against -1 first.
std::string TCrossSectionDrawing::LayerLabel(const TLayer& layer, int reinforcement) const {
    return "{" + FWall->WallReinforcements()[static_cast<std::size_t>(reinforcement)]->Name() + "} " +
           FormatMeasure(mcmeter, 2, false, layer.Width()) + " " + MeasureUnitLabel(mcmeter, false);
}

// One span per layer whose product the wall lists: Reach is where the layer line ends, in unscaled
// virtual units, and Room the pixels the label needs beyond it. The small font is set here because
// the text widths depend on it, so this changes the canvas's current font.
std::vector<TCrossSectionDrawing::TLabelSpan> TCrossSectionDrawing::LabelSpans() {
    std::vector<TLabelSpan> spans;
    if (!FWall || !FPanel || !FCanvas || !IncludeLayers) return spans;
    const TWallSRWUnit* unit = FWall->WallSRWUnit();
    if (!unit) return spans;
    const double T = std::tan(Rad(unit->Batter()));
    const double wb = FWall->BaseWidth();
    const int type = unit->UnitType();
    TDrawFont font = HFont;
    font.size = kSmallFont;
    FCanvas->SetFont(font);
    const auto& reins = FWall->WallReinforcements();
    for (std::size_t j = 0; j < FPanel->Layers().Count(); ++j) {
        const TLayer* layer = FPanel->Layers()[j];
        const int index = ReinforcementIndex(reins, layer);
        if (index < 0) continue;
        // The layer starts at the setback of the course below it, the same x DrawReinforcement
        // uses; type 3 layers start behind the unit's depth.
        double xm = wb + FPanel->ElevationAt(layer->Course() - 1) * T;
        if (type == 3) xm += unit->Depth();
        // One more unit for the rounding of the line's two ends.
        const int room =
            (type == 2 ? 12 : 0) + 2 + kLabelLeader + FCanvas->TextWidth(LayerLabel(*layer, index)) + Margin / 2 + 1;
        spans.push_back({(xm + layer->Width()) * 100, room});
    }
    return spans;
}

// The largest scale at which every label ends inside width, from WLeft + scale × Reach + Room <=
// width: width 800, Room 140 and Reach 500 give (800 − 60 − 140) / 500 = 1.2. No spans leave 1e9,
// meaning no limit, and a negative result is clamped to 0.
double TCrossSectionDrawing::LabelScale(int width) {
    double scale = 1e9;
    for (const TLabelSpan& span : LabelSpans())
        if (span.Reach > 0) scale = std::min(scale, (width - WLeft - span.Room) / span.Reach);
    return std::max(scale, 0.0);
}

// Runs after the fit has set F100x: it lowers the x scale to LabelScale but never below half of
// it, and scales y by the same ratio so the aspect is kept. With F100x 1.0, LabelScale 0.7 gives
// 0.7 and LabelScale 0.3 gives 0.5.
void TCrossSectionDrawing::LimitFit() {
    FNarrowed = false;
    if (!FitLabels || !FCanvas || FLWidth <= 0) return;
    // A section drawn smaller still would be hard to read: below half its
    // fit the window has to grow instead (MinimumWindow).
    const double limit = std::max(LabelScale(FLWidth), kLabelScaleFloor * F100x);
    // The labels already fit at the fitted scale (this also returns on NaN), so nothing changes
    // and FNarrowed stays false.
    if (!(limit < F100x)) return;
    FNarrowed = true;
    const double k = limit / F100x;
    F100x = static_cast<float>(limit);
    F100y = static_cast<float>(F100y * k);
    FXScale = F100x;
    FYScale = F100y;
}

void TCrossSectionDrawing::MinimumWindow(int& width, int& height) {
    width = height = 0;
    if (!FitLabels || !FWall || !FPanel || !FCanvas || !IncludeLayers || FPanel->Layers().empty()) return;
    // The scalable part of the virtual picture, with its fixed margins taken off.
    const int spanX = FVWidth - FFWidth;
    const int spanY = FVHeight - FFHeight;
    if (spanX <= 0 || spanY <= 0 || FLWidth <= 0 || FLHeight <= 0) return;
    const std::vector<TLabelSpan> spans = LabelSpans();
    if (spans.empty()) return;
    // A label ends at WLeft + s f E + R, E its reach and R its room, s the
    // fit scale and f the floor of LimitFit. With s = (W - fixed) / (extent
    // - fixed) (fit to the width), W >= that end gives W >= (C - fixed a) /
    // (1 - a), C = WLeft + R, a = f E / (extent - fixed); fitted to the
    // height, with W = H x aspect, likewise for H.
    const bool byHeight = FVirtualFit == TVirtualFit::fitHeight;
    const double aspect = static_cast<double>(FLWidth) / FLHeight;
    double need = 0;
    // Worked through for a width fit: WLeft 60, Room 140, Reach 500, spanX 500 and FFWidth 120
    // give C = 200, a = 0.5 and need = (200 − 60) / 0.5 = 280; at that width s = 160 / 500 = 0.32
    // and the label ends at 60 + 0.5 × 0.32 × 500 + 140 = 280.
    for (const TLabelSpan& span : spans) {
        const double C = WLeft + span.Room;
        if (!byHeight) {
            const double a = kLabelScaleFloor * span.Reach / spanX;
            // With a at or above 1 the label's end grows as fast as the window, so no width makes
            // it fit and the span is left out.
            if (a < 1) need = std::max(need, (C - FFWidth * a) / (1 - a));
        } else {
            const double b = kLabelScaleFloor * span.Reach / spanY;
            // The height fit needs the same condition against the window's aspect, since the width
            // grows by aspect for each unit of height.
            if (b < aspect) need = std::max(need, (C - FFHeight * b) / (aspect - b));
        }
    }
    // However long the labels, the picture is drawn no smaller than a third.
    const int window = byHeight ? FLHeight : FLWidth;
    (byHeight ? height : width) = static_cast<int>(std::ceil(std::min(need, 3.0 * window)));
    // A viewer shows fewer labels where they do not all fit beside their
    // layers; a picture has room for all of them, stacked one above another
    // with their margins.
    if (ThinLabels) return;
    const int h = FCanvas->TextHeight("X");
    const int n = static_cast<int>(spans.size());
    // The labels stacked with gaps between them and an inset above and below: four labels with h
    // 14, a gap of 4 and an inset of 6 would need 56 + 12 + 12 = 80.
    const double stack = n * h + (n - 1) * kLabelGap + 2 * kLabelInset;
    height = std::max(height, static_cast<int>(std::ceil(std::min(stack, 3.0 * FLHeight))));
}

void TCrossSectionDrawing::DoDraw() {
    // The click list is rebuilt on every draw by DrawFacing (courses) and DrawReinforcement
    // (layers).
    FClickList.clear();
    // No drawing output depends on the panel drawn before.
    alpha = 0;
    // Without a wall or panel the canvas is left as it was, not even cleared.
    if (!FWall || !FPanel) return;
    FSrw = FWall->WallSRWUnit();
    if (!FSrw) {
        FCanvas->FillWhite();
        return;
    }
    omega = Rad(FSrw->Batter());
    beta = Rad(FPanel->UpperSlopeAngle());
    // WBottom_ must be set before any call to Y, and BatterGlyphX uses Y, so these two assignments
    // keep this order.
    WBottom_ = TopMargin - Margin - YDim(WHeight);
    // Kept so DrawFacing's triangle and DrawBatterLabels' figures stand at the same x.
    batterX = BatterGlyphX();
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    FCanvas->FillWhite();
    // Drains come first so the courses and soils are drawn over them; the batter figures and the
    // legend come last so they stay on top.
    if (FWall->IncludeDrainage() && IncludeDrainage) DrawDrainage();
    DrawFacing();
    DrawSoils();
    DrawReinforcement();
    DrawICS();
    DrawBatterLabels();
    if (IncludeLegend) DrawLegend();
}

void TCrossSectionDrawing::DrawICS() {
    if (!IncludeICS) return;
    // An injected manager wins over the global one; with neither, or with no ICS search, no
    // circles are drawn.
    TAnalysisEngineManager* manager = FEngines ? FEngines : GEngineManager;
    TICS* ics = manager ? manager->ICS() : nullptr;
    if (!ics) return;
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    const double T = std::tan(omega);
    const int type = FSrw->UnitType();
    // Type 0 units leave the coping out of the height when the wall does not count coping in it;
    // the ground starts at this lower top.
    const double Hp = FPanel->Height() - (type == 0 && !FWall->CopingInHeight() ? FSrw->CopingHeight() : 0);
    const double yt = tb + Hp;
    const int courses = FPanel->TotalCourses();
    const double lastCourse = courses > 0 ? FPanel->CourseHeight(courses - 1) : 0;
    // The back of the top course's base, the same start of the ground DrawSoils uses for every
    // unit type but 4.
    const double xs = wb + D + (Hp - lastCourse) * T;
    const double crest = FPanel->UpperSlopeCrest();
    const double L = crest > 0 ? crest : 2 * Hp;
    const double tbeta = beta > 0 ? std::tan(beta) : 0;

    // The search exposes no current panel: every pass reads this panel
    // afresh. Only Initialize and the geometry operations run here.
    TFloatingPointGuard guard;
    ics->Initialize(*FWall, *FPanel);
    // Chooses whether the seismic or the static stability results are drawn; any result with
    // another criterion term, or none, is skipped.
    const std::string term = ICSSeismic ? "FSicsseismic" : "FSics";
    for (const auto& result : FPanel->StabilityResults()) {
        const auto& wc = result->WallCriteria();
        if (!wc || !wc->Criteria() || wc->Criteria()->Term() != term) continue;
        // A course without a circle below the search's bound has none to draw.
        if (!result->HasCircle()) continue;
        const TDrawColor color = result->Pass() ? clGreen : clRed;
        // The three indices identify one trial circle of the search; its centre is measured from
        // the back of the facing (wb + D) and the pad's top (tb).
        const int rp = result->RadiusPoint(), ep = result->EntryPoint(), crs = result->ExitPoint();
        const double xc = wb + D + ics->XCircle(rp, ep, crs);
        const double yc = tb + ics->YCircle(rp, ep, crs);
        const double radius = ics->RadiusCircle(rp, ep, crs);
        // The search gives its angles in radians; the arc takes degrees.
        const double c = ics->AngleCenter(rp, ep, crs) * 180 / M_PI;
        const double a = ics->AlphaCircle(rp, ep, crs) * 180 / M_PI;
        // The radius is scaled by the x scale only, so the circle stays round whatever the y
        // scale.
        const int cx = X(xc), cy = Y(yc), r = XDim(radius * 100);
        // A move to the start first, or a stray line runs from the previous
        // position.
        FCanvas->SetPen({color, 1, TPenStyle::Clear});
        FCanvas->AngleArc(cx, cy, r, 90 - c, 0);
        FCanvas->SetPen({color, 1, TPenStyle::Solid});
        // The sweep runs clockwise from 90 − c and never past 0 degrees, the point level with the
        // centre: c = 30 and a = 80 give a start of 60 and a sweep of −60.
        FCanvas->AngleArc(cx, cy, r, 90 - c, -std::min(a, 90 - c));
        // With the centre below the ground's start, a straight line continues from the arc's end
        // to the ground straight above x = xc + radius.
        if (yc < yt) {
            const double xr = xc + radius;
            // Ground height at xr: on the slope before the crest, level after it. With yt 3, xs 1,
            // slope tangent 0.5 and L 4, xr = 3 gives 4 and xr = 7 gives 5.
            const double ground = xr < xs + L ? yt + (xr - xs) * tbeta : yt + L * tbeta;
            FCanvas->LineTo(X(xr), Y(ground));
        }
    }
}

// The glyph stands left of the facing, its sloped edge a small gap from the
// courses' faces, but never so far left that a figure leaves the picture.
// Its figures are still written last, on white: on a drawing fitted small the
// ground line and circles may cross them.
int TCrossSectionDrawing::BatterGlyphX() {
    const int M = Margin;
    // Without a batter no glyph is drawn, so the preferred place is returned unchanged.
    const int preferred = FXOffset + 2 * M;
    if (omega <= 0) return preferred;
    const int gap = M / 10;
    // The triangle is 3M high and leans a pixels, tan(omega) × 3M.
    const int a = RoundInt(std::tan(omega) * 3 * M);
    // q is the top of the courses, below any coping; the triangle hangs below it and the "1"
    // stands M above it.
    const int q = Y(FWall->BaseThickness() + FPanel->Height() - FSrw->CopingHeight());
    HFont.size = kSmallFont;
    FCanvas->SetFont(HFont);
    const int oneWidth = FCanvas->TextWidth("1");
    const int oneHeight = FCanvas->TextHeight("1");
    VFont.size = kSmallFont;
    FCanvas->SetFont(VFont);
    // The figures are measured with the same fonts and positions DrawBatterLabels writes them
    // with; the two must change together.
    const std::string ratio = FormatMeasure(mcnop, 1, true, 1 / std::tan(omega));
    const int ratioLow = q - (3 * M - FCanvas->TextWidth("9.9")) / 2;
    const int ratioHigh = ratioLow + FCanvas->TextWidth(ratio);
    // The ratio is written turned, so its text width spans y and its text height spans x.
    const int ratioReach = FCanvas->TextHeight(ratio) - 4; // right of x0, the text turned up

    int x0 = preferred;
    // A box from (left, bottom) to (right, top), as the courses and coping are.
    const auto keepClear = [&](int left, int bottom, int top) {
        // Any box overlapping the triangle's height pushes x0 left of the box by the edge's reach
        // at that height.
        if (bottom < q && top > q - 3 * M) {
            // The sloped edge runs from (x0, q - 3M) to (x0 + a, q): rightmost
            // at the box's top, rounded towards the box.
            const int y = std::min(top, q);
            // The edge's x at height y is x0 + a − a(q − y) / 3M; with a = 30, M = 60 and y = q −
            // 90 the reach is 30 − 15 = 15.
            const int reach = a - (a * (q - y)) / (3 * M);
            x0 = std::min(x0, left - gap - reach);
        }
        // The "1" is written with its top at q + M, so it covers the band down to q + M −
        // oneHeight.
        if (bottom < q + M && top > q + M - oneHeight) x0 = std::min(x0, left - gap - oneWidth);
        if (bottom < ratioHigh && top > ratioLow) x0 = std::min(x0, left - gap - ratioReach);
    };
    const double T = std::tan(omega);
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const int courses = FPanel->TotalCourses();
    // Only a box's left edge matters, since x0 only ever moves left.
    for (int k = 1; k <= courses; ++k) {
        const double y0 = tb + FPanel->ElevationAt(k - 1);
        keepClear(X(wb + FPanel->ElevationAt(k - 1) * T), Y(y0), Y(y0 + FPanel->CourseHeight(k - 1)));
    }
    const double coping = FSrw->CopingHeight();
    // The coping is a box above the last course, drawn under the same condition as in DrawFacing.
    if (coping > 0 && FSrw->UnitType() == 0 && courses > 0) {
        const int bottom = Y(tb + FPanel->ElevationAt(courses));
        keepClear(X(wb + FPanel->ElevationAt(courses - 1) * T), bottom, bottom + YDim(coping * 100));
    }
    // The turned figure starts 4 left of x0.
    return std::max(x0, FXOffset + 4 + gap);
}

// No batter, no figures; they are written at the places BatterGlyphX measured, over an opaque
// white brush so lines beneath do not show through.
void TCrossSectionDrawing::DrawBatterLabels() {
    if (omega <= 0) return;
    const int M = Margin;
    const int x0 = batterX;
    const int q = Y(FWall->BaseThickness() + FPanel->Height() - FSrw->CopingHeight());
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    HFont.size = kSmallFont;
    FCanvas->SetFont(HFont);
    FCanvas->TextOut(x0, q + M, "1");
    VFont.size = kSmallFont;
    FCanvas->SetFont(VFont);
    FCanvas->TextOut(x0 - 4, q - (3 * M - FCanvas->TextWidth("9.9")) / 2,
                     FormatMeasure(mcnop, 1, true, 1 / std::tan(omega)));
    // Later text is written with a clear background again.
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
}

void TCrossSectionDrawing::DrawFacing() {
    const double T = std::tan(omega);
    const double H = FPanel->Height();
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    const double coping = FSrw->CopingHeight();
    const int M = Margin;

    // The batter triangle: vertical leg 3M down from q, horizontal leg T × 3M along q, closed back
    // to the top.
    if (omega > 0) {
        const int x0 = batterX;
        const int q = Y(tb + H - coping);
        FCanvas->SetPen({clBlack, 3, TPenStyle::Solid});
        FCanvas->Polyline({{x0, q - 3 * M}, {x0, q}, {x0 + RoundInt(T * 3 * M), q}, {x0, q - 3 * M}});
    }

    FCanvas->SetPen({clBlack, 2, TPenStyle::Solid});
    FCanvas->SetBrush({kGradeColor, TBrushStyle::BDiagonal, {}});
    // The pad reaches wb past the unit on each side and is tb thick.
    FCanvas->Rectangle(X(0), Y(0), X(D + 2 * wb), Y(tb));

    const int courses = FPanel->TotalCourses();
    // Resizing keeps the existing selection flags for courses that remain, and a negative count is
    // treated as none.
    FSelectedItems.resize(std::max(0, courses), false);
    double x = wb;
    // Courses are numbered from 1 in the click list while both selections are compared 0-based;
    // each course's left face steps right by T times its base elevation.
    for (int k = 1; k <= courses; ++k) {
        const double y0 = tb + FPanel->ElevationAt(k - 1);
        const double ch = FPanel->CourseHeight(k - 1);
        const int L = X(x), R = X(x + D), B = Y(y0), Tp = Y(y0 + ch);
        TClickableItem entry;
        const TPoint box[4] = {{L, B}, {L, Tp}, {R, Tp}, {R, B}};
        ClickableItem(entry, k, box, 3);
        FClickList.push_back(std::move(entry));
        FCanvas->SetPen({clBlue, 1, TPenStyle::Solid});
        if (k - 1 == FSelectedItem)
            FCanvas->SetBrush({clBlue, TBrushStyle::FDiagonal, {}});
        else if (k - 1 < static_cast<int>(FSelectedItems.size()) && FSelectedItems[k - 1])
            FCanvas->SetBrush({clAqua, TBrushStyle::FDiagonal, {}});
        else
            FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
        // Passes the course's left and bottom pixels, its pixel width and height, and its height
        // in metres for the short-course test.
        DrawUnitShape(L, B, XDim(D * 100), YDim(ch * 100), ch);
        x = wb + FPanel->ElevationAt(k) * T;
    }

    // Only type 0 units get a coping, shaped by PolyPoints at the last course's setback and on its
    // top.
    if (coping > 0 && FSrw->UnitType() == 0 && courses > 0) {
        FCanvas->SetPen({clBlue, 1, TPenStyle::Solid});
        FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
        const double lastX = wb + FPanel->ElevationAt(courses - 1) * T;
        PointArray outline;
        TWallSRWUnit::PolyPoints(*FSrw, TWallSRWUnit::PolyType::Coping, 0.1 * FXScale, 0.1 * FYScale,
                                 TPoint{X(lastX), Y(tb + FPanel->ElevationAt(courses))}, outline, false);
        FCanvas->Polygon(outline);
    }
}

// O and N are the course's left and bottom pixels, R and Q its width and height; TQ is the
// batter's lean over that height.
void TCrossSectionDrawing::DrawUnitShape(int O, int N, int R, int Q, double courseHeight) {
    const double T = std::tan(omega);
    const int TQ = RoundInt(T * Q);
    switch (FSrw->UnitType()) {
    case 0: {
        // A course whose height matches the unit's short height within 0.0001 is drawn with the
        // short outline.
        const bool isShort = std::abs(courseHeight - FSrw->ShortHeight()) < 0.0001;
        PointArray outline;
        TWallSRWUnit::PolyPoints(*FSrw, isShort ? TWallSRWUnit::PolyType::Short : TWallSRWUnit::PolyType::Normal,
                                 0.1 * FXScale, 0.1 * FYScale, TPoint{O, N}, outline, false);
        FCanvas->Polygon(outline);
        break;
    }
    case 1: FCanvas->Rectangle(O, N, O + R, N + Q); break;
    // Type 2: a rock-patterned fill inset by 10, a solid frame in the pen's colour, then a thick
    // diagonal; the caller's pen and brush are restored at the end.
    case 2: {
        const TDrawPen pen = FCanvas->Pen();
        const TDrawBrush brush = FCanvas->Brush();
        FCanvas->SetPen({pen.color, 1, TPenStyle::Clear});
        FCanvas->SetBrush({clBlack, TBrushStyle::Pattern, kRocks});
        FCanvas->Polygon({{O + 10, N + 10}, {O + TQ + 10, N + Q}, {O + R - TQ, N + Q}, {O + R, N + 10}});
        FCanvas->SetPen(pen);
        FCanvas->SetBrush({pen.color, TBrushStyle::Solid, {}});
        FCanvas->Polygon(
            {{O, N}, {O + R, N}, {O + R, N + 10}, {O + 10, N + 10}, {O + TQ + 10, N + Q}, {O + TQ, N + Q}, {O, N}});
        FCanvas->SetPen({pen.color, 6, TPenStyle::Solid});
        FCanvas->MoveTo(O + R, N + 10);
        FCanvas->LineTo(O + TQ + 10, N + Q - 10);
        FCanvas->SetPen(pen);
        FCanvas->SetBrush(brush);
        break;
    }
    // Type 3: a rectangle filled with rows of eight hexagons whose sides slope at 30 degrees,
    // every other row shifted by p; short courses get 6 taller rows, others 11.
    case 3: {
        FCanvas->Rectangle(O, N, O + R, N + Q);
        const bool isShort = std::abs(courseHeight - FSrw->ShortHeight()) < 0.0001;
        const int p = R / 16;
        const int c = isShort ? Q / 8 : Q / 16;
        const int rows = isShort ? 6 : 11;
        const double t30 = std::tan(M_PI / 6);
        for (int u = 0; u < rows; ++u)
            for (int k = 1; k <= 8; ++k) {
                int x0 = O + 2 * k * p;
                const int y0 = N + 2 * c * u - RoundInt(c * t30) * u;
                if (u % 2 == 1) x0 -= p;
                // A hexagon near the right edge is cut to the room left before O + R.
                const int a = std::min(p, O + R - x0);
                // A row that would pass the top is shortened so its top lands on N + Q.
                const int e = y0 + 2 * c > N + Q ? N + Q - y0 - c : c;
                FCanvas->Polygon({{x0, y0},
                                  {x0 + a, y0 + RoundInt(a * t30)},
                                  {x0 + a, y0 + c + e - RoundInt(a * t30)},
                                  {x0, y0 + c + e},
                                  {x0 - p, y0 + c + e - RoundInt(p * t30)},
                                  {x0 - p, y0 + RoundInt(p * t30)}});
            }
        break;
    }
    // Type 4: a leaning quad, four sand ellipses stepped up the lean, a rock-patterned back half
    // and a thick green line left of the face. Only the pen is restored; DrawFacing sets the brush
    // before each course.
    case 4: {
        const TDrawPen pen = FCanvas->Pen();
        FCanvas->Polygon({{O, N}, {O + TQ, N + Q}, {O + TQ + R, N + Q}, {O + R, N}});
        FCanvas->SetBrush({clBlack, TBrushStyle::Pattern, kSand});
        for (int k = 0; k < 4; ++k) {
            const int ex = O + 16 + k * RoundInt(T * Q / 4.0);
            const int ey = N + 1 + k * Q / 4;
            FCanvas->Ellipse(ex, ey, ex + R / 2, ey + Q / 4);
        }
        FCanvas->SetPen({clGray, 1, TPenStyle::Solid});
        FCanvas->SetBrush({clBlack, TBrushStyle::Pattern, kRocks});
        FCanvas->Polygon(
            {{O + R / 2 + 8, N + 2}, {O + R / 2 + 8 + TQ, N + Q - 2}, {O + R - 2 + TQ, N + Q - 2}, {O + R - 2, N + 2}});
        FCanvas->SetPen({clGreen, 9, TPenStyle::Solid});
        FCanvas->MoveTo(O - 12, N);
        FCanvas->LineTo(O + TQ - 12, N + Q);
        FCanvas->SetPen(pen);
        break;
    }
    // Any other unit type draws nothing for the course.
    default: break;
    }
}

// The width of the shortest layer, or 0 when the panel has none; DrawDrainage checks for layers
// before calling it.
double TCrossSectionDrawing::ShortestLayer() const {
    double shortest = 0;
    bool first = true;
    for (const auto& layer : FPanel->Layers())
        if (first || layer->Width() < shortest) {
            shortest = layer->Width();
            first = false;
        }
    return shortest;
}

void TCrossSectionDrawing::DrawDrainage() {
    const double H = FPanel->Height();
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    const double coping = FSrw->CopingHeight();
    const double w = omega; // the lean runs omega x h, omega in radians
    const bool faceBlanket = FWall->UseFaceDrain() && FWall->BlanketAtBase();
    // A face drain not set on the blanket starts c above the panel's bottom, at the average base;
    // otherwise c is 0 and drains start on the pad.
    const double c =
        FWall->UseFaceDrain() && !FWall->BlanketAtBase() ? FPanel->BottomAverageBase() - FPanel->Bottom() : 0;
    const double bt = FWall->BlanketThickness();
    FCanvas->SetPen({clOlive, 2, TPenStyle::Solid});
    FCanvas->SetBrush({clOlive, TBrushStyle::FDiagonal, {}});
    // A parallelogram from (x0, y0) rising height and leaning lean, thick wide, for the face and
    // chimney drains.
    const auto quad = [&](double x0, double y0, double lean, double height, double thick) {
        FCanvas->Polygon({{X(x0), Y(y0)},
                          {X(x0 + lean), Y(y0 + height)},
                          {X(x0 + lean + thick), Y(y0 + height)},
                          {X(x0 + thick), Y(y0)}});
    };
    // The face drain runs from c above the pad up to below the cap depth, and below the coping
    // when coping is not counted in the height; it is not drawn when the panel uses concrete
    // reinforcement.
    if (FWall->UseFaceDrain() && !FPanel->UseConcreteRein()) {
        const double top = tb + H - FWall->FaceCapDepth() - (FWall->CopingInHeight() ? 0 : coping);
        const double y0 = tb + c;
        quad(wb + D + w * c, y0, w * (H - FWall->FaceCapDepth() - c), top - y0, FWall->FaceThickness());
    }
    if (FPanel->Layers().empty()) return;
    const double shortest = ShortestLayer();
    // With a raised start the blanket sits bt below it, so its top meets the face drain's bottom,
    // and it moves right by the lean over that height.
    const double y0 = c > 0 ? tb + c - bt : tb;
    const double shift = c > 0 ? w * (c - bt) : 0;
    if (FWall->UseBlanketDrain()) {
        // On a blanket-based face drain the blanket starts behind the face drain and ends that
        // thickness short of the shortest layer.
        const double xs = wb + D + (faceBlanket ? FWall->FaceThickness() : 0) + shift;
        const double xe = wb + shortest - (faceBlanket ? FWall->FaceThickness() : 0);
        FCanvas->Polygon({{X(xs), Y(y0)}, {X(xs + w * bt), Y(y0 + bt)}, {X(xe + w * bt), Y(y0 + bt)}, {X(xe), Y(y0)}});
    }
    if (FWall->UseChimneyDrain()) {
        // The chimney top is either a percentage of H above the panel's bottom or an elevation: H
        // 4 and a value of 50 as percentage give the bottom plus 2.
        const double top = FWall->ChimneyElevIsPC() ? FPanel->Bottom() + H * FWall->ChimneyTopElevation() / 100
                                                    : FWall->ChimneyTopElevation();
        if (FPanel->Bottom() < top) {
            // The chimney stands at the shortest layer's end and rises to its top but never higher
            // than the clearance below the panel top; from a raised blanket it is shortened to
            // start at the blanket's bottom.
            double u = std::min(H - kChimneyClearance, top - FPanel->Bottom());
            if (c > 0) u -= c - bt;
            quad(wb + shortest + shift, y0, w * u, u, FWall->ChimneyThickness());
        }
    }
}

// Chooses which calc-detail equation number holds the failure plane angle for the active engine's
// design code; 0 means none is drawn.
int TCrossSectionDrawing::FailurePlaneEquation() const {
    TAnalysisEngineManager* manager = FEngines ? FEngines : GEngineManager;
    if (!manager) return 0;
    TAnalysisEngine& engine = manager->AnalysisEngine();
    if (dynamic_cast<TNCMA3Analysis*>(&engine)) return 88;
    if (dynamic_cast<TBS8006Analysis*>(&engine)) return 1;
    if (dynamic_cast<TAASHTOAnalysis*>(&engine)) return 110;
    return 0;
}

void TCrossSectionDrawing::DrawSoils() {
    const double T = std::tan(omega);
    const double H = FPanel->Height();
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    const int type = FSrw->UnitType();
    const double Hp = H - (type == 0 && !FWall->CopingInHeight() ? FSrw->CopingHeight() : 0);
    const double yt = tb + Hp;
    const int M = Margin;
    const int courses = FPanel->TotalCourses();
    const double lastCourse = courses > 0 ? FPanel->CourseHeight(courses - 1) : 0;
    const double gradeAvg = (FPanel->TopLeftGrade() + FPanel->TopRightGrade()) / 2;
    // The ground starts at the back of the top course; for type 4 units it starts at the setback
    // of the average top grade instead.
    const double xs = type == 4 ? wb + D + (gradeAvg - FPanel->Bottom()) * T : wb + D + (Hp - lastCourse) * T;

    if (beta > 0) {
        const int x = X(xs);
        const int y = FYOffset - 2 * M;
        FCanvas->SetPen({clNavy, 3, TPenStyle::Solid});
        // The slope glyph: a horizontal leg 3M long and a vertical rise of tan(beta) × 3M, with
        // "1" beside the rise and 1 / tan(beta) centred under the run.
        FCanvas->Polyline({{x, y}, {x + 3 * M, y}, {x, y - RoundInt(std::tan(beta) * 3 * M)}, {x, y}});
        HFont.size = kSmallFont;
        HFont.color = clNavy;
        FCanvas->SetFont(HFont);
        FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
        FCanvas->TextOut(x - M / 2, y, "1");
        const std::string ratio = FormatMeasure(mcnop, 1, true, 1 / std::tan(beta));
        FCanvas->TextOut(x + (3 * M - FCanvas->TextWidth(ratio)) / 2, FYOffset - M, ratio);
        HFont.color = clBlack;
    }

    const double crest = FPanel->UpperSlopeCrest();
    const double L = crest > 0 ? crest : 2 * Hp;
    // The crest is where the slope stops rising; without a crest the slope runs over 2Hp, and r is
    // the rise it reaches.
    const double r = beta > 0 ? std::tan(beta) * L : 0;

    if (type == 1) {
        // Beside type 1 units, ground above the panel top is shown as a hatched band over the
        // unit's depth in front of xs.
        const double band = std::max(FPanel->TopLeftGrade(), FPanel->TopRightGrade()) - FPanel->Top();
        if (band > 0) {
            FCanvas->SetPen({clBlack, 2, TPenStyle::Solid});
            FCanvas->SetBrush({kGradeColor, TBrushStyle::BDiagonal, {}});
            FCanvas->Rectangle(X(xs - D), Y(yt), X(xs), Y(yt + band));
        }
    }

    // ground records the ground line in metres for the failure plane and cut rays.
    std::vector<TPt> ground = {{xs, yt}, {xs + L, yt + r}};
    FCanvas->SetPen({clGreen, kLineWidth, TPenStyle::Solid});
    FCanvas->MoveTo(X(xs), Y(yt));
    FCanvas->LineTo(X(xs + L), Y(yt + r));
    // A crest within 2Hp gets a level run out to 2Hp, a dashed line back to the start and a "2H"
    // mark; that level run is also added to ground.
    if (crest > 0 && L <= 2 * Hp) {
        ground.push_back({xs + 2 * Hp, yt + r});
        FCanvas->LineTo(X(xs + 2 * Hp), Y(yt + r));
        FCanvas->SetPen({clGray, 1, TPenStyle::Dash});
        FCanvas->LineTo(X(xs), Y(yt));
        HFont.size = kSmallFont;
        HFont.color = clBlack;
        FCanvas->SetFont(HFont);
        FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
        FCanvas->TextOut(X(xs + 2 * Hp) - FCanvas->TextWidth("2"), Y(yt + r) + FCanvas->TextHeight("X"), "2H");
    }

    if (FPanel->BSAbutment()) {
        // A slab 15 units thick hanging from the crest level.
        const double off = FPanel->BSAbutmentOffset();
        const double half = FPanel->BSAbutmentWidth() / 2;
        FCanvas->SetPen({clBlack, 2, TPenStyle::Solid});
        FCanvas->SetBrush({kGradeColor, TBrushStyle::BDiagonal, {}});
        const int top = Y(yt + r);
        FCanvas->Rectangle(X(xs + (off - half)), top, X(xs + (off + half)), top - 15);
    }

    // Loads are drawn only when their sum is positive, and they follow the level run under the
    // same crest condition as the ground.
    if (FPanel->DeadLoad() + FPanel->LiveLoad() > 0) DrawLoads(xs, yt, L, r, Hp, crest > 0 && L <= 2 * Hp);

    // Ground in front, from the face at the embedment.
    const double emb = FPanel->BottomAverageBase() - FPanel->Bottom();
    const double unitH = FSrw->Height();
    // The count of whole units in the embedment; the 1e-9 lets an exact multiple count, so 0.6 /
    // 0.2 gives 3. With embedment 0.5 and unit height 0.2 it is 2, and xf = wb + 0.4 T.
    const double whole = unitH > 0 ? std::floor(emb / unitH + 1e-9) : 0;
    const double xf = type == 4 ? wb + emb * T : wb + T * unitH * whole;
    std::vector<TPt> front = {{xf, tb + emb}};
    // The x in metres WLeft pixels left of the origin at the current x scale; the floor on the
    // scale avoids dividing by zero.
    const double leftEdge = -WLeft / 100.0 / std::max(FXScale, 1e-9);
    // With station toe input the front ground runs level across the bench, then to the toe's
    // elevation at its offset, then level to the left; an unresolved toe keeps it level.
    if (FWall->UseStationToeInput()) {
        const double benchX = xf - FWall->BenchWidth();
        front.push_back({benchX, tb + emb});
        if (FPanel->ToeElev() != UnresolvedStationMeasure) {
            const double toeY = tb + FPanel->ToeElev() - FPanel->Bottom();
            front.push_back({benchX - FPanel->ToeOfs(), toeY});
            front.push_back({leftEdge, toeY});
        } else {
            front.push_back({leftEdge, tb + emb});
        }
    } else {
        front.push_back({leftEdge, tb + emb});
    }
    // The first point is given on its own; the rest of the front profile is shifted by dy.
    const auto drawProfile = [&](TPt start, double dy) {
        std::vector<TPoint> pts = {{X(start.x), Y(start.y)}};
        for (std::size_t i = 1; i < front.size(); ++i) pts.push_back({X(front[i].x), Y(front[i].y + dy)});
        FCanvas->Polyline(pts);
    };
    FCanvas->SetPen({clGreen, kLineWidth, TPenStyle::Solid});
    drawProfile(front[0], 0);
    // The same profile from the pad top, lowered by the embedment.
    FCanvas->SetPen({clBlack, 1, TPenStyle::Dot});
    drawProfile({wb, tb}, -emb);

    // The failure plane of the design code; any error here leaves it out.
    try {
        const int eq = FailurePlaneEquation();
        if (eq != 0) {
            for (const auto& detail : FPanel->CalcDetails()) {
                if (detail->EqNumber() != eq) continue;
                alpha = Rad(detail->Value());
                // The plane rises from the back of the facing at the pad's top until it meets the
                // ground or the crest's height.
                const TPt end = RayToGround({wb + D, tb}, alpha, yt + r, ground);
                FCanvas->SetPen({clPurple, kLineWidth, TPenStyle::Solid});
                FCanvas->MoveTo(X(wb + D), Y(tb));
                FCanvas->LineTo(X(end.x), Y(end.y));
                break;
            }
        }
    } catch (...) {
    }

    // The cut line starts at the first layer's end, or at the back of the facing when there are no
    // layers; an angle of 90 degrees or more makes RayToGround return the start, so only a point
    // is drawn.
    if (FWall->CutAngle() > 0) {
        const double x0 = FPanel->Layers().empty() ? wb + D : wb + FPanel->Layers().First()->Width();
        const TPt end = RayToGround({x0, tb}, Rad(FWall->CutAngle()), yt + r, ground);
        FCanvas->SetPen({kCutColor, kLineWidth, TPenStyle::Solid});
        FCanvas->MoveTo(X(x0), Y(tb));
        FCanvas->LineTo(X(end.x), Y(end.y));
    }
}

// Dead load arrows stand M + 10 above the ground in grey and live ones M above in black; both run
// from their offsets to 2Hp in steps of M.
void TCrossSectionDrawing::DrawLoads(double xs, double yt, double L, double r, double Hp, bool levelRun) {
    const int M = Margin;
    const double tbeta = beta > 0 ? std::tan(beta) : 0;
    const int x0 = X(xs);
    const int xCrest = X(xs + L);
    const int xEnd = X(xs + 2 * Hp);
    const int crestY = Y(yt + r);
    // The slope line at a drawing x, level beyond the crest.
    const auto ground = [&](int x) {
        const double run = std::min((x - x0) / (100.0 * FXScale), L);
        return Y(yt + run * tbeta);
    };
    const auto loadLine = [&](int from, int lift) {
        std::vector<TPoint> pts = {{from, ground(from) + lift}};
        if (from < xCrest) pts.push_back({xCrest, crestY + lift});
        if (levelRun && pts.back().X < xEnd) pts.push_back({xEnd, crestY + lift});
        if (pts.size() > 1) FCanvas->Polyline(pts);
    };
    // A vertical shaft from tail above the ground down to M/3 above it, with two head strokes.
    const auto arrow = [&](int x, int tail) {
        const int g = ground(x);
        FCanvas->MoveTo(x, g + tail);
        FCanvas->LineTo(x, g + M / 3);
        FCanvas->LineTo(x - 10, g + 40);
        FCanvas->MoveTo(x, g + M / 3);
        FCanvas->LineTo(x + 7, g + 40);
    };
    FCanvas->SetBrush({clBlack, TBrushStyle::Solid, {}});
    const bool dead = FPanel->DeadLoad() > 0;
    const int xd = X(xs + FPanel->DeadOffset());
    if (dead) {
        FCanvas->SetPen({clGray, kLineWidth, TPenStyle::Solid});
        loadLine(xd, M + 10);
        for (int x = xd; x <= xEnd; x += M) arrow(x, M + 10);
    }
    if (FPanel->LiveLoad() > 0) {
        FCanvas->SetPen({clBlack, kLineWidth, TPenStyle::Solid});
        const int xl = X(xs + FPanel->LiveOffset());
        loadLine(xl, M);
        // Beside a dead load every other live arrow is left out and the rest
        // stand on the dead load's arrows, so the two alternate.
        bool aligned = false;
        // With M 60, a dead load at 100 and a live one at 40, live arrows fall at 40, 100, 220 and
        // 340 while dead ones fall every 60 from 100: after passing xd the step doubles, and the
        // first time x is rounded up onto the dead grid.
        for (int x = xl; x <= xEnd;) {
            arrow(x, M);
            x += M;
            if (dead && xd < x) {
                x += M;
                if (!aligned) {
                    x = xd + (x - xd + M - 1) / M * M;
                    aligned = true;
                }
            }
        }
    }
}

void TCrossSectionDrawing::DrawReinforcement() {
    if (!IncludeLayers || FPanel->Layers().empty()) return;
    const double T = std::tan(omega);
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    const int type = FSrw->UnitType();
    const int courses = FPanel->TotalCourses();
    HFont.size = kSmallFont;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
    // The panel top in pixels, where DrawWraps stops wraps.
    const int top = Y(tb + FPanel->Height());
    std::vector<TLayerLabel> labels;
    const auto& reins = FWall->WallReinforcements();
    for (std::size_t j = 0; j < FPanel->Layers().Count(); ++j) {
        const TLayer* layer = FPanel->Layers()[j];
        const int index = ReinforcementIndex(reins, layer);
        if (index < 0) continue;
        double elevation = layer->StoredElevation();
        // For type 0 units a stored elevation of exactly 0 means the layer sits at the top of its
        // course.
        if (elevation == 0.0 && type == 0) elevation = FPanel->ElevationAt(layer->Course());
        double xm = wb + FPanel->ElevationAt(layer->Course() - 1) * T;
        if (type == 3) xm += D;
        int x = X(xm);
        int y = Y(tb + elevation);
        if (type == 2) x += 12;
        if (type == 2 || type == 3) y += 12;
        // Layer click ids follow the course ids 1..courses, so the two never collide.
        const int item = courses + 1 + static_cast<int>(j);
        const int xe = x + XDim(layer->Width() * 100);
        TClickableItem entry;
        // The click box covers 20 pixels above and below the line, from its start to its end.
        const TPoint box[4] = {{x, y - 20}, {x, y + 20}, {xe, y + 20}, {xe, y - 20}};
        ClickableItem(entry, item, box, 3);
        FClickList.push_back(std::move(entry));
        const TLayerLook look = kLayerLooks[index % 3];
        // The selected layer is drawn solid and thick; the others use their product's dash style
        // at width 1.
        if (item == FSelectedGrid)
            FCanvas->SetPen({look.color, kLineWidth, TPenStyle::Solid});
        else
            FCanvas->SetPen({look.color, 1, look.style});
        FCanvas->MoveTo(type == 3 ? x + 16 : x, y);
        FCanvas->LineTo(xe, y);
        // The wrap shape depends on whether the layer sits more than 0.0001 above its course's
        // bottom.
        DrawWraps(x, y, top, elevation - FPanel->ElevationAt(layer->Course() - 1) > 0.0001);
        labels.push_back({xe, y, LayerLabel(*layer, index), look.color});
    }
    // Labels are placed after all lines so overlapping ones can be stacked together.
    DrawLabels(labels);
    if (FPanel->UseConcreteRein()) DrawConcrete();
}

// Labels that would overlap are stacked beside their lines
// (TSectionLabelLayout), no higher than the drawing's top and no lower than
// its bottom, nor over the legend.
void TCrossSectionDrawing::DrawLabels(const std::vector<TLayerLabel>& labels) {
    if (labels.empty()) return;
    // The legend is avoided only when it is drawn.
    const TBox legend = IncludeLegend ? LegendBox() : TBox{};
    HFont.size = kSmallFont;
    HFont.color = clBlack;
    HFont.bold = false;
    FCanvas->SetFont(HFont);
    const int h = FCanvas->TextHeight("X");
    // Text tops, y up: the highest and the lowest a label's top may take.
    const double highest = FYOffset - kLabelInset;
    // Tops are used, so the lowest a top may go is one text height above the bottom inset; the
    // bottom is the lower of the scaled picture and the window.
    double lowest = FYOffset - std::max(ScaledHeight(), FLHeight) + kLabelInset + h;
    // A label reaching over the legend's columns stands above the legend.
    if (legend.Right > legend.Left)
        for (const TLayerLabel& label : labels) {
            const int left = label.xe + 2, right = left + kLabelLeader + FCanvas->TextWidth(label.text);
            if (left < legend.Right && right > legend.Left) {
                lowest = std::max(lowest, static_cast<double>(legend.Top + kLabelGap + h));
                break;
            }
        }
    std::vector<int> lineY;
    for (const TLayerLabel& label : labels) lineY.push_back(label.y);

    // On white: a label may stand over the ground line or a longer layer.
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    // Place returns a top for each label to be shown, indexed back into labels; with ThinLabels
    // some may be left out.
    for (const auto& placed : TSectionLabelLayout::Place(lineY, h, highest, lowest, ThinLabels)) {
        const TLayerLabel& label = labels[placed.Label];
        int x = label.xe + 2;
        if (placed.Leader) {
            FCanvas->SetPen({label.color, 1, TPenStyle::Solid});
            FCanvas->MoveTo(label.xe, label.y);
            // The leader runs from the line's end to the middle of the label's text at its new
            // top.
            FCanvas->LineTo(label.xe + kLabelLeader, placed.Top - h / 2);
            x += kLabelLeader;
        }
        FCanvas->TextOut(x, placed.Top, label.text);
    }
    FCanvas->SetBrush({clWhite, TBrushStyle::Clear, {}});
}

// The wraps of a layer by facing family, in the layer's pen and in a black
// one. r and h2 are heights, yet T r and T h2 serve as setbacks too.
void TCrossSectionDrawing::DrawWraps(int x, int y, int top, bool aboveCourseBottom) {
    // Only types 2 to 4 have wraps; other types draw just the layer line.
    const int type = FSrw->UnitType();
    if (type < 2 || type > 4) return;
    const double T = std::tan(omega);
    const double unitH = FSrw->Height();
    const int u = YDim(unitH * 100);
    // The wrap rises one unit height but never past the panel's top.
    const int r = std::min(u, top - y);
    const int h2 = YDim(unitH / 2 * 100);
    const int G = XDim(FPanel->SecondaryGridLength() * 100);
    const int Dp = XDim(FSrw->Depth() * 100);
    const TDrawPen layerPen = FCanvas->Pen();
    const auto tq = [&](double v) { return RoundInt(T * v); };
    const auto polyline = [&](std::vector<TPoint> pts) { FCanvas->Polyline(pts); };
    // Type 2: the layer wraps up and runs back G, and a black return is drawn from the back of the
    // unit.
    if (type == 2) {
        const int yr = y + std::max(0, r - 14);
        polyline({{x, y}, {x + tq(r), yr}, {x + G, yr}});
        FCanvas->SetPen({clBlack, 1, TPenStyle::Solid});
        const int f = x - 12;
        const int back = f + XDim((FSrw->Depth() + 0.2) * 100);
        const int yb = y + std::max(0, r - 20);
        polyline({{back, y + 14}, {f + Dp, y + 14}, {f + Dp - tq(r), yb}, {back - tq(r), yb}});
    } else if (type == 3) {
        if (aboveCourseBottom) {
            if (y + h2 - 32 < top) polyline({{x + 16, y}, {x + 16, y + h2 - 32}, {x + G, y + h2 - 32}});
        } else {
            const int yc = y - 12;
            FCanvas->SetPen({clBlack, 5, TPenStyle::Solid});
            polyline({{x, yc}, {x + G, yc}});
            if (yc + 20 < top) {
                const int w = std::min(top - 12, yc + u - 12);
                polyline({{x + XDim(20), yc + 20}, {x + 8, yc + 20}, {x + 8, w}, {x + XDim(20), w}});
            }
        }
    } else {
        // Type 4: the layer wraps up the batter and back G, a second run at half a unit when that
        // is below the wrap, then thick black returns at the unit's back for each half unit that
        // fits.
        polyline({{x, y}, {x + tq(r), y + r - 8}, {x + G + tq(r), y + r - 8}});
        if (h2 < r) polyline({{x + tq(u / 2.0), y + u / 2}, {x + tq(u / 2.0) + G, y + u / 2}});
        FCanvas->SetPen({clBlack, 5, TPenStyle::Solid});
        const int b = x + Dp + 12;
        const int s = std::min(r, h2) - 16;
        polyline({{b + XDim(100), y + 8}, {b, y + 8}, {b + tq(s), y + s}, {b + XDim(100) + tq(s), y + s}});
        if (y + h2 < top) {
            const int P = tq(h2);
            const int s2 = std::max(0, std::min(top - y - h2, h2) - 16);
            const int y2 = y + h2;
            // The second return is drawn only when at least a pixel of height is left for it.
            if (s2 >= 1)
                polyline({{b + P + XDim(100), y2 + 8},
                          {b + P, y2 + 8},
                          {b + P + tq(s2), y2 + s2},
                          {b + P + XDim(100) + tq(s2), y2 + s2}});
        }
    }
    // Restores the layer's pen for the caller.
    FCanvas->SetPen(layerPen);
}

void TCrossSectionDrawing::DrawConcrete() {
    const double tb = FWall->BaseThickness();
    const double wb = FWall->BaseWidth();
    const double D = FSrw->Depth();
    // The concrete rises to the panel top, less the coping when coping is not counted in the
    // height.
    const double hc = FPanel->Height() - (FWall->CopingInHeight() ? 0 : FSrw->CopingHeight());
    const double cd = FPanel->ConcreteDepth();
    const double lean = omega * hc; // omega x h in radians, as the drains lean
    FCanvas->SetPen({clGray, 2, TPenStyle::Solid});
    FCanvas->SetBrush({clGray, TBrushStyle::BDiagonal, {}});
    FCanvas->Polygon({{X(wb + D), Y(tb)},
                      {X(wb + D + lean), Y(tb + hc)},
                      {X(wb + D + lean + cd), Y(tb + hc)},
                      {X(wb + D + cd), Y(tb)}});
    HFont.size = kSmallFont;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    // An opaque white background keeps the label readable over the hatch.
    FCanvas->SetBrush({clWhite, TBrushStyle::Solid, {}});
    const std::string label = FormatMeasure(mcmeter, 2, true, cd) + " " + MeasureUnitLabel(mcmeter, false);
    const int h = FCanvas->TextHeight("X");
    // The depth label is centred across the concrete's base, two text heights above the pad's top.
    const int mid = (X(wb + D) + X(wb + D + cd)) / 2;
    FCanvas->TextOut(mid - FCanvas->TextWidth(label) / 2, Y(tb) + 2 * h, label);
}

// Five lines always; Alpha and Cut Angle are added when they are not zero. alpha comes from
// DrawSoils in the same draw, so the legend must be built after it, as DoDraw and DrawLabels do.
std::vector<std::pair<std::string, TDrawColor>> TCrossSectionDrawing::LegendLines() const {
    const std::string len = " " + MeasureUnitLabel(mcmeter, false);
    const double hemb = FPanel->Hemb();
    std::vector<std::pair<std::string, TDrawColor>> lines = {
        {"Left: " + FormatMeasure(mcmeter, 2, true, FPanel->LeftSide()) + len, clBlack},
        {"Right: " + FormatMeasure(mcmeter, 2, true, FPanel->RightSide()) + len, clBlack},
        {"Height: " + FormatMeasure(mcmeter, 2, true, FPanel->Height()) + len, clBlack},
        {"- Exposed: " + FormatMeasure(mcmeter, 2, true, FPanel->Height() - hemb) + len, clBlack},
        {"- Embedded: " + FormatMeasure(mcmeter, 2, true, hemb) + len, clBlack},
    };
    if (alpha != 0)
        lines.push_back({"Alpha: " + FormatMeasure(mcdeg, 2, true, alpha * 180 / M_PI) + "\xC2\xB0", clPurple});
    if (FWall->CutAngle() != 0)
        lines.push_back({"Cut Angle: " + FormatMeasure(mcdeg, 2, true, FWall->CutAngle()) + "\xC2\xB0", kCutColor});
    return lines;
}

TCrossSectionDrawing::TBox TCrossSectionDrawing::LegendBox() {
    const int M = Margin;
    HFont.size = kSmallFont;
    HFont.bold = false;
    FCanvas->SetFont(HFont);
    const int h = FCanvas->TextHeight("X");
    const auto lines = LegendLines();
    int widest = 0;
    // The box's width is taken from the Height, Exposed and Embedded lines only.
    for (int i = 2; i <= 4; ++i) widest = std::max(widest, FCanvas->TextWidth(lines[i].first));
    // The box stands M/2 inside the window's right edge and near its bottom, seven text heights
    // tall whatever the number of lines: M 60, h 14 and FLHeight 600 give a top of −412 and a
    // bottom of −570.
    const int x = FLWidth - M - widest;
    const int y1 = M + 7 * h - FLHeight;
    return {x - M / 2, y1 + M / 2, x + widest + M / 2, M / 2 - FLHeight};
}

void TCrossSectionDrawing::DrawLegend() {
    const TBox box = LegendBox();
    const int M = Margin;
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
    const int h = FCanvas->TextHeight("X");
    FCanvas->SetPen({clBlack, 1, TPenStyle::Solid});
    FCanvas->SetBrush({clWindow, TBrushStyle::Solid, {}});
    FCanvas->Rectangle(box.Left, box.Top, box.Right, box.Bottom);
    const int x = box.Left + M / 2;
    int y = box.Top - M / 2;
    // Lines are written downward from half a margin below the box's top, each in its own colour;
    // the font colour is reset to black afterwards.
    for (const auto& [text, color] : LegendLines()) {
        HFont.color = color;
        FCanvas->SetFont(HFont);
        FCanvas->TextOut(x, y, text);
        y -= h;
    }
    HFont.color = clBlack;
    FCanvas->SetFont(HFont);
}

} // namespace kelto::report
