#pragma once
// A wall under the NCMA engine (the reinforced example's unit, soils and
// reinforcement) with an engine manager that owns the stability searches
// and is bound to them, as the program makes it.

#include <memory>

#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/catalogue/criteria.h"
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

    std::unique_ptr<TAnalysisEngineManager> Manager;
};

} // namespace kelto::test
