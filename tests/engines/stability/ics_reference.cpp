// Every quantity below is written the way the formula reads, in the same
// order of operations, with nothing shared between calls: the point is to be
// obviously right, not fast.

#include "tests/engines/stability/ics_reference.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "analysis/analysis_engine.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/layer.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto::test::icsref {

// Computes an internal compound stability search straight from the formulas, as a reference that
// other code can be checked against. The constructor copies the wall's and panel's geometry,
// soils, loads, layers and criteria test values into fields, so later calls never read the domain
// objects again. Circle geometry is built from exit and entry points, slice quantities from the
// circle, and FSics divides the summed resisting slice forces, reinforcement and facing shear by
// the summed driving forces. RunPass repeats a sweep, feeding each lowest factor back as FSTarget
// until it settles, and Search runs the static pass and then, when enabled, the seismic one. The
// Branches counters record which case each slice, layer and facing call took.
constexpr double kDegToRad = 0.017453292519943295769;
constexpr double kFacing = 0.30478512648582745;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr const char* kAS4678 = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// Looks the term up among the wall's reinforced stability criteria and throws a runtime_error
// naming the term when it is missing, so construction stops instead of searching with no test
// value.
double TestValueOf(const TWall& wall, const char* term) {
    const auto wc = TAnalysisEngine::FindFactor(wall, atReinforced, "Stability", term);
    if (!wc) throw std::runtime_error(std::string("reference: no criteria ") + term);
    return wc->TestValue();
}

