// Every NCMA ratio held to the relations statics gives it, over a grid of
// gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/analysis/relations.h"

namespace kelto::test {
namespace ncma3_relations_test {

using namespace relations;

// The fixture's wall with one panel the grid reshapes.
class NCMA3WithPanel : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        Panel = &NewPanel();
        Panel->SetBottom(0.0);
        Panel->Save();
    }
    TWallPanel* Panel = nullptr;
};

class NCMA3Relations : public TRelationsFixture<NCMA3WithPanel> {
public:
    // The gravity wall's seismic pressure is the closed form alone, which
    // has no value past phi_r - theta_e: shaking and slopes past it refuse
    // the panel.
    NCMA3Relations() { AcceptedRefusals = {kSeismicSlopeSteeperThanSoil}; }

    // The example block (or precast panels) on the default soils: a gravity
    // wall of four courses (0.8 m, batter 6 degrees), or a reinforced one
    // 3.0 m high (batter 4) with three layers 2.2 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utPanel);
        Wall->WallSRWUnit()->SetBatter(c.Reinforced ? 4.0 : 6.0);
        if (c.Reinforced) AddLayers({{0.4, kLength, 2}, {1.2, kLength, 6}, {kTopLayer, kLength, 11}});
        Panel->SetTop(Height(c));
        Panel->SetTotalCourses(c.Reinforced ? 15 : 4);
        Panel->SetBottomLeftBase(c.Reinforced ? 0.4 : 0.2);
        Panel->SetBottomRightBase(c.Reinforced ? 0.4 : 0.2);
        Panel->SetConcreteUnitWeight(23.0);
        if (Fill && !c.Reinforced) {
            Panel->SetUseConcreteRein(true);
            Panel->SetConcreteDepth(kFillDepth);
        }
    }
    double Height(const TWallCase& c) const { return c.Reinforced ? kHeight : 0.8; }
    void SetBatter(double degrees) { Wall->WallSRWUnit()->SetBatter(degrees); }
    // The reinforced fill as weak as the retained one.
    void WeakenReinforcedFill() {
        Wall->ReinforcedWallSoil()->SetFrictionAngle(Wall->RetainedWallSoil()->FrictionAngle());
    }
    void SetLayerLength(double length) {
        for (const auto& layer : Panel->Layers()) layer->SetWidth(length);
    }
    double Behind(const TWallCase& c) const { return c.Reinforced ? kLength + 0.6 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? kLength / 2 : 0.15; }

    static constexpr double kLength = 2.2;
    static constexpr double kHeight = 3.0;
    static constexpr double kTopLayer = 2.2;
    static constexpr double kFillDepth = 0.5;
    // The gravity walls backed by concrete-reinforced fill.
    bool Fill = false;
};

class NCMA3FillRelations : public NCMA3Relations {
protected:
    NCMA3FillRelations() {
        WithFillRows = true;
        Fill = true;
    }
};

const std::vector<TNarrowing> kNarrowings = {};

// What a standard's own method keeps from the sweeps, with the reason. The
// slope's fill over a layer's anchored length holds the layer down: its
// pullout resistance counts that overburden, so a steeper slope or a crest
// farther back may raise pullout, by no more a step than the fill it adds
// over the layer (at most its length times the rise of tan beta, or tan
// beta times the crest's step) raises the cover of the top layer, the least
// there is. Each sweep's own steps give its bound.
struct TSteps {
    double Slope;     // degrees a step of the slope sweeps
    double Crest;     // metres a step of the crest sweeps
    double FineCrest; // metres a step of the sweeps across h'
};

