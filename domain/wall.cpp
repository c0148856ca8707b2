#include "domain/wall.h"

#include "domain/sqlite_io_mgr.h"

namespace kelto {

const TTableDef TBaseWall::TableDef{"TWall", {}, &CreateObject<TWall>};

void TWall::Save() { IOMgr->Save(*this); }

} // namespace kelto