TReference::TReference(TWall& wall, TWallPanel& panel, const TAnalysisEngine& engine) {
    const TWallSRWUnit& unit = *wall.WallSRWUnit();
    TotalCourses = panel.TotalCourses();
    // One more than the courses searched, because FElevation and FCircles keep a slot per
    // elevation; Y0(crs) reads index crs - 1, so course 1 exits at the first elevation.
    courses = panel.TotalCourses() + 1;
    layers = static_cast<int>(panel.Layers().size());
    entrypoints = panel.ICSEntryPoints();
    wedges = panel.Wedges();
    radiuspoints = wall.ICSRadiusPoints();
    search = panel.SearchLimit();

    Ht = panel.Height();
    // The coping counts in the height only when the wall says so; otherwise its height is taken
    // off.
    if (!wall.CopingInHeight()) Ht = Ht - unit.CopingHeight();
    omega = unit.Batter() * kDegToRad;
    beta = panel.UpperSlopeAngle() * kDegToRad;
    Hu = unit.Height();
    Wu = unit.Depth();
    // Only the first stored layer's width is used; a panel with no layers gets zero, and LDPrime,
    // hbeta and lbeta follow from it.
    LPrime = layers > 0 ? panel.Layers()[0]->Width() - Wu : 0.0;
    // Zero whenever either the batter or the slope is zero, because tan(0) multiplies the
    // numerator.
    LDPrime = std::tan(beta) * LPrime * std::tan(omega) / (1 - std::tan(omega) * std::tan(beta));
    hbeta = std::tan(beta) * (LPrime + LDPrime);
    betamax = std::tan(beta) * (LPrime + LDPrime + Ht + hbeta);
    phi_i = wall.ReinforcedWallSoil()->FrictionAngle() * kDegToRad;
    phi_r = wall.RetainedWallSoil()->FrictionAngle() * kDegToRad;
    gamma_i = wall.ReinforcedWallSoil()->UnitWeight();
    gamma_r = wall.RetainedWallSoil()->UnitWeight();
    TopBlockX = std::tan(omega) * (Ht - Hu);
    TopBlockY = Ht;
    HMaxICS = std::tan(beta) * 2 * Ht;
    boffset = 0;
    // A slope with no crest set crests 2 * Ht behind the slope's start, so Ht = 4 gives boffset =
    // 8; level ground keeps boffset at zero.
    if (beta > 0) {
        boffset = panel.UpperSlopeCrest();
        if (boffset == 0) boffset = 2 * Ht;
    }
    // The ground starts at the back of the top course's units, where the
    // loads start; the slope crests boffset behind that point. Without a
    // slope the anchorage's overburden test keeps the top units' front.
    SlopeStart = TopBlockX + Wu;
    // On level ground CrestX lies in front of SlopeStart, so GroundRise never takes its slope
    // branch and returns Hoffset, which is zero there, beyond SlopeStart.
    CrestX = beta > 0 ? SlopeStart + boffset : TopBlockX;
    Yoffset = std::tan(beta) * boffset + Ht;
    Hoffset = std::tan(beta) * boffset;
    // The negated test also sends zero and NaN to the fallback; for level ground betamax is zero
    // as well.
    if (!(Hoffset > 0)) Hoffset = betamax;
    // A chain of fallbacks: the rise to the crest, then the rise over 2 * Ht, then hbeta, which is
    // zero on level ground.
    hs = std::tan(beta) * boffset;
    if (hs == 0) hs = std::tan(beta) * 2 * Ht;
    if (hs == 0) hs = hbeta;
    LsDP = std::tan(omega) * hs;
    lbeta = std::min(LPrime + LDPrime, LPrime + LsDP);
    hint = std::min(hbeta, hs);
    // Entry points run from XEntryBegin to XEntryEnd in entrypoints equal steps, and Xentry adds
    // ep steps, so ep 1 already lies one step in: begin 1, end 9 and four points give 3, 5, 7 and
    // 9.
    XEntryBegin = lbeta + TopBlockX;
    XEntryEnd = 2 * Ht + TopBlockX;
    YEntryBegin = Ht + GroundRise(XEntryBegin);
    YMaxICS = Ht + GroundRise(XEntryEnd);
    DivX = (XEntryEnd - XEntryBegin) / entrypoints;
    Khext = engine.GetkhExt(wall);

    for (int c = 0; c < courses; ++c) FElevation.push_back(panel.ElevationAt(c));
    for (const auto& layer : panel.Layers()) {
        const TWallReinforcement& wr = *layer->WallReinforcement();
        TLayerIn in;
        in.Course = layer->Course();
        in.Width = layer->Width();
        in.Elevation = layer->Elevation();
        in.PulloutCoeff = wr.PulloutCoeff();
        // The second argument differs, and LTDS hands out the result of the false call in the
        // static pass and the result of the true call in the seismic one.
        in.LTDSCreep = engine.CalculateLTDS(wr, false);
        in.LTDSNoCreep = engine.CalculateLTDS(wr, true);
        in.ShearAngle = wr.ShearAngle();
        in.ShearCapacity = wr.ShearCapacity();
        in.MaxShearCapacity = wr.MaxShearCapacity();
        FLayers.push_back(in);
    }
    FDeadLoad = panel.DeadLoad();
    FDeadOffset = panel.DeadOffset();
    FLiveLoad = panel.LiveLoad();
    FLiveOffset = panel.LiveOffset();
    FShearPercent = panel.ShearPercent();
    FBaseFrictionFactor = wall.BaseWallSoil()->FrictionFactor();
    FBasePhi = wall.BaseWallSoil()->FrictionAngle() * kDegToRad;
    FUnitWeight = unit.Weight();
    FUnitShearAngle = unit.ShearAngle();
    FUnitShearCapacity = unit.ShearCapacity();
    FUnitMaxShearCapacity = unit.MaxShearCapacity();

    // Read here, so a missing criterion throws before any search runs.
    FTestValue = TestValueOf(wall, "FSics");
    const std::optional<std::string> standard = CanonicalGuid(wall.Project()->StandardRef());
    // A project whose standard canonicalises to nothing compares unequal to kAS4678, so it still
    // runs the seismic pass when seismic is included.
    FRunsSeismic = wall.IncludeSeismic() && standard != std::optional<std::string>(kAS4678);
    if (FRunsSeismic) FTestValueSeismic = TestValueOf(wall, "FSicsseismic");
}

// Exit and entry points.