std::vector<TNarrowing> FillOverPullout(const TSteps& step, double maxSlope) {
    constexpr const char* kReason =
        "the slope's fill over the anchored length holds the layer down: the pullout resistance counts that overburden";
    const double cover = NCMA3Relations::kHeight - NCMA3Relations::kTopLayer;
    const auto tanOf = [](double degrees) { return std::tan(degrees * std::numbers::pi / 180); };
    const double bySlope = NCMA3Relations::kLength * (tanOf(maxSlope) - tanOf(maxSlope - step.Slope)) / cover;
    const auto byCrest = [&](double dx) { return tanOf(maxSlope) * std::min(dx, NCMA3Relations::kLength) / cover; };
    return {{"past h'", "", fPullout, wNotRaised, kReason, byCrest(step.FineCrest)},
            {"slope limits", "", fPullout, wNotRaised, kReason, bySlope},
            {"crest over", "", fPullout, wNotRaised, kReason, byCrest(step.Crest)}};
}

TEST_F(NCMA3Relations, EveryRatioKeepsTheRelationsOfStatics) {
    HoldRelations<NCMA3Relations>(*this, Grid(true), CommonTwins<NCMA3Relations>(true), kNarrowings,
                                  &NCMA3Relations::Analyse<NCMA3Relations>);
}

// A surcharge walked from the back of the facing units to past the
// block's back edge in steps of 0.05 m, and added at each offset.
// The load reaches a layer's connection and the units above the top layer
// only below the 1:2 line from its front edge: the method switches the
// whole surcharge off a layer's facing as the line passes it, a step in the
// demand of the connection and of crest toppling, never in a block check.
const std::vector<TNarrowing> kSweepNarrowings = {
    {"the dead load moved back", "", fConnection, wNear, "the 1:2 line switches the load off the connection"},
    {"the live load moved back", "", fConnection, wNear, "the 1:2 line switches the load off the connection"},
    {"the dead load moved back", "", fCrestToppling, wNear, "the 1:2 line switches the load off the top units"},
    {"the live load moved back", "", fCrestToppling, wNear, "the 1:2 line switches the load off the top units"},
};

TEST_F(NCMA3Relations, ALoadMovedBackNeverHelpsAndNeverJumps) {
    HoldRelations<NCMA3Relations>(*this, Grid(true), OffsetSweepTwins<NCMA3Relations>(kLength + 0.6, 0.05, 0.15),
                                  kSweepNarrowings, &NCMA3Relations::Analyse<NCMA3Relations>);
}

// The same walk over the gravity walls backed by 0.5 m of fill, from the
// units' back over the fill zone to past the reach behind it. The method
// lets a load push on the fill wall while it stands within (Ht + hs) / 2
// behind the fill zone and not at all beyond: the whole thrust leaves in
// the one step that passes the reach, 0.5 + 0.4 = 0.9 m back under level
// ground (the step from 0.85) and 0.5 + (0.8 + 1.6 tan 10) / 2 = 1.041 m
// under the endless slope (the step from 1; the name also takes the step
// from 1.05). Every other step keeps the relations whole.
std::vector<TNarrowing> ReachNarrowings() {
    static const char* const kSteps[] = {"the dead load moved back from 0.85", "the live load moved back from 0.85",
                                         "the dead load moved back from 1", "the live load moved back from 1"};
    constexpr const char* kReason = "a load beyond the reach behind the fill zone pushes nothing on the fill wall";
    std::vector<TNarrowing> out;
    for (const char* step : kSteps) {
        for (EFamily f : {fSliding, fOverturning}) out.push_back({step, "", f, wNotRaised, kReason});
        for (EFamily f : {fSliding, fOverturning, fBearing}) out.push_back({step, "", f, wNear, kReason});
    }
    return out;
}

TEST_F(NCMA3FillRelations, ALoadMovedBackNeverHelpsAndNeverJumps) {
    std::vector<TWallCase> grid;
    for (const TWallCase& c : Grid(true))
        if (!c.Reinforced) grid.push_back(c);
    HoldRelations<NCMA3Relations>(*this, grid, OffsetSweepTwins<NCMA3Relations>(kFillDepth + 0.6, 0.05, 0.15),
                                  ReachNarrowings(), &NCMA3Relations::Analyse<NCMA3Relations>);
}

