/*
 * Defines the calculation-line table layout with the label "calculation detail" and the panel
 * link. A line can be built already attached to a panel, but Save always throws, so lines exist
 * only in memory.
 */
#include "domain/project/calc_detail.h"

#include <stdexcept>

#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"LayerNumber", ioInteger, 0}, {"CourseNumber", ioInteger, 0},           {"EqNumber", ioInteger, 0},
    {"Seismic", ioBoolean, false}, {"Value", ioFloat, 0, nullptr, kOutcome}, {"WallPanelRef", ioGUID},
    {"CriteriaRef", ioGUID},
};

} // namespace

const TTableDef TBaseCalcDetail::TableDef{"TCalcDetail", kColumns, &CreateObject<TCalcDetail>, "calculation detail"};

void TBaseCalcDetail::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

TCalcDetail::TCalcDetail(TWallPanel* apanel) { SetWallPanel(apanel); }

void TCalcDetail::Save() { throw std::logic_error("A calculation line cannot be saved"); }

} // namespace kelto
