#include "ui/logic/wall_pages/stale_results.h"

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/panel_results.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto::ui {

void ClearStaleResults(TWallPanel& panel) { ClearResultsAndStore(panel); }

void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    TTransaction transaction(*IOMgr);
    for (const auto& panel : wall.WallPanels()) {
        if (affected && !affected(*panel)) continue;
        ClearResultsAndStore(*panel);
    }
    transaction.Commit();
}

void ClearStaleResults(TProject& project) {
    TRevision* revision = project.ActiveRevision();
    if (!revision) return;
    TTransaction transaction(*IOMgr);
    for (const auto& wall : revision->Walls()) {
        wall->LoadPanels();
        ClearStaleResults(*wall);
    }
    transaction.Commit();
}

void StoreWallEdit(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    TTransaction transaction(*IOMgr);
    wall.Save();
    ClearStaleResults(wall, affected);
    transaction.Commit();
}

} // namespace kelto::ui
