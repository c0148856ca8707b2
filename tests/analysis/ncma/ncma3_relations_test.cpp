// Every NCMA ratio held to the relations statics gives it, over a grid of
// gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules.

#include <gtest/gtest.h>

#include <algorithm>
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
        Panel = Wall->AddPanel();
        Panel->SetBottom(0.0);
        Panel->Save();
    }
    TWallPanel* Panel = nullptr;
};

class NCMA3Relations : public TRelationsFixture<NCMA3WithPanel> {
public:
    // The example block (or precast panels) on the default soils: a gravity
    // wall of four courses (0.8 m, batter 6 degrees), or a reinforced one
    // 3.0 m high (batter 4) with three layers 2.2 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utPanel);
        Wall->WallSRWUnit()->SetBatter(c.Reinforced ? 4.0 : 6.0);
        if (c.Reinforced) AddLayers({{0.4, kLength, 2}, {1.2, kLength, 6}, {2.2, kLength, 11}});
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
    double Height(const TWallCase& c) const { return c.Reinforced ? 3.0 : 0.8; }
    double Behind(const TWallCase& c) const { return c.Reinforced ? kLength + 0.6 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? kLength / 2 : 0.15; }

    static constexpr double kLength = 2.2;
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

// What a standard's own method keeps from the sweeps, with the reason.
const std::vector<TNarrowing> kSwitchNarrowings = WithSlopeFillOverPullout({
    {"slope limits", "FSctseismic", fOther, wNotRaised,
     "past phi_i - theta_i the internal seismic coefficient holds at its limit while the static one keeps rising: "
     "thrust moves from the dynamic lever to the static one, whose vertical part holds the units",
     0.002},
    {"crest over", "FSctseismic", fOther, wNotRaised,
     "past phi_i - theta_i the internal seismic coefficient holds at its limit while the static one keeps rising",
     0.002},
});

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
    HoldAlongSweeps<NCMA3Relations>(*this, sweeps, kSwitchNarrowings);
}

// The sweep: the same relations over the wider grid.
TEST_F(NCMA3Relations, OverTheWiderGridToo) {
    HoldRelations<NCMA3Relations>(*this, WideGrid(true), CommonTwins<NCMA3Relations>(true), kNarrowings,
                                  &NCMA3Relations::Analyse<NCMA3Relations>);
}

} // namespace ncma3_relations_test
} // namespace kelto::test
