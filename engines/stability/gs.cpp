/*
 * Searches trial slip circles for the lowest global factor of safety of one panel. Initialize
 * checks the panel's inputs, copies them into a snapshot, builds a fixed soil profile around the
 * panel and places the entry and exit points; every circle query needs it first and otherwise
 * throws. For each pair of entry and exit indices, Circle works out the centre and radius, Slices
 * cuts the arc into wedges, and the force sums give the factor. RunPass takes the lowest factor of
 * each exit point and repeats with the lowest as the new trial factor FSTarget until it settles.
 * Execute runs a static pass, then a seismic one starting from the factor the static pass left,
 * and stores the results.
 */
#include "engines/stability/gs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/surcharge_cover.h"
#include "domain/project/layer.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/stability/stability_searches.h"

namespace kelto {

namespace {

constexpr double DegToRad = 0.017453292519943295769;
// Every record of the fixed profile: 30 degrees, no cohesion.
constexpr double ProfilePhi = 0.5235987755982988;
// The profile's fixed lengths are feet, its unit weights lb/ft3; they are
// converted to metric once, whatever the project displays, so a result does
// not depend on the display units.
constexpr double Foot = 0.3048;
constexpr double PoundsPerCubicFoot = 6.36588;
// The unit weights come out near 19.95 for soil and 9.80 for water.
const double SoilGamma = 127.0 / PoundsPerCubicFoot;
const double WaterGamma = 62.4 / PoundsPerCubicFoot;
// The static pass starts with a trial factor of 1.0, a pass has settled once its lowest factor
// moves by no more than 0.01, and each exit point's result starts at 999 so that any lower factor
// replaces it.
constexpr double StaticStart = 1.0;
constexpr double Settled = 0.01;
constexpr double NoResult = 999.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Converts feet to metres: D(-40) = -12.192.
double D(double feet) { return feet * Foot; }

// Bounds that let a NaN through, so a circle that went wrong shows as NaN
// and is never taken for a number.
double Max0(double v) { return v < 0 ? 0.0 : v; }
double Min(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return NaN;
    return b < a ? b : a;
}
double Max(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return NaN;
    return a < b ? b : a;
}
// 0 for a radicand that is not positive.
double Root(double v) { return v <= 0 ? 0.0 : std::sqrt(v); }

constexpr const char* SearchName = "Global stability";

void RequireCount(int value, std::string_view key) { RequireSearchCount(SearchName, value, key, "the panel's"); }

void RequireNumber(double value, const std::string& name) { RequireSearchNumber(SearchName, value, name); }

// Ascending with NaN last: a strict order, so sorting a list that holds a
// NaN stays defined.
bool LowerResult(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

// Whether a segment of the polyline spans x.
bool SegmentContains(const TFPoints& p, double x) {
    // Ends count as inside and a segment may run either way; a polyline of fewer than two points
    // spans nothing.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double lo = std::min(p[i].X, p[i + 1].X);
        const double hi = std::max(p[i].X, p[i + 1].X);
        if (lo <= x && x <= hi) return true;
    }
    return false;
}

} // namespace

void InitSoilLayer(TGSSoilLayer& layer, int n, bool water) {
    // A negative count gives no points. Only a water record gets a unit weight here; the others
    // keep whatever the caller sets.
    layer.Points.resize(static_cast<std::size_t>(std::max(n, 0)));
    layer.water = water;
    if (water) layer.Gamma = WaterGamma;
}

TGSProfile::TGSProfile(const TFPoints& p) {
    if (p.size() < 3) throw std::logic_error("A global stability profile needs three points");
    const std::size_t segments = p.size() - 1;
    Slope.resize(segments);
    Intercept.resize(segments);
    // Each segment becomes a line y = Slope x + Intercept. A segment with |dx| of at most 0.001
    // gets slope 0, with its first point's y as intercept. For example, points (0,0), (2,2), (4,2)
    // give slopes 1 and 0 and intercepts 0 and 2.
    for (std::size_t i = 0; i < segments; ++i) {
        const double dx = p[i + 1].X - p[i].X;
        Slope[i] = std::fabs(dx) > 0.001 ? (p[i + 1].Y - p[i].Y) / dx : 0.0;
        Intercept[i] = p[i].Y - Slope[i] * p[i].X;
    }
    VertexX.resize(segments - 1);
    VertexY.resize(segments - 1);
    // Each vertex is where two neighbouring lines meet, and nearly parallel lines put it at x = 0;
    // the example's vertex is (2, 2).
    for (std::size_t i = 0; i + 1 < segments; ++i) {
        const double ds = Slope[i] - Slope[i + 1];
        VertexX[i] = std::fabs(ds) > 0.001 ? (Intercept[i + 1] - Intercept[i]) / ds : 0.0;
        VertexY[i] = Slope[i] * VertexX[i] + Intercept[i];
    }
}

double TGSProfile::Height(double x) const {
    // Uses the first segment whose end vertex lies right of x; past the last vertex the height
    // stays at that vertex's y. The example gives 1 at x = 1 and 2 at x = 3. At least three points
    // are required, so a last vertex exists.
    for (std::size_t i = 0; i < VertexX.size(); ++i)
        if (VertexX[i] > x) return Slope[i] * x + Intercept[i];
    return VertexY.back();
}

// Builds a profile on every call, so it throws for fewer than three points.
double GSProfileHeight(const TFPoints& points, double x) { return TGSProfile(points).Height(x); }

// The panel's levels and the ground in front of and behind it.
struct TGS::TPanelLevels {
    double toeY = 0, height = 0, top = 0, bottom = 0, bottomGrade = 0, topGrade = 0, hemb = 0, bench = 0;
    double crest = 0, toeAngle = 0;
    // The slope's crest distance: twice the height for a slope without one.
    double c = 0;
};

void TGS::Initialize(TWall& awall, TWallPanel& apnl) {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    // Every check comes before any member is set, and FWall, FPanel and FSnap are assigned only at
    // the end, so a refused input leaves the previous snapshot as it was.
    if (!unit) throw TInputRefused("Global stability: the wall has no facing unit");
    RequireCount(apnl.GSEntryPoints(), "search.gsentrypoints");
    RequireCount(apnl.Wedges(), "search.wedges");
    RequireCount(apnl.SearchLimit(), "search.limit");
    if (!FOwner) throw TKeltoException("Global stability: the search has no engine manager");
    const TAnalysisEngine& engine = FOwner->AnalysisEngine();
    // The same check of the stored inputs as every analysis: the search
    // keeps no ranges of its own.
    RequireSoundPanel(apnl, engine.Code());

    TSnapshot s;
    s.wedges = apnl.Wedges();
    s.search = apnl.SearchLimit();
    s.gsentrypoints = apnl.GSEntryPoints();
    s.gsspacing = apnl.GSSpacing();
    s.GSEntryStart = apnl.GSEntryStart();
    s.GSExitStart = apnl.GSExitStart();
    s.omega = unit->Batter() * DegToRad;
    s.beta = apnl.UpperSlopeAngle() * DegToRad;
    s.Depth = unit->Depth();
    s.DeadLoad = apnl.DeadLoad();
    s.DeadOffset = apnl.DeadOffset();
    s.LiveLoad = apnl.LiveLoad();
    s.LiveOffset = apnl.LiveOffset();
    // Layers are copied before CheckInputs, which checks their values, and levels before
    // BuildProfile, which draws them. PlaceEntryAndExitPoints reads the ground record that
    // BuildProfile makes first.
    SnapshotLayers(s, apnl, engine);
    const TPanelLevels lv = LevelsOf(awall, apnl, s.beta);
    CheckInputs(s, lv);
    BuildProfile(s, lv);
    PlaceEntryAndExitPoints(s);

    FWall = &awall;
    FPanel = &apnl;
    FSnap = std::move(s);
}

void TGS::SnapshotLayers(TSnapshot& s, TWallPanel& apnl, const TAnalysisEngine& engine) {
    for (const auto& layer : apnl.Layers()) {
        const TWallReinforcement* wr = layer->WallReinforcement();
        if (!wr) throw TInputRefused("Global stability: a layer has no reinforcement");
        TLayerData d;
        d.Elevation = layer->Elevation();
        d.Width = layer->Width();
        d.PulloutCoeff = wr->PulloutCoeff();
        // Long-term strengths for both passes are worked out once per layer, in the panel's layer
        // order; the reinforced record is drawn from the first layer.
        d.LTDSStatic = engine.CalculateLTDS(*wr, false);
        d.LTDSSeismic = engine.CalculateLTDS(*wr, true);
        s.Layers.push_back(d);
    }
}

TGS::TPanelLevels TGS::LevelsOf(const TWall& awall, TWallPanel& apnl, double beta) {
    TPanelLevels lv;
    // With station toe input the toe level comes from the panel's toe elevation, otherwise from
    // its bottom grade.
    lv.toeY = awall.UseStationToeInput() ? apnl.ToeElev() : apnl.BottomGrade();
    lv.height = apnl.Height();
    lv.top = apnl.Top();
    lv.bottom = apnl.Bottom();
    lv.bottomGrade = apnl.BottomGrade();
    lv.topGrade = apnl.TopGrade();
    lv.hemb = apnl.Hemb();
    lv.bench = awall.BenchWidth();
    lv.crest = apnl.UpperSlopeCrest();
    lv.toeAngle = apnl.ToeAngle();
    lv.c = lv.crest;
    // A crest within 1e-4 of zero under a positive slope angle is taken as twice the panel height,
    // so a height of 4 gives c = 8. A flat slope with no crest keeps c = 0.
    if (std::fabs(lv.c) <= 1e-4 && beta > 0) lv.c = 2 * lv.height;
    return lv;
}

void TGS::CheckInputs(const TSnapshot& s, const TPanelLevels& lv) {
    // names[i] describes named[i], so a value added to one list needs its name at the same place
    // in the other.
    const double named[] = {s.gsspacing, s.GSEntryStart, s.GSExitStart, s.omega,        s.beta,
                            s.Depth,     s.DeadLoad,     s.DeadOffset,  s.LiveLoad,     s.LiveOffset,
                            lv.toeY,     lv.top,         lv.bottom,     lv.bottomGrade, lv.topGrade,
                            lv.hemb,     lv.bench,       lv.crest,      lv.toeAngle};
    const char* names[] = {"the entry spacing",     "the entry start",      "the exit start",    "the batter",
                           "the upper slope angle", "the unit depth",       "the dead load",     "the dead load offset",
                           "the live load",         "the live load offset", "the toe elevation", "the panel top",
                           "the panel bottom",      "the bottom grade",     "the top grade",     "the embedment",
                           "the bench width",       "the slope crest",      "the toe angle"};
    for (std::size_t i = 0; i < std::size(named); ++i) RequireNumber(named[i], names[i]);
    for (const TLayerData& d : s.Layers) {
        RequireNumber(d.Elevation, "a layer elevation");
        RequireNumber(d.Width, "a layer length");
        RequireNumber(d.PulloutCoeff, "a pullout coefficient");
        RequireNumber(d.LTDSStatic, "a long-term design strength");
        RequireNumber(d.LTDSSeismic, "a long-term design strength");
    }
}

// The profile: ground surface, facing and base, reinforced zone (only with
// layers), foundation, water line.
void TGS::BuildProfile(TSnapshot& s, const TPanelLevels& lv) {
    const double toeY = lv.toeY, height = lv.height, top = lv.top, bottom = lv.bottom;
    const double bottomGrade = lv.bottomGrade, hemb = lv.hemb, bench = lv.bench, crest = lv.crest, c = lv.c;
    const double to = std::tan(s.omega);
    const double tb = std::tan(s.beta);
    auto soil = [&](int n) -> TGSSoilLayer& {
        TGSSoilLayer& r = s.Soils.emplace_back();
        InitSoilLayer(r, n, false);
        r.Phi = ProfilePhi;
        r.C = 0.0;
        r.Gamma = SoilGamma;
        return r;
    };
    // All five records fit in the reserved space, so the references soil() returns stay valid
    // while later records are added.
    s.Soils.reserve(5);
    {
        TGSSoilLayer& g = soil(8);
        auto& p = g.Points;
        // The ground surface runs left to right: level with the toe far in front, up the toe slope
        // to the bottom grade before the bench, across the bench, and up the battered face to the
        // top. It then crosses the unit depth, rises along the upper slope over c, and stays level
        // out to twice the panel height behind the unit's back.
        p[0] = {D(-40), toeY};
        p[1] = {to * hemb - bench - std::tan(lv.toeAngle * DegToRad) * (bottomGrade - toeY), toeY};
        p[2] = {to * hemb - bench, bottomGrade};
        p[3] = {to * hemb, bottomGrade};
        p[4] = {to * height, top};
        p[5] = {p[4].X + s.Depth, top};
        // Loads are placed from this x, the back of the unit at the top.
        s.LoadOrigin = p[5].X;
        p[6] = {p[5].X + c, tb * c + top};
        p[7] = {p[5].X + 2 * height, p[6].Y};
    }
    {
        // Copied before soil(9) adds a record.
        const TFPoint g0 = s.Soils[0].Points[0], g1 = s.Soils[0].Points[1];
        auto& p = soil(9).Points;
        p[0] = g0;
        p[1] = g1;
        // The facing and base record follows the ground to the toe, then the bench. At x = 0 it
        // drops from the bottom grade to the panel bottom and then runs along the base to the unit
        // depth; its last four points repeat that corner.
        p[2] = {-bench, bottomGrade};
        p[3] = {0.0, bottomGrade};
        p[4] = {0.0, bottom};
        for (std::size_t i = 5; i <= 8; ++i) p[i] = {s.Depth, bottom};
    }
    if (!s.Layers.empty()) {
        const TFPoints facing = s.Soils[1].Points;
        const TLayerData& l0 = s.Layers[0];
        s.Reinforced = static_cast<int>(s.Soils.size());
        auto& p = soil(8).Points;
        for (std::size_t i = 0; i <= 4; ++i) p[i] = facing[i];
        // The reinforced zone follows the facing record's first five points, then runs along the
        // panel bottom to the first layer's far end, up past the slope to a height set by the
        // crest, and back to the back of the base.
        p[5] = {to * l0.Elevation + l0.Width + p[4].X, p[4].Y};
        double k = c;
        if (s.beta > 0) {
            // k is the crest distance when there is one no farther than the first layer's length
            // beyond the unit depth; otherwise it is worked from the layer. A length of 5, a depth
            // of 0.3, tan beta of 0.5 and no batter give d = 2.35 and k = 2.35. A flat slope keeps
            // k = c.
            if (!(std::fabs(crest) <= 1e-4) && !(crest > l0.Width - s.Depth + 1e-4)) {
                k = crest;
            } else {
                const double d = (l0.Width - s.Depth) * tb;
                k = d * to * tb + d;
            }
        }
        p[6] = {height + p[5].X + k, tb * crest + lv.topGrade};
        p[7] = {s.Depth, bottom};
    }
    {
        auto& p = soil(4).Points;
        // The foundation and water lines are fixed in feet and do not depend on the panel.
        p[0] = {D(-40), D(-1)};
        p[1] = {D(-21), D(-1)};
        p[2] = {D(-3), D(-6)};
        p[3] = {D(30), D(-6)};
    }
    {
        TGSSoilLayer& w = s.Soils.emplace_back();
        w.Phi = ProfilePhi;
        w.C = 0.0;
        // The water record's unit weight comes from InitSoilLayer. Being last, it is the record
        // down to which Slices measures the foundation's thickness.
        InitSoilLayer(w, 5, true);
        auto& p = w.Points;
        p[0] = {D(-20), D(-10)};
        p[1] = {D(-5), D(-3)};
        p[2] = {0.0, D(-3)};
        p[3] = {D(10), D(-2)};
        p[4] = {D(25), D(-7)};
    }
    // Profiles[i] is built from Soils[i], so the two share indices.
    for (const TGSSoilLayer& r : s.Soils) s.Profiles.emplace_back(r.Points);
}

void TGS::PlaceEntryAndExitPoints(TSnapshot& s) {
    const TFPoints& ground = s.Soils[0].Points;
    // Entry points step right from GSEntryStart and exit points step left from GSExitStart,
    // gsspacing apart, each at the ground's interpolated height.
    for (int i = 0; i < s.gsentrypoints; ++i) {
        const double xn = s.GSEntryStart + i * s.gsspacing;
        const double xe = s.GSExitStart - i * s.gsspacing;
        s.EntryPts.push_back({xn, InterpolatePoints(ground, xn)});
        s.ExitPts.push_back({xe, InterpolatePoints(ground, xe)});
    }
}

void TGS::CheckIndices(int ep, int ex) const {
    // Both indices count from 1 up to the number of entry points; an uninitialised search is
    // refused first.
    if (!FPanel || FSnap.gsentrypoints < 1) throw TKeltoException("Global stability: no panel has been initialised");
    if (ep < 1 || ep > FSnap.gsentrypoints || ex < 1 || ex > FSnap.gsentrypoints)
        throw TKeltoException("Global stability: no trial circle (" + std::to_string(ep) + ", " + std::to_string(ex) +
                              ")");
}

// Geometry of one trial circle, in the order its quantities build on each
// other.
struct TGS::TCircle {
    double xN, yN, xE, yE;
    double Chord, m, theta, XRightMidChord, YRightMidChord, XM, YM;
    double r, rho, step, dx, dy, XCircle, YCircle, Perpendicular, RadiusCircle;
};

TGS::TCircle TGS::Circle(int ep, int ex) const {
    CheckIndices(ep, ex);
    const TSnapshot& s = FSnap;
    const TGSProfile& ground = s.Profiles[0];
    TCircle c{};
    // Both points are advanced by (index - 1) spacings and sit on the ground profile. Entry (10,
    // 5) and exit (0, 0) with a search limit of 10 give a chord of 11.18, a slope of 0.5,
    // mid-chord offsets of 5 and 2.5 and a midpoint of (5, 2.5). The perpendicular slope of -2
    // with a step of 1.118 then gives dx = -0.5 and dy = -1.0.
    c.xN = s.GSEntryStart + (ep - 1) * s.gsspacing;
    c.xE = s.GSExitStart + (ex - 1) * s.gsspacing;
    c.yN = ground.Height(c.xN);
    c.yE = ground.Height(c.xE);
    c.Chord = Root((c.xN - c.xE) * (c.xN - c.xE) + (c.yN - c.yE) * (c.yN - c.yE));
    c.m = c.xN == c.xE ? 0.0 : (c.yN - c.yE) / (c.xN - c.xE);
    c.theta = std::atan(c.m);
    c.XRightMidChord = std::cos(c.theta) * c.Chord / 2;
    c.YRightMidChord = std::sin(c.theta) * c.Chord / 2;
    c.XM = std::fabs(c.XRightMidChord) + c.xE;
    c.YM = std::fabs(c.YRightMidChord) + c.yE;
    c.r = c.m == 0 ? 0.0 : -1 / c.m;
    c.rho = std::atan(c.r);
    c.step = c.Chord / s.search;
    c.dx = -std::cos(c.rho) * c.step;
    c.dy = std::sin(c.rho) * c.step;
    // The centre takes the smaller of two x candidates and the larger of two y candidates. In the
    // example, x = min(2.5, 0.5) = 0.5 and y = max(5, 10 + 2.5 - 0 - 1) = 11.5, for a radius of
    // 11.51.
    c.XCircle = Min(c.XM - (c.yN - c.YM), c.XM - c.XRightMidChord - c.dx);
    c.YCircle = Max(c.yN, std::fabs(c.XM * std::tan(c.rho)) + c.YRightMidChord - std::fabs(c.yE) + c.dy);
    c.Perpendicular = (c.YCircle - c.YM) / std::sin(c.rho);
    c.RadiusCircle = Root(c.Perpendicular * c.Perpendicular + (c.Chord / 2) * (c.Chord / 2));
    return c;
}

double TGS::XCircle(int ep, int ex) const { return Circle(ep, ex).XCircle; }
double TGS::YCircle(int ep, int ex) const { return Circle(ep, ex).YCircle; }
double TGS::RadiusCircle(int ep, int ex) const { return Circle(ep, ex).RadiusCircle; }
double TGS::XRightMidChord(int ep, int ex) const { return Circle(ep, ex).XRightMidChord; }
double TGS::YRightMidChord(int ep, int ex) const { return Circle(ep, ex).YRightMidChord; }

double TGS::AlphaCircle(int ep, int ex) const {
    const TCircle c = Circle(ep, ex);
    // This is the central angle over the chord; the example circle gives 2 asin(5.59 / 11.51),
    // about 1.01 radians.
    return 2 * std::asin(c.Chord / 2 / c.RadiusCircle);
}

const TGSSoilLayer& TGS::WaterLayer(const char* caller) const {
    // Takes the first water record. BuildProfile always adds one, so after Initialize the search
    // finds it; caller only names the query in the message.
    for (const TGSSoilLayer& r : FSnap.Soils)
        if (r.water) return r;
    throw TKeltoException(std::string(caller) + " called  but no water layer found");
}

// Everything of a circle's slices that does not depend on the trial factor
// or the pass, index w = 0..wedges (0 is the exit point's edge).
struct TGS::TSlices {
    double b = 0;
    std::vector<double> x, y, alpha, W, yWater, u, water, cohesion, live, dead, tanPhi, sinPhi;
    std::vector<char> governed;
};

TGS::TSlices TGS::Slices(const TCircle& c) const {
    const TSnapshot& s = FSnap;
    const std::size_t n = static_cast<std::size_t>(s.wedges);
    const std::size_t records = s.Soils.size();
    const TGSSoilLayer& waterRec = WaterLayer("YWater");
    const std::size_t waterAt = static_cast<std::size_t>(&waterRec - s.Soils.data());
    TSlices sl;
    for (auto* v : {&sl.x, &sl.y, &sl.alpha, &sl.W, &sl.yWater, &sl.u, &sl.water, &sl.cohesion, &sl.live, &sl.dead,
                    &sl.tanPhi, &sl.sinPhi})
        v->assign(n + 1, 0.0);
    sl.governed.assign(n + 1, 0);
    // Edges run from the exit point in steps of b = (xN - xE) / wedges. The base at each edge is
    // the circle's lower crossing, or 0 where the edge lies outside the circle. Edge 0 keeps y =
    // 0, so the first slice takes its rise from the exit point's height instead.
    sl.b = (c.xN - c.xE) / s.wedges;
    const double r2 = c.RadiusCircle * c.RadiusCircle;
    // Profile heights of every record at every slice edge.
    std::vector<double> h(records * (n + 1));
    // h holds every record's height at every edge, one record after another.
    auto H = [&](std::size_t a, std::size_t w) -> double& { return h[a * (n + 1) + w]; };
    for (std::size_t w = 0; w <= n; ++w) {
        sl.x[w] = c.xE + static_cast<double>(w) * sl.b;
        if (w > 0) {
            const double d = sl.x[w] - c.XCircle;
            sl.y[w] = d * d > r2 ? 0.0 : c.YCircle - std::sqrt(r2 - d * d);
        }
        for (std::size_t a = 0; a < records; ++a) H(a, w) = s.Profiles[a].Height(sl.x[w]);
        // Where the water line spans the edge its height is used; elsewhere the base itself is
        // used, which gives that edge no water depth.
        sl.yWater[w] = SegmentContains(waterRec.Points, sl.x[w]) ? H(waterAt, w) : sl.y[w];
    }
    auto diff = [&](std::size_t a, std::size_t w) {
        // A record's thickness is its height less the next record's; the last record's is its
        // height less the base.
        return a + 1 < records ? H(a, w) - H(a + 1, w) : H(a, w) - sl.y[w];
    };
    for (std::size_t w = 1; w <= n; ++w) {
        double dx, dy;
        if (w == 1) {
            dx = sl.x[1] - c.xE;
            dy = sl.y[1] - c.yE;
        } else {
            dx = sl.x[w] - sl.x[w - 1];
            dy = sl.y[w] - sl.y[w - 1];
        }
        const double alpha = dx == 0 ? 0.0 : std::atan(dy / dx);
        sl.alpha[w] = alpha;

        double weight = 0.0;
        for (std::size_t a = 0; a < records; ++a) {
            // The first slice uses its right edge alone, the others the mean of both edges.
            // Negative areas count as none, and the water record adds no weight.
            const double mean = w == 1 ? diff(a, 1) : (diff(a, w) + diff(a, w - 1)) / 2;
            const double area = Max0(mean * sl.b);
            if (!s.Soils[a].water) weight += area * s.Soils[a].Gamma;
        }
        sl.W[w] = weight;

        // Pore pressure is built from the mean of base less water line at both edges and the water
        // line's rise over the slice, each floored at 0.
        const double depth = Max0(((sl.y[w] - sl.yWater[w]) + (sl.y[w - 1] - sl.yWater[w - 1])) / 2);
        const double slope = Max0((sl.yWater[w] - sl.yWater[w - 1]) / (sl.x[w] - sl.x[w - 1]));
        sl.u[w] = std::cos(std::cos(slope) * slope) * depth * waterRec.Gamma;

        // The last record whose neighbour above lies at or below the base.
        const TGSSoilLayer* governing = nullptr;
        // Each record whose upper neighbour lies at or below the base becomes the candidate, and
        // the last one wins. With records 1 to 3 at 3, 1 and -2, a base at 0 and the water record
        // above it, record 2 governs. A slice with no candidate keeps phi and cohesion at 0 and
        // governed at 0.
        for (std::size_t d = 1; d < records; ++d)
            if (H(d, w) <= sl.y[w]) governing = &s.Soils[d - 1];
        double phi = 0.0, coh = 0.0;
        if (governing) {
            sl.governed[w] = 1;
            phi = governing->Phi;
            coh = governing->C;
        }
        sl.tanPhi[w] = std::tan(phi);
        sl.sinPhi[w] = std::sin(phi);

        for (std::size_t d = 1; d < records; ++d) {
            // The water term takes the friction angle of the record above the first record lying
            // below the water height.
            if (H(d, w) < sl.yWater[w]) {
                sl.water[w] = sl.b * sl.u[w] * std::tan(s.Soils[d - 1].Phi) * std::cos(alpha);
                break;
            }
        }
        sl.cohesion[w] = sl.b * coh * std::cos(alpha);
        // A load acts on a slice only when its edge is at or past LoadOrigin plus LoadStart of
        // that load's offset.
        sl.live[w] = sl.x[w] >= s.LoadOrigin + LoadStart(s.LiveOffset) ? s.LiveLoad * sl.b : 0.0;
        sl.dead[w] = sl.x[w] >= s.LoadOrigin + LoadStart(s.DeadOffset) ? s.DeadLoad * sl.b : 0.0;
    }
    return sl;
}

// A slice no soil record governs has no MAlpha; its share then divides by 0.
double TGS::MAlphaOf(const TSlices& sl, std::size_t w) const {
    // Reads FSTarget, which changes between repetitions, so it is worked out here and not stored
    // in the slices.
    return sl.governed[w] ? std::cos(sl.alpha[w]) + std::sin(sl.alpha[w] * sl.tanPhi[w]) / FSTarget : 0.0;
}

double TGS::SumFROf(const TSlices& sl) const {
    double sum = 0.0;
    for (std::size_t w = 1; w < sl.x.size(); ++w) {
        // The resisting sum over slices 1 to wedges: friction on the weight plus the dead load,
        // water and cohesion terms, each divided by the slice's MAlpha.
        sum += (sl.tanPhi[w] * sl.W[w] + sl.dead[w] + sl.water[w] + sl.cohesion[w]) / MAlphaOf(sl, w);
    }
    return sum;
}

double TGS::SumFSOf(const TSlices& sl) const {
    double sum = 0.0;
    for (std::size_t w = 1; w < sl.x.size(); ++w) {
        // The driving sum: sinPhi times weight plus the dead and live loads, over the same MAlpha.
        sum += (sl.sinPhi[w] * sl.W[w] + sl.dead[w] + sl.live[w]) / MAlphaOf(sl, w);
    }
    return sum;
}

// Layers in list order, each over the slices in order, into one sum.
double TGS::SumFGridOf(const TCircle& c, const TSlices& sl) const {
    const TSnapshot& s = FSnap;
    if (s.Layers.empty()) return 0.0;
    const TGSSoilLayer& rein = s.Soils[static_cast<std::size_t>(s.Reinforced)];
    const double to = std::tan(s.omega);
    double sum = 0.0;
    for (const TLayerData& layer : s.Layers) {
        const double elev = layer.Elevation;
        double z;
        // z is the circle's horizontal half-width at the layer's height less |XCircle|; a layer
        // not more than 1e-4 above the centre takes the full radius.
        if (elev - c.YCircle > 1e-4) {
            const double q = std::sqrt(c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev));
            z = q - std::fabs(c.XCircle);
        } else {
            z = c.RadiusCircle - std::fabs(c.XCircle);
        }
        const double end = to * elev + s.Depth + layer.Width;
        // Anchorage is the part of the layer beyond z. A layer ending inside gives none, and then
        // strength and pullout are both 0.
        const double anchorage = Max0(end - z);
        // FSeismic, set by RunPass, picks the strength.
        const double ltds = anchorage > 0 ? (FSeismic ? layer.LTDSSeismic : layer.LTDSStatic) : 0.0;
        const double xm = anchorage != 0 ? z + anchorage / 2 : 0.0;
        const double overburden = xm > 0 ? s.Profiles[0].Height(xm) - elev : 0.0;
        // Pullout acts on both faces over the anchorage, under the ground's height above the
        // anchorage midpoint, with the reinforced record's unit weight and friction.
        const double pullout = 2 * layer.PulloutCoeff * anchorage * (overburden * rein.Gamma) * std::tan(rein.Phi);
        for (std::size_t w = 1; w < sl.x.size(); ++w) {
            double angle = 0.0;
            // A layer adds to a slice only when it lies at or above the base at edge w - 1 and
            // below the base at edge w; a base angle of 0 adds nothing.
            if (elev >= sl.y[w])
                angle = 0.0;
            else if (elev >= sl.y[w - 1])
                angle = sl.alpha[w];
            sum += angle == 0 ? 0.0 : std::cos(angle) * Min(ltds, pullout);
        }
    }
    return sum;
}

