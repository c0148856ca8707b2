#pragma once
// The catalogue soil a new wall's soil of each use starts from.

#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/catalogue/soil.h"

namespace kelto {

class TBaseDefaultSoil : public TLmDomain {
public:
    enum : int { colUseType = 1, colSoilRef };
    static const TTableDef TableDef;
    TBaseDefaultSoil() : TLmDomain(TableDef) {}

    // "REINFORCED", "RETAINED", "FOUNDATION", "BASE" or "DRAINAGE"; compared
    // as exact, case-sensitive text.
    const std::string& UseType() const { return GetString(colUseType); }
    void SetUseType(std::string_view v) { SetString(colUseType, v); }
    const std::string& SoilRef() const { return GetGuid(colSoilRef); }
    // The catalogue soil; not owned.
    TBaseSoil* Soil() const { return FSoil; }
    void SetSoil(TBaseSoil* v) { AssignReference(FSoil, v, colSoilRef); }

private:
    TBaseSoil* FSoil = nullptr;
};

class TDefaultSoil : public TBaseDefaultSoil {
public:
    TDefaultSoil() = default;
    explicit TDefaultSoil(std::string_view use) { SetUseType(use); }

    void Save() override;

    // Every stored default in the database's order, each linked to the first
    // soil of soils that carries its SoilRef. Linking goes through SetSoil,
    // so the linked defaults come back modified. A default whose soil is not
    // in soils keeps its SoilRef and has no soil.
    static void LoadList(const TObjectList<TSoil>& soils, TObjectList<TDefaultSoil>& list);
};

} // namespace kelto
