#pragma once
// Layout for wire mesh, gabion and bag facings (and any other facing that is
// neither a block nor a precast panel): one layer at the base of every
// course, a second at mid-height of each gabion, then only longer layers and
// stronger products until the panel passes. No manual grid edits.

#include <vector>

#include "engines/layout/reinforce_engine.h"

namespace kelto {

class TWireBagGabionReinforceEngine : public TReinforceEngine {
public:
    using TReinforceEngine::TReinforceEngine;

    // Not offered for these facings: false, nothing changes.
    bool InsertLayer(int) override { return false; }
    void OptimizeLayers(int, int) override {}
    bool AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double alen) override;
    bool RemoveGrid(TWallPanel& apnl, int acourse) override;
    // True when the panel ended "PASS". bias and startat play no part.
    bool ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int startat) override;

protected:
    void SortResults() override;
    bool HandleCrestToppling(const TFailedResult& r) override;
    bool FixLayerFailure(const TFailedResult& r, int bias) override;
    bool HandleConnection(const std::vector<TFailedResult>& list, int bias, bool& handled) override;
    bool HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) override;
    void AfterPass() override { CleanUpWidths(); }

private:
    // The first layout's layers, course by course, before any is made.
    std::vector<TPlannedLayer> PlanLayers() const;
};

} // namespace kelto