double TReference::Y0(int crs) const { return FElevation.at(crs - 1); }
// The face's x at the exit course's elevation; a plumb face puts every exit at x = 0.
double TReference::X0(int crs) const { return std::tan(omega) * Y0(crs); }
double TReference::Xentry(int ep) const { return XEntryBegin + ep * DivX; }
// The entry points lie on the ground.
double TReference::Yentry(int ep) const { return Ht + GroundRise(Xentry(ep)); }

// The ground above the top of the wall at x: level over the top units, up
// the slope from their back to the crest, level at the crest's height
// beyond it.
double TReference::GroundRise(double x) const {
    // With SlopeStart 0.3, a 15° slope and CrestX 8.3, x = 2.3 rises 2 * tan 15° ≈ 0.54 and any x
    // from 8.3 on rises Hoffset.
    if (x <= SlopeStart) return 0.0;
    if (x < CrestX) return (x - SlopeStart) * std::tan(beta);
    return Hoffset;
}

// The trial circle.

double TReference::Chord(int ep, int crs) const {
    // A zero-length chord returns zero without taking a square root.
    const double dx = Xentry(ep) - X0(crs);
    const double dy = Yentry(ep) - Y0(crs);
    const double s = dx * dx + dy * dy;
    return s <= 0 ? 0.0 : std::sqrt(s);
}

// A vertical chord gets slope zero instead of dividing by zero, which RadiusSlope then also turns
// into zero.
double TReference::ChordSlope(int ep, int crs) const {
    const double dx = Xentry(ep) - X0(crs);
    const double dy = Yentry(ep) - Y0(crs);
    return dx == 0 ? 0.0 : dy / dx;
}

double TReference::AngleChord(int ep, int crs) const { return std::atan(ChordSlope(ep, crs)); }
double TReference::YChord(int ep, int crs) const { return Chord(ep, crs) / 2 * std::sin(AngleChord(ep, crs)); }
double TReference::XMidChord(int ep, int crs) const {
    return X0(crs) + Chord(ep, crs) / 2 * std::cos(AngleChord(ep, crs));
}
double TReference::YMidChord(int ep, int crs) const { return Y0(crs) + YChord(ep, crs); }

// The slope of the chord's perpendicular bisector, on which every trial centre lies; a level chord
// gives zero.
double TReference::RadiusSlope(int ep, int crs) const {
    const double s = ChordSlope(ep, crs);
    return s == 0 ? 0.0 : -1 / s;
}

double TReference::RadiusAngle(int ep, int crs) const { return std::atan(RadiusSlope(ep, crs)); }
// Radius point 1 has no shift, which puts the centre on the bisector straight above the exit
// point; each further point moves it a further chord / search along the bisector, so with search
// 4, rp 3 moves it half a chord.
double TReference::IncLength(int rp, int ep, int crs) const { return Chord(ep, crs) * (rp - 1) / search; }
double TReference::XIncCent(int rp, int ep, int crs) const {
    return std::fabs(std::cos(RadiusAngle(ep, crs)) * IncLength(rp, ep, crs));
}
double TReference::YIncCent(int rp, int ep, int crs) const {
    return std::sin(RadiusAngle(ep, crs)) * IncLength(rp, ep, crs);
}
// The shift's horizontal part is taken as an absolute value, so a centre only ever moves towards
// smaller x.
double TReference::XCircle(int rp, int ep, int crs) const { return X0(crs) - XIncCent(rp, ep, crs); }
double TReference::YCircle(int rp, int ep, int crs) const {
    return YMidChord(ep, crs) - (XMidChord(ep, crs) - X0(crs)) * RadiusSlope(ep, crs) - YIncCent(rp, ep, crs);
}

// The distance from the chord's midpoint to the centre along the bisector; zero when the bisector
// is level.
double TReference::Perpendicular(int rp, int ep, int crs) const {
    const double a = RadiusAngle(ep, crs);
    if (a == 0) return 0.0;
    return std::fabs((YCircle(rp, ep, crs) - YMidChord(ep, crs)) / std::sin(a));
}

