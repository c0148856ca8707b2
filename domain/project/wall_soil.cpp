#include "domain/project/wall_soil.h"

#include "domain/persistence/child_lists.h"
#include "domain/srw_global_data.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Code", ioString},
    {"Description", ioString},
    {"FrictionAngle", ioInteger},
    {"FrictionFactor", ioFloat},
    {"UnitWeight", ioFloat},
    {"Cohesion", ioFloat},
    {"UseType", ioString},
    {"BSCohesion", ioFloat},
    {"AusClass", ioInteger},
    {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseWallSoil::TableDef{"TWallSoil", kColumns, &CreateObject<TWallSoil>};

void TBaseWallSoil::SetWall(TBaseWall* v) { AssignReference(FWall, v, colWallRef); }

TWallSoil::TWallSoil(TBaseWall* awall, std::string_view use) {
    SetWall(awall);
    SetUseType(use);
}

void TWallSoil::Save() { IOMgr->Save(*this); }

void TWallSoil::CopyFrom(const TBaseSoil& soil) {
    SetCode(soil.Code());
    SetDescription(soil.Description());
    SetFrictionAngle(soil.FrictionAngle());
    SetFrictionFactor(soil.FrictionFactor());
    SetUnitWeight(soil.UnitWeight());
    SetCohesion(soil.Cohesion());
    SetBSCohesion(soil.BSCohesion());
}

void TWallSoil::CopyFrom(const TBaseWallSoil& soil) {
    SetCode(soil.Code());
    SetDescription(soil.Description());
    SetFrictionAngle(soil.FrictionAngle());
    SetFrictionFactor(soil.FrictionFactor());
    SetUnitWeight(soil.UnitWeight());
    SetCohesion(soil.Cohesion());
    SetBSCohesion(soil.BSCohesion());
}

void TWallSoil::CopyFromWithClass(const TBaseWallSoil& soil) {
    CopyFrom(soil);
    SetAusClass(soil.AusClass());
}

void TWallSoil::SetDefault() {
    for (const auto& deflt : SRWGlobalData().DefaultSoils()) {
        if (deflt->UseType() != UseType()) continue;
        if (deflt->Soil()) CopyFrom(*deflt->Soil());
        return;
    }
}

void TWallSoil::LoadList(TBaseWall* wall, TWallSoilList& list) {
    LoadChildList<TWallSoil>("WallRef", *wall, {}, list, [wall](TWallSoil& soil) { soil.SetWall(wall); });
}

} // namespace kelto
