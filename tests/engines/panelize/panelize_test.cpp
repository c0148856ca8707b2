#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "engines/panelize/panelize.h"
#include "engines/panelize/undalith_panelize.h"
#include "engines/panelize/welvane_panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace panelize_test {

struct TExpectedPanel {
    double Left, Right;
    int HalfUnits;
    double Top, Bottom;
    int Total;
    double Embedded;
    std::vector<double> Heights;
    double TopLeft, TopRight, BottomLeft, BottomRight, TopGrade, BottomGrade;
};

class PanelizeTest : public TPanelizerFixture {
protected:
    void ExpectPanels(const std::vector<TExpectedPanel>& expected) {
        ASSERT_EQ(Wall->WallPanels().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("panel " + std::to_string(i + 1));
            const TExpectedPanel& e = expected[i];
            const TWallPanel& p = P(i);
            EXPECT_TRUE(Near(p.LeftSide(), e.Left));
            EXPECT_TRUE(Near(p.RightSide(), e.Right));
            EXPECT_EQ(p.HalfUnitWidth(), e.HalfUnits);
            EXPECT_TRUE(Near(p.Top(), e.Top));
            EXPECT_TRUE(Near(p.Bottom(), e.Bottom));
            EXPECT_EQ(p.TotalCourses(), e.Total);
            EXPECT_EQ(p.EmbeddedCourses(), e.Embedded);
            EXPECT_EQ(Heights(p), e.Heights);
            EXPECT_TRUE(Near(p.TopLeftGrade(), e.TopLeft));
            EXPECT_TRUE(Near(p.TopRightGrade(), e.TopRight));
            EXPECT_TRUE(Near(p.BottomLeftBase(), e.BottomLeft));
            EXPECT_TRUE(Near(p.BottomRightBase(), e.BottomRight));
            EXPECT_TRUE(Near(p.TopGrade(), e.TopGrade));
            EXPECT_TRUE(Near(p.BottomGrade(), e.BottomGrade));
            std::vector<int> numbers;
            for (int n = 1; n <= static_cast<int>(e.Heights.size()); ++n) numbers.push_back(n);
            EXPECT_EQ(Numbers(p), numbers);
        }
    }

    // The worked wall: three stations, the last one between half units.
    void WorkedWall() {
        AddStation(0.0, 2.0, 0.0);
        AddStation(2.0, 2.0, 0.0);
        AddStation(3.5, 3.5, 0.5);
        SetFactor("Hemb", 0.1);
        Wall->SetMinEmbedCourses(0.3);
        Wall->SetCopingInHeight(false);
    }

    TPanelizer Panelizer;
};