// Half the chord and the distance to the centre are the legs of a right triangle whose hypotenuse
// is the radius.
double TReference::RadiusCircle(int rp, int ep, int crs) const {
    const double p = Perpendicular(rp, ep, crs);
    const double h = Chord(ep, crs) / 2;
    const double s = p * p + h * h;
    return s <= 0 ? 0.0 : std::sqrt(s);
}

double TReference::VMomentArm(int rp, int ep, int crs) const { return YCircle(rp, ep, crs) - Y0(crs); }

double TReference::AngleCenter(int rp, int ep, int crs) const {
    const double v = VMomentArm(rp, ep, crs);
    const double r = RadiusCircle(rp, ep, crs);
    if (v >= r || X0(crs) == XCircle(rp, ep, crs)) return 0.0;
    return std::acos(v / r);
}

double TReference::AlphaCircle(int rp, int ep, int crs) const {
    return 2 * std::asin(Chord(ep, crs) / 2 / RadiusCircle(rp, ep, crs));
}

// Slices.

double TReference::WedgeThickness(int ep, int crs) const { return (Xentry(ep) - X0(crs)) / wedges; }

// The right edge of slice w; w = 0 gives 0 instead of X0, and YSliceBot and LayerAlpha treat that
// edge as their own case.
double TReference::XSlice(int ep, int crs, int w) const {
    if (w <= 0) return 0.0;
    return X0(crs) + w * WedgeThickness(ep, crs);
}

// Memoised per circle in course-major order, then entry point, then radius point: with 3 entry
// points and 3 radius points, course 2, entry 1, radius 2 is slot (1 * 3 + 0) * 3 + 1 = 10. Only
// geometry is stored, which depends neither on Seismic nor on FSTarget, so entries stay valid
// across repetitions and both passes.
const TReference::TCircleMemo& TReference::Circle(int rp, int ep, int crs) {
    const std::size_t i = (static_cast<std::size_t>(crs - 1) * entrypoints + (ep - 1)) * radiuspoints + (rp - 1);
    if (FCircles.empty()) FCircles.resize(static_cast<std::size_t>(courses) * entrypoints * radiuspoints);
    TCircleMemo& c = FCircles.at(i);
    if (!c.Ready) {
        c.XCircle = XCircle(rp, ep, crs);
        c.YCircle = YCircle(rp, ep, crs);
        c.RadiusCircle = RadiusCircle(rp, ep, crs);
        c.Ready = true;
    }
    return c;
}

// The lower arc's height at the slice edge; an edge at or beyond the circle's horizontal reach
// returns zero and counts as a sentinel.
double TReference::YSliceBot(int rp, int ep, int crs, int w) {
    if (w <= 0) return 0.0;
    const TCircleMemo& c = Circle(rp, ep, crs);
    const double d = XSlice(ep, crs, w) - c.XCircle;
    const double r = c.RadiusCircle;
    if (d * d >= r * r) {
        ++Branches.BotSentinel;
        return 0.0;
    }
    ++Branches.BotOnArc;
    return c.YCircle - std::sqrt(r * r - d * d);
}

// In front of the face's top, the top is the face line, y = x / tan(omega); with a plumb face that
// bound is zero, so every edge takes the ground.
double TReference::YSliceTop(int ep, int crs, int w) {
    const double x = XSlice(ep, crs, w);
    if (x < std::tan(omega) * Ht) {
        ++Branches.FaceTop;
        return x * std::tan(kHalfPi - omega);
    }
    if (x < CrestX)
        ++Branches.SlopeTop;
    else
        ++Branches.LevelTop;
    return TopBlockY + GroundRise(x);
}

// The base angle of slice w, from the previous edge or, for slice 1, from the exit point.
double TReference::AlphaSurface(int rp, int ep, int crs, int w) {
    double dx, dy;
    if (w == 1) {
        dx = XSlice(ep, crs, 1) - X0(crs);
        dy = YSliceBot(rp, ep, crs, 1) - Y0(crs);
    } else {
        dx = XSlice(ep, crs, w) - XSlice(ep, crs, w - 1);
        dy = YSliceBot(rp, ep, crs, w) - YSliceBot(rp, ep, crs, w - 1);
    }
    return dx == 0 ? 0.0 : std::atan(dy / dx);
}

