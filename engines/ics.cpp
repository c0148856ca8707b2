/*
 * Searches trial slip circles through a reinforced segmental wall panel and finds, for each exit
 * course, the circle with the lowest internal compound factor of safety. Initialize must run
 * first: it copies the wall, soil, layer and engine inputs into the snapshot FSnap, and every
 * other method reads only that snapshot plus FSeismic and FSTarget. Circle derives one circle's
 * geometry from (rp, ep, crs), and Slices cuts the mass above it into wedges with weights, loads
 * and base angles. The sum methods turn those into resisting and driving terms, and FSics takes
 * their ratio. RunPass repeats the search over all courses, feeding the lowest factor back into
 * FSTarget until it settles, and ExecuteICS runs a static pass and, when called for, a seismic
 * one.
 */
#include "engines/ics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <exception>
#include <string>
#include <thread>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/layer.h"
#include "domain/project.h"
#include "domain/srw_const.h"
#include "domain/stability_result.h"
#include "domain/wall.h"
#include "domain/wall_criteria.h"
#include "domain/wall_panel.h"
#include "domain/wall_reinforcement.h"
#include "domain/wall_soil.h"
#include "domain/wall_srw_unit.h"

namespace kelto {

namespace {

// Degrees to radians (pi / 180); every angle in the snapshot is held in radians.
constexpr double DegToRad = 0.017453292519943295769;
// Facing weight per unit length from the unit's weight: 1 / 3.281.
constexpr double FacingFactor = 0.30478512648582745;
// Trial factor each pass starts from; the first repetition's m_alpha divides by it.
constexpr double StartTarget = 1.4;
// A pass settles once the lowest factor moves by no more than this between repetitions.
constexpr double Settled = 0.01;
// Compared with the project's standard reference in ExecuteICS; a match suppresses the seismic
// pass even when the wall includes seismic loading.
constexpr const char* AS4678Ref = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// Counts feed divisions and loop bounds (DivX, WedgeThickness, IncLength), so zero or negative
// values are refused up front, as a warning rather than an exception.
void RequireCount(int value, const char* name) {
    if (value < 1)
        throw TKeltoWarning(std::string("Internal compound stability: ") + name + " must be at least 1");
}

// NaN and infinities are both refused, so the search never starts from a value that would turn
// every factor into NaN.
void RequireFiniteInput(double value, const std::string& name) {
    if (!std::isfinite(value))
        throw TKeltoException("Internal compound stability: " + name + " is not a number");
}

// Builds the location text for error messages from the 1-based indices the search uses.
std::string Where(bool seismic, int crs, int ep, int rp) {
    return std::string(seismic ? "seismic" : "static") + " pass, course " + std::to_string(crs) +
           ", entry point " + std::to_string(ep) + ", radius point " + std::to_string(rp);
}

// Running minimum of one course within a repetition; the 999 start is replaced by the first trial
// factor below it.
struct TCourseBest {
    double fs = 999.0;
    int crs = 0, ep = 0, rp = 0;
    // An exception raised in a worker thread cannot cross into the caller, so it is stored here
    // and rethrown after the join.
    std::exception_ptr error;
};

} // namespace

// Geometry of one trial circle, in the order its quantities build on each
// other.
struct TICS::TCircle {
    // X0, Y0 is the exit point on the face and Xentry, Yentry the entry point on the ground
    // surface; both lie on the circle.
    double X0, Y0, Xentry, Yentry;
    double Chord, ChordSlope, AngleChord, YChord, XMidChord, YMidChord, RadiusSlope, RadiusAngle;
    // IncLength is how far the centre is moved along the chord's perpendicular bisector for this
    // rp; Perpendicular is the centre's distance from the chord midpoint.
    double IncLength, XIncCent, YIncCent, XCircle, YCircle, Perpendicular, RadiusCircle, VMomentArm;
    // Horizontal width of every wedge between the exit and entry points.
    double WedgeThickness;
};

// hardware_concurrency may report 0 when the count is unknown; that falls back to 1, the
// sequential path.
int TICS::DefaultWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

// FSnap.courses stays 0 until an Initialize completes, because the snapshot is assigned only at
// its end.
void TICS::CheckInitialized() const {
    if (!FPanel || FSnap.courses < 1)
        throw TKeltoException("Internal compound stability: no panel has been initialised");
}

// All three indices are 1-based; checking them here keeps the crs - 1 vector indexing below in
// range.
void TICS::CheckIndices(int rp, int ep, int crs) const {
    CheckInitialized();
    if (crs < 1 || crs > FSnap.courses || ep < 1 || ep > FSnap.entrypoints || rp < 1 || rp > FSnap.radiuspoints)
        throw TKeltoException("Internal compound stability: no trial circle (" + std::to_string(rp) + ", " +
                              std::to_string(ep) + ", " + std::to_string(crs) + ")");
}

// The snapshot is built in a local and moved into FSnap only after every check passes, so a throw
// at any point leaves the previous snapshot, wall and panel untouched.
void TICS::Initialize(TWall& awall, TWallPanel& apnl) {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit) throw TKeltoException("Internal compound stability: the wall has no facing unit");
    RequireCount(apnl.ICSEntryPoints(), "entry points");
    RequireCount(apnl.Wedges(), "wedges");
    RequireCount(apnl.SearchLimit(), "search limit");
    RequireCount(awall.ICSRadiusPoints(), "radius points");
    RequireCount(apnl.TotalCourses(), "courses");
    const TWallSoil* rein = awall.ReinforcedWallSoil();
    const TWallSoil* ret = awall.RetainedWallSoil();
    const TWallSoil* base = awall.BaseWallSoil();
    if (!rein || !ret || !base)
        throw TKeltoException("Internal compound stability: the wall lacks its reinforced, retained or base soil");
    if (!FOwner) throw TKeltoException("Internal compound stability: the search has no engine manager");
    const TAnalysisEngine& engine = FOwner->AnalysisEngine();

