// Every AS 4678 ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls (the standard has no seismic checks):
// see tests/analysis/relations.h for the twins and the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/analysis/as4678/as4678_fixture.h"
#include "tests/analysis/relations.h"

namespace kelto::test {
namespace as4678_relations_test {

using namespace relations;

class AS4678Relations : public TRelationsFixture<TAS4678Fixture> {
public:
    // The fixture's soils, block (or precast panels) and product: a gravity
    // wall 0.8 m high, or a reinforced one 3.7 m (3.6 without the coping)
    // with four layers 2.8 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utPanel);
        if (c.Reinforced) AddLayers({{0.2, kLength, 1}, {0.8, kLength, 4}, {1.6, kLength, 8}, {2.6, kLength, 13}});
        Panel->SetTop(Height(c));
        Panel->SetBottomLeftBase(c.Reinforced ? 0.4 : 0.2);
        Panel->SetBottomRightBase(c.Reinforced ? 0.5 : 0.3);
    }
    double Height(const TWallCase& c) const { return c.Reinforced ? 3.7 : 0.8; }
    double Behind(const TWallCase& c) const { return c.Reinforced ? kLength + 0.6 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? kLength / 2 : 0.15; }

    // The external plane takes the design angle, atan(Phi tan phi) of the
    // 28 degree retained fill (24 in the weaker twin): 20 degrees stays
    // below it.
    double SteepestSlope() const override { return 20.0; }

    static constexpr double kLength = 2.8;
};

const std::vector<TNarrowing> kNarrowings = {};

// What a standard's own method keeps from the sweeps, with the reason.
const std::vector<TNarrowing> kSwitchNarrowings = WithSlopeFillOverPullout({
    {"crest over", "", fInternalSliding, wNotRaised, "the slope's fill on the block weighs on the layer's plane", 0.01},
});

TEST_F(AS4678Relations, EveryRatioKeepsTheRelationsOfStatics) {
    HoldRelations<AS4678Relations>(*this, Grid(false), CommonTwins<AS4678Relations>(true), kNarrowings,
                                   &AS4678Relations::Analyse<AS4678Relations>);
}

// A surcharge walked from the back of the facing units to past the
// block's back edge in steps of 0.05 m, and added at each offset.
const std::vector<TNarrowing> kSweepNarrowings = {};

TEST_F(AS4678Relations, ALoadMovedBackNeverHelpsAndNeverJumps) {
    HoldRelations<AS4678Relations>(*this, Grid(false), OffsetSweepTwins<AS4678Relations>(kLength + 0.6, 0.05, 0.15),
                                   kSweepNarrowings, &AS4678Relations::Analyse<AS4678Relations>);
}

// Stronger shaking never weighs less: (1.45 - A) A peaks at A = 0.725 with
// 0.725 x 0.725 = 0.525625 and would give (1.45 - 0.9) 0.9 = 0.495 at
// A = 0.9; below the peak it stands, (1.45 - 0.3) 0.3 = 0.345.
TEST_F(AS4678Relations, BeyondItsPeakTheAmplifiedAccelerationKeepsThePeak) {
    for (const auto& [a, kh] : {std::pair{0.3, 0.345}, {0.725, 0.525625}, {0.9, 0.525625}}) {
        Wall->SetSeismicPeakAccel(a);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), kh, 1e-12) << a;
    }
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(AS4678Relations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = SteepestSlope();
    std::vector<TSweep<AS4678Relations>> sweeps = CommonSwitches<AS4678Relations>({true, phi, maxSlope, 2.8, 3.7, 3.4});
    for (auto& s : CommonSwitches<AS4678Relations>({false, phi, maxSlope, 0.3, 0.8, 0.5}))
        sweeps.push_back(std::move(s));
    HoldAlongSweeps<AS4678Relations>(*this, sweeps, kSwitchNarrowings);
}

// The loads a user types on the sweeps' walls: a live load of 10 kPa and a
// dead load of 20 kPa, both from the back of the facing units, on a
// vertical face and on one battered 10 degrees; the slopes in tenths of a
// degree also bare.
TEST_F(AS4678Relations, NoRatioJumpsTheUnsafeWayUnderTheLoadsUsersType) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = SteepestSlope();
    const TCarried bare{"bare"};
    const TCarried loaded{"live and dead loads", 10.0, 20.0, 0.0};
    const TCarried battered{"live and dead loads, battered", 10.0, 20.0, 10.0};
    std::vector<TSweep<AS4678Relations>> sweeps;
    for (const TSwitchWall& w :
         {TSwitchWall{true, phi, maxSlope, kLength, 3.7, 3.4}, TSwitchWall{false, phi, maxSlope, 0.3, 0.8, 0.5}}) {
        for (const TCarried& carried : {bare, loaded, battered})
            for (auto& s : Carrying(FineSlopes<AS4678Relations>(w), carried)) sweeps.push_back(std::move(s));
        for (const TCarried& carried : {loaded, battered})
            for (auto& s : Carrying(CommonSwitches<AS4678Relations>(w), carried)) sweeps.push_back(std::move(s));
    }
    std::vector<TNarrowing> narrowings = WithTenthsOfADegree(kSwitchNarrowings);
    // As the crest moving back over the block: the steeper slope's fill on
    // the block weighs on the layer's plane (0.03 % a step here).
    narrowings.push_back({"cresting over the block", "", fInternalSliding, wNotRaised,
                          "the slope's fill on the block weighs on the layer's plane", 0.001});
    HoldAlongSweeps<AS4678Relations>(*this, sweeps, narrowings);
}

// The sweep: the same relations over the wider grid.
TEST_F(AS4678Relations, OverTheWiderGridToo) {
    HoldRelations<AS4678Relations>(*this, WideGrid(false), CommonTwins<AS4678Relations>(true), kNarrowings,
                                   &AS4678Relations::Analyse<AS4678Relations>);
}

// An endless slope holds all the soil of any crested one: on the reinforced
// and the gravity wall, bare, with a live and a dead load and battered 10
// degrees, no ratio under the endless slope stands above the same slope's
// with the crest anywhere up to beyond 3 Ht.
TEST_F(AS4678Relations, AnEndlessSlopeNeverWeighsLessThanACrestedOne) {
    using F = AS4678Relations;
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = SteepestSlope();
    std::vector<TEndlessSlope<F>> walls;
    for (const TCarried& carried : {TCarried{"bare"}, TCarried{"live and dead loads", 10.0, 20.0, 0.0},
                                    TCarried{"live and dead loads, battered", 10.0, 20.0, 10.0}}) {
        for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, kLength, 3.7, 3.4}, carried, 0.25)) walls.push_back(w);
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 0.8, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    HoldEndlessAtOrBelowEveryCrest<F>(*this, walls, {});
}

} // namespace as4678_relations_test

} // namespace kelto::test