double TGS::GlobalFSOf(const TCircle& c, const TSlices& sl) const {
    const double fs = SumFSOf(sl);
    // No driving force gives a factor of 0 instead of a division.
    if (fs == 0) return 0.0;
    return (SumFGridOf(c, sl) + SumFROf(sl)) / fs;
}

double TGS::YWater(int ep, int ex, int w) const {
    const TCircle c = Circle(ep, ex);
    // Slices are numbered 1 to wedges; edge 0 has no slice.
    if (w < 1 || w > FSnap.wedges) throw TKeltoException("Global stability: no slice " + std::to_string(w));
    return Slices(c).yWater[static_cast<std::size_t>(w)];
}

double TGS::uWater(int ep, int ex, int w) const {
    const TCircle c = Circle(ep, ex);
    // Called first so that a missing water layer is reported under this query's name; Slices would
    // report it as YWater.
    WaterLayer("uWater");
    if (w < 1 || w > FSnap.wedges) throw TKeltoException("Global stability: no slice " + std::to_string(w));
    return Slices(c).u[static_cast<std::size_t>(w)];
}

double TGS::SumFR(int ep, int ex) const { return SumFROf(Slices(Circle(ep, ex))); }
double TGS::SumFS(int ep, int ex) const { return SumFSOf(Slices(Circle(ep, ex))); }