    TSnapshot s;
    // One more than the panel's courses so Y0 also holds the top elevation; RunPass searches only
    // courses 1..courses - 1. With 10 courses, Y0 holds 11 elevations.
    s.courses = apnl.TotalCourses() + 1;
    s.layers = static_cast<int>(apnl.Layers().size());
    s.entrypoints = apnl.ICSEntryPoints();
    s.wedges = apnl.Wedges();
    s.radiuspoints = awall.ICSRadiusPoints();
    s.search = apnl.SearchLimit();

    s.Ht = apnl.Height();
    // When the coping is not counted in the panel height, its height is taken off the design
    // height.
    if (!awall.CopingInHeight()) s.Ht = s.Ht - unit->CopingHeight();
    s.omega = unit->Batter() * DegToRad;
    s.beta = apnl.UpperSlopeAngle() * DegToRad;
    s.Hu = unit->Height();
    s.Wu = unit->Depth();
    // Length of the first layer behind the unit; with no layers it is 0. A 3.0 layer behind a 0.3
    // unit gives 2.7.
    s.LPrime = s.layers > 0 ? apnl.Layers()[0]->Width() - s.Wu : 0.0;
    const double tb = std::tan(s.beta);
    const double to = std::tan(s.omega);
    // With tan(beta) 0.5, tan(omega) 0.1 and LPrime 2.7: 0.5 * 2.7 * 0.1 / (1 - 0.05) = 0.142. A
    // level crest (beta 0) makes LDPrime, hbeta and betamax all 0.
    s.LDPrime = tb * s.LPrime * to / (1 - to * tb);
    s.hbeta = tb * (s.LPrime + s.LDPrime);
    s.betamax = tb * (s.LPrime + s.LDPrime + s.Ht + s.hbeta);
    s.phi_i = rein->FrictionAngle() * DegToRad;
    s.phi_r = ret->FrictionAngle() * DegToRad;
    s.gamma_i = rein->UnitWeight();
    s.gamma_r = ret->UnitWeight();
    // The top unit's base sits back from the toe by the batter over the height below it.
    s.TopBlockX = to * (s.Ht - s.Hu);
    s.TopBlockY = s.Ht;
    s.YMaxICS = s.Ht + tb * 2 * s.Ht;
    s.HMaxICS = tb * 2 * s.Ht;
    s.boffset = 0;
    // The crest offset only applies to a rising slope; a crest of 0 is taken as twice the wall
    // height.
    if (s.beta > 0) {
        s.boffset = apnl.UpperSlopeCrest();
        if (s.boffset == 0) s.boffset = 2 * s.Ht;
    }
    s.Yoffset = tb * s.boffset + s.Ht;
    s.Hoffset = tb * s.boffset;
    // The negated test also catches NaN; with a level crest Hoffset falls back to betamax, which
    // is then 0 as well.
    if (!(s.Hoffset > 0)) s.Hoffset = s.betamax;
    s.hs = tb * s.boffset;
    // Slope height falls back from the crest, to a slope over 2 * Ht, to hbeta; all three are 0
    // for a level crest.
    if (s.hs == 0) s.hs = tb * 2 * s.Ht;
    if (s.hs == 0) s.hs = s.hbeta;
    s.LsDP = to * s.hs;
    s.lbeta = std::min(s.LPrime + s.LDPrime, s.LPrime + s.LsDP);
    s.hint = std::min(s.hbeta, s.hs);
    // Entry points are spread horizontally from just behind the reinforced zone to 2 * Ht, both
    // shifted by the top block's setback.
    s.XEntryBegin = s.lbeta + s.TopBlockX;
    s.XEntryEnd = 2 * s.Ht + s.TopBlockX;
    // When the band starts at or beyond the crest the ground is level there, at Ht + hint;
    // otherwise it lies on the slope line.
    s.YEntryBegin = s.XEntryBegin >= s.boffset ? s.Ht + s.hint : tb * s.XEntryBegin + s.Ht;
    // Xentry(ep) = XEntryBegin + ep * DivX, so ep 1 is one step in and ep = entrypoints lands on
    // XEntryEnd. A band from 0.5 to 12.5 with 12 points gives DivX 1, ep 1 at 1.5, ep 12 at 12.5.
    s.DivX = (s.XEntryEnd - s.XEntryBegin) / s.entrypoints;
    s.DivY = (s.YMaxICS - s.YEntryBegin) / s.entrypoints;
    s.Khext = engine.GetkhExt(awall);
    s.DeadLoad = apnl.DeadLoad();
    s.DeadOffset = apnl.DeadOffset();
    s.LiveLoad = apnl.LiveLoad();
    s.LiveOffset = apnl.LiveOffset();
    s.ShearPercent = apnl.ShearPercent();

