/*
 * Declares the soil record. TBaseSoil exposes each soil property as a typed getter and setter over
 * one numbered column of its table definition, read and written through the TLmDomain accessors.
 * TSoil adds storing a single soil and loading the whole catalogue into a list. The properties
 * hold no state of their own beyond those columns.
 */
#pragma once
// The soil catalogue of the material library.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TSoil;

class TBaseSoil : public TLmDomain {
public:
    // Column numbers start at 1 and follow the order of kColumns in soil.cpp, so a new property
    // needs an entry at the same position in both.
    enum : int {
        colCode = 1,
        colDescription,
        colFrictionAngle,
        colFrictionFactor,
        colUnitWeight,
        colCohesion,
        colBSCohesion
    };
    static const TTableDef TableDef;
    TBaseSoil() : TLmDomain(TableDef) {}

    const std::string& Code() const { return GetString(colCode); }
    void SetCode(std::string_view v) { SetString(colCode, v); }
    const std::string& Description() const { return GetString(colDescription); }
    void SetDescription(std::string_view v) { SetString(colDescription, v); }
    // Whole degrees: fractions of a degree are not kept.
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
    // Undrained cohesion of the BS 8006 checks, kN/m².
    double BSCohesion() const { return GetFloat(colBSCohesion); }
    void SetBSCohesion(double v) { SetFloat(colBSCohesion, v); }
};

class TSoil : public TBaseSoil {
public:
    // Writes this soil's row through IOMgr.
    void Save() override;

    // The whole catalogue, by code.
    static void LoadList(TObjectList<TSoil>& list);
};

} // namespace kelto
