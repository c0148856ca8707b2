/*
 * Binds TOption to the TOption table's two text columns, Key and Value; LoadList queries every row
 * with no filter or order, and options are written only as a whole list through IOMgr.
 */
#include "domain/catalogue/option.h"

#include <stdexcept>

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Key", ioString},
    {"Value", ioString},
};

} // namespace

const TTableDef TBaseOption::TableDef{"TOption", kColumns, &CreateObject<TOption>};

void TOption::LoadList(TOptionList& list) { IOMgr->Query<TOption>({}, {}, list); }

void TOption::Save(const TOptionList& list) { IOMgr->Save(list); }

void TOption::Save() { throw std::logic_error("An option is saved only with its list"); }

} // namespace kelto