    s.Y0.resize(static_cast<std::size_t>(s.courses));
    // Y0[crs - 1] is the elevation of course index crs - 1, so exit course 1 sits at
    // ElevationAt(0).
    for (int crs = 1; crs <= s.courses; ++crs) s.Y0[static_cast<std::size_t>(crs - 1)] = apnl.ElevationAt(crs - 1);

    // Layers are kept in panel order; each needs a reinforcement, whose long-term design strength
    // is taken once for the static and once for the seismic case.
    for (const auto& layer : apnl.Layers()) {
        TLayerData d;
        d.Course = layer->Course();
        d.Width = layer->Width();
        d.Elevation = layer->Elevation();
        const TWallReinforcement* wr = layer->WallReinforcement();
        if (!wr) throw TKeltoException("Internal compound stability: a layer has no reinforcement");
        d.PulloutCoeff = wr->PulloutCoeff();
        d.LTDSStatic = engine.CalculateLTDS(*wr, false);
        d.LTDSSeismic = engine.CalculateLTDS(*wr, true);
        s.Layers.push_back(d);
    }

    // Facing shear capacity across each exit course.
    const double weight = unit->Weight();
    // FacingCap[crs - 1] is the shear the facing can carry across exit course crs.
    s.FacingCap.resize(static_cast<std::size_t>(s.courses));
    for (int crs = 1; crs <= s.courses; ++crs) {
        double b = 0.0, c = 0.0;
        // Course 1 is the base: capacity comes from base-soil friction on the full facing weight,
        // and c = b so the minimum is that value.
        if (crs == 1) {
            b = std::tan(base->FrictionAngle() * DegToRad) * base->FrictionFactor() * s.Ht * weight * FacingFactor;
            c = b;
        } else {
            // Other courses start from the unit's shear values, replaced by those of the first
            // layer sitting in the joint below (layer course crs - 1).
            double theta = unit->ShearAngle();
            double a = unit->ShearCapacity();
            c = unit->MaxShearCapacity();
            for (const auto& layer : apnl.Layers()) {
                if (layer->Course() != crs - 1) continue;
                const TWallReinforcement* wr = layer->WallReinforcement();
                theta = wr->ShearAngle();
                a = wr->ShearCapacity();
                c = wr->MaxShearCapacity();
                break;
            }
            // Facing weight above the exit times tan(theta) plus a, capped by c. Ht 3, Y0 1,
            // weight 100, theta 30, a 5: 2 * 100 * 0.3048 * 0.577 + 5 = 40.2; a c of 30 caps it at
            // 30.
            b = (s.Ht - s.Y0[static_cast<std::size_t>(crs - 1)]) * weight * FacingFactor * std::tan(theta * DegToRad) + a;
        }
        s.FacingCap[static_cast<std::size_t>(crs - 1)] = std::min(c, b);
    }

    // The finiteness checks run after all reads and derivations and before anything is committed,
    // so a bad value refuses the whole panel.
    const double named[] = {s.Ht, s.Hu, s.Wu, s.omega, s.beta, s.LPrime, s.gamma_i, s.gamma_r, s.Khext,
                            s.boffset, s.DeadLoad, s.DeadOffset, s.LiveLoad, s.LiveOffset};
    const char* names[] = {"the wall height", "the unit height", "the unit depth", "the batter",
                           "the upper slope angle", "the first layer's length", "the reinforced soil's unit weight",
                           "the retained soil's unit weight", "the seismic coefficient kh", "the slope crest",
                           "the dead load", "the dead load offset", "the live load", "the live load offset"};
    for (std::size_t i = 0; i < std::size(named); ++i) RequireFiniteInput(named[i], names[i]);
    RequireFiniteInput(weight, "the unit weight of the facing");
    for (double y : s.Y0) RequireFiniteInput(y, "a course elevation");
    for (double f : s.FacingCap) RequireFiniteInput(f, "the facing shear capacity");
    for (const TLayerData& d : s.Layers) {
        RequireFiniteInput(d.Width, "a layer length");
        RequireFiniteInput(d.Elevation, "a layer elevation");
        RequireFiniteInput(d.PulloutCoeff, "a pullout coefficient");
        RequireFiniteInput(d.LTDSStatic, "a long-term design strength");
        RequireFiniteInput(d.LTDSSeismic, "a long-term design strength");
    }

    // Tangents kept once so the slice loops do not recompute them per circle.
    s.TanOmega = to;
    s.TanBeta = tb;
    s.TanFace = std::tan(std::numbers::pi / 2 - s.omega);
    s.TanPhiI = std::tan(s.phi_i);

    // Only now, with every check passed, is the new state committed.
    FWall = &awall;
    FPanel = &apnl;
    FSnap = std::move(s);
}

// Exit points lie on the battered face, x = tan(omega) * y; a batter of 10 degrees at y 1.2 gives
// 0.212.
double TICS::X0(int crs) const {
    CheckIndices(1, 1, crs);
    return FSnap.TanOmega * Y0(crs);
}

double TICS::Y0(int crs) const {
    CheckIndices(1, 1, crs);
    return FSnap.Y0[static_cast<std::size_t>(crs - 1)];
}

double TICS::Xentry(int ep) const {
    CheckIndices(1, ep, 1);
    return FSnap.XEntryBegin + ep * FSnap.DivX;
}

double TICS::Yentry(int ep) const {
    CheckIndices(1, ep, 1);
    // Capped at Yoffset, so entry points past the crest lie on the level ground behind it.
    return std::min(FSnap.Yoffset, FSnap.YEntryBegin + ep * FSnap.DivY);
}

