// Saves and deletes of the project tree as units: a save stores all it was
// asked to or nothing, a delete through the flag leaves no row under the
// object, and an edit whose row has gone is refused by name.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/soil_layer.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {
namespace save_unit_test {

// Every table a project's tree writes to.
const char* const kTreeTables[] = {"Project",           "Revision", "Wall",   "WallSoil",    "WallCriteria",
                                   "WallReinforcement", "Station",  "Marker", "WallSRWUnit", "WallSRWPanel",
                                   "WallPanel",         "Course",   "Layer",  "SoilLayer"};

class SaveUnitTest : public TProjectFixture {
protected:
    // A stored wall with rows in every table under it.
    TWall* FullWall(TRevision& rev, const char* title) {
        TWall* wall = rev.AddWall(title);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Block");
        unit->SetHeight(0.2);
        for (const char* type : {"B1", "B2R"})
            unit->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(unit.get()))->SetPanelType(type);
        wall->SetWallSRWUnit(std::move(unit));
        wall->AddReinforcement()->SetName("Grid");
        wall->SaveReinforcements();
        wall->AddStation();
        wall->SaveStations();
        wall->AddMarker()->SetName("M1");
        wall->SaveMarkers();
        for (int i = 0; i < 2; ++i) {
            TWallPanel* panel = wall->AddPanel();
            panel->AddCourse(0)->SetHeight(0.2);
            panel->AddLayer();
            panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
        }
        wall->Save();
        wall->SavePanels();
        for (const auto& panel : wall->WallPanels()) panel->Save();
        return wall;
    }

    std::map<std::string, long long> TreeRows() {
        std::map<std::string, long long> rows;
        for (const char* table : kTreeTables) rows[table] = RowCount(table);
        return rows;
    }
};

// Guards against a wall deleted as the wall pages delete it (flag, then the
// revision's SaveWalls) leaving its children behind.
TEST_F(SaveUnitTest, AWallDeletedThroughItsFlagLeavesNoRowUnderIt) {
    TProject& project = OpenProject(Std);
    TRevision& rev = *project.ActiveRevision();
    FullWall(rev, "Kept");
    const auto kept = TreeRows();
    TWall* doomed = FullWall(rev, "Gone");
    ASSERT_NE(TreeRows(), kept);

    doomed->SetDeleted(true);
    rev.SaveWalls();
    EXPECT_EQ(TreeRows(), kept);
    EXPECT_TRUE(doomed->WallPanels().empty());
}

// Guards against a project deleted through its flag leaving its revisions
// and everything under them.
TEST_F(SaveUnitTest, AProjectDeletedThroughItsFlagLeavesNoRowUnderIt) {
    TProject& kept = OpenProject(Std);
    FullWall(*kept.ActiveRevision(), "Kept");
    const auto before = TreeRows();

    TProject doomed;
    doomed.SetName("Gone");
    doomed.Load();
    FullWall(*doomed.ActiveRevision(), "Gone 1");
    FullWall(*doomed.AddRevision(2), "Gone 2");
    ASSERT_EQ(Rows("Revision", "ProjectRef", doomed.OID()), 2);

    doomed.SetDeleted(true);
    doomed.Save();
    EXPECT_EQ(TreeRows(), before);
}

