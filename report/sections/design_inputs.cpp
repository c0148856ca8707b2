/*
 * Writes the Project Design Inputs section from the design standard, the selected facing unit, the
 * wall's reinforcement types and the soil catalogue. Each block is written only when its report
 * option is chosen. Before each block's heading, KeepTogether starts a new page if the heading and
 * the block's first lines would not fit. The facing unit's properties go into the shared table
 * with titles hidden, and the soils, standard factors and reinforcements are written by the design
 * table writers.
 */
#include "report/sections/design_inputs.h"

#include <algorithm>
#include <cmath>

#include "domain/catalogue/soil.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "report/sections/design_tables.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

// A new page when fewer than `lines` text lines (plus extra inches) of the
// body remain, so a block's heading never stands alone at the bottom.
void KeepTogether(IReportContext& rep, double lines, double extra = 0) {
    // With PHeight 10, text height 0.125 and 3 lines, a page starts once the line is past 9.625.
    if (rep.PHeight() - extra - lines * rep.Pdf().TextHeight() < rep.Line()) rep.StartPage();
}

void WriteFacingUnit(IReportContext& rep) {
    const TWallSRWUnit* unit = rep.Wall().WallSRWUnit();
    rep.AdvanceLine(1);
    KeepTogether(rep, 3);
    rep.AddOutline("Selected Facing Unit", rep.Toc());
    rep.WriteText("Selected Facing Unit", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    rep.WriteText(unit->Name(), 3, 0.25, rep.Line());
    rep.WriteText("Licensor: " + unit->Supplier(), 3, 3, rep.Line());
    rep.AdvanceLine(1.5);

    TPDFTable& tbl = rep.Table();
    // Four untitled columns, with the title row hidden.
    ResetTable(tbl, 4, false);
    tbl.GetColumn(0).Assign("", 3.25, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("", 0.75, TAlignment::taLeftJustify);
    tbl.GetColumn(2).Assign("", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("", 0.25, TAlignment::taLeftJustify);
    // Each row holds the label, the symbol, the value formatted for its measure kind, and that
    // kind's unit label.
    auto row = [&](const char* label, const char* symbol, double value, mcEnum kind) {
        tbl.AddRow({label, symbol, Num(kind, value), MeasureUnitLabel(kind, false)});
    };
    row("Facing Height", "Hu", unit->Height(), mcmeter);
    row("Coping Height", "Hcu", unit->CopingHeight(), mcmeter);
    row("Facing Width", "Lu", unit->Width(), mcmeter);
    row("Facing Depth", "Wu", unit->Depth(), mcmeter);
    row("Facing Weight", "Xu", unit->Weight(), mcper3);
    row("Center of Gravity", "Gu", unit->CenterOfGravity(), mcmeter);
    // Derived from the batter and height; see FacingSetback.
    row("Setback", "Δu", FacingSetback(*unit), mcmeter);
    row("Batter", "ω", unit->Batter(), mcdeg);
    row("Initial Shear Capacity", "au", unit->ShearCapacity(), mcper);
    row("Apparent Shear Angle", "λu", unit->ShearAngle(), mcdeg);
    row("Maximum Shear Capacity", "Vu(max)", unit->MaxShearCapacity(), mcper);
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    rep.AdvanceLine(1);
}

void WriteSoils(IReportContext& rep) {
    rep.AdvanceLine(1);
    // The heading, the table's three title lines and its first row.
    KeepTogether(rep, 6.5);
    rep.AddOutline("Selected Soil Types", rep.Toc());
    rep.WriteText("Selected Soil Types", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    WriteSoilTable(rep);
    // The glossary's heading goes with its first line.
    KeepTogether(rep, 3);
    rep.WriteText("Soil Glossary", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    // The glossary heading is written even without global data. Only the soil list needs that
    // data.
    if (!HasSRWGlobalData()) return;
    for (const auto& soil : SRWGlobalData().Soils()) {
        rep.WriteText(soil->Code() + ":", 4, 0.25, rep.Line());
        rep.WriteText(soil->Description(), 0, 1, rep.Line());
        rep.AdvanceLine(1);
    }
}

} // namespace

double FacingSetback(const TWallSRWUnit& unit) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    // The degrees are converted to radians first. A 45° batter on a 0.2 high unit gives tan 1 ×
    // 0.2 = 0.2.
    return std::tan(unit.Batter() * rad) * unit.Height();
}

void WriteProjectDesignInputs(IReportContext& rep) {
    // The whole section, heading included, is skipped unless at least one of the four options is
    // chosen.
    if (!rep.ReportOptions().HasAny({rsStandardInfo, rsSRWInfo, rsSoilInfo, rsGridInfo})) return;
    rep.Status("Generating Project Design Inputs");
    BeginSection(rep, "Project Design Inputs");
    TWall& wall = rep.Wall();

    if (rep.Has(rsStandardInfo)) {
        const TStandard* standard = rep.Project().Standard();
        rep.AddOutline("Design Standard", rep.Toc());
        rep.WriteText("Design Standard", 2, 0, rep.Line());
        // Without a standard the description is empty.
        rep.WriteText(standard ? standard->Description() : std::string(), 2, 1.5, rep.Line());
        rep.AdvanceLine(1.5);
        WriteStandardFactors(rep);
    }
    if (rep.Has(rsSRWInfo)) WriteFacingUnit(rep);
    // The reinforcement block also needs at least one reinforcement.
    if (rep.Has(rsGridInfo) && !wall.WallReinforcements().empty()) {
        rep.AdvanceLine(1);
        // At most 4 lines are kept with the heading: 6 reinforcements give 4, and 2 give 2, plus
        // 0.5 in.
        const double shown = static_cast<double>(std::min<std::size_t>(4, wall.WallReinforcements().size()));
        KeepTogether(rep, shown, 0.5);
        rep.AddOutline("Selected Reinforcement Types", rep.Toc());
        rep.WriteText("Selected Reinforcement Types", 2, 0, rep.Line());
        rep.AdvanceLine(1.5);
        WriteReinforcementTable(rep);
    }
    if (rep.Has(rsSoilInfo)) WriteSoils(rep);
}

} // namespace kelto::report
