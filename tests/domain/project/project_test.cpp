/*
 * Tests of the project domain against the fixture's database and catalogue. They cover loading a
 * project (creating or choosing its active revision), linking its standard from the catalogue,
 * adding and deleting revisions, numbering saved walls, clearing analysis rows and building the
 * default folder path. Most tests store rows first and reload them through the query manager, so
 * the code under test sees only what is stored. Results are checked both on the objects and by
 * counting stored rows, and statement traces show when a step writes nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "domain/support/date_time.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/project/revision.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace project_test {

// Stored time stamps are text to the millisecond.
constexpr double kMillisecond = 1.0 / 86400000.0;

// Helpers that build stored projects and read stored revision values straight from the database,
// not from the objects under test.
class ProjectTest : public TProjectFixture {
protected:
    // A stored project row with the given revision rows, none of them
    // active unless said, reloaded as the project selection hands it over.
    std::unique_ptr<TProject> StoredProject(const std::vector<std::pair<int, bool>>& revisions) {
        // This object is only used to store rows. It goes out of scope once the fresh query result
        // is returned.
        TProject project;
        project.SetName("Stored");
        project.Save();
        // Each pair is a revision number and whether its row is stored as active.
        for (const auto& [number, active] : revisions) {
            TRevision rev(&project);
            rev.SetRevision(number);
            rev.SetIsActive(active);
            rev.Save();
        }
        // The reloaded project has no revisions in memory yet, so each caller must call Load
        // before checking them.
        return IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
    }

    // Returns -1 when no row with the revision's oid is stored.
    TDateTime StoredModifyDate(const TRevision& rev) {
        auto stored = IOMgr->QueryGuid<TRevision>(rev.OID());
        return stored ? stored->ModifyDate() : -1;
    }

    // Reads the column itself, so the result is the stored flag and not the in-memory one.
    bool StoredIsActive(const TRevision& rev) {
        return std::get<std::int64_t>(
                   Mgr->FirstValue("SELECT \"IsActive\" FROM \"Revision\" WHERE \"oid\" = ?", {rev.OID()})) != 0;
    }
};

// A brand-new project under the fixture's standard, opened as the project page does.
TEST_F(ProjectTest, LoadingANewProjectStoresItWithRevisionOneActive) {
    TProject& project = OpenProject(Std);
    EXPECT_TRUE(project.InDB());
    EXPECT_TRUE(IsCanonicalGuid(project.OID()));
    EXPECT_EQ(RowCount("Project"), 1);
    EXPECT_EQ(RowCount("Revision"), 1);

    ASSERT_EQ(project.Revisions().size(), 1u);
    TRevision* active = project.ActiveRevision();
    ASSERT_EQ(active, project.Revisions()[0]);
    EXPECT_EQ(active->Revision(), 1);
    EXPECT_TRUE(active->IsActive());
    EXPECT_TRUE(active->InDB()); // the reloaded row, not the one AddRevision made
    EXPECT_EQ(active->Project(), &project);
    EXPECT_EQ(active->ProjectRef(), project.OID());
    EXPECT_TRUE(StoredIsActive(*active));
    EXPECT_EQ(project.Standard(), Std);
}

// Revisions are stored as 3, 1, 2 and none is active. After Load, index 0 holds number 1, which is
// made active in memory only. The trace shows that the load wrote nothing.
TEST_F(ProjectTest, WithNoActiveRevisionTheLowestBecomesActiveButNothingIsSaved) {
    auto project = StoredProject({{3, false}, {1, false}, {2, false}});
    TStatementTrace trace(Mgr->Handle());
    project->Load();
    EXPECT_TRUE(trace.Changes().empty());

    ASSERT_EQ(project->Revisions().size(), 3u);
    TRevision* first = project->Revisions()[0];
    EXPECT_EQ(first->Revision(), 1);
    EXPECT_EQ(project->ActiveRevision(), first);
    for (const auto& rev : project->Revisions()) {
        EXPECT_EQ(rev->IsActive(), rev.get() == first) << rev->Revision();
        EXPECT_FALSE(StoredIsActive(*rev)) << rev->Revision();
    }

    // The active flag reaches the stored rows only through Save. Revision 1 becomes 1 and the
    // others stay 0.
    project->Save();
    for (const auto& rev : project->Revisions()) EXPECT_EQ(StoredIsActive(*rev), rev.get() == first);
}

// The stored active revision is 2, so the lowest number does not take over.
TEST_F(ProjectTest, TheStoredActiveRevisionIsKeptWhateverItsNumber) {
    auto project = StoredProject({{1, false}, {2, true}, {3, false}});
    project->Load();
    ASSERT_NE(project->ActiveRevision(), nullptr);
    EXPECT_EQ(project->ActiveRevision()->Revision(), 2);
    EXPECT_EQ(project->Revisions()[0]->IsActive(), false);

    // A second load picks among the reloaded revisions, never an old pointer.
    project->LoadRevisions();
    // Index 1 is revision 2, so the active pointer comes from the newly loaded list.
    ASSERT_EQ(project->Revisions().size(), 3u);
    EXPECT_EQ(project->ActiveRevision(), project->Revisions()[1]);
}

TEST_F(ProjectTest, AProjectWithoutRevisionRowsGetsANewRevisionOne) {
    auto project = StoredProject({});
    project->Load();
    ASSERT_EQ(project->Revisions().size(), 1u);
    EXPECT_EQ(project->ActiveRevision(), project->Revisions()[0]);
    EXPECT_EQ(project->ActiveRevision()->Revision(), 1);
    EXPECT_TRUE(project->ActiveRevision()->IsActive());
    EXPECT_EQ(Rows("Revision", "ProjectRef", project->OID()), 1);
}

// refTo picks from refs and expected picks from expected. For example, "several, unknown ref" uses
// refTo 3 and expects index 0. With two standards in the catalogue, an unknown ref leaves no
// standard. With one standard, every ref gives that standard.
TEST_F(ProjectTest, StandardIsLinkedFromTheCatalogue) {
    TStandard unknown;
    unknown.SetOID(NewID()); // never in the catalogue
    TStandard* second = nullptr;

    struct TCase {
        const char* name;
        bool several;
        int refTo; // 0 none, 1 the fixture's standard, 2 the second one, 3 unknown
        int expected;
    };
    const TCase cases[] = {
        {"single, empty ref", false, 0, 1},   {"single, unknown ref", false, 3, 1},
        {"single, its own ref", false, 1, 1}, {"several, second's ref", true, 2, 2},
        {"several, first's ref", true, 1, 1}, {"several, unknown ref", true, 3, 0},
        {"several, empty ref", true, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second standard is created once, at the first "several" case, and is kept for the
        // rest. The three single cases therefore run while only the fixture's standard is stored.
        if (c.several && !second) second = NewStandard("AASHTO");
        // Rebuilt on each pass because second may have just been created.
        TStandard* refs[] = {nullptr, Std, second, &unknown};
        TProject stored;
        stored.SetStandard(refs[c.refTo]);
        stored.Save();
        // Reloaded from the stored row, so Load links the standard from the stored ref alone.
        auto project = IOMgr->QueryOne<TProject>(GuidParam("oid", stored.OID()));
        project->Load();
        TStandard* expected[] = {nullptr, Std, second};
        EXPECT_EQ(project->Standard(), expected[c.expected]);
    }
}

// Adding revision 2 to a newly opened project.
TEST_F(ProjectTest, AddRevisionStoresItAndKeepsTheActiveOne) {
    TProject& project = OpenProject(Std);
    TRevision* active = project.ActiveRevision();
    TRevision* added = project.AddRevision(2);

    ASSERT_EQ(project.Revisions().size(), 2u);
    EXPECT_EQ(project.Revisions()[1], added);
    EXPECT_EQ(project.ActiveRevision(), active);
    EXPECT_TRUE(active->IsActive());
    EXPECT_FALSE(added->IsActive());
    EXPECT_TRUE(added->InDB());
    EXPECT_EQ(added->Revision(), 2);
    EXPECT_EQ(added->ProjectRef(), project.OID());
    EXPECT_EQ(added->CreateDate(), Date()); // today at midnight
    EXPECT_GE(added->ModifyDate(), added->CreateDate());
    // The stored stamp is text to the millisecond, so it can differ from the in-memory value by up
    // to kMillisecond.
    EXPECT_NEAR(StoredModifyDate(*added), added->ModifyDate(), kMillisecond);
    EXPECT_EQ(Rows("Revision", "ProjectRef", project.OID()), 2);
}

// Walls A to D are added, and A and C are flagged deleted. SaveWalls gives B sequence 1 and D
// sequence 2, deletes C's stored row and leaves two rows.
TEST_F(ProjectTest, SaveWallsNumbersTheRemainingWallsAndDeletesTheOthers) {
    TProject& project = OpenProject(Std);
    TRevision& rev = *project.ActiveRevision();
    for (const char* title : {"A", "B", "C", "D"}) rev.AddWall(title);
    rev.Walls()[0]->SetDeleted(true);
    rev.Walls()[2]->SetDeleted(true);
    const std::string deletedOid = rev.Walls()[2]->OID();

    rev.SaveWalls();
    ASSERT_EQ(rev.Walls().size(), 4u); // deleted walls stay in the list
    EXPECT_EQ(rev.Walls()[1]->Sequence(), 1);
    EXPECT_EQ(rev.Walls()[3]->Sequence(), 2);
    EXPECT_EQ(RowCount("Wall"), 2);
    EXPECT_EQ(Rows("Wall", "oid", deletedOid), 0);

    // Read back from the database. B and D come back in that order with their new sequences.
    TObjectList<TWall> stored;
    TWall::LoadList(&rev, stored);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->Title(), "B");
    EXPECT_EQ(stored[0]->Sequence(), 1);
    EXPECT_EQ(stored[1]->Title(), "D");
    EXPECT_EQ(stored[1]->Sequence(), 2);
}

// Every open rewrote every revision's Last Modified at the first save,
// untouched ones too: under another program's lock an open with nothing
// changed waited and failed. A loaded revision is no change; only an edited
// one is stamped and written.
TEST_F(ProjectTest, SavingAfterALoadStampsAndWritesOnlyAnEditedRevision) {
    // Revision 1 is stored active. The stamps read here are the baseline that later saves must not
    // change.
    auto project = StoredProject({{1, true}, {2, false}});
    project->Load();
    std::vector<TDateTime> before;
    for (const auto& rev : project->Revisions()) before.push_back(StoredModifyDate(*rev));

    // The sleep makes any new stamp later than the stored one by more than the stored resolution,
    // so an unwanted rewrite would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TStatementTrace trace(Mgr->Handle());
    project->Save();
    // A save straight after a load must send no UPDATE to the Revision table.
    EXPECT_EQ(CountPrefix(trace.Changes(), "UPDATE \"Revision\""), 0);
    for (std::size_t i = 0; i < 2; ++i) {
        const TRevision& rev = *project->Revisions()[i];
        EXPECT_FALSE(rev.Modified()) << i;
        EXPECT_EQ(StoredModifyDate(rev), before[i]) << i;
    }

    // An edited revision is stamped again by the next save.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Editing the note of revision 2 marks only that revision as changed.
    TRevision& edited = *project->Revisions()[1];
    edited.SetNote("checked");
    project->Save();
    EXPECT_GT(StoredModifyDate(edited), before[1]);
    EXPECT_NEAR(StoredModifyDate(edited), edited.ModifyDate(), kMillisecond);
}

// The active revision's wall and another revision's wall each start with one WallCriteria row per
// criterion of the standard.
TEST_F(ProjectTest, ClearAnalysisDeletesTheActiveRevisionsWallCriteria) {
    TProject& project = OpenProject(Std);
    TWall* active = project.ActiveRevision()->AddWall("Active");
    TRevision* other = project.AddRevision(2);
    TWall* kept = other->AddWall("Other");
    // n is the number of criteria in the fixture's standard. Adding a wall stores one WallCriteria
    // row for each.
    const auto n = static_cast<long long>(Std->Criterias().size());
    ASSERT_EQ(Rows("WallCriteria", "WallRef", active->OID()), n);

    // Only the active revision's wall loses its rows, both in memory and in the database. The
    // other revision's wall keeps all of them.
    project.ClearAnalysis();
    EXPECT_TRUE(active->WallCriterias().empty());
    EXPECT_EQ(Rows("WallCriteria", "WallRef", active->OID()), 0);
    EXPECT_EQ(kept->WallCriterias().size(), Std->Criterias().size());
    EXPECT_EQ(Rows("WallCriteria", "WallRef", kept->OID()), n);
}

// A plain test with its own global data scope. Only the project root, client and name feed the
// path.
TEST(ProjectFolder, DefaultFolderPathJoinsRootClientAndName) {
    TGlobalDataScope scope;
    struct TCase {
        const char* root;
        const char* client;
        const char* name;
        const char* expected;
    };
    // Stored names reach the path made safe: a slash cannot add a level and
    // dots cannot climb out of the root; no root gives no folder.
    const TCase cases[] = {
        {"/data/Projects", "ACME", "North Wall", "/data/Projects/ACME/North Wall"},
        {"/data/Projects/", "ACME", "North Wall", "/data/Projects/ACME/North Wall"},
        {"/data/Projects", "ACME/", "North Wall", "/data/Projects/ACME_/North Wall"},
        {"/data/Projects/", "A/B", "N:W?", "/data/Projects/A_B/N_W_"},
        {"/data/Projects", "..", "North Wall", ""},
        {"/data/Projects", "ACME", "", ""},
        {"/data/Projects", "", "North Wall", ""},
        {"", "ACME", "North Wall", ""},
    };
    // Each case sets the root on the global data before the project builds its path.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " + " + c.client + " + " + c.name);
        scope.Data.SetProjectRoot(c.root);
        TProject project;
        project.SetClient(c.client);
        project.SetName(c.name);
        EXPECT_EQ(project.DefaultFolderPath(), c.expected);
    }
}

// Deletion tests, where each wall holds a row of every child kind so that any missed table shows
// in the counts.
class DeleteRevisionTest : public ProjectTest {
protected:
    // A wall with one row of every kind of child.
    TWall* FullWall(TRevision& rev, const char* title) {
        // AddWall already stores the wall with its soil and criteria rows. ChildRows later counts
        // five soils, one per default use.
        TWall* wall = rev.AddWall(title);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(0.2);
        // Two panels under one unit, so the panel count in ChildRows is 2.
        for (const char* type : {"B1", "B2R"}) {
            auto* panel = unit->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(unit.get()));
            panel->SetPanelType(type);
        }
        wall->SetWallSRWUnit(std::move(unit));
        wall->AddReinforcement()->SetName("Grid");
        // Each child kind is saved by its own call before the wall itself is saved.
        wall->SaveReinforcements();
        wall->AddStation();
        wall->SaveStations();
        wall->AddMarker()->SetName("M1");
        wall->SaveMarkers();
        wall->Save();
        return wall;
    }

    // Rows under the wall, per table.
    std::vector<long long> ChildRows(const TWall& wall) {
        // The order matches the expected vector in the deletion test: wall, soils, criteria,
        // reinforcement, station, marker, unit, panels.
        return {Rows("Wall", "oid", wall.OID()),
                Rows("WallSoil", "WallRef", wall.OID()),
                Rows("WallCriteria", "WallRef", wall.OID()),
                Rows("WallReinforcement", "WallRef", wall.OID()),
                Rows("Station", "WallRef", wall.OID()),
                Rows("Marker", "WallRef", wall.OID()),
                Rows("WallSRWUnit", "oid", wall.WallSRWUnitRef()),
                Rows("WallSRWPanel", "WallSRWUnitRef", wall.WallSRWUnitRef())};
    }
};

// Refusing to delete the active revision must leave both the objects and the rows as they were.
TEST_F(DeleteRevisionTest, TheActiveRevisionIsRefusedAndNothingChanges) {
    TProject& project = OpenProject(Std);
    TRevision* active = project.ActiveRevision();
    FullWall(*active, "Kept");
    project.AddRevision(2);

    // The trace starts after setup, so only statements from the delete attempt are checked.
    TStatementTrace trace(Mgr->Handle());
    try {
        project.DeleteRevision(active);
        ADD_FAILURE() << "deleted the active revision";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "The active revision cannot be deleted");
    }
    EXPECT_TRUE(trace.Changes().empty());
    EXPECT_EQ(project.ActiveRevision(), active);
    EXPECT_FALSE(active->Deleted());
    EXPECT_EQ(project.Revisions().size(), 2u);
    EXPECT_EQ(active->Walls().size(), 1u);
}

TEST_F(DeleteRevisionTest, DeletingAnotherRevisionLeavesNoRowOfItsWalls) {
    TProject& project = OpenProject(Std);
    const TWall* kept = FullWall(*project.ActiveRevision(), "Kept");
    TRevision* doomed = project.AddRevision(2);
    // The counts for one full wall: 1 wall row, 5 soils (one per default use), one criteria row
    // per criterion of the standard, one reinforcement, one station, one marker and one unit, with
    // 2 panels.
    const std::vector<long long> full = {1, 5, static_cast<long long>(Std->Criterias().size()), 1, 1, 1, 1, 2};
    std::vector<std::string> wallOids, unitOids;
    for (const char* title : {"Gone 1", "Gone 2"}) {
        const TWall* wall = FullWall(*doomed, title);
        ASSERT_EQ(ChildRows(*wall), full);
        wallOids.push_back(wall->OID());
        unitOids.push_back(wall->WallSRWUnitRef());
    }
    // Captured before the call, because the stored row is looked up afterwards by this oid.
    const std::string doomedOid = doomed->OID();

    project.DeleteRevision(doomed);
    EXPECT_EQ(project.Revisions().size(), 1u);
    EXPECT_EQ(Rows("Revision", "oid", doomedOid), 0);
    for (std::size_t i = 0; i < wallOids.size(); ++i) {
        SCOPED_TRACE(wallOids[i]);
        for (const char* table : {"WallSoil", "WallCriteria", "WallReinforcement", "Station", "Marker"})
            EXPECT_EQ(Rows(table, "WallRef", wallOids[i]), 0) << table;
        EXPECT_EQ(Rows("Wall", "oid", wallOids[i]), 0);
        EXPECT_EQ(Rows("WallSRWUnit", "oid", unitOids[i]), 0);
        EXPECT_EQ(Rows("WallSRWPanel", "WallSRWUnitRef", unitOids[i]), 0);
    }
    // The wall in the active revision keeps every one of its rows.
    EXPECT_EQ(ChildRows(*kept), full);
    EXPECT_EQ(RowCount("Wall"), 1);
    // Only the kept wall's five soil rows remain in the table.
    EXPECT_EQ(RowCount("WallSoil"), 5);
}

} // namespace project_test
} // namespace kelto::test
