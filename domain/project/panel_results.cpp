/*
 * Clears a panel's analysis and stability results and saves the panel inside one transaction,
 * which is committed after the save.
 */
#include "domain/project/panel_results.h"

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall_panel.h"

namespace kelto {

void ClearResultsAndStore(TWallPanel& panel) {
    // A deleted panel gets no transaction and no writes.
    if (panel.Deleted()) return;
    TTransaction transaction(*IOMgr);
    panel.ClearAnalysisResults();
    panel.ClearStabilityResults();
    panel.Save();
    transaction.Commit();
}

} // namespace kelto
