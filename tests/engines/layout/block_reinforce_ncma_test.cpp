// The block layout end to end with the NCMA engine. The result is judged by
// the layout rules, not by numbers the program printed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "domain/project/layer.h"
#include "domain/project/station.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/block_reinforce_engine.h"
#include "engines/engine_numerics.h"
#include "engines/panelize/panelize.h"
#include "engines/layout/reinforce_manager.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace block_reinforce_ncma_test {

class BlockReinforceNCMATest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        ImperialUnits = false;
        Scope.Data.SetPanelizerFactory([] { return std::make_shared<TPanelizer>(); });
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
        TWallPanel& p = ReinforcedPanel(0.0);
        p.ClearLayers();
        p.SetTotalCourses(15);
        p.Save();
        return p;
    }

    // Generates the panel's layout and judges it by the layout rules.
    // Spacing: min(4 courses, Rs 0.8128 m over 0.2 m = 4) = 4.
    void GenerateAndCheck(TWallPanel& p, bool uniform) {
        Engine->SetUniformReinforcement(uniform);
        TReinforceEngine& engine = Manager.ReinforceEngine(*Wall);
        bool warned = false;
        try {
            EXPECT_TRUE(engine.ReinforceWall(Wall, &p, 1, 0));
        } catch (const TKeltoWarning& e) {
            EXPECT_STREQ(e.what(), GenerationFailedMessage);
            warned = true;
        }
        const auto& layers = p.Layers();
        ASSERT_FALSE(layers.empty());
        if (!warned) {
            EXPECT_EQ(p.Status(), PanelPass);
        }
        EXPECT_EQ(StoredLayers(p), static_cast<int>(layers.size()));

        for (std::size_t i = 0; i < layers.size(); ++i) {
            TLayer& l = *layers[i];
            SCOPED_TRACE("layer on course " + std::to_string(l.Course()));
            EXPECT_NEAR(l.Elevation(), p.ElevationAt(l.Course()), 1e-9);
            const double steps = l.Width() / 0.05;
            EXPECT_NEAR(steps, std::round(steps), 1e-6);
            if (i == 0) continue;
            EXPECT_GT(l.Course(), layers[i - 1]->Course());
            if (uniform)
                EXPECT_EQ(l.Width(), layers[0]->Width());
            else
                EXPECT_GE(l.Width(), layers[i - 1]->Width());
        }

        Engine->Initialize(p);
        Engine->CalcBackSlope();
        Engine->CalcKaRein();
        EXPECT_TRUE(Engine->CalcCrestToppling(true));
        EXPECT_TRUE(Engine->CalcSeismicCrestToppling(true));

        if (!warned) {
            // Nothing the thinning could still remove: every removable layer
            // is needed.
            const int spacing = 4;
            for (int j = static_cast<int>(layers.size()) - 1; j >= 0 && layers.size() >= 2; --j) {
                const int count = static_cast<int>(layers.size());
                const int next = j + 1 < count ? layers[static_cast<std::size_t>(j + 1)]->Course() : p.TotalCourses();
                const int below = j > 0 ? layers[static_cast<std::size_t>(j - 1)]->Course() : 0;
                if (spacing < next - below) continue;
                std::unique_ptr<TLayer> out = p.Layers().Extract(layers[static_cast<std::size_t>(j)]);
                p.ClearAnalysisResults();
                Engine->AnalyzeReinforced(p);
                EXPECT_NE(p.Status(), PanelPass) << "layer on course " << out->Course() << " was not needed";
                p.Layers().Insert(static_cast<std::size_t>(j), std::move(out));
            }
        }

        // Sizing prepares the engine for the panel itself, so it comes last.
        for (const auto& l : layers)
            EXPECT_GE(l->Width() + 1e-9, engine.CalcReinforcementLength(*Wall, p, l->Course(), true)) << l->Course();
    }

    // A grid added on top of course index c, then removed again; both
    // leave the panel pending.
    void AddAndRemoveGrid(TWallPanel& p, int c) {
        TReinforceEngine& engine = Manager.ReinforceEngine(*Wall);
        const std::size_t before = p.Layers().size();
        bool existed = false;
        for (const auto& l : p.Layers()) existed = existed || l->Course() == c + 1;
        ASSERT_TRUE(engine.AddGrid(p, c, Rein, 0));
        EXPECT_EQ(p.Status(), PanelPending);
        int onCourse = 0;
        for (const auto& l : p.Layers()) {
            if (l->Course() != c + 1) continue;
            ++onCourse;
            EXPECT_NEAR(l->Elevation(), p.ElevationAt(c + 1), 1e-9);
            EXPECT_EQ(l->WallReinforcement(), Rein);
        }
        EXPECT_EQ(onCourse, 1);
        EXPECT_EQ(p.Layers().size(), existed ? before : before + 1);
        p.SetStatus(PanelPass);
        EXPECT_TRUE(engine.RemoveGrid(p, c));
        EXPECT_EQ(p.Status(), PanelPending);
        // The removed layer is marked; the panel's save drops it.
        p.Save();
        EXPECT_EQ(p.Layers().size(), existed ? before - 1 : before);
        for (const auto& l : p.Layers()) EXPECT_NE(l->Course(), c + 1);
    }

    int StoredLayers(const TWallPanel& p) {
        return static_cast<int>(std::get<std::int64_t>(
            Mgr->FirstValue("SELECT COUNT(*) FROM \"Layer\" WHERE \"WallPanelRef\" = ?", {p.OID()})));
    }

    TReinforceManager Manager{[this]() -> TAnalysisEngine& { return *Engine; }};
};

