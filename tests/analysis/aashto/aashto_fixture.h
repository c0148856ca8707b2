/*
 * Builds, for each test, a stored project under the AASHTO standard read from storage, with one
 * wall, its block unit, one reinforcement product, one panel and a TAASHTOAnalysis engine to run
 * against them. SetUp registers the standard before opening the project, fills every input through
 * ApplyDefaults, then saves the wall, its reinforcements and the panel. Tests change Wall, Panel
 * or Rein, call Engine, then read the panel's AnalysisResults and CalcDetails back through
 * ExpectResults, ExpectLines, LineValue or ResultOf, which all compare numbers with the relative
 * Near test.
 */
#pragma once
// A stored project under the registered AASHTO standard with one wall and
// one panel: block facing, five geogrid layers at unequal spacing, level
// backfill with traffic and barrier impact. Tests change what they need
// before analysing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/aashto/aashto2010.h"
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
namespace aashto {

// One expected calculation line: equation number, layer and course numbers, seismic flag and
// value, checked in the order the panel holds its lines.
struct TExpectedLine {
    int Eq;
    int LayerNumber;
    int Course;
    bool Seismic;
    double Value;
};

// One expected check: type, category and term are matched against the criterion behind the result,
// the rest against the result itself.
struct TExpectedResult {
    EAnalysisType Type;
    const char* Category;
    const char* Term;
    int LayerNumber;
    int Course;
    bool Seismic;
    double Value;
    bool Pass;
};

// Relative closeness; infinities and NaN must match in kind.
inline ::testing::AssertionResult Near(double actual, double expected, double rel = 1e-6) {
    // NaN never equals itself, so an expected NaN is met only by a NaN.
    if (std::isnan(expected))
        return std::isnan(actual) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << actual;
    // Infinities have no finite distance, so they must match exactly, sign included.
    if (std::isinf(expected))
        return actual == expected ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << actual;
    // Relative above magnitude 1 and absolute below it: with rel 1e-6 an expected 260.78 allows
    // 2.6e-4, while an expected 0.15 or 0.0 allows 1e-6, so a zero expectation still admits
    // round-off.
    const double tol = rel * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

} // namespace aashto

class AASHTOFixture : public TProjectFixture {
public: // the table tests change the panel through their cases
    void SetUp() override {
        TProjectFixture::SetUp();
        Engine = std::make_unique<TAASHTOAnalysis>();
        // The standard is looked up by the engine's own OID and loaded in full; if it is not
        // stored, the fatal assertion ends the test before its body runs.
        auto stored = IOMgr->QueryGuid<TStandard>(TAASHTOAnalysis::StandardOID);
        ASSERT_NE(stored, nullptr);
        stored->Load();
        // The standard joins the scope before OpenProject so the project opens under it; AStd
        // keeps a plain pointer to the moved object.
        AStd = Scope.Data.Standards().Add(std::move(stored));
        OpenProject(AStd);
        Wall = Project->ActiveRevision()->AddWall("W");
        // ApplyDefaults writes to this soil without a check, so its absence must stop the test
        // here.
        ASSERT_NE(Wall->ReinforcedWallSoil(), nullptr);

        // ApplyDefaults dereferences the unit, so the wall needs one before it runs.
        Wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
        Rein = Wall->AddReinforcement();
        Rein->SetCode("GG");
        Panel = Wall->AddPanel();
        // Must follow AddReinforcement and AddPanel, since it writes through Rein and Panel.
        ApplyDefaults();
        Wall->Save();
        Wall->SaveReinforcements();
        Panel->Save();
    }

    // The example's values on the wall, its unit, soils, product and panel:
    // every input the table tests may change.
    void ApplyDefaults() {
        // Calling this again restores every value below after a test changed them; it saves
        // nothing itself.
        TWallSRWUnit* unit = Wall->WallSRWUnit();
        unit->SetUnitType(0);
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        unit->SetMass(59.5);
        unit->SetCenterOfGravity(0.15);
        unit->SetCopingHeight(0.1);
        unit->SetBatter(0);
        unit->SetShearCapacity(8.0);
        unit->SetMaxShearCapacity(30.0);
        unit->SetShearAngle(30);
        // With the 0.1 coping outside the height, the panel top of 4.1 leaves a design height of
        // 4.0.
        Wall->SetCopingInHeight(false);
        Wall->SetIncludeSeismic(false);
        Wall->SetSeismicPeakAccel(0.3);
        Wall->SetSeismicDeflectAmount(0);
        Wall->SetBaseThickness(0.15);
        // Arguments are friction angle in degrees, unit weight, cohesion and friction factor: 34
        // degrees on the reinforced fill puts its Rankine plane at 45 + 34/2 = 62 degrees.
        SetSoil(Wall->ReinforcedWallSoil(), 34, 20.0, 0, 0.67);
        SetSoil(Wall->RetainedWallSoil(), 30, 19.0, 0, 0.5);
        SetSoil(Wall->FoundationWallSoil(), 30, 18.5, 5.0, 0.45);
        SetSoil(Wall->BaseWallSoil(), 40, 22.0, 0, 0.8);

        Rein->SetTult(60);
        Rein->SetCreep(1.6);
        Rein->SetDurability(1.1);
        Rein->SetInstallDamage(1.1);
        Rein->SetPulloutCoeff(0.8);
        Rein->SetSlidingCoeff(0.85);
        Rein->SetaaAlphaCorrection(0.8);
        Rein->SetaaTlot(50);
        Rein->SetaaTlotReduction(0.9);
        Rein->SetaaCreepReduction(1.2);
        Rein->SetLoadIP1(15);
        Rein->SetLoadIP2(60);
        Rein->SetMinConnectCapacity(10);
        Rein->SetConnectCapacity(20);
        Rein->SetMaxConnectCapacity(26);

        Panel->SetBottom(0);
        Panel->SetTop(4.1);
        Panel->SetLeftSide(0);
        Panel->SetRightSide(5);
        Panel->SetBottomLeftBase(0.8);
        Panel->SetBottomRightBase(0.8);
        Panel->SetUpperSlopeAngle(0);
        Panel->SetUpperSlopeCrest(0);
        Panel->SetLiveLoad(12);
        Panel->SetHeq(0.61);
        Panel->SetIncludeHeq(false);
        Panel->SetIncludeBarrierImpact(true);
        // Five layers, given as elevations, widths and course numbers; index 0 is the lowest at
        // 0.2 and index 4 the highest at 3.2.
        SetLayers({0.2, 0.8, 1.6, 2.4, 3.2}, {3.3, 3.3, 3.3, 3.6, 3.6}, {1, 4, 8, 12, 16});
    }

