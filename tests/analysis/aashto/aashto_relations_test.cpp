// Every AASHTO ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules. The traffic
// surcharge has no offset here, so the twins that move a load are not made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/aashto/aashto_fixture.h"
#include "tests/analysis/relations.h"

namespace kelto::test {
namespace aashto_relations_test {

using namespace relations;

class AASHTORelations : public TRelationsFixture<AASHTOFixture> {
public:
    // The fixture's block (or wire mesh), soils and product without the
    // barrier impact: a gravity wall 1.1 m high, or a reinforced one 4.1 m
    // (4.0 below the coping) with five layers 3.3 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utWireMesh);
        Panel->SetIncludeBarrierImpact(false);
        Panel->SetHeq(kHeq);
        Wall->SetIncludeLiveLoad(false);
        if (c.Reinforced) AddLayers({{0.2, 3.3, 1}, {0.8, 3.3, 4}, {1.6, 3.3, 8}, {2.4, 3.3, 12}, {3.2, 3.3, 16}});
        Panel->SetTop(c.Reinforced ? 4.1 : 1.1);
        Panel->SetTotalCourses(c.Reinforced ? 20 : 5);
        Panel->SetBottomLeftBase(c.Reinforced ? 0.8 : 0.2);
        Panel->SetBottomRightBase(c.Reinforced ? 0.8 : 0.2);
    }
    // Where a load would stand, were it placed: the traffic surcharge is not.
    double Height(const TWallCase& c) const { return c.Reinforced ? 4.1 : 1.1; }
    double Behind(const TWallCase& c) const { return c.Reinforced ? 3.9 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? 1.65 : 0.15; }

    // The traffic surcharge as the loadings page stores it: its equivalent
    // height and the load that height makes (19.67 kN/m3), and the wall
    // counting it under shaking too. Where it stands the engine does not ask.
    void SetLive(double q, double x) {
        TRelationsFixture::SetLive(q, x);
        Panel->SetHeq(q > 0 ? q / 19.67 : kHeq);
        Wall->SetIncludeLiveLoad(q > 0);
    }

    // The reinforced fill as weak as the retained one.
    void WeakenReinforcedFill() {
        Wall->ReinforcedWallSoil()->SetFrictionAngle(Wall->RetainedWallSoil()->FrictionAngle());
    }

