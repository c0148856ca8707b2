/*
 * Writes the Analysis Summary section. Every panel's analysis results go into one list tagged with
 * the 1-based panel number and sorted by TFSByLowestComparer. For each panel kind present, and for
 * static and, under seismic design, seismic criteria, one table gets the first, lowest, result of
 * each matching wall criterion. A final table lists failing results together with the lowest
 * failing stability circle per criterion and exit point, sorted by value with NaN first, followed
 * by no-value notes. All tables reuse the context's shared table, and its data is cleared between
 * them.
 */
#include "report/sections/analysis_summary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "report/sections/report_context.h"
#include "report/sections/section_format.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

struct TKind {
    EAnalysisType type;
    const char* heading;
};

// Kind tables are written in this order.
constexpr TKind Kinds[3] = {
    {atConventional, "Lowest Values - Conventional"},
    {atQuarrimesh, "Lowest Values - Quarrimesh"},
    {atReinforced, "Lowest Values - Reinforced"},
};

// Layers decide first: a panel with layers is reinforced whatever its concrete setting.
EAnalysisType PanelKind(const TWallPanel& p) {
    if (!p.Layers().empty()) return atReinforced;
    return p.UseConcreteRein() ? atQuarrimesh : atConventional;
}

// A result of the working list with the 1-based number of its panel.
struct TEntry {
    TAnalysisResult* result;
    int panel;
};

std::string Position(const TAnalysisResult& r, bool layerFirst) {
    // When layerFirst is set, a layer number of 1 or more wins. Otherwise the course is used if it
    // is 1 or more, and an empty cell if neither is.
    if (layerFirst && r.LayerNumber() >= 1) return std::to_string(r.LayerNumber());
    if (r.CourseNumber() >= 1) return std::to_string(r.CourseNumber());
    return {};
}

// Seven cells in the table's column order. A missing criterion leaves its term, caption and
// requirement empty.
std::vector<std::string> Row(const TEntry& e, bool layerFirst) {
    const TAnalysisResult& r = *e.result;
    const TWallCriteria* wc = r.WallCriteria().get();
    const TCriteria* c = wc ? wc->Criteria().get() : nullptr;
    return {c ? c->Term() : std::string(),
            c ? c->Caption() : std::string(),
            std::to_string(e.panel),
            Position(r, layerFirst),
            wc ? CriteriaValue(*wc, wc->TestValue()) : std::string(),
            ResultValue(r),
            r.Pass() ? "Pass" : "Fail"};
}

} // namespace

