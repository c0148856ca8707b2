#pragma once
// Layout of geosynthetic layers on block courses: spaced by the design
// criteria and the unit's maximum layer separation, then lengthened,
// strengthened or added to until the panel passes, and finally thinned out.
// A panel that uses concrete reinforcement gets a deeper concrete zone
// instead.

#include "engines/layout/reinforce_engine.h"

namespace kelto {

class TBlockReinforceEngine : public TReinforceEngine {
public:
    using TReinforceEngine::TReinforceEngine;

    bool InsertLayer(int index) override;
    void OptimizeLayers(int startat, int spacing) override;
    bool AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double alen) override;
    bool RemoveGrid(TWallPanel& apnl, int acourse) override;
    bool ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int startat) override;
    std::size_t LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>& removed,
                                    const std::vector<int>& added) override;

protected:
    void SortResults() override;
    bool HandleCrestToppling(const TFailedResult& r) override;
    bool FixLayerFailure(const TFailedResult& r, int bias) override;
    bool HandleConnection(const std::vector<TFailedResult>& list, int bias, bool& handled) override;
    bool HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) override;

private:
    // Lays out the first layers; returns the spacing in courses.
    int InitialLayout(int startat, double rs);
    // The maximum spacing "Rs": the wall's criterion, else the engine's default.
    double ReadRs() const;
    TLayer* NewLayer(int course);
    // false: generation ended unresolved.
    bool ConcreteDepthLayout();
};

} // namespace kelto
