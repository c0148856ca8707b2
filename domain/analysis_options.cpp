/*
 * Moves analysis options between the global options, walls and panels as one three-field value.
 * AnalysisOptionsOf reads the vertical-force flag, entry points and wedges from each holder.
 * TakeAnalysisOptions writes the value back through each holder's setters. The project version
 * walks every wall of the active revision; it stores a wall only where its copy differs and leaves
 * its panels changed in memory only.
 */
#include "domain/analysis_options.h"

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"

namespace kelto {

TAnalysisOptions AnalysisOptionsOf(const TSRWGlobalData& global) {
    return {global.VerticalForcesOption(), global.ICSEntryPoints(), global.ICSWedges()};
}

TAnalysisOptions AnalysisOptionsOf(const TWallPanel& panel) {
    return {panel.IncludeVerticalForces(), panel.ICSEntryPoints(), panel.Wedges()};
}

TAnalysisOptions AnalysisOptionsOf(const TWall& wall) {
    return {wall.VerticalForces(), wall.ICSEntryPoints(), wall.ICSWedges()};
}

void TakeAnalysisOptions(TWall& wall, const TAnalysisOptions& options) {
    wall.SetVerticalForces(options.VerticalForces);
    wall.SetICSEntryPoints(options.EntryPoints);
    wall.SetICSWedges(options.Wedges);
}

void TakeAnalysisOptions(TWallPanel& panel, const TAnalysisOptions& options) {
    panel.SetIncludeVerticalForces(options.VerticalForces);
    panel.SetICSEntryPoints(options.EntryPoints);
    panel.SetWedges(options.Wedges);
}

// Reads SRWGlobalData() on every call, so a panel takes the options in force at the moment it is
// judged.
void TakeOptionsInForce(TWallPanel& panel) { TakeAnalysisOptions(panel, AnalysisOptionsOf(SRWGlobalData())); }

void TakeAnalysisOptions(TProject& project, const TAnalysisOptions& options) {
    TRevision* revision = project.ActiveRevision();
    // A project with no active revision is left untouched.
    if (!revision) return;
    for (const auto& wall : revision->Walls()) {
        // Loads the panels before the loop below, which would otherwise see an empty list for a
        // wall whose panels are not in memory.
        wall->LoadPanels();
        // The defaulted operator== compares all three fields, so a wall whose copy already matches
        // is not rewritten.
        if (AnalysisOptionsOf(*wall) != options) {
            TakeAnalysisOptions(*wall, options);
            wall->Save();
        }
        // Panels are set whether or not their wall changed, and none are saved here.
        for (const auto& panel : wall->WallPanels()) TakeAnalysisOptions(*panel, options);
    }
}

} // namespace kelto
