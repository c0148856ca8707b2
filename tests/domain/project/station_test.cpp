/*
 * Checks a wall's station and marker records. Stations made through the list helper differ from
 * constructed ones, StationsResolved judges a list by top and bottom only, and the marker's
 * columns come in a fixed order. The database tests cover storing, loading per wall in sorted
 * order, clearing, and saving a whole list. Their fixture stores two walls before each test, so
 * every row has a wall to reference and each load can show that the other wall's rows are left
 * out.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace station_test {

// Gathers the seven measures in a fixed order so one vector comparison checks them all at once.
std::vector<double> Measures(const TStation& s) {
    return {s.Origin(), s.Top(), s.Bottom(), s.CrestElev(), s.CrestOfs(), s.ToeElev(), s.ToeOfs()};
}

TEST(Station, AddedStationsAreUnresolvedButConstructedOnesHoldZeros) {
    TWall wall;
    wall.SetOID("{0A0A0A0A-1111-4222-8333-444444444444}");
    TStationList stations;
    TStation* added = TStation::AddStation(&wall, stations);
    ASSERT_EQ(stations.Count(), 1u);
    EXPECT_EQ(stations[0], added);
    // AddStation fills every measure with 9999, the value the resolution check treats as
    // unresolved, whereas the wall constructor below gives zeros.
    EXPECT_EQ(Measures(*added), std::vector<double>(7, 9999.0));
    EXPECT_EQ(added->StationType(), stStation);
    EXPECT_TRUE(added->Modified());
    EXPECT_EQ(added->Wall(), &wall);
    EXPECT_EQ(added->WallRef(), wall.OID());

    TStation own(&wall);
    EXPECT_EQ(Measures(own), std::vector<double>(7, 0.0));
    EXPECT_TRUE(own.Modified());
    // Without a wall the station starts unmodified and its wall reference stays empty, unlike one
    // built on a wall.
    TStation bare;
    EXPECT_FALSE(bare.Modified());
    EXPECT_EQ(bare.WallRef(), "");

    // The stored ordinals of the station kinds.
    EXPECT_EQ(stStation, 0);
    EXPECT_EQ(stCorner, 1);
    EXPECT_EQ(stSlipJoint, 2);
}

TEST(Station, ResolvedLooksOnlyAtTopAndBottom) {
    struct TCase {
        const char* what;
        double top, bottom, others;
        bool resolved;
    };
    // Each case stores a resolved station first, so the outcome depends only on the second
    // station; the last case shows the check compares with 9999 exactly, not within a tolerance.
    const TCase cases[] = {
        {"all set", 10, 8, 0, true},
        {"crest and toe unresolved", 10, 8, 9999, true},
        {"top unresolved", 9999, 8, 0, false},
        {"bottom unresolved", 10, 9999, 0, false},
        {"near 9999 is a value", 9999.0001, 8, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStationList stations;
        // No wall is passed, since the resolution check reads only the measures.
        TStation* good = TStation::AddStation(nullptr, stations);
        good->SetTop(5);
        good->SetBottom(4);
        TStation* s = TStation::AddStation(nullptr, stations);
        s->SetTop(c.top);
        s->SetBottom(c.bottom);
        s->SetOrigin(c.others);
        s->SetCrestElev(c.others);
        s->SetCrestOfs(c.others);
        s->SetToeElev(c.others);
        s->SetToeOfs(c.others);
        EXPECT_EQ(TStation::StationsResolved(stations), c.resolved);
    }
    // An empty list counts as resolved, as it holds no unresolved station.
    EXPECT_TRUE(TStation::StationsResolved(TStationList()));
}

TEST(Marker, ColumnsInStoredOrder) {
    TMarker marker;
    TFieldList fields;
    marker.GetFieldList(fields);
    // Each pair fixes both the column's position and its IO type; the size assert keeps the index
    // loop from running past a shorter field list.
    const std::pair<const char*, TIOType> expected[] = {
        {"oid", ioGUID}, {"Name", ioString}, {"Origin", ioFloat}, {"Note", ioMemo}, {"WallRef", ioGUID}};
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i]->Name(), expected[i].first);
        EXPECT_EQ(fields[i]->IOType(), expected[i].second);
    }
    // A default marker starts at origin zero and unmodified.
    EXPECT_EQ(marker.Origin(), 0.0);
    EXPECT_FALSE(marker.Modified());
}

class StationListTest : public TDatabaseTest {
protected:
    void SetUp() override {
        TDatabaseTest::SetUp();
        Wall.Save();
        Other.Save();
    }

    // Top is set half a unit above the origin so the load test can check each row's top against
    // its own origin.
    void StoreStation(TWall& wall, double origin, std::int32_t type) {
        TStation s(&wall);
        s.SetOrigin(origin);
        s.SetTop(origin + 0.5);
        s.SetStationType(type);
        s.Save();
    }

    void StoreMarker(TWall& wall, const char* name, double origin) {
        TMarker m(&wall);
        m.SetName(name);
        m.SetOrigin(origin);
        // The note spans two lines so the load shows memo text keeps its line break.
        m.SetNote(std::string("note on ") + name + "\nsecond line");
        m.Save();
    }

    TWall Wall;
    TWall Other;
};

TEST_F(StationListTest, StationsLoadByOriginWithTheirWallSet) {
    // Stored out of origin order and with one row on the other wall, so the load must both sort
    // and filter.
    StoreStation(Wall, 30, stSlipJoint);
    StoreStation(Wall, 10, stStation);
    StoreStation(Other, 20, stStation);
    StoreStation(Wall, 20, stCorner);

    TStationList stations;
    TStation::AddStation(&Wall, stations); // replaced by the load
    TStation::LoadList(&Wall, stations);
    // Three, not four: the placeholder added before the load is gone and the other wall's row is
    // skipped.
    ASSERT_EQ(stations.Count(), 3u);
    const double origins[] = {10, 20, 30};
    const std::int32_t types[] = {stStation, stCorner, stSlipJoint};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stations[i]->Origin(), origins[i]);
        EXPECT_EQ(stations[i]->Top(), origins[i] + 0.5);
        EXPECT_EQ(stations[i]->StationType(), types[i]);
        EXPECT_EQ(stations[i]->Wall(), &Wall);
        EXPECT_TRUE(stations[i]->InDB());
        EXPECT_TRUE(stations[i]->Modified()); // rewritten by the next list save
    }

    TWall empty;
    empty.Save();
    // A wall with no rows gives an empty list, so the earlier contents are cleared even when
    // nothing is read.
    TStation::LoadList(&empty, stations);
    EXPECT_TRUE(stations.empty());
}

TEST_F(StationListTest, MarkersLoadByNameWhateverTheirOrigin) {
    // Names sort as text, giving A, B, Corner whatever the origins 5, 1 and 3.
    StoreMarker(Wall, "B", 1);
    StoreMarker(Wall, "A", 5);
    StoreMarker(Wall, "Corner", 3);
    StoreMarker(Other, "0", 0);

    TMarkerList markers;
    TMarker::LoadList(&Wall, markers);
    ASSERT_EQ(markers.Count(), 3u);
    EXPECT_EQ(markers[0]->Name(), "A");
    EXPECT_EQ(markers[0]->Origin(), 5.0);
    EXPECT_EQ(markers[0]->Note(), "note on A\nsecond line");
    EXPECT_EQ(markers[1]->Name(), "B");
    EXPECT_EQ(markers[2]->Name(), "Corner");
    for (const auto& m : markers) {
        EXPECT_EQ(m->Wall(), &Wall);
        EXPECT_TRUE(m->Modified());
    }
}

TEST_F(StationListTest, ClearStationsDeletesBothKindsOfTheWallOnly) {
    StoreStation(Wall, 1, stStation);
    StoreStation(Wall, 2, stCorner);
    StoreMarker(Wall, "Corner", 2);
    StoreStation(Other, 1, stStation);
    StoreMarker(Other, "Slipjoint", 4);

    TStationList stations;
    TMarkerList markers;
    TStation::LoadList(&Wall, stations);
    TMarker::LoadList(&Wall, markers);

    // A wall never saved has no rows to delete.
    TWall unsaved;
    TStationList none;
    TMarkerList noMarkers;
    // Runs before the real clear, so the totals of three stations and two markers show the unsaved
    // wall deleted nothing.
    TStation::ClearStations(unsaved, none, noMarkers);
    EXPECT_EQ(RowCount("Station"), 3);
    EXPECT_EQ(RowCount("Marker"), 2);

    // Empties both lists and deletes this wall's rows in both tables, leaving the other wall's one
    // station and one marker.
    TStation::ClearStations(Wall, stations, markers);
    EXPECT_TRUE(stations.empty());
    EXPECT_TRUE(markers.empty());
    EXPECT_EQ(RowCount("Station"), 1);
    EXPECT_EQ(RowCount("Marker"), 1);
    TStation::LoadList(&Other, stations);
    TMarker::LoadList(&Other, markers);
    EXPECT_EQ(stations.Count(), 1u);
    EXPECT_EQ(markers.Count(), 1u);
}

TEST_F(StationListTest, ListSaveStoresAddedStationsUnderTheWall) {
    TStationList stations;
    // Only the first station gets an origin; the second keeps every 9999, so the loaded list is
    // unresolved.
    TStation::AddStation(&Wall, stations)->SetOrigin(12.5);
    TStation::AddStation(&Wall, stations);
    // Saving the list stores both added stations under their wall; the load then orders them by
    // origin, 12.5 before 9999.
    IOMgr->Save(stations);

    TStationList loaded;
    TStation::LoadList(&Wall, loaded);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded[0]->Origin(), 12.5);
    EXPECT_EQ(loaded[0]->Top(), 9999.0);
    EXPECT_EQ(loaded[1]->Origin(), 9999.0);
    EXPECT_FALSE(TStation::StationsResolved(loaded));
}

} // namespace station_test
} // namespace kelto::test
