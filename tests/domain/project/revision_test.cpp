// Copy Wall as one stored operation of the revision.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {
namespace revision_test {

// Each test starts from one stored wall, "North", with rows in every table a copy reads. These
// include the facing unit with two panel types, soils, two reinforcements, criteria, two stations,
// a marker and a panel with a course and a layer.
class WallCopyTest : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        OpenProject(Std);
        Rev = Project->ActiveRevision();
        First = Rev->AddWall("North");
        // The unit is filled before SetWallSRWUnit takes ownership. Its two panel types are why
        // the copy must add exactly two WallSRWPanel rows.
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Kestrel");
        unit->SetHeight(0.2);
        for (const char* type : {"Standard", "Corner"}) {
            auto panelType = std::make_unique<TWallSRWPanel>(unit.get());
            panelType->SetPanelType(type);
            unit->WallSRWPanels().Add(std::move(panelType));
        }
        First->SetWallSRWUnit(std::move(unit));
        // These values are read back from the copy's own soil rows later, as evidence that the
        // values came along.
        First->ReinforcedWallSoil()->SetFrictionAngle(31);
        First->FoundationWallSoil()->SetAusClass(2);
        // The two tult values reappear later as the exact set expected on the copy's
        // reinforcements.
        for (const double tult : {55.5, 80.25}) First->AddReinforcement()->SetTult(tult);
        First->WallCriterias()[0]->SetTestValue(12.5);
        First->SetBenchWidth(1.25);
        First->SetFilterFabricLapWidth(0.4);
        // Reinforcements are stored before SavePanels. SavePanels stores the layer that refers to
        // the first of them.
        First->Save();
        First->SaveReinforcements();
        // Two stations are stored under the source. The copy test expects none of them to be
        // copied.
        for (const double x : {0.0, 10.0}) {
            TStation* st = First->AddStation();
            st->SetOrigin(x);
            st->SetTop(2.0);
            st->SetBottom(0.0);
        }
        First->SaveStations();
        First->AddMarker()->SetName("Drain");
        First->SaveMarkers();
        TWallPanel* panel = First->AddPanel();
        panel->SetRightSide(10.0);
        panel->SetDeadLoad(12.0);
        panel->SetLiveLoad(5.0);
        panel->AddCourse(0)->SetHeight(0.2);
        TLayer* layer = panel->AddLayer();
        layer->SetCourse(1);
        layer->SetWallReinforcement(First->WallReinforcements()[0]);
        First->SavePanels();
    }

    // The identifiers of table's rows whose column holds value.
    std::set<std::string> Oids(const std::string& table, const std::string& column, const std::string& value) {
        std::set<std::string> out;
        for (const auto& row : Mgr->Rows("SELECT oid FROM \"" + table + "\" WHERE \"" + column + "\" = ?", {value}))
            out.insert(std::get<std::string>(row[0]));
        return out;
    }
    // This is true when no identifier of a appears in b, so an empty a is always disjoint.
    static bool Disjoint(const std::set<std::string>& a, const std::set<std::string>& b) {
        return std::none_of(a.begin(), a.end(), [&](const std::string& oid) { return b.count(oid) > 0; });
    }
    // Row counts of every table a copy writes or a source holds.
    std::vector<long long> Counts() {
        std::vector<long long> out;
        for (const char* table : {"Wall", "WallSRWUnit", "WallSRWPanel", "WallSoil", "WallReinforcement",
                                  "WallCriteria", "Station", "Marker", "WallPanel", "Course", "Layer"})
            out.push_back(RowCount(table));
        return out;
    }

    TRevision* Rev = nullptr;
    TWall* First = nullptr;
};

