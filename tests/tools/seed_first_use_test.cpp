// A fresh install in use: walls made from the shipped catalogue (the default
// soils, a block unit and a geogrid) analysed by every design-code engine,
// and the program's own first run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/project/analysis_result.h"
#include "domain/database_manager.h"
#include "domain/project/layer.h"
#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/temp_home.h"

extern char** environ;

namespace kelto::test {
namespace seed_first_use_test {

namespace fs = std::filesystem;

const char* const kBlock = "Generic Block 200"; // 0.2 high, 0.3 deep, coping 0.1
const char* const kGeogrid = "Geogrid PET 55";

// The start-up sequence of the program, headless, on a data folder seeded
// from the build tree's resources.
class SeededCatalogue : public TKeltoTest {
protected:
    void SetUp() override {
        TDataManagerOptions options;
        options.ResourcesFolder = fs::path(KELTO_SEED_DATABASE).parent_path();
        Data = std::make_unique<TDataManager>(options);
        Engines = std::make_unique<TAnalysisEngineManager>(ProductionEngineTable(), TStabilitySearchFactory{});
        Global = std::make_unique<TSRWGlobalData>(Engines->HasEnginePredicate());
        Global->Load();
        SetSRWGlobalData(Global.get());
    }
    void TearDown() override {
        if (Global) Global->SetCurrentProject(nullptr);
        Project.reset();
        SetSRWGlobalData(nullptr);
    }

    // A new project under the standard of code with one new wall faced with
    // the catalogue block, and a copy of the catalogue geogrid on it.
    TWall& NewWall(const std::string& code) {
        TStandard* standard = nullptr;
        for (const auto& s : Global->Standards())
            if (s->Code() == code) standard = s.get();
        if (!standard) throw std::logic_error("no standard " + code);
        Project = std::make_unique<TProject>();
        Project->SetName("Seeded " + code);
        Project->SetClient("Client");
        Project->SetStandard(standard);
        Project->Load();
        Global->SetCurrentProject(Project.get());
        TWall& wall = *Project->ActiveRevision()->AddWall("W");
        wall.SetCopingInHeight(false);

        auto unit = std::make_unique<TWallSRWUnit>();
        unit->CopyFrom(Catalogue(Global->SRWUnits(), kBlock));
        wall.SetWallSRWUnit(std::move(unit));
        // With the unit in place the copy also takes the pair's connection.
        Rein = wall.AddReinforcement();
        Rein->CopyFrom(Catalogue(Global->Reinforcements(), kGeogrid), code, Global->SRWUnits());
        wall.Save();
        wall.SaveReinforcements();
        return wall;
    }

    template <class T>
    static T& Catalogue(const TObjectList<T>& list, const std::string& name) {
        for (const auto& item : list)
            if (item->Name() == name) return *item;
        throw std::logic_error("no catalogue item " + name);
    }

    // A panel of courses of the 0.2 m block, embedded 0.2 m, with layers on
    // the given courses (none: a conventional panel).
    static TWallPanel& NewPanel(TWall& wall, int courses, const std::vector<int>& layerCourses,
                                TWallReinforcement* rein) {
        TWallPanel& panel = *wall.AddPanel();
        panel.SetLeftSide(0);
        panel.SetRightSide(2);
        panel.SetBottom(0);
        panel.SetTop(0.2 * courses);
        panel.SetTotalCourses(courses);
        panel.SetBottomLeftBase(0.2);
        panel.SetBottomRightBase(0.2);
        panel.SetLiveLoad(10.0);
        for (int course : layerCourses) {
            TLayer* layer = panel.AddLayer();
            layer->SetCourse(course);
            layer->SetElevation(0.2 * course);
            layer->SetWidth(1.6);
            layer->SetWallReinforcement(rein);
        }
        panel.Save();
        return panel;
    }

    // Runs the open project's engine as the program does; an exception is
    // the analysis stopping short (a missing criterion among others).
    ::testing::AssertionResult Analyze(TWallPanel& panel) {
        try {
            if (!Engines->AnalysisEngine().AnalyzePanel(panel))
                return ::testing::AssertionFailure() << "AnalyzePanel returned false";
        } catch (const std::exception& e) {
            return ::testing::AssertionFailure() << e.what();
        }
        if (panel.AnalysisResults().empty()) return ::testing::AssertionFailure() << "no results";
        if (panel.Status() != "PASS" && panel.Status() != "FAIL")
            return ::testing::AssertionFailure() << "status " << panel.Status();
        for (const auto& r : panel.AnalysisResults())
            if (!r->WallCriteria() || !r->WallCriteria()->Criteria())
                return ::testing::AssertionFailure() << "a result without its criterion";
        return ::testing::AssertionSuccess();
    }

