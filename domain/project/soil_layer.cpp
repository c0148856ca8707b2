/*
 * Maps soil layers to the TSoilLayer table and ties each one to its wall panel. Setting the panel
 * updates both the pointer and WallPanelRef through AssignReference, and loading re-links every
 * layer to the panel it was read for.
 */
#include "domain/project/soil_layer.h"

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Phi", ioFloat},   {"Gamma", ioFloat},     {"CValue", ioFloat},
    {"Points", ioMemo}, {"IsWater", ioBoolean}, {"WallPanelRef", ioGUID},
};

} // namespace

const TTableDef TBaseSoilLayer::TableDef{"TSoilLayer", kColumns, &CreateObject<TSoilLayer>};

void TBaseSoilLayer::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

TSoilLayer::TSoilLayer(TWallPanel* apanel) { SetWallPanel(apanel); }

void TSoilLayer::Save() { IOMgr->Save(*this); }

void TSoilLayer::LoadList(TWallPanel* apanel, TSoilLayerList& list) {
    // The empty order text leaves the row order to the database.
    LoadChildList<TSoilLayer>("WallPanelRef", *apanel, {}, list,
                              [apanel](TSoilLayer& layer) { layer.SetWallPanel(apanel); });
}

} // namespace kelto
