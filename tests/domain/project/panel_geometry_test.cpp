#include <gtest/gtest.h>

#include <limits>

#include <functional>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {
namespace panel_geometry_test {

// Relative agreement to 1e-6; a NaN never agrees.
::testing::AssertionResult Near(double actual, double expected) {
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult NearAll(const std::vector<double>& actual, const std::vector<double>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " entries, not " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        auto r = Near(actual[i], expected[i]);
        if (!r) return r << " at entry " << i;
    }
    return ::testing::AssertionSuccess();
}

// The worked example. A wall with a facing unit of height 0.20, depth 0.30
// and coping 0.15; QFactor 1.5 and the standard's "RC" at 0.8, so f = 1.2
// (1.5 without "RC"). Face drain 0.25 thick under a 0.10 cap.
//
// Panel from 10.0 to 13.0 (W = 3.0), bottom 100.0, top 100.9 (H = 0.9),
// base corners 100.05 / 100.15, secondary grid length s = 0.5.
// Courses (0-based index: height): 0: 0.20, 1: 0.25 deleted, 2: 0.30, 3: 0.35.
// Layers in list order (course, width, product):
//   L1 (1, 2.4, R1), L2 (1, 2.0, R2), L3 (3, 2.8, R1).
class PanelGeometryTest : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("W");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(0.20);
        unit->SetDepth(0.30);
        unit->SetCopingHeight(0.15);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetQFactor(1.5);
        ASSERT_NE(Wall->FindFactor("RC"), nullptr);
        ASSERT_EQ(Wall->FindFactor("RC")->TestValue(), 0.8);
        Wall->SetFaceThickness(0.25);
        Wall->SetFaceCapDepth(0.10);
        R1 = Wall->AddReinforcement();
        R2 = Wall->AddReinforcement();
        Wall->SaveReinforcements();

        Panel = Wall->AddPanel();
        Panel->SetLeftSide(10.0);
        Panel->SetRightSide(13.0);
        Panel->SetBottom(100.0);
        Panel->SetTop(100.9);
        Panel->SetBottomLeftBase(100.05);
        Panel->SetBottomRightBase(100.15);
        Panel->SetSecondaryGridLength(0.5);
        for (double h : {0.20, 0.25, 0.30, 0.35}) AddCourse(*Panel, h);
        Panel->Courses()[1]->SetDeleted(true);
        AddLayer(*Panel, 1, 2.4, R1);
        AddLayer(*Panel, 1, 2.0, R2);
        AddLayer(*Panel, 3, 2.8, R1);
    }

    TWallSRWUnit& Unit() { return *Wall->WallSRWUnit(); }

    static TCourse* AddCourse(TWallPanel& panel, double height) {
        TCourse* course = panel.AddCourse(static_cast<int>(panel.Courses().size()));
        course->SetHeight(height);
        return course;
    }

    static TLayer* AddLayer(TWallPanel& panel, int course, double width, TWallReinforcement* rein) {
        TLayer* layer = panel.AddLayer();
        layer->SetCourse(course);
        layer->SetWidth(width);
        layer->SetWallReinforcement(rein);
        return layer;
    }

    void DropCoverageFactor() {
        std::erase_if(Wall->WallCriterias(),
                      [](const auto& row) { return row->Criteria() && row->Criteria()->Term() == "RC"; });
        ASSERT_EQ(Wall->FindFactor("RC"), nullptr);
    }

    std::vector<double> Areas() {
        std::vector<double> areas;
        Panel->ReinforcementAreas(areas, true);
        return areas;
    }

    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
    TWallReinforcement* R1 = nullptr;
    TWallReinforcement* R2 = nullptr;
};

