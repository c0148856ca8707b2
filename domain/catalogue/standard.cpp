/*
 * Maps the standard record onto the "TStandard" table. Load refills its analysis types and
 * criteria through their own LoadList calls, and Save writes its row, then the analysis types,
 * then the criteria, through IOMgr.
 */
#include "domain/catalogue/standard.h"

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Code", ioString},
    {"Description", ioString},
    {"EngineName", ioString},
};

} // namespace

const TTableDef TBaseStandard::TableDef{"TStandard", kColumns, &CreateObject<TStandard>};

void TStandard::LoadList(TStandardList& list) { IOMgr->Query<TStandard>({}, "\"Code\"", list); }

void TStandard::Load() {
    TAnalysisType::LoadList(this, AnalysisTypes());
    TCriteria::LoadList(this, Criterias());
}

void TStandard::Save() {
    IOMgr->Save(*this);
    IOMgr->Save(AnalysisTypes());
    IOMgr->Save(Criterias());
}

} // namespace kelto