double TGS::SumFGrid(int ep, int ex) const {
    const TCircle c = Circle(ep, ex);
    return SumFGridOf(c, Slices(c));
}

double TGS::GlobalFS(int ep, int ex) const {
    const TCircle c = Circle(ep, ex);
    return GlobalFSOf(c, Slices(c));
}

std::vector<std::unique_ptr<TStabilityResult>> TGS::RunPass(TWallPanel& panel,
                                                            const std::shared_ptr<TWallCriteria>& crit, bool seismic) {
    // Set before any sum, since SumFGridOf reads it.
    FSeismic = seismic;
    const int n = FSnap.gsentrypoints;
    for (int repetition = 1; repetition <= MaxRepetitions; ++repetition) {
        // Built afresh in each repetition; only the returned one survives.
        std::vector<std::unique_ptr<TStabilityResult>> results;
        for (int ex = 1; ex <= n; ++ex) {
            auto r = std::make_unique<TStabilityResult>(&panel, crit, true);
            // A NaN factor never compares lower than the start value, so it is never taken as the
            // minimum; number records whether any circle gave a number.
            r->SetTestResult(NoResult);
            bool number = false;
            for (int ep = 1; ep <= n; ++ep) {
                const double fs = GlobalFS(ep, ex);
                if (!std::isnan(fs)) number = true;
                if (fs < r->TestResult()) {
                    r->SetTestResult(fs);
                    r->SetRadiusPoint(1);
                    r->SetEntryPoint(ep);
                    r->SetExitPoint(ex);
                }
            }
            // No circle of this exit point gave a number: it must not pass
            // as 999.
            if (!number) r->SetTestResult(NaN);
            // A NaN result compares as a failure. Once FAIL, the status is not changed by later
            // results, later repetitions or the seismic pass.
            if (panel.Status() != "FAIL") panel.SetStatus(r->TestResult() >= crit->TestValue() ? "PASS" : "FAIL");
            results.push_back(std::move(r));
        }
        // Stable and NaN-last, so the lowest factor comes first and equal factors keep exit order.
        std::stable_sort(results.begin(), results.end(),
                         [](const auto& a, const auto& b) { return LowerResult(a->TestResult(), b->TestResult()); });
        const double lowest = results.front()->TestResult();
        // Without a single number the trial factor cannot move, so a further
        // repetition would give the same results again.
        if (std::isnan(lowest)) return results;
        // The change is measured from the trial factor this repetition used, and the static factor
        // is floored at 0. From FSTarget 1.0, a lowest of 1.32 moves by 0.32, so the pass repeats
        // with 1.32; a next lowest of 1.325 moves by 0.005 and returns.
        const double delta = std::fabs(lowest - FSTarget);
        FSTarget = seismic ? lowest : std::max(lowest, 0.0);
        if (delta <= Settled) return results;
    }
    throw TKeltoException("Global stability did not converge in " + std::to_string(MaxRepetitions) + " iterations");
}

