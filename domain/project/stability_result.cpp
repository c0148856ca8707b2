/*
 * Gives the stability result its column table and members. The constructor links a panel and a
 * wall criterion through reference setters, so a new result carries their identifiers and is
 * modified. Pass judges TestResult against the linked criterion. Load relinks that criterion from
 * a wall by the stored WallCriteriaRef. Save throws on every call.
 */
#include "domain/project/stability_result.h"

#include <stdexcept>

#include "domain/project/analysis_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

// Entries follow the order of the col constants in the header, which start at 1.
const TColumnDef kColumns[] = {
    {"EntryPoint", ioInteger, 0},
    {"ExitPoint", ioInteger, 0},
    {"RadiusPoint", ioInteger, 0},
    {"IsGlobal", ioBoolean, false},
    {"TestResult", ioFloat, 0, nullptr, kOutcome},
    {"WallCriteriaRef", ioGUID},
    {"WallPanelRef", ioGUID, {}, "WallPanel"},
};

} // namespace

const TTableDef TBaseStabilityResult::TableDef{"TStabilityResult", kColumns, &CreateObject<TStabilityResult>};

void TBaseStabilityResult::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

TStabilityResult::TStabilityResult(TWallPanel* apanel, std::shared_ptr<TWallCriteria> fs, bool aglobal) {
    SetWallPanel(apanel);
    SetWallCriteria(std::move(fs));
    SetIsGlobal(aglobal);
}

bool TStabilityResult::Pass() const { return ResultPass(TestResult(), WallCriteria().get()); }

void TStabilityResult::Load(const TBaseWall& awall) { SetWallCriteria(FindWallCriteria(awall, WallCriteriaRef())); }

void TStabilityResult::Save() { throw std::logic_error("A stability result cannot be saved"); }

} // namespace kelto
