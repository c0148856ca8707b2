/*
 * Binds TProjectTemplate to its table of name, item mask and XML memo; LoadList reads every row
 * ordered by name, and each template saves its own row.
 */
#include "domain/catalogue/project_template.h"

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Name", ioString},
    {"ItemMask", ioInteger, 0},
    {"Template", ioMemo},
};

} // namespace

const TTableDef TBaseProjectTemplate::TableDef{"TProjectTemplate", kColumns, &CreateObject<TProjectTemplate>};

void TProjectTemplate::LoadList(TProjectTemplateList& list) { IOMgr->Query<TProjectTemplate>({}, "\"Name\"", list); }

void TProjectTemplate::Save() { IOMgr->Save(*this); }

} // namespace kelto
