/*
 * Binds the station's columns to the TStation table: kColumns lists them in the same order as the
 * col enum in station.h, and TableDef pairs that list with a factory that makes a TStation.
 */
#include "domain/station.h"

#include "domain/sqlite_io_mgr.h"
#include "domain/wall.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Origin", ioFloat, 0},
    {"Top", ioFloat, 0},
    {"Bottom", ioFloat, 0},
    {"CrestElev", ioFloat, 0},
    {"CrestOfs", ioFloat, 0},
    {"ToeElev", ioFloat, 0},
    {"ToeOfs", ioFloat, 0},
    {"StationType", ioInteger, 0},
    {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseStation::TableDef{"TStation", kColumns, &CreateObject<TStation>};

// The pointer field and the WallRef column are handed to AssignReference together.
void TBaseStation::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

void TStation::Save() { IOMgr->Save(*this); }

} // namespace kelto