// The centre lies on the chord's perpendicular bisector, starting where the bisector crosses x =
// X0 (rp 1) and moving IncLength along it toward smaller x; the radius reaches both ends of the
// chord, so the circle passes through exit and entry.
TICS::TCircle TICS::Circle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TSnapshot& s = FSnap;
    TCircle c{};
    c.Y0 = s.Y0[static_cast<std::size_t>(crs - 1)];
    c.X0 = s.TanOmega * c.Y0;
    c.Xentry = s.XEntryBegin + ep * s.DivX;
    c.Yentry = std::min(s.Yoffset, s.YEntryBegin + ep * s.DivY);
    const double dx = c.Xentry - c.X0;
    const double dy = c.Yentry - c.Y0;
    const double sq = dx * dx + dy * dy;
    // Coincident exit and entry give a zero chord rather than a square root of a non-positive
    // value.
    c.Chord = sq <= 0 ? 0.0 : std::sqrt(sq);
    // A vertical chord is given slope 0 instead of dividing by zero.
    c.ChordSlope = dx == 0 ? 0.0 : dy / dx;
    c.AngleChord = std::atan(c.ChordSlope);
    c.YChord = c.Chord / 2 * std::sin(c.AngleChord);
    c.XMidChord = c.X0 + c.Chord / 2 * std::cos(c.AngleChord);
    c.YMidChord = c.Y0 + c.YChord;
    // A horizontal chord gives a radius slope and angle of 0, and then Perpendicular is also 0.
    c.RadiusSlope = c.ChordSlope == 0 ? 0.0 : -1 / c.ChordSlope;
    c.RadiusAngle = std::atan(c.RadiusSlope);
    // Chord 10, search limit 20, rp 3: IncLength = 10 * 2 / 20 = 1.0. The cosine is positive for
    // an atan angle, so XIncCent is the horizontal share and YIncCent keeps the sign of the
    // bisector.
    c.IncLength = c.Chord * (rp - 1) / s.search;
    c.XIncCent = std::fabs(std::cos(c.RadiusAngle) * c.IncLength);
    c.YIncCent = std::sin(c.RadiusAngle) * c.IncLength;
    c.XCircle = c.X0 - c.XIncCent;
    c.YCircle = c.YMidChord - (c.XMidChord - c.X0) * c.RadiusSlope - c.YIncCent;
    c.Perpendicular = c.RadiusAngle != 0 ? std::fabs((c.YCircle - c.YMidChord) / std::sin(c.RadiusAngle)) : 0.0;
    const double rad = c.Perpendicular * c.Perpendicular + (c.Chord / 2) * (c.Chord / 2);
    c.RadiusCircle = rad <= 0 ? 0.0 : std::sqrt(rad);
    // Height of the centre above the exit; also the lever FacingOf uses.
    c.VMomentArm = c.YCircle - c.Y0;
    c.WedgeThickness = (c.Xentry - c.X0) / s.wedges;
    return c;
}

double TICS::XIncCent(int rp, int ep, int crs) const { return Circle(rp, ep, crs).XIncCent; }
double TICS::YIncCent(int rp, int ep, int crs) const { return Circle(rp, ep, crs).YIncCent; }
double TICS::XCircle(int rp, int ep, int crs) const { return Circle(rp, ep, crs).XCircle; }
double TICS::YCircle(int rp, int ep, int crs) const { return Circle(rp, ep, crs).YCircle; }
double TICS::RadiusCircle(int rp, int ep, int crs) const { return Circle(rp, ep, crs).RadiusCircle; }

double TICS::AlphaCircle(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    // Angle at the centre subtended by the chord; chord 10 and radius 10 give 2 * asin(0.5) = pi /
    // 3.
    return 2 * std::asin(c.Chord / 2 / c.RadiusCircle);
}

double TICS::AngleCenter(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    // acos is only defined up to 1, and a centre directly above the exit is given 0 too.
    if (c.VMomentArm >= c.RadiusCircle || c.X0 == c.XCircle) return 0.0;
    return std::acos(c.VMomentArm / c.RadiusCircle);
}

// Right edge of wedge w; indices are not checked here, as callers pass values Circle has already
// checked. w 0 yields 0, which is why Slices uses X0 for the first wedge.
double TICS::SliceX(int ep, int crs, int w) const {
    if (w <= 0) return 0.0;
    const double y0 = FSnap.Y0[static_cast<std::size_t>(crs - 1)];
    const double x0 = FSnap.TanOmega * y0;
    const double xentry = FSnap.XEntryBegin + ep * FSnap.DivX;
    const double thickness = (xentry - x0) / FSnap.wedges;
    return x0 + w * thickness;
}

// Lower intersection of the vertical at the slice edge with the circle; a vertical outside the
// circle gives 0.
double TICS::SliceBot(const TCircle& c, int ep, int crs, int w) const {
    if (w <= 0) return 0.0;
    const double d = SliceX(ep, crs, w) - c.XCircle;
    const double r2 = c.RadiusCircle * c.RadiusCircle;
    if (d * d >= r2) return 0.0;
    return c.YCircle - std::sqrt(r2 - d * d);
}

