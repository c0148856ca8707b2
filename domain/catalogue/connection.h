#pragma once
// Measured properties of the joint between one catalogue facing unit and one
// catalogue reinforcement product.

#include <memory>
#include <string>

#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

class TBaseReinforcement;
class TReinforcement;
class TBaseSRWUnit;
class TSRWUnit;

class TBaseConnection : public TLmDomain {
public:
    enum : int {
        colMinConnectCapacity = 1,
        colMaxConnectCapacity,
        colConnectCapacity,
        colLoadIP1,
        colLoadIP2,
        colUserDefined,
        colShearCapacity,
        colShearAngle,
        colMaxShearCapacity,
        colCreepReduction,
        colReinforcementRef,
        colSRWUnitRef
    };
    static const TTableDef TableDef;
    TBaseConnection() : TLmDomain(TableDef) {}

    // The capacity envelope (kN/m) rises linearly from MinConnectCapacity at
    // no normal load to ConnectCapacity at LoadIP1 and MaxConnectCapacity at
    // LoadIP2, constant beyond.
    double MinConnectCapacity() const { return GetFloat(colMinConnectCapacity); }
    void SetMinConnectCapacity(double v) { SetFloat(colMinConnectCapacity, v); }
    double MaxConnectCapacity() const { return GetFloat(colMaxConnectCapacity); }
    void SetMaxConnectCapacity(double v) { SetFloat(colMaxConnectCapacity, v); }
    double ConnectCapacity() const { return GetFloat(colConnectCapacity); }
    void SetConnectCapacity(double v) { SetFloat(colConnectCapacity, v); }
    double LoadIP1() const { return GetFloat(colLoadIP1); }
    void SetLoadIP1(double v) { SetFloat(colLoadIP1, v); }
    double LoadIP2() const { return GetFloat(colLoadIP2); }
    void SetLoadIP2(double v) { SetFloat(colLoadIP2, v); }
    bool UserDefined() const { return GetBoolean(colUserDefined); }
    void SetUserDefined(bool v) { SetBoolean(colUserDefined, v); }
    double ShearCapacity() const { return GetFloat(colShearCapacity); }
    void SetShearCapacity(double v) { SetFloat(colShearCapacity, v); }
    // Degrees; unlike the facing unit's own shear angle not a whole number.
    double ShearAngle() const { return GetFloat(colShearAngle); }
    void SetShearAngle(double v) { SetFloat(colShearAngle, v); }
    double MaxShearCapacity() const { return GetFloat(colMaxShearCapacity); }
    void SetMaxShearCapacity(double v) { SetFloat(colMaxShearCapacity, v); }
    double CreepReduction() const { return GetFloat(colCreepReduction); }
    void SetCreepReduction(double v) { SetFloat(colCreepReduction, v); }

    const std::string& ReinforcementRef() const { return GetGuid(colReinforcementRef); }
    TBaseReinforcement* Reinforcement() const { return FReinforcement; }
    void SetReinforcement(TBaseReinforcement* v);
    const std::string& SRWUnitRef() const { return GetGuid(colSRWUnitRef); }
    TBaseSRWUnit* SRWUnit() const { return FSRWUnit; }
    void SetSRWUnit(TBaseSRWUnit* v);

protected:
    TBaseReinforcement* FReinforcement = nullptr;
    TBaseSRWUnit* FSRWUnit = nullptr;
};

class TConnection : public TBaseConnection {
public:
    void Save() override;

    // True when a row joins the two; false when either is missing or was
    // never stored.
    static bool ConnectionExists(const TReinforcement* rein, const TSRWUnit* srw);
    // The row joining the two (the first, should there be several), its
    // pointers set to rein and srw without marking it modified; nothing when
    // there is none or either argument is missing.
    static std::unique_ptr<TConnection> GetConnection(TBaseReinforcement* rein, TSRWUnit* srw);
};

} // namespace kelto
