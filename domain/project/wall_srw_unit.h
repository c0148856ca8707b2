#pragma once
// A wall's own copy of its facing unit, with the wall's copies of the unit's
// panel types, and the outline polygons the drawings and the DXF export use.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/support/date_time.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/wall_srw_panel.h"

namespace kelto {

class TBaseWallSRWUnit : public TLmDomain {
public:
    enum : int {
        colName = 1,
        colSupplier,
        colVersionDate,
        colReadOnly,
        colUnitType,
        colHeight,
        colShortHeight,
        colWidth,
        colDepth,
        colMass,
        colBatter,
        colCenterOfGravity,
        colCopingHeight,
        colShearCapacity,
        colMaxShearCapacity,
        colShearAngle,
        colMaxLayerSeparation,
        colPolyNormal,
        colPolyShort,
        colPolyCoping,
        colUserModified,
        colHollowCorePercent,
        colWidth2,
        colWidth3,
        colWidthRatio,
        colWidth2Ratio,
        colWidth3Ratio,
        colFullWidthOnBase
    };
    static const TTableDef TableDef;
    TBaseWallSRWUnit() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    const std::string& Supplier() const { return GetString(colSupplier); }
    void SetSupplier(std::string_view v) { SetString(colSupplier, v); }
    TDateTime VersionDate() const { return GetDateTime(colVersionDate); }
    void SetVersionDate(TDateTime v) { SetDateTime(colVersionDate, v); }
    // Copied from a supplied (read-only) catalogue unit.
    bool ReadOnly() const { return GetBoolean(colReadOnly); }
    void SetReadOnly(bool v) { SetBoolean(colReadOnly, v); }
    // 0 block, 1 panel, 2 wire mesh, 3 gabion, 4 bag work.
    std::int32_t UnitType() const { return GetInteger(colUnitType); }
    void SetUnitType(std::int32_t v) { SetInteger(colUnitType, v); }
    // Lengths in metres.
    double Height() const { return GetFloat(colHeight); }
    void SetHeight(double v) { SetFloat(colHeight, v); }
    double ShortHeight() const { return GetFloat(colShortHeight); }
    void SetShortHeight(double v) { SetFloat(colShortHeight, v); }
    double Width() const { return GetFloat(colWidth); }
    void SetWidth(double v) { SetFloat(colWidth, v); }
    double Depth() const { return GetFloat(colDepth); }
    void SetDepth(double v) { SetFloat(colDepth, v); }
    // Kilograms per unit.
    double Mass() const { return GetFloat(colMass); }
    void SetMass(double v) { SetFloat(colMass, v); }
    // Unit weight in kN/m³.
    virtual double Weight() const = 0;
    // Degrees.
    double Batter() const { return GetFloat(colBatter); }
    void SetBatter(double v) { SetFloat(colBatter, v); }
    // Distance of the centre of gravity from the face.
    double CenterOfGravity() const { return GetFloat(colCenterOfGravity); }
    void SetCenterOfGravity(double v) { SetFloat(colCenterOfGravity, v); }
    double CopingHeight() const { return GetFloat(colCopingHeight); }
    void SetCopingHeight(double v) { SetFloat(colCopingHeight, v); }
    // kN/m.
    double ShearCapacity() const { return GetFloat(colShearCapacity); }
    void SetShearCapacity(double v) { SetFloat(colShearCapacity, v); }
    double MaxShearCapacity() const { return GetFloat(colMaxShearCapacity); }
    void SetMaxShearCapacity(double v) { SetFloat(colMaxShearCapacity, v); }
    // Whole degrees.
    std::int32_t ShearAngle() const { return GetInteger(colShearAngle); }
    void SetShearAngle(std::int32_t v) { SetInteger(colShearAngle, v); }
    // In courses.
    double MaxLayerSeparation() const { return GetFloat(colMaxLayerSeparation); }
    void SetMaxLayerSeparation(double v) { SetFloat(colMaxLayerSeparation, v); }
    // Outlines: "x,y|x,y|..." in millimetres, x from the face toward the
    // back, y up from the bottom of the unit.
    const std::string& PolyNormal() const { return GetString(colPolyNormal); }
    void SetPolyNormal(std::string_view v) { SetString(colPolyNormal, v); }
    const std::string& PolyShort() const { return GetString(colPolyShort); }
    void SetPolyShort(std::string_view v) { SetString(colPolyShort, v); }
    const std::string& PolyCoping() const { return GetString(colPolyCoping); }
    void SetPolyCoping(std::string_view v) { SetString(colPolyCoping, v); }
    // The user changed a value of this copy.
    bool UserModified() const { return GetBoolean(colUserModified); }
    void SetUserModified(bool v) { SetBoolean(colUserModified, v); }
    // Percent.
    double HollowCorePercent() const { return GetFloat(colHollowCorePercent); }
    void SetHollowCorePercent(double v) { SetFloat(colHollowCorePercent, v); }
    // 0 when the unit has no second or third width.
    double Width2() const { return GetFloat(colWidth2); }
    void SetWidth2(double v) { SetFloat(colWidth2, v); }
    double Width3() const { return GetFloat(colWidth3); }
    void SetWidth3(double v) { SetFloat(colWidth3, v); }
    std::int32_t WidthRatio() const { return GetInteger(colWidthRatio); }
    void SetWidthRatio(std::int32_t v) { SetInteger(colWidthRatio, v); }
    std::int32_t Width2Ratio() const { return GetInteger(colWidth2Ratio); }
    void SetWidth2Ratio(std::int32_t v) { SetInteger(colWidth2Ratio, v); }
    std::int32_t Width3Ratio() const { return GetInteger(colWidth3Ratio); }
    void SetWidth3Ratio(std::int32_t v) { SetInteger(colWidth3Ratio, v); }
    bool FullWidthOnBase() const { return GetBoolean(colFullWidthOnBase); }
    void SetFullWidthOnBase(bool v) { SetBoolean(colFullWidthOnBase, v); }

