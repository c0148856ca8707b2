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
#include "domain/srw_global_data.h"

namespace kelto::ui {

void StoreOrReload(const std::function<void()>& work, const std::function<void()>& reload) {
    kelto::StoreOrReload(*IOMgr, work, reload);
}

void StoreOrReload(const std::function<void()>& work, TWall& wall) { kelto::StoreOrReload(*IOMgr, work, wall); }

void StoreOrReload(const std::function<void()>& work, TWall& wall, TWallReread what) {
    kelto::StoreOrReload(*IOMgr, work, [&wall, what] { wall.ReadStored(what); });
}

void StoreOrReload(const std::function<void()>& work, TWallPanel& panel) { kelto::StoreOrReload(*IOMgr, work, panel); }

void StoreOrReload(const std::function<void()>& work, TRevision& revision) {
    kelto::StoreOrReload(*IOMgr, work, revision);
}

void StoreOrReload(const std::function<void()>& work, TProject& project) {
    kelto::StoreOrReload(*IOMgr, work, project);
}

void StoreOrReload(const std::function<void()>& work, TSRWGlobalData& global) {
    kelto::StoreOrReload(*IOMgr, work, global);
}

void ClearStaleResults(TWallPanel& panel) {
    StoreOrReload([&panel] { ClearResultsAndStore(panel); }, panel);
}

void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreOrReload(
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
        [&] {
            wall.Save();
            ClearStaleResults(wall, affected);
        },
        wall);
}

} // namespace kelto::ui
