/*
 * Builds an AS 4678 wall in a project fixture and checks what the engine records against expected
 * rows. SetUp must run first: it loads the stored standard, opens a project under it, adds a wall
 * with a block unit, four soils and one reinforcement product, then stores a four-layer panel.
 * Engine, Wall, Rein and Panel are shared by every test of a suite deriving from it. ExpectLines
 * and ExpectResults compare the panel's calc details and analysis results in order, row by row,
 * through Near.
 */
#pragma once
// An AS 4678 project in a temporary database: the engine registers its
// standard, a project under it gets one wall with a block facing unit, the
// four soils, one reinforcement product and a stored panel. The numbers are
// those of the independent reference script (reference/as4678_reference.py),
// so its values can be compared with what the engine records.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/as4678/as4678_analysis.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/revision.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {

// The example rows and their closeness test, named apart from the other
// engines' helpers: one test program holds them all.
namespace as4678 {

// One expected calc-detail row, matched by position: equation number, layer and course numbers,
// and value.
struct TLine {
    int Eq;
    int Layer;
    int Course;
    double Value;
};

// One expected analysis result, naming its criterion by analysis type, category and term, with the
// ratio and the pass flag.
struct TResult {
    EAnalysisType Type;
    const char* Category;
    const char* Term;
    int Layer;
    int Course;
    double Value;
    bool Pass;
};

// Equal within a relative 1e-6; an expected 0 asks for (almost) exactly 0,
// infinities and NaN for the same.
inline ::testing::AssertionResult Near(double actual, double expected) {
    // NaN is tested first because NaN never equals itself, and infinities are tested by exact
    // equality because inf - inf is NaN. A 0 gets an absolute bound, since a relative one would
    // demand exact equality. For example, an expected 100 accepts anything within 1e-4 of it.
    if (std::isnan(expected)   ? std::isnan(actual)
        : std::isinf(expected) ? actual == expected
        : expected == 0        ? std::fabs(actual) <= 1e-12
                               : std::fabs(actual - expected) <= 1e-6 * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " expected " << expected;
}

} // namespace as4678

class TAS4678Fixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        // A fresh engine for each test, so no working state carries over from one test to the
        // next.
        Engine = std::make_unique<TAS4678Analysis>();
        TStandardList stored;
        TStandard::LoadList(stored);
        // Only the first stored entry coded AS4678 is loaded and moved into the scope's standards,
        // and the loop stops there. With no such entry, As stays null.
        for (auto& s : stored) {
            if (s->Code() != "AS4678") continue;
            s->Load();
            As = Scope.Data.Standards().Add(std::move(s));
            break;
        }
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_NE(As, nullptr);
        OpenProject(As);
        Wall = Project->ActiveRevision()->AddWall("AS");
        // Structure class 1, inside the 0 to 2 range the engine accepts.
        Wall->SetAusStructureClass(1);
        Wall->SetCopingInHeight(false);

        Wall->SetWallSRWUnit(BlockUnit());
        Wall->SetBaseThickness(0.15);

        // Arguments are friction angle in degrees, unit weight, cohesion and class (0 to 3).
        SetSoil(*Wall->ReinforcedWallSoil(), 32, 19.0, 0.0, 0);
        SetSoil(*Wall->RetainedWallSoil(), 28, 18.0, 2.0, 1);
        SetSoil(*Wall->FoundationWallSoil(), 26, 19.0, 10.0, 3);
        SetSoil(*Wall->BaseWallSoil(), 36, 20.0, 0.0, 0);

        // The reinforcement must exist before the panel, because every layer of the panel points
        // at it.
        Rein = Wall->AddReinforcement();
        Rein->SetCode("G1");
        Rein->SetTult(50.0);
        Rein->Setauphiup(0.9);
        Rein->Setauphirc(0.6);
        Rein->Setauphiue(0.95);
        Rein->Setauphirt(1.0);
        Rein->Setauphirs(0.9);
        Rein->Setauphirst(1.0);
        Rein->Setauphiud(0.95);
        Rein->SetInstallDamage(0.9);
        Rein->Setauphislide(0.8);
        Rein->Setauphiupull1(0.85);
        Rein->Setauphiupull2(0.75);
        Rein->Setauphiuconn(0.9);
        Rein->SetSlidingCoeff(0.8);
        Rein->SetPulloutCoeff(0.7);
        Rein->SetMinConnectCapacity(8.0);
        Rein->SetConnectCapacity(14.0);
        Rein->SetMaxConnectCapacity(20.0);
        Rein->SetLoadIP1(10.0);
        Rein->SetLoadIP2(30.0);
        // The wall and its reinforcements are saved before the panel, which is stored by NewPanel.
        Wall->Save();
        Wall->SaveReinforcements();

