/*
 * Tests the SRW global data object against a test database. Each test first stores rows through
 * the fixture's helpers, the persistence manager or raw SQL. It then builds a fresh TSRWGlobalData
 * and calls Load or LoadOptions, so the object only sees rows present at that call. The tests
 * cover sorting and filtering of the loaded catalogue, completion of default soils, parsing and
 * saving of options, panelizer choice by facing unit type, and client queries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/logging/user_folders.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto {
// Complete only here: the global data object holds it as an opaque handle.
class TBasePanelizer {};
} // namespace kelto

namespace kelto::test {
namespace srw_global_data_test {

// Adds helpers that write option and standard rows straight to the database, so that each test
// controls exactly what Load will find.
class GlobalDataTest : public TDatabaseTest {
protected:
    // Saves each call as its own row, even when the key is already stored; OptionValues relies on
    // this to store duplicate keys.
    void AddOption(const std::string& key, const std::string& value) {
        TOption option;
        option.SetKey(key);
        option.SetValue(value);
        IOMgr->Save(option);
    }

    // Saves the bare standard, then attaches `criteria` criteria and one reinforced analysis type
    // and saves again. A loaded standard should therefore report `criteria` criteria and exactly
    // one analysis type.
    void StoreStandard(const std::string& code, int criteria) {
        TStandard standard;
        standard.SetCode(code);
        standard.Save();
        for (int i = 0; i < criteria; ++i)
            standard.Criterias().push_back(std::make_shared<TCriteria>(
                &standard, ctAnalysis, atReinforced, false, "Cat", "T" + std::to_string(i), "d", 1.5, ">=", mcnop));
        standard.AnalysisTypes().Add(std::make_unique<TAnalysisType>(&standard, atReinforced, "Reinforced"));
        standard.Save();
    }
};

// Soils come back sorted by code (CL before GW and SM). Units come back sorted by supplier, then
// name (Alpha A, Alpha B, Zeta A). Templates are sorted by name. A standard whose code the
// predicate rejects is dropped.
TEST_F(GlobalDataTest, LoadFillsTheCatalogueAndKeepsOnlyStandardsWithAnEngine) {
    for (const char* code : {"SM", "GW", "CL"}) {
        TSoil soil;
        soil.SetCode(code);
        soil.Save();
    }
    for (const auto& [supplier, name] :
         std::vector<std::pair<std::string, std::string>>{{"Zeta", "A"}, {"Alpha", "B"}, {"Alpha", "A"}}) {
        TSRWUnit unit;
        unit.SetSupplier(supplier);
        unit.SetName(name);
        unit.Save();
        // Inserts the panel by raw SQL with only a unit reference, so Load must attach each panel
        // to its unit through SRWUnitRef; each unit should end with exactly one.
        IOMgr->Execute("INSERT INTO \"SRWPanel\" (\"oid\", \"PanelType\", \"SRWUnitRef\") VALUES (?, 'P1', ?)",
                       {NewID(), unit.OID()});
    }
    StoreStandard("NCMA", 2);
    StoreStandard("OLD", 1);
    for (const char* name : {"b", "a"}) {
        TProjectTemplate t;
        t.SetName(name);
        t.Save();
    }

    // The predicate receives a standard's code; returning false here drops "OLD" and keeps "NCMA".
    TSRWGlobalData data([](const std::string& code) { return code != "OLD"; });
    data.Load();
    ASSERT_EQ(data.Soils().size(), 3u);
    EXPECT_EQ(data.Soils()[0]->Code(), "CL");
    ASSERT_EQ(data.SRWUnits().size(), 3u);
    EXPECT_EQ(data.SRWUnits()[0]->Supplier() + data.SRWUnits()[0]->Name(), "AlphaA");
    EXPECT_EQ(data.SRWUnits()[2]->Supplier(), "Zeta");
    for (const auto& unit : data.SRWUnits()) EXPECT_EQ(unit->SRWPanels().size(), 1u);
    ASSERT_EQ(data.Standards().size(), 1u);
    EXPECT_EQ(data.Standards()[0]->Code(), "NCMA");
    EXPECT_EQ(data.Standards()[0]->Criterias().size(), 2u);
    EXPECT_EQ(data.Standards()[0]->AnalysisTypes().size(), 1u);
    ASSERT_EQ(data.Templates().size(), 2u);
    EXPECT_EQ(data.Templates()[0]->Name(), "a");

    // A default-constructed object has no predicate, and Load refuses to run without one.
    TSRWGlobalData noPredicate;
    EXPECT_THROW(noPredicate.Load(), std::logic_error);
}

// Only BASE and REINFORCED are stored, so Load keeps those two first (indices 0 and 1). It appends
// RETAINED, FOUNDATION and DRAINAGE at indices 2 to 4, with no soil and not saved, which is why
// the table still holds two rows.
TEST_F(GlobalDataTest, MissingDefaultSoilsAreAddedInUseOrderWithoutSoil) {
    TSoil sand;
    sand.SetCode("SW");
    sand.Save();
    for (const char* use : {"BASE", "REINFORCED"}) {
        TDefaultSoil soil(use);
        soil.SetSoil(&sand);
        soil.Save();
    }
    TSRWGlobalData data([](const std::string&) { return true; });
    data.Load();
    ASSERT_EQ(data.DefaultSoils().size(), 5u);
    // The stored soil reference resolves to the same object held in Soils(); with one soil stored,
    // that is index 0.
    EXPECT_EQ(data.DefaultSoilByUse("REINFORCED")->Soil(), data.Soils()[0]);
    const char* added[] = {"RETAINED", "FOUNDATION", "DRAINAGE"};
    for (int i = 0; i < 3; ++i) {
        const TDefaultSoil* soil = data.DefaultSoils()[2 + i];
        EXPECT_EQ(soil->UseType(), added[i]);
        EXPECT_EQ(soil->Soil(), nullptr);
        EXPECT_FALSE(soil->InDB());
    }
    EXPECT_EQ(RowCount("DefaultSoil"), 2);
    EXPECT_EQ(data.DefaultSoilByUse("base"), nullptr); // uses match exactly
}

// The defaults are 20 wedges, 20 entry points, vertical forces off, and the documents folder as
// root. Keys match in any case, numbers and the root are trimmed, and anything not wholly numeric
// falls back. "True" and "-1" read as on while "yes" reads as off, and a blank root falls back.
TEST_F(GlobalDataTest, OptionValues) {
    struct TCase {
        std::vector<std::pair<std::string, std::string>> Rows;
        bool Vertical;
        int Wedges;
        int Entry;
        std::string Root; // "" for the documents folder
    };
    const TCase cases[] = {
        {{}, false, 20, 20, ""},
        {{{"wedges", "abc"}, {"entrypoints", "35abc"}}, false, 20, 20, ""},
        {{{"wedges", "35"}, {"entrypoints", " 12 "}}, false, 35, 12, ""},
        {{{"VERTICALFORCES", "True"}}, true, 20, 20, ""},
        {{{"verticalforces", "-1"}, {"verticalforces", "0"}}, true, 20, 20, ""}, // the first key wins
        {{{"verticalforces", "yes"}}, false, 20, 20, ""},
        {{{"projectroot", "   "}}, false, 20, 20, ""},
        {{{"projectroot", " /srv/o'neil/Prøjects "}}, false, 20, 20, "/srv/o'neil/Prøjects"},
    };
    for (const TCase& c : cases) {
        // Clears every option row so one case's rows never leak into the next.
        IOMgr->Delete<TOption>(TSqlCondition());
        for (const auto& [key, value] : c.Rows) AddOption(key, value);
        // LoadOptions alone needs no standard predicate, so a default-constructed object works
        // here.
        TSRWGlobalData data;
        data.LoadOptions();
        SCOPED_TRACE(c.Rows.empty() ? "none" : c.Rows.front().first + "=" + c.Rows.front().second);
        EXPECT_EQ(data.VerticalForcesOption(), c.Vertical);
        EXPECT_EQ(data.ICSWedges(), c.Wedges);
        EXPECT_EQ(data.ICSEntryPoints(), c.Entry);
        EXPECT_EQ(data.ProjectRoot(), c.Root.empty() ? DocumentsFolder() : c.Root);
    }
}

// An empty ReportImage leaves a logo set earlier untouched. FindOption matches keys in any case,
// and SaveOptions writes both edited and newly added options, which a separate object then reads
// back.
TEST_F(GlobalDataTest, CompanyOptionsAndTheirRoundTrip) {
    AddOption("ReportImage", "");
    AddOption("CompanyName", "Kelto Ltd");
    TSRWGlobalData data;
    data.SetCompanyLogo("/logo.png");
    data.LoadOptions();
    EXPECT_EQ(data.CompanyLogo(), "/logo.png"); // an empty picture keeps the one we had
    EXPECT_EQ(data.CompanyName(), "Kelto Ltd");

    ASSERT_NE(data.FindOption("companyname"), nullptr);
    EXPECT_EQ(data.FindOption("nothing"), nullptr);
    data.FindOption("COMPANYNAME")->SetValue("Other");
    // Add returns the added option, so the new key can be set in the same statement.
    data.Options().Add(std::make_unique<TOption>())->SetKey("wedges");
    data.FindOption("wedges")->SetValue("25");
    data.SaveOptions();

    TSRWGlobalData reloaded;
    reloaded.LoadOptions();
    EXPECT_EQ(reloaded.CompanyName(), "Other");
    EXPECT_EQ(reloaded.ICSWedges(), 25);
}

// Unit types 1 and 5 map to the two precast factories and every other type to the standard
// factory. A wall with no SRW unit throws, and an object built with no factories yields null.
TEST_F(GlobalDataTest, PanelizerByFacingUnitType) {
    auto standard = std::make_shared<TBasePanelizer>();
    auto welvane = std::make_shared<TBasePanelizer>();
    auto undalith = std::make_shared<TBasePanelizer>();
    // The empty first argument leaves no standard predicate; only the panelizer factory is needed
    // here.
    TSRWGlobalData data({}, [&] { return standard; });
    TWall wall;
    EXPECT_THROW(data.GetPanelizer(wall), TKeltoException);
    const auto expect = [&](const std::vector<TBasePanelizer*>& byType) {
        for (int type = 0; type <= 6; ++type) {
            auto unit = std::make_unique<TWallSRWUnit>();
            unit->SetUnitType(type);
            // Each pass hands the wall a new unit; the wall takes ownership and drops the previous
            // one.
            wall.SetWallSRWUnit(std::move(unit));
            EXPECT_EQ(data.GetPanelizer(wall), byType[static_cast<std::size_t>(type)]) << type;
        }
    };
    // Until the precast systems' panelizers are made, their walls get none.
    TBasePanelizer* s = standard.get();
    expect({s, nullptr, s, s, s, nullptr, s});
    data.SetPrecastPanelizerFactories([&] { return welvane; }, [&] { return undalith; });
    expect({s, welvane.get(), s, s, s, undalith.get(), s});
    TSRWGlobalData none;
    // The wall still holds the last unit set above (type 6), so null here comes from the missing
    // factory.
    EXPECT_EQ(none.GetPanelizer(wall), nullptr);
}

TEST_F(GlobalDataTest, ClientsMatchInAnyLetterCase) {
    // The scope supplies the data object the projects use; its root is set before any project is
    // made.
    TGlobalDataScope scope;
    scope.Data.SetProjectRoot("/p");
    auto makeProject = [](const std::string& client, const std::string& name) {
        auto project = std::make_unique<TProject>();
        project->SetClient(client);
        project->SetName(name);
        project->Load();
        return project;
    };
    auto north = makeProject("ACME", "North");
    auto south = makeProject("Acme", "South");
    auto other = makeProject("Other", "West");
    north->AddRevision(2); // inactive: not listed
    north->Save();

    std::vector<TProjectSelection> rows;
    scope.Data.ProjectsByClient("acme", rows);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        // The rows come in no fixed order, so each one is matched to its project by OID.
        const TProject* project = row.OID == north->OID() ? north.get() : south.get();
        EXPECT_EQ(row.Name, project->Name());
        EXPECT_EQ(row.ModifyDate, project->ActiveRevision()->ModifyDate());
        EXPECT_EQ(row.CreationDate, project->ActiveRevision()->CreateDate());
    }

    std::vector<std::string> clients{"acme"};
    scope.Data.UniqueClients(clients);
    // The "acme" passed in stays as given, neither "ACME" nor "Acme" is added again, and "Other"
    // is appended.
    EXPECT_EQ(clients, (std::vector<std::string>{"acme", "Other"}));
}

} // namespace srw_global_data_test
} // namespace kelto::test
