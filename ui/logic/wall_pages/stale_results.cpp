/*
 * Keeps panel results from outliving the wall inputs they were judged on. Each ClearStaleResults
 * overload clears results inside StoreOrReload on the object it covers (a panel, a wall, or a
 * project's active revision), and StoreWallEdit saves the wall row and clears its affected panels
 * in that same call. StoreStalingEdit wraps such a store: when it throws and the wall's inputs
 * stay unstored, the affected panels are sent through KeepPending before the exception goes on.
 */
#include "ui/logic/wall_pages/stale_results.h"

#include <algorithm>

#include "domain/persistence/kept_values.h"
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

namespace {

// True while a row of the wall's own inputs shows values that neither
// their store nor their read back reached.
bool InputsUnstored(TWall& wall) {
    // IOMgr must be set; StoreStalingEdit checks it before calling.
    const TIOMgr& mgr = *IOMgr;
    if (mgr.Unstored(wall)) return true;
    if (const TWallSRWUnit* unit = wall.WallSRWUnit()) {
        if (mgr.Unstored(*unit)) return true;
        for (const auto& type : unit->WallSRWPanels())
            if (mgr.Unstored(*type)) return true;
    }
    // Applies the same test to every row of each list the wall holds; the unit and its panel types
    // are checked above because the unit is a single optional row.
    const auto any = [&mgr](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&mgr](const auto& row) { return mgr.Unstored(*row); });
    };
    return any(wall.WallSoils()) || any(wall.WallCriterias()) || any(wall.WallReinforcements()) ||
           any(wall.Stations()) || any(wall.Markers());
}

} // namespace

void KeepPending(TWallPanel& panel) {
    if (panel.Deleted() || !panel.InDB()) return;
    // A panel already pending with both result lists empty has nothing to keep; any other status,
    // or any result, makes it lose its results, be marked modified, and be kept with the values on
    // screen.
    if (panel.Status() == PanelPending && panel.AnalysisResults().empty() && panel.StabilityResults().empty()) return;
    panel.DropAnalysisResults();
    panel.StabilityResults().clear();
    panel.SetModified(true);
    if (IOMgr) kept::Keep(IOMgr, panel);
}

void StoreStalingEdit(TWall& wall, const std::function<void()>& store,
                      const std::function<bool(const TWallPanel&)>& affected) {
    try {
        store();
    } catch (...) {
        // The store never reached the panels: should the edit stay on
        // screen, stored later without them, their verdicts would outlive
        // the inputs they were judged on.
        if (IOMgr && InputsUnstored(wall))
            for (const auto& panel : wall.WallPanels())
                if (!affected || affected(*panel)) KeepPending(*panel);
        // The same exception is rethrown, so the caller still reports the failure after the panels
        // are kept pending.
        throw;
    }
}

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
                // The wall overload only walks the panels a wall already holds, so they are loaded
                // first.
                wall->LoadPanels();
                ClearStaleResults(*wall);
            }
        },
        project);
}

void StoreWallEdit(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    StoreStalingEdit(
        wall,
        [&] {
            StoreOrReload(
                *IOMgr,
                [&] {
                    wall.Save();
                    ClearStaleResults(wall, affected);
                },
                wall);
        },
        affected);
}

} // namespace kelto::ui