// Ground surface at x: the battered face up to the top, then the slope line, then level ground at
// TopBlockY + Hoffset.
double TICS::SliceTop(double x) const {
    const TSnapshot& s = FSnap;
    const double to = s.TanOmega;
    if (x < to * s.Ht) return x * s.TanFace;
    if (to * s.Ht < x && x < s.TopBlockX + s.boffset)
        return (x - (to * 0.5 * s.Hu + s.TopBlockX)) * s.TanBeta + s.TopBlockY;
    return s.TopBlockY + s.Hoffset;
}

// The slice values of one circle that stay fixed during a pass, each worked
// out once per circle (memory bounded by the slice count).
struct TICS::TSlices {
    // Each vector has wedges + 1 entries; entry 0 stays 0.0 and Grid reads bot[0] as the lower
    // bound of slice 1.
    std::vector<double> x, bot, top, alpha, W, Q, D;
};

TICS::TSlices TICS::Slices(const TCircle& c, int ep, int crs) const {
    const TSnapshot& s = FSnap;
    const std::size_t n = static_cast<std::size_t>(s.wedges);
    TSlices sl;
    for (auto* v : {&sl.x, &sl.bot, &sl.top, &sl.alpha, &sl.W, &sl.Q, &sl.D}) v->assign(n + 1, 0.0);
    for (int w = 1; w <= s.wedges; ++w) {
        const std::size_t i = static_cast<std::size_t>(w);
        sl.x[i] = SliceX(ep, crs, w);
        sl.bot[i] = SliceBot(c, ep, crs, w);
        sl.top[i] = SliceTop(sl.x[i]);
    }
    for (int w = 1; w <= s.wedges; ++w) {
        const std::size_t i = static_cast<std::size_t>(w);
        double dx, dy, area;
        // The first wedge starts at the exit point where its height is zero, so its area is a
        // triangle.
        if (w == 1) {
            dx = sl.x[1] - c.X0;
            dy = sl.bot[1] - c.Y0;
            area = (sl.top[1] - sl.bot[1]) / 2 * c.WedgeThickness;
        } else {
            dx = sl.x[i] - sl.x[i - 1];
            dy = sl.bot[i] - sl.bot[i - 1];
            // Trapezoid between the two edge heights: heights 2 and 3 with thickness 0.5 give
            // 1.25.
            area = ((sl.top[i] - sl.bot[i]) + (sl.top[i - 1] - sl.bot[i - 1])) / 2 * c.WedgeThickness;
        }
        // Base inclination of the slice from the chord of the circle across it; a zero width gives
        // 0.
        sl.alpha[i] = dx == 0 ? 0.0 : std::atan(dy / dx);
        // Slices whose right edge reaches the entry band weigh with retained soil; those in front,
        // with reinforced soil.
        sl.W[i] = sl.x[i] >= s.XEntryBegin ? area * s.gamma_r : area * s.gamma_i;
        // Dead and live loads act per unit width on slices whose right edge has reached their
        // offset.
        sl.D[i] = sl.x[i] >= s.DeadOffset ? s.DeadLoad * c.WedgeThickness : 0.0;
        sl.Q[i] = sl.x[i] >= s.LiveOffset ? s.LiveLoad * c.WedgeThickness : 0.0;
    }
    return sl;
}

// Resisting sum: each slice's load divided by m_alpha times tan(phi). m_alpha reads FSTarget, so
// the result changes with the trial factor; a zero m_alpha contributes nothing.
double TICS::SumFROf(const TSlices& sl) const {
    const TSnapshot& s = FSnap;
    double sum = 0.0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(s.wedges); ++i) {
        const double alpha = sl.alpha[i];
        const double phiM = sl.x[i] >= s.XEntryBegin ? s.phi_r : s.phi_i;
        const double malpha = std::cos(alpha) + std::sin(alpha * std::tan(phiM)) / FSTarget;
        double Q, phi;
        if (!FSeismic) {
            Q = sl.Q[i];
            phi = sl.x[i] < s.XEntryBegin ? s.phi_i : s.phi_r;
        } else {
            Q = 0.0;
            phi = sl.bot[i] < s.YEntryBegin ? s.phi_i : s.phi_r;
        }
        sum += malpha != 0 ? (sl.W[i] + Q + sl.D[i]) / malpha * std::tan(phi) : 0.0;
    }
    return sum;
}

// Driving sum: each slice's load times the sine of its base angle, live load left out in the
// seismic pass.
double TICS::SumFSOf(const TSlices& sl) const {
    double sum = 0.0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(FSnap.wedges); ++i) {
        const double Q = FSeismic ? 0.0 : sl.Q[i];
        sum += (sl.W[i] + Q + sl.D[i]) * std::sin(sl.alpha[i]);
    }
    return sum;
}

// Seismic inertia of one slice as kh times its weight, scaled by the lever from the slice centroid
// up to the centre over the radius; a zero radius gives 0.
double TICS::DynFSOf(const TCircle& c, const TSlices& sl, int wg) const {
    if (c.RadiusCircle == 0) return 0.0;
    const std::size_t i = static_cast<std::size_t>(wg);
    const double thick = sl.top[i] - sl.bot[i];
    double height, mid;
    if (wg < FSnap.wedges) {
        height = (thick + (sl.top[i + 1] - sl.bot[i + 1])) / 2;
        mid = sl.bot[i] + (sl.bot[i + 1] - sl.bot[i]) / 2;
    } else {
        height = thick;
        mid = sl.bot[i] + (c.Yentry - sl.bot[i]) / 2;
    }
    const double center = height / 2 + mid;
    const double arm = c.YCircle - center;
    return arm / c.RadiusCircle * sl.W[i] * FSnap.Khext;
}

