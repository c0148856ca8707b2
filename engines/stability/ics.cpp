/*
 * Builds a snapshot of one panel's inputs for the internal compound stability search and answers
 * per-circle queries over it. A trial circle runs from an entry point on the ground behind the
 * wall to an exit at a facing course, with a radius point choosing among circles through that
 * chord. Initialize checks the inputs, then reads geometry, layers and facing capacities. Each
 * accessor validates its 1-based indices and rebuilds the chord, circle and slices from FSnap
 * through the ics helpers; FSeismic picks the static or seismic pass and FSTarget is the trial
 * factor. Execute and the batch entry points hand panels to Batch.
 */
#include "engines/stability/ics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "engines/stability/ics_batch.h"
#include "engines/stability/ics_slices.h"
#include "engines/stability/stability_searches.h"
#include "engines/worker_pool.h"

namespace kelto {

namespace {

// Angles are stored in degrees on the unit, soils, reinforcement and panel; this is pi / 180,
// applied once when the snapshot is taken.
constexpr double DegToRad = 0.017453292519943295769;
// Facing weight per unit length from the unit's weight: 1 / 3.281.
constexpr double FacingFactor = 0.30478512648582745;

// Prefix for every count and number refusal raised through the helpers below.
constexpr const char* SearchName = "Internal compound stability";
// Every course is an exit level.
constexpr int MaxSearchCourses = static_cast<int>(kMaxPanelCourses);

// Two overloads: this one bounds a count by a numeric maximum, the next names the settings key and
// whose value it is.
void RequireCount(int value, const char* name, int max) { RequireSearchCount(SearchName, value, name, max); }

void RequireCount(int value, std::string_view key, std::string_view what) {
    RequireSearchCount(SearchName, value, key, what);
}

void RequireFiniteInput(double value, const std::string& name) { RequireSearchNumber(SearchName, value, name); }

} // namespace

using ics::ChordOf;
using ics::CircleOf;
using ics::DynFSOf;
using ics::FacingOf;
using ics::FillBlock;
using ics::FSicsOf;
using ics::Index;
using ics::OneCircle;
using ics::PairTermsOf;
using ics::ResistingSum;
using ics::SumDynFSOf;
using ics::SumFGridOf;
using ics::SumFSOf;
using ics::TChord;
using ics::TCircle;
using ics::TLayerData;
using ics::TLayout;
using ics::TOneCircle;
using ics::TSnapshot;

TICS::TICS(const TAnalysisEngineManager* owner) : FOwner(owner) {}

TICS::~TICS() = default;

// hardware_concurrency may report 0 when it cannot tell; one worker is used then, otherwise one
// per reported thread (8 gives 8).
int TICS::DefaultWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

// FPanel is set only by a successful Initialize, and courses is TotalCourses + 1 there, so both
// tests fail before any snapshot exists.
void TICS::CheckInitialized() const {
    if (!FPanel || FSnap.courses < 1)
        throw TKeltoException("Internal compound stability: no panel has been initialised");
}

// All three indices are 1-based. Accessors that ignore an index pass 1 for it, so every query
// needs at least one radius point and one entry point.
void TICS::CheckIndices(int rp, int ep, int crs) const {
    CheckInitialized();
    if (crs < 1 || crs > FSnap.courses || ep < 1 || ep > FSnap.entrypoints || rp < 1 || rp > FSnap.radiuspoints)
        throw TKeltoException("Internal compound stability: no trial circle (" + std::to_string(rp) + ", " +
                              std::to_string(ep) + ", " + std::to_string(crs) + ")");
}

namespace {

// The wall's geometry and loads as the search reads them.
void SnapshotGeometry(TSnapshot& s, TWall& awall, TWallPanel& apnl, const TWallSRWUnit& unit, const TWallSoil& rein,
                      const TWallSoil& ret, const TAnalysisEngine& engine) {
    s.Ht = apnl.Height();
    // Coping that is not counted in the wall height is taken off, so Ht is the height of the units
    // alone.
    if (!awall.CopingInHeight()) s.Ht = s.Ht - unit.CopingHeight();
    s.omega = unit.Batter() * DegToRad;
    s.beta = apnl.UpperSlopeAngle() * DegToRad;
    s.Hu = unit.Height();
    s.Wu = unit.Depth();
    // Reads s.layers, so MakeSnapshot must set the layer count before this runs; it is 0 without
    // layers.
    s.LPrime = s.layers > 0 ? apnl.Layers()[0]->Width() - s.Wu : 0.0;
    const double tb = std::tan(s.beta);
    const double to = std::tan(s.omega);
    // Extra length behind the reinforcement from the batter meeting the slope. Example: tan beta
    // 0.5, tan omega 0.1, LPrime 4 gives 0.5 * 4 * 0.1 / 0.95 ≈ 0.211, and hbeta = 0.5 * 4.211 ≈
    // 2.105. Level ground gives 0 for both.
    s.LDPrime = tb * s.LPrime * to / (1 - to * tb);
    s.hbeta = tb * (s.LPrime + s.LDPrime);
    s.betamax = tb * (s.LPrime + s.LDPrime + s.Ht + s.hbeta);
    s.phi_i = rein.FrictionAngle() * DegToRad;
    s.phi_r = ret.FrictionAngle() * DegToRad;
    s.gamma_i = rein.UnitWeight();
    s.gamma_r = ret.UnitWeight();
    // Horizontal set-back of the top course from the batter: with tan omega 0.1, Ht 5 and Hu 0.2
    // it is 0.48.
    s.TopBlockX = to * (s.Ht - s.Hu);
    s.TopBlockY = s.Ht;
    s.HMaxICS = tb * 2 * s.Ht;
    s.boffset = 0;
    // Only sloped ground has a crest; a crest distance of 0 on a slope is read as twice the wall
    // height.
    if (s.beta > 0) {
        s.boffset = apnl.UpperSlopeCrest();
        if (s.boffset == 0) s.boffset = 2 * s.Ht;
    }
    // The ground starts where the section drawing starts it and the loads
    // stand from, the back of the top course's units; the crest distance
    // counts from there. Level ground has no crest to reach: its test of a
    // layer's anchorage (ics_slices.cpp) keeps the top units' front.
    s.SlopeStart = s.TopBlockX + s.Wu;
    s.CrestX = s.beta > 0 ? s.SlopeStart + s.boffset : s.TopBlockX;
    s.TanBeta = tb;
    s.Yoffset = tb * s.boffset + s.Ht;
    s.Hoffset = tb * s.boffset;
    // The negated test also sends level ground and a non-number to betamax.
    if (!(s.Hoffset > 0)) s.Hoffset = s.betamax;
    s.hs = tb * s.boffset;
    // Falls back first to the 2 Ht crest height, then to hbeta; on level ground all three are 0.
    if (s.hs == 0) s.hs = tb * 2 * s.Ht;
    if (s.hs == 0) s.hs = s.hbeta;
    s.LsDP = to * s.hs;
    s.lbeta = std::min(s.LPrime + s.LDPrime, s.LPrime + s.LsDP);
    s.hint = std::min(s.hbeta, s.hs);
    // Entry points span from past the reinforced zone's slope run to twice the wall height, both
    // measured from the top block.
    s.XEntryBegin = s.lbeta + s.TopBlockX;
    s.XEntryEnd = 2 * s.Ht + s.TopBlockX;
    // The entry points lie on the ground (ics::ChordOf), from this height
    // at XEntryBegin to YMaxICS at XEntryEnd.
    s.YEntryBegin = s.Ht + ics::GroundRise(s, s.XEntryBegin);
    s.YMaxICS = s.Ht + ics::GroundRise(s, s.XEntryEnd);
    // Xentry places point ep at XEntryBegin + ep * DivX, so the last lands on XEntryEnd and none
    // on XEntryBegin. Example: begin 2, end 12, 5 points gives DivX 2 and points at 4, 6, 8, 10,
    // 12.
    s.DivX = (s.XEntryEnd - s.XEntryBegin) / s.entrypoints;
    s.Khext = engine.GetkhExt(awall);
    s.DeadLoad = apnl.DeadLoad();
    s.DeadOffset = apnl.DeadOffset();
    s.LiveLoad = apnl.LiveLoad();
    s.LiveOffset = apnl.LiveOffset();
    s.ShearPercent = apnl.ShearPercent();

    // One elevation per exit course: index crs - 1 holds ElevationAt(crs - 1), so with courses =
    // TotalCourses + 1 the last is ElevationAt(TotalCourses).
    s.Y0.resize(static_cast<std::size_t>(s.courses));
    for (int crs = 1; crs <= s.courses; ++crs) s.Y0[static_cast<std::size_t>(crs - 1)] = apnl.ElevationAt(crs - 1);
}

void SnapshotLayers(TSnapshot& s, TWallPanel& apnl, const TWall& wall, const TAnalysisEngine& engine) {
    // One coverage ratio for the wall, copied into every layer.
    const double coverage = engine.CoverageRatio(wall);
    for (const auto& layer : apnl.Layers()) {
        TLayerData d;
        d.Course = layer->Course();
        d.Width = layer->Width();
        d.Elevation = layer->Elevation();
        const TWallReinforcement* wr = layer->WallReinforcement();
        // Thrown while only the local snapshot is filled, so the search's current state is
        // untouched.
        if (!wr) throw TInputRefused("Internal compound stability: a layer has no reinforcement");
        d.PulloutCoeff = wr->PulloutCoeff();
        // The second argument separates the static strength from the one the seismic pass uses.
        d.LTDSStatic = engine.CalculateLTDS(*wr, false);
        d.LTDSSeismic = engine.CalculateLTDS(*wr, true);
        d.Coverage = coverage;
        s.Layers.push_back(d);
    }
}

// The facing's shear capacity across each exit course.
void FacingCapacities(TSnapshot& s, TWallPanel& apnl, const TWallSRWUnit& unit, const TWallSoil& base) {
    const double weight = unit.Weight();
    s.FacingCap.resize(static_cast<std::size_t>(s.courses));
    for (int crs = 1; crs <= s.courses; ++crs) {
        double b = 0.0, c = 0.0;
        // Course 1 is the base: sliding on the base soil under the full facing weight. c equals b,
        // so the lower of the two is b.
        if (crs == 1) {
            b = std::tan(base.FrictionAngle() * DegToRad) * base.FrictionFactor() * s.Ht * weight * FacingFactor;
            c = b;
        } else {
            // Other courses start from the unit's shear values; the first layer on the course
            // below (crs - 1) replaces them with its reinforcement's values.
            double theta = unit.ShearAngle();
            double a = unit.ShearCapacity();
            c = unit.MaxShearCapacity();
            for (const auto& layer : apnl.Layers()) {
                if (layer->Course() != crs - 1) continue;
                const TWallReinforcement* wr = layer->WallReinforcement();
                theta = wr->ShearAngle();
                a = wr->ShearCapacity();
                c = wr->MaxShearCapacity();
                break;
            }
            // Friction from the facing weight above this course's elevation plus the capacity a;
            // the result is then capped by c.
            b = (s.Ht - s.Y0[static_cast<std::size_t>(crs - 1)]) * weight * FacingFactor * std::tan(theta * DegToRad) +
                a;
        }
        s.FacingCap[static_cast<std::size_t>(crs - 1)] = std::min(c, b);
    }
}

// Refuses a snapshot with a value that is not a number (the stored inputs'
// ranges are checked before it is taken).
void CheckSnapshot(const TSnapshot& s, TWallPanel& apnl, const TWallSRWUnit& unit) {
    const double weight = unit.Weight();
    const double named[] = {s.Ht,      s.Hu,    s.Wu,      s.omega,    s.beta,       s.LPrime,   s.gamma_i,
                            s.gamma_r, s.Khext, s.boffset, s.DeadLoad, s.DeadOffset, s.LiveLoad, s.LiveOffset};
    const char* names[] = {"the wall height",
                           "the unit height",
                           "the unit depth",
                           "the batter",
                           "the upper slope angle",
                           "the first layer's length",
                           "the reinforced soil's unit weight",
                           "the retained soil's unit weight",
                           "the seismic coefficient kh",
                           "the slope crest",
                           "the dead load",
                           "the dead load offset",
                           "the live load",
                           "the live load offset"};
    // named and names are parallel arrays: entry i's message is names[i].
    for (std::size_t i = 0; i < std::size(named); ++i) RequireFiniteInput(named[i], names[i]);
    RequireFiniteInput(weight, "the unit weight of the facing");
    // The facing capacity takes the lower of two values, which would drop a
    // capacity that is not a number.
    RequireFiniteInput(unit.ShearCapacity(), "the facing shear capacity");
    RequireFiniteInput(unit.MaxShearCapacity(), "the facing shear capacity");
    // Dereferences each layer's reinforcement without a test; SnapshotLayers, run first, has
    // already refused a layer without one.
    for (const auto& layer : apnl.Layers()) {
        RequireFiniteInput(layer->WallReinforcement()->ShearCapacity(), "the facing shear capacity");
        RequireFiniteInput(layer->WallReinforcement()->MaxShearCapacity(), "the facing shear capacity");
    }
    for (double y : s.Y0) RequireFiniteInput(y, "a course elevation");
    for (double f : s.FacingCap) RequireFiniteInput(f, "the facing shear capacity");
    for (const TLayerData& d : s.Layers) {
        RequireFiniteInput(d.Width, "a layer length");
        RequireFiniteInput(d.Elevation, "a layer elevation");
        RequireFiniteInput(d.PulloutCoeff, "a pullout coefficient");
        RequireFiniteInput(d.LTDSStatic, "a long-term design strength");
        RequireFiniteInput(d.LTDSSeismic, "a long-term design strength");
        RequireFiniteInput(d.Coverage, "the coverage ratio");
    }
}

} // namespace

// Everything is gathered into a local snapshot and returned, so a throw anywhere leaves the search
// as it was.
TICS::TSnapshot TICS::MakeSnapshot(TWall& awall, TWallPanel& apnl) const {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit) throw TInputRefused("Internal compound stability: the wall has no facing unit");
    RequireCount(apnl.ICSEntryPoints(), "search.entrypoints", "the panel's");
    RequireCount(apnl.Wedges(), "search.wedges", "the panel's");
    RequireCount(apnl.SearchLimit(), "search.limit", "the panel's");
    RequireCount(awall.ICSRadiusPoints(), "search.radiuspoints", "the wall's");
    // Courses are bounded by kMaxPanelCourses because each one is an exit level.
    RequireCount(apnl.TotalCourses(), "courses", MaxSearchCourses);
    const TWallSoil* rein = awall.ReinforcedWallSoil();
    const TWallSoil* ret = awall.RetainedWallSoil();
    const TWallSoil* base = awall.BaseWallSoil();
    if (!rein || !ret || !base)
        throw TInputRefused("Internal compound stability: the wall lacks its reinforced, retained or base soil");
    // The engine is reached only through the owner set at construction or by SetOwner.
    if (!FOwner) throw TKeltoException("Internal compound stability: the search has no engine manager");
    const TAnalysisEngine& engine = FOwner->AnalysisEngine();
    // The same check of the stored inputs as every analysis, before any of
    // them is read: the search keeps no ranges of its own.
    RequireSoundPanel(apnl, engine.Code());

