#include "analysis/shown_status.h"

#include "analysis/analysis_engine.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"

namespace kelto {

std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel, std::string_view standard) {
    try {
        RequireSoundPanel(panel, standard);
    } catch (const TInputRefused& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel) {
    const TWall* wall = panel.Wall();
    const TProject* project = wall ? wall->Project() : nullptr;
    const TStandard* standard = project ? project->Standard() : nullptr;
    if (!standard) return std::nullopt;
    return StoredPanelRefusal(panel, standard->Code());
}

std::string_view ShownPanelStatus(const TWallPanel& panel) {
    const std::string& stored = panel.Status();
    // A pending panel shows as pending already; the check is left out.
    if (stored == PanelPending) return stored;
    return StoredPanelRefusal(panel) ? std::string_view(PanelPending) : std::string_view(stored);
}

std::optional<std::string> NotAnalyzedNote(const TWallPanel& panel) {
    std::optional<std::string> refusal = StoredPanelRefusal(panel);
    if (refusal) refusal->insert(0, std::string(kNotAnalyzedCaption) + ": ");
    return refusal;
}

} // namespace kelto