double TICS::SumDynFSOf(const TCircle& c, const TSlices& sl) const {
    double sum = 0.0;
    for (int wg = 1; wg <= FSnap.wedges; ++wg) sum += DynFSOf(c, sl, wg);
    return sum;
}

double TICS::SumFGridOf(const TCircle& c, const TSlices& sl, int crs) const {
    double sum = 0.0;
    for (const TLayerData& layer : FSnap.Layers) sum += Grid(layer, c, sl, crs);
    return sum;
}

// Converts the facing capacity at the exit into the force at the radius that gives the same moment
// about the centre.
double TICS::FacingOf(const TCircle& c, int crs) const {
    return FSnap.FacingCap[static_cast<std::size_t>(crs - 1)] * c.VMomentArm / c.RadiusCircle;
}

double TICS::SumFR(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    return SumFROf(Slices(c, ep, crs));
}

double TICS::SumFS(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    return SumFSOf(Slices(c, ep, crs));
}

double TICS::DynFS(int rp, int ep, int crs, int wg) const {
    const TCircle c = Circle(rp, ep, crs);
    if (wg < 1 || wg > FSnap.wedges)
        throw TKeltoException("Internal compound stability: no slice " + std::to_string(wg));
    return DynFSOf(c, Slices(c, ep, crs), wg);
}

double TICS::SumDynFS(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    return SumDynFSOf(c, Slices(c, ep, crs));
}

// Length of layer ilayer from the face to the circle: the circle's half-width at the layer
// elevation, less the face offset and the centre shift. Layers no more than 1e-4 above the exit,
// or missing the circle, give 0.
double TICS::LGridActiveZone(int ilayer, int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    if (ilayer < 1 || ilayer > FSnap.layers)
        throw TKeltoException("Internal compound stability: no layer " + std::to_string(ilayer));
    const double elev = FSnap.Layers[static_cast<std::size_t>(ilayer - 1)].Elevation;
    if (!(elev - c.Y0 > 1e-4)) return 0.0;
    const double a = c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev);
    if (!(a > 0)) return 0.0;
    return std::sqrt(a) - (elev - c.Y0) * FSnap.TanOmega - c.XIncCent;
}

// The layer's force across the circle over all slices, in slice order.
double TICS::Grid(const TLayerData& layer, const TCircle& c, const TSlices& sl, int crs) const {
    const TSnapshot& s = FSnap;
    // Only layers at or above the exit course can cross the circle.
    if (layer.Course < crs) return 0.0;
    const double elev = layer.Elevation;
    const double to = s.TanOmega;
    double z = 0.0;
    if (elev - c.Y0 > 1e-4) {
        const double a = c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev);
        if (a > 0) z = std::sqrt(a) - (elev - c.Y0) * to - c.XIncCent;
    }
    double anchorage = 0.0;
    // Embedded length beyond the circle: width 4, unit depth 0.3, z 1.5 gives 2.2. Without
    // anchorage, the strength and pullout are 0.
    if (z != 0 && layer.Width - s.Wu - z > 0 && c.Y0 < elev) anchorage = layer.Width - (z + s.Wu);
    const double ltds = anchorage > 0 ? (FSeismic ? layer.LTDSSeismic : layer.LTDSStatic) : 0.0;
    // m is the middle of the anchored length, measured from the face; its overburden depth is
    // taken there.
    const double m = anchorage != 0 ? z + anchorage / 2 : 0.0;
    const double xa = m + to * elev;
    double overburden;
    if (to * s.Ht > m)
        overburden = xa * s.TanFace;
    else if (m >= s.TopBlockX + s.boffset || m == to * s.Ht)
        overburden = s.TopBlockY + s.Hoffset;
    else
        overburden = (xa - (to * 0.5 * s.Hu + s.TopBlockX)) * s.TanBeta + (s.Ht - c.Y0);
    // Pullout resistance from both faces of the anchored length under the overburden pressure in
    // the reinforced soil.
    const double pullout = 2 * layer.PulloutCoeff * anchorage * (overburden * s.gamma_i) * s.TanPhiI;
    double sum = 0.0;
    for (int w = 1; w <= s.wedges; ++w) {
        double layerAlpha = 0.0;
        const std::size_t i = static_cast<std::size_t>(w);
        // The layer acts in the one slice whose base span holds its elevation (bot[i - 1] <= elev
        // < bot[i]), as the smaller of strength and pullout, projected by the slice base angle.
        if (!(elev >= sl.bot[i]) && elev >= sl.bot[i - 1]) layerAlpha = sl.alpha[i];
        sum += layerAlpha == 0 ? 0.0 : std::min(ltds, pullout) * std::cos(layerAlpha);
    }
    return sum;
}

double TICS::SumFGrid(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    return SumFGridOf(c, Slices(c, ep, crs), crs);
}

double TICS::FacingForces(int rp, int ep, int crs) const { return FacingOf(Circle(rp, ep, crs), crs); }