// A trapezoid between edges w - 1 and w; slice 1 is a triangle from the exit point. Heights 2 and
// 3 with thickness 0.5 give 1.25.
double TReference::WedgeArea(int rp, int ep, int crs, int w) {
    if (w == 1) return (YSliceTop(ep, crs, 1) - YSliceBot(rp, ep, crs, 1)) / 2 * WedgeThickness(ep, crs);
    return ((YSliceTop(ep, crs, w) - YSliceBot(rp, ep, crs, w)) +
            (YSliceTop(ep, crs, w - 1) - YSliceBot(rp, ep, crs, w - 1))) /
           2 * WedgeThickness(ep, crs);
}

// The slice's right edge decides the soil: from XEntryBegin on the retained soil's weight, before
// it the reinforced soil's.
double TReference::WedgeWeight(int rp, int ep, int crs, int w) {
    if (XSlice(ep, crs, w) >= XEntryBegin) return WedgeArea(rp, ep, crs, w) * gamma_r;
    return WedgeArea(rp, ep, crs, w) * gamma_i;
}

// A load starts its offset behind the back of the top course's units, where
// the ground behind the wall starts.
double TReference::DeadLoad(int ep, int crs, int w) {
    // A negative offset counts as zero, and a slice whose right edge reaches the start carries the
    // load over its whole thickness.
    if (XSlice(ep, crs, w) >= SlopeStart + std::max(0.0, FDeadOffset)) {
        ++Branches.DeadOn;
        return FDeadLoad * WedgeThickness(ep, crs);
    }
    ++Branches.DeadOff;
    return 0.0;
}

double TReference::Liveload(int ep, int crs, int w) {
    if (XSlice(ep, crs, w) >= SlopeStart + std::max(0.0, FLiveOffset)) {
        ++Branches.LiveOn;
        return FLiveLoad * WedgeThickness(ep, crs);
    }
    ++Branches.LiveOff;
    return 0.0;
}

// The mean of the heights at the slice's two edges; the last slice has no next edge and takes its
// own height.
double TReference::WedgeHeight(int rp, int ep, int crs, int w) {
    if (w < wedges)
        return ((YSliceTop(ep, crs, w) - YSliceBot(rp, ep, crs, w)) +
                (YSliceTop(ep, crs, w + 1) - YSliceBot(rp, ep, crs, w + 1))) /
               2;
    return YSliceTop(ep, crs, w) - YSliceBot(rp, ep, crs, w);
}

// The last slice's base ends at the entry point, so its midpoint uses Yentry.
double TReference::YMidPointSliceBot(int rp, int ep, int crs, int w) {
    if (w < wedges) return YSliceBot(rp, ep, crs, w) + (YSliceBot(rp, ep, crs, w + 1) - YSliceBot(rp, ep, crs, w)) / 2;
    return YSliceBot(rp, ep, crs, w) + (Yentry(ep) - YSliceBot(rp, ep, crs, w)) / 2;
}

double TReference::WedgeCenter(int rp, int ep, int crs, int w) {
    return WedgeHeight(rp, ep, crs, w) / 2 + YMidPointSliceBot(rp, ep, crs, w);
}

// The circle's centre height minus the slice's centroid height, the lever arm of the seismic force
// in DynFS.
double TReference::MomentArmSeismic(int rp, int ep, int crs, int w) {
    return YCircle(rp, ep, crs) - WedgeCenter(rp, ep, crs, w);
}

// Slice forces.

double TReference::MAlpha(int rp, int ep, int crs, int w) {
    // Depends on FSTarget, the trial factor, which is why RunPass has to repeat the sweep until
    // the lowest factor stops moving.
    const double alpha = AlphaSurface(rp, ep, crs, w);
    double phi;
    if (XSlice(ep, crs, w) >= XEntryBegin) {
        ++Branches.MAlphaRetained;
        phi = phi_r;
    } else {
        ++Branches.MAlphaReinforced;
        phi = phi_i;
    }
    return std::cos(alpha) + std::sin(alpha) * std::tan(phi) / FSTarget;
}

