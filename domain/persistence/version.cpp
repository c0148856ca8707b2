/*
 * Defines the version table's two columns, VersionNum and VersionDate, and makes TVersion's Save
 * always throw, so no row is written through it.
 */
#include "domain/persistence/version.h"

#include <stdexcept>

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"VersionNum", ioInteger, 0},
    {"VersionDate", ioTimeStamp, 0},
};

} // namespace

const TTableDef TBaseVersion::TableDef{"TVersion", kColumns, &CreateObject<TVersion>};

void TVersion::Save() { throw std::logic_error("The version row is written only by the schema upgrade"); }

} // namespace kelto
