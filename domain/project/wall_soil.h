#pragma once
// A wall's own copy of one soil for one use. The engines read these, never
// the catalogue, so a later catalogue change does not reach a designed wall.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/catalogue/soil.h"

namespace kelto {

class TBaseWall;
class TWallSoil;

using TWallSoilList = TObjectList<TWallSoil>;

class TBaseWallSoil : public TLmDomain {
public:
    enum : int {
        colCode = 1,
        colDescription,
        colFrictionAngle,
        colFrictionFactor,
        colUnitWeight,
        colCohesion,
        colUseType,
        colBSCohesion,
        colAusClass,
        colWallRef
    };
    static const TTableDef TableDef;
    TBaseWallSoil() : TLmDomain(TableDef) {}

    // Code and description of the soil the values were copied from.
    const std::string& Code() const { return GetString(colCode); }
    void SetCode(std::string_view v) { SetString(colCode, v); }
    const std::string& Description() const { return GetString(colDescription); }
    void SetDescription(std::string_view v) { SetString(colDescription, v); }
    // Whole degrees.
    std::int32_t FrictionAngle() const { return GetInteger(colFrictionAngle); }
    void SetFrictionAngle(std::int32_t v) { SetInteger(colFrictionAngle, v); }
    double FrictionFactor() const { return GetFloat(colFrictionFactor); }
    void SetFrictionFactor(double v) { SetFloat(colFrictionFactor, v); }
    // kN/m³
    double UnitWeight() const { return GetFloat(colUnitWeight); }
    void SetUnitWeight(double v) { SetFloat(colUnitWeight, v); }
    // kN/m²
    double Cohesion() const { return GetFloat(colCohesion); }
    void SetCohesion(double v) { SetFloat(colCohesion, v); }
    // "REINFORCED", "RETAINED", "FOUNDATION", "BASE" or "DRAINAGE", compared
    // as exact text.
    const std::string& UseType() const { return GetString(colUseType); }
    void SetUseType(std::string_view v) { SetString(colUseType, v); }
    // Undrained cohesion of the BS 8006 checks, kN/m².
    double BSCohesion() const { return GetFloat(colBSCohesion); }
    void SetBSCohesion(double v) { SetFloat(colBSCohesion, v); }
    // AS 4678 soil class: 0 class 1 controlled fill, 1 class 2 controlled
    // fill, 2 uncontrolled fill, 3 in situ natural soil. Only the wall's copy
    // has one; no catalogue soil carries it.
    std::int32_t AusClass() const { return GetInteger(colAusClass); }
    void SetAusClass(std::int32_t v) { SetInteger(colAusClass, v); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    TBaseWall* Wall() const { return FWall; }
    void SetWall(TBaseWall* v);

private:
    TBaseWall* FWall = nullptr;
};

class TWallSoil : public TBaseWallSoil {
public:
    TWallSoil() = default;
    // Wall and use set through the setters: the new soil is modified.
    TWallSoil(TBaseWall* awall, std::string_view use);

    void Save() override;

    // Code, Description, FrictionAngle, FrictionFactor, UnitWeight, Cohesion
    // and BSCohesion from a catalogue soil. UseType, AusClass and the wall
    // stay: picking a soil for a use must not change the use or the class
    // the engineer chose. Nothing is saved.
    void CopyFrom(const TBaseSoil& soil);
    // The same seven values from another wall's soil ("Apply Soils to All
    // Walls"); this soil's UseType and AusClass stay. Nothing is saved.
    void CopyFrom(const TBaseWallSoil& soil);
    // Copying a whole wall: the seven values and the source's AusClass, so
    // that the copy analyses exactly as its source. UseType and the wall
    // stay. Nothing is saved.
    void CopyFromWithClass(const TBaseWallSoil& soil);

    // Copies the catalogue soil of the first default soil of this use in the
    // global data object. When that default has no soil nothing changes,
    // even if a later default of the same use has one; so does a use without
    // a default.
    void SetDefault();

    // The soils stored for wall (not null), in the database's order, each given wall
    // through the setter (so every loaded soil is modified). A wall never
    // saved has none.
    static void LoadList(TBaseWall* wall, TWallSoilList& list);
};

} // namespace kelto
