/*
 * Defines the layer table and a layer's links to its panel and to one of the wall's reinforcement
 * products. Elevation turns a zero stored value on a block-unit wall into the panel's elevation at
 * the layer's course. LoadList resolves each stored WallReinforcementRef by OID against the wall's
 * current products.
 */
#include "domain/project/layer.h"

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Course", ioInteger},
    {"Width", ioFloat},
    {"Elevation", ioFloat},
    {"WallPanelRef", ioGUID},
    {"WallReinforcementRef", ioGUID},
};

} // namespace

const TTableDef TBaseLayer::TableDef{"TLayer", kColumns, &CreateObject<TLayer>};

void TBaseLayer::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

void TBaseLayer::SetWallReinforcement(TWallReinforcement* v) {
    AssignReference(FWallReinforcement, v, colWallReinforcementRef);
}

TLayer::TLayer(TWallPanel* apanel) { SetWallPanel(apanel); }

void TLayer::Save() { IOMgr->Save(*this); }

double TLayer::Elevation() {
    TWallPanel* panel = WallPanel();
    // Only an exact 0.0 counts as unplaced; a layer stored at any other height, however small,
    // keeps that value.
    if (panel && StoredElevation() == 0.0 && panel->Wall()) {
        const TWallSRWUnit* unit = panel->Wall()->WallSRWUnit();
        if (unit && unit->UnitType() == utBlock) {
            // The value is written straight into the column and the layer is then marked modified,
            // so a later save stores the resolved height and later reads return it without working
            // it out again.
            Field(colElevation).SetFloat(panel->ElevationAt(Course()));
            SetModified(true);
        }
    }
    return StoredElevation();
}

void TLayer::LoadList(TWallPanel* apanel, TLayerList& list) {
    LoadChildList<TLayer>("WallPanelRef", *apanel, "\"Elevation\"", list, [apanel](TLayer& layer) {
        layer.SetWallPanel(apanel);
        // An empty reference names no product, not an unsaved one.
        if (!apanel->Wall() || layer.WallReinforcementRef().empty()) return;
        for (const auto& rein : apanel->Wall()->WallReinforcements()) {
            if (rein->OID() == layer.WallReinforcementRef()) {
                layer.SetWallReinforcement(rein.get());
                return;
            }
        }
    });
}

} // namespace kelto