// The seismic pass drops the live load; a zero m-alpha gives no resisting force instead of
// dividing by zero.
double TReference::FR(int rp, int ep, int crs, int w) {
    const double W = WedgeWeight(rp, ep, crs, w);
    const double D = DeadLoad(ep, crs, w);
    double Q, phi;
    if (!Seismic) {
        Q = Liveload(ep, crs, w);
        phi = XSlice(ep, crs, w) < XEntryBegin ? phi_i : phi_r;
    } else {
        Q = 0.0;
        // The soil under the slice's base, as m-alpha takes it.
        if (XSlice(ep, crs, w) < XEntryBegin) {
            ++Branches.SeismicFRReinforced;
            phi = phi_i;
        } else {
            ++Branches.SeismicFRRetained;
            phi = phi_r;
        }
    }
    const double m = MAlpha(rp, ep, crs, w);
    if (m == 0) return 0.0;
    return (W + Q + D) / m * std::tan(phi);
}

// The driving force along the base, with the same loads FR uses in each pass.
double TReference::FS(int rp, int ep, int crs, int w) {
    const double W = WedgeWeight(rp, ep, crs, w);
    const double D = DeadLoad(ep, crs, w);
    const double Q = Seismic ? 0.0 : Liveload(ep, crs, w);
    return (W + Q + D) * std::sin(AlphaSurface(rp, ep, crs, w));
}

double TReference::SumFR(int rp, int ep, int crs) {
    double sum = 0.0;
    for (int w = 1; w <= wedges; ++w) sum += FR(rp, ep, crs, w);
    return sum;
}

double TReference::SumFS(int rp, int ep, int crs) {
    double sum = 0.0;
    for (int w = 1; w <= wedges; ++w) sum += FS(rp, ep, crs, w);
    return sum;
}

// The seismic force Khext * W scaled by the lever arm over the radius; a zero radius contributes
// nothing.
double TReference::DynFS(int rp, int ep, int crs, int wg) {
    const double r = RadiusCircle(rp, ep, crs);
    if (r == 0) return 0.0;
    return MomentArmSeismic(rp, ep, crs, wg) / r * WedgeWeight(rp, ep, crs, wg) * Khext;
}

double TReference::SumDynFS(int rp, int ep, int crs) {
    double sum = 0.0;
    for (int wg = 1; wg <= wedges; ++wg) sum += DynFS(rp, ep, crs, wg);
    return sum;
}

// Reinforcement.

double TReference::LGridActiveZone(int ilayer, int rp, int ep, int crs) const {
    // A layer counts only when it lies more than 1e-4 above the exit; the result is the circle's
    // horizontal half-width at the layer's elevation, less the face's offset there and the
    // centre's shift.
    const TLayerIn& layer = FLayers.at(ilayer - 1);
    const double elevation = layer.Elevation;
    if (!(elevation - Y0(crs) > 1e-4)) return 0.0;
    const double r = RadiusCircle(rp, ep, crs);
    const double dy = YCircle(rp, ep, crs) - elevation;
    const double a = r * r - dy * dy;
    if (!(a > 0)) return 0.0;
    return std::sqrt(a) - (elevation - Y0(crs)) * std::tan(omega) - XIncCent(rp, ep, crs);
}

// Layers on courses below the exit course, and layers not reaching past the active zone plus the
// unit depth, have no anchorage.
double TReference::LGridAnchorage(int ilayer, int rp, int ep, int crs) const {
    const TLayerIn& layer = FLayers.at(ilayer - 1);
    if (layer.Course < crs) return 0.0;
    const double z = LGridActiveZone(ilayer, rp, ep, crs);
    if (z != 0 && layer.Width - Wu - z > 0 && Y0(crs) < layer.Elevation) return layer.Width - (z + Wu);
    return 0.0;
}

