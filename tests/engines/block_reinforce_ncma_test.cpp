// The block layout end to end with the NCMA engine. The result is judged by
// the layout rules, not by numbers the program printed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "domain/layer.h"
#include "domain/srw_const.h"
#include "domain/wall.h"
#include "domain/wall_panel.h"
#include "domain/wall_srw_unit.h"
#include "engines/block_reinforce_engine.h"
#include "engines/engine_numerics.h"
#include "engines/panelize.h"
#include "engines/reinforce_manager.h"
#include "tests/analysis/ncma3_fixture.h"

namespace kelto::test {
namespace {

// Fixture on the NCMA3 example: metric units, a real panelizer, at most 4 courses between layers,
// and a second, stronger product (Tult 80) added beside the fixture's own.
class BlockReinforceNCMATest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        ImperialUnits = false;
        Scope.Data.SetPanelizerFactory([] { return std::make_shared<TPanelizer>(); });
        // This 4-course limit is the spacing the thinning check in the first test relies on.
        Wall->WallSRWUnit()->SetMaxLayerSeparation(4);
        // A second, stronger product.
        TWallReinforcement* strong = Wall->AddReinforcement();
        strong->SetTult(80.0);
        strong->SetCreep(1.6);
        strong->SetDurability(1.1);
        strong->SetInstallDamage(1.05);
        strong->SetSlidingCoeff(0.8);
        strong->SetPulloutCoeff(0.85);
        strong->SetMinConnectCapacity(8.0);
        strong->SetConnectCapacity(12.0);
        strong->SetLoadIP1(10.0);
        strong->SetMaxConnectCapacity(18.0);
        strong->SetLoadIP2(20.0);
        strong->SetMaxShearCapacity(15.0);
        Wall->SaveReinforcements();
    }

    // The reinforced example's panel (3.0 m, slope and loads) without layers.
    TWallPanel& Panel() {
        // The layers are cleared so the engine lays out a bare panel: 15 courses of 0.2 m make the
        // 3.0 m height.
        TWallPanel& p = ReinforcedPanel(0.0);
        p.ClearLayers();
        p.SetTotalCourses(15);
        p.Save();
        return p;
    }

    // The lambda reads the fixture's Engine each time it is called, so the manager uses whatever
    // engine the fixture holds at that moment.
    TReinforceManager Manager{[this]() -> TAnalysisEngine& { return *Engine; }};
};

TEST_F(BlockReinforceNCMATest, GeneratedLayoutFollowsTheRules) {
    TWallPanel& p = Panel();
    TReinforceEngine& engine = Manager.ReinforceEngine(*Wall);
    bool warned = false;
    // A TKeltoWarning still leaves a layout to check, but then the status is not asserted and the
    // thinning check is skipped.
    try {
        EXPECT_TRUE(engine.ReinforceWall(Wall, &p, 1, 0));
    } catch (const TKeltoWarning&) {
        warned = true;
    }
    ASSERT_FALSE(p.Layers().empty());
    if (!warned) {
        EXPECT_EQ(p.Status(), PanelPass);
    }

    const auto& layers = p.Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        TLayer& l = *layers[i];
        SCOPED_TRACE("layer on course " + std::to_string(l.Course()));
        // Each layer sits exactly at its course's elevation.
        EXPECT_NEAR(l.Elevation(), p.ElevationAt(l.Course()), 1e-9);
        // Widths come in 0.05 m steps: for example, 2.35 / 0.05 gives 47, within 1e-6 of a whole
        // number.
        const double steps = l.Width() / 0.05;
        EXPECT_NEAR(steps, std::round(steps), 1e-6);
        if (i > 0) {
            // No layer is shorter than the one before it in the list.
            EXPECT_GE(l.Width(), layers[i - 1]->Width());
        }
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int course = layers[i]->Course();
        const double width = layers[i]->Width();
        // Each width is at least the engine's own minimum length for that course; the 1e-9 allows
        // for rounding.
        EXPECT_GE(width + 1e-9, engine.CalcReinforcementLength(*Wall, p, course, true)) << course;
    }

    // Back slope and Ka are worked out before crest toppling, which needs both.
    Engine->Initialize(p);
    Engine->CalcBackSlope();
    Engine->CalcKaRein();
    EXPECT_TRUE(Engine->CalcCrestToppling(true));
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(true));

    if (warned) return;
    // Nothing the thinning could still remove: every removable layer is
    // needed. Spacing: min(4 courses, Rs 0.8128 m over 0.2 m = 4) = 4.
    const int spacing = 4;
    // Going from the top down, a layer is tried for removal only when the layers on either side
    // stay within the spacing. With a layer below on course 2 and one above on course 6, the gap
    // is 4, so it is tried; with a gap of 5 it is skipped. The top layer uses TotalCourses (15) as
    // its upper neighbour, and the bottom layer uses 0 as its lower one.
    for (int j = static_cast<int>(layers.size()) - 1; j >= 0 && layers.size() >= 2; --j) {
        const int count = static_cast<int>(layers.size());
        const int next = j + 1 < count ? layers[static_cast<std::size_t>(j + 1)]->Course() : p.TotalCourses();
        const int below = j > 0 ? layers[static_cast<std::size_t>(j - 1)]->Course() : 0;
        if (spacing < next - below) continue;
        // The layer is taken out, the panel analysed again, and the layer put back at the same
        // index, so later steps see the full list.
        std::unique_ptr<TLayer> out = p.Layers().Extract(layers[static_cast<std::size_t>(j)]);
        // Old results are cleared first so the status comes only from the thinned layout.
        p.ClearAnalysisResults();
        Engine->AnalyzeReinforced(p);
        EXPECT_NE(p.Status(), PanelPass) << "layer on course " << out->Course() << " was not needed";
        p.Layers().Insert(static_cast<std::size_t>(j), std::move(out));
    }

    // A grid added on course index 6 lies on top of course 7; removing it
    // takes it away again. Both leave the panel pending.
    const std::size_t before = layers.size();
    ASSERT_TRUE(engine.AddGrid(p, 6, Rein, 0));
    EXPECT_EQ(p.Status(), PanelPending);
    bool found = false;
    for (const auto& l : p.Layers())
        if (l->Course() == 7) found = std::fabs(l->Elevation() - p.ElevationAt(7)) < 1e-9;
    EXPECT_TRUE(found);
    // If the size did not change, a layer was already on course 7, so removing it leaves one
    // fewer. Otherwise the add and the remove cancel out.
    const bool existed = p.Layers().size() == before;
    EXPECT_TRUE(engine.RemoveGrid(p, 6));
    EXPECT_EQ(p.Layers().size(), existed ? before - 1 : before);
    EXPECT_EQ(p.Status(), PanelPending);
}

// Sizing one panel never reads what the analysis of another left behind.
TEST_F(BlockReinforceNCMATest, LengthIsThePanelsOwnWhateverWasAnalysedBefore) {
    TWallPanel& a = ReinforcedPanel(0.0);
    TWallPanel& b = *Wall->AddPanel();
    b.SetTop(1.6);
    b.SetTotalCourses(8);
    b.SetBottomLeftBase(0.2);
    b.SetBottomRightBase(0.2);
    b.Save();
    TReinforceEngine& engine = Manager.ReinforceEngine(*Wall);
    const double alone = engine.CalcReinforcementLength(*Wall, b, 6, true);
    Engine->AnalyzePanel(a);
    // Exact equality: analysing panel a must not shift b's length by even one bit.
    EXPECT_EQ(engine.CalcReinforcementLength(*Wall, b, 6, true), alone);
}

} // namespace
} // namespace kelto::test