// A delete that fails partway deletes nothing: it is one transaction.
TEST_F(SaveUnitTest, AFlagDeleteThatFailsPartwayDeletesNothing) {
    TProject& project = OpenProject(Std);
    TWall* doomed = FullWall(*project.ActiveRevision(), "Gone");
    Mgr->Execute("CREATE TRIGGER refuse BEFORE DELETE ON \"Marker\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto before = TreeRows();

    doomed->SetDeleted(true);
    EXPECT_THROW(project.ActiveRevision()->SaveWalls(), EDatabaseError);
    EXPECT_EQ(TreeRows(), before);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_TRUE(doomed->Deleted());
    EXPECT_EQ(doomed->WallPanels().size(), 2u);

    Mgr->Execute("DROP TRIGGER refuse");
    project.ActiveRevision()->SaveWalls();
    EXPECT_EQ(Rows("Wall", "oid", doomed->OID()), 0);
    EXPECT_EQ(RowCount("Layer"), 0);
}

// Guards against a save that fails partway storing part of the edits: the
// owner's row, its facing unit, criteria and soils are all stored or none;
// what the save wrote reads its row back, and what it never reached keeps
// its edit, marked for the next save, so memory never claims a value that
// is not stored.
struct TFailingSave {
    const char* Name;
    const char* RefusedTable;
    std::function<void(TProject&, TWall&)> Save;
};

class FailingSaveTest : public SaveUnitTest, public ::testing::WithParamInterface<TFailingSave> {
protected:
    // Every column of obj equals its row.
    bool AsStored(const TLmDomain& obj) {
        std::unique_ptr<TLmDomain> row = obj.Table().Create();
        row->SetOID(obj.OID());
        if (!Mgr->Reload(*row)) return false;
        for (std::size_t i = 1; i < obj.FieldCount(); ++i)
            if (!(obj.Field(i).Value() == row->Field(i).Value())) return false;
        return true;
    }
};

TEST_P(FailingSaveTest, LeavesTheDatabaseAsItWasAndNoObjectAheadOfItsRow) {
    const TFailingSave& c = GetParam();
    TProject& project = OpenProject(Std);
    TWall& wall = *FullWall(*project.ActiveRevision(), "Old title");
    project.SetSite("Old site");
    project.Save();
    Mgr->Execute(std::string("CREATE TRIGGER refuse BEFORE UPDATE ON \"") + c.RefusedTable +
                 "\" BEGIN SELECT RAISE(ABORT, 'refused'); END");

    project.SetSite("New site");
    wall.SetTitle("New title");
    wall.WallSRWUnit()->SetName("Other block");
    wall.WallCriterias()[0]->SetTestValue(9.5);
    wall.ReinforcedWallSoil()->SetUnitWeight(23.25);
    const auto dump = [&] {
        return Mgr->Rows(
            "SELECT (SELECT \"Site\" FROM \"Project\"), (SELECT \"Title\" FROM \"Wall\"), "
            "(SELECT \"Name\" FROM \"WallSRWUnit\"), (SELECT group_concat(\"TestValue\") FROM \"WallCriteria\"), "
            "(SELECT group_concat(\"UnitWeight\") FROM \"WallSoil\")");
    };
    const auto before = dump();

    EXPECT_THROW(c.Save(project, wall), EDatabaseError);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    const std::initializer_list<const TLmDomain*> objects{&wall, wall.WallSRWUnit(), wall.WallCriterias()[0].get(),
                                                          wall.ReinforcedWallSoil()};
    for (const TLmDomain* obj : objects) {
        EXPECT_TRUE(obj->InDB()) << obj->Describe();
        if (!obj->Modified()) {
            EXPECT_TRUE(AsStored(*obj)) << obj->Describe();
        }
    }
    if (!project.Modified()) {
        EXPECT_TRUE(AsStored(project));
    }
    EXPECT_EQ(wall.Title() == "New title", wall.Modified());

    Mgr->Execute("DROP TRIGGER refuse");
    c.Save(project, wall);
    for (const TLmDomain* obj : objects) {
        EXPECT_FALSE(obj->Modified()) << obj->Describe();
        EXPECT_TRUE(AsStored(*obj)) << obj->Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FailingSaveTest,
    ::testing::Values(TFailingSave{"WallWithItsLastSoilRefused", "WallSoil", [](TProject&, TWall& w) { w.Save(); }},
                      TFailingSave{"WallWithItsUnitRefused", "WallSRWUnit", [](TProject&, TWall& w) { w.Save(); }},
                      TFailingSave{"ProjectWithAWallSoilRefused", "WallSoil", [](TProject& p, TWall&) { p.Save(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Guards against an edit vanishing unseen when its row was deleted while the
// object was held (by a second program or another delete path): the save
// raises naming the object, and its flags stay as they were.
class StaleRowTest : public SaveUnitTest {
protected:
    void ExpectRefused(TLmDomain& obj, const std::function<void()>& save, const std::string& message) {
        const auto before = TreeRows();
        try {
            save();
            ADD_FAILURE() << "the stale save returned normally";
        } catch (const TKeltoException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_TRUE(obj.Modified());
        EXPECT_TRUE(obj.InDB());
        EXPECT_FALSE(obj.Deleted());
        EXPECT_EQ(TreeRows(), before);
        EXPECT_EQ(Mgr->TransactionDepth(), 0);
    }

    // A second connection to the same file, as a second program would hold.
    TSqliteMgr& Other() {
        if (!FOther) {
            FOther = std::make_unique<TSqliteMgr>();
            FOther->ConnectFile(Mgr->FileName());
        }
        return *FOther;
    }

private:
    std::unique_ptr<TSqliteMgr> FOther;
};

TEST_F(StaleRowTest, ACatalogueSoilDeletedByAnotherProgram) {
    TSoil& soil = *Soils[0];
    soil.Save();
    Other().Execute("DELETE FROM \"Soil\" WHERE oid = ?", {soil.OID()});
    soil.SetUnitWeight(21.0);
    ExpectRefused(
        soil, [&] { soil.Save(); }, "The soil \"GRAVEL\" no longer exists in the database; your change was not saved");
}

TEST_F(StaleRowTest, AWallDeletedWhileItWasHeld) {
    TProject& project = OpenProject(Std);
    TWall& held = *FullWall(*project.ActiveRevision(), "North");
    TWall copy;
    copy.SetOID(held.OID());
    copy.SetInDB(true);
    copy.DeleteWithChildren();
    held.SetTitle("North edited");
    // The wall row is the first statement; its children are never reached.
    ExpectRefused(
        held, [&] { held.Save(); },
        "The wall \"North edited\" no longer exists in the database; your change was not saved");
}

TEST_F(StaleRowTest, AStationInAListSaveNamesItsKind) {
    TProject& project = OpenProject(Std);
    TWall& wall = *FullWall(*project.ActiveRevision(), "North");
    wall.AddStation();
    wall.Stations()[0]->SetTop(3.0);
    Other().Execute("DELETE FROM \"Station\" WHERE oid = ?", {wall.Stations()[0]->OID()});
    ExpectRefused(
        *wall.Stations()[0], [&] { wall.SaveStations(); },
        "The station no longer exists in the database; your change was not saved");
    EXPECT_FALSE(wall.Stations()[1]->InDB()); // the insert after it was rolled back too
}

} // namespace save_unit_test
} // namespace kelto::test
