#pragma once
// A reinforcement layer of a wall panel: a length of one of the wall's
// reinforcement products at an elevation, or on a course.

#include <cstdint>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWallPanel;
class TWallReinforcement;
class TLayer;

using TLayerList = TObjectList<TLayer>;

class TBaseLayer : public TLmDomain {
public:
    enum : int { colCourse = 1, colWidth, colElevation, colWallPanelRef, colWallReinforcementRef };
    static const TTableDef TableDef;
    TBaseLayer() : TLmDomain(TableDef) {}

    // Number of the course the layer lies on; 0 when not placed on one.
    std::int32_t Course() const { return GetInteger(colCourse); }
    void SetCourse(std::int32_t v) { SetInteger(colCourse, v); }
    // Length into the backfill, metres.
    double Width() const { return GetFloat(colWidth); }
    void SetWidth(double v) { SetFloat(colWidth, v); }
    // Height above the panel bottom, metres. Not const: a class may resolve
    // the value on reading it (TLayer does).
    virtual double Elevation() { return StoredElevation(); }
    void SetElevation(double v) { SetFloat(colElevation, v); }
    // The column as stored, never resolved and never marking the layer.
    double StoredElevation() const { return GetFloat(colElevation); }

    const std::string& WallPanelRef() const { return GetGuid(colWallPanelRef); }
    TWallPanel* WallPanel() const { return FWallPanel; }
    void SetWallPanel(TWallPanel* v);

    const std::string& WallReinforcementRef() const { return GetGuid(colWallReinforcementRef); }
    TWallReinforcement* WallReinforcement() const { return FWallReinforcement; }
    void SetWallReinforcement(TWallReinforcement* v);

private:
    TWallPanel* FWallPanel = nullptr;
    TWallReinforcement* FWallReinforcement = nullptr;
};

class TLayer : public TBaseLayer {
public:
    TLayer() = default;
    explicit TLayer(TWallPanel* apanel);

    void Save() override;

    // A block-unit layer stored at exactly 0 was placed by course number: it
    // takes the top of its course, written straight into the column, and is
    // marked modified on every such read (even when the value stays 0).
    // Other layers, and a layer without panel, wall or facing unit, read the
    // stored value.
    double Elevation() override;

    // The panel's stored layers by elevation, each given the panel through
    // the setter (so every loaded one is modified) and linked to the wall
    // reinforcement holding its WallReinforcementRef; a layer whose product
    // is no longer on the wall keeps a null pointer.
    static void LoadList(TWallPanel* apanel, TLayerList& list);
};

} // namespace kelto