TEST_F(PanelGeometryTest, WorkedExampleCoursesAndDistances) {
    // CourseHeight takes list indexes and counts the deleted course; beyond
    // the list it is the unit's 0.20.
    EXPECT_TRUE(Near(Panel->CourseHeight(0), 0.20));
    EXPECT_TRUE(Near(Panel->CourseHeight(1), 0.25));
    EXPECT_TRUE(Near(Panel->CourseHeight(3), 0.35));
    EXPECT_TRUE(Near(Panel->CourseHeight(4), 0.20));
    EXPECT_TRUE(Near(Panel->CourseHeight(-1), 0.20));

    // ElevationAt takes course numbers and skips the deleted index 1:
    // 1 -> 0.20; 2 -> 0.20; 3 -> 0.20 + 0.30 = 0.50; 4 -> 0.50 + 0.35 = 0.85;
    // 5 (beyond 4 courses) -> 0.20 x 5 = 1.00; negative -> 0.
    const struct {
        int crs;
        double top;
    } tops[] = {{0, 0.0}, {1, 0.20}, {2, 0.20}, {3, 0.50}, {4, 0.85}, {5, 1.00}, {-2, 0.0}};
    for (const auto& t : tops) EXPECT_TRUE(Near(Panel->ElevationAt(t.crs), t.top)) << "course " << t.crs;

    // Distance sums CourseHeight over indexes c1..c2:
    // 0..3 = 0.20 + 0.25 + 0.30 + 0.35 = 1.10; 2..5 = 0.30 + 0.35 + 0.20 + 0.20 = 1.05.
    EXPECT_TRUE(Near(Panel->Distance(0, 3), 1.10));
    EXPECT_TRUE(Near(Panel->Distance(2, 5), 1.05));
    EXPECT_TRUE(Near(Panel->Distance(2, 2), 0.30));
    EXPECT_EQ(Panel->Distance(3, 2), 0.0);

    EXPECT_TRUE(Near(Panel->LongestLayerWidth(), 2.8));
    EXPECT_TRUE(Near(Panel->ShortestLayerWidth(), 2.0));
    // Base corners 100.05 and 100.15: average 100.10; Hemb = |100.05 - 100.0|.
    EXPECT_TRUE(Near(Panel->BottomAverageBase(), 100.10));
    EXPECT_TRUE(Near(Panel->Hemb(), 0.05));
}

TEST_F(PanelGeometryTest, WorkedExampleBaseHeightRatio) {
    // With layers w = shortest = 2.0. Coping out of the height:
    // h = 0.9 - 0.15 = 0.75, ratio 2.0 / 0.75 = 2.6666667; coping in: 2.0 / 0.9.
    EXPECT_TRUE(Near(Panel->BaseHeightRatio(), 2.0 / 0.75));
    Wall->SetCopingInHeight(true);
    EXPECT_TRUE(Near(Panel->BaseHeightRatio(), 2.0 / 0.9));

    // Without layers w = depth 0.30 + concrete 0.10 = 0.40:
    // coping in 0.40 / 0.9 = 0.4444444; coping out 0.40 / 0.75 = 0.5333333.
    Panel->ClearLayers();
    Panel->SetConcreteDepth(0.10);
    Panel->SetUseConcreteRein(true);
    EXPECT_TRUE(Near(Panel->BaseHeightRatio(), 0.4444444444));
    Wall->SetCopingInHeight(false);
    EXPECT_TRUE(Near(Panel->BaseHeightRatio(), 0.5333333333));
    // With the section off the stored depth is stale: 0.30 / 0.75 = 0.4.
    Panel->SetUseConcreteRein(false);
    EXPECT_TRUE(Near(Panel->BaseHeightRatio(), 0.4));
}

TEST_F(PanelGeometryTest, WorkedExampleInfillVolume) {
    // s = (2.4 - 0.3) + (2.0 - 0.3) + (2.8 - 0.3) = 6.3, mean 2.1 over 3 layers;
    // h = 0.9 - 0.15 = 0.75; v = 2.1 x 3.0 x 0.75 = 4.725.
    EXPECT_TRUE(Near(Panel->InfillVolume(), 4.725));

    // Face drain over a blanket at the base (c = 0):
    // 4.725 - 0.25 x 3.0 x (0.75 - 0.10) = 4.725 - 0.4875 = 4.2375.
    Wall->SetUseFaceDrain(true);
    Wall->SetBlanketAtBase(true);
    EXPECT_TRUE(Near(Panel->InfillVolume(), 4.2375));

    // Without the blanket c = 100.10 - 100.0 = 0.10:
    // 4.725 - 0.25 x 3.0 x (0.75 - 0.10 - 0.10) = 4.725 - 0.4125 = 4.3125.
    Wall->SetBlanketAtBase(false);
    EXPECT_TRUE(Near(Panel->InfillVolume(), 4.3125));

    // Coping in the height, no drain: 2.1 x 3.0 x 0.9 = 5.67.
    Wall->SetUseFaceDrain(false);
    Wall->SetCopingInHeight(true);
    EXPECT_TRUE(Near(Panel->InfillVolume(), 5.67));
}

