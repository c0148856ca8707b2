/*
 * Defines the TWallPanel table with no listed columns and saves a panel row through IOMgr.
 */
#include "domain/wall_panel.h"

#include "domain/sqlite_io_mgr.h"

namespace kelto {

const TTableDef TBaseWallPanel::TableDef{"TWallPanel", {}, &CreateObject<TWallPanel>};

void TWallPanel::Save() { IOMgr->Save(*this); }

} // namespace kelto