TEST_F(BlockReinforceNCMATest, GeneratedLayoutFollowsTheRules) {
    TWallPanel& p = Panel();
    GenerateAndCheck(p, false);
    AddAndRemoveGrid(p, 6);
}

// The standard panelizer cuts a wall whose top grade climbs from 1.0 m to
// 4.0 m; the lowest, a middle and the highest panel are laid out, one of
// them with uniform lengths, under a surcharge.
TEST_F(BlockReinforceNCMATest, LayoutsOfAPanelizedWallFollowTheRules) {
    for (const auto& [x, top] : {std::pair{0.0, 1.0}, std::pair{27.0, 4.0}}) {
        TStation& st = *Wall->AddStation();
        st.SetOrigin(x);
        st.SetBottom(0.0);
        st.SetTop(top);
    }
    TPanelizer panelizer;
    panelizer.Panelize(*Wall);
    auto& panels = Wall->WallPanels();
    ASSERT_GE(panels.size(), 10u) << panelizer.ErrorMsg();
    Wall->SavePanels();
    TWallPanel* chosen[] = {panels.First(), panels[panels.size() / 2], panels.Last()};
    EXPECT_LT(chosen[0]->Height(), chosen[2]->Height());
    for (TWallPanel* p : chosen) {
        SCOPED_TRACE("panel of " + std::to_string(p->TotalCourses()) + " courses");
        p->SetDeadLoad(5.0);
        p->SetLiveLoad(10.0);
        p->Save();
        GenerateAndCheck(*p, p == chosen[1]);
    }
    AddAndRemoveGrid(*chosen[2], chosen[2]->TotalCourses() / 2);
    AddAndRemoveGrid(*chosen[1], chosen[1]->Layers()[0]->Course() - 1);
}

// Sizing one panel never reads what the analysis of another left behind.
TEST_F(BlockReinforceNCMATest, LengthIsThePanelsOwnWhateverWasAnalysedBefore) {
    TWallPanel& a = ReinforcedPanel(0.0);
    TWallPanel& b = NewPanel();
    b.SetTop(1.6);
    b.SetTotalCourses(8);
    b.SetBottomLeftBase(0.2);
    b.SetBottomRightBase(0.2);
    b.Save();
    TReinforceEngine& engine = Manager.ReinforceEngine(*Wall);
    const double alone = engine.CalcReinforcementLength(*Wall, b, 6, true);
    Engine->AnalyzePanel(a);
    EXPECT_EQ(engine.CalcReinforcementLength(*Wall, b, 6, true), alone);
}

} // namespace block_reinforce_ncma_test
} // namespace kelto::test