    TSnapshot s;
    // One more exit level than courses: 10 courses give 11 entries in Y0 and FacingCap.
    s.courses = apnl.TotalCourses() + 1;
    s.layers = static_cast<int>(apnl.Layers().size());
    s.entrypoints = apnl.ICSEntryPoints();
    s.wedges = apnl.Wedges();
    s.radiuspoints = awall.ICSRadiusPoints();
    s.search = apnl.SearchLimit();
    // Order matters: geometry needs layers set, FacingCapacities needs Y0 and reads reinforcement
    // that SnapshotLayers has checked, and CheckSnapshot reads what all three filled.
    SnapshotGeometry(s, awall, apnl, *unit, *rein, *ret, engine);
    SnapshotLayers(s, apnl, awall, engine);
    FacingCapacities(s, apnl, *unit, *base);
    CheckSnapshot(s, apnl, *unit);

    // Tangents are cached only after every input is known to be a number; TanFace is the cotangent
    // of the batter.
    s.TanOmega = std::tan(s.omega);
    s.TanBeta = std::tan(s.beta);
    s.TanFace = std::tan(std::numbers::pi / 2 - s.omega);
    s.TanPhiI = std::tan(s.phi_i);
    s.TanPhiR = std::tan(s.phi_r);
    // The optional hook sees the panel and the finished snapshot before it is returned.
    if (AfterSnapshot) AfterSnapshot(apnl, s);
    return s;
}

