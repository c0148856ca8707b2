#pragma once
// A wall. Only what the criteria and result records rely on is here yet.

#include "domain/lm_io_mgr.h"
#include "domain/wall_criteria.h"

namespace kelto {

class TBaseWall : public TLmDomain {
public:
    static const TTableDef TableDef;
    TBaseWall() : TLmDomain(TableDef) {}

    TWallCriteriaList& WallCriterias() { return FWallCriterias; }
    const TWallCriteriaList& WallCriterias() const { return FWallCriterias; }

private:
    TWallCriteriaList FWallCriterias;
};

class TWall : public TBaseWall {
public:
    void Save() override;
};

} // namespace kelto
