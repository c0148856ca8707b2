/*
 * Builds the shared starting state for the BS 8006 engine tests: a project opened on the stored
 * BS8006 standard, holding one example wall. SetUp runs the base fixture and makes a fresh engine.
 * It then fetches the standard row by its Code, loads it, hands it to the scope's standards and
 * opens the project on it, all before BuildWall fills the wall. Tests then change inputs through
 * the Wall, Panel and Rein pointers and call the engine directly, using the helpers to find
 * criteria on the wall and results on the panel by term.
 */
#pragma once
// A project under the registered BS 8006 standard with one wall of block
// units and one panel: the wall of the worked examples (the same inputs as
// example_inputs() in reference/bs8006_reference.py).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/bs8006/bs8006_analysis.h"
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

class BS8006Fixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        Engine = std::make_unique<TBS8006Analysis>();
        auto stored = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {TIOValue(std::string("BS8006"))}));
        // A fatal failure here ends SetUp, and Google Test then skips the test body, so no test
        // runs against a missing standard.
        ASSERT_NE(stored, nullptr);
        stored->Load();
        // Ownership passes to the scope's standard list; BS keeps only the pointer Add returns,
        // and the project is opened on it.
        BS = Scope.Data.Standards().Add(std::move(stored));
        OpenProject(BS);
        BuildWall();
    }

    // A new wall of the example with its panel, in the same project.
    void BuildWall() {
        // The counter gives each call its own name (W1, W2, ...), so a test can build a second
        // wall in the same revision.
        Wall = Project->ActiveRevision()->AddWall("W" + std::to_string(++Walls));
        Wall->SetCopingInHeight(false);
        Wall->SetBSShortterm(true);
        Wall->SetBaseThickness(0.15);

        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(utBlock);
        unit->SetHeight(0.2);
        unit->SetDepth(0.3);
        unit->SetWidth(0.45);
        unit->SetMass(40.0);
        unit->SetBatter(5.0);
        unit->SetCopingHeight(0.1);
        unit->SetShearCapacity(10.0);
        unit->SetMaxShearCapacity(11.0);
        unit->SetShearAngle(25);
        Wall->SetWallSRWUnit(std::move(unit));

        // Arguments run friction angle, unit weight, cohesion, then the BS cohesion value: for the
        // reinforced fill these are 32°, 19.0, 2.0 and 20.0.
        SetSoil(*Wall->ReinforcedWallSoil(), 32, 19.0, 2.0, 20.0);
        SetSoil(*Wall->RetainedWallSoil(), 28, 18.0, 0.0, 0.0);
        SetSoil(*Wall->FoundationWallSoil(), 30, 20.0, 3.0, 40.0);
        SetSoil(*Wall->BaseWallSoil(), 34, 21.0, 0.0, 0.0);

        // Every layer below is tied to this one product, so a test that changes Rein changes the
        // input of all three layers at once.
        Rein = Wall->AddReinforcement();
        Rein->SetTult(40.0);
        Rein->SetbsRFw(1.05);
        Rein->SetDurability(1.1);
        Rein->SetInstallDamage(1.15);
        Rein->SetCreep(1.6);
        Rein->Setbsfs(1.0);
        Rein->SetSlidingCoeff(0.8);
        Rein->SetPulloutCoeff(0.85);
        Rein->SetMinConnectCapacity(8.0);
        Rein->SetLoadIP1(10.0);
        Rein->SetLoadIP2(30.0);
        Rein->SetConnectCapacity(14.0);
        Rein->SetMaxConnectCapacity(20.0);

        Panel = Wall->AddPanel();
        Panel->SetBottom(0.0);
        Panel->SetTop(3.1);
        Panel->SetBottomLeftBase(0.4);
        Panel->SetBottomRightBase(0.5);
        Panel->SetUpperSlopeAngle(15.0);
        Panel->SetUpperSlopeCrest(1.0);
        Panel->SetLiveLoad(10.0);
        Panel->SetLiveOffset(1.5);
        Panel->SetDeadLoad(5.0);
        Panel->SetDeadOffset(0.5);
        // There are fifteen courses; the layers sit at courses 2, 6 and 11, at elevations 0.4, 1.2
        // and 2.2, with lengths 2.4, 2.4 and 1.5.
        Panel->SetTotalCourses(15);
        AddLayer(0.4, 2.4, 2);
        AddLayer(1.2, 2.4, 6);
        AddLayer(2.2, 1.5, 11);
    }

    static void SetSoil(TWallSoil& soil, int phi, double gamma, double c, double cu) {
        soil.SetFrictionAngle(phi);
        soil.SetUnitWeight(gamma);
        soil.SetCohesion(c);
        soil.SetBSCohesion(cu);
    }

    TLayer* AddLayer(double elevation, double width, int course) {
        TLayer* layer = Panel->AddLayer();
        layer->SetElevation(elevation);
        layer->SetWidth(width);
        layer->SetCourse(course);
        layer->SetWallReinforcement(Rein);
        return layer;
    }

    // A second product on the wall, marked for use at the base.
    TWallReinforcement* AddBaseReinforcement(double slidingCoeff) {
        TWallReinforcement* base = Wall->AddReinforcement();
        base->SetbsUseAtBase(true);
        base->SetSlidingCoeff(slidingCoeff);
        return base;
    }

    // Returns the first wall criterion whose criteria match both analysis type and term, skipping
    // entries with no criteria; a miss records a non-fatal failure and the caller gets null.
    std::shared_ptr<TWallCriteria> Criterion(EAnalysisType at, const char* term) {
        for (const auto& wc : Wall->WallCriterias())
            if (wc->Criteria() && wc->Criteria()->AnalysisType() == at && wc->Criteria()->Term() == term) return wc;
        ADD_FAILURE() << "no criterion " << term;
        return nullptr;
    }

    // Unlike Criterion, this matches on the term alone and erases every match, whatever its
    // analysis type.
    void RemoveCriterion(const char* term) {
        std::erase_if(Wall->WallCriterias(), [term](const std::shared_ptr<TWallCriteria>& wc) {
            return wc->Criteria() && wc->Criteria()->Term() == term;
        });
    }

    std::vector<std::string> ResultTerms() const {
        std::vector<std::string> terms;
        for (const auto& r : Panel->AnalysisResults()) terms.push_back(r->WallCriteria()->Criteria()->Term());
        return terms;
    }

    // Layer 0, the default, picks the whole-panel result; the first result matching term, layer
    // number and seismic flag is returned, or null when none does.
    const TAnalysisResult* Result(const std::string& term, int layerNumber = 0, bool seismic = false) const {
        for (const auto& r : Panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layerNumber &&
                r->Seismic() == seismic)
                return r.get();
        return nullptr;
    }

    // A new engine is made in each SetUp, so no engine state carries from one test to the next.
    std::unique_ptr<TBS8006Analysis> Engine;
    TStandard* BS = nullptr;
    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
    TWallReinforcement* Rein = nullptr;
    int Walls = 0;
};

} // namespace kelto::test