TEST_F(WallCopyTest, TheCopyOwnsEveryChildItTakesAndSharesNoneWithItsSource) {
    const std::string first = First->OID();
    const std::string firstUnit = First->WallSRWUnit()->OID();
    const std::vector<long long> before = Counts();
    const std::string copyOid = Rev->AddWallCopy("South", *First)->OID();

    // A fresh load of the copy's rows.
    const auto stored = IOMgr->QueryGuid<TWall>(copyOid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Title(), "South");
    EXPECT_EQ(stored->RevisionRef(), Rev->OID());
    EXPECT_EQ(stored->BenchWidth(), 1.25);
    EXPECT_EQ(stored->FilterFabricLapWidth(), 0.4);

    // The copy must point at a new unit row. Both that unit and the source's unit must own two
    // panel types, with no panel type shared between them.
    const std::string unit = stored->WallSRWUnitRef();
    ASSERT_FALSE(unit.empty());
    EXPECT_NE(unit, firstUnit);
    EXPECT_EQ(IOMgr->QueryGuid<TWallSRWUnit>(unit)->Name(), "Kestrel");
    const auto types = Oids("WallSRWPanel", "WallSRWUnitRef", unit);
    EXPECT_EQ(types.size(), 2u);
    EXPECT_TRUE(Disjoint(types, Oids("WallSRWPanel", "WallSRWUnitRef", firstUnit)));
    EXPECT_EQ(Oids("WallSRWPanel", "WallSRWUnitRef", firstUnit).size(), 2u);

    struct TChild {
        const char* Table;
        std::size_t Copied;
    };
    // Expected row counts under the copy per child table. The copy takes 5 soils, 2 reinforcements
    // and as many criteria as the source, but no stations, markers or panels. Disjoint proves that
    // no taken row is shared with the source.
    for (const TChild& c :
         {TChild{"WallSoil", 5}, TChild{"WallReinforcement", 2}, TChild{"WallCriteria", First->WallCriterias().size()},
          TChild{"Station", 0}, TChild{"Marker", 0}, TChild{"WallPanel", 0}}) {
        SCOPED_TRACE(c.Table);
        const auto mine = Oids(c.Table, "WallRef", copyOid);
        EXPECT_EQ(mine.size(), c.Copied);
        EXPECT_TRUE(Disjoint(mine, Oids(c.Table, "WallRef", first)));
    }
    // The source keeps all of its own rows.
    const std::vector<long long> after = Counts();
    EXPECT_EQ(after[0], before[0] + 1); // Wall
    EXPECT_EQ(after[1], before[1] + 1); // WallSRWUnit
    EXPECT_EQ(after[2], before[2] + 2); // WallSRWPanel
    EXPECT_EQ(after[4], before[4] + 2); // WallReinforcement
    // Tables from index 6 onward must be unchanged, so the copy writes no station, marker, panel,
    // course or layer row. The index is printed on failure.
    for (std::size_t i = 6; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(Oids("WallReinforcement", "WallRef", first).size(), 2u);

    // The values came along.
    TWallSoilList soils;
    // Sets are used because no row order is assumed. The friction angle is cast to int so that 31
    // can be matched.
    IOMgr->Query<TWallSoil>(GuidParam("WallRef", copyOid), {}, soils);
    std::set<int> angles;
    std::set<int> classes;
    for (const auto& soil : soils) {
        angles.insert(static_cast<int>(soil->FrictionAngle()));
        classes.insert(soil->AusClass());
    }
    EXPECT_TRUE(angles.count(31));
    EXPECT_TRUE(classes.count(2));
    TWallReinforcementList reins;
    IOMgr->Query<TWallReinforcement>(GuidParam("WallRef", copyOid), {}, reins);
    std::set<double> tults;
    for (const auto& r : reins) tults.insert(r->Tult());
    EXPECT_EQ(tults, (std::set<double>{55.5, 80.25}));
    EXPECT_EQ(StoredCriteria(copyOid, *Std), StoredCriteria(first, *Std));
}

// Guards a failure part way through Copy Wall leaving half a wall stored.
TEST_F(WallCopyTest, AFailedCopyStoresNothingAndAddsNoWall) {
    const std::vector<long long> before = Counts();
    // The temporary trigger aborts every WallReinforcement insert, so the copy fails when it
    // reaches its reinforcements. Equal counts afterwards show that every earlier row was rolled
    // back.
    Mgr->Execute("CREATE TEMP TRIGGER refuse_rein BEFORE INSERT ON \"WallReinforcement\" "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(Rev->AddWallCopy("South", *First));
    // The trigger is dropped before the second attempt, which must then store both reinforcements
    // and add the wall to the list.
    Mgr->Execute("DROP TRIGGER temp.refuse_rein");
    EXPECT_EQ(Counts(), before);
    // The failed copy must not be appended in memory either, leaving First as the only wall.
    ASSERT_EQ(Rev->Walls().size(), 1u);
    EXPECT_EQ(Rev->Walls()[0], First);

    // Nothing is left half-done for the next attempt.
    const TWall* copy = Rev->AddWallCopy("South", *First);
    EXPECT_EQ(Rows("WallReinforcement", "WallRef", copy->OID()), 2);
    EXPECT_EQ(Rev->Walls().size(), 2u);
}

// A failed store of a new wall order left the list in the new order while
// every wall had read back its stored number, until the page put it back.
TEST_F(WallCopyTest, AWallMoveThatCannotBeStoredLeavesTheStoredOrder) {
    TWall* second = Rev->AddWall("South");
    // Every update of a wall's Sequence aborts. MoveWall(1, 0) then fails, and both the list order
    // and the in-memory numbers 1 and 2 must stay as stored.
    Mgr->Execute("CREATE TEMP TRIGGER refuse_order BEFORE UPDATE OF \"Sequence\" ON \"Wall\" "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_ANY_THROW(Rev->MoveWall(1, 0));
    ASSERT_EQ(Rev->Walls().size(), 2u);
    EXPECT_EQ(Rev->Walls()[0], First);
    EXPECT_EQ(Rev->Walls()[1], second);
    EXPECT_EQ(First->Sequence(), 1);
    EXPECT_EQ(second->Sequence(), 2);

    Mgr->Execute("DROP TRIGGER temp.refuse_order");
    // Without the trigger the move goes through. South leads the list, and its stored Sequence
    // reads 1.
    Rev->MoveWall(1, 0);
    EXPECT_EQ(Rev->Walls()[0], second);
    EXPECT_EQ(Rows("Wall", "oid", second->OID()), 1);
    EXPECT_EQ(
        std::get<std::int64_t>(Mgr->FirstValue("SELECT \"Sequence\" FROM \"Wall\" WHERE \"oid\" = ?", {second->OID()})),
        1);
}

} // namespace revision_test
} // namespace kelto::test
