/*
 * Maps the soil record onto the "TSoil" table, and stores one soil or queries every soil ordered
 * by code, both through the shared IOMgr.
 */
#include "domain/catalogue/soil.h"

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

// Same order as TBaseSoil's col enum.
const TColumnDef kColumns[] = {
    {"Code", ioString},      {"Description", ioString}, {"FrictionAngle", ioInteger}, {"FrictionFactor", ioFloat},
    {"UnitWeight", ioFloat}, {"Cohesion", ioFloat},     {"BSCohesion", ioFloat},
};

} // namespace

const TTableDef TBaseSoil::TableDef{"TSoil", kColumns, &CreateObject<TSoil>};

void TSoil::Save() { IOMgr->Save(*this); }

void TSoil::LoadList(TObjectList<TSoil>& list) { IOMgr->Query<TSoil>({}, "\"Code\"", list); }

} // namespace kelto