void WriteAnalysisSummary(IReportContext& rep) {
    if (!rep.Has(rsSafetyFactorSummary)) return;
    TWall& wall = rep.Wall();
    TPDFTable& tbl = rep.Table();

    BeginSectionPage(rep);
    rep.AddTocOutline("Analysis Summary", -1);
    rep.WriteText("Analysis Summary", 1, 0, rep.Line());
    rep.AdvanceLine(1.5);

    ResetTable(tbl, 7, true);
    tbl.GetColumn(0).Assign("Test", 0.75, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Description", 2.0, TAlignment::taLeftJustify);
    tbl.GetColumn(2).Assign("Panel", 0.25, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("Course", 0.5, TAlignment::taRightJustify);
    tbl.GetColumn(4).Assign("Minimum|Requirement", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(5).Assign("Result", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(6).Assign("Status", 0.5, TAlignment::taCenter, 0.25);

    // Indexed by the panel kind's enumeration value, so a kind table is written only if at least
    // one panel is of that kind.
    bool present[4] = {false, false, false, false};
    std::vector<TEntry> working;
    int number = 0;
    for (const auto& panel : wall.WallPanels()) {
        ++number;
        present[PanelKind(*panel)] = true;
        for (const auto& r : panel->AnalysisResults()) working.push_back({r.get(), number});
    }
    const TFSByLowestComparer lowest;
    // Stable sort keeps wall and panel order among equal results.
    std::stable_sort(working.begin(), working.end(),
                     [&](const TEntry& a, const TEntry& b) { return lowest(*a.result, *b.result); });

    for (const TKind& kind : Kinds) {
        if (!present[kind.type]) continue;
        const bool reinforced = kind.type == atReinforced;
        // Pass 0 is static and pass 1 seismic. The second pass runs only under seismic design.
        for (int pass = 0; pass < (SeismicDesign(rep) ? 2 : 1); ++pass) {
            const bool seismic = pass == 1;
            tbl.ClearData();
            if (reinforced) tbl.GetColumn(3).Assign("Layer/|Course", 0.5, TAlignment::taRightJustify);
            bool any = false;
            for (const auto& row : wall.WallCriterias()) {
                const TCriteria* c = row ? row->Criteria().get() : nullptr;
                // Terms starting with "FSics" never appear in these tables.
                if (!c || c->AnalysisType() != kind.type || c->Seismic() != seismic || c->Term().starts_with("FSics"))
                    continue;
                // The list is sorted lowest first, so the first match is the criterion's lowest
                // result, and the break leaves one row per criterion.
                for (const TEntry& e : working) {
                    if (!SameWallCriteria(e.result->WallCriteria().get(), row.get())) continue;
                    tbl.AddRow(Row(e, reinforced));
                    any = true;
                    break;
                }
            }
            // A long term (a Quarrimesh check's) widens its column.
            tbl.GetColumn(0).Width = 0.75;
            // The widths are reset before fitting, because an earlier table may have widened
            // column 0.
            tbl.GetColumn(1).Width = 2.0;
            FitColumnToText(rep, tbl, 0, 1, 0.75);
            // The kind's heading and the pass's label go with the table.
            rep.SetStyle(0);
            const double h = rep.Pdf().TextHeight();
            // On the first pass 2.5 lines are kept, for the heading (1.5) and the label (1). Later
            // passes keep only the label's line.
            KeepWithTable(rep, (pass == 0 ? 2.5 : 1) * h);
            if (pass == 0) {
                rep.AddOutline(kind.heading, rep.Toc());
                rep.WriteText(kind.heading, 2, 0.25, rep.Line());
                rep.AdvanceLine(1.5);
            }
            rep.WriteText(seismic ? "Seismic Analysis" : "Static Analysis", 3, 0.5, rep.Line());
            rep.AdvanceLine(1);
            if (!any) {
                rep.WriteText("None", 0, 0.75, rep.Line());
            } else {
                rep.SetStyle(0);
                rep.SetLine(tbl.Render(rep.Pdf(), 0.75, rep.Line()));
            }
            // Reinforced tables are followed by a larger gap.
            rep.AdvanceLine(reinforced ? 1.5 : 1);
        }
    }

    // The failures: every failing check, and the lowest failing circle of
    // each course the compound stability search found failing, lowest
    // first.
    struct TFailure {
        std::vector<std::string> cells;
        double value;
    };
    std::vector<TFailure> failures;
    for (const TEntry& e : working) {
        if (e.result->Pass()) continue;
        // Built with layerFirst, and the Status cell is dropped, leaving six cells to match the
        // table after DeleteColumn(6).
        std::vector<std::string> cells = Row(e, true);
        cells.pop_back();
        failures.push_back({std::move(cells), e.result->TestResult()});
    }
    number = 0;
    for (const auto& panel : wall.WallPanels()) {
        ++number;
        // Keyed by criterion and exit point, so each pair keeps one circle.
        std::map<std::pair<const TWallCriteria*, int>, const TStabilityResult*> lowest;
        for (const auto& s : panel->StabilityResults()) {
            // Passing circles and circles without a criterion are skipped.
            if (s->Pass() || !s->WallCriteria()) continue;
            const TStabilityResult*& low = lowest[{s->WallCriteria().get(), s->ExitPoint()}];
            // Only a strictly lower value replaces the kept circle, so the first of equal values
            // stays.
            if (!low || s->TestResult() < low->TestResult()) low = s.get();
        }
        for (const auto& [key, s] : lowest) {
            const TWallCriteria& wc = *s->WallCriteria();
            const TCriteria* c = wc.Criteria().get();
            failures.push_back({{c ? c->Term() : std::string(), c ? c->Caption() : std::string(),
                                 std::to_string(number), s->ExitPoint() >= 1 ? std::to_string(s->ExitPoint()) : "",
                                 CriteriaValue(wc, wc.TestValue()), ResultValue(&wc, s->TestResult(), false)},
                                s->TestResult()});
        }
    }
    // A NaN heads the list, as in the sorted working list.
    std::stable_sort(failures.begin(), failures.end(), [](const TFailure& a, const TFailure& b) {
        const bool na = std::isnan(a.value), nb = std::isnan(b.value);
        // A NaN sorts before every number, and two NaNs count as equal. For values {2, NaN, 1} the
        // order is NaN, 1, 2.
        return na || nb ? na && !nb : a.value < b.value;
    });
    tbl.ClearData();
    tbl.DeleteColumn(6);
    const bool any = !failures.empty();
    for (const TFailure& f : failures) tbl.AddRow(f.cells);
    tbl.GetColumn(0).Width = 0.75;
    tbl.GetColumn(1).Width = 2.0;
    FitColumnToText(rep, tbl, 0, 1, 0.75);
    rep.SetStyle(0);
    // Keeps the 1.5-line heading with the table.
    KeepWithTable(rep, 1.5 * rep.Pdf().TextHeight());
    rep.AddOutline("Below Standard Values", rep.Toc());
    rep.WriteText("Below Standard Values", 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
    if (!any) {
        rep.WriteText("None", 0, 0.75, rep.Line());
    } else {
        rep.SetStyle(0);
        rep.SetLine(tbl.Render(rep.Pdf(), 0.75, rep.Line()));
        std::vector<const TAnalysisResult*> failing;
        // Only analysis results go to the notes; the stability circles do not.
        for (const TEntry& e : working)
            if (!e.result->Pass()) failing.push_back(e.result);
        WriteNoValueNotes(rep, failing, 0.75);
    }
}

} // namespace kelto::report
