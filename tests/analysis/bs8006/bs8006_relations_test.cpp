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
    // and overturning, and over a layer's anchored length it holds the
    // layer down, so only the bearing, the layers' strength and their
    // connection are held. Beside a shear the pad it comes through holds
    // the block against it: the bearing may rise too.
    const auto reinforced = [](const TWallCase& c) { return c.Reinforced; };
    for (const double stripLoad : {0.0, 150.0})
        twins.push_back({"an abutment's shear beside a strip load of " + std::to_string(int(stripLoad)),
                         reinforced,
                         [stripLoad](F& f, const TWallCase&) { f.SetAbutment(stripLoad, 0.0); },
                         [stripLoad](F& f, const TWallCase&) { f.SetAbutment(stripLoad, 40.0); },
                         {{wNotRaised, {}}, {wStrictlyLowered, {fSliding}, sStaticOnly}}});
    for (const double shear : {0.0, 40.0}) {
        std::set<EFamily> held = {fTension, fConnection};
        if (shear == 0) held.insert(fBearing);
        twins.push_back({"an abutment's strip load beside a shear of " + std::to_string(int(shear)),
                         reinforced,
                         [shear](F& f, const TWallCase&) { f.SetAbutment(0.0, shear); },
                         [shear](F& f, const TWallCase&) { f.SetAbutment(150.0, shear); },
                         {{wNotRaised, held}}});
    }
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
                    // Falling to a failed check (past Mononobe-Okabe's
                    // limit it has no value) is no jump the unsafe way;
                    // rising from one is caught below.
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

