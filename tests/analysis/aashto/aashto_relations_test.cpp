// Every AASHTO ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules. The traffic
// surcharge has no offset here, so the twins that move a load are not made.

#include <gtest/gtest.h>

#include <algorithm>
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

// The common switches an AASHTO panel can meet: a dead load is none of them,
// as the AASHTO checks count none and refuse a panel that carries one.
std::vector<TSweep<AASHTORelations>> Switches(const TSwitchWall& w) {
    std::vector<TSweep<AASHTORelations>> sweeps = CommonSwitches<AASHTORelations>(w);
    std::erase_if(sweeps, [](const auto& s) { return s.Name.find("a dead load") != std::string::npos; });
    return sweeps;
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(AASHTORelations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<AASHTORelations>> sweeps = Switches({true, phi, maxSlope, 3.3, 4.1, 3.9});
    for (auto& s : Switches({false, phi, maxSlope, 0.3, 1.1, 0.5})) sweeps.push_back(std::move(s));
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, kSwitchNarrowings);
}

// What a wall carries in the loaded sweeps: the traffic (12 kPa; the AASHTO
// checks take no dead load), on a vertical face and on one battered 10
// degrees; the slopes in tenths of a degree also bare.
const TCarried kBare{"bare"};
const TCarried kLoaded{"live load", 12.0, 0.0, 0.0};
const TCarried kLoadedBattered{"live load, battered", 12.0, 0.0, 10.0};

// Beside the sweeps' own narrowings, two the loads open, each on the one
// step where its rule cuts in (listed first: on that step they hold before
// the drift of the others).
std::vector<TNarrowing> LoadedNarrowings() {
    std::vector<TNarrowing> out;
    // Level ground takes Rankine's coefficient, which leaves the batter out;
    // the first slope takes Coulomb's on the battered face (theta 100 deg),
    // which finds less thrust: Kaext 1/3 -> 0.270281 on 30 degrees, a thrust
    // 1.233 times smaller. The external checks and the bottom layer's
    // sliding, which read it (the seismic ones through the static thrust),
    // may rise on that one step off level ground by that 23.3 % and the
    // first degree's lean (3 %), no more.
    constexpr const char* kRankine = "level ground's coefficient leaves the batter out";
    const auto offLevel = [](double before, double) { return before == 0; };
    for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding})
        out.push_back({"battered", "", family, wNotRaised, kRankine, 0.27, offLevel});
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
            for (auto& s : Carrying(Switches(w), carried)) sweeps.push_back(std::move(s));
    }
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, LoadedNarrowings());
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

} // namespace aashto_relations_test
} // namespace kelto::test