    // The fixture's equivalent height, which the ordinary grid's layers carry.
    static constexpr double kHeq = 0.61;
};

const std::vector<TNarrowing> kNarrowings = {};

// What a standard's own method keeps from the sweeps, with the reason.
const std::vector<TNarrowing> kSwitchNarrowings = WithSlopeFillOverPullout({
    // The thrust leans with the slope (betaib): its vertical part on the back
    // of the mass holds it down as the slope steepens or the crest moves
    // back; past phi_b - xi the seismic coefficient holds at the closed
    // form's limit while that part keeps growing.
    {"slope limits", "", fOverturning, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fBearing, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fInternalSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    {"crest over", "", fOverturning, wNotRaised, "the thrust leans with the slope", 0.03},
    // The last step, a crest 2 H + 0.5 back to an endless slope, moves a
    // gravity wall's seismic sliding up by 3.2 % of 1 (0.549 -> 0.581).
    {"crest over", "", fSliding, wNotRaised, "the thrust leans with the slope", 0.04},
    {"crest over", "", fBearing, wNotRaised, "the thrust leans with the slope", 0.03},
    {"crest over", "", fInternalSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    // Past the switch the floor is the closed form at the limit slope phi_b -
    // xi: a weaker fill lowers that slope, and with it (delta = phi_b) the
    // floor, a little.
    {"weaker retained fill", "", fOverturning, wNotRaised, "the limit slope falls with the fill", 0.01},
    {"weaker retained fill", "", fSliding, wNotRaised, "the limit slope falls with the fill", 0.01},
});

TEST_F(AASHTORelations, EveryRatioKeepsTheRelationsOfStatics) {
    HoldRelations<AASHTORelations>(*this, Grid(true), CommonTwins<AASHTORelations>(false), kNarrowings,
                                   &AASHTORelations::Analyse<AASHTORelations>);
}

// Stronger shaking never weighs less: (1.45 - A) A peaks at A = 0.725 with
// 0.725 x 0.725 = 0.525625 and would give (1.45 - 0.9) 0.9 = 0.495 at
// A = 0.9; below the peak it stands, (1.45 - 0.3) 0.3 = 0.345.
TEST_F(AASHTORelations, BeyondItsPeakTheAmplifiedAccelerationKeepsThePeak) {
    for (const auto& [a, kh] : {std::pair{0.3, 0.345}, {0.725, 0.525625}, {0.9, 0.525625}}) {
        Wall->SetSeismicPeakAccel(a);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), kh, 1e-12) << a;
        EXPECT_NEAR(Engine->GetkhExt(*Wall), kh, 1e-12) << a; // no deflection
    }
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(AASHTORelations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<AASHTORelations>> sweeps = CommonSwitches<AASHTORelations>({true, phi, maxSlope, 3.3, 4.1, 3.9});
    for (auto& s : CommonSwitches<AASHTORelations>({false, phi, maxSlope, 0.3, 1.1, 0.5}))
        sweeps.push_back(std::move(s));
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, kSwitchNarrowings);
}

// What a wall carries in the loaded sweeps: the traffic (12 kPa) and a dead
// load (the engine reads none), on a vertical face and on one battered 10
// degrees; the slopes in tenths of a degree also bare, and on the
// reinforced wall battered 15 and 25 degrees too.
const TCarried kBare{"bare"};
const TCarried kLoaded{"live and dead loads", 12.0, 20.0, 0.0};
const TCarried kLoadedBattered{"live and dead loads, battered 10", 12.0, 20.0, 10.0};
const TCarried kSteeperBatters[] = {{"live and dead loads, battered 15", 12.0, 20.0, 15.0},
                                    {"live and dead loads, battered 25", 12.0, 20.0, 25.0}};

// Coulomb's active coefficient behind a face battered `batter` degrees
// (its back at 90 + batter degrees from 10 degrees on, else upright), with
// the wall friction and the slope both b, for a soil of phi (degrees).
double CoulombOnBatter(double phi, double batter, double b) {
    const double r = std::numbers::pi / 180;
    const double th = (batter >= 10 ? 90 + batter : 90) * r;
    phi *= r;
    b *= r;
    const double root = std::sqrt(std::sin(phi + b) * std::sin(phi - b) / (std::sin(th - b) * std::sin(th + b)));
    return std::pow(std::sin(th + phi), 2) / (std::pow(std::sin(th), 2) * std::sin(th - b) * std::pow(1 + root, 2));
}

// Beside the sweeps' own narrowings, two the loads open, each on the one
// step where its rule cuts in (listed first: on that step they hold before
// the drift of the others).
std::vector<TNarrowing> LoadedNarrowings(double phi) {
    std::vector<TNarrowing> out;
    // Level ground takes Rankine's coefficient, which leaves the batter out;
    // the first slope b takes Coulomb's on the battered face, which finds
    // less thrust: on 30 degrees behind a 10 degree batter Kaext 1/3 ->
    // 0.270281 at b = 1 degree, a thrust 1.233 times smaller. The external
    // checks and the bottom layer's sliding, which read it (the seismic ones
    // through the static thrust), may rise on that one step off level ground
    // as the horizontal thrust falls, Rankine's over Coulomb's times cos b,
    // and by the lean of b (its tangent), no more: a bound the batter sets,
    // 26 % at 10 degrees, 41 % at 15 and 86 % at 25.
    constexpr const char* kRankine = "level ground's coefficient leaves the batter out";
    const double rankine = std::pow(std::tan((45 - phi / 2) * std::numbers::pi / 180), 2);
    for (const TCarried& carried : {kLoadedBattered, kSteeperBatters[0], kSteeperBatters[1]})
        for (const double b : {0.1, 1.0}) {
            const double rad = b * std::numbers::pi / 180;
            const double thrust = rankine / (CoulombOnBatter(phi, carried.Batter, b) * std::cos(rad));
            const auto offLevel = [b](double before, double after) { return before == 0 && after == b; };
            for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding})
                out.push_back(
                    {carried.Name, "", family, wNotRaised, kRankine, thrust * (1 + std::tan(rad)) - 1, offLevel});
        }
    // A crest beyond 2 Ht takes the traffic behind it out of the checks that
    // read it (the live load's thrust): the one step of the crest past 2 Ht.
    constexpr const char* kCutOff = "a crest beyond 2 Ht leaves the traffic out of the external checks";
    for (const auto& [wall, ht] : {std::pair{"reinforced: crest over", 4.0}, {"gravity: crest over", 1.0}}) {
        const auto acrossTwiceHt = [twice = 2 * ht](double before, double after) {
            return before <= twice + 1e-9 && after >= twice - 1e-9;
        };
        for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding, fCrestToppling})
            out.push_back({wall, "", family, wNotRaised, kCutOff, 0, acrossTwiceHt});
    }
    for (const TNarrowing& n : WithTenthsOfADegree(kSwitchNarrowings)) out.push_back(n);
    return out;
}