// No anchorage gives no strength; otherwise the value picked depends on the pass.
double TReference::LTDS(int ilayer, int rp, int ep, int crs) const {
    if (!(LGridAnchorage(ilayer, rp, ep, crs) > 0)) return 0.0;
    const TLayerIn& layer = FLayers.at(ilayer - 1);
    return Seismic ? layer.LTDSNoCreep : layer.LTDSCreep;
}

double TReference::XMidpointLGA(int ilayer, int rp, int ep, int crs) const {
    const double lga = LGridAnchorage(ilayer, rp, ep, crs);
    if (lga == 0) return 0.0;
    return LGridActiveZone(ilayer, rp, ep, crs) + lga / 2;
}

// Three cases for the ground above the anchored midpoint: in front of the face's top, on the face;
// at or past the crest, or exactly at the face's top, the crest's height; otherwise the slope's
// rise plus the depth below the wall's top.
double TReference::YOverburden(int ilayer, int rp, int ep, int crs) {
    const double elevation = FLayers.at(ilayer - 1).Elevation;
    const double m = XMidpointLGA(ilayer, rp, ep, crs);
    const double xa = m + std::tan(omega) * elevation;
    if (std::tan(omega) * Ht > m) {
        ++Branches.OverburdenFace;
        return xa * std::tan(kHalfPi - omega);
    }
    if (m >= CrestX || m == std::tan(omega) * Ht) {
        ++Branches.OverburdenLevel;
        return TopBlockY + Hoffset;
    }
    ++Branches.OverburdenSlope;
    return GroundRise(xa) + (Ht - Y0(crs));
}

// Pullout is 2 * coefficient * anchorage * overburden pressure * tan(phi_i), both faces of the
// layer taking load.
double TReference::TGridPullout(int ilayer, int rp, int ep, int crs) {
    const TLayerIn& layer = FLayers.at(ilayer - 1);
    return 2 * layer.PulloutCoeff * LGridAnchorage(ilayer, rp, ep, crs) * (YOverburden(ilayer, rp, ep, crs) * gamma_i) *
           std::tan(phi_i);
}

// Nonzero only for the slice whose base climbs across the layer, from at or below it at edge w - 1
// to above it at edge w; that slice's base angle is used.
double TReference::LayerAlpha(int ilayer, int rp, int ep, int crs, int w) {
    const double elevation = FLayers.at(ilayer - 1).Elevation;
    if (elevation >= YSliceBot(rp, ep, crs, w)) return 0.0;
    if (elevation >= YSliceBot(rp, ep, crs, w - 1)) return AlphaSurface(rp, ep, crs, w);
    return 0.0;
}

// A zero angle also means no crossing, so a layer crossed by a level base adds nothing; the
// counters move only when the layer has strength.
double TReference::FGrid(int ilayer, int rp, int ep, int crs, int w) {
    const double alpha = LayerAlpha(ilayer, rp, ep, crs, w);
    if (alpha == 0) return 0.0;
    const double ltds = LTDS(ilayer, rp, ep, crs);
    const double pullout = TGridPullout(ilayer, rp, ep, crs);
    if (ltds != 0) {
        ++Branches.LayerCrossed;
        if (ltds <= pullout)
            ++Branches.LTDSGoverns;
        else
            ++Branches.PulloutGoverns;
    }
    return std::min(ltds, pullout) * std::cos(alpha);
}

double TReference::SumFGrid(int rp, int ep, int crs) {
    double sum = 0.0;
    for (int l = 1; l <= layers; ++l)
        for (int w = 1; w <= wedges; ++w) sum += FGrid(l, rp, ep, crs, w);
    return sum;
}

// Facing shear across the exit course.