    TObjectList<TBaseWallSRWPanel>& WallSRWPanels() { return FWallSRWPanels; }
    const TObjectList<TBaseWallSRWPanel>& WallSRWPanels() const { return FWallSRWPanels; }

private:
    TObjectList<TBaseWallSRWPanel> FWallSRWPanels;
};

class TWallSRWUnit : public TBaseWallSRWUnit {
public:
    using PolyType = TSRWUnit::PolyType;

    // A new unit has its identifier at once, so that the wall and the panel
    // types can refer to it before it is stored. The loader writes the stored
    // one over it: a set OID does not mean "stored".
    TWallSRWUnit();

    // Stores the unit's own row only; the wall stores the panel-type list
    // after it (SaveWallSRWPanels), as the panel types' foreign key needs.
    void Save() override;

    // Copies every value of a catalogue unit and sets UserModified to false,
    // then replaces the panel types: the stored rows of the old ones are
    // deleted at once, and copies of srw's panel types are appended unsaved,
    // to be inserted when the wall saves the list.
    void CopyFrom(const TBaseSRWUnit& srw);
    // The same from another wall's unit, taking its UserModified and its
    // panel types. Copying a unit onto itself changes nothing.
    void CopyFrom(const TBaseWallSRWUnit& srw);

    // The stored panel types of this unit, in the database's order, each
    // linked through its setter (so they come back modified).
    void Load();
    // Stores the panel-type list in one transaction; the unit's row must be
    // stored already.
    void SaveWallSRWPanels();
    // Deletes every stored panel type of this unit and frees the list.
    void ClearWallSRWPanels();

    // The first panel type whose code equals type ignoring ASCII letter case;
    // null when there is none.
    TBaseWallSRWPanel* FindPanelType(std::string_view type) const;

    // Mass over Width x Height x Depth, times 9.8 / 1000, in kN/m³; 0 when
    // the volume is not positive.
    double Weight() const override;

    // Outline pt of srw in integer drawing coordinates: each point of the
    // outline text (millimetres) times the scale, rounded half to even and
    // moved to startpt. A text with fewer than four entries gives the unit's
    // rectangle instead, a coping one set back by the batter over one full
    // unit; with raw that default is just the point startpt. list keeps the
    // points it held beyond the first empty entry: it is resized, not
    // refilled. A coordinate that is not a number counts as 0.
    static void PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double xscale, double yscale, TPoint startpt,
                           PointArray& list, bool raw);
    // The same in metres (entries divided by 1000) for the DXF export: the
    // rectangle always has five points and no set-back; the scales and raw
    // are not used.
    static void PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double xscale, double yscale, TFPoint startpt,
                           PointFArray& list, bool raw);

private:
    // Deletes the stored rows of the current panel types at once and frees them.
    void DeletePanelTypes();
    // The panel types become copies of sources, a catalogue unit's or
    // another wall's.
    template <class Panels>
    void ReplacePanelTypes(const Panels& sources);
};

} // namespace kelto