    static void SetSoil(TWallSoil* soil, int phi, double gamma, double c, double ff) {
        soil->SetFrictionAngle(phi);
        soil->SetUnitWeight(gamma);
        soil->SetCohesion(c);
        soil->SetFrictionFactor(ff);
    }

    void SetLayers(const std::vector<double>& elev, const std::vector<double>& width, const std::vector<int>& course) {
        // Clearing first makes a repeated call replace the layers instead of appending to them.
        Panel->ClearLayers();
        // Widths and courses are read at each index of elev, so all three vectors must have the
        // same length.
        for (std::size_t i = 0; i < elev.size(); ++i) {
            TLayer* layer = Panel->AddLayer();
            layer->SetElevation(elev[i]);
            layer->SetWidth(width[i]);
            layer->SetCourse(course[i]);
            layer->SetWallReinforcement(Rein);
        }
    }

    // Reads the status persisted in the database rather than the panel object; std::get throws if
    // the stored value is not a string.
    std::string StoredStatus() {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {Panel->OID()}));
    }

    void ExpectResults(const std::vector<aashto::TExpectedResult>& expected, double rel = 1e-6) {
        const auto& results = Panel->AnalysisResults();
        // The size is asserted first, so a missing or extra result stops the test before indexing
        // past either vector.
        ASSERT_EQ(results.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const aashto::TExpectedResult& e = expected[i];
            const TAnalysisResult* r = results[i];
            // Names the index and term in any failure below, since many rows share a term.
            SCOPED_TRACE("result " + std::to_string(i) + " " + e.Term);
            const TCriteria* c = r->WallCriteria()->Criteria().get();
            EXPECT_EQ(c->AnalysisType(), e.Type);
            EXPECT_EQ(c->Category(), e.Category);
            EXPECT_EQ(c->Term(), e.Term);
            EXPECT_EQ(r->LayerNumber(), e.LayerNumber);
            EXPECT_EQ(r->CourseNumber(), e.Course);
            EXPECT_EQ(r->Seismic(), e.Seismic);
            EXPECT_TRUE(aashto::Near(r->TestResult(), e.Value, rel));
            EXPECT_EQ(r->Pass(), e.Pass);
        }
    }

    void ExpectLines(const std::vector<aashto::TExpectedLine>& expected, double rel = 1e-6) {
        // The lines must match in number and in order, not just as a set.
        const auto& lines = Panel->CalcDetails();
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const aashto::TExpectedLine& e = expected[i];
            const TCalcDetail* l = lines[i];
            SCOPED_TRACE("line " + std::to_string(i) + " eq " + std::to_string(e.Eq));
            EXPECT_EQ(l->EqNumber(), e.Eq);
            EXPECT_EQ(l->LayerNumber(), e.LayerNumber);
            EXPECT_EQ(l->CourseNumber(), e.Course);
            EXPECT_EQ(l->Seismic(), e.Seismic);
            EXPECT_TRUE(aashto::Near(l->Value(), e.Value, rel));
        }
    }

    // The value of the first line with that equation number on that layer number.
    double LineValue(int eq, int layerNumber = 0) {
        // The seismic flag is not compared: eq 22 is stored as a static line (1.0158) and then a
        // seismic one (0.7004), and LineValue(22) returns the static one.
        for (const auto& l : Panel->CalcDetails())
            if (l->EqNumber() == eq && l->LayerNumber() == layerNumber) return l->Value();
        // A missing line is a non-fatal failure; the NaN returned then fails any Near against a
        // finite value.
        ADD_FAILURE() << "no line " << eq;
        return std::nan("");
    }

    const TAnalysisResult* ResultOf(const char* term, int layerNumber = 0, bool seismic = false) {
        // Matches term, layer number and seismic flag together, so the static and seismic results
        // of one term are told apart.
        for (const auto& r : Panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layerNumber &&
                r->Seismic() == seismic)
                return r.get();
        // Non-fatal, so callers must check the null before dereferencing.
        ADD_FAILURE() << "no result " << term;
        return nullptr;
    }

    // One engine serves every analysis within a test, so working values can pass from one call to
    // the next.
    std::unique_ptr<TAASHTOAnalysis> Engine;
    TStandard* AStd = nullptr;
    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
    TWallReinforcement* Rein = nullptr;
};

} // namespace kelto::test
