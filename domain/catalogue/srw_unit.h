#pragma once
// The facing-unit catalogue of the material library: blocks, panels, wire
// mesh, gabions and bag work, with their outlines and panel types.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/catalogue/connection.h"
#include "domain/support/date_time.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/srw_panel.h"

namespace kelto {

class TBaseSRWUnit : public TLmDomain {
public:
    enum : int {
        colName = 1,
        colSupplier,
        colVersionDate,
        colReportRef,
        colReadOnly,
        colUnitType,
        colHeight,
        colShortHeight,
        colWidth,
        colWidth2,
        colWidth3,
        colWidthRatio,
        colWidth2Ratio,
        colWidth3Ratio,
        colFullWidthOnBase,
        colDepth,
        colMass,
        colBatter,
        colCenterOfGravity,
        colCopingHeight,
        colShearCapacity,
        colShearAngle,
        colMaxShearCapacity,
        colMaxLayerSeparation,
        colHollowCorePercent,
        colPolyNormal,
        colPolyCoping,
        colPolyShort
    };
    static const TTableDef TableDef;
    TBaseSRWUnit() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    const std::string& Supplier() const { return GetString(colSupplier); }
    void SetSupplier(std::string_view v) { SetString(colSupplier, v); }
    TDateTime VersionDate() const { return GetDateTime(colVersionDate); }
    void SetVersionDate(TDateTime v) { SetDateTime(colVersionDate, v); }
    const std::string& ReportRef() const { return GetString(colReportRef); }
    void SetReportRef(std::string_view v) { SetString(colReportRef, v); }
    // A supplied unit, shown but not edited or deleted by the library dialog.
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
    double Depth() const { return GetFloat(colDepth); }
    void SetDepth(double v) { SetFloat(colDepth, v); }
    // Kilograms per unit, infill included.
    double Mass() const { return GetFloat(colMass); }
    void SetMass(double v) { SetFloat(colMass, v); }
    // Unit weight in kN/m³.
    virtual double Weight() const = 0;
    // Degrees.
    double Batter() const { return GetFloat(colBatter); }
    void SetBatter(double v) { SetFloat(colBatter, v); }
    double CenterOfGravity() const { return GetFloat(colCenterOfGravity); }
    void SetCenterOfGravity(double v) { SetFloat(colCenterOfGravity, v); }
    double CopingHeight() const { return GetFloat(colCopingHeight); }
    void SetCopingHeight(double v) { SetFloat(colCopingHeight, v); }
    // kN/m.
    double ShearCapacity() const { return GetFloat(colShearCapacity); }
    void SetShearCapacity(double v) { SetFloat(colShearCapacity, v); }
    // Whole degrees, unlike a connection's shear angle.
    std::int32_t ShearAngle() const { return GetInteger(colShearAngle); }
    void SetShearAngle(std::int32_t v) { SetInteger(colShearAngle, v); }
    double MaxShearCapacity() const { return GetFloat(colMaxShearCapacity); }
    void SetMaxShearCapacity(double v) { SetFloat(colMaxShearCapacity, v); }
    // In courses.
    double MaxLayerSeparation() const { return GetFloat(colMaxLayerSeparation); }
    void SetMaxLayerSeparation(double v) { SetFloat(colMaxLayerSeparation, v); }
    // Percent.
    double HollowCorePercent() const { return GetFloat(colHollowCorePercent); }
    void SetHollowCorePercent(double v) { SetFloat(colHollowCorePercent, v); }
    // Outlines: "x,y|x,y|..." in millimetres, x from the face toward the
    // back, y up from the bottom of the unit.
    const std::string& PolyNormal() const { return GetString(colPolyNormal); }
    void SetPolyNormal(std::string_view v) { SetString(colPolyNormal, v); }
    const std::string& PolyCoping() const { return GetString(colPolyCoping); }
    void SetPolyCoping(std::string_view v) { SetString(colPolyCoping, v); }
    const std::string& PolyShort() const { return GetString(colPolyShort); }
    void SetPolyShort(std::string_view v) { SetString(colPolyShort, v); }

    // Filled by nothing in the catalogue: connections are read pair by pair.
    TObjectList<TBaseConnection>& Connections() { return FConnections; }
    const TObjectList<TBaseConnection>& Connections() const { return FConnections; }
    TObjectList<TBaseSRWPanel>& SRWPanels() { return FSRWPanels; }
    const TObjectList<TBaseSRWPanel>& SRWPanels() const { return FSRWPanels; }

private:
    TObjectList<TBaseConnection> FConnections;
    TObjectList<TBaseSRWPanel> FSRWPanels;
};

class TSRWUnit : public TBaseSRWUnit {
public:
    enum class PolyType { Normal, Coping, Short };

    // A new unit has its identifier at once, so that panel types and
    // connections can refer to it before it is stored. The loader writes the
    // stored one over it: a set OID does not mean "stored".
    TSRWUnit();

    // Stores the unit's own row only; a deleted unit takes its stored panel
    // types and connections with it (DeleteDependents), in one transaction.
    void Save() override;

    // Copies every value but ReportRef and ReadOnly, and the panel types when
    // this unit has none yet; connections are not copied.
    void CopyFrom(const TBaseSRWUnit& srw);

    // The unit's panel types, each linked to it through its setter.
    void Load();

    // Unit weight in kN/m³ of a unit of these dimensions (metres) and mass
    // (kg); 0 when the volume is not positive.
    static double CalcWeight(double aheight, double awidth, double adepth, double amass);
    double Weight() const override;

    // The outline pt of srw in drawing coordinates: the outline text's points
    // (millimetres) scaled and moved to startpt, or the unit's rectangle when
    // the text has fewer than four entries. A coordinate that is not a number
    // counts as 0.
    static void PolyPoints(const TBaseSRWUnit& srw, PolyType pt, double xscale, double yscale, TPoint startpt,
                           std::vector<TPoint>& list, bool raw);

    // The whole catalogue, by supplier then name, without panel types.
    static void LoadList(TObjectList<TSRWUnit>& list);
    // Deletes the stored units of one supplier; their panel types stay, for a
    // re-imported unit of the same identifier to find.
    static void DeleteSupplier(std::string_view supplier);
    // Deletes the stored panel types and connections of the unit with this
    // identifier, which would otherwise refer to no unit. Not a cascade of
    // the unit's row: the block definition import stores a supplier's units
    // again under the same identifiers, and only those that go lose theirs.
    static void DeleteDependents(std::string_view oid);
};

} // namespace kelto
