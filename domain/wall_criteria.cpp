/*
 * Defines the TWallCriteria table, whose columns are numbered from 1 in the order colTestValue,
 * colCriteriaRef, colWallRef, and builds a wall's criterion value with its wall, criterion and
 * test value set.
 */
#include "domain/wall_criteria.h"

#include "domain/sqlite_io_mgr.h"
#include "domain/wall.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"TestValue", ioFloat, 0},
    {"CriteriaRef", ioGUID},
    {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseWallCriteria::TableDef{"TWallCriteria", kColumns, &CreateObject<TWallCriteria>};

void TBaseWallCriteria::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

TWallCriteria::TWallCriteria(TWall* awall, std::shared_ptr<TCriteria> cri, double atestvalue) {
    SetWall(awall);
    SetCriteria(std::move(cri));
    SetTestValue(atestvalue);
}

void TWallCriteria::Save() { IOMgr->Save(*this); }

} // namespace kelto
