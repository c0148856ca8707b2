#pragma once
// A project under an NCMA standard with every default criterion, one wall
// and the panels of the worked examples (see reference/ncma3_reference.py
// for the same inputs written out).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "analysis/ncma/ncma3.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/example_products.h"
#include "tests/analysis/ncma/ncma3_expected_types.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {

class NCMA3Fixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        // The fixture's own "NCMA3" standard is already stored, so the engine
        // registers nothing; the criteria it needs are added here.
        Engine = std::make_unique<TNCMA3Analysis>();
        for (const TCriteriaRegistration& row : TNCMA3Analysis::StandardTable().Criteria)
            Std->Criterias().push_back(std::make_shared<TCriteria>(Std, row.CriteriaType, row.AnalysisType, row.Seismic,
                                                                   row.Category, row.Term, row.Description, row.Value,
                                                                   row.Operation, row.Measure));
        if (WithFillRows) AddFillRows();
        Std->Save();
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("W");
        Wall->SetWallSRWUnit(ExampleBlockUnit(0));
        Wall->SetCopingInHeight(true);
        Wall->SetBaseThickness(0.15);
        // The examples without seismic loading assume no acceleration at all:
        // the coefficients are recorded whether or not the wall includes it.
        Wall->SetSeismicPeakAccel(0.0);
        Wall->SetSeismicDeflectAmount(0.0);
        Rein = Wall->AddReinforcement();
        Rein->SetTult(40.0);
        Rein->SetCreep(1.6);
        Rein->SetDurability(1.1);
        Rein->SetInstallDamage(1.05);
        Rein->SetSlidingCoeff(0.8);
        Rein->SetPulloutCoeff(0.85);
        Rein->SetMinConnectCapacity(5.0);
        Rein->SetConnectCapacity(8.0);
        Rein->SetLoadIP1(10.0);
        Rein->SetMaxConnectCapacity(12.0);
        Rein->SetLoadIP2(20.0);
        Rein->SetMaxShearCapacity(15.0);
        Wall->Save();
        Wall->SaveReinforcements();
    }

    // The eight rows of the concrete-reinforced wall, which only the shipped
    // database carries, described as it describes them.
    void AddFillRows() {
        auto add = [&](ECriteriaType type, bool seismic, const char* cat, const char* term, const char* description,
                       double value) {
            Std->Criterias().push_back(std::make_shared<TCriteria>(Std, type, atQuarrimesh, seismic, cat, term,
                                                                   description, value, ">=", mcnop));
        };
        add(ctEmpirical, false, "", "Quarrimesh L/H Ratio", "Quarrimesh Length to Height Ratio", 0.3);
        add(ctEmpirical, false, "", "Quarrimesh Depth", "Quarrimesh Depth", 0.1);
        add(ctAnalysis, false, "External", "FSsl", "Base Sliding", 1.5);
        add(ctAnalysis, false, "External", "FSot", "Overturning", 2.0);
        add(ctAnalysis, false, "External", "FSbc", "Bearing Capacity", 2.0);
        add(ctAnalysis, true, "External", "FSslseismic", "Base Sliding", 1.1);
        add(ctAnalysis, true, "External", "FSotseismic", "Overturning", 1.1);
        add(ctAnalysis, true, "External", "FSbcseismic", "Bearing Capacity", 1.1);
    }

    // A panel of the wall, run with the vertical forces as VerticalForces
    // says (each run of the program gives it the Options' switch).
    TWallPanel& NewPanel() {
        TWallPanel& p = *Wall->AddPanel();
        p.SetIncludeVerticalForces(VerticalForces);
        return p;
    }

    // The reinforced example: 3.0 m, embedment 0.4, a 10° slope whose crest
    // is 3.0 m back, dead load 5 kPa at 0.5 m, live load 10 kPa at 1.0 m,
    // three layers.
    TWallPanel& ReinforcedPanel(double batter) {
        Wall->WallSRWUnit()->SetBatter(batter);
        TWallPanel& p = NewPanel();
        p.SetBottom(0.0);
        p.SetTop(3.0);
        p.SetBottomLeftBase(0.4);
        p.SetBottomRightBase(0.4);
        p.SetUpperSlopeAngle(10.0);
        p.SetUpperSlopeCrest(3.0);
        p.SetDeadLoad(5.0);
        p.SetDeadOffset(0.5);
        p.SetLiveLoad(10.0);
        p.SetLiveOffset(1.0);
        AddLayer(p, 2, 0.4, 2.2);
        AddLayer(p, 6, 1.2, 2.2);
        AddLayer(p, 11, 2.2, 2.0);
        p.Save();
        return p;
    }

    // The gravity example: 4 courses (0.8 m), embedment 0.2, batter 6°, a
    // 10° slope with its crest 1.0 m back, dead load 2 kPa at 0.5 m, live
    // load 3 kPa at 0.4 m, seismic A = 0.3 with 0.05 m deflection.
    TWallPanel& ConventionalPanel() {
        Wall->WallSRWUnit()->SetBatter(6.0);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);
        Wall->SetSeismicDeflectAmount(0.05);
        TWallPanel& p = NewPanel();
        p.SetBottom(0.0);
        p.SetTop(0.8);
        p.SetBottomLeftBase(0.2);
        p.SetBottomRightBase(0.2);
        p.SetTotalCourses(4);
        p.SetUpperSlopeAngle(10.0);
        p.SetUpperSlopeCrest(1.0);
        p.SetDeadLoad(2.0);
        p.SetDeadOffset(0.5);
        p.SetLiveLoad(3.0);
        p.SetLiveOffset(0.4);
        p.SetConcreteUnitWeight(23.0);
        p.Save();
        return p;
    }

    TLayer* AddLayer(TWallPanel& p, int course, double elevation, double width) {
        TLayer* layer = p.AddLayer();
        layer->SetCourse(course);
        layer->SetElevation(elevation);
        layer->SetWidth(width);
        layer->SetWallReinforcement(Rein);
        return layer;
    }

    std::string StoredStatus(const TWallPanel& p) {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {p.OID()}));
    }

    static ::testing::AssertionResult Near(double actual, double expected, double rel = 1e-9) {
        if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
        if (actual == expected) return ::testing::AssertionSuccess();
        const double tol = rel * std::max(std::fabs(expected), 1e-3);
        if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual << " is not " << expected;
    }

    void ExpectAnalysis(const TWallPanel& p, std::span<const ncma::TExpectedResult> results,
                        std::span<const ncma::TExpectedLine> lines) {
        const std::size_t NR = results.size();
        const std::size_t NL = lines.size();
        ASSERT_EQ(p.AnalysisResults().size(), NR);
        for (std::size_t i = 0; i < NR; ++i) {
            const ncma::TExpectedResult& e = results[i];
            const TAnalysisResult& r = *p.AnalysisResults()[i];
            SCOPED_TRACE("result " + std::to_string(i) + " " + e.Term);
            const TCriteria& cri = *r.WallCriteria()->Criteria();
            EXPECT_EQ(cri.Term(), e.Term);
            EXPECT_EQ(cri.Category(), e.Category);
            EXPECT_EQ(cri.AnalysisType(), e.AnalysisType);
            EXPECT_EQ(r.LayerNumber(), e.LayerNumber);
            EXPECT_EQ(r.CourseNumber(), e.CourseNumber);
            EXPECT_TRUE(Near(r.TestResult(), e.Value));
            EXPECT_EQ(r.Seismic(), e.Seismic);
            EXPECT_EQ(r.Pass(), e.Pass);
        }
        ASSERT_EQ(p.CalcDetails().size(), NL);
        for (std::size_t i = 0; i < NL; ++i) {
            const ncma::TExpectedLine& e = lines[i];
            const TCalcDetail& l = *p.CalcDetails()[i];
            SCOPED_TRACE("line " + std::to_string(i) + " eq " + std::to_string(e.EqNumber));
            EXPECT_EQ(l.EqNumber(), e.EqNumber);
            EXPECT_TRUE(Near(l.Value(), e.Value));
            EXPECT_EQ(l.LayerNumber(), e.LayerNumber);
            EXPECT_EQ(l.CourseNumber(), e.CourseNumber);
            EXPECT_EQ(l.Seismic(), e.Seismic);
        }
    }

    bool WithFillRows = false;
    std::unique_ptr<TNCMA3Analysis> Engine;
    TWall* Wall = nullptr;
    TWallReinforcement* Rein = nullptr;
    // Whether the panels made from here on count the vertical forces.
    bool VerticalForces = true;
};

} // namespace kelto::test
