#pragma once
// A wall's own copy of one panel type of its facing unit.

#include <string>
#include <string_view>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/srw_panel.h"

namespace kelto {

// Outline points: integer drawing coordinates for the screen, metres for the
// DXF export.
using PointArray = std::vector<TPoint>;
using PointFArray = std::vector<TFPoint>;

class TBaseWallSRWUnit;
class TWallSRWUnit;

class TBaseWallSRWPanel : public TLmDomain {
public:
    enum : int {
        colPanelType = 1,
        colHeight,
        colWidth,
        colLeftWidth,
        colRightWidth,
        colTopHeight,
        colBottomHeight,
        colMass,
        colAttachpoints,
        colWallSRWUnitRef
    };
    static const TTableDef TableDef;
    TBaseWallSRWPanel() : TLmDomain(TableDef) {}

    // The name the panelizer and the courses refer to the panel type by.
    const std::string& PanelType() const { return GetString(colPanelType); }
    void SetPanelType(std::string_view v) { SetString(colPanelType, v); }
    // Metres.
    double Height() const { return GetFloat(colHeight); }
    void SetHeight(double v) { SetFloat(colHeight, v); }
    double Width() const { return GetFloat(colWidth); }
    void SetWidth(double v) { SetFloat(colWidth, v); }
    // Sizes of the corner notches, metres.
    double LeftWidth() const { return GetFloat(colLeftWidth); }
    void SetLeftWidth(double v) { SetFloat(colLeftWidth, v); }
    double RightWidth() const { return GetFloat(colRightWidth); }
    void SetRightWidth(double v) { SetFloat(colRightWidth, v); }
    double TopHeight() const { return GetFloat(colTopHeight); }
    void SetTopHeight(double v) { SetFloat(colTopHeight, v); }
    double BottomHeight() const { return GetFloat(colBottomHeight); }
    void SetBottomHeight(double v) { SetFloat(colBottomHeight, v); }
    // Kilograms.
    double Mass() const { return GetFloat(colMass); }
    void SetMass(double v) { SetFloat(colMass, v); }
    // Unit weight in kN/m³.
    virtual double Weight() const = 0;
    // Heights of the attachment points above the panel bottom, millimetres,
    // separated by ",".
    const std::string& Attachpoints() const { return GetString(colAttachpoints); }
    void SetAttachpoints(std::string_view v) { SetString(colAttachpoints, v); }

    const std::string& WallSRWUnitRef() const { return GetGuid(colWallSRWUnitRef); }
    TBaseWallSRWUnit* WallSRWUnit() const { return FWallSRWUnit; }
    void SetWallSRWUnit(TBaseWallSRWUnit* v);

private:
    TBaseWallSRWUnit* FWallSRWUnit = nullptr;
};

class TWallSRWPanel : public TBaseWallSRWPanel {
public:
    TWallSRWPanel() = default;
    explicit TWallSRWPanel(TWallSRWUnit* srw);

    // Panel types are stored only as their unit's list, after the unit's
    // row; storing one alone is a programming error and raises.
    void Save() override;

    // PanelType, Height, Width, LeftWidth, RightWidth, TopHeight,
    // BottomHeight, Mass and Attachpoints; never the unit reference.
    void CopyFrom(const TBaseSRWPanel& srw);
    void CopyFrom(const TBaseWallSRWPanel& srw);

    // Mass over the volume of the panel's face and its unit's depth, times
    // 9.8 / 1000; 0 when that volume is not positive. Raises TKeltoException
    // when the panel type has no unit.
    double Weight() const override;

    // The twelve points of the outline with all four corners notched, in
    // metres times the scale (not millimetres, unlike the catalogue's), moved
    // to startpt. Only the exact code "B2R" is shifted right by RightWidth.
    // raw changes nothing.
    static void PolyPoints(const TBaseWallSRWPanel& srw, double xscale, double yscale, TPoint startpt, PointArray& list,
                           bool raw);
    // The same in metres; the scales and raw are not used.
    static void PolyPoints(const TBaseWallSRWPanel& srw, double xscale, double yscale, TFPoint startpt,
                           PointFArray& list, bool raw);
};

} // namespace kelto
