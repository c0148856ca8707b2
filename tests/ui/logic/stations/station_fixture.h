#pragma once
// A stored wall with stations, a marker and one panel, so that a change
// which discards the panels shows in the database; boxes answered by script.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/ui/logic/stations/recorded_boxes.h"
#include "ui/logic/stations/station_table.h"

namespace kelto::test {

struct TStationRow {
    double Origin, Top, Bottom;
    double CrestOfs = 9999, CrestElev = 9999, ToeOfs = 9999, ToeElev = 9999;
};

class TStationFixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("East Wall");
        Wall->Save();
    }

    // Replaces the wall's stations by rows, stored, with one stored panel
    // and a marker.
    void Stations(const std::vector<TStationRow>& rows) {
        for (const TStationRow& r : rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r.Origin);
            s->SetTop(r.Top);
            s->SetBottom(r.Bottom);
            s->SetCrestOfs(r.CrestOfs);
            s->SetCrestElev(r.CrestElev);
            s->SetToeOfs(r.ToeOfs);
            s->SetToeElev(r.ToeElev);
        }
        Wall->SaveStations();
        TMarker* m = Wall->AddMarker();
        m->SetName("Gate");
        m->SetOrigin(rows.empty() ? 0 : rows.front().Origin);
        Wall->SaveMarkers();
        Wall->AddPanel();
        Wall->SavePanels();
    }

    void PrecastUnit() {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(1);
        Wall->SetWallSRWUnit(std::move(unit));
    }

    long long StoredPanels() { return Rows("WallPanel", "WallRef", Wall->OID()); }
    long long StoredStations() { return Rows("Station", "WallRef", Wall->OID()); }
    long long StoredMarkers() { return Rows("Marker", "WallRef", Wall->OID()); }

    // A stored integer column of the wall.
    long long WallColumn(const std::string& column) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT \"" + column + "\" FROM \"Wall\" WHERE oid = ?", {Wall->OID()}));
    }

    // The stored stations by origin.
    std::vector<std::vector<double>> Stored() {
        TStationList list;
        TStation::LoadList(Wall, list);
        std::vector<std::vector<double>> out;
        for (const auto& s : list)
            out.push_back(
                {s->Origin(), s->Top(), s->Bottom(), s->CrestOfs(), s->CrestElev(), s->ToeOfs(), s->ToeElev()});
        return out;
    }

    ui::TStationTable Table() { return ui::TStationTable(*Wall, Boxes.Asker()); }

    TWall* Wall = nullptr;
    TRecordedBoxes Boxes;
};

} // namespace kelto::test