    static const TAnalysisResult* Result(const TWallPanel& panel, EAnalysisType type, const std::string& term) {
        for (const auto& r : panel.AnalysisResults()) {
            const TCriteria& c = *r->WallCriteria()->Criteria();
            if (c.AnalysisType() == type && c.Term() == term) return r.get();
        }
        return nullptr;
    }

    std::unique_ptr<TDataManager> Data;
    std::unique_ptr<TAnalysisEngineManager> Engines;
    std::unique_ptr<TSRWGlobalData> Global;
    std::unique_ptr<TProject> Project;
    TWallReinforcement* Rein = nullptr;
};

TEST_F(SeededCatalogue, AReinforcedBlockPanelAnalysesToTheEndUnderEveryStandard) {
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"}) {
        SCOPED_TRACE(code);
        TWall& wall = NewWall(code);
        // The copy took this code's strength and the block's connection.
        EXPECT_EQ(Rein->Tult(), 55);
        EXPECT_EQ(Rein->ConnectCapacity(), 33);
        TWallPanel& panel = NewPanel(wall, 10, {2, 5, 8}, Rein);
        EXPECT_TRUE(Analyze(panel));
        EXPECT_TRUE(std::any_of(panel.AnalysisResults().begin(), panel.AnalysisResults().end(), [](const auto& r) {
            return r->WallCriteria()->Criteria()->AnalysisType() == atReinforced;
        }));
    }
}

// Concrete-filled gravity walls test against rows only the shipped database
// carries.
TEST_F(SeededCatalogue, AConcreteFilledPanelFindsItsOwnCriteria) {
    for (const char* code : {"NCMA3", "AS4678"}) {
        SCOPED_TRACE(code);
        TWall& wall = NewWall(code);
        TWallPanel& panel = NewPanel(wall, 6, {}, nullptr);
        panel.SetUseConcreteRein(true);
        panel.SetConcreteDepth(0.5);
        panel.SetConcreteUnitWeight(23.0);
        panel.Save();
        ASSERT_TRUE(Analyze(panel));

        // The fill's depth against the 0.3 m of the seed, and the block's
        // depth with the fill over the height less the coping:
        // (0.3 + 0.5) / (1.2 - 0.1) = 0.72727.
        const TAnalysisResult* depth = Result(panel, atQuarrimesh, "Quarrimesh Depth");
        ASSERT_NE(depth, nullptr);
        EXPECT_DOUBLE_EQ(depth->TestResult(), 0.5);
        EXPECT_DOUBLE_EQ(depth->WallCriteria()->TestValue(), 0.3);
        EXPECT_TRUE(depth->Pass());
        const TAnalysisResult* ratio = Result(panel, atQuarrimesh, "Quarrimesh L/H Ratio");
        ASSERT_NE(ratio, nullptr);
        EXPECT_NEAR(ratio->TestResult(), 0.8 / 1.1, 1e-12);
        EXPECT_DOUBLE_EQ(ratio->WallCriteria()->TestValue(), 0.3);
        EXPECT_TRUE(ratio->Pass());
    }
}

// ---- the program's first run -----------------------------------------------

class FirstRun : public TKeltoTest {};

// The child inherits the test's temporary HOME and XDG folders. The program
// prints its line once the window is up and then runs until closed, so the
// test ends it by its process id.
TEST_F(FirstRun, TheProgramSeedsTheDataFolderAndSaysSo) {
    const std::string out = TempHome.Root() + "/stdout.txt";
    ASSERT_FALSE(fs::exists(DataFolder()));
    // Any box goes to stderr and is answered, so a failed start ends.
    ::setenv("KELTO_TEST_MESSAGES", "stderr", 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = KELTO_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);

    const auto readOut = [&out] {
        std::ifstream in(out);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // Far below the test time-out; a start takes seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool ended = false;
    int status = 0;
    while (!ended && readOut().find(" (present)\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(ended) << "the program ended instead of showing its window";

    const std::string printed = readOut();
    const std::string database = DataFolder() + "/kelto.db";
    EXPECT_NE(printed.find(" database: " + database + " (present)\n"), std::string::npos) << printed;
    ASSERT_TRUE(fs::exists(database));
    TSqliteMgr conn;
    conn.ConnectFile(database);
    EXPECT_GT(std::get<std::int64_t>(conn.FirstValue("SELECT count(*) FROM SRWUnit")), 0);
}

} // namespace seed_first_use_test
} // namespace kelto::test
