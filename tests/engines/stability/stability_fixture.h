#pragma once
// A wall under the NCMA engine (the reinforced example's unit, soils and
// reinforcement) with an engine manager that owns the stability searches
// and is bound to them, as the program makes it.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "engines/stability/stability_searches.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {

class TStabilitySearchFixture : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        Manager = MakeEngineManager({{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}});
    }

    // The global stability rows as start-up leaves them in the shipped
    // database: category "Stability", reinforced walls, 1.3 each. The
    // standard's engine table does not carry them.
    void AddGlobalCriteria() {
        for (bool seismic : {false, true})
            Std->Criterias().push_back(std::make_shared<TCriteria>(Std, ctAnalysis, atReinforced, seismic, "Stability",
                                                                   seismic ? "FSGlobalSeismic" : "FSGlobal",
                                                                   "Global Stability", 1.3, ">=", mcnop));
        Std->Save();
        Wall->LoadCriteria();
    }

    // Runs search on panel three times: with layers, without, and without
    // while the wall holds no conventional "Stability" rows. The wall's rows
    // of the two terms (static and seismic) are set at 1 (reinforced, the
    // least minimum there is) and 5.0 (conventional), either side of every
    // factor a search gives here (the walls are built for it),
    // so each result's pass and the panel's status show which row judged:
    // the panel's own analysis type, the reinforced row when no
    // conventional one exists. results: how many a search records.
    void ExpectEachPanelJudgedByItsOwnType(TWallPanel& panel, const char* staticTerm, const char* seismicTerm,
                                           std::size_t results, const std::function<void()>& search) {
        for (const char* term : {staticTerm, seismicTerm}) {
            TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", term)->SetTestValue(1.0);
            TAnalysisEngine::FindFactor(*Wall, atConventional, "Stability", term)->SetTestValue(5.0);
        }
        struct TCase {
            const char* Name;
            bool Layers;
            bool ConventionalRows;
            EAnalysisType Judged;
            const char* Status;
        };
        const TCase cases[] = {
            {"reinforced panel", true, true, atReinforced, "PASS"},
            {"gravity panel", false, true, atConventional, "FAIL"},
            {"gravity panel, no conventional row", false, false, atReinforced, "PASS"},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            if (!c.Layers) panel.ClearLayers();
            if (!c.ConventionalRows)
                std::erase_if(Wall->WallCriterias(), [](const auto& wc) {
                    return wc->Criteria()->Category() == "Stability" &&
                           wc->Criteria()->AnalysisType() == atConventional;
                });
            panel.SetStatus("PEND");
            search();
            ASSERT_EQ(panel.StabilityResults().size(), results);
            for (const auto& r : panel.StabilityResults()) {
                EXPECT_EQ(r->WallCriteria()->Criteria()->AnalysisType(), c.Judged);
                EXPECT_EQ(r->Pass(), c.Judged == atReinforced) << r->TestResult();
            }
            EXPECT_EQ(panel.Status(), c.Status);
        }
    }

    std::unique_ptr<TAnalysisEngineManager> Manager;
};

} // namespace kelto::test
