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

namespace {

// A row the failed work may have changed in memory only.
void ReloadIfChanged(TLmDomain& obj) {
    if (obj.InDB() && obj.Modified()) IOMgr->Reload(obj);
}

} // namespace

void StoreOrReload(const std::function<void()>& work, const std::function<void()>& reload) {
    try {
        TTransaction transaction(*IOMgr);
        work();
        transaction.Commit();
    } catch (...) {
        if (!TTransaction::Open(*IOMgr)) {
            try {
                reload();
            } catch (...) {
                // The store's own failure is the one to report.
            }
        }
        throw;
    }
}

void ReloadUnstored(TWallPanel& panel) {
    if (!panel.InDB() || !panel.Modified()) return;
    IOMgr->Reload(panel);
    panel.AnalysisResults().clear();
    panel.StabilityResults().clear();
    panel.CalcDetails().clear();
}

void ReloadUnstored(TWall& wall) {
    ReloadIfChanged(wall);
    if (TWallSRWUnit* unit = wall.WallSRWUnit()) {
        ReloadIfChanged(*unit);
        for (const auto& type : unit->WallSRWPanels()) ReloadIfChanged(*type);
    }
    for (const auto& soil : wall.WallSoils()) ReloadIfChanged(*soil);
    for (const auto& criteria : wall.WallCriterias()) ReloadIfChanged(*criteria);
    for (const auto& rein : wall.WallReinforcements()) ReloadIfChanged(*rein);
    for (const auto& panel : wall.WallPanels()) ReloadUnstored(*panel);
}

void ReloadUnstored(TProject& project) {
    if (TRevision* revision = project.ActiveRevision())
        for (const auto& wall : revision->Walls()) ReloadUnstored(*wall);
}

void ReloadWall(TWall& wall) {
    if (!wall.InDB()) return;
    // The unit in memory may be one the failed store never wrote.
    wall.SetWallSRWUnit(nullptr);
    IOMgr->Reload(wall);
    // The lists load only when empty.
    wall.WallPanels().clear();
    wall.Stations().clear();
    wall.Markers().clear();
    wall.WallReinforcements().clear();
    wall.Load();
    // Loading sets the unit and the option values through setters: the row
    // as stored has the last word.
    IOMgr->Reload(wall);
}

void ReloadStationLists(TWall& wall) {
    wall.Stations().clear();
    wall.Markers().clear();
    wall.WallPanels().clear();
    wall.LoadStations();
    wall.LoadMarkers();
    wall.LoadPanels();
}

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
