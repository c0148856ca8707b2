/*
 * Checks that building a TBS8006Analysis registers the BS8006 standard in the test database, with
 * three analysis types and 146 criteria, and that chosen rows hold exact values. It also checks
 * that an existing standard is rewritten only when it has no analysis types, and that
 * TAnalysisEngineManager creates the engine and serves it for BS8006 projects. The tests read rows
 * back through IOMgr queries ordered by rowid, so insert order can be asserted, while Stored gives
 * the standard with its lists loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "analysis/analysis_engine_manager.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "domain/catalogue/analysis_type.h"
#include "domain/project/project.h"
#include "domain/catalogue/standard.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {
namespace bs8006_registration_test {

// The criteria and type queries filter StandardRef by this OID, so they only see rows written
// under the fixed identity.
constexpr const char* kOid = "{411D2138-4E11-47A9-94F8-9302D493E486}";

class BS8006RegistrationTest : public TDatabaseTest {
protected:
    // The stored standard with both lists, criteria in stored (insert) order.
    std::unique_ptr<TStandard> Stored() {
        // Looks the standard up by Code rather than OID, so a standard saved without the fixed OID
        // is still found. Load runs only on a hit, and a missing standard comes back as nullptr
        // for the caller's ASSERT_NE.
        auto std = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {TIOValue(std::string("BS8006"))}));
        if (std) std->Load();
        return std;
    }
    std::vector<std::string> StoredTermsInInsertOrder() {
        std::vector<std::string> terms;
        TCriteriaList rows;
        // Ordering by rowid gives insert order; the index checks in the first test depend on it.
        IOMgr->Query<TCriteria>(TSqlCondition("\"StandardRef\" = ?", {TIOValue(std::string(kOid))}), "rowid", rows);
        for (const auto& r : rows) terms.push_back(r->Term());
        return terms;
    }
};

// The same term can sit under several analysis types (FSics is both conventional and reinforced),
// so both keys are matched. It returns nullptr when there is no match, which the absence checks
// rely on.
const TCriteria* Find(const TStandard& std, EAnalysisType at, const std::string& term) {
    for (const auto& c : std.Criterias())
        if (c->AnalysisType() == at && c->Term() == term) return c.get();
    return nullptr;
}

TEST_F(BS8006RegistrationTest, AFreshDatabaseGetsTheStandardItsTypesAndAllCriteria) {
    // Constructed only for its side effect: it writes the registration rows into the fresh
    // database.
    TBS8006Analysis engine;
    const auto std = Stored();
    ASSERT_NE(std, nullptr);
    EXPECT_EQ(std->OID(), kOid);
    EXPECT_EQ(std->Description(), "British Standard 8006-1 2010");
    EXPECT_EQ(std->EngineName(), "bs8006.dll");
    ASSERT_EQ(std->AnalysisTypes().size(), 3u);
    TAnalysisTypeList types;
    // Queried again by rowid to pin the order Common, Conventional, Reinforced, which the size
    // check above cannot show.
    IOMgr->Query<TAnalysisType>(TSqlCondition("\"StandardRef\" = ?", {TIOValue(std::string(kOid))}), "rowid", types);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0]->Code(), atCommon);
    EXPECT_EQ(types[0]->Description(), "Common Criteria");
    EXPECT_EQ(types[1]->Code(), atConventional);
    EXPECT_EQ(types[2]->Code(), atReinforced);
    EXPECT_EQ(types[2]->Description(), "Reinforced Analysis");

    // The six buckets counted below add up to this: 22 + 45 + 11 + 6 + 15 + 47 = 146.
    ASSERT_EQ(std->Criterias().size(), 146u);
    const auto terms = StoredTermsInInsertOrder();
    ASSERT_EQ(terms.size(), 146u);
    EXPECT_EQ(terms.front(), "CDRslding1cA");
    EXPECT_EQ(terms[13], "CDRsl1cs C");
    EXPECT_EQ(terms[67], "MinHemb");
    EXPECT_EQ(terms[84], "fn2");
    EXPECT_EQ(terms[86], "fms\u03A6A");
    EXPECT_EQ(terms.back(), "ffscombEQ");

    // operator[] starts a missing key at zero, so any empty bucket fails its check with 0 instead
    // of throwing.
    std::map<std::pair<int, int>, int> counts; // (criteria type, analysis type) -> rows
    for (const auto& c : std->Criterias()) ++counts[{c->CriteriaType(), c->AnalysisType()}];
    EXPECT_EQ((counts[{ctAnalysis, atConventional}]), 22);
    EXPECT_EQ((counts[{ctAnalysis, atReinforced}]), 45);
    EXPECT_EQ((counts[{ctEmpirical, atCommon}]), 11);
    EXPECT_EQ((counts[{ctEmpirical, atReinforced}]), 6);
    EXPECT_EQ((counts[{ctFactor, atReinforced}]), 15);
    EXPECT_EQ((counts[{ctFactor, atCommon}]), 47);
}

TEST_F(BS8006RegistrationTest, DistinctiveRowsAreStoredExactly) {
    TBS8006Analysis engine;
    const auto std = Stored();
    ASSERT_NE(std, nullptr);
    struct TCase {
        EAnalysisType at;
        const char* term;
        int type;
        const char* category;
        double value;
        const char* oper;
        const char* measure;
        int decimals;
        bool seismic;
    };
    // On a fresh registration each row's used value equals its default, so one value field checks
    // both.
    const TCase cases[] = {
        {atConventional, "FSics", ctAnalysis, "Stability", 1.5, ">=", "mcnop", 2, false},
        {atReinforced, "FSics", ctAnalysis, "Stability", 1.3, ">=", "mcnop", 2, false},
        {atConventional, "FSGlobal", ctAnalysis, "Stability", 1.5, ">=", "mcnop", 2, false},
        {atReinforced, "FSGlobal", ctAnalysis, "Stability", 1.3, ">=", "mcnop", 2, false},
        {atConventional, "FSGlobalSeismic", ctAnalysis, "Stability", 1.3, ">=", "mcnop", 2, true},
        {atReinforced, "FSGlobalSeismic", ctAnalysis, "Stability", 1.1, ">=", "mcnop", 2, true},
        {atConventional, "CDRsl1cs C", ctAnalysis, "External", 1, ">=", "mcnop", 2, true},
        {atReinforced, "CDRcsBseis", ctAnalysis, "Local", 1, ">=", "mcnop", 2, true},
        {atCommon, "Hemb", ctEmpirical, "", 0.05, ">=", "mcnop", 4, false},
        {atCommon, "HembF34", ctEmpirical, "", 0.0059, ">=", "mcnop", 4, false},
        {atReinforced, "L", ctEmpirical, "", 3, ">=", "mcmeter", 4, false},
        {atReinforced, "La", ctEmpirical, "", 0.30478, ">=", "mcmeter", 4, false},
        {atReinforced, "Rs", ctEmpirical, "", 0.8128, "<=", "mcmeter", 4, false},
        {atReinforced, "RsBottom", ctEmpirical, "", 1, "<=", "mcnop", 4, false},
        {atCommon, "fms\u03A6A", ctFactor, "", 1, ">=", "mcnop", 2, false},
        {atCommon, "fms\u03A6C", ctFactor, "", 1, ">=", "mcnop", 2, false},
        {atCommon, "fmscA", ctFactor, "", 1.6, ">=", "mcnop", 2, false},
        {atReinforced, "fqoB", ctFactor, "", 0, ">=", "mcnop", 2, false},
        {atReinforced, "fsA", ctFactor, "", 1.3, ">=", "mcnop", 2, false},
        {atCommon, "ffscombEQ", ctFactor, "", 1.2, ">=", "mcnop", 2, true},
    };
    for (const TCase& c : cases) {
        // The loop runs many cases, so this labels any failure with its term.
        SCOPED_TRACE(c.term);
        const TCriteria* row = Find(*std, c.at, c.term);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->CriteriaType(), c.type);
        EXPECT_EQ(row->Category(), c.category);
        EXPECT_EQ(row->DefaultValue(), c.value);
        EXPECT_EQ(row->UsedValue(), c.value);
        EXPECT_EQ(row->Operation(), c.oper);
        EXPECT_EQ(row->Measure(), c.measure);
        EXPECT_EQ(row->Decimals(), c.decimals);
        EXPECT_EQ(row->Seismic(), c.seismic);
    }
    // The stored term keeps its space ("CDRsl1cs C", as index 13 shows), so the spaceless spelling
    // must not match. No RC row is registered under any type, and the Phi term exists only with
    // the Greek letter.
    EXPECT_EQ(Find(*std, atConventional, "CDRsl1csC"), nullptr);
    EXPECT_EQ(Find(*std, atReinforced, "RC"), nullptr);
    EXPECT_EQ(Find(*std, atCommon, "RC"), nullptr);
    EXPECT_EQ(Find(*std, atReinforced, "fmsPhiA"), nullptr);
}

TEST_F(BS8006RegistrationTest, OnlyAStandardWithoutAnalysisTypesIsRewritten) {
    // Without types: replaced in full, under the fixed OID.
    {
        // Saved under the code alone, with one criterion and no analysis types: the engine built
        // below must replace it completely.
        TStandard broken;
        broken.SetCode("BS8006");
        broken.Save();
        broken.Criterias().push_back(
            std::make_shared<TCriteria>(&broken, ctAnalysis, atReinforced, false, "X", "Old", "", 1, ">=", mcnop));
        broken.Save();
    }
    { TBS8006Analysis engine; }
    auto std = Stored();
    ASSERT_NE(std, nullptr);
    EXPECT_EQ(std->OID(), kOid);
    EXPECT_EQ(std->Criterias().size(), 146u);
    // Exactly one standard row and 146 criteria remain, so the old standard and its "X" criterion
    // are gone rather than merged.
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(RowCount("Criteria"), 146);

    // With types but a row missing: left exactly as it is.
    std->Criterias().front()->SetDeleted(true);
    std->Save();
    const long long before = RowCount("Criteria");
    ASSERT_EQ(before, 145);
    { TBS8006Analysis engine; }
    EXPECT_EQ(RowCount("Criteria"), 145);
    EXPECT_EQ(RowCount("AnalysisType"), 3);
    EXPECT_EQ(RowCount("Standard"), 1);
}

TEST_F(BS8006RegistrationTest, TheManagerMakesTheEngineAndServesBS8006Projects) {
    // Supplies scope.Data, where the current project is set, and AnalysisEngine reads from it.
    TGlobalDataScope scope;
    TAnalysisEngineManager manager;
    ASSERT_NE(manager.BS8006Engine(), nullptr);
    EXPECT_EQ(manager.BS8006Engine()->Code(), "BS8006");
    EXPECT_EQ(manager.Engine("BS8006"), manager.BS8006Engine());

    // The manager registers every engine it makes; pick this one's standard.
    TStandardList standards;
    TStandard::LoadList(standards);
    TStandard* bs8006 = nullptr;
    for (const auto& standard : standards)
        if (standard->Code() == "BS8006") bs8006 = standard.get();
    ASSERT_NE(bs8006, nullptr);
    TProject project;
    project.SetStandard(bs8006);
    scope.Data.SetCurrentProject(&project);
    // With the project's standard set to BS8006, the manager's current engine is the BS8006 one.
    EXPECT_EQ(&manager.AnalysisEngine(), manager.BS8006Engine());
    // Cleared because project is destroyed before scope, which would otherwise hold a dangling
    // pointer.
    scope.Data.SetCurrentProject(nullptr);

    // A second manager finds the standard and writes nothing.
    const long long rows = RowCount("Criteria");
    // A second manager finds the registered standard, so the criteria row count must stay
    // unchanged.
    TAnalysisEngineManager again;
    EXPECT_EQ(RowCount("Criteria"), rows);
}

} // namespace bs8006_registration_test
} // namespace kelto::test
