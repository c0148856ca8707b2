/*
 * Keeps a wall's soil records, each tied to its wall through WallRef and to a use through UseType,
 * and fills their values from a catalogue soil, another wall soil or the default soil for their
 * use. Both CopyFrom overloads share CopySoilValues, which leaves UseType, AusClass and the wall
 * as they are.
 */
#include "domain/project/wall_soil.h"

#include "domain/persistence/child_lists.h"
#include "domain/srw_global_data.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Code", ioString},      {"Description", ioString}, {"FrictionAngle", ioInteger}, {"FrictionFactor", ioFloat},
    {"UnitWeight", ioFloat}, {"Cohesion", ioFloat},     {"UseType", ioString},        {"BSCohesion", ioFloat},
    {"AusClass", ioInteger}, {"WallRef", ioGUID},
};

// The seven values a catalogue soil and a wall's soil have in common; the
// two keep them in different columns.
template <class Soil>
void CopySoilValues(TWallSoil& to, const Soil& soil) {
    to.SetCode(soil.Code());
    to.SetDescription(soil.Description());
    to.SetFrictionAngle(soil.FrictionAngle());
    to.SetFrictionFactor(soil.FrictionFactor());
    to.SetUnitWeight(soil.UnitWeight());
    to.SetCohesion(soil.Cohesion());
    to.SetBSCohesion(soil.BSCohesion());
}

} // namespace

const TTableDef TBaseWallSoil::TableDef{"TWallSoil", kColumns, &CreateObject<TWallSoil>};

void TBaseWallSoil::SetWall(TBaseWall* v) { AssignReference(FWall, v, colWallRef); }

TWallSoil::TWallSoil(TBaseWall* awall, std::string_view use) {
    // UseType is set at construction because SetDefault picks the default by it.
    SetWall(awall);
    SetUseType(use);
}

void TWallSoil::Save() { IOMgr->Save(*this); }

void TWallSoil::CopyFrom(const TBaseSoil& soil) { CopySoilValues(*this, soil); }

void TWallSoil::CopyFrom(const TBaseWallSoil& soil) { CopySoilValues(*this, soil); }

void TWallSoil::CopyFromWithClass(const TBaseWallSoil& soil) {
    CopyFrom(soil);
    // AusClass is copied only here; plain CopyFrom keeps the target's own.
    SetAusClass(soil.AusClass());
}

void TWallSoil::SetDefault() {
    // The first default with this UseType decides: with no soil it copies nothing, and the search
    // still stops. No match leaves the soil unchanged.
    for (const auto& deflt : SRWGlobalData().DefaultSoils()) {
        if (deflt->UseType() != UseType()) continue;
        if (deflt->Soil()) CopyFrom(*deflt->Soil());
        return;
    }
}

void TWallSoil::LoadList(TBaseWall* wall, TWallSoilList& list) {
    // wall is dereferenced, so it must not be null.
    LoadChildList<TWallSoil>("WallRef", *wall, {}, list, [wall](TWallSoil& soil) { soil.SetWall(wall); });
}

} // namespace kelto