// Gathers the terms of a circle that do not depend on FSTarget. Ready is set even when the
// denominator is 0, so such a circle is not rebuilt; its vectors stay empty and FSicsOf returns 0.
TICS::TFixedCircle TICS::Fixed(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    const TSlices sl = Slices(c, ep, crs);
    const TSnapshot& s = FSnap;
    TFixedCircle f;
    f.Ready = true;
    f.Den = SumFSOf(sl);
    if (FSeismic) f.Den += SumDynFSOf(c, sl);
    if (f.Den == 0) return f;
    f.Grid = SumFGridOf(c, sl, crs);
    // ShearPercent is a percentage of the facing force.
    f.Facing = s.ShearPercent * FacingOf(c, crs) / 100;
    const std::size_t n = static_cast<std::size_t>(s.wedges);
    f.Load.resize(n);
    f.Cos.resize(n);
    f.Sin.resize(n);
    f.TanPhi.resize(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const double alpha = sl.alpha[i];
        const double phiM = sl.x[i] >= s.XEntryBegin ? s.phi_r : s.phi_i;
        double Q, phi;
        if (!FSeismic) {
            Q = sl.Q[i];
            phi = sl.x[i] < s.XEntryBegin ? s.phi_i : s.phi_r;
        } else {
            Q = 0.0;
            phi = sl.bot[i] < s.YEntryBegin ? s.phi_i : s.phi_r;
        }
        f.Cos[i - 1] = std::cos(alpha);
        // Kept in exactly the form SumFROf uses, so FSicsOf reproduces FSics value for value.
        f.Sin[i - 1] = std::sin(alpha * std::tan(phiM));
        f.Load[i - 1] = sl.W[i] + Q + sl.D[i];
        f.TanPhi[i - 1] = std::tan(phi);
    }
    return f;
}

// Same operations in the same order as FSics, from the kept terms.
double TICS::FSicsOf(const TFixedCircle& f) const {
    if (f.Den == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < f.Load.size(); ++i) {
        const double malpha = f.Cos[i] + f.Sin[i] / FSTarget;
        sum += malpha != 0 ? f.Load[i] / malpha * f.TanPhi[i] : 0.0;
    }
    return (sum + f.Grid + f.Facing) / f.Den;
}

// Resisting, reinforcement and facing terms over the driving terms, with seismic inertia added in
// the seismic pass; a zero denominator gives 0.
double TICS::FSics(int rp, int ep, int crs) const {
    const TCircle c = Circle(rp, ep, crs);
    const TSlices sl = Slices(c, ep, crs);
    double den = SumFSOf(sl);
    if (FSeismic) den += SumDynFSOf(c, sl);
    if (den == 0) return 0.0;
    return (SumFROf(sl) + SumFGridOf(c, sl, crs) + FSnap.ShearPercent * FacingOf(c, crs) / 100) / den;
}

std::vector<std::unique_ptr<TStabilityResult>> TICS::RunPass(TWallPanel& panel,
                                                             const std::shared_ptr<TWallCriteria>& crit,
                                                             bool seismic, double& settled) {
    // Each pass restarts from StartTarget, so the seismic pass does not begin from the static
    // one's settled factor.
    FSeismic = seismic;
    FSTarget = StartTarget;
    // Exit courses searched; at least 1, since Initialize requires at least one course.
    const int total = FSnap.courses - 1;
    // The terms of each circle that stay fixed during the pass, kept per
    // course when they fit the budget, so a repetition only redoes the
    // resisting sum at the new trial factor.
    const std::size_t circlesPerCourse =
        static_cast<std::size_t>(FSnap.entrypoints) * static_cast<std::size_t>(FSnap.radiuspoints);
    // Per circle the kept terms are four vectors of wedges doubles plus three scalars. 10 courses
    // * 20 entry points * 10 radius points * 43 = 86,000 terms, within the 4,000,000 default, so
    // they are kept.
    const bool keep = static_cast<double>(total) * static_cast<double>(circlesPerCourse) *
                          (4.0 * FSnap.wedges + 3.0) <= static_cast<double>(MaxKeptTerms);
    // One vector per course, sized lazily by whichever worker searches that course, so no two
    // threads touch the same storage.
    std::vector<std::vector<TFixedCircle>> kept(keep ? static_cast<std::size_t>(total) : 0);
    for (int repetition = 1; repetition <= MaxRepetitions; ++repetition) {
        // Courses are independent within a repetition; each keeps its own
        // first strictly lower circle in (ep, rp) order, so how they are
        // shared among workers changes nothing.
        std::vector<TCourseBest> best(static_cast<std::size_t>(total));
        auto searchCourse = [&](int crs) {
            TCourseBest& b = best[static_cast<std::size_t>(crs - 1)];
            try {
                for (int ep = 1; ep <= FSnap.entrypoints; ++ep) {
                    for (int rp = 1; rp <= FSnap.radiuspoints; ++rp) {
                        // Course 1 tries only rp 1.
                        if (crs == 1 && rp > 1) continue;
                        double fs;
                        if (keep) {
                            auto& course = kept[static_cast<std::size_t>(crs - 1)];
                            const std::size_t k = static_cast<std::size_t>(ep - 1) *
                                                      static_cast<std::size_t>(FSnap.radiuspoints) +
                                                  static_cast<std::size_t>(rp - 1);
                            if (course.empty()) course.resize(circlesPerCourse);
                            if (!course[k].Ready) course[k] = Fixed(rp, ep, crs);
                            fs = FSicsOf(course[k]);
                        } else {
                            fs = FSics(rp, ep, crs);
                        }
                        if (std::isnan(fs))
                            throw TKeltoException("Internal compound stability: no factor of safety in the " +
                                                  Where(seismic, crs, ep, rp));
                        // Strictly lower only, so the earliest circle in (ep, rp) order wins a
                        // tie.
                        if (fs < b.fs) b = TCourseBest{fs, crs, ep, rp, nullptr};
                    }
                }
            } catch (...) {
                b.error = std::current_exception();
            }
        };
        // Never more threads than courses.
        const int workers = std::min(std::max(Workers, 1), total);
        if (workers == 1) {
            for (int crs = 1; crs <= total; ++crs) searchCourse(crs);
        } else {
            std::vector<std::thread> pool;
            pool.reserve(static_cast<std::size_t>(workers));
            for (int k = 0; k < workers; ++k)
                pool.emplace_back([&, k] {
                    // Each worker runs under the same masked environment as
                    // the calling thread.
                    TFloatingPointGuard guard;
                    // Courses are dealt round-robin: with 3 workers and 7 courses, worker 0 takes
                    // 1, 4 and 7.
                    for (int crs = k + 1; crs <= total; crs += workers) searchCourse(crs);
                });
            // Every worker is joined before best is read.
            for (std::thread& t : pool) t.join();
        }

        std::vector<std::unique_ptr<TStabilityResult>> results;
        for (const TCourseBest& b : best) {
            // The first failed course in course order is rethrown, whatever thread ran it.
            if (b.error) std::rethrow_exception(b.error);
            auto r = std::make_unique<TStabilityResult>(&panel, crit, false);
            r->SetTestResult(b.fs);
            r->SetExitPoint(b.crs);
            r->SetEntryPoint(b.ep);
            r->SetRadiusPoint(b.rp);
            // Once FAIL, the status stays FAIL for the remaining courses and passes; otherwise a
            // course passes when its factor reaches the criterion.
            if (panel.Status() != "FAIL")
                panel.SetStatus(r->TestResult() >= crit->TestValue() ? "PASS" : "FAIL");
            results.push_back(std::move(r));
        }
        // Ascending by factor; the stable sort keeps course order among equal factors.
        std::stable_sort(results.begin(), results.end(),
                         [](const auto& a, const auto& b) { return a->TestResult() < b->TestResult(); });
        const TStabilityResult& lowest = *results.front();
        // A lowest factor of 0 means a circle had a zero denominator or no resisting terms, and is
        // reported as an error.
        if (lowest.TestResult() == 0)
            throw TKeltoException("Internal compound stability: a trial factor of safety of 0 in the " +
                                  Where(seismic, lowest.ExitPoint(), lowest.EntryPoint(), lowest.RadiusPoint()));
        // The lowest factor becomes the next trial factor: 1.4 to 1.52 (change 0.12, repeat) to
        // 1.515 (change 0.005, settled).
        const double delta = std::fabs(lowest.TestResult() - FSTarget);
        FSTarget = lowest.TestResult();
        if (!(delta > Settled)) {
            settled = FSTarget;
            return results;
        }
    }
    // Reached only when MaxRepetitions repetitions pass without settling.
    throw TKeltoException("Internal compound stability did not converge in " + std::to_string(MaxRepetitions) +
                          " iterations");
}