// The shaking walked across the limit of the Mononobe-Okabe thrust in
// steps of 0.005 (kh 0.0025), from 0.2 to the most a user can type, on every
// sloped wall of the grid (gravity and reinforced, block and other facing)
// under an endless 20° slope and the steepest the fills take cresting one
// wall height back (the checks take atan(tan beta / 2)), battered 5° and 25°,
// bare, with a live and a dead load, and (reinforced) with an abutment.
// Past the limit the checks built on the thrust have no value: nothing is
// NaN, such a check fails with its reason (its number 0), and no seismic
// ratio rises from one step to the next, across the limit or anywhere else
// (more shaking never helps; one without a value ranks below every number).
TEST_F(BS8006Relations, NoSeismicRatioRisesAsTheShakingCrossesItsSlopeLimit) {
    using F = BS8006Relations;
    Engine->SetIncludeDetailedCalcs(true);
    const std::vector<double> accels = Steps(0.2, kMaxPeakAcceleration, 0.005);
    const double steepest = SteepestSlope();
    for (const TWallCase& c : Grid(true)) {
        if (!c.Seismic || !c.Sloped) continue;
        for (const bool crested : {false, true})
            for (const double batter : {5.0, 25.0})
                for (const int load : {0, 1, 2}) {
                    if (load == 2 && !c.Reinforced) continue;
                    std::ostringstream name;
                    name << Name(c) << (crested ? ", crested" : ", endless") << ", batter " << batter << ", load "
                         << load;
                    SCOPED_TRACE(name.str());
                    TRatios before;
                    int past = 0;
                    for (const double a : accels) {
                        const TRatios now = Analyse<F>(*this, c, [&](F& f, const TWallCase&) {
                            f.SetBatter(batter);
                            if (crested)
                                f.SetSlope(steepest, f.Height(c));
                            else
                                f.SetSlope(20.0, 0.0);
                            f.SetAccel(std::min(a, kMaxPeakAcceleration));
                            if (load == 1) {
                                f.SetLive(10, 0.5);
                                f.SetDead(20, 1.0);
                            }
                            if (load == 2) f.SetAbutment(60.0, 25.0);
                        });
                        bool without = false;
                        for (const auto& r : Panel->AnalysisResults()) {
                            const std::string& term = r->WallCriteria()->Criteria()->Term();
                            ASSERT_FALSE(std::isnan(r->TestResult())) << term << " at A " << a;
                            if (r->NoValueReason().empty()) continue;
                            without = true;
                            EXPECT_EQ(r->TestResult(), 0.0) << term;
                            EXPECT_FALSE(r->Pass()) << term;
                        }
                        for (const auto& line : Panel->CalcDetails())
                            ASSERT_FALSE(std::isnan(line->Value())) << "line " << line->EqNumber() << " at A " << a;
                        past += without;
                        for (const auto& [key, b] : before) {
                            const auto t = now.find(key);
                            if (!b.Analysis || t == now.end()) continue;
                            const EWay way = std::get<4>(key) ? wNotRaised : wUnchanged;
                            EXPECT_TRUE(Holds(way, b.Value, t->second.Value, 0))
                                << Describe(key) << " at A " << a << ": " << b.Value << " -> " << t->second.Value;
                        }
                        before = now;
                    }
                    // The walk crosses the limit: some steps stand past it, not all.
                    EXPECT_GT(past, 0);
                    EXPECT_LT(past, static_cast<int>(accels.size()));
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
// seismic pass). The pad's weight may be absent while no shear comes
// through it: present it raises no overturning or bearing ratio then, nor
// ever one the pad only loads (a layer's pullout it may: over the anchored
// length the pad holds the layer down).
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
                for (const double shear : {0.0, 40.0}) {
                    std::set<EFamily> held = {fTension, fConnection};
                    if (shear == 0) held.insert({fOverturning, fBearing});
                    twins.push_back({name.str() + "the strip load beside a shear of " + std::to_string(int(shear)),
                                     reinforced,
                                     [=](F& f, const TWallCase& c) {
                                         wall(f, c);
                                         f.SetAbutment(0.0, shear, pad);
                                     },
                                     [=](F& f, const TWallCase&) { f.SetAbutment(150.0, shear, pad); },
                                     {{wNotRaised, held}}});
                }
            }
    HoldRelations<BS8006Relations>(*this, Grid(true), twins, {}, &BS8006Relations::Analyse<BS8006Relations>);
}

// The lines of a panel by equation, the term of their check, layer number
// and pass.
using TLines = std::map<std::tuple<int, std::string, int, bool>, double>;

TLines LinesOf(const TWallPanel& panel) {
    TLines out;
    for (const auto& d : panel.CalcDetails())
        out.emplace(std::make_tuple(d->EqNumber(), d->Criteria() ? d->Criteria()->Term() : std::string(),
                                    d->LayerNumber(), d->Seismic()),
                    d->Value());
    return out;
}

// A bank seat on a wall, as statics adds it to the wall without it: its pad
// b wide wholly on the block weighs SL per metre of wall, lever Arm behind
// the base centre, and its shear FL pushes the block Level above its base.
struct TBankSeat {
    double SL, FL, Arm, Level;
};

// What a bank seat's cases need of the wall beyond its recorded lines.
struct TSeatWall {
    double TanPhiP, Sliding, L, GammaF, CohesionF, UndrainedF, Nc, Ngamma;
};

// The ratios of one check in the cases of a bank seat that can occur,
// worked from the lines of the wall without it: neither pad nor shear (the
// wall before the bank seat), the pad alone, and the pad with its shear;
// never the shear without the pad it reaches the block through. Statically
// the shear takes the bank seat's factor ffbr1 and the pad either ffbr1 or
// the larger of it and fqo (a load on the block); the seismic pass takes
// both as they are. The wall without the bank seat's ratio comes first.
std::vector<double> SeatCases(const TWall& wall, const TRatios& without, const TLines& lines, const TKey& key,
                              const TBankSeat& seat, const TSeatWall& w) {
    const auto& [category, term, layer, course, seismic] = key;
    const auto line = [&](int eq, const std::string& t, int lay = 0, bool pass = true) {
        const auto it = lines.find({eq, t, lay, pass && seismic});
        if (it == lines.end()) ADD_FAILURE() << "no line " << eq << " " << t << " layer " << lay;
        return it == lines.end() ? std::nan("") : it->second;
    };
    const auto factor = [&](const std::string& t) { return wall.FindFactor(t)->TestValue(); };
    const double none = without.at(key).Value;
    std::vector<double> out = {none};
    // Each case at the pad's factor p (0: not there) with its shear or not.
    const auto each = [&](const std::vector<double>& pads, double shear,
                          const std::function<double(double pad, double shear)>& ratio) {
        for (const double p : pads)
            for (const double s : {0.0, shear}) out.push_back(ratio(p * seat.SL, s));
    };
    const auto eccentric = [&](double e) { return w.L / 4 / std::fabs(e); };
    const auto bearing = [&](double q0, double load, double e, double fmsbc) {
        const double width = w.L - 2 * std::fabs(e);
        if (width <= 0) return 0.0;
        return (q0 + 0.5 * width * w.GammaF * w.Ngamma) / (load / width * fmsbc);
    };
    if (!seismic) {
        const std::string x(1, term.back());
        const double fbr1 = factor("ffbr1" + x), fms = factor("fms\u03A6" + x);
        const std::vector<double> pads = {fbr1, std::max(factor("fqo" + x), fbr1)};
        const double shear = seat.FL * fbr1;
        const int k = x == "A" ? 0 : x == "B" ? 1 : 2;
        if (term.rfind("CDRsl", 0) == 0) {
            const double pd = line(68 + k, term);
            // Interfaces 1 and 2 resist with the weight, 3 and 4 with the
            // undrained cohesion alone (no base reinforcement here).
            const double weight = term[5] == '1' ? w.TanPhiP / fms : 0.0;
            each(pads, shear, [&](double pad, double s) { return (none * pd + weight * pad) / (pd + s); });
        } else if (term.rfind("CDRintsl", 0) == 0) {
            const double ps = line(k == 0 ? 153 : 154, term, layer), rrs = line(k == 0 ? 156 : 158, term, layer);
            each(pads, shear,
                 [&](double pad, double s) { return (rrs + w.TanPhiP * pad * w.Sliding / fms) / (ps + s); });
        } else {
            // The resultant on the base, about its centre: moment M0 over
            // the load V0 of the wall without the seat (its sliding
            // resisting weight, the block's soil and the slope's fill
            // taking one factor).
            const double v0 = line(71 + k, "CDRsl1" + x), m0 = line(96 + 2 * k, "CDRot" + x) * v0;
            const auto e = [&](double pad, double s) { return (m0 + s * seat.Level - pad * seat.Arm) / (v0 + pad); };
            if (term.rfind("CDRot", 0) == 0) {
                each(pads, shear, [&](double pad, double s) { return eccentric(e(pad, s)); });
            } else {
                const double q0 = (term.rfind("CDRbclt", 0) == 0 ? w.CohesionF : w.UndrainedF) * w.Nc;
                const double fmsbc = factor("fmsbc" + x);
                each(pads, shear, [&](double pad, double s) { return bearing(q0, v0 + pad, e(pad, s), fmsbc); });
            }
        }
        return out;
    }
    const std::vector<double> pads = {1.0};
    if (term == "CDRslAseis") {
        const double rr = line(208, term), thf = line(207, "");
        each(pads, seat.FL, [&](double pad, double s) { return (rr + w.TanPhiP * pad) / (thf + s); });
    } else if (term.rfind("CDRintsl", 0) == 0) {
        const std::string x(1, term[8]);
        const double rrs = line(x == "A" ? 247 : 248, term, layer), thf = line(246, "", layer);
        const double fms = factor("fms\u03A6" + x);
        each(pads, seat.FL,
             [&](double pad, double s) { return (rrs + w.TanPhiP * pad * w.Sliding / fms) / (thf + s); });
    } else {
        // The block's weight V1 + V2 + V3 (static lines) and the seismic
        // pass's moments about the base centre.
        const double v = line(65, "", 0, false) + line(66, "", 0, false) + line(67, "", 0, false);
        const double mot = line(212, ""), mres = line(213, "");
        const auto e = [&](double pad, double s) { return (mot + s * seat.Level - mres - pad * seat.Arm) / (v + pad); };
        if (term == "CDRotseis")
            each(pads, seat.FL, [&](double pad, double s) { return eccentric(e(pad, s)); });
        else
            each(pads, seat.FL, [&](double pad, double s) {
                return bearing(w.CohesionF * w.Nc, v + pad, e(pad, s), factor("fmsbcEQ"));
            });
    }
    return out;
}

// What a layer's cases need of a bank seat and the wall beyond the
// recorded lines: the pad (Width wide, its centre Offset behind the units'
// back, the units Wu deep), the layers' Length, the height H1 below the
// coping and the lean of the units' back Omega (radians).
struct TLayerSeat {
    double SL, FL, Offset, Width, Wu, H1, Omega, Length;
};

// The least and the greatest a layer's tension, pullout or connection ratio
// may take with a bank seat, worked from the lines of the wall without it.
// The cases that can occur: neither pad nor shear, the pad alone, and the
// pad with its shear; the pad's load at either of its factors (ffbr1, or the
// larger of it and fqo; unfactored in the seismic pass's pullout) and its
// strip load spread either way (from its own width, or with width and offset
// exchanged); the shear at ffbr1. A demand takes the worst case that can
// occur: tension and connection equal the least. Over the anchored length
// the pad holds the layer down: its weight may count at the factor where it
// helps least while its tension takes the larger, below every case that
// can occur but never below that mix.
std::pair<double, double> LayerSeatBounds(const TWall& wall, const TWallReinforcement& rein, const TLines& lines,
                                          const TKey& key, const TLayerSeat& seat) {
    const auto& [category, term, layer, course, seismic] = key;
    const auto line = [&](int eq, const std::string& t, bool pass) {
        const auto it = lines.find({eq, t, eq == 174 ? 0 : layer, pass});
        if (it == lines.end()) ADD_FAILURE() << "no line " << eq << " " << t << " layer " << layer;
        return it == lines.end() ? std::nan("") : it->second;
    };
    const auto factor = [&](const std::string& t) { return wall.FindFactor(t)->TestValue(); };
    constexpr double kRad = 3.14159265358979323846 / 180;
    const std::string x(1, term[5]), stem = term.substr(0, 5);
    const bool a = x == "A";
    const double e = line(118, "", false), sv = line(119, "", false), kaint = line(174, "", false);
    const double le = line(138, "", false), z = seat.H1 - e;
    const double fbr1 = factor("ffbr1" + x), most = std::max(factor("fqo" + x), fbr1), fn3 = factor("fn3");
    const double phiR = wall.ReinforcedWallSoil()->FrictionAngle() * kRad;
    const double t0 = line(a ? 132 : 133, "CDRto" + x, false);
    // The strip load's share of the tension at the pad's factor p, and the
    // shear's, each spread both ways.
    const double d = seat.Wu + seat.Offset, b = seat.Width, t = std::tan(45 * kRad - phiR / 2);
    const double depth[2] = {z <= 2 * d - b ? z + b : (z + b) / 2 + d, z <= 2 * b - d ? z + d : (z + d) / 2 + b};
    const double q[2] = {t / (d + b / 2), t / (d / 2 + b)};
    const auto ts = [&](double p, int k) { return kaint * sv * p * seat.SL / depth[k]; };
    const auto tf = [&](int k) { return std::max(0.0, 2 * sv * fbr1 * seat.FL * q[k] * (1 - z * q[k])); };
    // The pad's weight over the anchored length (unfactored).
    const double reach = seat.Length - seat.Wu - std::tan(seat.Omega) * (seat.H1 - e);
    const double over = std::max(0.0, std::min(reach, seat.Offset + b / 2) - std::max(reach - le, seat.Offset - b / 2));
    const double pad = seat.SL * over / b;
    const double mu = std::tan(phiR) * rein.PulloutCoeff() / factor("fms\u03A6A");
    // Every tension that can occur, and the conservative mix of pullout.
    std::vector<std::pair<double, double>> tensions = {{t0, 0.0}}; // tension, pad's factor
    std::vector<double> mixes;
    for (const double p : {fbr1, most})
        for (int k = 0; k < 2; ++k) {
            tensions.push_back({t0 + ts(p, k), p});
            tensions.push_back({t0 + ts(p, k) + tf(k), p});
        }
    std::vector<double> cases;
    if (!seismic) {
        if (stem == "CDRto") {
            const double td = line(134, "", false);
            for (const auto& [tension, p] : tensions) cases.push_back(td / (tension * fn3));
        } else if (stem == "CDRcs") {
            const double tc = line(a ? 146 : 147, "CDRcs" + x, false);
            for (const auto& [tension, p] : tensions) cases.push_back(tc / tension);
        } else {
            const double r0 = line(a ? 139 : 141, "CDRpo" + x, false);
            const double perWeight = mu * 2 / (factor("fp" + x) * fn3);
            for (const auto& [tension, p] : tensions) cases.push_back((r0 + perWeight * p * pad) / tension);
            for (int k = 0; k < 2; ++k) mixes.push_back((r0 + perWeight * fbr1 * pad) / (t0 + ts(most, k) + tf(k)));
        }
    } else {
        const double tmd = line(227, "", true);
        if (stem == "CDRto") {
            const double ta0 = line(a ? 228 : 229, term, true);
            const double fm = rein.bsfs() * rein.bsRFw() * rein.Durability() * rein.InstallDamage() * rein.Creep();
            const double comb = factor("ffscombEQ");
            for (const auto& [tension, p] : tensions) cases.push_back(rein.Tult() / (ta0 + (tension - t0) * fm / comb));
        } else if (stem == "CDRcs") {
            const double tc = line(a ? 235 : 236, term, true);
            for (const auto& [tension, p] : tensions) cases.push_back(tc / (tmd + tension));
        } else {
            const double as0 = line(232, "", true);
            const double withPad = as0 + factor("ffscombEQ") * 2 * mu * pad;
            for (const auto& [tension, p] : tensions) cases.push_back((p == 0 ? as0 : withPad) / (tmd + tension));
        }
    }
    const double least = *std::min_element(cases.begin(), cases.end());
    const double floor = mixes.empty() ? least : std::min(least, *std::min_element(mixes.begin(), mixes.end()));
    return {floor, least};
}

// A bridge's bank seat on every reinforced wall of the grid (block and other
// facing, level and under an endless 10° slope, static and seismic), on a
// vertical back and battered 10° and 25°, bare and with a live and a dead
// load, its pad over the block's front or back half, heavy or light, its
// shear strong or slight: every sliding, overturning and bearing ratio, and
// every layer's internal sliding, lies between the least and the greatest
// of the cases that can occur, worked here from the same wall without it
// (SeatCases); every layer's tension, connection and pullout, static and
// seismic, is the least of them (LayerSeatBounds). The engine took the
// shear without the pad's weight, and in combination B the pad weightless
// under its shear (fqoB = 0): ratios below every case that can occur, and
// in the layers above the least.
TEST_F(BS8006Relations, ABankSeatsShearNeverActsWithoutItsWeight) {
    using F = BS8006Relations;
    Engine->SetIncludeDetailedCalcs(true);
    constexpr double kRad = 3.14159265358979323846 / 180;
    // The soils of the fixture's wall: the sliding interface the weaker of
    // the reinforced and foundation soils, bearing on the foundation soil.
    const double phiF = Wall->FoundationWallSoil()->FrictionAngle() * kRad;
    const double nq = std::exp(3.14159265358979323846 * std::tan(phiF)) * std::pow(std::tan(45 * kRad + phiF / 2), 2);
    const TSeatWall seatWall{std::tan(std::min<double>(Wall->ReinforcedWallSoil()->FrictionAngle(),
                                                       Wall->FoundationWallSoil()->FrictionAngle()) *
                                      kRad),
                             Rein->SlidingCoeff(),
                             kLength,
                             Wall->FoundationWallSoil()->UnitWeight(),
                             Wall->FoundationWallSoil()->Cohesion(),
                             Wall->FoundationWallSoil()->BSCohesion(),
                             (nq - 1) / std::tan(phiF),
                             2 * (nq + 1) * std::tan(phiF)};
    // The resultant's load is the sliding check's resisting weight only
    // while the block's soil and the slope's fill take one factor.
    for (const char* x : {"A", "B", "C"})
        ASSERT_EQ(Wall->FindFactor(std::string("ffsr") + x)->TestValue(),
                  Wall->FindFactor(std::string("ffsb") + x)->TestValue());
    const std::set<EFamily> held = {fSliding, fOverturning, fBearing, fInternalSliding};
    const std::set<EFamily> layers = {fTension, fPullout, fConnection};
    struct TSeat {
        double SL, FL;
    };
    for (const TWallCase& c : Grid(true)) {
        if (!c.Reinforced) continue;
        // H1 3.0; an endless slope rises 2 H1 tan beta, where the pad stands.
        const double hs = c.Sloped ? 2 * 3.0 * std::tan(10 * kRad) : 0.0;
        for (const double batter : {5.0, 10.0, 25.0})
            for (const bool loaded : {false, true}) {
                // The units' back leans with a batter past 20 degrees.
                const double omega = batter > 20 ? batter * kRad : 0.0;
                const auto wall = [=](F& f, const TWallCase&) {
                    f.SetBatter(batter);
                    if (loaded) {
                        f.SetLive(10, 0.5);
                        f.SetDead(20, 1.0);
                    }
                };
                const TRatios without = Analyse<F>(*this, c, wall);
                const TLines lines = LinesOf(*Panel);
                for (const double d : {0.1, 1.5})
                    for (const TSeat& seat : {TSeat{150, 40}, TSeat{60, 25}, TSeat{150, 10}}) {
                        const TRatios with = Analyse<F>(*this, c, [&](F& f, const TWallCase& wc) {
                            wall(f, wc);
                            f.SetAbutment(seat.SL, seat.FL, d);
                        });
                        const TBankSeat bank{seat.SL, seat.FL, 0.3 + d - kLength / 2, 3.0 + hs};
                        std::vector<std::string> broken;
                        const TLayerSeat layerSeat{seat.SL, seat.FL, d,      0.6, Wall->WallSRWUnit()->Depth(),
                                                   3.0,     omega,   kLength};
                        for (const auto& [key, r] : with) {
                            if (!r.Analysis) continue;
                            double lo = 0, hi = 0;
                            if (layers.count(r.Family)) {
                                std::tie(lo, hi) = LayerSeatBounds(*Wall, *Rein, lines, key, layerSeat);
                            } else if (held.count(r.Family)) {
                                const std::vector<double> cases = SeatCases(*Wall, without, lines, key, bank, seatWall);
                                lo = *std::min_element(cases.begin(), cases.end());
                                hi = *std::max_element(cases.begin(), cases.end());
                            } else {
                                continue;
                            }
                            const double slack = 1e-9 * std::max(1.0, std::fabs(r.Value));
                            if (!(r.Value >= lo - slack && r.Value <= hi + slack))
                                broken.push_back(Describe(key) + ": " + std::to_string(r.Value) + " outside " +
                                                 std::to_string(lo) + " .. " + std::to_string(hi));
                        }
                        if (!broken.empty()) {
                            std::ostringstream text;
                            text << Name(c) << ", batter " << batter << (loaded ? ", loaded" : "") << ", pad at " << d
                                 << ", SL " << seat.SL << ", FL " << seat.FL << ":";
                            for (const std::string& b : broken) text << "\n  " << b;
                            ADD_FAILURE() << text.str();
                        }
                    }
            }
    }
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
// and the gravity wall, bare, with a dead load, a live load and both, on a
// face battered 5 degrees and on one battered 25 (whose units' back
// leans), and on the reinforced wall with a bank seat in front of, over and
// behind the block's back, no ratio under the endless slope stands above
// the same slope's with the crest anywhere up to beyond 3 H1. Guards the
// live load, which stood on the block under an endless slope and none under
// a crest beyond it, and the bank seat's shear, which pushed from the
// crest's height wherever the pad stood, higher the farther the crest. Behind the leaning units Coulomb's coefficient falls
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
    const TSwitchWall reinforced{true, phi, maxSlope, kLength, 3.1, 3.0};
    for (const TCarried& carried :
         {TCarried{"bare", 0.0, 0.0, 5.0}, TCarried{"a dead load", 0.0, 20.0, 5.0},
          TCarried{"a dead load, battered", 0.0, 20.0, 25.0}, TCarried{"a live load", 10.0, 0.0, 5.0},
          TCarried{"a live and a dead load, battered", 10.0, 20.0, 25.0}}) {
        for (auto& w : EndlessSlopes<F>(reinforced, carried, 0.2)) walls.push_back(w);
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 0.8, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    // A bank seat on the reinforced wall, its pad over the block's front,
    // over its back half and behind it, with every load on a face battered
    // either way: the pad stands on the ground under it, which an endless
    // slope raises as a crest beyond it does.
    for (const double d : {0.5, 1.5, 3.0})
        for (const TCarried& carried : {TCarried{"a live and a dead load", 10.0, 20.0, 5.0},
                                        TCarried{"a live and a dead load, battered", 10.0, 20.0, 25.0}})
            for (auto& w : EndlessSlopes<F>(reinforced, carried, 0.2)) {
                w.Name += ", a bank seat " + std::to_string(d) + " m back";
                w.Before = [before = w.Before, d](F& f) {
                    before(f);
                    f.SetAbutment(150.0, 25.0, d);
                };
                walls.push_back(w);
            }
    HoldEndlessAtOrBelowEveryCrest<F>(
        *this, walls,
        LeanWithinTwiceTheHeight(3.0, 0.7,
                                 "held at level ground's, within 2 H1 the crest's thrust leans at its flatter slope"));
}

} // namespace bs8006_relations_test

} // namespace kelto::test
