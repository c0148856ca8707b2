/*
 * Tests how LoadCriteria builds a wall's criteria rows and keeps them in step with the project's
 * standard. Each test opens the fixture project with a standard or none and adds a wall. It may
 * plant stray or duplicate rows or switch the standard, then traces the statements LoadCriteria
 * issues. It checks which statements changed data, which rows remain stored, and the order of the
 * loaded list. Rows are compared by term through the fixture's helpers or by OID through the set
 * helper below, so the expected order is the sorted term list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace wall_criteria_test {

// The fixture's criteria by category ("" < "External" < "Internal"), then
// description, with the leading empirical run ("Length to height ratio",
// "Minimum embedment") moved behind the rest.
const std::vector<std::string> kSorted = {"RC", "FSbr", "FSsl", "FSpo", "LHratio", "MinHemb"};

// A set makes two loads comparable by identity regardless of the order the rows come in.
std::set<std::string> Oids(const TWallCriteriaList& list) {
    std::set<std::string> out;
    for (const auto& row : list) out.insert(row->OID());
    return out;
}

class WallCriteriaTest : public TProjectFixture {
protected:
    // Dereferences the active revision unchecked, so OpenProject must have run first.
    TRevision& Revision() { return *Project->ActiveRevision(); }

    // A stored wall of the active revision with no wall-criteria rows yet.
    TWall* BareWall() {
        // Added through the revision's wall list, then saved so criteria rows have a stored wall
        // to reference.
        TWall* wall = Revision().Walls().Add(std::make_unique<TWall>(&Revision()));
        wall->Save();
        return wall;
    }
};

TEST_F(WallCriteriaTest, AFreshWallGetsOneRowPerCriterionInOneListSave) {
    OpenProject(Std);
    TWall* wall = BareWall();
    // The trace starts after the wall is stored, so only LoadCriteria's statements are counted.
    TStatementTrace trace(Mgr->Handle());
    wall->LoadCriteria();

    const auto changes = trace.Changes();
    // One change per criterion of the standard, each an insert, all inside a single list save.
    EXPECT_EQ(changes.size(), Std->Criterias().size());
    EXPECT_EQ(CountPrefix(changes, "INSERT INTO \"WallCriteria\""), static_cast<long>(Std->Criterias().size()));
    EXPECT_TRUE(InOneListSave(trace.Statements(), "INSERT INTO \"WallCriteria\"", Std->Criterias().size()));

    EXPECT_EQ(Terms(wall->WallCriterias()), kSorted);
    for (const auto& row : wall->WallCriterias()) {
        SCOPED_TRACE(row->Criteria()->Term());
        // A new row takes its criterion's used value as its test value.
        EXPECT_EQ(row->TestValue(), row->Criteria()->UsedValue());
        EXPECT_EQ(row->CriteriaRef(), row->Criteria()->OID());
        EXPECT_EQ(row->Wall(), wall);
        EXPECT_EQ(row->WallRef(), wall->OID());
        EXPECT_TRUE(row->InDB());
    }
    EXPECT_EQ(Rows("WallCriteria", "WallRef", wall->OID()), static_cast<long long>(Std->Criterias().size()));
}

TEST_F(WallCriteriaTest, ASecondLoadInsertsAndDeletesNothing) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    // One test value is changed and saved, so the reload can show stored values are kept rather
    // than reset to the used value.
    wall->FindFactor("FSsl")->SetTestValue(1.95);
    wall->SaveCriteria();
    const std::set<std::string> before = Oids(wall->WallCriterias());

    TStatementTrace trace(Mgr->Handle());
    wall->LoadCriteria();
    // No change statements, since every stored row still matches a criterion of the standard.
    EXPECT_TRUE(trace.Changes().empty());
    EXPECT_EQ(Oids(wall->WallCriterias()), before);
    // Stored in the standard's order; loaded in the wall criteria order.
    EXPECT_EQ(Terms(wall->WallCriterias()), kSorted);
    EXPECT_EQ(wall->FindFactor("FSsl")->TestValue(), 1.95);
    for (const auto& row : wall->WallCriterias()) {
        EXPECT_EQ(row->Wall(), nullptr); // loaded rows are not handed their wall
        EXPECT_FALSE(row->Modified());   // linking its own criterion is no change
    }
}

TEST_F(WallCriteriaTest, RowsWhoseCriterionLeftTheStandardAreDeleted) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    TCriteria stray; // a criterion of no standard in the catalogue
    stray.SetOID(NewID());
    // The no-op deleter lets the stack criterion be shared without the shared pointer freeing it.
    TWallCriteria(wall, std::shared_ptr<TCriteria>(&stray, [](TCriteria*) {}), 4.0).Save();
    const std::string sliding = CriterionOf(*Std, "FSsl")->OID();
    // Removing FSsl from the standard in memory leaves its stored row without a criterion, beside
    // the stray row.
    std::erase_if(Std->Criterias(), [](const auto& c) { return c->Term() == "FSsl"; });

    TStatementTrace trace(Mgr->Handle());
    wall->LoadCriteria();
    const auto changes = trace.Changes();
    // Exactly two deletes, the stray row and the removed criterion's row; the other five rows
    // stay.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(CountPrefix(changes, "DELETE FROM \"WallCriteria\""), 2);
    EXPECT_EQ(Terms(wall->WallCriterias()), (std::vector<std::string>{"RC", "FSbr", "FSpo", "LHratio", "MinHemb"}));
    EXPECT_EQ(Rows("WallCriteria", "WallRef", wall->OID()), 5);
    EXPECT_EQ(Rows("WallCriteria", "CriteriaRef", sliding), 0);
    EXPECT_EQ(Rows("WallCriteria", "CriteriaRef", stray.OID()), 0);
}

TEST_F(WallCriteriaTest, AfterTheStandardChangesEveryRowIsReplacedAtTheNewUsedValues) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    wall->FindFactor("MinHemb")->SetTestValue(0.9); // the engineer's value is lost with its standard
    wall->SaveCriteria();
    const std::set<std::string> old = Oids(wall->WallCriterias());

    // A second standard with two criteria; its MinHemb shares a term with the old standard but is
    // a different criterion, so that row is still replaced.
    TStandard* other = NewStandard("AASHTO");
    AddCriterion(*other, ctAnalysis, "External", "CDRsl", "Sliding", 1.0, 1.1);
    AddCriterion(*other, ctEmpirical, "", "MinHemb", "Minimum embedment", 0.6, 0.61);
    other->Save();
    Project->SetStandard(other);
    // Switching the standard and reloading replaces every row, so no loaded OID is among the old
    // ones.
    wall->LoadCriteria();

    EXPECT_EQ(Terms(wall->WallCriterias()), (std::vector<std::string>{"CDRsl", "MinHemb"}));
    for (const auto& row : wall->WallCriterias()) {
        EXPECT_EQ(old.count(row->OID()), 0u);
        EXPECT_EQ(row->Criteria()->Standard(), other);
    }
    // Stored test values are the new standard's used values, 1.1 and 0.61, not their 1.0 and 0.6
    // first values.
    EXPECT_EQ(StoredCriteria(wall->OID(), *other), (std::vector<std::string>{"CDRsl=1.100000", "MinHemb=0.610000"}));

    // A standard without criteria leaves the wall none.
    TStandard* empty = NewStandard("BS8006");
    Project->SetStandard(empty);
    wall->LoadCriteria();
    EXPECT_TRUE(wall->WallCriterias().empty());
    EXPECT_EQ(Rows("WallCriteria", "WallRef", wall->OID()), 0);
}

TEST_F(WallCriteriaTest, TwoStoredRowsForOneCriterionBothStay) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    // A second FSsl row at 3.0, beside the one the wall already got from AddWall.
    TWallCriteria(wall, CriterionOf(*Std, "FSsl"), 3.0).Save();

    TStatementTrace trace(Mgr->Handle());
    wall->LoadCriteria();
    // Duplicates are neither merged nor deleted: no change statements, and the term appears twice
    // in the list.
    EXPECT_TRUE(trace.Changes().empty());
    const auto terms = Terms(wall->WallCriterias());
    EXPECT_EQ(terms.size(), Std->Criterias().size() + 1);
    EXPECT_EQ(std::count(terms.begin(), terms.end(), "FSsl"), 2);
}

TEST_F(WallCriteriaTest, WithoutAStandardTheStoredRowsLoadAsTheyAre) {
    NewStandard("AASHTO"); // with several standards an empty reference links none
    OpenProject(nullptr);
    ASSERT_EQ(Project->Standard(), nullptr);
    TWall* wall = BareWall();
    TWall loose; // not even a revision
    loose.Save();
    TCriteria stray;
    stray.SetOID(NewID());
    for (TWall* w : {wall, &loose}) {
        // Each wall gets one row of a criterion known to the catalogue and one of a stray
        // criterion.
        TWallCriteria(w, CriterionOf(*Std, "FSsl"), 2.2).Save();
        TWallCriteria(w, std::shared_ptr<TCriteria>(&stray, [](TCriteria*) {}), 4.0).Save();
    }

    for (TWall* w : {wall, &loose}) {
        SCOPED_TRACE(w == wall ? "no standard" : "no revision");
        TStatementTrace trace(Mgr->Handle());
        w->LoadCriteria();
        ASSERT_EQ(w->WallCriterias().size(), 2u);
        for (const auto& row : w->WallCriterias()) {
            // Without a standard, or a revision to reach one, no row is linked to a criterion, not
            // even FSsl, so FindFactor finds nothing.
            EXPECT_EQ(row->Criteria(), nullptr);
            EXPECT_FALSE(row->Modified());
        }
        EXPECT_EQ(w->FindFactor("FSsl"), nullptr);
        // Saving the unlinked rows writes and deletes nothing, so both stay stored.
        w->SaveCriteria();
        EXPECT_TRUE(trace.Changes().empty());
        EXPECT_EQ(Rows("WallCriteria", "WallRef", w->OID()), 2);
    }

    // A whole wall loads too, keeping its embedment, and still holds both rows.
    wall->Load();
    EXPECT_EQ(wall->MinEmbedCourses(), 0.1523999);
    EXPECT_EQ(wall->WallCriterias().size(), 2u);
    EXPECT_EQ(Rows("WallCriteria", "WallRef", wall->OID()), 2);
}

} // namespace wall_criteria_test
} // namespace kelto::test
