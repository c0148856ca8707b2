#include "ui/logic/wall_pages/stale_results.h"

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto::ui {

void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected) {
    for (const auto& panel : wall.WallPanels()) {
        if (panel->Deleted()) continue;
        if (affected && !affected(*panel)) continue;
        if (panel->Status() == PanelPending && panel->AnalysisResults().empty() &&
            panel->StabilityResults().empty())
            continue;
        panel->ClearAnalysisResults();
        panel->ClearStabilityResults();
        panel->SetStatus(PanelPending);
        panel->Save();
    }
}

} // namespace kelto::ui