// Unit H 0.5, no short course, W 2.0 (half unit 1.0), coping 0.1 added on
// top. Hemb 0.1 (plain ratio), wall minimum depth 0.3, no MinHemb, no
// percentage. Stations (x: top, bottom): 0: 2.0, 0.0; 2.0: 2.0, 0.0;
// 3.5: 3.5, 0.5. maxTop = 3.5. Steps end below 3.5 + 1.0 - 1e-5.
//
// Step [0,1]: tMax 2.0, bMin 0, tLeft 2.0, bLeft 0; g = 2.0;
//   n = floor((3.5-2.0+1e-5)/0.5) = 3, T = 3.5 - 1.5 = 2.0 (not below g);
//   gb = 0; count = ceil((2.0-1e-5)/0.5) = 4, B = 0 (not above gb);
//   ratio = 0.1, d = max(2.0 x 0.1, 0.3) = 0.3;
//   e = ceil((0.3 - (0 - 0) - 1e-5)/0.5) = 1 -> Top 2.0, Bottom -0.5.
// Step [1,2]: the same grades -> same Top and Bottom, crest counts 0: joins.
// Step [2,3]: grades at 3 interpolate 2.0->3.5 and 0->0.5 over 1.5 m:
//   top 3.0, bottom 1/3; the station at 2.0 is in the step: bMin 0.
//   g = 3.0; n = floor((0.5+1e-5)/0.5) = 1, T = 3.0; count = 6, B = 0;
//   d = max(0.3, 0.3) = 0.3, e = 1 -> Top 3.0 differs: panel 1 ends at 2.
// Panel 1 finished: Top 2.0 + 0.1 = 2.1; half units = 2; grades over [0,2]
//   all 2.0 / 0; re-run: T = 2.0, gb = 0, d = 0.3,
//   e = ceil((0.3 - (0 + 0.5) - 1e-5)/0.5) < 0 -> 0. 5 courses, 1 embedded.
// Panel 2 from step [2,3]: Top 3.0, Bottom -0.5, 6 + 1 courses.
// Step [3,4]: at 4 the position is past the last station: clamped to 3.5,
//   top 3.5, bottom 0.5; the station at 3.5 is inside; tMax 3.5,
//   bMin = 1/3 (left end). g = 3.5, n = 0, T = 3.5; gb = 1/3;
//   count = ceil((3.5 - 1/3 - 1e-5)/0.5) = ceil(6.3333) = 7, B = 0;
//   d = max((3.5 - 1/3) x 0.1, 0.3) = 0.316667;
//   e = ceil((0.316667 - 0.333333 - 1e-5)/0.5) = 0 -> Top 3.5: panel 2 ends at 3.
// Panel 2 finished: Top 3.1, 1 half unit, grades left 2.0/0, right 3.0/(1/3),
//   TopGrade 3.0, BottomGrade 0; re-run e = 0.
// Panel 3 from step [3,4]: Top 3.5, Bottom 0, 7 courses, none embedded.
//   The next step would end at 5, not below 4.49999: the panel ends at 4,
//   half a unit past the last station, and 4 is not below 3.5 - 1e-5: done.
// Panel 3 finished: Top 3.6; grades left 3.0/(1/3), right 3.5/0.5 (clamped),
//   TopGrade 3.5, BottomGrade 1/3; re-run e = 0.
TEST_F(PanelizeTest, HandWorkedWallOfThreePanels) {
    SetUnit(utWireMesh, 0.5, 0.0, 2.0, 0.1);
    WorkedWall();
    EXPECT_TRUE(Panelizer.Panelize(*Wall));
    const double third = 1.0 / 3.0;
    ExpectPanels({
        {0, 2, 2, 2.1, -0.5, 5, 1, std::vector<double>(5, 0.5), 2.0, 2.0, 0, 0, 2.0, 0},
        {2, 3, 1, 3.1, -0.5, 7, 1, std::vector<double>(7, 0.5), 2.0, 3.0, 0, third, 3.0, 0},
        {3, 4, 1, 3.6, 0.0, 7, 0, std::vector<double>(7, 0.5), 3.0, 3.5, third, 0.5, 3.5, third},
    });
    // Without MinHemb the percentage is the fixed 10.
    EXPECT_EQ(P(0).PercentEmbedCourses(), 10.0);
}

