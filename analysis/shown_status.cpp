/*
 * Decides whether a panel's stored verdict still holds. A refusal of the panel's stored inputs is
 * caught from RequireSoundPanel and kept as text. Failing that, the Options the verdict was made
 * under are compared with the global Options in force. NotAnalyzedReason takes the refusal first,
 * then the Options note. ShownPanelStatus turns any reason into the pending status, and
 * NotAnalyzedNote prefixes the reason with the caption.
 */
#include "analysis/shown_status.h"

#include <vector>

#include "analysis/analysis_engine.h"
#include "domain/analysis_options.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// Follows panel, then wall, then project, then standard; a missing link at any step gives null.
const TStandard* StandardOf(const TWallPanel& panel) {
    const TWall* wall = panel.Wall();
    const TProject* project = wall ? wall->Project() : nullptr;
    return project ? project->Standard() : nullptr;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

} // namespace

std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel, std::string_view standard) {
    try {
        // Only TInputRefused becomes text; any other exception passes up to the caller.
        RequireSoundPanel(panel, standard);
    } catch (const TInputRefused& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> StoredPanelRefusal(const TWallPanel& panel) {
    const TStandard* standard = StandardOf(panel);
    if (!standard) return std::nullopt;
    return StoredPanelRefusal(panel, standard->Code());
}

std::optional<std::string> OtherOptionsNote(const TWallPanel& panel) {
    const TStandard* standard = StandardOf(panel);
    // A pending panel has no verdict to question, and without a standard or global Options there
    // is nothing to compare.
    if (panel.Status() == PanelPending || !standard || !HasSRWGlobalData()) return std::nullopt;
    const TAnalysisOptions made = AnalysisOptionsOf(panel);
    const TAnalysisOptions now = AnalysisOptionsOf(SRWGlobalData());
    // Only what the verdict depends on: NCMA alone counts the vertical
    // forces, and the counts steer the search a wall includes.
    std::vector<std::string> changed;
    if (standard->Code() == StandardNCMA && made.VerticalForces != now.VerticalForces)
        changed.push_back("Include Vertical Forces " + OnOff(made.VerticalForces) + ", now " +
                          OnOff(now.VerticalForces));
    // Reaching here means StandardOf found a standard through the wall, so Wall() is not null.
    if (panel.Wall()->IncludeICS()) {
        if (made.EntryPoints != now.EntryPoints)
            changed.push_back("Entry Points " + std::to_string(made.EntryPoints) + ", now " +
                              std::to_string(now.EntryPoints));
        if (made.Wedges != now.Wedges)
            changed.push_back("Wedges " + std::to_string(made.Wedges) + ", now " + std::to_string(now.Wedges));
    }
    if (changed.empty()) return std::nullopt;
    std::string text = "The results were made under other Options (";
    // Two changes, Entry Points 10 to 20 and Wedges 5 to 8, join as "Entry Points 10, now 20;
    // Wedges 5, now 8".
    for (std::size_t i = 0; i < changed.size(); ++i) text += (i ? "; " : "") + changed[i];
    return text + "): analyze the panel to judge it under the Options in force";
}

std::optional<std::string> NotAnalyzedReason(const TWallPanel& panel) {
    if (std::optional<std::string> refusal = StoredPanelRefusal(panel)) return refusal;
    return OtherOptionsNote(panel);
}

std::string_view ShownPanelStatus(const TWallPanel& panel) {
    const std::string& stored = panel.Status();
    // A pending panel shows as pending already; the check is left out.
    if (stored == PanelPending) return stored;
    // The view refers to the panel's own status string, so it stays valid only while that string
    // is unchanged.
    return NotAnalyzedReason(panel) ? std::string_view(PanelPending) : std::string_view(stored);
}

std::optional<std::string> NotAnalyzedNote(const TWallPanel& panel) {
    std::optional<std::string> reason = NotAnalyzedReason(panel);
    if (reason) reason->insert(0, std::string(kNotAnalyzedCaption) + ": ");
    return reason;
}

} // namespace kelto
