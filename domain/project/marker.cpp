/*
 * Maps markers to the TMarker table and ties each one to its wall. The setter hands both the wall
 * pointer and the WallRef column to AssignReference, and loading re-links every marker to the wall
 * it was read for.
 */
#include "domain/project/marker.h"

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"

namespace kelto {

namespace {

// Listed in the same order as the colName to colWallRef enumeration.
const TColumnDef kColumns[] = {
    {"Name", ioString},
    {"Origin", ioFloat},
    {"Note", ioMemo},
    {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseMarker::TableDef{"TMarker", kColumns, &CreateObject<TMarker>};

void TBaseMarker::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

TMarker::TMarker(TWall* awall) { SetWall(awall); }

void TMarker::Save() { IOMgr->Save(*this); }

void TMarker::LoadList(TWall* awall, TMarkerList& list) {
    // Rows are selected by WallRef and ordered by the quoted Name column, and the lambda then sets
    // each marker's wall.
    LoadChildList<TMarker>("WallRef", *awall, "\"Name\"", list, [awall](TMarker& m) { m.SetWall(awall); });
}

} // namespace kelto
