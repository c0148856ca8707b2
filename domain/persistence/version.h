#pragma once
// The database's version row: which program version last opened it, and when.

#include "domain/support/date_time.h"
#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

class TBaseVersion : public TLmDomain {
public:
    enum : int { colVersionNum = 1, colVersionDate };
    static const TTableDef TableDef;
    TBaseVersion() : TLmDomain(TableDef) {}

    // Major × 1000 + minor.
    std::int32_t VersionNum() const { return GetInteger(colVersionNum); }
    void SetVersionNum(std::int32_t v) { SetInteger(colVersionNum, v); }
    TDateTime VersionDate() const { return GetDateTime(colVersionDate); }
    void SetVersionDate(TDateTime v) { SetDateTime(colVersionDate, v); }
};

class TVersion : public TBaseVersion {
public:
    // The row is read with QueryOne and written only by the schema upgrade.
    [[noreturn]] void Save() override;
};

} // namespace kelto
