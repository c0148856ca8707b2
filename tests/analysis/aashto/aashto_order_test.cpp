#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_order_test {

// Three panels that leave very different working values behind: a seismic
// reinforced panel and a seismic gravity panel, both on the trial-wedge path,
// and a panel of a second wall without seismic loading.
class AASHTOOrder : public AASHTOFixture {
public:
    void SetUp() override {
        AASHTOFixture::SetUp();
        Wall->SetIncludeSeismic(true);
        Panel->SetUpperSlopeAngle(15);
        Reinforced = Panel;
        Gravity = Wall->AddPanel();
        Gravity->SetTop(1.1);
        Gravity->SetRightSide(2);
        Gravity->SetBottomLeftBase(0.2);
        Gravity->SetBottomRightBase(0.2);
        Gravity->SetUpperSlopeAngle(15);
        Gravity->SetLiveLoad(5);
        Wall->Save();
        Gravity->Save();

        TWall* first = Wall;
        TWallReinforcement* firstRein = Rein;
        Wall = Project->ActiveRevision()->AddWall("Plain");
        Wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
        Rein = Wall->AddReinforcement();
        Rein->SetCode("GG2");
        Panel = Wall->AddPanel();
        ApplyDefaults();
        Wall->Save();
        Wall->SaveReinforcements();
        Panel->Save();
        Plain = Panel;
        Wall = first;
        Rein = firstRein;
        Panel = Reinforced;
    }

    // Everything an analysis wrote, doubles by their bits.
    static std::vector<std::string> Snapshot(const TWallPanel& p) {
        std::vector<std::string> out;
        auto bits = [](double v) { return std::to_string(std::bit_cast<std::uint64_t>(v)); };
        for (const auto& r : p.AnalysisResults()) {
            const TCriteria* c = r->WallCriteria()->Criteria().get();
            out.push_back(std::to_string(c->AnalysisType()) + c->Category() + c->Term() + " " +
                          std::to_string(r->LayerNumber()) + "/" + std::to_string(r->CourseNumber()) +
                          (r->Seismic() ? "s " : " ") + bits(r->TestResult()) + (r->Pass() ? " pass" : " fail"));
        }
        for (const auto& l : p.CalcDetails())
            out.push_back(std::to_string(l->EqNumber()) + " " + std::to_string(l->LayerNumber()) + "/" +
                          std::to_string(l->CourseNumber()) + (l->Seismic() ? "s " : " ") + bits(l->Value()));
        out.push_back(p.Status());
        return out;
    }

    std::vector<std::string> Analyse(TAASHTOAnalysis& engine, TWallPanel& p) {
        engine.SetIncludeDetailedCalcs(true);
        engine.AnalyzePanel(p);
        return Snapshot(p);
    }

    TWallPanel* Reinforced = nullptr;
    TWallPanel* Gravity = nullptr;
    TWallPanel* Plain = nullptr;
};

TEST_F(AASHTOOrder, AResultNeverDependsOnThePanelAnalysedBefore) {
    TWallPanel* const panels[] = {Reinforced, Gravity, Plain};
    for (TWallPanel* target : panels) {
        TAASHTOAnalysis fresh;
        const std::vector<std::string> alone = Analyse(fresh, *target);
        ASSERT_GT(alone.size(), 20u);
        for (TWallPanel* before : panels) {
            if (before == target) continue;
            TAASHTOAnalysis engine;
            Analyse(engine, *before);
            EXPECT_EQ(Analyse(engine, *target), alone);
        }
    }
    // Both seismic panels did run the trial wedge.
    TAASHTOAnalysis engine;
    Analyse(engine, *Reinforced);
    EXPECT_TRUE(std::isfinite(LineValue(139)));
}

TEST_F(AASHTOOrder, SeismicCrestTopplingOfAWallWithoutSeismicLoadingPassesSilently) {
    Engine->AnalyzePanel(*Reinforced);
    Engine->Initialize(*Plain);
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(true));
    EXPECT_TRUE(Engine->CalcSeismicCrestToppling(false));
    EXPECT_TRUE(Plain->AnalysisResults().empty());
    EXPECT_EQ(Plain->Status(), "PEND");
}

TEST_F(AASHTOOrder, LayoutEnginesCanCheckCrestTopplingRightAfterInitialize) {
    Engine->AnalyzePanel(*Plain);
    Engine->Initialize(*Reinforced);
    Engine->CalcBackSlope();
    Engine->CalcKaRein();
    const bool silent = Engine->CalcCrestToppling(true);
    const bool silentSeismic = Engine->CalcSeismicCrestToppling(true);
    EXPECT_TRUE(Reinforced->AnalysisResults().empty());
    EXPECT_EQ(Reinforced->Status(), "PEND");
    // The recorded checks of a full analysis agree with the silent ones.
    Engine->CalcCrestToppling(false);
    ASSERT_EQ(Reinforced->AnalysisResults().size(), 1u);
    EXPECT_EQ(Reinforced->AnalysisResults()[0]->Pass(), silent);
    // Behind this panel's 15 deg slope under A 0.3 (xi = 19.03 deg) the
    // reinforced fill of 34 deg has no seismic pressure: the silent trial
    // fails, and the recorded check, which recorded NaN and FAIL, now
    // refuses in words.
    EXPECT_FALSE(silentSeismic);
    try {
        Engine->CalcSeismicCrestToppling(false);
        ADD_FAILURE() << "no refusal";
    } catch (const TInputRefused& w) {
        EXPECT_STREQ(w.what(), kSeismicSlopeSteeperThanFill);
    }
    // A panel whose fill has that pressure records the check as it judged it.
    Reinforced->SetUpperSlopeAngle(10);
    Engine->Initialize(*Reinforced);
    Engine->CalcBackSlope();
    Engine->CalcKaRein();
    const bool seismicWithValue = Engine->CalcSeismicCrestToppling(true);
    Engine->CalcSeismicCrestToppling(false);
    ASSERT_EQ(Reinforced->AnalysisResults().size(), 1u);
    EXPECT_EQ(Reinforced->AnalysisResults()[0]->Pass(), seismicWithValue);
    EXPECT_EQ(Reinforced->AnalysisResults()[0]->WallCriteria()->Criteria()->Term(), "CDRctseismic");
}

} // namespace aashto_order_test
} // namespace kelto::test