double TReference::FacingForces(int rp, int ep, int crs) {
    // The exit course decides the shear: course 1 uses base friction over the full height; a
    // higher course uses the shear values of a layer on the course below, falling back to the
    // unit's.
    const double f = FBaseFrictionFactor;
    const double Wt = FUnitWeight;
    double b, c;
    if (crs == 1) {
        b = std::tan(FBasePhi) * f * Ht * Wt * kFacing;
        c = b;
    } else {
        double theta = FUnitShearAngle;
        double a = FUnitShearCapacity;
        c = FUnitMaxShearCapacity;
        bool fromLayer = false;
        for (const TLayerIn& layer : FLayers) {
            if (layer.Course == crs - 1) {
                theta = layer.ShearAngle;
                a = layer.ShearCapacity;
                c = layer.MaxShearCapacity;
                fromLayer = true;
                break;
            }
        }
        ++(fromLayer ? Branches.FacingFromLayer : Branches.FacingFromUnit);
        b = (Ht - Y0(crs)) * Wt * kFacing * std::tan(theta * kDegToRad) + a;
    }
    // The capacity is capped by the max-shear value c, then scaled by the vertical lever arm over
    // the radius.
    return std::min(c, b) * VMomentArm(rp, ep, crs) / RadiusCircle(rp, ep, crs);
}

// A zero driving sum gives zero rather than dividing by zero; facing shear enters as ShearPercent
// per cent.
double TReference::FSics(int rp, int ep, int crs) {
    double den = SumFS(rp, ep, crs);
    if (Seismic) den = den + SumDynFS(rp, ep, crs);
    if (den == 0) return 0.0;
    return (SumFR(rp, ep, crs) + SumFGrid(rp, ep, crs) + FShearPercent * FacingForces(rp, ep, crs) / 100) / den;
}

// The search.

TPassResult TReference::RunPass(bool seismic, double testValue, std::string& status) {
    // Each pass starts from a trial factor of 1.4 and allows at most 100 repetitions.
    Seismic = seismic;
    FSTarget = 1.4;
    TPassResult pass;
    for (int repetition = 1; repetition <= 100; ++repetition) {
        std::vector<TCourseResult> list;
        for (int crs = 1; crs <= TotalCourses; ++crs) {
            TCourseResult r;
            r.TestResult = 999.0;
            for (int ep = 1; ep <= entrypoints; ++ep) {
                for (int rp = 1; rp <= radiuspoints; ++rp) {
                    // Course 1 tries only radius point 1; the strict comparison keeps the first
                    // circle found on a tie.
                    if (crs == 1 && rp > 1) continue;
                    const double fs = FSics(rp, ep, crs);
                    if (fs < r.TestResult) {
                        r.TestResult = fs;
                        r.ExitPoint = crs;
                        r.EntryPoint = ep;
                        r.RadiusPoint = rp;
                    }
                }
            }
            // A FAIL sticks: once any course in any repetition of either pass falls below the test
            // value, later courses cannot restore PASS.
            if (status != "FAIL") status = r.TestResult >= testValue ? "PASS" : "FAIL";
            list.push_back(r);
        }
        // The sort is stable, so courses with equal factors keep their course order and the first
        // of them becomes the lowest.
        std::stable_sort(list.begin(), list.end(),
                         [](const TCourseResult& a, const TCourseResult& b) { return a.TestResult < b.TestResult; });
        const double lowest = list.front().TestResult;
        const double delta = std::fabs(lowest - FSTarget);
        pass.TrialFactor = FSTarget;
        FSTarget = lowest;
        pass.Lowest.push_back(lowest);
        pass.Results = std::move(list);
        // For example, 1.4 then a lowest of 1.52 gives delta 0.12 and another repetition at 1.52;
        // a lowest of 1.515 next gives 0.005 and stops. TrialFactor keeps the factor that last
        // repetition used.
        if (!(delta > 0.01)) {
            pass.Converged = true;
            break;
        }
    }
    pass.FSTarget = FSTarget;
    return pass;
}

// The static pass always runs first; the seismic pass inherits its status string and the circle
// memo, so a static FAIL carries over.
TSearchResult TReference::Search(const std::string& statusOnEntry) {
    TSearchResult out;
    out.Status = statusOnEntry;
    out.Static = RunPass(false, FTestValue, out.Status);
    if (FRunsSeismic) {
        out.HasSeismic = true;
        out.Seismic = RunPass(true, FTestValueSeismic, out.Status);
    }
    return out;
}

} // namespace kelto::test::icsref