        Panel = StaticPanel();
    }

    // Blocks 0.4 x 0.2 x 0.3 of 48 kg (19.6 kN/m3), battered 4 degrees,
    // with a coping 0.1 high.
    static std::unique_ptr<TWallSRWUnit> BlockUnit() {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(0);
        unit->SetDepth(0.3);
        unit->SetWidth(0.4);
        unit->SetHeight(0.2);
        // 48 / (0.4 x 0.2 x 0.3) = 2000 kg/m3.
        unit->SetMass(48.0); // 19.6 kN/m3
        unit->SetBatter(4.0);
        unit->SetCopingHeight(0.1);
        unit->SetShearCapacity(5.0);
        unit->SetShearAngle(30);
        return unit;
    }

    static void SetSoil(TWallSoil& soil, int phi, double gamma, double c, int cls) {
        soil.SetFrictionAngle(phi);
        soil.SetUnitWeight(gamma);
        soil.SetCohesion(c);
        soil.SetAusClass(cls);
    }

    // A level panel 3.7 high (3.6 without the coping) with 0.4 embedment, a
    // live load of 10 and a dead load of 15 set back 8 m, and layers of
    // (elevation, length, course) from the bottom up. Stored.
    TWallPanel* NewPanel(const std::vector<std::tuple<double, double, int>>& layers, double left = 0) {
        // Each call adds another panel, 2 wide from left. The tests give distinct left values (5,
        // 10, 15), so the panels do not overlap.
        TWallPanel* panel = Wall->AddPanel();
        panel->SetLeftSide(left);
        panel->SetRightSide(left + 2);
        panel->SetBottom(0);
        panel->SetTop(3.7);
        panel->SetBottomLeftBase(0.4);
        panel->SetBottomRightBase(0.5);
        panel->SetLiveLoad(10.0);
        panel->SetLiveOffset(0.0);
        panel->SetDeadLoad(15.0);
        panel->SetDeadOffset(8.0);
        // Layers are added in the order given and all share Rein. An empty list gives a panel
        // without reinforcement.
        for (const auto& [elevation, width, course] : layers) {
            TLayer* layer = panel->AddLayer();
            layer->SetElevation(elevation);
            layer->SetWidth(width);
            layer->SetCourse(course);
            layer->SetWallReinforcement(Rein);
        }
        // Saved so that its stored row exists for StoredStatus.
        panel->Save();
        return panel;
    }

    TWallPanel* StaticPanel(double left = 0) {
        // Each course is the elevation divided by the 0.2 block height: 0.2, 0.8, 1.6 and 2.6 give
        // courses 1, 4, 8 and 13.
        return NewPanel({{0.2, 2.8, 1}, {0.8, 2.8, 4}, {1.6, 2.8, 8}, {2.6, 3.0, 13}}, left);
    }

    // Reads the status from the database row by OID, not the in-memory Status(), so it shows only
    // what a run stored. std::get throws if the column comes back as anything but a string.
    std::string StoredStatus(const TWallPanel& panel) {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()}));
    }

    // A missing criterion records a non-fatal failure naming the term and returns null, so callers
    // must still check the pointer.
    std::shared_ptr<TWallCriteria> Criterion(EAnalysisType at, const char* cat, const char* term) {
        auto wc = TAnalysisEngine::FindFactor(*Wall, at, cat, term);
        EXPECT_NE(wc, nullptr) << term;
        return wc;
    }

    static void ExpectLines(const TWallPanel& panel, std::span<const as4678::TLine> lines) {
        // The size is asserted first, so the loop never indexes past either list. An extra or
        // missing equation fails here with both counts.
        ASSERT_EQ(panel.CalcDetails().size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TCalcDetail& got = *panel.CalcDetails()[i];
            const as4678::TLine& want = lines[i];
            SCOPED_TRACE("line " + std::to_string(i) + " eq " + std::to_string(want.Eq));
            EXPECT_EQ(got.EqNumber(), want.Eq);
            EXPECT_EQ(got.LayerNumber(), want.Layer);
            EXPECT_EQ(got.CourseNumber(), want.Course);
            // Every expected line is static.
            EXPECT_FALSE(got.Seismic());
            EXPECT_TRUE(as4678::Near(got.Value(), want.Value));
        }
    }

    static void ExpectResults(const TWallPanel& panel, std::span<const as4678::TResult> results) {
        ASSERT_EQ(panel.AnalysisResults().size(), results.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            const TAnalysisResult& got = *panel.AnalysisResults()[i];
            const as4678::TResult& want = results[i];
            SCOPED_TRACE("result " + std::to_string(i) + " " + want.Term);
            // Asserted because the next line dereferences the criterion.
            ASSERT_NE(got.WallCriteria(), nullptr);
            const TCriteria& cri = *got.WallCriteria()->Criteria();
            EXPECT_EQ(cri.AnalysisType(), want.Type);
            EXPECT_EQ(cri.Category(), want.Category);
            EXPECT_EQ(cri.Term(), want.Term);
            EXPECT_EQ(got.LayerNumber(), want.Layer);
            EXPECT_EQ(got.CourseNumber(), want.Course);
            EXPECT_FALSE(got.Seismic());
            EXPECT_TRUE(as4678::Near(got.TestResult(), want.Value));
            EXPECT_EQ(got.Pass(), want.Pass);
        }
    }

    // Set by SetUp. The raw pointers refer to objects created through the standards list and the
    // wall.
    std::unique_ptr<TAS4678Analysis> Engine;
    TStandard* As = nullptr;
    TWall* Wall = nullptr;
    TWallReinforcement* Rein = nullptr;
    TWallPanel* Panel = nullptr;
};

} // namespace kelto::test
