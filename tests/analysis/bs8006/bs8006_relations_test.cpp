// Every BS 8006 ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules. Beside them, the
// partial factors: a load's factor moves nothing where the load is not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/analysis/bs8006/bs8006_fixture.h"
#include "tests/analysis/relations.h"

namespace kelto::test {
namespace bs8006_relations_test {

using namespace relations;

class BS8006Relations : public TRelationsFixture<BS8006Fixture> {
protected:
    // The registration carries no coverage ratio (the shipped database
    // does): the wall gets the row at 1.
    void Prepare() override {
        auto rc = std::make_shared<TCriteria>(BS, ctDesign, atReinforced, false, "", "RC", "Reinforced coverage ratio",
                                              1.0, ">=", mcnop);
        BS->Criterias().push_back(rc);
        Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, rc, 1.0));
    }

public:
    // The example wall's block (or precast panels), soils and product: a
    // gravity wall of four courses (0.8 m), or a reinforced one 3.1 m high
    // (3.0 below the coping) with three layers 2.4 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Panel->SetBSAbutment(false);
        Wall->WallSRWUnit()->SetBatter(5.0);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utPanel);
        if (c.Reinforced) AddLayers({{0.4, kLength, 2}, {1.2, kLength, 6}, {2.2, kLength, 11}});
        Panel->SetTop(Height(c));
        Panel->SetTotalCourses(c.Reinforced ? 15 : 4);
        Panel->SetBottomLeftBase(c.Reinforced ? 0.4 : 0.2);
        Panel->SetBottomRightBase(c.Reinforced ? 0.5 : 0.3);
    }
    double Height(const TWallCase& c) const { return c.Reinforced ? 3.1 : 0.8; }
    double Behind(const TWallCase& c) const { return c.Reinforced ? kLength + 0.6 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? kLength / 2 : 0.15; }

    void RaiseFactors(const std::vector<std::string>& families) {
        for (const std::string& f : families)
            for (const char* x : {"A", "B", "C"})
                if (HasFactor(f + x)) RaiseFactor(f + x, 0.3);
    }
    bool HasFactor(const std::string& term) const {
        for (const auto& wc : Wall->WallCriterias())
            if (wc->Criteria()->Term() == term) return true;
        return false;
    }
    // A bridge abutment: a pad 0.6 wide centred `offset` behind the facing
    // units (1.5: over the block's back half), with its strip load and
    // horizontal shear.
    void SetAbutment(double stripLoad, double shear, double offset = 1.5) {
        Panel->SetBSAbutment(true);
        Panel->SetBSAbutmentWidth(0.6);
        Panel->SetBSAbutmentOffset(offset);
        Panel->SetBSStripLoad(stripLoad);
        Panel->SetBSHorzShear(shear);
    }
    void SetBatter(double degrees) { Wall->WallSRWUnit()->SetBatter(degrees); }
    void LoadsBehind(const TWallCase& c) {
        SetDead(20, Behind(c));
        SetLive(10, Behind(c));
    }

    static constexpr double kLength = 2.4;
};

// Combination C carries no surcharge behind the block (fdbC = fqbC = 0), so
// a dead load there leaves its overturning and sliding as they were.
const std::vector<TNarrowing> kNarrowings = {
    {"a dead load behind the block", "CDRotC", fOther, wStrictlyLowered, "combination C takes no surcharge"},
    {"a dead load behind the block", "CDRsl1C", fOther, wStrictlyLowered, "combination C takes no surcharge"},
    {"a dead load behind the block", "CDRsl2C", fOther, wStrictlyLowered, "combination C takes no surcharge"},
    {"a dead load behind the block", "CDRsl3C", fOther, wStrictlyLowered, "combination C takes no surcharge"},
    {"a dead load behind the block", "CDRsl4C", fOther, wStrictlyLowered, "combination C takes no surcharge"},
    // The units above the top layer stand 0.8 m: the slope's 2.7 mm of fill
    // over them presses with 3 x 0.0027 / 0.8 = 1 % of their thrust, a
    // scale the wall's height does not set.
    {"a slope of a few millimetres", "CDRctA", fOther, wNear, "2.7 mm of fill on 0.8 m of units"},
    {"a slope of a few millimetres", "CDRctB", fOther, wNear, "2.7 mm of fill on 0.8 m of units"},
};

