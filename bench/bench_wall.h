#pragma once
// The wall the engine benchmarks share: a private database connected as the
// process-wide IO manager, the NCMA standard in the global data object, and a
// block wall with its soils under a project of that standard.

#include <filesystem>
#include <memory>
#include <string>

#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/example_products.h"
#include "bench/bench_report.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace kelto::bench {

// A database in a private home; the IO manager before it comes back after.
class TBenchDatabase {
public:
    // Without disk syncing the benchmark measures the statements, not the flush.
    explicit TBenchDatabase(bool syncToDisk) {
        const std::string folder = DataFolder();
        std::filesystem::create_directories(folder);
        TSqliteMgr::CreateDatabase(folder + "/" + kDatabaseFileName, test::TestClasses());
        FMgr.Connect(folder);
        if (!syncToDisk) FMgr.Execute("PRAGMA synchronous=OFF");
        FPrevious = IOMgr;
        IOMgr = &FMgr;
    }
    ~TBenchDatabase() {
        IOMgr = FPrevious;
        FMgr.Disconnect();
    }
    TBenchDatabase(const TBenchDatabase&) = delete;
    TBenchDatabase& operator=(const TBenchDatabase&) = delete;

private:
    test::TTempHome FHome;
    TSqliteMgr FMgr;
    TSqliteMgr* FPrevious = nullptr;
};

inline void SetSoil(TWallSoil* soil, int friction, double weight, double cohesion, double factor) {
    soil->SetFrictionAngle(friction);
    soil->SetUnitWeight(weight);
    soil->SetCohesion(cohesion);
    soil->SetFrictionFactor(factor);
}

// Opens project under the stored NCMA standard (the engine must have
// registered it) and adds a seismic block wall of 0.2 m units with its soils.
inline TWall& AddBenchWall(test::TGlobalDataScope& scope, TProject& project) {
    auto standard = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {std::string("NCMA3")}));
    standard->Load();
    TStandard* std = scope.Data.Standards().Add(std::move(standard));
    project.SetName("Bench");
    project.SetStandard(std);
    project.Load();
    scope.Data.SetCurrentProject(&project);

    TWall& wall = *project.ActiveRevision()->AddWall("Bench");
    wall.SetWallSRWUnit(test::ExampleBlockUnit(0));
    wall.SetCopingInHeight(true);
    wall.SetIncludeSeismic(true);
    wall.SetSeismicPeakAccel(0.3);
    wall.SetSeismicDeflectAmount(0.05);
    SetSoil(wall.ReinforcedWallSoil(), 34, 20.5, 0.0, 0.67);
    SetSoil(wall.RetainedWallSoil(), 28, 18.5, 2.0, 0.5);
    SetSoil(wall.FoundationWallSoil(), 26, 19.0, 5.0, 0.45);
    SetSoil(wall.BaseWallSoil(), 40, 22.0, 0.0, 0.8);
    return wall;
}

// Fails the run for a panel of wall that an engine left unanalysed: without
// results, or with a status that is neither a pass nor a failure.
inline void RequireAnalysed(const TWall& wall, const std::string& engine) {
    int left = 0;
    for (const auto& panel : wall.WallPanels())
        if (panel->AnalysisResults().empty() || (panel->Status() != PanelPass && panel->Status() != PanelFail)) ++left;
    if (left > 0) Fail(engine + ": " + std::to_string(left) + " panel(s) left unanalysed");
}

} // namespace kelto::bench