void TICS::ExecuteICS(TWallPanel& aPanel) {
    // The guard covers the whole search; the worker threads set up their own.
    TFloatingPointGuard guard;
    TWall* wall = aPanel.Wall();
    if (!wall) throw TKeltoException("Internal compound stability: the panel has no wall");
    const TProject* project = wall->Project();
    // A wall without a project follows IncludeSeismic alone.
    const bool seismic = wall->IncludeSeismic() && !(project && project->StandardRef() == AS4678Ref);
    // Criteria are looked up before Initialize, so a missing one leaves the panel and its earlier
    // results as they were.
    auto staticCrit = TAnalysisEngine::FindFactor(*wall, atReinforced, "Stability", "FSics");
    if (!staticCrit) throw TKeltoException("Unable to find criteria FSics");
    std::shared_ptr<TWallCriteria> seismicCrit;
    if (seismic) {
        seismicCrit = TAnalysisEngine::FindFactor(*wall, atReinforced, "Stability", "FSicsseismic");
        if (!seismicCrit) throw TKeltoException("Unable to find criteria FSicsseismic");
    }
    Initialize(*wall, aPanel);

    // Results are cleared only after Initialize has accepted the inputs.
    aPanel.ClearStabilityResults();
    try {
        double staticTarget = 0.0, seismicTarget = 0.0;
        auto statics = RunPass(aPanel, staticCrit, false, staticTarget);
        std::vector<std::unique_ptr<TStabilityResult>> seismics;
        if (seismic) seismics = RunPass(aPanel, seismicCrit, true, seismicTarget);
        // Targets and results reach the panel only after both passes succeed, static results
        // first, then seismic.
        aPanel.SetFSTarget(staticTarget);
        if (seismic) aPanel.SetFSSeismic(seismicTarget);
        for (auto& r : statics) aPanel.StabilityResults().push_back(std::move(r));
        for (auto& r : seismics) aPanel.StabilityResults().push_back(std::move(r));
    } catch (...) {
        // Any failure after the clear marks the panel FAIL, leaves it without results, and passes
        // the exception on.
        aPanel.SetStatus("FAIL");
        throw;
    }
}

void TICS::Execute(TWallPanel& aPanel) {
    // ExecuteICS clears the earlier results itself, once its inputs are
    // accepted, so a refused panel keeps them.
    ExecuteICS(aPanel);
    // Saving happens only when the search returns normally.
    aPanel.SaveResults();
}

} // namespace kelto
