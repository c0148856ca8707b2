/*
 * Tests for the engine manager. It builds engines from a table of code and factory rows, registers
 * a standard for each engine, looks engines up by code, picks the open project's engine, frees
 * what it owns in a fixed order, and refuses tables that do not match their codes. The fixture's
 * factories write every make and free into one shared Log, so the tests can check order by
 * comparing the log with an expected list. The search factory hands out handles whose deleters
 * only write to that log.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/standard_registration.h"
#include "domain/project/project.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "tests/analysis/stub_engine.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {
namespace analysis_engine_manager_test {

// Each engine registers its own small standard when it is made, as the
// engines do, and reports making and freeing into one log.
class EngineManagerTest : public TDatabaseTest {
protected:
    // Each factory logs its make, builds a stub for its code and registers a fresh standard under
    // a new OID. This way the stored standard list grows by one for each engine the manager
    // actually makes.
    TEngineTable Table(std::initializer_list<const char*> codes) {
        TEngineTable table;
        for (const char* code : codes) {
            table.push_back({code, [this, code] {
                                 Log.push_back(std::string("make ") + code);
                                 auto engine = std::make_unique<TStubEngine>(code);
                                 // The destroy hook captures the fixture, so engines must be freed
                                 // while the fixture, and with it Log, still exists; each test's
                                 // manager is a local and goes first.
                                 engine->OnDestroy = [this](const std::string& c) { Log.push_back("free " + c); };
                                 const std::string oid = NewID();
                                 const TStandardRegistration reg{oid.c_str(), code, "", "", {}, {}};
                                 RegisterStandard(reg);
                                 return engine;
                             }});
        }
        return table;
    }

    // Handles to opaque searches: never dereferenced, only freed.
    TStabilitySearchFactory Searches() {
        // Both handles point at Token only to hold a non-null address; the deleters just record
        // the free, which lets the manager's release order be read from Log.
        return [this] {
            TStabilitySearches made;
            made.ICS = TICSHandle(reinterpret_cast<TICS*>(&Token), [this](TICS*) { Log.push_back("free ICS"); });
            made.GS = TGSHandle(reinterpret_cast<TGS*>(&Token), [this](TGS*) { Log.push_back("free GS"); });
            return made;
        };
    }

    // Make and free entries share this one log, so their relative order is what the tests assert.
    std::vector<std::string> Log;
    int Token = 0;
};

// Factories run at construction in table order, and each typed accessor returns the engine at the
// matching position. Without a search factory, both ICS and GS stay null.
TEST_F(EngineManagerTest, MakesTheEnginesInTableOrderAndRegistersEach) {
    TAnalysisEngineManager manager(Table({"NCMA3", "AASHTO", "BS8006", "AS4678"}));
    EXPECT_EQ(Log, (std::vector<std::string>{"make NCMA3", "make AASHTO", "make BS8006", "make AS4678"}));
    ASSERT_EQ(manager.EngineList().size(), 4u);
    EXPECT_EQ(manager.NCMAEngine(), manager.EngineList()[0].get());
    EXPECT_EQ(manager.AASHTOEngine(), manager.EngineList()[1].get());
    EXPECT_EQ(manager.BS8006Engine(), manager.EngineList()[2].get());
    EXPECT_EQ(manager.AS4678Engine(), manager.EngineList()[3].get());
    TStandardList stored;
    TStandard::LoadList(stored);
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(manager.ICS(), nullptr);
    EXPECT_EQ(manager.GS(), nullptr);
}

TEST_F(EngineManagerTest, LookupIsExactAndOnlyForEnginesThatExist) {
    TAnalysisEngineManager manager(Table({"NCMA3", "AS4678"}));
    struct TCase {
        const char* code;
        TAnalysisEngine* engine;
    };
    // Lookup is exact. Case, inner spaces and trailing spaces all miss, the empty code misses, and
    // a code absent from the table misses. IsLoaded agrees with Engine in every case.
    const TCase cases[] = {
        {"NCMA3", manager.EngineList()[0].get()},
        {"AS4678", manager.EngineList()[1].get()},
        {"as4678", nullptr},
        {"AS 4678", nullptr},
        {"AS4678 ", nullptr},
        {"", nullptr},
        {"BS8006", nullptr}, // a standard whose engine does not exist yet
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(manager.Engine(c.code), c.engine);
        EXPECT_EQ(manager.IsLoaded(c.code), c.engine != nullptr);
    }
    EXPECT_EQ(manager.BS8006Engine(), nullptr);
    EXPECT_EQ(manager.AASHTOEngine(), nullptr);
}

// The refusals come in order: no project, a project without a standard, then a code that matches
// no engine exactly. Correcting the code on the same standard object is then enough, so the code
// is read at each call.
TEST_F(EngineManagerTest, TheOpenProjectsEngineOrAPlainRefusal) {
    TGlobalDataScope scope;
    TAnalysisEngineManager manager(Table({"NCMA3", "AS4678"}));
    auto expectRefusal = [&](const char* message) {
        try {
            manager.AnalysisEngine();
            ADD_FAILURE() << "no exception for " << message;
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expectRefusal("No project is open");

    TProject project;
    scope.Data.SetCurrentProject(&project);
    expectRefusal("The project has no design standard");

    TStandard standard;
    standard.SetCode("as4678");
    project.SetStandard(&standard);
    expectRefusal("No analysis engine for design standard as4678");

    standard.SetCode("AS4678");
    EXPECT_EQ(&manager.AnalysisEngine(), manager.AS4678Engine());
}

TEST_F(EngineManagerTest, FreesTheEnginesThenTheCompoundSearchThenTheGlobalOne) {
    {
        TAnalysisEngineManager manager(Table({"NCMA3", "AASHTO"}), Searches());
        EXPECT_NE(manager.ICS(), nullptr);
        EXPECT_NE(manager.GS(), nullptr);
        // Clearing after construction leaves only the frees in the log.
        Log.clear();
    }
    // Engines are freed in reverse of table order (AASHTO before NCMA3), then the ICS handle, then
    // GS.
    ASSERT_EQ(Log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(Log.begin(), Log.begin() + 2),
              (std::vector<std::string>{"free AASHTO", "free NCMA3"}));
    EXPECT_EQ(Log[2], "free ICS");
    EXPECT_EQ(Log[3], "free GS");
}

// A factory whose engine reports another code, and a table that names one code twice, both make
// the constructor throw logic_error.
TEST_F(EngineManagerTest, AnEngineThatServesAnotherCodeIsRefused) {
    TEngineTable table{{"AASHTO", [] { return std::make_unique<TStubEngine>("NCMA3"); }}};
    EXPECT_THROW(TAnalysisEngineManager{table}, std::logic_error);
    TEngineTable twice = Table({"NCMA3", "NCMA3"});
    EXPECT_THROW(TAnalysisEngineManager{twice}, std::logic_error);
}

// XYZ is stored without an engine, so Load under the manager's predicate keeps only NCMA3.
TEST_F(EngineManagerTest, TheGlobalDataKeepsOnlyStandardsWithAnEngine) {
    TAnalysisEngineManager manager(Table({"NCMA3"}));
    RegisterStandard({NewID().c_str(), "XYZ", "", "", {}, {}});
    TGlobalDataScope scope;
    scope.Data.SetHasEngine(manager.HasEnginePredicate());
    scope.Data.Load();
    ASSERT_EQ(scope.Data.Standards().size(), 1u);
    EXPECT_EQ(scope.Data.Standards()[0]->Code(), "NCMA3");
}

// The minimum embedment is a length in every standard, so an imperial page
// shows it in feet like the reinforcement lengths beside it:
// 0.152399 m = 0.5 ft, 0.6096 m = 2 ft, 0.45 m = 1.4764 ft, 0.15 m = 0.4921 ft.
TEST_F(EngineManagerTest, TheMinimumEmbedmentIsALengthInEveryStandard) {
    // The production table is used here, so the criteria checked are the ones the real engines
    // register.
    TAnalysisEngineManager manager(ProductionEngineTable());
    TGlobalDataScope scope;
    scope.Data.SetHasEngine(manager.HasEnginePredicate());
    scope.Data.Load();
    const std::map<std::string, std::string> feet = {
        {"NCMA3", "0.5000"}, {"AASHTO", "2.0000"}, {"BS8006", "1.4764"}, {"AS4678", "0.4921"}};
    ASSERT_EQ(scope.Data.Standards().size(), feet.size());
    // ImperialUnits is a global switch turned on only for this loop and cleared after it. The only
    // fatal assertion comes before it, so a failure cannot leave other tests reading feet.
    ImperialUnits = true;
    for (const auto& standard : scope.Data.Standards()) {
        SCOPED_TRACE(standard->Code());
        int found = 0;
        for (const auto& c : standard->Criterias()) {
            if (c->Term() != "MinHemb") continue;
            ++found;
            // The metre measure type is what makes FormatMeasure convert the value to feet when
            // ImperialUnits is on.
            EXPECT_EQ(c->MeasureType(), mcmeter);
            EXPECT_EQ(FormatMeasure(c->MeasureType(), c->Decimals(), true, c->UsedValue()), feet.at(standard->Code()));
        }
        EXPECT_EQ(found, 1);
    }
    ImperialUnits = false;
}

// The check walks a cursor through the canonical order; each row must be found at or after the
// previous row's place. For example, rows NCMA3 then BS8006 set next to 1, then skip AASHTO and
// match at 2. A repeated or earlier code runs next past the end and fails. Building the table must
// also leave GEngineManager null.
TEST(EngineManager, TheProductionTableKeepsTheStandardOrderAndNothingNeedsTheGlobalPointer) {
    // Engines arrive one by one; whichever exist come in this order.
    const std::vector<std::string> order = {"NCMA3", "AASHTO", "BS8006", "AS4678"};
    std::size_t next = 0;
    for (const TEngineTableRow& row : ProductionEngineTable()) {
        while (next < order.size() && order[next] != row.Code) ++next;
        ASSERT_LT(next, order.size()) << row.Code << " out of order or unknown";
        EXPECT_TRUE(row.Factory) << row.Code;
        ++next;
    }
    EXPECT_FALSE(ProductionEngineTable().empty());
    EXPECT_EQ(ProductionEngineTable().front().Code, "NCMA3");
    EXPECT_EQ(GEngineManager, nullptr);
}

} // namespace analysis_engine_manager_test
} // namespace kelto::test