void TICS::Initialize(TWall& awall, TWallPanel& apnl) {
    // The snapshot is built before any member changes, so a refused panel keeps the previous wall,
    // panel and snapshot.
    TSnapshot s = MakeSnapshot(awall, apnl);
    FWall = &awall;
    FPanel = &apnl;
    FSnap = std::move(s);
}

double TICS::X0(int crs) const {
    CheckIndices(1, 1, crs);
    // The facing's horizontal set-back at the course's elevation: tan omega 0.1 and Y0 2 give 0.2.
    return FSnap.TanOmega * Y0(crs);
}

double TICS::Y0(int crs) const {
    CheckIndices(1, 1, crs);
    return FSnap.Y0[Index(crs - 1)];
}

double TICS::Xentry(int ep) const {
    CheckIndices(1, ep, 1);
    return FSnap.XEntryBegin + ep * FSnap.DivX;
}

double TICS::Yentry(int ep) const {
    CheckIndices(1, ep, 1);
    // Reads the entry height from the chord to course 1.
    return ChordOf(FSnap, ep, 1).Yentry;
}

namespace {

// Chord from entry ep to exit course crs, then the circle through it picked by radius point rp;
// nothing is cached, so each accessor rebuilds both.
TCircle CircleAt(const TSnapshot& s, int rp, int ep, int crs) { return CircleOf(s, ChordOf(s, ep, crs), rp); }

} // namespace

