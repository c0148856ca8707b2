#include "ui/logic/wall_pages/stale_results.h"

#include "domain/persistence/sqlite_io_mgr.h"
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

namespace kelto::ui {

void StoreOrReload(const std::function<void()>& work, const std::function<void()>& reload) {
    kelto::StoreOrReload(*IOMgr, work, reload);
}

void ReloadUnstored(TWallPanel& panel) { panel.ReloadUnstored(); }

void ReloadUnstored(TWall& wall) { wall.ReloadUnstored(); }

void ReloadUnstored(TProject& project) { project.ReloadUnstored(); }

void ReloadWall(TWall& wall) { wall.Reread(); }

void ReloadStationLists(TWall& wall) { wall.RereadStationLists(); }

void ClearStaleResults(TWallPanel& panel) {
    StoreOrReload([&panel] { ClearResultsAndStore(panel); }, [&panel] { ReloadUnstored(panel); });
}

void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreOrReload(
        [&] {
            for (const auto& panel : wall.WallPanels()) {
                if (affected && !affected(*panel)) continue;
                ClearResultsAndStore(*panel);
            }
        },
        [&wall] { ReloadUnstored(wall); });
}

void ClearStaleResults(TProject& project) {
    StoreOrReload(
        [&project] {
            TRevision* revision = project.ActiveRevision();
            if (!revision) return;
            for (const auto& wall : revision->Walls()) {
                wall->LoadPanels();
                ClearStaleResults(*wall);
            }
        },
        [&project] { ReloadUnstored(project); });
}

void StoreWallEdit(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreOrReload(
        [&] {
            wall.Save();
            ClearStaleResults(wall, affected);
        },
        [&wall] { ReloadUnstored(wall); });
}

} // namespace kelto::ui
