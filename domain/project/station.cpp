/*
 * Gives the station its column table and the station operations. A constructed or loaded station
 * is tied to its wall through the reference setter. AddStation fills in the unresolved marker
 * value, StationsResolved checks for it, and ClearStations removes a wall's stored stations and
 * markers together.
 */
#include "domain/project/station.h"

#include "domain/persistence/child_lists.h"
#include "domain/project/marker.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Origin", ioFloat, 0},    {"Top", ioFloat, 0},           {"Bottom", ioFloat, 0},
    {"CrestElev", ioFloat, 0}, {"CrestOfs", ioFloat, 0},      {"ToeElev", ioFloat, 0},
    {"ToeOfs", ioFloat, 0},    {"StationType", ioInteger, 0}, {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseStation::TableDef{"TStation", kColumns, &CreateObject<TStation>};

void TBaseStation::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

TStation::TStation(TWall* awall) { SetWall(awall); }

void TStation::Save() { IOMgr->Save(*this); }

void TStation::LoadList(TWall* awall, TStationList& list) {
    // awall is dereferenced for its identifier, so it must not be null.
    LoadChildList<TStation>("WallRef", *awall, "\"Origin\"", list, [awall](TStation& s) { s.SetWall(awall); });
}

TStation* TStation::AddStation(TWall* awall, TStationList& list) {
    TStation* station = list.Add(std::make_unique<TStation>(awall));
    station->SetOrigin(UnresolvedStationMeasure);
    station->SetTop(UnresolvedStationMeasure);
    station->SetBottom(UnresolvedStationMeasure);
    station->SetCrestElev(UnresolvedStationMeasure);
    station->SetCrestOfs(UnresolvedStationMeasure);
    station->SetToeElev(UnresolvedStationMeasure);
    station->SetToeOfs(UnresolvedStationMeasure);
    station->SetStationType(stStation);
    return station;
}

bool TStation::StationsResolved(const TStationList& list) {
    // The exact comparison works because AddStation writes this very constant; a measure the user
    // sets to 9999 also counts as unresolved.
    for (const auto& station : list)
        if (station->Top() == UnresolvedStationMeasure || station->Bottom() == UnresolvedStationMeasure) return false;
    return true;
}

void TStation::ClearStations(const TWall& awall, TStationList& stations, TObjectList<TMarker>& markers) {
    // Both deletes or neither: a wall must not keep markers of stations it lost.
    TTransaction transaction(*IOMgr);
    IOMgr->Delete<TStation>(GuidParam("WallRef", awall.OID()));
    IOMgr->Delete<TMarker>(GuidParam("WallRef", awall.OID()));
    transaction.Commit();
    // The lists are emptied only after Commit: should either delete throw, both lists keep what
    // they held.
    stations.clear();
    markers.clear();
}

} // namespace kelto