TEST_F(AASHTORelations, NoRatioJumpsTheUnsafeWayUnderTheLoadsUsersType) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<AASHTORelations>> sweeps;
    for (const TSwitchWall& w :
         {TSwitchWall{true, phi, maxSlope, 3.3, 4.1, 3.9}, TSwitchWall{false, phi, maxSlope, 0.3, 1.1, 0.5}}) {
        for (const TCarried& carried : {kBare, kLoaded, kLoadedBattered})
            for (auto& s : Carrying(FineSlopes<AASHTORelations>(w), carried)) sweeps.push_back(std::move(s));
        for (const TCarried& carried : {kLoaded, kLoadedBattered})
            for (auto& s : Carrying(CommonSwitches<AASHTORelations>(w), carried)) sweeps.push_back(std::move(s));
    }
    // The bound of the first step off level ground follows the batter: the
    // reinforced wall battered further holds it too, stepping off level
    // ground by a tenth of a degree and by a whole one.
    const TSwitchWall reinforced{true, phi, maxSlope, 3.3, 4.1, 3.9};
    for (const TCarried& carried : kSteeperBatters) {
        for (auto& s : Carrying(FineSlopes<AASHTORelations>(reinforced), carried)) {
            s.Steps.resize(3);
            sweeps.push_back(std::move(s));
        }
        for (auto& s : Carrying(CommonSwitches<AASHTORelations>(reinforced), carried))
            if (s.Name.find("level to sloped") != std::string::npos) {
                s.Steps.resize(2);
                sweeps.push_back(std::move(s));
            }
    }
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, LoadedNarrowings(phi));
}

// What the wider grid finds beyond the ordinary one, kept with the reason.
std::vector<TNarrowing> WideNarrowings() {
    std::vector<TNarrowing> out = kNarrowings;
    // Past phi_b - xi the coefficient is the closed form at the limit slope
    // phi_b - xi (delta_e = phi_b): a weaker fill lowers that slope and the
    // floor with it, 2 % on 4 degrees.
    for (const char* term : {"CDRotseismic", "CDRslseismic"})
        out.push_back(
            {"a lower retained friction angle", term, fOther, wNotRaised, "the limit slope falls with the fill"});
    // Under shaking near the top of its range, or a gravity wall on stronger
    // fills, the bearing ratio (far below 1) moves by 1 to 2 % for 2.7 mm of
    // slope: the thrust leans with the slope.
    for (const char* term : {"CDRbc", "CDRbcseismic"})
        out.push_back({"a slope of a few millimetres", term, fOther, wNear, "the thrust leans with the slope"});
    return out;
}

// The sweep: the same relations over the wider grid.
TEST_F(AASHTORelations, OverTheWiderGridToo) {
    HoldRelations<AASHTORelations>(*this, WideGrid(true), CommonTwins<AASHTORelations>(false), WideNarrowings(),
                                   &AASHTORelations::Analyse<AASHTORelations>);
}

// An endless slope holds all the soil of any crested one: on the reinforced
// and the gravity wall, bare, with the traffic and a dead load, and battered
// 10 degrees, no ratio under the endless slope stands above the same
// slope's with the crest anywhere up to beyond 3 Ht, but where the
// method's own rules read a crest within reach differently:
//  - within 2 Ht the crest's thrust leans at its equivalent slope,
//    atan(hs / 2 Ht), flatter than the endless slope's: the endless
//    thrust's steeper vertical part holds the block, in every check that
//    reads it (the block's and the bottom layer's sliding, overturning and
//    bearing), on the crests within 2 Ht and no farther;
//  - the slope's fill over a layer's anchored length holds the layer down,
//    bounded by the overburden it adds (FillOverAnchorage).
std::vector<TNarrowing> EndlessNarrowings(double maxSlope, const std::vector<double>& crests) {
    std::vector<TNarrowing> out = FillOverAnchorage({10.0, 20.0, maxSlope}, {0.2, 0.4}, "", crests, 3.3, 4.0 - 3.2);
    for (TNarrowing& n :
         LeanWithinTwiceTheHeight(4.0, 1.0, "within 2 Ht the crest's thrust leans at its flatter equivalent slope"))
        out.push_back(std::move(n));
    return out;
}

TEST_F(AASHTORelations, AnEndlessSlopeNeverWeighsLessThanACrestedOne) {
    using F = AASHTORelations;
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TEndlessSlope<F>> walls;
    for (const TCarried& carried : {kBare, kLoaded, kLoadedBattered}) {
        for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, 3.3, 4.1, 3.9}, carried, 0.25)) walls.push_back(w);
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 1.1, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    // A face battered 15 degrees on a reinforced fill as weak as the
    // retained one: the internal plane flattens under the slope and meets
    // the steepest beyond 2 Ht.
    for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, 3.3, 4.1, 3.9}, kSteeperBatters[0], 0.25)) {
        w.Name += ", weak fill";
        w.Before = [before = w.Before](F& f) {
            before(f);
            f.WeakenReinforcedFill();
        };
        walls.push_back(w);
    }
    HoldEndlessAtOrBelowEveryCrest<F>(*this, walls, EndlessNarrowings(maxSlope, walls.front().Crests));
}

} // namespace aashto_relations_test

} // namespace kelto::test
