/*
 * Tests the analysis engine base through a stub engine and a stored project. Initialize resets a
 * panel to PEND with no results or lines. AddTestResult finds a criterion in the wall's rows,
 * tests the value, records a result and folds pass or fail into the panel status. AddCalcDetail
 * records a line only when detailed calculations are on. AnalyzePanel runs the reinforced or
 * conventional hook depending on whether layers exist, and its closing step stores the panel in
 * one transaction. A run stopped by an exception leaves the panel PEND with nothing recorded and
 * the stored rows unchanged. Further tests cover FindFactor's exact match, factors falling back to
 * a registration table, the input readers' messages, the floating-point guard, RegisterStandard's
 * transaction and the NaN-keeping minimum and maximum helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/nan_safe.h"
#include "analysis/standard_registration.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/revision.h"
#include "domain/project/soil_layer.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/analysis/stub_engine.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace analysis_engine_test {

// An infinite test value, which the criteria treat as a number rather than a failure.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A project under the fixture's standard with reinforced-analysis criteria
// added, one wall and one stored panel with three layers on courses 2, 5, 9.
class AnalysisEngineTest : public TProjectFixture {
protected:
    // The three reinforced criteria are added and saved before the project is opened, so the wall
    // made under it carries rows for FSsl, FSpo and Lmax that FindFactor can reach. Layer indices
    // 0, 1 and 2 sit on courses 2, 5 and 9.
    void SetUp() override {
        TProjectFixture::SetUp();
        AddReinforced(ctAnalysis, "External", "FSsl", "Sliding, reinforced", 1.5, ">=");
        AddReinforced(ctAnalysis, "Internal", "FSpo", "Pullout, reinforced", 1.5, ">=");
        AddReinforced(ctEmpirical, "", "Lmax", "Maximum length", 10.0, "<=");
        Std->Save();
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("W");
        Panel = Wall->AddPanel();
        for (int course : {2, 5, 9}) Panel->AddLayer()->SetCourse(course);
        Panel->Save();
    }

    // Only adds the criterion to the standard in memory; it reaches the database when Std->Save
    // runs.
    void AddReinforced(ECriteriaType type, const char* cat, const char* term, const char* desc, double value,
                       const char* oper) {
        Std->Criterias().push_back(
            std::make_shared<TCriteria>(Std, type, atReinforced, false, cat, term, desc, value, oper, mcnop));
    }

    // Reads the status column from the database rather than the panel in memory, so tests can tell
    // what was stored from what was only set. std::get throws if the column does not hold text.
    std::string StoredStatus() {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {Panel->OID()}));
    }

    // The stub's Reinforced and Conventional hooks are set by each test to decide what a run
    // records.
    TStubEngine Engine;
    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
};

TEST_F(AnalysisEngineTest, LayerAndCourseOfResultsAndLines) {
    Engine.SetIncludeDetailedCalcs(true);
    Engine.Initialize(*Panel);
    struct TCase {
        int layer, course;
        int layerNumber, resultCourse, lineCourse;
    };
    // Layer indices are 0-based and LayerNumber is 1-based; -1 means the whole panel and gives 0.
    // A course of 0 or less means none. For example, layer 2 with course 7 gives number 3, the
    // result keeps 7 and the line takes the layer's course 9.
    const TCase cases[] = {
        {2, 0, 3, 9, 9},  // no course: the layer's
        {2, 7, 3, 7, 9},  // a result keeps a passed course, a line takes the layer's
        {0, -1, 1, 2, 2}, // a negative course is no course
        {-1, 4, 0, 4, 4}, // whole panel: the passed course
        {-1, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + "/" + std::to_string(c.course));
        // FSsl >= 1.5 passes at 2.0; the line carries no criterion.
        Engine.AddTestResult(atReinforced, "External", "FSsl", 2.0, true, c.layer, c.course);
        Engine.AddCalcDetail(17, nullptr, 0.25, true, c.layer, c.course);
        const TAnalysisResult* r = Panel->AnalysisResults().Last();
        const TCalcDetail* line = Panel->CalcDetails().Last();
        EXPECT_EQ(r->LayerNumber(), c.layerNumber);
        EXPECT_EQ(r->CourseNumber(), c.resultCourse);
        EXPECT_EQ(line->LayerNumber(), c.layerNumber);
        EXPECT_EQ(line->CourseNumber(), c.lineCourse);
        EXPECT_TRUE(r->Seismic());
        EXPECT_EQ(r->TestResult(), 2.0);
        EXPECT_EQ(r->WallPanel(), Panel);
        EXPECT_EQ(line->EqNumber(), 17);
        EXPECT_EQ(line->Value(), 0.25);
        EXPECT_TRUE(line->Seismic());
        EXPECT_EQ(line->WallPanel(), Panel);
        EXPECT_EQ(line->Criteria(), nullptr);
    }
    EXPECT_EQ(Panel->AnalysisResults().size(), std::size(cases));
    EXPECT_EQ(Panel->CalcDetails().size(), std::size(cases));
}

// The result keeps the wall's criterion row, while the line keeps the standard criterion behind
// it. So the line's CriteriaRef is the standard row's OID, not the wall row's.
TEST_F(AnalysisEngineTest, ResultsKeepTheWallCriterionAndLinesTheStandardOne) {
    Engine.SetIncludeDetailedCalcs(true);
    Engine.Initialize(*Panel);
    const auto wc = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Internal", "FSpo");
    ASSERT_NE(wc, nullptr);
    Engine.AddTestResult(atReinforced, "Internal", "FSpo", 1.7, false, 1, 0);
    Engine.AddCalcDetail(3, wc.get(), 1.7, false, 1, 0);

    EXPECT_EQ(Panel->AnalysisResults()[0]->WallCriteria(), wc);
    const TCalcDetail* line = Panel->CalcDetails()[0];
    EXPECT_EQ(line->Criteria(), wc->Criteria());
    EXPECT_EQ(wc->Criteria()->AnalysisType(), atReinforced);
    EXPECT_EQ(line->CriteriaRef(), wc->Criteria()->OID());
    EXPECT_NE(line->CriteriaRef(), wc->OID());

    // Both survive the wall's criteria being reloaded under them.
    Wall->LoadCriteria();
    Std->Load();
    // 1.5 is the value the fixture gave FSpo.
    EXPECT_EQ(Panel->AnalysisResults()[0]->WallCriteria()->TestValue(), 1.5);
    EXPECT_EQ(line->Criteria()->Term(), "FSpo");
}

// With detailed calculations off, AddCalcDetail drops the line, but AddTestResult still records
// the result.
TEST_F(AnalysisEngineTest, WithoutDetailedCalculationsOnlyResultsAreRecorded) {
    Engine.Initialize(*Panel);
    const auto wc = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Internal", "FSpo");
    Engine.AddCalcDetail(3, wc.get(), 1.7, false, 1, 0);
    Engine.AddTestResult(atReinforced, "Internal", "FSpo", 1.7, false, 1, 0);
    EXPECT_TRUE(Panel->CalcDetails().empty());
    EXPECT_EQ(Panel->AnalysisResults().size(), 1u);
}

TEST_F(AnalysisEngineTest, StatusIsPendingAfterInitializeAndAFailureSticks) {
    Engine.SetIncludeDetailedCalcs(true);
    Engine.Initialize(*Panel);
    Engine.AddTestResult(atReinforced, "External", "FSsl", 2.0, false, -1, 0);
    Engine.AddCalcDetail(1, nullptr, 1.0, false, -1, 0);
    // One passing result moves the panel from PEND to PASS.
    ASSERT_EQ(Panel->Status(), "PASS");

    // A second analysis starts from nothing.
    Engine.Initialize(*Panel);
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_TRUE(Panel->CalcDetails().empty());

    EXPECT_TRUE(Engine.AddTestResult(atReinforced, "External", "FSsl", 1.6, false, -1, 0));
    EXPECT_EQ(Panel->Status(), "PASS");
    // A failing result sets FAIL. A later passing result does not restore PASS, yet it is still
    // recorded and marked as passing on its own.
    EXPECT_FALSE(Engine.AddTestResult(atReinforced, "External", "FSsl", 1.2, false, -1, 0));
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_FALSE(Engine.AddTestResult(atReinforced, "External", "FSsl", 3.0, false, -1, 0));
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_EQ(Panel->AnalysisResults().size(), 3u);
    EXPECT_TRUE(Panel->AnalysisResults()[2]->Pass());
}

// The reinforced hook records FSsl at 1.0, below 1.5, so the panel fails both in memory and in the
// stored row.
TEST_F(AnalysisEngineTest, AnalyzePanelChoosesByLayersAndTheClosingStepStoresTheStatus) {
    Engine.Reinforced = [](TStubEngine& e) {
        e.AddTestResult(atReinforced, "External", "FSsl", 1.0, false, -1, 0);
        e.EndAnalysis();
    };
    Engine.Conventional = [](TStubEngine& e) { e.EndAnalysis(); };

    EXPECT_TRUE(Engine.AnalyzePanel(*Panel));
    EXPECT_EQ(Engine.Ran, "reinforced");
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_EQ(StoredStatus(), "FAIL");

    Panel->ClearLayers();
    // With no layers left, the conventional hook runs instead.
    EXPECT_TRUE(Engine.AnalyzePanel(*Panel));
    EXPECT_EQ(Engine.Ran, "conventional");
    // No check recorded: the closing step still passes the panel.
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PASS");
    EXPECT_EQ(StoredStatus(), "PASS");
}

// A panel with courses, layers and a soil layer, stored and analysed once,
// so that its in-memory results name rows an older store might hold.
class AnalysisSaveTest : public AnalysisEngineTest {
protected:
    // Three courses of 0.2, one soil layer, then one stored analysis with Value 1.0. The stored
    // status starts as FAIL and an old result row exists. The hook reads Value at each run, so
    // tests set it to change the outcome.
    void SetUp() override {
        AnalysisEngineTest::SetUp();
        for (int i = 0; i < 3; ++i) Panel->AddCourse(i)->SetHeight(0.2);
        Panel->SoilLayers().Add(std::make_unique<TSoilLayer>(Panel));
        Panel->Save();
        Engine.Reinforced = [this](TStubEngine& e) {
            e.AddTestResult(atReinforced, "External", "FSsl", Value, false, -1, 0);
            e.EndAnalysis();
        };
        Engine.AnalyzePanel(*Panel);
    }

    // Reads the stored height, not the course in memory.
    double StoredCourseHeight(int index) {
        return std::get<double>(Mgr->FirstValue("SELECT \"Height\" FROM \"Course\" WHERE \"oid\" = ?",
                                                {Panel->Courses()[static_cast<std::size_t>(index)]->OID()}));
    }

    double Value = 1.0; // fails FSsl >= 1.5
};

// The trace is attached after the setup run, so it sees only this run's statements.
TEST_F(AnalysisSaveTest, AnUnchangedPanelWritesOnlyItsRowInOneTransaction) {
    TStatementTrace trace(Mgr->Handle());
    Value = 2.0;
    Engine.AnalyzePanel(*Panel);

    // No course, layer or soil-layer row; the old results' delete and the
    // panel row share the one transaction, with no savepoint per part.
    const auto changes = trace.Changes();
    // Only two writes: deleting the old result rows and updating the panel row. No insert is
    // traced for the new result.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].rfind("DELETE FROM \"AnalysisResult\"", 0), 0u) << changes[0];
    EXPECT_EQ(changes[1].rfind("UPDATE \"WallPanel\"", 0), 0u) << changes[1];
    const auto& all = trace.Statements();
    EXPECT_EQ(std::count(all.begin(), all.end(), "BEGIN IMMEDIATE"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "SAVEPOINT kelto"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "COMMIT"), 1);
    EXPECT_EQ(all.front(), "BEGIN IMMEDIATE");
    EXPECT_EQ(all.back(), "COMMIT");
    EXPECT_EQ(StoredStatus(), "PASS");

    // A changed course is the only child written.
    trace.Clear();
    Panel->Courses()[1]->SetHeight(0.25);
    Engine.AnalyzePanel(*Panel);
    std::vector<std::string> children;
    // Keeps writes to the Course table or any table whose name ends in Layer, such as the
    // reinforcement and soil layer tables.
    for (const std::string& s : trace.Changes())
        if (s.find("\"Course\"") != std::string::npos || s.find("Layer\"") != std::string::npos) children.push_back(s);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].rfind("UPDATE \"Course\"", 0), 0u) << children[0];
}

// Guards against a failed closing save leaving a panel half stored: its
// status updated, its old results deleted, but a course not written.
TEST_F(AnalysisSaveTest, AFailedSaveLeavesThePanelsStoredRowsAsTheyWere) {
    // A stray result row for the next save to delete, and a trigger that aborts any course update.
    // A save that writes the edited course therefore fails partway through.
    Mgr->Execute("INSERT INTO \"AnalysisResult\" (\"oid\", \"WallPanelRef\") VALUES (?, ?)", {NewID(), Panel->OID()});
    Mgr->Execute(
        "CREATE TRIGGER \"RefuseCourse\" BEFORE UPDATE ON \"Course\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_EQ(StoredStatus(), "FAIL");
    Value = 2.0;
    Panel->Courses()[1]->SetHeight(0.25);

    // The failed save must roll back every write: status, result rows and course height stay as
    // stored, and no transaction is left open.
    EXPECT_THROW(Engine.AnalyzePanel(*Panel), EDatabaseError);
    EXPECT_EQ(StoredStatus(), "FAIL");
    EXPECT_EQ(Rows("AnalysisResult", "WallPanelRef", Panel->OID()), 1);
    EXPECT_DOUBLE_EQ(StoredCourseHeight(1), 0.2);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    // In memory, the panel is reset to an unanalysed state rather than keeping the run's outcome.
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    // The course reads back as stored, so the screen shows what the
    // database holds; the edit is typed again.
    EXPECT_DOUBLE_EQ(Panel->Courses()[1]->Height(), 0.2);
    EXPECT_FALSE(Panel->Courses()[1]->Modified());

    Mgr->Execute("DROP TRIGGER \"RefuseCourse\"");
    Panel->Courses()[1]->SetHeight(0.25);
    // A stale result in memory; the run's reset drops it, so it never reaches the database.
    Panel->AnalysisResults().Add(std::make_unique<TAnalysisResult>(Panel, nullptr, false));
    Engine.AnalyzePanel(*Panel);
    EXPECT_EQ(StoredStatus(), "PASS");
    // Zero rows: the stray row is deleted and the run writes none for its own result.
    EXPECT_EQ(Rows("AnalysisResult", "WallPanelRef", Panel->OID()), 0);
    EXPECT_DOUBLE_EQ(StoredCourseHeight(1), 0.25);
}

TEST_F(AnalysisEngineTest, AMissingCriterionRaisesAndChangesNothing) {
    // FSot has no row on the wall, so the second AddTestResult raises partway through the run,
    // after FSsl was already recorded.
    Engine.Reinforced = [](TStubEngine& e) {
        e.AddTestResult(atReinforced, "External", "FSsl", 1.0, false, -1, 0);
        e.AddTestResult(atReinforced, "External", "FSot", 2.0, false, -1, 0);
        e.EndAnalysis();
    };
    ASSERT_EQ(StoredStatus(), "PEND");
    try {
        Engine.AnalyzePanel(*Panel);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria FSot");
    }
    // The stopped run leaves the panel not analysed, as it is stored: a
    // caller saving it after the error must not store a partial status.
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_EQ(StoredStatus(), "PEND");

    // The criterion exists, but for another analysis type or category.
    for (const char* category : {"Internal", "", "external"}) {
        SCOPED_TRACE(category);
        EXPECT_THROW(Engine.AddTestResult(atReinforced, category, "FSsl", 2.0, false, -1, 0), TKeltoException);
        try {
            Engine.TestCriteria(atReinforced, category, "FSsl", 2.0);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), "Unable to find criteria FSsl");
        }
    }
    EXPECT_THROW(Engine.TestCriteria(atConventional, "External", "FSsl", 2.0), TKeltoException);
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
}

// Each run looks the criteria up in the wall's rows as they are when it
// runs: a row put in front of the one the last run used, a row pointed at
// another criterion, or a row taken away between two runs is seen.
TEST_F(AnalysisEngineTest, EachRunSeesTheWallsCriteriaRowsAsTheyAreThen) {
    Engine.Reinforced = [](TStubEngine& e) {
        e.AddTestResult(atReinforced, "External", "FSsl", 2.0, false, -1, 0);
        e.EndAnalysis();
    };
    // Runs one analysis and returns the wall row that its single result was bound to.
    const auto bound = [&] {
        Engine.AnalyzePanel(*Panel);
        EXPECT_EQ(Panel->AnalysisResults().size(), 1u);
        return Panel->AnalysisResults().empty() ? nullptr : Panel->AnalysisResults()[0]->WallCriteria();
    };
    auto& rows = Wall->WallCriterias();
    const auto first = TAnalysisEngine::FindFactor(*Wall, atReinforced, "External", "FSsl");
    ASSERT_TRUE(first);
    EXPECT_EQ(bound(), first);
    EXPECT_EQ(bound(), first);

    // A row put in front with the same criterion is found first, because lookup takes the first
    // match.
    auto front = std::make_shared<TWallCriteria>(Wall, first->Criteria(), 1.7);
    rows.insert(rows.begin(), front);
    EXPECT_EQ(bound(), front);

    const auto other = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Internal", "FSpo");
    // Once the front row points at FSpo, lookup passes over it and returns the original row again.
    front->SetCriteria(other->Criteria());
    EXPECT_EQ(bound(), first);

    // With the original row removed, no row for FSsl is left, so the run raises.
    rows.erase(std::find(rows.begin(), rows.end(), first));
    try {
        Engine.AnalyzePanel(*Panel);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria FSsl");
    }
}

TEST_F(AnalysisEngineTest, ALayerOutsideThePanelRaisesBeforeRecording) {
    Engine.SetIncludeDetailedCalcs(true);
    Engine.Initialize(*Panel);
    // Layers 3 and 4 lie past the three layers and -2 lies below the whole-panel marker. All of
    // them raise before anything is recorded or the status changes.
    for (int layer : {3, 4, -2}) {
        SCOPED_TRACE(layer);
        EXPECT_THROW(Engine.AddTestResult(atReinforced, "External", "FSsl", 2.0, false, layer, 0), TKeltoException);
        EXPECT_THROW(Engine.AddTestResult(atReinforced, "External", "FSsl", 2.0, false, layer, 7), TKeltoException);
        EXPECT_THROW(Engine.AddCalcDetail(1, nullptr, 1.0, false, layer, 7), TKeltoException);
    }
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_TRUE(Panel->CalcDetails().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
}

TEST_F(AnalysisEngineTest, NaNFailsEveryCheckAndInfinityIsANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* category;
        const char* term; // FSsl asks for >= 1.5, Lmax for <= 10
        double value;
        bool pass;
    };
    // NaN fails both operators. +inf passes >= and fails <=, and -inf the reverse. The tolerance
    // is 1e-4: 1.49991 is 9e-5 short and passes, while 1.4998 is 2e-4 short and fails; Lmax
    // mirrors this above 10.
    const TCase cases[] = {
        {"External", "FSsl", nan, false},    {"", "Lmax", nan, false},           {"External", "FSsl", kInf, true},
        {"", "Lmax", kInf, false},           {"External", "FSsl", -kInf, false}, {"", "Lmax", -kInf, true},
        {"External", "FSsl", 1.49991, true}, {"", "Lmax", 10.00009, true}, // within 1e-4
        {"External", "FSsl", 1.4998, false}, {"", "Lmax", 10.0002, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.value));
        Engine.Initialize(*Panel);
        // TestCriteria only judges the value; it neither records a result nor changes the status.
        EXPECT_EQ(Engine.TestCriteria(atReinforced, c.category, c.term, c.value), c.pass);
        EXPECT_EQ(Panel->Status(), "PEND");
        EXPECT_TRUE(Panel->AnalysisResults().empty());
        EXPECT_EQ(Engine.AddTestResult(atReinforced, c.category, c.term, c.value, false, -1, 0), c.pass);
        EXPECT_EQ(Panel->Status(), c.pass ? "PASS" : "FAIL");
    }
}

// The parts of the floating-point environment that carry state: the x87
// control word, the raised exception flags, the SSE control and status word.
// The x87 instruction and operand pointers only say where the last x87
// instruction ran, so they are left out.
struct TFpState {
    // x87 control word: exception masks, precision and rounding.
    unsigned Control = 0;
    // Raised exception flags, masked to FE_ALL_EXCEPT.
    unsigned Flags = 0;
    // SSE control and status word.
    unsigned Mxcsr = 0;
    bool operator==(const TFpState&) const = default;
};

// On x86-64 with glibc, reads the fields of fenv_t directly. Elsewhere only the raised flags are
// compared, and both words stay 0.
TFpState CurrentFpState() {
    std::fenv_t env;
    std::fegetenv(&env);
#if defined(__x86_64__) && defined(__GLIBC__)
    return {env.__control_word, static_cast<unsigned>(env.__status_word & FE_ALL_EXCEPT), env.__mxcsr};
#else
    return {0, static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT)), 0};
#endif
}

TEST_F(AnalysisEngineTest, TheFloatingPointGuardMasksTrapsAndRestoresTheEnvironment) {
    // With traps on for invalid and divide-by-zero, these divisions would trap unless AnalyzePanel
    // masks traps around the hook. The NaN and infinity then go through the criteria as plain
    // values.
    Engine.Reinforced = [](TStubEngine& e) {
        volatile double zero = 0.0;
        const double nan = zero / zero;
        const double inf = 1.0 / zero;
        e.AddTestResult(atReinforced, "External", "FSsl", nan, false, -1, 0);
        e.AddTestResult(atReinforced, "External", "FSsl", inf, false, -1, 0);
        e.EndAnalysis();
    };
    std::fenv_t original;
    std::fegetenv(&original);
    // Flags are cleared and traps enabled before the snapshot, so the comparisons check that both
    // the trap mask and the cleared flags come back after the engine's own divisions raise flags.
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO);
    const TFpState before = CurrentFpState();
    const bool analysed = Engine.AnalyzePanel(*Panel);
    const TFpState afterNormalEnd = CurrentFpState();

    // No closing step and an unknown FSot, so AnalyzeReinforced throws partway through. The
    // environment must also be restored on this exceptional path.
    Engine.Reinforced = [](TStubEngine& e) {
        volatile double zero = 0.0;
        e.AddTestResult(atReinforced, "External", "FSsl", zero / zero, false, -1, 0);
        e.AddTestResult(atReinforced, "External", "FSot", 2.0, false, -1, 0);
    };
    bool raised = false;
    try {
        Engine.AnalyzeReinforced(*Panel);
    } catch (const TKeltoException&) {
        raised = true;
    }
    const TFpState afterException = CurrentFpState();
    // The trap mask is read before fesetenv puts back the original environment, so later tests run
    // without traps.
    const int trapsAfter = fegetexcept();
    std::fesetenv(&original);

    EXPECT_TRUE(analysed);
    EXPECT_TRUE(raised);
    EXPECT_EQ(trapsAfter, FE_INVALID | FE_DIVBYZERO);
    EXPECT_EQ(afterNormalEnd, before);
    EXPECT_EQ(afterException, before);
    // The stored FAIL comes from the first run, where NaN failed FSsl; the second run raised
    // before storing anything.
    EXPECT_EQ(StoredStatus(), "FAIL");
    // The run stopped by the exception drops what it recorded.
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
}

TEST_F(AnalysisEngineTest, FactorsComeFromTheWallElseFromTheRegistrationTable) {
    // LFdead appears twice, and only the first row's 1.25 is expected to be found.
    static const TCriteriaRegistration rows[] = {
        {ctAnalysis, atReinforced, false, "External", "FSsl", "Sliding", 1.5, ">=", mcnop},
        {ctFactor, atReinforced, false, "", "LFdead", "Dead load factor", 1.25, "", mcnop},
        {ctFactor, atReinforced, false, "", "LFdead", "Second row", 9.0, "", mcnop},
    };
    static const TStandardRegistration reg{"{00000000-0000-4000-8000-000000000001}", "NCMA3", "", "", {}, rows};
    TStubEngine engine("NCMA3", &reg);
    engine.Initialize(*Panel);
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "External", "FSsl")->SetTestValue(1.65);

    // Factor takes the wall's row when there is one (1.65 set above), otherwise the registration
    // table's first matching row.
    EXPECT_EQ(engine.Factor(atReinforced, "External", "FSsl"), 1.65);
    EXPECT_EQ(engine.Factor(atReinforced, "", "LFdead"), 1.25);
    // FactorOf reads only the wall: LFdead is missing there, so it returns the given 1.4 even
    // though the table has the factor.
    EXPECT_EQ(engine.FactorOf(*Wall, atReinforced, "", "LFdead", 1.4), 1.4);
    EXPECT_EQ(engine.FactorOf(*Wall, atReinforced, "External", "FSsl", 1.4), 1.65);
    try {
        engine.Factor(atConventional, "", "LFdead");
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria LFdead");
    }
    Engine.Initialize(*Panel);
    // The fixture's stub has no registration table to fall back on, so a factor missing from the
    // wall raises.
    EXPECT_THROW(Engine.Factor(atReinforced, "", "LFdead"), TKeltoException); // no table at all

    // An infinite factor on the wall makes Factor raise.
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "External", "FSsl")->SetTestValue(kInf);
    EXPECT_THROW(engine.Factor(atReinforced, "External", "FSsl"), TKeltoException);
}

TEST_F(AnalysisEngineTest, InputReadersNameWhatIsMissing) {
    struct TCase {
        std::function<void()> read;
        const char* message;
    };
    // A panel built without a wall.
    TWallPanel orphan;
    // Reinforcement readers take a 0-based index and name the layer 1-based: index 1 is layer 2,
    // and index 3 is layer 4, past the panel's three layers.
    const TCase cases[] = {
        {[&] { RequireWall(orphan); }, "The panel belongs to no wall"},
        {[&] { RequireFacingUnit(*Wall); }, "The wall has no facing unit"},
        {[&] { RequireWallSoil(*Wall, "reinforced"); }, "The wall has no reinforced soil"},
        {[&] { RequireWallReinforcement(*Panel, 1); }, "Reinforcement layer 2 has no reinforcement product"},
        {[&] { RequireWallReinforcement(*Panel, 3); }, "Reinforcement layer 4 is not a layer of the panel"},
        {[&] { RequireFinite(kInf, "The wall height"); }, "The wall height is not a finite number"},
        {[&] { RequireFinite(std::nan(""), "The live load"); }, "The live load is not a finite number"},
    };
    for (const TCase& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    EXPECT_EQ(&RequireWall(*Panel), Wall);
    // Soil kinds are matched without regard to case. The fixture wall has retained and drainage
    // soil but no reinforced soil.
    EXPECT_EQ(&RequireWallSoil(*Wall, "RETAINED"), Wall->RetainedWallSoil());
    EXPECT_EQ(&RequireWallSoil(*Wall, "DRAINAGE"), Wall->DrainageWallSoil());
    // RequireFinite returns the value it was given.
    EXPECT_EQ(RequireFinite(-2.5, "x"), -2.5);
    Wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    EXPECT_EQ(&RequireFacingUnit(*Wall), Wall->WallSRWUnit());
    TWallReinforcement* rein = Wall->AddReinforcement();
    Panel->Layers()[1]->SetWallReinforcement(rein);
    EXPECT_EQ(&RequireWallReinforcement(*Panel, 1), rein);
}

TEST(FindFactor, MatchesAnalysisTypeCategoryAndTermExactly) {
    TStandard standard;
    TWall wall;
    // rows lists only the added rows, so its indices are one less than the positions in the wall's
    // list, which starts with the criterion-less row.
    std::vector<std::shared_ptr<TWallCriteria>> rows;
    auto add = [&](EAnalysisType at, const char* cat, const char* term) {
        auto cri = std::make_shared<TCriteria>(&standard, ctAnalysis, at, false, cat, term, term, 1.0, ">=", mcnop);
        rows.push_back(std::make_shared<TWallCriteria>(&wall, cri, 1.0));
        wall.WallCriterias().push_back(rows.back());
    };
    wall.WallCriterias().push_back(std::make_shared<TWallCriteria>()); // no criterion: never matches
    add(atReinforced, "External", "FSsl");                             // 0
    add(atReinforced, "External", "FSsl");                             // 1: a duplicate, never reached
    add(atConventional, "External", "FSsl");                           // 2
    add(atReinforced, "", "L");                                        // 3
    add(atReinforced, "Internal", "FSpo");                             // 4

    struct TCase {
        EAnalysisType at;
        const char* cat;
        const char* term;
        int row; // -1: none
    };
    // Type, category and term are compared exactly, spaces and case included; atCommon does not
    // match atReinforced rows.
    const TCase cases[] = {
        {atReinforced, "External", "FSsl", 0},
        {atConventional, "External", "FSsl", 2},
        {atCommon, "External", "FSsl", -1},
        {atReinforced, "external", "FSsl", -1},
        {atReinforced, "External", "fssl", -1},
        {atReinforced, "External ", "FSsl", -1},
        {atReinforced, "Internal", "FSsl", -1},
        {atReinforced, "", "FSsl", -1},
        {atReinforced, "", "L", 3},
        {atReinforced, "External", "L", -1},
        {atReinforced, " ", "L", -1},
        {atReinforced, "", "", -1},
        {atReinforced, "Internal", "FSpo", 4},
        {atReinforced, "", "FSpo", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.cat) + "/" + c.term + " type " + std::to_string(c.at));
        const auto found = TAnalysisEngine::FindFactor(wall, c.at, c.cat, c.term);
        EXPECT_EQ(found, c.row < 0 ? nullptr : rows[static_cast<std::size_t>(c.row)]);
    }
}

class RegisterStandardTest : public TDatabaseTest {};

const TAnalysisTypeRegistration kTypes[] = {
    {atConventional, "Conventional Analysis"},
    {atReinforced, "Reinforced Analysis"},
};
// Stored in this order, but loaded sorted by category then term: Hemb (""), FSsl (External), FSpo
// (Internal).
const TCriteriaRegistration kRows[] = {
    {ctAnalysis, atReinforced, false, "Internal", "FSpo", "Pullout", 1.5, ">=", mcnop},
    {ctEmpirical, atConventional, false, "", "Hemb", "Embedment", 0.15, "", mcmeter},
    {ctAnalysis, atReinforced, true, "External", "FSsl", "Sliding", 1.1, "<=", mcnop},
};
const char* const kOid = "{6F9619FF-8B86-4011-B42D-00C04FC964FF}";

TEST_F(RegisterStandardTest, WritesTheRowThenBothListsInTableOrderInOneTransaction) {
    const TStandardRegistration reg{kOid, "NCMA3", "NCMA 3rd edition", "TNCMA3Analysis", kTypes, kRows};
    TStatementTrace trace(Mgr->Handle());
    const auto standard = RegisterStandard(reg);

    std::vector<std::string> inserts;
    // Cutting at the first parenthesis drops the column lists, leaving the statement and table
    // name to compare.
    for (const std::string& s : trace.Changes()) inserts.push_back(s.substr(0, s.find('(')));
    EXPECT_EQ(inserts, (std::vector<std::string>{"INSERT INTO \"Standard\" ", "INSERT INTO \"AnalysisType\" ",
                                                 "INSERT INTO \"AnalysisType\" ", "INSERT INTO \"Criteria\" ",
                                                 "INSERT INTO \"Criteria\" ", "INSERT INTO \"Criteria\" "}));
    // One outer transaction around everything, which takes the write lock
    // before its first statement.
    ASSERT_GE(trace.Statements().size(), 4u);
    EXPECT_EQ(trace.Statements()[0], "BEGIN IMMEDIATE");
    EXPECT_EQ(trace.Statements()[1].rfind("SAVEPOINT", 0), 0u);
    EXPECT_EQ(trace.Statements()[trace.Statements().size() - 2].rfind("RELEASE", 0), 0u);
    EXPECT_EQ(trace.Statements().back(), "COMMIT");

    TStandardList stored;
    TStandard::LoadList(stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->OID(), kOid);
    EXPECT_EQ(stored[0]->Code(), "NCMA3");
    EXPECT_EQ(stored[0]->Description(), "NCMA 3rd edition");
    EXPECT_EQ(stored[0]->EngineName(), "TNCMA3Analysis");
    stored[0]->Load();
    ASSERT_EQ(stored[0]->AnalysisTypes().size(), 2u);
    EXPECT_EQ(stored[0]->AnalysisTypes()[1]->Code(), atReinforced);
    ASSERT_EQ(stored[0]->Criterias().size(), 3u);
    // Sorted order puts FSsl at index 1 and Hemb at index 0, whose metre measure is stored by its
    // name.
    const TCriteria& sliding = *stored[0]->Criterias()[1]; // by category, then term
    EXPECT_EQ(sliding.Term(), "FSsl");
    EXPECT_EQ(sliding.AnalysisType(), atReinforced);
    EXPECT_TRUE(sliding.Seismic());
    EXPECT_EQ(sliding.Operation(), "<=");
    // The registered value becomes both the used value and the default.
    EXPECT_EQ(sliding.UsedValue(), 1.1);
    EXPECT_EQ(sliding.DefaultValue(), 1.1);
    EXPECT_EQ(stored[0]->Criterias()[0]->Measure(), "mcmeter");
    EXPECT_EQ(standard->Criterias().size(), 3u);
}

TEST_F(RegisterStandardTest, AFailureLeavesNothingStored) {
    // The trigger aborts only the FSsl insert, the last row written. Everything before it must
    // roll back, leaving all three tables empty.
    Mgr->Execute("CREATE TRIGGER refuse BEFORE INSERT ON \"Criteria\" WHEN NEW.\"Term\" = 'FSsl' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const TStandardRegistration reg{kOid, "NCMA3", "NCMA 3rd edition", "TNCMA3Analysis", kTypes, kRows};
    EXPECT_ANY_THROW(RegisterStandard(reg));
    EXPECT_EQ(RowCount("Standard"), 0);
    EXPECT_EQ(RowCount("AnalysisType"), 0);
    EXPECT_EQ(RowCount("Criteria"), 0);
}

TEST(NanSafe, ANaNInEitherPositionGivesNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN in either argument gives NaN. A plain comparison would drop the NaN in one of the two
    // argument positions.
    EXPECT_TRUE(std::isnan(SmallestOf(nan, 1.0)));
    EXPECT_TRUE(std::isnan(SmallestOf(1.0, nan)));
    EXPECT_TRUE(std::isnan(LargestOf(nan, 1.0)));
    EXPECT_TRUE(std::isnan(LargestOf(1.0, nan)));
    EXPECT_TRUE(std::isnan(NotMoreThan(nan, 1.0)));
    EXPECT_TRUE(std::isnan(NotMoreThan(1.0, nan)));
    EXPECT_TRUE(std::isnan(ZeroWhenNegative(nan)));
    EXPECT_TRUE(std::isnan(SmallestOf({1.0, 2.0, nan})));
    EXPECT_TRUE(std::isnan(LargestOf({nan, 1.0, 2.0})));

    EXPECT_EQ(SmallestOf(2.0, -3.0), -3.0);
    EXPECT_EQ(LargestOf(2.0, -3.0), 2.0);
    EXPECT_EQ(SmallestOf({4.0, -kInf, 1.0}), -kInf);
    EXPECT_EQ(LargestOf({4.0, kInf, 1.0}), kInf);
    EXPECT_EQ(NotMoreThan(5.0, 3.0), 3.0);
    EXPECT_EQ(NotMoreThan(2.0, 3.0), 2.0);
    EXPECT_EQ(ZeroWhenNegative(-0.5), 0.0);
    EXPECT_EQ(ZeroWhenNegative(0.5), 0.5);

    // NCMA's "La" search starts at 999.
    TRunningMin la(999);
    for (double v : {4.2, 3.1, 5.0}) la.Add(v);
    EXPECT_EQ(la.Value(), 3.1);
    for (double v : {nan, 0.5}) la.Add(v);
    EXPECT_TRUE(std::isnan(la.Value()));
    TRunningMin untouched(999);
    EXPECT_EQ(untouched.Value(), 999);
    // The running maximum keeps a NaN the same way, despite the larger 7.0 after it.
    TRunningMax most(-1);
    for (double v : {2.0, nan, 7.0}) most.Add(v);
    EXPECT_TRUE(std::isnan(most.Value()));
}

} // namespace analysis_engine_test
} // namespace kelto::test
