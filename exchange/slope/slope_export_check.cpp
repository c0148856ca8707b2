/*
 * Gathers and verifies the objects that a panel's slope-stability file is built from. It throws
 * TKeltoWarning at the first object found missing, so the builders can dereference every source
 * without checks. The order of the checks decides which fault is reported when several apply.
 */
#include "exchange/slope/slope_export_check.h"

#include <cmath>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"

namespace kelto {

// Walks the wall's panels comparing addresses, so the result is the panel's 1-based position. It
// is 0 without a wall or when the panel is not listed.
int PanelNumberInWall(const TWallPanel& panel) {
    if (!panel.Wall()) return 0;
    int n = 0;
    for (const auto& p : panel.Wall()->WallPanels()) {
        ++n;
        if (&*p == &panel) return n;
    }
    return 0;
}

TSlopeExportSources CheckSlopeExport(TWallPanel& panel, TSlopeFile file) {
    TSlopeExportSources s;
    s.Wall = panel.Wall();
    if (!s.Wall) throw TKeltoWarning("The panel belongs to no wall");
    s.PanelNumber = PanelNumberInWall(panel);
    // The project of the wall's revision comes first. Only when that gives none does the
    // application's current project stand in.
    if (s.Wall->Revision()) s.Project = s.Wall->Revision()->Project();
    if (!s.Project && HasSRWGlobalData()) s.Project = SRWGlobalData().CurrentProject();
    if (!s.Project) throw TKeltoWarning("The wall belongs to no project");

    s.Unit = s.Wall->WallSRWUnit();
    if (!s.Unit) throw TKeltoWarning("The wall has no facing unit");
    if (!(s.Unit->Height() > 0)) throw TKeltoWarning("The facing unit's height is not positive");
    if (!(s.Unit->Width() > 0)) throw TKeltoWarning("The facing unit's width is not positive");

    int n = 0;
    for (const auto& layer : panel.Layers()) {
        ++n;
        // Checked before the ReSSA strength loop below, which dereferences every layer's product.
        if (!layer->WallReinforcement())
            throw TKeltoWarning("Layer " + std::to_string(n) + " of panel " + std::to_string(s.PanelNumber) +
                                " has no reinforcement product");
    }

    // The strengths come from the engine of the open project, as everywhere.
    const TProject* current =
        HasSRWGlobalData() && SRWGlobalData().CurrentProject() ? SRWGlobalData().CurrentProject() : s.Project;
    // The engine is chosen by the standard of the current open project, which can differ from
    // s.Project when the wall's revision has its own project.
    const std::string code = current->Standard() ? current->Standard()->Code() : std::string();
    s.Engine = GEngineManager ? GEngineManager->Engine(code) : nullptr;
    if (!s.Engine) throw TKeltoWarning("No analysis engine for design standard " + code);

    s.Reinforced = s.Wall->ReinforcedWallSoil();
    s.Retained = s.Wall->RetainedWallSoil();
    s.Foundation = s.Wall->FoundationWallSoil();
    // The base soil is fetched and required only for GSlope.
    if (file == TSlopeFile::GSlope) s.Base = s.Wall->BaseWallSoil();
    if (!s.Reinforced) throw TKeltoWarning("The wall has no reinforced soil");
    if (!s.Retained) throw TKeltoWarning("The wall has no retained soil");
    if (!s.Foundation) throw TKeltoWarning("The wall has no foundation soil");
    if (file == TSlopeFile::GSlope && !s.Base) throw TKeltoWarning("The wall has no base soil");

    if (file == TSlopeFile::ReSSA) {
        n = 0;
        for (const auto& layer : panel.Layers()) {
            ++n;
            const TWallReinforcement& wr = *layer->WallReinforcement();
            const double ltds = s.Engine->CalculateLTDS(wr, false);
            // The negated comparison also catches NaN, and isfinite catches infinity. The strength
            // must be positive because ReSSA divides each connection strength by it.
            if (!std::isfinite(ltds) || !(ltds > 0))
                throw TKeltoWarning("The reinforcement product " + wr.Name() + " of layer " + std::to_string(n) +
                                    " of panel " + std::to_string(s.PanelNumber) +
                                    " has no positive long-term design strength");
        }
    }
    return s;
}

} // namespace kelto