void TGS::Execute(TWallPanel& aPanel) {
    TFloatingPointGuard guard;
    TWall* wall = aPanel.Wall();
    if (!wall) throw TKeltoException("Global stability: the panel has no wall");
    const bool seismic = wall->IncludeSeismic();
    // A gravity panel is judged against the conventional minimum, as in the
    // internal compound search.
    const EAnalysisType atype = PanelAnalysisType(aPanel);
    // Both criteria are looked up before Initialize and before any result is cleared.
    auto staticCrit = RequireStabilityCriteria(*wall, "FSGlobal", atype);
    std::shared_ptr<TWallCriteria> seismicCrit;
    if (seismic) seismicCrit = RequireStabilityCriteria(*wall, "FSGlobalSeismic", atype);
    Initialize(*wall, aPanel);

    // Global stability replaces the internal compound results as well.
    aPanel.ClearStabilityResults();
    // Results reach the panel only after both passes have finished. On any exception the panel is
    // left FAIL with its results cleared, and the exception passes on.
    try {
        FSTarget = StaticStart;
        auto statics = RunPass(aPanel, staticCrit, false);
        std::vector<std::unique_ptr<TStabilityResult>> seismics;
        // The seismic pass starts from the static trial factor.
        if (seismic) seismics = RunPass(aPanel, seismicCrit, true);
        for (auto& r : statics) aPanel.StabilityResults().push_back(std::move(r));
        for (auto& r : seismics) aPanel.StabilityResults().push_back(std::move(r));
    } catch (...) {
        aPanel.SetStatus("FAIL");
        throw;
    }
    // Reached only when both passes succeed.
    aPanel.SaveResults();
}

} // namespace kelto