// What a standard's own method keeps from the sweeps, with the reason.
const std::vector<TNarrowing> kSwitchNarrowings = {
    // Coulomb's coefficient stays below Rankine's level one on gentle slopes
    // (up to some 8 degrees here): held at level ground's, the thrust leans
    // with the slope (cos betaI) and its vertical part holds the wall.
    {"gravity: level to sloped", "", fSliding, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: level to sloped", "", fOverturning, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: level to sloped", "", fBearing, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: level to sloped", "", fInternalSliding, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: crest over", "", fSliding, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: crest over", "", fOverturning, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: crest over", "", fBearing, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    {"gravity: crest over", "", fInternalSliding, wNotRaised, "held at level ground's, the thrust leans", 0.02},
    // Once the crest is behind the block it adds no height to the thrust,
    // and as it moves back the equivalent slope steepens: held at level
    // ground's coefficient, the thrust leans further (cos betaI).
    {"reinforced: crest over", "", fSliding, wNotRaised, "held at level ground's, the thrust leans", 0.005},
    {"reinforced: crest over", "", fOverturning, wNotRaised, "held at level ground's, the thrust leans", 0.005},
    {"reinforced: crest over", "", fBearing, wNotRaised, "held at level ground's, the thrust leans", 0.005},
    {"reinforced: crest over", "", fInternalSliding, wNotRaised, "held at level ground's, the thrust leans", 0.005},
};

std::vector<relations::TTwin<BS8006Relations>> Twins() {
    using F = BS8006Relations;
    std::vector<TTwin<F>> twins = CommonTwins<F>(true);
    const std::vector<TRule> unchanged = {{wUnchanged, {}}};
    twins.push_back({"the live load's factors without a live load", nullptr, nullptr,
                     [](F& f, const TWallCase&) {
                         f.RaiseFactors({"fqo", "fqb"});
                     },
                     unchanged});
    twins.push_back({"the dead load's factors without a dead load", nullptr, nullptr,
                     [](F& f, const TWallCase&) {
                         f.RaiseFactors({"fdo", "fdb"});
                     },
                     unchanged});
    twins.push_back({"the bridge's factors without a bridge", nullptr,
                     [](F& f, const TWallCase& c) { f.LoadsBehind(c); },
                     [](F& f, const TWallCase&) {
                         f.RaiseFactors({"ffbr1", "ffsbr2", "ffc", "fqbv1", "fqbv2", "fqbr1", "fqbr2", "fqT"});
                     },
                     unchanged});
    twins.push_back({"the on-block factors with the loads behind the block", nullptr,
                     [](F& f, const TWallCase& c) { f.LoadsBehind(c); },
                     [](F& f, const TWallCase&) {
                         f.RaiseFactors({"fqo", "fdo"});
                     },
                     unchanged});
    // An abutment's shear pushes the block and pulls the layers: it helps
    // no check, and the static base sliding feels it at once. Its strip load
    // weighs on the foundation and the layers; its weight may help sliding
    // and overturning in a combination that counts it (fqoA), so only the
    // bearing, the layers' strength and their connection are held.
    const auto reinforced = [](const TWallCase& c) { return c.Reinforced; };
    for (const double stripLoad : {0.0, 150.0})
        twins.push_back({"an abutment's shear beside a strip load of " + std::to_string(int(stripLoad)),
                         reinforced,
                         [stripLoad](F& f, const TWallCase&) { f.SetAbutment(stripLoad, 0.0); },
                         [stripLoad](F& f, const TWallCase&) { f.SetAbutment(stripLoad, 40.0); },
                         {{wNotRaised, {}}, {wStrictlyLowered, {fSliding}, sStaticOnly}}});
    for (const double shear : {0.0, 40.0})
        twins.push_back({"an abutment's strip load beside a shear of " + std::to_string(int(shear)),
                         reinforced,
                         [shear](F& f, const TWallCase&) { f.SetAbutment(0.0, shear); },
                         [shear](F& f, const TWallCase&) { f.SetAbutment(150.0, shear); },
                         {{wNotRaised, {fBearing, fTension, fPullout, fConnection}}}});
    return twins;
}

TEST_F(BS8006Relations, EveryRatioKeepsTheRelationsOfStatics) {
    HoldRelations<BS8006Relations>(*this, Grid(true), Twins(), kNarrowings, &BS8006Relations::Analyse<BS8006Relations>);
}

// A surcharge walked from the back of the facing units to past the
// block's back edge in steps of 0.05 m, and added at each offset.
// The units above the top layer (0.8 m high) take a load whole while its
// 45 degree spread meets their back above that layer, its offset below
// 0.8, and none from there (the step from 0.75 to 0.8): a switch of the
// method itself, at one step of this grid. A layer's vertical stress takes
// a load over the part of the layer it covers (2.4 - 0.3 = 2.1 m behind
// the units), so as the load moves back over the layers their tension
// falls and their pullout ratios rise, the dead load's hold on the anchored
// length going with it only once it passes the failure plane; beyond the
// layers nothing moves. The block checks take neither.
// Each twin's name ends in its unit, so that a narrowing names one step
// ("from 2 m" is no start of "from 2.05 m").
std::vector<TTwin<BS8006Relations>> OffsetSweep() {
    std::vector<TTwin<BS8006Relations>> twins =
        OffsetSweepTwins<BS8006Relations>(BS8006Relations::kLength + 0.6, 0.05, 0.15);
    for (auto& twin : twins) twin.Name += " m";
    return twins;
}

std::vector<TNarrowing> SweepNarrowings() {
    static std::vector<std::string> overLayers;
    if (overLayers.empty())
        for (const char* load : {"dead", "live"})
            for (const double x : Steps(0, 2.05, 0.05)) {
                std::ostringstream name;
                name << "the " << load << " load moved back from " << x << " m";
                overLayers.push_back(name.str());
            }
    std::vector<TNarrowing> out = {
        {"the dead load moved back from 0.75 m", "", fCrestToppling, wNear,
         "the spread meets the units' back below them"},
        {"the live load moved back from 0.75 m", "", fCrestToppling, wNear,
         "the spread meets the units' back below them"},
    };
    for (const std::string& name : overLayers)
        out.push_back({name.c_str(), "", fPullout, wNotRaised, "the load leaves the layers' vertical stress"});
    return out;
}

TEST_F(BS8006Relations, ALoadMovedBackNeverHelpsAndNeverJumps) {
    HoldRelations<BS8006Relations>(*this, Grid(true), OffsetSweep(), SweepNarrowings(),
                                   &BS8006Relations::Analyse<BS8006Relations>);
}

// A slope's crest walked back from just behind the facing units, where the
// slope starts, in steps of 0.05 m: over the block (2.4 - 0.3 = 2.1 m of
// its top lies behind the units), past its back, past the seismic zone's
// end (H1/2 = 1.5 behind the face, 1.2 behind the units), to beyond twice
// the height where the equivalent slope is the slope itself (6 m), and
// endless last. The walls are seismic, so each step holds the static ratios
// and the seismic ones alike, behind 10 and 20 degree slopes and the
// steepest the fills take, under light and strong shaking.
//  - No ratio moves by more than 8 % (of the ratio, or of 1 below 1) in one
//    step. A step raises the crest by 0.05 tan beta, at most 2.4 cm: the
//    smooth drift reaches 3.7 %, and 7 % in the seismic bearing where the
//    equivalent slope nears phi - xi and Mononobe-Okabe's coefficient
//    steepens; as the crest passes the zone's end the standard's triangle
//    over H2/2 takes over from the crest's own, a fall of some 3 % more.
//  - No ratio rises, but for the static block checks' drift below, kept
//    by the reason beside it. Behind the block the soil added only pushes;
//    over it, it weighs on the block as it pushes, and on these walls its
//    thrust wins: the layers, their connections and the units above the top
//    layer take both as demand.
TEST_F(BS8006Relations, ACrestMovedBackNeverHelpsAndNeverJumps) {
    constexpr double kStep = 0.05, kJump = 0.08;
    // Coulomb's coefficient below Rankine's is held at level ground's, and
    // the thrust still leans with the equivalent slope (cos betaI), which
    // steepens as the crest moves back: behind the block, where the crest
    // adds no height to the thrust, a rise of at most 0.05 % a step.
    constexpr double kLeaningThrust = 0.001;
    const std::set<EFamily> block = {fSliding, fOverturning, fBearing, fInternalSliding};
    std::vector<double> crests = Steps(kStep, 2 * 3.1 + 0.5, kStep);
    crests.push_back(0.0);
    const double steepest =
        std::min(Wall->RetainedWallSoil()->FrictionAngle(), Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    const TWallCase wall{true, true, true, true};
    for (const double accel : {0.2, 0.4})
        for (const double slope : {10.0, 20.0, steepest}) {
            const auto analyse = [&](double crest) {
                return Analyse<BS8006Relations>(*this, wall, [&](BS8006Relations& f, const TWallCase&) {
                    f.SetAccel(accel);
                    f.SetSlope(slope, crest);
                });
            };
            TRatios before = analyse(crests.front());
            ASSERT_FALSE(before.empty());
            for (std::size_t i = 1; i < crests.size(); ++i) {
                const TRatios after = analyse(crests[i]);
                const double from = crests[i - 1];
                std::vector<std::string> broken;
                for (const auto& [key, b] : before) {
                    const auto t = after.find(key);
                    if (!b.Analysis || t == after.end()) continue;
                    const double scale = std::max(std::fabs(b.Value), 1.0);
                    const double moved = std::fabs(t->second.Value - b.Value);
                    // Falling to a failed check (NaN: past Mononobe-Okabe's
                    // limit) is no jump the unsafe way; rising from one is
                    // caught below.
                    if (!(moved <= kJump * scale) && !std::isnan(t->second.Value))
                        broken.push_back(Describe(key) + " jumps: " + std::to_string(b.Value) + " -> " +
                                         std::to_string(t->second.Value));
                    const double drift = block.count(b.Family) && !std::get<4>(key) ? kLeaningThrust : 0.0;
                    if (!Holds(wNotRaised, b.Value + drift * scale, t->second.Value, 0))
                        broken.push_back(Describe(key) + " rises: " + std::to_string(b.Value) + " -> " +
                                         std::to_string(t->second.Value));
                }
                if (!broken.empty()) {
                    std::string text = "A " + std::to_string(accel) + ", slope " + std::to_string(slope) + ", crest " +
                                       std::to_string(from) + " -> " + std::to_string(crests[i]) + ":";
                    for (const std::string& line : broken) text += "\n  " + line;
                    ADD_FAILURE() << text;
                }
                before = after;
            }
        }
}

// Stronger shaking never weighs less: (1.45 - A) A peaks at A = 0.725 with
// 0.725 x 0.725 = 0.525625 and would give (1.45 - 0.9) 0.9 = 0.495 at
// A = 0.9; below the peak it stands, (1.45 - 0.3) 0.3 = 0.345.
TEST_F(BS8006Relations, BeyondItsPeakTheAmplifiedAccelerationKeepsThePeak) {
    for (const auto& [a, kh] : {std::pair{0.3, 0.345}, {0.725, 0.525625}, {0.9, 0.525625}}) {
        Wall->SetSeismicPeakAccel(a);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), kh, 1e-12) << a;
    }
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(BS8006Relations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<BS8006Relations>> sweeps = CommonSwitches<BS8006Relations>({true, phi, maxSlope, 2.4, 3.1, 3.0});
    for (auto& s : CommonSwitches<BS8006Relations>({false, phi, maxSlope, 0.3, 0.8, 0.5}))
        sweeps.push_back(std::move(s));
    HoldAlongSweeps<BS8006Relations>(*this, sweeps, kSwitchNarrowings);
}

// What the wider grid finds beyond the ordinary one, kept with the reason:
// under shaking at the top of its range (A 0.72) 2.7 mm of slope moves the
// seismic bearing ratio (0.53, far below 1) by 1.06 %.
std::vector<TNarrowing> WideNarrowings() {
    std::vector<TNarrowing> out = kNarrowings;
    out.push_back({"a slope of a few millimetres", "CDRbcseis", fOther, wNear, "A 0.72 on a bearing ratio of 0.53"});
    return out;
}

// The sweep: the same relations over the wider grid.
TEST_F(BS8006Relations, OverTheWiderGridToo) {
    HoldRelations<BS8006Relations>(*this, WideGrid(true), Twins(), WideNarrowings(),
                                   &BS8006Relations::Analyse<BS8006Relations>);
}

// A bridge abutment on every reinforced wall of the grid (block and other
// facing, level and sloped, static and seismic), with and without a live
// and a dead load on the block, on a vertical back and battered 10° (the
// units' back leans, 20° and more), its pad over the block's front (its
// weight in front of the base centre) or its back half. Its shear acts on
// the top of the block: it helps no check, and every layer's internal
// sliding carries all of it (with the bank seat's factor, unfactored in the
// seismic pass). Its pad's weight may be absent: present it raises no
// overturning or bearing ratio, nor any the pad only loads.
TEST_F(BS8006Relations, AnAbutmentOnEveryWallUnderEveryLoad) {
    using F = BS8006Relations;
    const auto reinforced = [](const TWallCase& c) { return c.Reinforced; };
    std::vector<TTwin<F>> twins;
    for (const double batter : {5.0, 10.0, 25.0})
        for (const bool loaded : {false, true})
            for (const double pad : {0.1, 1.5}) {
                const auto wall = [=](F& f, const TWallCase&) {
                    f.SetBatter(batter);
                    if (loaded) {
                        f.SetLive(10, 0.5);
                        f.SetDead(20, 1.0);
                    }
                };
                std::ostringstream name;
                name << "batter " << batter << (loaded ? ", loaded" : "") << ", pad at " << pad << ": ";
                twins.push_back({name.str() + "the shear",
                                 reinforced,
                                 [=](F& f, const TWallCase& c) {
                                     wall(f, c);
                                     f.SetAbutment(150.0, 0.0, pad);
                                 },
                                 [=](F& f, const TWallCase&) { f.SetAbutment(150.0, 40.0, pad); },
                                 {{wNotRaised, {}},
                                  {wStrictlyLowered, {fSliding}, sStaticOnly},
                                  {wStrictlyLowered, {fInternalSliding}}}});
                for (const double shear : {0.0, 40.0})
                    twins.push_back({name.str() + "the strip load beside a shear of " + std::to_string(int(shear)),
                                     reinforced,
                                     [=](F& f, const TWallCase& c) {
                                         wall(f, c);
                                         f.SetAbutment(0.0, shear, pad);
                                     },
                                     [=](F& f, const TWallCase&) { f.SetAbutment(150.0, shear, pad); },
                                     {{wNotRaised, {fOverturning, fBearing, fTension, fPullout, fConnection}}}});
            }
    HoldRelations<BS8006Relations>(*this, Grid(true), twins, {}, &BS8006Relations::Analyse<BS8006Relations>);
}

// Independently of the engine: the thrust coefficient on units hto high
// with a back leaning omega into the fill, no friction on it, behind an
// endless slope beta, as the largest of the trial wedges through the heel
// (planes a hundredth of a degree apart), and how far behind the units'
// back at the top that wedge meets the slope.
struct TEndlessWedge {
    double K, Reach;
};

TEndlessWedge EndlessWedge(double phi, double omega, double beta, double hto) {
    constexpr double kRad = 3.14159265358979323846 / 180;
    TEndlessWedge best{0, 0};
    for (double a = phi + 0.01; a < 90 - omega; a += 0.01) {
        const double ta = std::tan(a * kRad), tb = std::tan(beta * kRad);
        const double top = hto * (1 / ta - std::tan(omega * kRad));
        const double reach = top * ta / (ta - tb);
        // The wedge below the top and the soil between the top, the slope
        // and the plane.
        const double area = top * hto / 2 + top * tb * reach / 2;
        const double k = 2 * area * std::sin((a - phi) * kRad) / std::cos((a - phi + omega) * kRad) / (hto * hto);
        if (k > best.K) best = {k, reach};
    }
    return best;
}

// The units above the top layer (hto 0.8 on the reinforced fill's phi 32)
// under a slope whose crest is walked back from the units' back in steps
// of 0.02 m, over their wedge and past it, and endless last: on a vertical
// back and battered 10° and 25° (where their back leans 25°), with no load
// and with a live and a dead load on the top units, behind 10°, 20° and
// the steepest the fills take. More soil over the wedge never helps: the
// toppling ratios never rise as the crest moves back, never fall below the
// endless slope's, and equal them once the crest stands beyond the endless
// slope's own wedge (with a step's margin for the planes the wedge above
// is found on). A step adds at most a strip 0.02 tan beta high over the
// wedge: it moves the ratio by no more than it moves the wedge's weight
// with that strip over all of it, 2 x 0.02 tan beta / hto of it (the
// strip's share over the height and its lever of hto/2 against hto/3).
TEST_F(BS8006Relations, CrestTopplingReadsTheGroundOverTheUnitsOwnWedge) {
    constexpr double kStep = 0.02, kHto = 0.8;
    const double phi = Wall->ReinforcedWallSoil()->FrictionAngle();
    const double steepest = std::min<double>(Wall->RetainedWallSoil()->FrictionAngle(), phi) - 2;
    const TWallCase wall{true, true, true, false};
    for (const double batter : {5.0, 10.0, 25.0})
        for (const bool loaded : {false, true})
            for (const double slope : {10.0, 20.0, steepest}) {
                const double omega = batter > 20 ? batter : 0.0;
                const TEndlessWedge endless = EndlessWedge(phi, omega, slope, kHto);
                const auto analyse = [&](double crest) {
                    const TRatios r = Analyse<BS8006Relations>(*this, wall, [&](BS8006Relations& f, const TWallCase&) {
                        f.SetBatter(batter);
                        f.SetSlope(slope, crest);
                        if (loaded) {
                            f.SetLive(10, 0.2);
                            f.SetDead(20, 0.4);
                        }
                    });
                    std::map<std::string, double> ct;
                    for (const auto& [key, ratio] : r)
                        if (ratio.Family == fCrestToppling) ct[std::get<1>(key)] = ratio.Value;
                    return ct;
                };
                const auto endlessRatios = analyse(0.0);
                ASSERT_EQ(endlessRatios.size(), 2u);
                const double jump = 2 * kStep * std::tan(slope * 3.14159265358979323846 / 180) / kHto;
                std::map<std::string, double> before;
                for (const double crest : Steps(kStep, endless.Reach + 0.3, kStep)) {
                    const auto now = analyse(crest);
                    for (const auto& [term, value] : now) {
                        const double e = endlessRatios.at(term);
                        std::ostringstream where;
                        where << term << ", batter " << batter << (loaded ? ", loaded" : "") << ", slope " << slope
                              << ", crest " << crest << ": " << value << " (endless " << e << ")";
                        EXPECT_TRUE(Holds(wNotLowered, e, value, 0)) << where.str();
                        if (crest >= endless.Reach + kStep) {
                            EXPECT_TRUE(Holds(wNear, e, value, 1e-9)) << where.str();
                        }
                        if (before.count(term)) {
                            const double b = before[term];
                            EXPECT_TRUE(Holds(wNotRaised, b, value, 0)) << where.str() << ", was " << b;
                            EXPECT_LE(b - value, jump * b) << where.str() << ", was " << b;
                        }
                    }
                    before = now;
                }
            }
}

// A load stepping over a layer's back edge, 0.1 mm either side of it, on
// every reinforced wall of the grid, on a vertical back and on units
// leaning 25° (where each layer's edge stands tan 25° its depth nearer
// the units): it enters the layer's vertical stress by the part it covers,
// so no ratio moves by more than that part of the load can move it, 0.2 mm
// of the 2.1 m behind the units, 0.01 % of it, bounded here at 0.1 %.
TEST_F(BS8006Relations, ALoadSteppingOntoALayerMovesNoRatioByMoreThanItsStep) {
    using F = BS8006Relations;
    constexpr double kEdge = 0.0001;
    const std::vector<std::tuple<double, double>> layers = {{0.4, 2.6}, {1.2, 1.8}, {2.2, 0.8}}; // elevation, depth
    std::vector<TTwin<F>> twins;
    for (const double batter : {5.0, 25.0})
        for (const auto& [elevation, depth] : layers) {
            const double reach =
                kLength - 0.3 - (batter > 20 ? std::tan(batter * 3.14159265358979323846 / 180) : 0.0) * depth;
            for (const bool dead : {false, true}) {
                const auto place = [=](F& f, double at) {
                    f.SetBatter(batter);
                    if (dead)
                        f.SetDead(20, at);
                    else
                        f.SetLive(10, at);
                };
                std::ostringstream name;
                name << (dead ? "a dead" : "a live") << " load over the edge of the layer at " << elevation
                     << ", batter " << batter;
                twins.push_back({name.str(),
                                 [](const TWallCase& c) { return c.Reinforced; },
                                 [=](F& f, const TWallCase&) { place(f, reach - kEdge); },
                                 [=](F& f, const TWallCase&) { place(f, reach + kEdge); },
                                 {{wNear, {}, sBoth, 0.001}}});
            }
            if (batter < 20) break; // one edge for all three layers
        }
    HoldRelations<BS8006Relations>(*this, Grid(true), twins, {}, &BS8006Relations::Analyse<BS8006Relations>);
}

// An endless slope holds all the soil of any crested one: on the reinforced
// and the gravity wall, bare and with a dead load, on a face battered 5
// degrees and on one battered 25 (whose units' back leans), no ratio under
// the endless slope stands above the same slope's with the crest anywhere
// up to beyond 3 H1. Behind the leaning units Coulomb's coefficient falls
// below level ground's and is held there, for the endless slope and the
// crest alike, while the thrust leans with the equivalent slope: within
// 2 H1 a crest's, atan(hs / 2 H1), is flatter than the endless slope's, and
// the endless thrust's steeper vertical part holds the block, in the checks
// that read it, on the crests within 2 H1 and no farther.
TEST_F(BS8006Relations, AnEndlessSlopeNeverWeighsLessThanACrestedOne) {
    using F = BS8006Relations;
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TEndlessSlope<F>> walls;
    for (const TCarried& carried : {TCarried{"bare", 0.0, 0.0, 5.0}, TCarried{"a dead load", 0.0, 20.0, 5.0},
                                    TCarried{"a dead load, battered", 0.0, 20.0, 25.0}}) {
        for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, kLength, 3.1, 3.0}, carried, 0.2)) walls.push_back(w);
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 0.8, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    HoldEndlessAtOrBelowEveryCrest<F>(
        *this, walls,
        LeanWithinTwiceTheHeight(3.0, 0.7,
                                 "held at level ground's, within 2 H1 the crest's thrust leans at its flatter slope"));
}

} // namespace bs8006_relations_test

} // namespace kelto::test
