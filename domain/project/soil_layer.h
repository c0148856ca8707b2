#pragma once
// A soil stratum stored with a wall panel: strengths and boundary points.

#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWallPanel;
class TSoilLayer;

using TSoilLayerList = TObjectList<TSoilLayer>;

class TBaseSoilLayer : public TLmDomain {
public:
    enum : int { colPhi = 1, colGamma, colCValue, colPoints, colIsWater, colWallPanelRef };
    static const TTableDef TableDef;
    TBaseSoilLayer() : TLmDomain(TableDef) {}

    // Degrees.
    double Phi() const { return GetFloat(colPhi); }
    void SetPhi(double v) { SetFloat(colPhi, v); }
    double Gamma() const { return GetFloat(colGamma); }
    void SetGamma(double v) { SetFloat(colGamma, v); }
    double CValue() const { return GetFloat(colCValue); }
    void SetCValue(double v) { SetFloat(colCValue, v); }
    // The boundary points as text.
    const std::string& Points() const { return GetString(colPoints); }
    void SetPoints(std::string_view v) { SetString(colPoints, v); }
    bool IsWater() const { return GetBoolean(colIsWater); }
    void SetIsWater(bool v) { SetBoolean(colIsWater, v); }

    const std::string& WallPanelRef() const { return GetGuid(colWallPanelRef); }
    TWallPanel* WallPanel() const { return FWallPanel; }
    void SetWallPanel(TWallPanel* v);

private:
    TWallPanel* FWallPanel = nullptr;
};

class TSoilLayer : public TBaseSoilLayer {
public:
    TSoilLayer() = default;
    explicit TSoilLayer(TWallPanel* apanel);

    void Save() override;

    // The panel's stored soil layers in the database's order, each given the
    // panel through the setter (so every loaded one is modified).
    static void LoadList(TWallPanel* apanel, TSoilLayerList& list);
};

} // namespace kelto
