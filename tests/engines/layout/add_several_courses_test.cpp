// Add on several selected courses, as the design page runs it: the block
// layout's AddGrid for each course from the top down, then the layers
// sorted, under each of the four engines. Guards the layer-order refusal
// that ran at the start of every AddGrid on the list as it stood half way
// (a layer just appended on top of the list, below the one before it) and
// stopped the second AddGrid with "layer 5 lies below layer 4".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/layer_order.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/course.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/block_reinforce_engine.h"
#include "engines/layout/panel_reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/panelize/panelize.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace add_several_courses_test {

class AddSeveralCoursesTest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        ImperialUnits = false;
        Scope.Data.SetPanelizerFactory([] { return std::make_shared<TPanelizer>(); });
        // One product under all four engines: factors each standard takes
        // (an installation damage factor of 1 is also an AS 4678 phi).
        Rein->SetInstallDamage(1.0);
        Rein->Setbsfs(1.0);
        Rein->SetbsRFw(1.0);
        Rein->SetaaAlphaCorrection(0.8);
        Rein->SetaaTlotReduction(1.0);
        Rein->SetaaCreepReduction(1.0);
        for (auto set :
             {&TWallReinforcement::Setauphiup, &TWallReinforcement::Setauphirc, &TWallReinforcement::Setauphiue,
              &TWallReinforcement::Setauphirt, &TWallReinforcement::Setauphirs, &TWallReinforcement::Setauphirst,
              &TWallReinforcement::Setauphiud, &TWallReinforcement::Setauphislide, &TWallReinforcement::Setauphiupull1,
              &TWallReinforcement::Setauphiupull2, &TWallReinforcement::Setauphiuconn})
            (Rein->*set)(1.0);
    }
};

struct TEngineCase {
    const char* Name;
    std::function<std::unique_ptr<TAnalysisEngine>()> Make;
};

const TEngineCase kEngines[] = {
    {"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }},
    {"AASHTO", [] { return std::make_unique<TAASHTOAnalysis>(); }},
    {"BS8006", [] { return std::make_unique<TBS8006Analysis>(); }},
    {"AS4678", [] { return std::make_unique<TAS4678Analysis>(); }},
};

// The reinforced example's panel, 15 courses of 0.2 m with layers on
// courses 2, 6 and 11 (0.4, 1.2 and 2.2 m). Add on courses 8, 9 and 10
// (indices 7 to 9) runs AddGrid on 9, 8 and 7 and sorts: six layers, on
// courses 2, 6, 8, 9, 10 and 11, at 0.4, 1.2, 1.6, 1.8, 2.0 and 2.2 m, in
// the order an analysis needs.
TEST_F(AddSeveralCoursesTest, AddOnThreeCoursesAddsThreeLayersUnderEveryEngine) {
    for (const TEngineCase& c : kEngines) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TAnalysisEngine> engine = c.Make();
        TReinforceManager manager{[&engine]() -> TAnalysisEngine& { return *engine; }};
        TBlockReinforceEngine& block = manager.BlockEngine();
        TWallPanel& panel = ReinforcedPanel(0.0);
        panel.SetTotalCourses(15);
        for (int course : {9, 8, 7}) ASSERT_TRUE(block.AddGrid(panel, course, Rein, 0.0)) << "course " << course;
        panel.SortLayers();
        std::vector<int> courses;
        for (const auto& layer : panel.Layers())
            if (!layer->Deleted()) courses.push_back(layer->Course());
        EXPECT_EQ(courses, (std::vector<int>{2, 6, 8, 9, 10, 11}));
        const double elevations[] = {0.4, 1.2, 1.6, 1.8, 2.0, 2.2};
        for (std::size_t i = 0; i < panel.Layers().size(); ++i)
            EXPECT_NEAR(panel.Layers()[i]->Elevation(), elevations[i], 1e-9);
        // The order an analysis of each engine needs (the wall carries the
        // NCMA criteria only, so the rule is asked directly).
        EXPECT_NO_THROW(RequireLayersInOrder(panel));
    }
}

// The precast panel facing: three 1.0 m courses of types B1, F2 and F2
// (attach points 500; 300, 900 mm) under a grade at 3.0. Add on all three
// runs AddGrid on course indices 2, 1 and 0, each laying its type's points
// above the course base (2.3, 2.9; 1.3, 1.9; 0.5), the list unsorted on the
// way; sorted: 0.5, 1.3, 1.9, 2.3 and 2.9.
TEST_F(AddSeveralCoursesTest, AddOnThreePanelCoursesLaysEachCourseUnderEveryEngine) {
    TWallSRWUnit& unit = *Wall->WallSRWUnit();
    unit.SetUnitType(utPanel);
    unit.SetHeight(1.0);
    for (const auto& [code, points] : {std::pair{"B1", "500"}, std::pair{"B2", "250,750"}, std::pair{"F2", "300,900"},
                                       std::pair{"F4", "200,400,600,800"}}) {
        auto t = std::make_unique<TWallSRWPanel>();
        t->SetPanelType(code);
        t->SetAttachpoints(points);
        unit.WallSRWPanels().Add(std::move(t));
    }
    for (const TEngineCase& c : kEngines) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TAnalysisEngine> engine = c.Make();
        TReinforceManager manager{[&engine]() -> TAnalysisEngine& { return *engine; }};
        TPanelReinforceEngine& panels = manager.PanelEngine();
        TWallPanel& panel = NewPanel();
        panel.SetBottom(0.0);
        panel.SetTop(3.0);
        panel.SetTopLeftGrade(3.0);
        panel.SetTopRightGrade(3.0);
        panel.SetTotalCourses(3);
        const char* types[] = {"B1", "F2", "F2"};
        for (int i = 0; i < 3; ++i) {
            TCourse* course = panel.AddCourse(i);
            course->SetHeight(1.0);
            course->SetPanelType(types[i]);
        }
        panel.Save();
        for (int course : {2, 1, 0}) ASSERT_TRUE(panels.AddGrid(panel, course, Rein, 0.0)) << "course " << course;
        panel.SortLayers();
        std::vector<double> elevations;
        for (const auto& layer : panel.Layers())
            if (!layer->Deleted()) elevations.push_back(layer->Elevation());
        const std::vector<double> expected = {0.5, 1.3, 1.9, 2.3, 2.9};
        ASSERT_EQ(elevations.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(elevations[i], expected[i], 1e-9) << i;
    }
}

// The order an analysis needs is judged on the layers not deleted: a layer
// only marked deleted (a layout edit's, dropped by the panel's save) below
// the one before it does not stop the analysis, and the layers are named
// by their place in the panel's list.
TEST_F(AddSeveralCoursesTest, TheLayerOrderIsJudgedOnTheLayersNotDeleted) {
    TWallPanel& panel = ReinforcedPanel(0.0);
    panel.SetTotalCourses(15);
    TLayer* stale = panel.AddLayer();
    stale->SetCourse(3);
    stale->SetElevation(0.6);
    stale->SetWallReinforcement(Rein);
    stale->SetWidth(2.2);
    try {
        Engine->AnalyzePanel(panel);
        ADD_FAILURE() << "no refusal";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Reinforcement layer 4 lies below layer 3: the layers are out of order");
    }
    // The analysis's save drops the deleted layer: it is not read after.
    stale->SetDeleted(true);
    EXPECT_NO_THROW(Engine->AnalyzePanel(panel));
}

} // namespace add_several_courses_test
} // namespace kelto::test
