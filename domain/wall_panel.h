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
    // A panel holds no results yet; these keep the callers' shape.
    void ClearAnalysisResults() {}
    void ClearStabilityResults() {}
};

} // namespace kelto
