#include "report/sections/panel_details.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/logging/user_folders.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/sections/section_format.h"
#include "report/sections/section_support.h"
#include "report/writer/pdf_report.h"

namespace kelto::report {

namespace {

constexpr TAlignment Left = TAlignment::taLeftJustify;
constexpr TAlignment Right = TAlignment::taRightJustify;
constexpr TAlignment Centre = TAlignment::taCenter;

std::string Printf(const char* format, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

const TCriteria* CriteriaOf(const TBaseAnalysisResult& r) {
    const TWallCriteria* wc = r.WallCriteria().get();
    return wc ? wc->Criteria().get() : nullptr;
}

const TCriteria* CriteriaOf(const TBaseStabilityResult& r) {
    const TWallCriteria* wc = r.WallCriteria().get();
    return wc ? wc->Criteria().get() : nullptr;
}

std::string ElevationTitle() { return "Elevation| (" + MeasureUnitLabel(mcmeter, false) + ")"; }

double CourseHeight(const TWall& wall) { return wall.WallSRWUnit() ? wall.WallSRWUnit()->Height() : 0.0; }

// Elevation of a layer numbered from 1; nothing for a number the panel
// has no layer for.
bool LayerElevation(TWallPanel& panel, int layer, double& elevation) {
    if (layer < 1 || layer > static_cast<int>(panel.Layers().size())) return false;
    elevation = panel.Bottom() + panel.Layers()[static_cast<std::size_t>(layer - 1)]->Elevation();
    return true;
}

// Less than 2 inches left: the next block begins a page.
void TwoInchTest(TPDFReport& rep) {
    if (rep.PHeight - rep.line < 2) rep.StartPage();
}

void Render(TPDFReport& rep, double x) {
    rep.SetStyle(0);
    rep.line = rep.tbl.Render(rep.Pdf(), x, rep.line);
}

void CheckColumns(TPDFTable& tbl) {
    ResetTable(tbl, 5, true);
    tbl.GetColumn(0).Assign("Check", 1.0, Left);
    tbl.GetColumn(1).Assign("Description", 1.77, Left);
    tbl.GetColumn(2).Assign("Min. Requirement", 1.0, Right);
    tbl.GetColumn(3).Assign("Result", 1.0, Right);
    tbl.GetColumn(4).Assign("Status", 1.0, Centre);
}

void AddCheckRow(TPDFTable& tbl, const TAnalysisResult& r) {
    const TWallCriteria* wc = r.WallCriteria().get();
    const TCriteria* c = CriteriaOf(r);
    tbl.AddRow({c ? c->Term() : std::string(), c ? c->Description() : std::string(),
                wc ? CriteriaValue(*wc, wc->TestValue()) : std::string(), ResultValue(wc, r.TestResult(), r.Pass()),
                r.Pass() ? "Pass" : "Fail"});
}

// Rows of the checks of one category and seismic flag ("" is empirical).
void CheckRows(TPDFTable& tbl, TWallPanel& panel, const std::string& category, bool seismic) {
    tbl.ClearData();
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria* c = CriteriaOf(*r);
        const std::string cat = c ? c->Category() : std::string();
        if (cat == category && r->Seismic() == seismic) AddCheckRow(tbl, *r);
    }
}

// The pivot's row heads: one row per layer, or per course joint.
void PivotRows(TPDFReport& rep, TWallPanel& panel) {
    TPDFTable& tbl = rep.tbl;
    ResetTable(tbl, 2, true);
    const bool layers = !panel.Layers().empty();
    tbl.GetColumn(0).Assign(layers ? "Layer" : "Course", 0.5, Left, 0, true);
    tbl.GetColumn(1).Assign(ElevationTitle(), 0.5, Right);
    if (layers) {
        for (int l = 1; l <= static_cast<int>(panel.Layers().size()); ++l) {
            double e = 0;
            LayerElevation(panel, l, e);
            tbl.AddRow({std::to_string(l), Num(mcmeter, e)});
        }
    } else {
        const double h = CourseHeight(rep.Wall());
        for (int c = 1; c <= panel.TotalCourses() - 1; ++c)
            tbl.AddRow({std::to_string(c), Num(mcmeter, panel.Bottom() + h * c)});
    }
}

bool InternalOrLocal(const TCriteria& c) { return c.Category() == "Internal" || c.Category() == "Local"; }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Internal and local results of one pass, by layer, course and term.
std::vector<const TAnalysisResult*> PivotResults(TWallPanel& panel, bool seismic) {
    std::vector<const TAnalysisResult*> out;
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria* c = CriteriaOf(*r);
        if (c && InternalOrLocal(*c) && c->Seismic() == seismic && !Contains(c->Term(), "FSics")) out.push_back(r.get());
    }
    const TFSByLayerCourseComparer order;
    std::stable_sort(out.begin(), out.end(), [&](const TAnalysisResult* a, const TAnalysisResult* b) { return order(*a, *b); });
    return out;
}

void WritePivot(TPDFReport& rep, TWallPanel& panel, bool seismic) {
    TPDFTable& tbl = rep.tbl;
    const EAnalysisType type = panel.Layers().empty() ? atConventional : atReinforced;
    PivotRows(rep, panel);
    for (const auto& wc : rep.Wall().WallCriterias()) {
        const TCriteria* c = wc ? wc->Criteria().get() : nullptr;
        if (!c || !InternalOrLocal(*c) || c->Seismic() != seismic || c->AnalysisType() != type) continue;
        if (Contains(c->Term(), "FSics") || Contains(c->Term(), "FSGlobal")) continue;
        std::string symbol = c->Term();
        if (seismic) {
            const auto at = symbol.find("seis");
            symbol = at == std::string::npos ? std::string() : symbol.substr(0, at);
        }
        const int n = tbl.ColumnCount();
        tbl.SetColumnCount(n + 1);
        tbl.GetColumn(n).Assign(symbol + "|>=" + Num(mcnop, c->UsedValue()), 0.75, Right);
    }
    for (const TAnalysisResult* r : PivotResults(panel, seismic)) {
        const TCriteria* c = CriteriaOf(*r);
        if (c->AnalysisType() != type) continue;
        const std::string value = FormatMeasure(mcnop, c->Decimals(), true, r->TestResult());
        for (int i = 1; i < tbl.ColumnCount(); ++i) {
            TPDFTable::TColumn& col = tbl.GetColumn(i);
            const std::string first = col.Title.empty() ? std::string() : col.Title.front();
            const bool match = seismic ? c->Term().starts_with(first) : c->Term() == first;
            if (match) col.Values.push_back(value);
        }
    }
    Render(rep, 0.5);
}

void WriteStabilityRows(TPDFTable& tbl, TWallPanel& panel, bool seismic) {
    tbl.ClearData();
    int taken = 0;
    for (const auto& s : panel.StabilityResults()) {
        if (taken == 10) break;
        const TCriteria* c = CriteriaOf(*s);
        if ((c && c->Seismic()) != seismic) continue;
        ++taken;
        tbl.AddRow({std::to_string(s->RadiusPoint()), std::to_string(s->EntryPoint()), std::to_string(s->ExitPoint()),
                    ResultValue(s->WallCriteria().get(), s->TestResult(), s->Pass()), s->Pass() ? "Pass" : "Fail"});
    }
}

void WriteCrossSections(TPDFReport& rep, TWallPanel& panel, int number) {
    struct TView {
        TReportOption option;
        const char* heading;
        bool ics;
        bool seismic;
    };
    const TView views[3] = {
        {rsCrossDrawing, "Panel %d Cross-section", false, false},
        {rsStaticICS, "Panel %d Static ICS Cross-section", true, false},
        {rsSeismicICS, "Panel %d Seismic ICS Cross-section", true, true},
    };
    const int w = static_cast<int>(rep.PWidth * 96);
    for (const TView& v : views) {
        if (!rep.Has(v.option) || (v.seismic && !rep.Wall().IncludeSeismic())) continue;
        rep.WriteText(Printf(v.heading, number), 2, 0, rep.line);
        rep.AdvanceLine(rep.line, 1.5);
        QImage image;
        {
            TCrossSectionDrawing drawing(&rep.Manager());
            drawing.IncludeLegend = false;
            drawing.IncludeICS = v.ics;
            drawing.ICSSeismic = v.seismic;
            drawing.SetPanel(&panel);
            image = RenderDrawing(drawing, TVirtualFit::fitHeight, w, 288, ProgramFolder());
        }
        // Never scaled up: the 96-ppi picture lands at PWidth x 3 in, so the
        // 3-inch advance is its true height.
        rep.Pdf().DrawImageInRect({0, rep.line, rep.PWidth, 4}, image);
        rep.line += 3;
    }
}

void WriteCrossDetails(TPDFReport& rep, TWallPanel& panel, int number) {
    TPDFTable& tbl = rep.tbl;
    const std::string title = Printf("Panel %d Cross-section Details", number);
    rep.AddOutline(title, rep.toc);
    rep.WriteText(title, 2, 0, rep.line);
    rep.AdvanceLine(rep.line, 1.5);
    ResetTable(tbl, 4, false);
    tbl.GetColumn(0).Assign("", 1.5, Left, 0, true);
    tbl.GetColumn(1).Assign("", 0.25, Centre);
    tbl.GetColumn(2).Assign("", 1.0, Right);
    tbl.GetColumn(3).Assign("", 1.5, Left);
    auto row = [&](const char* label, const char* symbol, mcEnum kind, double value) {
        tbl.AddRow({label, symbol, Num(kind, value), MeasureUnitLabel(kind, false)});
    };
    row("Upper Slope Angle", "\u03b2", mcdeg, panel.UpperSlopeAngle());
    row("Live Load", "ql", mcper2, panel.LiveLoad());
    row("Dead Load", "qd", mcper2, panel.DeadLoad());
    row("Top of Panel", "", mcmeter, panel.Top());
    row("Average Bottom", "", mcmeter, panel.BottomAverageBase());
    row("Base of Panel", "", mcmeter, panel.Bottom());
    row("Panel Height", "H", mcmeter, panel.Height());
    row("Embedment Depth", "Hemb", mcmeter, panel.Hemb());
    Render(rep, 0.25);
}

void WriteChecks(TPDFReport& rep, TWallPanel& panel) {
    TPDFTable& tbl = rep.tbl;
    const bool seismicWall = rep.Wall().IncludeSeismic();
    rep.AdvanceLine(rep.line, 1);
    TwoInchTest(rep);
    CheckColumns(tbl);
    panel.AnalysisResults().Sort(TFSByCatFSComparer());

    rep.AdvanceLine(rep.line, 1);
    rep.AddOutline("Empirical Checks", rep.toc);
    rep.WriteText("Empirical Checks", 3, 0.25, rep.line);
    rep.AdvanceLine(rep.line, 1);
    CheckRows(tbl, panel, "", false);
    Render(rep, 0.5);

    rep.AdvanceLine(rep.line, 1);
    rep.AddOutline("External Checks", rep.toc);
    rep.WriteText("External Checks", 3, 0.25, rep.line);
    rep.AdvanceLine(rep.line, 1);
    rep.WriteText("Static", 3, 0.375, rep.line);
    rep.AdvanceLine(rep.line, 1);
    CheckRows(tbl, panel, "External", false);
    Render(rep, 0.5);
    if (seismicWall) {
        rep.WriteText("Seismic", 3, 0.375, rep.line);
        rep.AdvanceLine(rep.line, 1);
        tbl.SetShowTitles(false);
        CheckRows(tbl, panel, "External", true);
        Render(rep, 0.5);
    }

    rep.AdvanceLine(rep.line, 1);
    rep.AddOutline("Internal and Local Checks", rep.toc);
    rep.WriteText("Internal and Local Checks", 3, 0.25, rep.line);
    rep.AdvanceLine(rep.line, 1);
    rep.WriteText("Static", 3, 0.375, rep.line);
    rep.AdvanceLine(rep.line, 1);
    WritePivot(rep, panel, false);
    if (seismicWall) {
        rep.AdvanceLine(rep.line, 1);
        rep.WriteText("Seismic", 3, 0.375, rep.line);
        rep.AdvanceLine(rep.line, 1);
        WritePivot(rep, panel, true);
    }

    if (rep.IncludeICS && !panel.StabilityResults().empty()) {
        rep.AdvanceLine(rep.line, 1);
        rep.AddOutline("Internal Compound Stability", rep.toc);
        rep.WriteText("Internal Compound Stability", 3, 0.25, rep.line);
        rep.AdvanceLine(rep.line, 1);
        rep.WriteText("10 Lowest Static", 3, 0.375, rep.line);
        rep.AdvanceLine(rep.line, 1);
        ResetTable(tbl, 5, true);
        tbl.GetColumn(0).Assign("Radius Point", 0.75, Right);
        tbl.GetColumn(1).Assign("Entry Point", 0.75, Right);
        tbl.GetColumn(2).Assign("Exit Point", 0.75, Right);
        tbl.GetColumn(3).Assign("Result", 1.0, Right);
        tbl.GetColumn(4).Assign("Status", 1.0, Centre);
        panel.StabilityResults().Sort(TStabilityByLowestComparer());
        WriteStabilityRows(tbl, panel, false);
        Render(rep, 0.5);
        if (seismicWall) {
            rep.WriteText("10 Lowest Seismic", 3, 0.375, rep.line);
            rep.AdvanceLine(rep.line, 1);
            tbl.SetShowTitles(false);
            WriteStabilityRows(tbl, panel, true);
            Render(rep, 0.5);
        }
    }
}

void WriteCalculations(TPDFReport& rep, TWallPanel& panel, bool as4678) {
    panel.AnalysisResults().Sort(TFSByCatFSComparer());
    rep.AdvanceLine(rep.line, 1);
    TwoInchTest(rep);
    const int panelToc = rep.toc;
    panel.CalcDetails().Sort(TCalcComparer());
    const bool layers = !panel.Layers().empty();

    struct TGroup {
        const char* heading;
        const char* outline;
        bool course;
        EEquationGroup group;
        bool (*applies)(bool layers, bool concrete, bool as4678);
    };
    static const TGroup groups[] = {
        {"General Equations", "General Equations", false, esGeneral, [](bool, bool, bool) { return true; }},
        {"Base Sliding", "Base Sliding", false, esBaseSliding, [](bool, bool, bool) { return true; }},
        {"Overturning", "Overturning", false, esOverturning, [](bool, bool, bool) { return true; }},
        {"Bearing Capacity", "Bearing Capacity", false, esBearing, [](bool, bool, bool) { return true; }},
        {"Internal Stability", "Internal Stability", true, esInternalStability,
         [](bool l, bool concrete, bool) { return !l && !concrete; }},
        {"Tensile Overstress", "Tensile Overstress", true, esTensile, [](bool l, bool, bool) { return l; }},
        {"Pullout", "Pullout", true, esPullout, [](bool l, bool, bool) { return l; }},
        // The printed heading has always read so; the outline is spelled right.
        {"Intenal Sliding", "Internal Sliding", true, esInternalSliding, [](bool l, bool, bool) { return l; }},
        {"Connection Strength", "Connection Strength", true, esConnection, [](bool l, bool, bool) { return l; }},
        {"Crest Toppling", "Crest Toppling", false, esCrestToppling, [](bool l, bool, bool as) { return l && !as; }},
    };

    for (int pass = 0; pass < 2; ++pass) {
        const bool seismic = pass == 1;
        if (!seismic && !rep.Has(rsDetailedCalcs)) continue;
        if (seismic && !(rep.Wall().IncludeSeismic() && rep.Has(rsSeismicCalcs))) continue;
        const char* title = seismic ? "Seismic Calculations" : "Static Calculations";
        rep.toc = rep.AddOutline(title, panelToc);
        rep.WriteText(title, 2, 0, rep.line);
        rep.AdvanceLine(rep.line, 1.5);
        for (const TGroup& g : groups) {
            if (!g.applies(layers, panel.UseConcreteRein(), as4678)) continue;
            rep.AddOutline(g.outline, rep.toc);
            rep.WriteText(g.heading, 3, 0.25, rep.line);
            if (g.course)
                WriteCourseEquationTable(rep, panel, g.group, seismic);
            else
                WriteEquationTable(rep, panel, g.group, seismic);
        }
    }
}

void WriteOnePanel(TPDFReport& rep, TWallPanel& panel, int number, bool as4678) {
    rep.Status(Printf("Generating Panel %d Cross-sections", number));
    // A page nothing was written on yet is used as it is.
    if (rep.line > 0) rep.StartPage();
    rep.line = 0;
    const std::string title = Printf("Panel %d Details", number);
    rep.toc = rep.AddOutline(title, -1);
    rep.WriteText(title, 1, 0, rep.line);
    rep.AdvanceLine(rep.line, 2);

    if (rep.ReportOptions().HasAny({rsCrossDrawing, rsStaticICS, rsSeismicICS})) WriteCrossSections(rep, panel, number);
    rep.AdvanceLine(rep.line, 1);
    TwoInchTest(rep);
    if (rep.Has(rsCrossDetail)) WriteCrossDetails(rep, panel, number);
    if (rep.Has(rsSafetyFactors)) WriteChecks(rep, panel);
    if (rep.ReportOptions().HasAny({rsDetailedCalcs, rsSeismicCalcs})) WriteCalculations(rep, panel, as4678);
    if (as4678) {
        rep.AdvanceLine(rep.line, 2);
        rep.WriteText(Printf("NOTE A:  Equations were utilized from document RW0%d by Concrete Masonry Association of "
                             "Australia (CMAA).",
                             panel.Layers().empty() ? 3 : 2),
                      3, 0.25, rep.line);
    }
}

}  // namespace

void WriteEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic) {
    TPDFTable& tbl = rep.tbl;
    ResetTable(tbl, 5, false);
    tbl.GetColumn(0).Assign("", 3.25, Left, 0, true);
    tbl.GetColumn(1).Assign("", 0.75, Left);
    tbl.GetColumn(2).Assign("", 1.0, Right);
    tbl.GetColumn(3).Assign("", 0.25, Left);
    tbl.GetColumn(4).Assign("", 1.0, Left, 0.25);
    if (TBaseGlossary* g = rep.FGlossary) {
        for (const auto& d : panel.CalcDetails()) {
            if (!g->EqInSet(d->EqNumber(), group) || d->Seismic() != seismic || d->LayerNumber() > 0) continue;
            g->Crack(d->EqNumber());
            tbl.AddRow({g->TermDesc, g->TermName, Num(g->TermMsr, d->Value()), MeasureUnitLabel(g->TermMsr, false),
                        "Eq. " + g->TermEq});
        }
    }
    rep.AdvanceLine(rep.line, 1);
    Render(rep, 0.75);
    rep.AdvanceLine(rep.line, 0.5);
}

void WriteCourseEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic) {
    TPDFTable& tbl = rep.tbl;
    TBaseGlossary* g = rep.FGlossary;
    const bool layers = !panel.Layers().empty();
    EqNumSet set;
    if (g) {
        set = g->EqGroupSet(group);
        const EqNumSet seis = g->EqGroupSet(esSeismicSet);
        const EqNumSet rein = g->EqGroupSet(esReinforcedSet);
        set &= seismic ? seis : ~seis;
        set &= layers ? rein : ~rein;
    }
    std::vector<int> list;
    for (int e = 1; e <= 255; ++e)
        if (set.test(static_cast<std::size_t>(e))) list.push_back(e);

    ResetTable(tbl, 6, true);
    tbl.GetColumn(0).Assign(layers ? "Layer/|Course" : "Course", 0.5, Centre);
    if (list.empty()) return;

    const double courseHeight = CourseHeight(rep.Wall());
    for (std::size_t start = 0; start < list.size(); start += 4) {
        const std::size_t count = std::min<std::size_t>(4, list.size() - start);
        std::vector<mcEnum> measure(count);
        for (std::size_t k = 0; k < count; ++k) {
            tbl.GetColumn(static_cast<int>(2 + k)).Assign(g->Heading(list[start + k]), 1.2, Right);
            measure[k] = g->TermMsr;
        }
        tbl.GetColumn(1).Assign(ElevationTitle(), 0.75, Right);

        int lastCourse = 0;
        int lastLayer = 0;
        std::size_t rows = 0;
        for (const auto& d : panel.CalcDetails()) {
            const int eq = d->EqNumber();
            if (eq < 1 || eq > 255 || !set.test(static_cast<std::size_t>(eq))) continue;
            if (d->CourseNumber() > lastCourse || d->LayerNumber() > lastLayer) {
                if (layers) {
                    char head[32];
                    std::snprintf(head, sizeof head, "%d/%d", d->LayerNumber(), d->CourseNumber());
                    double e = 0;
                    const bool known = LayerElevation(panel, d->LayerNumber(), e);
                    tbl.GetColumn(0).Values.push_back(head);
                    tbl.GetColumn(1).Values.push_back(known ? Num(mcmeter, e) : std::string());
                } else {
                    tbl.GetColumn(0).Values.push_back(std::to_string(d->CourseNumber()));
                    tbl.GetColumn(1).Values.push_back(Num(mcmeter, panel.Bottom() + courseHeight * d->CourseNumber()));
                }
                ++rows;
                lastCourse = d->CourseNumber();
                lastLayer = d->LayerNumber();
            }
            const auto it = std::find(list.begin() + static_cast<std::ptrdiff_t>(start),
                                      list.begin() + static_cast<std::ptrdiff_t>(start + count), eq);
            if (it == list.begin() + static_cast<std::ptrdiff_t>(start + count) || rows == 0) continue;
            const std::size_t k = static_cast<std::size_t>(it - (list.begin() + static_cast<std::ptrdiff_t>(start)));
            // A value goes on the row it belongs to, even when an earlier
            // row lacked this equation.
            std::vector<std::string>& cells = tbl.GetColumn(static_cast<int>(2 + k)).Values;
            if (cells.size() + 1 < rows) cells.resize(rows - 1);
            cells.push_back(Num(measure[k], d->Value()));
        }
        for (int i = tbl.ColumnCount() - 1; i >= 1; --i)
            if (tbl.GetColumn(i).Values.empty()) tbl.DeleteColumn(i);
        rep.AdvanceLine(rep.line, 1);
        Render(rep, 0.5);
        rep.AdvanceLine(rep.line, 1);
        tbl.ClearData();
        for (int i = 1; i < tbl.ColumnCount(); ++i) tbl.GetColumn(i).Title.clear();
        tbl.SetColumnCount(6);
    }
}

void WritePanelDetails(TPDFReport& rep) {
    if (!rep.ReportOptions().HasAny({rsCrossDetail, rsCrossDrawing, rsSafetyFactors, rsDetailedCalcs, rsSeismicCalcs,
                                     rsStaticICS, rsSeismicICS}))
        return;
    TWall& wall = rep.Wall();
    const TStandard* standard = rep.Project().Standard();
    const bool as4678 = standard && standard->Code() == "AS4678";
    int number = 0;
    for (const auto& panel : wall.WallPanels()) {
        ++number;
        if (rep.PanelChosen(number)) WriteOnePanel(rep, *panel, number, as4678);
    }
}

}  // namespace kelto::report
