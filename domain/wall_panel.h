#pragma once
// A panel of a wall. Only what the result records rely on is here yet.

#include "domain/lm_io_mgr.h"

namespace kelto {

class TBaseWallPanel : public TLmDomain {
public:
    static const TTableDef TableDef;
    TBaseWallPanel() : TLmDomain(TableDef) {}
};

class TWallPanel : public TBaseWallPanel {
public:
    void Save() override;
};

} // namespace kelto