// Stronger shaking never weighs less: (1.45 - A) A peaks at A = 0.725 with
// 0.725 x 0.725 = 0.525625 and would give (1.45 - 0.9) 0.9 = 0.495 at
// A = 0.9; below the peak it stands, (1.45 - 0.3) 0.3 = 0.345.
TEST_F(NCMA3Relations, BeyondItsPeakTheAmplifiedAccelerationKeepsThePeak) {
    for (const auto& [a, kh] : {std::pair{0.3, 0.345}, {0.725, 0.525625}, {0.9, 0.525625}}) {
        Wall->SetSeismicPeakAccel(a);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), kh, 1e-12) << a;
    }
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(NCMA3Relations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<NCMA3Relations>> sweeps = CommonSwitches<NCMA3Relations>({true, phi, maxSlope, 2.2, 3.0, 2.8});
    for (auto& s : CommonSwitches<NCMA3Relations>({false, phi, maxSlope, 0.3, 0.8, 0.5}))
        sweeps.push_back(std::move(s));
    HoldAlongSweeps<NCMA3Relations>(*this, sweeps, FillOverPullout({1.0, 0.05, 0.05}, maxSlope));
}

// The loads a user types and the steepest batter, carried through every
// switch a slope opens: the slope raised from level in 0.1 degree steps
// (level to sloped, the closed form to the wedge, the internal limit), the
// crest walked back over the block, past h' over the reduced mass and past
// the reach of the zone to the endless slope, and the shaking raised across
// the switch to the wedge behind a crest.
struct TCarried {
    const char* Name;
    double Live, Dead;
};
const TCarried kCarried[] = {{"a live load", 10.0, 0.0}, {"a dead load", 0.0, 20.0}};

std::vector<TSweep<NCMA3Relations>> CarriedSweeps(double maxSlope, double unitDepth) {
    using F = NCMA3Relations;
    const TWallCase wall{true, true, true, true};
    const double H = NCMA3Relations::kHeight;
    std::vector<TSweep<F>> out;
    for (double batter : {0.0, 10.0})
        for (const TCarried& load : kCarried) {
            const auto carrying = [=](double accel) {
                return [=](F& f) {
                    f.SetBatter(batter);
                    f.SetAccel(accel);
                    f.SetLive(load.Live, 0.0);
                    f.SetDead(load.Dead, 0.0);
                };
            };
            const std::string name = std::string(load.Name) + ", batter " + std::to_string(int(batter)) + ": ";
            for (double accel : {0.2, 0.38})
                for (double crest : {0.0, 3.0})
                    out.push_back({name + "slope limits from level, crest " + std::to_string(crest) + ", A " +
                                       std::to_string(accel),
                                   wall, carrying(accel), [crest](F& f, double b) { f.SetSlope(b, crest); },
                                   Steps(0, maxSlope, 0.1)});
            for (double b : {20.0, maxSlope}) {
                // To 9.04 m back, then endless: the endless slope never
                // passes what a crest beyond reach fails.
                std::vector<double> crests = Steps(0.02, 9.04, 0.02);
                crests.push_back(0.0);
                out.push_back(
                    {name + "crest over the block to the endless slope, " + std::to_string(int(b)) + " degrees", wall,
                     carrying(0.3), [b](F& f, double x) { f.SetSlope(b, x); }, crests});
            }
            // The crest where the slope over the reduced mass (0.5 H - Wu
            // wide, its back battered) reaches h': (0.5 H - Wu) / (1 - tan
            // omega tan beta).
            for (double b : {10.0, 20.0, maxSlope}) {
                const double at = (0.5 * H - unitDepth) / (1 - std::tan(batter * std::numbers::pi / 180) *
                                                                   std::tan(b * std::numbers::pi / 180));
                out.push_back({name + "crest over the reduced mass to past h', " + std::to_string(int(b)) + " degrees",
                               wall, carrying(0.3), [b](F& f, double x) { f.SetSlope(b, x); },
                               Steps(at - 0.005, at + 0.005, 0.0001)});
                out.push_back(
                    {name + "closed form to wedge by shaking, crest 3 m back, " + std::to_string(int(b)) + " degrees",
                     wall, carrying(0.01),
                     [b](F& f, double a) {
                         f.SetSlope(b, 3.0);
                         f.SetAccel(a);
                     },
                     Steps(0.01, 0.72, 0.005), sSeismicOnly});
            }
        }
    return out;
}