double TICS::XIncCent(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).XIncCent;
}

double TICS::YIncCent(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).YIncCent;
}

double TICS::XCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).XCircle;
}

double TICS::YCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).YCircle;
}

double TICS::RadiusCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).RadiusCircle;
}

double TICS::AlphaCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    // Central angle the chord subtends: chord 6 on radius 6 gives 2 asin(0.5) ≈ 1.047 rad.
    return 2 * std::asin(ch.Chord / 2 / c.RadiusCircle);
}

double TICS::AngleCenter(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    // acos is defined only for ratios up to 1, and an exit directly under the circle's centre
    // gives 0 as well.
    if (c.VMomentArm >= c.RadiusCircle || ch.X0 == c.XCircle) return 0.0;
    return std::acos(c.VMomentArm / c.RadiusCircle);
}

double TICS::LGridActiveZone(int ilayer, int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    if (ilayer < 1 || ilayer > FSnap.layers)
        throw TKeltoException("Internal compound stability: no layer " + std::to_string(ilayer));
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    const double elev = FSnap.Layers[Index(ilayer - 1)].Elevation;
    // Layers at or below the exit (within 1e-4) have no length in the active zone; a non-number
    // also returns 0.
    if (!(elev - ch.Y0 > 1e-4)) return 0.0;
    const double a = c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev);
    if (!(a > 0)) return 0.0;
    // Half-width of the circle at the layer's height, less the facing's batter offset above the
    // exit and XIncCent.
    return std::sqrt(a) - (elev - ch.Y0) * FSnap.TanOmega - c.XIncCent;
}

