#pragma once
// One panel type of a catalogue panel facing system.

#include <string>
#include <string_view>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/support/srw_const.h"

namespace kelto {

// startpt moved by offsets already scaled to drawing units, each rounded to
// the nearest integer, halves to even. Offsets beyond the integer range stop
// at its ends and a NaN offset counts as 0.
TPoint OutlinePoint(TPoint startpt, double dx, double dy);

class TBaseSRWUnit;
class TSRWUnit;

class TBaseSRWPanel : public TLmDomain {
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
        colSRWUnitRef
    };
    static const TTableDef TableDef;
    TBaseSRWPanel() : TLmDomain(TableDef) {}

    // The name courses refer to the panel type by ("B1", "F2R", ...).
    const std::string& PanelType() const { return GetString(colPanelType); }
    void SetPanelType(std::string_view v) { SetString(colPanelType, v); }
    // Metres.
    double Height() const { return GetFloat(colHeight); }
    void SetHeight(double v) { SetFloat(colHeight, v); }
    double Width() const { return GetFloat(colWidth); }
    void SetWidth(double v) { SetFloat(colWidth, v); }
    // Sizes of the corner notches, metres: horizontal at the left and right
    // corners, vertical at the top and bottom ones.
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

    const std::string& SRWUnitRef() const { return GetGuid(colSRWUnitRef); }
    TBaseSRWUnit* SRWUnit() const { return FSRWUnit; }
    void SetSRWUnit(TBaseSRWUnit* v);

private:
    TBaseSRWUnit* FSRWUnit = nullptr;
};

class TSRWPanel : public TBaseSRWPanel {
public:
    TSRWPanel() = default;
    explicit TSRWPanel(TSRWUnit* srw);

    // Catalogue panel types arrive with the material library; nothing writes them.
    void Save() override;

    // Copies the values, not the unit reference.
    void CopyFrom(const TBaseSRWPanel& srw);

    // Mass over the volume of the owning unit's depth and the panel's width
    // and height; 0 when that volume is not positive. Needs the unit.
    double Weight() const override;

    // The twelve points of the panel outline with all four corners notched,
    // in drawing coordinates. raw changes nothing.
    static void PolyPoints(const TBaseSRWPanel& srw, double xscale, double yscale, TPoint startpt,
                           std::vector<TPoint>& list, bool raw);
};

} // namespace kelto
