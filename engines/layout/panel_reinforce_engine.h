#pragma once
// Layout for precast panel facings: reinforcement can only be attached at
// the attach points of each course's panel type, so the engine lays one
// layer per attach point and, when more capacity is needed, lengthens
// layers, swaps in stronger products or turns a two-point course into the
// matching four-point one.

#include <string>
#include <vector>

#include "engines/layout/reinforce_engine.h"

namespace kelto {

class TBaseWallSRWPanel;
class TCourse;

class TPanelReinforceEngine : public TReinforceEngine {
public:
    using TReinforceEngine::TReinforceEngine;

    bool InsertLayer(int) override { return false; }
    void OptimizeLayers(int, int) override {}
    // alen plays no part. True, or false for a course index outside the panel.
    bool AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double alen) override;
    // False when the course has no layer (or is outside the panel).
    bool RemoveGrid(TWallPanel& apnl, int acourse) override;
    // True when the panel ended "PASS". startat plays no part.
    bool ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int startat) override;
    double CalcReinforcementLength(TWall& wall, TWallPanel& pnl, int course, bool minonly) override;
    std::size_t LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>& removed,
                                    const std::vector<int>& added) override;

protected:
    void SortResults() override;
    bool HandleCrestToppling(const TFailedResult& r) override;
    bool FixLayerFailure(const TFailedResult& r, int bias) override;
    bool HandleConnection(const std::vector<TFailedResult>& list, int bias, bool& handled) override;
    bool HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) override;
    void AfterPass() override { CleanUpWidths(); }

private:
    // Looked up again for every operation: the engine outlives walls.
    void FindPanelTypes();
    // The course's panel type; TKeltoWarning when the unit has none of that code.
    const TBaseWallSRWPanel& CourseType(const TCourse& course) const;
    // The four-point (up) or two-point (down) partner, or null.
    const TBaseWallSRWPanel* Partner(const TBaseWallSRWPanel* type, bool up) const;
    static std::vector<double> AttachPoints(const TBaseWallSRWPanel& type);
    double GradeTop() const;
    // The attach-point layout's layers, course by course, before any is
    // made; with changed, as if that course were of changedType.
    std::vector<TPlannedLayer> PlanLayers(const TCourse* changed = nullptr,
                                          const TBaseWallSRWPanel* changedType = nullptr) const;
    // False when the course has no four-point partner, or when the partner
    // would take the panel past the layer limit.
    bool UpgradePanel(int courseIndex);
    // The layers of course number on pnl; live: only those not marked deleted.
    static std::size_t CourseLayers(const TWallPanel& pnl, int number, bool live);
    // The layers course index acourse of FPanel holds once AddGrid, or
    // RemoveGrid, has run on it.
    std::size_t KeptByAddGrid(int acourse) const;
    std::size_t LaidByRemoveGrid(int acourse) const;

    const TBaseWallSRWPanel* F2R = nullptr;
    const TBaseWallSRWPanel* F4R = nullptr;
    const TBaseWallSRWPanel* F2L = nullptr;
    const TBaseWallSRWPanel* F4L = nullptr;
    const TBaseWallSRWPanel* B1 = nullptr;
    const TBaseWallSRWPanel* B2 = nullptr;
    const TBaseWallSRWPanel* F2 = nullptr;
    const TBaseWallSRWPanel* F4 = nullptr;
};

} // namespace kelto
