// The wire mesh, gabion and bag layout engine with the scripted engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/layout/wire_bag_gabion_reinforce_engine.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/engines/fake_analysis_engine.h"

namespace kelto::test {
namespace wire_bag_gabion_reinforce_test {

class WireBagGabionReinforceTest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        ImperialUnits = false;
        Rein->SetTult(10);
    }

    // A panel of n courses of 0.2 m with both top grades at its top.
    TWallPanel& Panel(int unitType, int n) {
        Wall->WallSRWUnit()->SetUnitType(unitType);
        TWallPanel& p = *Wall->AddPanel();
        p.SetBottom(0.0);
        p.SetTop(0.2 * n);
        p.SetTopLeftGrade(0.2 * n);
        p.SetTopRightGrade(0.2 * n);
        p.SetTotalCourses(n);
        for (int i = 0; i < n; ++i) p.AddCourse(i)->SetHeight(0.2);
        p.Save();
        return p;
    }
    static std::vector<double> Elevations(TWallPanel& p) {
        std::vector<double> out;
        for (const auto& l : p.Layers()) out.push_back(l->Elevation());
        return out;
    }
    static void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }

    TFakeAnalysisEngine Fake;
    TReinforceManager Manager{[this]() -> TAnalysisEngine& { return Fake; }};
    TWireBagGabionReinforceEngine& Engine = Manager.WBGEngine();
};

// One layer at the base of each course. Lengths (minimum rule, ψ = 45°):
// 0.3 + 0.2c + 0.30478 against L = 1.219: courses 1-3 → 1.25, then 1.45,
// 1.65, 1.85.
TEST_F(WireBagGabionReinforceTest, WireMeshLayerAtTheBaseOfEveryCourse) {
    TWallPanel& p = Panel(utWireMesh, 6);
    EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    ExpectNear(Elevations(p), {0.0, 0.2, 0.4, 0.6, 0.8, 1.0});
    std::vector<double> widths;
    for (const auto& l : p.Layers()) widths.push_back(l->Width());
    ExpectNear(widths, {1.25, 1.25, 1.25, 1.45, 1.65, 1.85});
    EXPECT_EQ(p.Layers()[5]->Course(), 6);
}

// A gabion course also gets a layer at mid-height (base + 0.1), unless that
// lies more than 1e-4 above the lowest top grade.
TEST_F(WireBagGabionReinforceTest, GabionMidHeightLayersBelowTheGrade) {
    TWallPanel& p = Panel(utGabion, 4);
    EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    ExpectNear(Elevations(p), {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7});

    struct TCase {
        double Grade;
        std::size_t Layers;
    } cases[] = {{0.7 - 0.00009, 8}, {0.7 - 0.00011, 7}, {0.65, 7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Grade));
        p.SetTopRightGrade(c.Grade);
        EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
        EXPECT_EQ(p.Layers().size(), c.Layers);
    }
}

// Tensile needs 20: every failing layer and the weaker ones below take the
// next product; no layer is ever added. Needing 30 (no product that strong)
// stops silently with the panel failing.
TEST_F(WireBagGabionReinforceTest, StrengthensOnlyAndStopsSilently) {
    TWallReinforcement* strong = Wall->AddReinforcement();
    strong->SetTult(20);
    TWallPanel& p = Panel(utBagWork, 3);
    Fake.TensileStrength = 20;
    EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    ASSERT_EQ(p.Layers().size(), 3u);
    for (const auto& l : p.Layers()) EXPECT_EQ(l->WallReinforcement(), strong);

    Fake.TensileStrength = 30;
    EXPECT_FALSE(Engine.ReinforceWall(Wall, &p, 1, 0));
    EXPECT_EQ(p.Layers().size(), 3u);
    EXPECT_EQ(p.Status(), PanelFail);
}

TEST_F(WireBagGabionReinforceTest, GridEditsChangeNothing) {
    TWallPanel& p = Panel(utWireMesh, 3);
    ASSERT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    EXPECT_FALSE(Engine.AddGrid(p, 1, Rein, 5.0));
    EXPECT_FALSE(Engine.RemoveGrid(p, 1));
    EXPECT_EQ(p.Layers().size(), 3u);
    EXPECT_EQ(p.Status(), PanelPass);
}

// A connection failure: these facings have no remedy for it, so the second
// pass would repeat the first; that ends with the warning.
TEST_F(WireBagGabionReinforceTest, UnhandledFailureEndsWithTheWarning) {
    TWallPanel& p = Panel(utWireMesh, 3);
    Fake.ConnectionFailsLayer = 1;
    EXPECT_THROW(Engine.ReinforceWall(Wall, &p, 1, 0), TKeltoWarning);
    EXPECT_EQ(p.Layers().size(), 3u);
}

// With uniform lengths the clean-up after the pass gives every layer the
// longest of the course layout, course 6's 1.85.
TEST_F(WireBagGabionReinforceTest, UniformLengthsAfterEveryPass) {
    TWallPanel& p = Panel(utWireMesh, 6);
    Fake.SetUniformReinforcement(true);
    EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    ASSERT_EQ(p.Layers().size(), 6u);
    for (const auto& l : p.Layers()) EXPECT_NEAR(l->Width(), 1.85, 1e-9);
}

// Two layers a gabion course: 501 courses whose lowest top grade lies
// 0.05 m into the top course (its middle, 0.1 m in, above it) take
// 501 + 500 = 1001 layers, one past what a panel holds. The layout is
// refused before the earlier layers go; with the grade one course lower,
// 501 + 499 = 1000 are laid and stored.
TEST_F(WireBagGabionReinforceTest, GabionLayoutPastTheLayerLimitIsRefusedBeforeAnythingChanges) {
    TWallPanel& p = Panel(utGabion, 501);
    TLayer* earlier = p.AddLayer();
    earlier->SetCourse(1);
    earlier->SetWallReinforcement(Rein);
    earlier->SetWidth(2.0);
    const auto grade = [&p](double g) {
        p.SetTopLeftGrade(g);
        p.SetTopRightGrade(g);
        p.Save();
    };
    const auto stored = [this, &p] {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT COUNT(*) FROM \"Layer\" WHERE \"WallPanelRef\" = ?", {p.OID()}));
    };
    grade(0.2 * 500 + 0.05);
    try {
        Engine.ReinforceWall(Wall, &p, 1, 0);
        ADD_FAILURE() << "laid out past the limit";
    } catch (const TKeltoWarning& w) {
        EXPECT_STREQ(w.what(), "A panel holds at most 1000 reinforcement layers, and this would give it 1001. Use a "
                               "taller facing unit, so that the panel has fewer courses.");
    }
    EXPECT_EQ(Fake.Analyses, 0);
    ASSERT_EQ(p.Layers().size(), 1u);
    EXPECT_EQ(p.Layers()[0], earlier);
    EXPECT_EQ(stored(), 1);

    grade(0.2 * 499 + 0.05);
    EXPECT_TRUE(Engine.ReinforceWall(Wall, &p, 1, 0));
    EXPECT_EQ(p.Layers().size(), 1000u);
    EXPECT_EQ(stored(), 1000);
}

} // namespace wire_bag_gabion_reinforce_test
} // namespace kelto::test