// The same wall in block units with a 0.25 short course, BaseStepCourses 2.
// Step [0,1]: T 2.0, count 4, B 0, d 0.3, e 1 as above. Short top: 2.0 - 0.5
//   + 0.25 = 1.75 is not above tMax 2.0: none. Bottom -0.5 + 0.25 = -0.25
//   with a short bottom course; gb - d = -0.3 is below -0.25: one more short
//   course, Bottom -0.5. Courses 0.25, 0.25, 0.5 x 4: 6, 2 embedded.
// Step [2,3]: T 3.0, count 6, e 1; short top 2.75 not above 3.0; bottom as
//   above -0.5 with two short courses: 8 courses, 2 embedded.
// Step [3,4]: T 3.5, count 7, B 0, d 0.316667, e 0; short top 3.25 not
//   above 3.5; Bottom 0.25 with the bottom course short; gb - d = 0.016667
//   is below 0.25: a second short course, Bottom 0: 8 courses, 1 embedded.
// Tops get the coping (2.1, 3.1, 3.6); no re-run adds a course.
// Base steps: panel 2 sits level with panel 1. Panel 3 steps up by
//   round(0.5/0.5) = 1 course < 2: one AdjustBottom down, which finds the
//   course at index 1 short (0.25) and makes it full: Bottom -0.25.
//   No neighbours are level top and bottom: nothing merges.
TEST_F(PanelizeTest, HandWorkedBlockWallEvensItsBaseSteps) {
    SetUnit(utBlock, 0.5, 0.25, 2.0, 0.1);
    WorkedWall();
    Wall->SetBaseStepCourses(2);
    EXPECT_TRUE(Panelizer.Panelize(*Wall));
    const double third = 1.0 / 3.0;
    ExpectPanels({
        {0, 2, 2, 2.1, -0.5, 6, 2, {0.25, 0.25, 0.5, 0.5, 0.5, 0.5}, 2.0, 2.0, 0, 0, 2.0, 0},
        {2, 3, 1, 3.1, -0.5, 8, 2, {0.25, 0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 2.0, 3.0, 0, third, 3.0, 0},
        {3, 4, 1, 3.6, -0.25, 8, 1, {0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 3.0, 3.5, third, 0.5, 3.5, third},
    });
}

// Exposes the base-step pass on panels built by hand.
class TBaseStepPanelizer : public TPanelizer {
public:
    using TPanelizer::AdjustBaseSteps;
};

// Block units without a short course: every AdjustBottom moves a whole
// course of 0.5. Bottoms 0, -0.5, -0.5, -1.0, 0.0 under equal tops 2.0:
//   panel 2 steps down one course (< 2): lowered one more, to -1.0;
//   panel 3 now steps up one course from -1.0 (< 2): lowered to -1.0;
//   panel 4 is level with panel 3; panel 5 steps up two courses: kept.
// Panels 2, 3 and 4 are then level top and bottom and merge into one.
TEST_F(PanelizeTest, BaseStepsDeepenStepsDownRemoveStepsUpAndMergeLevelNeighbours) {
    SetUnit(utBlock, 0.5, 0.0, 2.0);
    AddStation(0, 2, 0);
    AddStation(10, 2, 0);
    Wall->SetBaseStepCourses(2);
    const double bottoms[] = {0.0, -0.5, -0.5, -1.0, 0.0};
    for (int i = 0; i < 5; ++i) {
        TWallPanel& p = *Wall->AddPanel();
        p.SetLeftSide(i * 2.0);
        p.SetRightSide(i * 2.0 + 2.0);
        p.SetHalfUnitWidth(2);
        p.SetTop(2.0);
        p.SetBottom(bottoms[i]);
        const int n = static_cast<int>(std::lround((2.0 - bottoms[i]) / 0.5));
        p.SetTotalCourses(n);
        for (int c = 0; c < n; ++c) p.AddCourse(c)->SetHeight(0.5);
    }
    TBaseStepPanelizer panelizer;
    // Panels never stored cost no database work, merged away or not.
    TStatementTrace trace(Mgr->Handle());
    panelizer.AdjustBaseSteps(*Wall);
    EXPECT_TRUE(trace.Statements().empty());
    ASSERT_EQ(Wall->WallPanels().size(), 3u);
    EXPECT_EQ(P(0).Bottom(), 0.0);
    EXPECT_EQ(P(1).Bottom(), -1.0);
    EXPECT_EQ(P(1).LeftSide(), 2.0);
    EXPECT_EQ(P(1).RightSide(), 8.0);
    EXPECT_EQ(P(1).HalfUnitWidth(), 6);
    EXPECT_EQ(P(1).TotalCourses(), 6);
    EXPECT_EQ(Heights(P(1)), std::vector<double>(6, 0.5));
    EXPECT_EQ(P(2).Bottom(), 0.0);
    EXPECT_EQ(P(2).TotalCourses(), 4);
}

TEST(StandardPanelizerFactory, GlobalDataHandsOutEachFacingUnitTypeItsPanelizer) {
    TSRWGlobalData data({}, StandardPanelizerFactory());
    data.SetPrecastPanelizerFactories(WelvanePanelizerFactory(), UndalithPanelizerFactory());
    TWall wall;
    for (int type = 0; type <= 5; ++type) {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(type);
        wall.SetWallSRWUnit(std::move(unit));
        TBasePanelizer* p = data.GetPanelizer(wall);
        if (type == 1) {
            EXPECT_NE(dynamic_cast<TWVPanelizer*>(p), nullptr);
        } else if (type == 5) {
            EXPECT_NE(dynamic_cast<TUDPanelizer*>(p), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TPanelizer*>(p), nullptr) << type;
        }
        // One panelizer serves every wall.
        EXPECT_EQ(p, data.GetPanelizer(wall));
    }
}

} // namespace panelize_test
} // namespace kelto::test