double TICS::SumFGrid(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    double statics, seismics;
    SumFGridOf(FSnap, o.ch, o.c, o.sl, crs, statics, seismics);
    // Both passes' sums are computed; FSeismic picks which is returned.
    return FSeismic ? seismics : statics;
}

double TICS::FacingForces(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return FacingOf(FSnap, CircleAt(FSnap, rp, ep, crs), crs);
}

double TICS::SumFR(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    // The block holds two values per slice; only the current pass is filled, pass 0 static and 1
    // seismic, and the sum is taken at FSTarget.
    const TLayout L{Index(FSnap.wedges), 2};
    const int pass = FSeismic ? 1 : 0;
    double* block = o.sl.block;
    FillBlock(FSnap, o.ch, o.c, crs, o.sl, L, !FSeismic, FSeismic, block);
    return ResistingSum(FSnap, block, L, pass, PairTermsOf(o.sl), FSTarget);
}

double TICS::SumFS(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return SumFSOf(FSnap, o.sl, FSeismic);
}

double TICS::DynFS(int rp, int ep, int crs, int wg) const {
    CheckIndices(rp, ep, crs);
    // Slices are 1-based, up to the panel's wedge count.
    if (wg < 1 || wg > FSnap.wedges)
        throw TKeltoException("Internal compound stability: no slice " + std::to_string(wg));
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return DynFSOf(FSnap, o.ch, o.c, o.sl, wg);
}

double TICS::SumDynFS(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return SumDynFSOf(FSnap, o.ch, o.c, o.sl);
}

double TICS::FSics(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    const TLayout L{Index(FSnap.wedges), 2};
    double* block = o.sl.block;
    FillBlock(FSnap, o.ch, o.c, crs, o.sl, L, !FSeismic, FSeismic, block);
    // Fills the block the same way as SumFR and evaluates the factor at FSTarget for the current
    // pass.
    return FSicsOf(FSnap, block, L, FSeismic ? 1 : 0, PairTermsOf(o.sl), FSTarget);
}

void TICS::ExecuteICS(TWallPanel& aPanel) {
    // Same as Execute for one panel, but Batch gets false.
    TWallPanel* const one[] = {&aPanel};
    Batch(one, false);
}

void TICS::Execute(TWallPanel& aPanel) {
    // The earlier results are cleared only once the inputs are accepted, so
    // a refused panel keeps them.
    TWallPanel* const one[] = {&aPanel};
    Batch(one, true);
}

// The span versions of ExecuteICS and Execute, with the same flag each.
void TICS::ExecuteICSBatch(std::span<TWallPanel* const> panels) { Batch(panels, false); }

void TICS::ExecuteBatch(std::span<TWallPanel* const> panels) { Batch(panels, true); }

} // namespace kelto