TEST_F(NCMA3Relations, TheLoadsUsersTypeOnABatteredWallKeepTheRelationsAcrossEverySwitch) {
    const double maxSlope =
        std::min(Wall->RetainedWallSoil()->FrictionAngle(), Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    HoldAlongSweeps<NCMA3Relations>(*this, CarriedSweeps(maxSlope, Wall->WallSRWUnit()->Depth()),
                                    FillOverPullout({0.1, 0.02, 0.0001}, maxSlope));
}

// The sweep: the same relations over the wider grid.
TEST_F(NCMA3Relations, OverTheWiderGridToo) {
    HoldRelations<NCMA3Relations>(*this, WideGrid(true), CommonTwins<NCMA3Relations>(true), kNarrowings,
                                  &NCMA3Relations::Analyse<NCMA3Relations>);
}

// An endless slope holds all the soil of any crested one: on the reinforced
// and the gravity wall, bare, with a live and a dead load and battered 10
// degrees, no ratio under the endless slope stands above the same slope's
// with the crest anywhere up to beyond 3 Ht. The reinforced wall also on a
// reinforced fill as weak as the retained one, whose internal wedge past
// the seismic limit meets the steepest slope beyond 2 Ht, and with layers
// 10 m long, whose anchorage lies beyond 2 Ht. Where a crest stands over
// the block, the slope's fill there holds its layers down
// (FillOverAnchorage), and on the long block it bears at the back of the
// base: it draws the resultant toward the base's centre and widens the
// bearing width, on the crests over the block (to its back edge) and no
// farther.
std::vector<TNarrowing> EndlessNarrowings(double maxSlope, const std::vector<double>& crests) {
    const double cover = NCMA3Relations::kHeight - NCMA3Relations::kTopLayer;
    // The long block's first: its names hold the others'.
    std::vector<TNarrowing> out =
        FillOverAnchorage({10.0, 20.0, maxSlope}, {0.2, 0.4}, ", 10 m layers", crests, 10.0, cover);
    for (TNarrowing& n :
         FillOverAnchorage({10.0, 20.0, maxSlope}, {0.2, 0.4}, "", crests, NCMA3Relations::kLength, cover))
        out.push_back(std::move(n));
    out.push_back({", 10 m layers", "", fBearing, wNotRaised,
                   "the slope's fill on the block bears at its back, drawing the resultant to the centre", 0,
                   [](double crest, double) { return crest <= 10.0; }});
    return out;
}

TEST_F(NCMA3Relations, AnEndlessSlopeNeverWeighsLessThanACrestedOne) {
    using F = NCMA3Relations;
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    const TSwitchWall reinforced{true, phi, maxSlope, kLength, kHeight, kLength + 0.6};
    std::vector<TEndlessSlope<F>> walls;
    for (const relations::TCarried& carried :
         {relations::TCarried{"bare"}, relations::TCarried{"live and dead loads", 10.0, 20.0, 0.0},
          relations::TCarried{"live and dead loads, battered", 10.0, 20.0, 10.0}}) {
        for (auto& w : EndlessSlopes<F>(reinforced, carried, 0.2)) {
            walls.push_back(w);
            TEndlessSlope<F> weak = w;
            weak.Name += ", weak fill";
            weak.Before = [before = w.Before](F& f) {
                before(f);
                f.WeakenReinforcedFill();
            };
            walls.push_back(weak);
            TEndlessSlope<F> longer = w;
            longer.Name += ", 10 m layers";
            longer.Before = [before = w.Before](F& f) {
                before(f);
                f.SetLayerLength(10.0);
            };
            walls.push_back(longer);
        }
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 0.8, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    HoldEndlessAtOrBelowEveryCrest<F>(*this, walls, EndlessNarrowings(maxSlope, walls.front().Crests));
}

} // namespace ncma3_relations_test

} // namespace kelto::test
