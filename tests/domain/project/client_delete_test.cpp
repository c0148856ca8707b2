/*
 * Checks that deleting a client's projects removes every row those projects own in every persisted
 * table, and leaves other clients' rows alone. It also checks that the client name matches
 * regardless of case, that one named project can be kept, and that a failed delete leaves every
 * row in place. FullProject writes a project whose walls hold at least one row of every kind.
 * Counts takes a per-table snapshot of row counts, so each test states its expectation as the
 * difference between two snapshots.
 */
#include <gtest/gtest.h>

#include <map>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/project/soil_layer.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {
namespace client_delete_test {

// The tables are counted through PersistedClasses, so a newly persisted class is covered by these
// expectations without editing the test.
class ClientDeleteTest : public TProjectFixture {
protected:
    // A project with two revisions whose walls have one of every kind of row.
    std::unique_ptr<TProject> FullProject(const std::string& client) {
        auto project = std::make_unique<TProject>();
        project->SetClient(client);
        project->SetName("Project of " + client);
        project->Load();
        project->AddRevision(2);
        // Each revision gets its own wall tree, so a project contributes one full set of rows per
        // revision.
        for (const auto& revision : project->Revisions()) {
            TWall* wall = revision->AddWall("Wall");
            wall->AddStation();
            wall->SaveStations();
            wall->AddMarker();
            wall->SaveMarkers();
            wall->AddReinforcement();
            wall->SaveReinforcements();
            auto unit = std::make_unique<TWallSRWUnit>();
            // The SRW panel is given its unit while the unit is still held locally; moving the
            // unique_ptr into the wall moves ownership, not the object, so the pointer stays
            // valid.
            unit->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(unit.get()));
            wall->SetWallSRWUnit(std::move(unit));
            wall->Save();
            TWallPanel* panel = wall->AddPanel();
            // The panel is saved once before its courses, layers and soil layers are attached and
            // again afterwards, so the panel has a stored row when its children are written by the
            // second Save.
            panel->Save();
            panel->AddCourse(0);
            panel->AddLayer();
            panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
            panel->Save();
            // These result tables get raw inserts keyed only by WallPanelRef, so the delete must
            // also reach rows that no domain object in this fixture loads.
            for (const char* table : {"AnalysisResult", "StabilityResult", "CalcDetail"})
                Mgr->Execute("INSERT INTO \"" + std::string(table) + "\" (\"oid\", \"WallPanelRef\") VALUES (?, ?)",
                             {NewID(), panel->OID()});
        }
        return project;
    }

    std::map<std::string, long long> Counts() {
        std::map<std::string, long long> counts;
        for (const TTableDef* table : PersistedClasses()) {
            const std::string name(table->TableName());
            counts[name] = RowCount(name);
        }
        return counts;
    }
};

TEST_F(ClientDeleteTest, RemovesEveryRowUnderTheClientsProjectsOnly) {
    const auto empty = Counts();
    auto first = FullProject("ACME");
    auto second = FullProject("Acme");
    const auto afterAcme = Counts();
    auto other = FullProject("Other");
    const auto all = Counts();
    // Guards against a pass that proves nothing: a table the fixture never filled would trivially
    // keep its count.
    for (const char* table : {"Project", "Revision", "Wall", "Station", "Marker", "WallSoil", "WallReinforcement",
                              "WallSRWUnit", "WallSRWPanel", "WallPanel", "Course", "Layer", "SoilLayer",
                              "AnalysisResult", "StabilityResult", "CalcDetail"})
        ASSERT_GT(afterAcme.at(table), empty.at(table)) << table; // the fixture reaches every kind of row

    // The lowercase name must catch both "ACME" and "Acme".
    Scope.Data.DeleteProjectsForClient("acme");

    const auto after = Counts();
    for (const auto& [table, count] : all)
        EXPECT_EQ(after.at(table), count - (afterAcme.at(table) - empty.at(table))) << table;
    EXPECT_EQ(Rows("Project", "Client", "Other"), 1);
}

TEST_F(ClientDeleteTest, KeepingOneProjectAndDeletingOneShareTheWholeRemoval) {
    const auto empty = Counts();
    auto kept = FullProject("ACME");
    const auto one = Counts();
    auto gone = FullProject("acme");
    auto other = FullProject("Other");
    const auto all = Counts();

    // Both projects match the client, but only the one that is not kept is removed. Its rows equal
    // one FullProject's worth, hence all - (one - empty).
    EXPECT_TRUE(Scope.Data.DeleteProjectsForClient("Acme", kept->OID()));
    auto after = Counts();
    for (const auto& [table, count] : all)
        EXPECT_EQ(after.at(table), count - (one.at(table) - empty.at(table))) << table;
    EXPECT_EQ(Rows("Project", "oid", kept->OID()), 1);
    // This call reports false, yet "Other"'s project is still removed, leaving exactly the rows
    // the kept project added.
    EXPECT_FALSE(Scope.Data.DeleteProjectsForClient("Other", kept->OID()));
    EXPECT_EQ(Counts(), one);

    Scope.Data.DeleteProject(kept->OID());
    // An empty OID removes nothing: the counts below still drop to the empty snapshot.
    Scope.Data.DeleteProject("");
    after = Counts();
    for (const auto& [table, count] : after) EXPECT_EQ(count, empty.at(table)) << table;
}

TEST_F(ClientDeleteTest, AFailureMidwayLeavesEveryRow) {
    auto project = FullProject("ACME");
    const auto before = Counts();
    // With this trigger, any delete on Revision aborts with a database error, so the removal
    // cannot complete.
    Mgr->Execute("CREATE TRIGGER \"refuse\" BEFORE DELETE ON \"Revision\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(Scope.Data.DeleteProjectsForClient("ACME"), EDatabaseError);
    EXPECT_EQ(Counts(), before);
    // Besides restoring every row, the failure must leave no transaction open.
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

} // namespace client_delete_test
} // namespace kelto::test
