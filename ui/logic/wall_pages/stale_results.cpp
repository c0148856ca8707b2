#include "ui/logic/wall_pages/stale_results.h"

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/project/panel_results.h"
#include "domain/project/project.h"
#include "domain/project/marker.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"

namespace kelto::ui {

void ClearStaleResults(TWallPanel& panel) {
    StoreOrReload(
        *IOMgr, [&panel] { ClearResultsAndStore(panel); }, panel);
}

void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreOrReload(
        *IOMgr,
        [&] {
            for (const auto& panel : wall.WallPanels()) {
                if (affected && !affected(*panel)) continue;
                ClearResultsAndStore(*panel);
            }
        },
        wall);
}

void ClearStaleResults(TProject& project) {
    StoreOrReload(
        *IOMgr,
        [&project] {
            TRevision* revision = project.ActiveRevision();
            if (!revision) return;
            for (const auto& wall : revision->Walls()) {
                wall->LoadPanels();
                ClearStaleResults(*wall);
            }
        },
        project);
}

void StoreWallEdit(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreOrReload(
        *IOMgr,
        [&] {
            wall.Save();
            ClearStaleResults(wall, affected);
        },
        wall);
}

} // namespace kelto::ui