TEST_F(PanelGeometryTest, WorkedExampleReinforcementAreasByUnitType) {
    // Own quantities of the non-panel types, width x W: L1 2.4 x 3 = 7.2 (R1),
    // L2 2.0 x 3 = 6.0 (R2), L3 2.8 x 3 = 8.4 (R1); no factor f.
    // Wraps once per course, onto the product of the course's first layer:
    // course 1 (index 0, h = 0.20) to R1 and course 3 (index 2, h = 0.30) to R1.
    const struct {
        int type;
        double r1, r2;
    } cases[] = {
        // block: no wrap. R1 = 7.2 + 8.4 = 15.6.
        {utBlock, 15.6, 6.0},
        // wire mesh (h + s) W: (0.20 + 0.5) 3 = 2.1; (0.30 + 0.5) 3 = 2.4.
        {utWireMesh, 15.6 + 2.1 + 2.4, 6.0},
        // gabion (h/2 + s) W: (0.10 + 0.5) 3 = 1.8; (0.15 + 0.5) 3 = 1.95.
        {utGabion, 15.6 + 1.8 + 1.95, 6.0},
        // bag work (h + 2s) W: (0.20 + 1.0) 3 = 3.6; (0.30 + 1.0) 3 = 3.9.
        {utBagWork, 15.6 + 3.6 + 3.9, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Unit().SetUnitType(c.type);
        EXPECT_TRUE(NearAll(Areas(), {c.r1, c.r2}));
        EXPECT_TRUE(Near(Panel->ReinforcementArea(), c.r1 + c.r2));
    }
}

TEST_F(PanelGeometryTest, WorkedExampleReinforcementAreasOfPanelFacings) {
    Unit().SetUnitType(utPanel);
    // f = 1.5 x 0.8 = 1.2. GridLayout 0: f (width + s):
    // L1 1.2 x 2.9 = 3.48, L2 1.2 x 2.5 = 3.0, L3 1.2 x 3.3 = 3.96 -> R1 7.44, R2 3.0.
    EXPECT_TRUE(NearAll(Areas(), {7.44, 3.0}));
    EXPECT_TRUE(Near(Panel->ReinforcementArea(), 10.44));
    // Independent of the panel's width.
    Panel->SetRightSide(17.0);
    EXPECT_TRUE(NearAll(Areas(), {7.44, 3.0}));
    Panel->SetRightSide(13.0);

    // GridLayout 1: f width W: 1.2 x 7.2 = 8.64, 1.2 x 6.0 = 7.2, 1.2 x 8.4 = 10.08
    // -> R1 18.72, R2 7.2.
    Wall->SetGridLayout(1);
    EXPECT_TRUE(NearAll(Areas(), {18.72, 7.2}));

    // Without "RC", f = 1.5: R1 1.5 x 15.6 = 23.4, R2 1.5 x 6.0 = 9.0; and with
    // GridLayout 0: R1 1.5 x (2.9 + 3.3) = 9.3, R2 1.5 x 2.5 = 3.75.
    DropCoverageFactor();
    EXPECT_TRUE(NearAll(Areas(), {23.4, 9.0}));
    Wall->SetGridLayout(0);
    EXPECT_TRUE(NearAll(Areas(), {9.3, 3.75}));
    EXPECT_TRUE(Near(Panel->ReinforcementArea(), 13.05));
}

TEST_F(PanelGeometryTest, ReinforcementAreasAccumulateOrClearAndGrowTheArray) {
    Unit().SetUnitType(utBlock);
    // Block quantities are R1 15.6, R2 6.0.
    std::vector<double> areas{1.0, 2.0};
    Panel->ReinforcementAreas(areas, false);
    EXPECT_TRUE(NearAll(areas, {16.6, 8.0}));

    // A longer array is cleared whole; only the wall's entries are filled.
    areas = {1.0, 2.0, 7.0};
    Panel->ReinforcementAreas(areas, true);
    EXPECT_TRUE(NearAll(areas, {15.6, 6.0, 0.0}));

    // A short array is extended with zeros before adding.
    areas = {1.0};
    Panel->ReinforcementAreas(areas, false);
    EXPECT_TRUE(NearAll(areas, {16.6, 6.0}));
}

TEST_F(PanelGeometryTest, QuantitiesOfBrokenReferences) {
    // Wire mesh, s = 0.5, W = 3.0; only R1 is used below.
    Unit().SetUnitType(utWireMesh);
    Panel->ClearLayers();
    // A layer naming no product (as a reloaded layer of a removed product)
    // adds nothing and leaves the previous course at 1, so the next layer on
    // course 3 still wraps: 2 x (1.0 x 3) + (0.20 + 0.5) 3 + (0.30 + 0.5) 3 = 10.5.
    AddLayer(*Panel, 1, 1.0, R1);
    AddLayer(*Panel, 3, 1.0, nullptr);
    AddLayer(*Panel, 3, 1.0, R1);
    EXPECT_TRUE(NearAll(Areas(), {10.5, 0.0}));

    // A course number outside the list: the layer's own 1.0 x 3 counts, its
    // wrap adds nothing (not the unit's height): 10.5 + 3.0.
    AddLayer(*Panel, 9, 1.0, R1);
    EXPECT_TRUE(NearAll(Areas(), {13.5, 0.0}));
    // Course 0 reads index -1: the same.
    AddLayer(*Panel, 0, 1.0, R1);
    EXPECT_TRUE(NearAll(Areas(), {16.5, 0.0}));
}

TEST_F(PanelGeometryTest, EdgeCases) {
    TWallPanel& p = *Wall->AddPanel();
    p.SetLeftSide(10.0);
    p.SetRightSide(13.0);
    p.SetBottom(100.0);
    p.SetTop(103.6);
    EXPECT_TRUE(Near(p.Width(), 3.0));
    EXPECT_TRUE(Near(p.Height(), 3.6));
    EXPECT_TRUE(Near(p.Area(), 10.8));
    EXPECT_TRUE(Near(p.Middle(), 11.5));

    // The lower corner governs, whichever side it is on.
    p.SetBottomLeftBase(100.6);
    p.SetBottomRightBase(100.4);
    EXPECT_TRUE(Near(p.Hemb(), 0.4));
    p.SetBottomLeftBase(100.3);
    EXPECT_TRUE(Near(p.Hemb(), 0.3));

    // No layers: no widths, no infill, no quantities, and no division.
    EXPECT_EQ(p.LongestLayerWidth(), 0.0);
    EXPECT_EQ(p.ShortestLayerWidth(), 0.0);
    EXPECT_EQ(p.InfillVolume(), 0.0);
    EXPECT_EQ(p.ReinforcementArea(), 0.0);

    // Beyond the list ElevationAt is the unit's height times the number,
    // whatever the stored heights: 3 courses of 0.5, number 4 -> 0.20 x 4.
    for (int i = 0; i < 3; ++i) AddCourse(p, 0.5);
    EXPECT_TRUE(Near(p.ElevationAt(3), 1.5));
    EXPECT_TRUE(Near(p.ElevationAt(4), 0.8));
}

// A plain comparison once dropped a NaN corner and answered with the other
// one, so an engine's finite-input check passed a panel with no base.
TEST_F(PanelGeometryTest, AValueThatIsNotANumberReachesEveryGetterBuiltOnTheLowerOrGreaterOfTwo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case spoils one value and puts it back.
    const auto put = [nan](double& keep, double now, const std::function<void(double)>& set) {
        keep = now;
        set(nan);
    };
    double kept = 0.0;
    TWallPanel& p = *Panel;
    TWallSRWUnit& unit = Unit();

    put(kept, p.BottomLeftBase(), [&p](double v) { p.SetBottomLeftBase(v); });
    EXPECT_TRUE(std::isnan(p.Hemb())) << "left base";
    p.SetBottomLeftBase(kept);
    put(kept, p.BottomRightBase(), [&p](double v) { p.SetBottomRightBase(v); });
    EXPECT_TRUE(std::isnan(p.Hemb())) << "right base";
    p.SetBottomRightBase(kept);

    // The first layer is not the widest nor the narrowest, so a dropped NaN
    // would show as a number.
    put(kept, p.Layers()[2]->Width(), [&p](double v) { p.Layers()[2]->SetWidth(v); });
    EXPECT_TRUE(std::isnan(p.LongestLayerWidth())) << "longest";
    p.Layers()[2]->SetWidth(kept);
    put(kept, p.Layers()[1]->Width(), [&p](double v) { p.Layers()[1]->SetWidth(v); });
    EXPECT_TRUE(std::isnan(p.ShortestLayerWidth())) << "shortest";
    p.Layers()[1]->SetWidth(kept);

    put(kept, unit.Height(), [&unit](double v) { unit.SetHeight(v); });
    EXPECT_TRUE(std::isnan(p.ElevationAt(9))) << "beyond the course list";
    unit.SetHeight(kept);

    // Sound values as before: the lower corner, the right one on a tie.
    EXPECT_EQ(p.Hemb(), std::fabs(100.05 - 100.0));
    p.SetBottomLeftBase(100.15);
    EXPECT_EQ(p.Hemb(), std::fabs(100.15 - 100.0));
    EXPECT_EQ(p.LongestLayerWidth(), 2.8);
    EXPECT_EQ(p.ShortestLayerWidth(), 2.0);
    EXPECT_EQ(p.ElevationAt(9), 0.2 * 9);
}

TEST_F(PanelGeometryTest, WithoutFacingUnitOnlyCallsThatReadTheUnitRaise) {
    TWall bare;
    TWallPanel& p = *bare.AddPanel();
    p.SetTop(1.0);
    for (double h : {0.2, 0.3}) AddCourse(p, h);

    auto raisesNoUnit = [](auto&& call) {
        try {
            call();
        } catch (const TKeltoException& e) {
            return std::string(e.what()) == NoFacingUnitMessage;
        }
        return false;
    };
    // Inside the course list and where no unit value is read: no unit needed.
    EXPECT_TRUE(Near(p.CourseHeight(1), 0.3));
    EXPECT_TRUE(Near(p.ElevationAt(2), 0.5));
    EXPECT_EQ(p.ElevationAt(-1), 0.0);
    EXPECT_TRUE(Near(p.Distance(0, 1), 0.5));
    EXPECT_EQ(p.InfillVolume(), 0.0);
    EXPECT_TRUE(raisesNoUnit([&] { p.CourseHeight(2); }));
    EXPECT_TRUE(raisesNoUnit([&] { p.ElevationAt(3); }));
    EXPECT_TRUE(raisesNoUnit([&] { p.Distance(0, 2); }));
    // Without layers the ratio needs the unit's depth.
    bare.SetCopingInHeight(true);
    EXPECT_TRUE(raisesNoUnit([&] { p.BaseHeightRatio(); }));
    std::vector<double> areas{4.0};
    EXPECT_TRUE(raisesNoUnit([&] { p.ReinforcementAreas(areas, true); }));
    EXPECT_EQ(areas, std::vector<double>{4.0});
    EXPECT_TRUE(raisesNoUnit([&] { p.ReinforcementArea(); }));

    AddLayer(p, 1, 2.5, nullptr);
    // Coping in the height and a layer: nothing of the unit is read.
    EXPECT_TRUE(Near(p.BaseHeightRatio(), 2.5));
    bare.SetCopingInHeight(false);
    EXPECT_TRUE(raisesNoUnit([&] { p.BaseHeightRatio(); }));
    EXPECT_TRUE(raisesNoUnit([&] { p.InfillVolume(); }));
}

TEST_F(PanelGeometryTest, ZeroEffectiveHeightRaisesNamingThePanel) {
    TWallPanel& p = *Wall->AddPanel();
    p.SetLeftSide(12.5);
    p.SetBottom(100.0);
    // Height 0.15 less the coping 0.15: zero, up to the rounding of 100.15.
    p.SetTop(100.15);
    for (bool withLayer : {false, true}) {
        if (withLayer) AddLayer(p, 1, 2.0, R1);
        try {
            const double ratio = p.BaseHeightRatio();
            ADD_FAILURE() << "no refusal, ratio " << ratio;
        } catch (const TKeltoException& e) {
            EXPECT_NE(std::string(e.what()).find("12.5"), std::string::npos) << e.what();
        }
    }
    // Coping in the height with no height at all.
    Wall->SetCopingInHeight(true);
    p.SetTop(100.0);
    EXPECT_THROW(p.BaseHeightRatio(), TKeltoException);
}

} // namespace panel_geometry_test
} // namespace kelto::test
