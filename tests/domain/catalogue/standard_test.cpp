/*
 * Tests design standards with their analysis types and criteria: how saving a standard becomes SQL
 * statements, how LoadList and Load read everything back and in what order, and how TCriteria
 * fills its columns from constructor arguments. A TStatementTrace attached to the connection
 * records each statement, and its Changes list holds the ones that wrote, so tests count
 * transactions and inserts directly. Criteria are held through shared pointers, so a criterion
 * referenced by a wall or a calculation line outlives a reload that replaces the standard's list.
 * Some tests switch the global ImperialUnits setting and set it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/calc_detail.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace standard_test {

// A fixed identifier in canonical form, so tests can check that it is kept and copied into child
// references.
const char* const kStandardOid = "{6F9619FF-8B86-4011-B42D-00C04FC964FF}";

// Counts the statements that begin with prefix; rfind at position 0 only matches at the start.
long Count(const std::vector<std::string>& statements, std::string_view prefix) {
    return std::count_if(statements.begin(), statements.end(),
                         [prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

class StandardTest : public TDatabaseTest {
protected:
    // A standard stored as a registration stores it.
    std::unique_ptr<TStandard> Registered(const std::string& code, const char* oid = nullptr) {
        auto std = std::make_unique<TStandard>();
        if (oid) std->SetOID(oid);
        std->SetCode(code);
        std->SetEngineName(code + " engine");
        std->SetDescription(code + " design code");
        std->Save();
        return std;
    }

    // Appends a criterion built from the term, with the term plus " limit" as its description;
    // nothing is written until the standard is saved.
    void AddCriterion(TStandard& std, ECriteriaType type, const char* cat, const char* term, double value = 1.5) {
        std.Criterias().push_back(std::make_shared<TCriteria>(&std, type, atCommon, false, cat, term,
                                                              std::string(term) + " limit", value, ">=", mcnop));
    }
};

TEST_F(StandardTest, RegistrationWritesTheRowThenBothLists) {
    TStatementTrace trace(Mgr->Handle());
    auto std = Registered("NCMA3", kStandardOid);
    EXPECT_EQ(std->OID(), kStandardOid);
    EXPECT_EQ(Count(trace.Statements(), "SAVEPOINT"), 1); // the empty lists open nothing
    ASSERT_EQ(trace.Changes().size(), 1u);
    // The one change is the insert of the standard's own row.
    EXPECT_EQ(trace.Changes()[0].rfind("INSERT INTO \"Standard\"", 0), 0u);

    std->AnalysisTypes().Add(std::make_unique<TAnalysisType>(std.get(), atConventional, "Conventional Analysis"));
    std->AnalysisTypes().Add(std::make_unique<TAnalysisType>(std.get(), atReinforced, "Reinforced Analysis"));
    AddCriterion(*std, ctAnalysis, "External", "FSsl");
    AddCriterion(*std, ctEmpirical, "", "Hemb");
    AddCriterion(*std, ctFactor, "", "LFdead");
    // Clearing the trace leaves only the statements of the second save.
    trace.Clear();
    std->Save();
    // Each list in a transaction of its own; the unchanged row asks the
    // database for nothing, not even a transaction.
    EXPECT_EQ(Count(trace.Statements(), "SAVEPOINT"), 2);
    const auto changes = trace.Changes();
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(Count(changes, "INSERT INTO \"AnalysisType\""), 2);
    EXPECT_EQ(Count(changes, "INSERT INTO \"Criteria\""), 3);
    // Analysis types are written before criteria.
    EXPECT_EQ(changes[0].rfind("INSERT INTO \"AnalysisType\"", 0), 0u);
    for (const auto& cri : std->Criterias()) {
        // Saving gives each criterion a canonical identifier and copies the standard's identifier
        // into it.
        EXPECT_TRUE(IsCanonicalGuid(cri->OID()));
        EXPECT_EQ(cri->StandardRef(), kStandardOid);
        EXPECT_FALSE(cri->Modified());
    }
    EXPECT_EQ(RowCount("Standard"), 1);
}

TEST_F(StandardTest, LoadsStandardsByCodeAndTheirListsInTheirOrders) {
    Registered("NCMA3");
    Registered("AASHTO");
    auto std = Registered("BS8006");
    // Stored in an order that no load order keeps.
    std->AnalysisTypes().Add(std::make_unique<TAnalysisType>(std.get(), atReinforced, "Reinforced Analysis"));
    std->AnalysisTypes().Add(std::make_unique<TAnalysisType>(std.get(), atCommon, "Common Criteria"));
    std->AnalysisTypes().Add(std::make_unique<TAnalysisType>(std.get(), atConventional, "Conventional Analysis"));
    AddCriterion(*std, ctAnalysis, "Internal", "FSpo");
    AddCriterion(*std, ctAnalysis, "local", "FSx"); // lower case sorts after every capital
    AddCriterion(*std, ctAnalysis, "External", "FSsl");
    AddCriterion(*std, ctAnalysis, "External", "FSbr");
    AddCriterion(*std, ctEmpirical, "", "Hemb");
    AddCriterion(*std, ctAnalysis, "External", "CDRto");
    // One save writes the row and both lists, in the order they were added.
    std->Save();

    TStandardList list;
    TStandard::LoadList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Code(), "AASHTO");
    EXPECT_EQ(list[1]->Code(), "BS8006");
    EXPECT_EQ(list[2]->Code(), "NCMA3");
    EXPECT_TRUE(list[1]->Criterias().empty()); // lists wait for Load

    TStandard* loaded = list[1];
    loaded->Load();
    std::vector<std::string> order;
    for (const auto& cri : loaded->Criterias()) {
        order.push_back(cri->Category() + "/" + cri->Term());
        EXPECT_EQ(cri->Standard(), loaded);
        EXPECT_TRUE(cri->Modified()); // linked through the reference setter
        EXPECT_TRUE(cri->InDB());
    }
    // The expected order puts the empty category first, then sorts by category and term, with
    // lower case after every capital.
    EXPECT_EQ(order, (std::vector<std::string>{"/Hemb", "External/CDRto", "External/FSbr", "External/FSsl",
                                               "Internal/FSpo", "local/FSx"}));
    ASSERT_EQ(loaded->AnalysisTypes().size(), 3u);
    // Analysis types come back as Reinforced, Common, Conventional, the order in which they were
    // added.
    EXPECT_EQ(loaded->AnalysisTypes()[0]->Code(), atReinforced);
    EXPECT_EQ(loaded->AnalysisTypes()[1]->Code(), atCommon);
    EXPECT_EQ(loaded->AnalysisTypes()[2]->Code(), atConventional);
    for (const auto& at : loaded->AnalysisTypes()) {
        EXPECT_EQ(at->Standard(), loaded);
        EXPECT_TRUE(at->Modified());
    }
    // Another standard's rows stay out.
    list[0]->Load();
    EXPECT_TRUE(list[0]->Criterias().empty());
    EXPECT_TRUE(list[0]->AnalysisTypes().empty());
}

TEST_F(StandardTest, CriteriaHeldElsewhereSurviveReloads) {
    auto std = Registered("AS4678", kStandardOid);
    AddCriterion(*std, ctAnalysis, "External", "FSsl", 1.5);
    std->Save();
    std->Load();
    // held shares ownership with the list, so the wall criterion and the calculation line keep
    // this object alive once Load replaces the list.
    const std::shared_ptr<TCriteria> held = std->Criterias()[0];
    TWall wall;
    TWallCriteria wc(&wall, held, 1.7);
    TCalcDetail line(nullptr);
    line.SetCriteria(held);

    std->Load();
    std->Load();
    ASSERT_EQ(std->Criterias().size(), 1u);
    EXPECT_NE(std->Criterias()[0].get(), held.get()); // the list holds new objects
    // The wall criterion still points at the old object, which keeps every value it had.
    ASSERT_EQ(wc.Criteria(), held);
    EXPECT_EQ(wc.Criteria()->Term(), "FSsl");
    EXPECT_EQ(wc.Criteria()->Operation(), ">=");
    EXPECT_EQ(line.Criteria()->UsedValue(), 1.5);
    // The stored reference is an identifier that the reloaded object shares, so links by
    // identifier stay valid.
    EXPECT_EQ(wc.CriteriaRef(), std->Criterias()[0]->OID());

    // Relinking to the reloaded object is a change of pointer, so it is a change.
    wc.SetModified(false);
    wc.SetCriteria(std->Criterias()[0]);
    EXPECT_TRUE(wc.Modified());
}

TEST_F(StandardTest, SingleCriteriaAndAnalysisTypesDoNotSaveThemselves) {
    auto std = Registered("NCMA3");
    TCriteria cri(std.get(), ctAnalysis, atReinforced, false, "Internal", "FSpo", "Pullout", 1.5, ">=", mcnop);
    TAnalysisType at(std.get(), atReinforced, "Reinforced Analysis");
    TStatementTrace trace(Mgr->Handle());
    // Saving a single criterion or analysis type issues no statement; only the standard's save
    // writes them.
    cri.Save();
    at.Save();
    EXPECT_TRUE(trace.Statements().empty());
    EXPECT_TRUE(cri.Modified());
    EXPECT_FALSE(cri.InDB());
}

TEST(CriteriaCreate, SetsEveryColumnThroughTheSetters) {
    TStandard std;
    std.SetOID(kStandardOid);
    // The constructor sets each column through its setter, so the criterion is modified but has no
    // identifier until saved.
    const TCriteria cri(&std, ctAnalysis, atReinforced, true, "Internal", "FSpo", "Pullout", 1.5, "<=", mcper);
    EXPECT_EQ(cri.Standard(), &std);
    EXPECT_EQ(cri.StandardRef(), kStandardOid);
    // ctAnalysis and atReinforced both read back as 1.
    EXPECT_EQ(cri.CriteriaType(), 1);
    EXPECT_EQ(cri.AnalysisType(), 1);
    EXPECT_TRUE(cri.Seismic());
    EXPECT_EQ(cri.Category(), "Internal");
    EXPECT_EQ(cri.Term(), "FSpo");
    EXPECT_EQ(cri.Description(), "Pullout");
    EXPECT_EQ(cri.Operation(), "<=");
    // The measure is stored as the enumerator's name.
    EXPECT_EQ(cri.Measure(), "mcper");
    EXPECT_EQ(cri.DefaultValue(), 1.5);
    // The used value starts equal to the default value.
    EXPECT_EQ(cri.UsedValue(), 1.5);
    EXPECT_TRUE(cri.Modified());
    EXPECT_FALSE(cri.InDB());
    EXPECT_TRUE(cri.OID().empty());

    // A default-constructed criterion measures mcnop, shows 2 decimals and is unchanged.
    const TCriteria fresh;
    EXPECT_EQ(fresh.Measure(), "mcnop");
    EXPECT_EQ(fresh.Decimals(), 2);
    EXPECT_FALSE(fresh.Modified());
}

TEST(CriteriaCreate, OperationAndDecimalsFollowTheRow) {
    struct TCase {
        ECriteriaType type;
        mcEnum measure;
        const char* oper;
        const char* operation;
        int decimals;
    };
    // An empty operation argument is stored as ">=".
    const TCase cases[] = {
        {ctEmpirical, mcdeg, "", ">=", 2},                                         // angles keep 2
        {ctEmpirical, mcnop, "<=", "<=", 4},                                       // empirical ratios and lengths get 4
        {ctEmpirical, mcmeter, ">=", ">=", 4}, {ctAnalysis, mcmeter, "", ">=", 2}, // only empirical rows get 4
        {ctFactor, mcnop, "", ">=", 2},        {ctDesign, mcmm, "<=", "<=", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(mcEnumName(c.measure)) + " " + c.oper);
        const TCriteria cri(nullptr, c.type, atCommon, false, "", "T", "D", 0.3, c.oper, c.measure);
        EXPECT_EQ(cri.Operation(), c.operation);
        EXPECT_EQ(cri.Decimals(), c.decimals);
    }
}

TEST(CriteriaMeasureType, ReadsTheKindNameIgnoringCase) {
    // Names match whole and in any case; a trailing blank or an unknown name gives -1.
    const std::pair<const char*, int> cases[] = {
        {"mcdeg", mcdeg}, {"MCMETER", mcmeter}, {"McPer3", mcper3}, {"mccumy", mccumy},
        {"", -1},         {"metre", -1},        {"mcdeg ", -1},
    };
    for (const auto& [name, kind] : cases) {
        TCriteria cri;
        cri.SetMeasure(name);
        EXPECT_EQ(cri.MeasureType(), kind) << '"' << name << '"';
    }
}

TEST(CriteriaMeasureType, UnknownKindShowsTheValueUnconvertedWithoutLabel) {
    // ImperialUnits is global, so it is saved and set back before the checks, leaving other tests
    // the old setting.
    const bool imperial = ImperialUnits;
    ImperialUnits = true;
    TCriteria cri;
    cri.SetMeasure("furlong");
    const double shown = ToDisplayUnits(cri.MeasureType(), 2.5);
    const std::string label = MeasureUnitLabel(cri.MeasureType(), false);
    cri.SetMeasure("mcmeter"); // the same value as a length is converted
    const double feet = ToDisplayUnits(cri.MeasureType(), 2.5);
    ImperialUnits = imperial;
    EXPECT_EQ(shown, 2.5);
    EXPECT_EQ(label, "");
    // With imperial units on, a length of 2.5 shows as 2.5 / 0.3048 feet.
    EXPECT_NEAR(feet, 2.5 / 0.3048, 1e-9);
}

} // namespace standard_test
} // namespace kelto::test
