// Every AASHTO ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules. The traffic
// surcharge has no offset here, so the twins that move a load are not made.

#include <gtest/gtest.h>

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
};

const std::vector<TNarrowing> kNarrowings = {};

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

// The sweep: the same relations over the wider grid.
TEST_F(AASHTORelations, DISABLED_OverTheWiderGridToo) {
    HoldRelations<AASHTORelations>(*this, WideGrid(true), CommonTwins<AASHTORelations>(false), kNarrowings,
                                   &AASHTORelations::Analyse<AASHTORelations>);
}

} // namespace aashto_relations_test
} // namespace kelto::test
