#include "report/sections/panel_details.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "analysis/base_glossary.h"
#include "analysis/checks_made.h"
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
#include "domain/support/check_value.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/sections/report_context.h"
#include "report/sections/section_format.h"
#include "report/sections/section_support.h"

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

// Column title of a calculation value: symbol, "(unit)" for a measure and
// "[clause]" when the glossary gives one (no empty brackets).
std::string CalcTitle(TBaseGlossary& g, int eq) {
    g.Crack(eq);
    std::string title = g.TermName;
    if (g.TermMsr != mcnop) title += "|(" + MeasureUnitLabel(g.TermMsr, false) + ")";
    if (!g.TermEq.empty()) title += "|[" + g.TermEq + "]";
    return title;
}

double CourseHeight(const TWall& wall) { return wall.WallSRWUnit() ? wall.WallSRWUnit()->Height() : 0.0; }

// Elevation of a layer numbered from 1; nothing for a number the panel
// has no layer for.
bool LayerElevation(TWallPanel& panel, int layer, double& elevation) {
    if (layer < 1 || layer > static_cast<int>(panel.Layers().size())) return false;
    elevation = panel.Bottom() + panel.Layers()[static_cast<std::size_t>(layer - 1)]->Elevation();
    return true;
}

// Less than 2 inches left: the next block begins a page.
void TwoInchTest(IReportContext& rep) {
    if (rep.PHeight() - rep.Line() < 2) rep.StartPage();
}

void Render(IReportContext& rep, double x) {
    rep.SetStyle(0);
    rep.SetLine(rep.Table().Render(rep.Pdf(), x, rep.Line()));
}

// Writes headings (style 3, each followed by one line) that belong to the
// table built in rep.Table(), on the page where its titles and first row go,
// then renders the table at x; a page it continues on starts with the last
// heading and the titles again.
struct THead {
    const char* text;
    double x;
    bool outline;
};
void HeadedTable(IReportContext& rep, std::initializer_list<THead> heads, double x) {
    rep.SetStyle(0);
    KeepWithTable(rep, static_cast<double>(heads.size()) * rep.Pdf().TextHeight());
    for (const THead& h : heads) {
        if (h.outline) rep.AddOutline(h.text, rep.Toc());
        rep.WriteText(h.text, 3, h.x, rep.Line());
        rep.AdvanceLine(1);
    }
    const THead& last = *(heads.end() - 1);
    rep.Table().SetContinuation(last.text, last.x, rep.StyleFont(3));
    Render(rep, x);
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
    tbl.AddRow({c ? c->Term() : std::string(), c ? c->Caption() : std::string(),
                wc ? CriteriaValue(*wc, wc->TestValue()) : std::string(), ResultValue(r), r.Pass() ? "Pass" : "Fail"});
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
void PivotRows(IReportContext& rep, TWallPanel& panel) {
    TPDFTable& tbl = rep.Table();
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
        if (c && InternalOrLocal(*c) && c->Seismic() == seismic && !Contains(c->Term(), "FSics"))
            out.push_back(r.get());
    }
    const TFSByLayerCourseComparer order;
    std::stable_sort(out.begin(), out.end(),
                     [&](const TAnalysisResult* a, const TAnalysisResult* b) { return order(*a, *b); });
    return out;
}

// Builds the pivot of one pass into rep.Table() (rendered by the caller).
void BuildPivot(IReportContext& rep, TWallPanel& panel, bool seismic) {
    TPDFTable& tbl = rep.Table();
    const EAnalysisType type = panel.Layers().empty() ? atConventional : atReinforced;
    const TStandard* standard = rep.Project().Standard();
    const std::string code = standard ? standard->Code() : std::string();
    PivotRows(rep, panel);
    for (const auto& wc : rep.Wall().WallCriterias()) {
        const TCriteria* c = wc ? wc->Criteria().get() : nullptr;
        if (!c || !InternalOrLocal(*c) || c->Seismic() != seismic || c->AnalysisType() != type) continue;
        if (Contains(c->Term(), "FSics") || Contains(c->Term(), "FSGlobal")) continue;
        // A column of a check the panel's analysis never makes would stand
        // empty beside its minimum.
        if (!MakesCheck(code, *c, panel)) continue;
        std::string symbol = c->Term();
        if (seismic) {
            const auto at = symbol.find("seis");
            symbol = at == std::string::npos ? std::string() : symbol.substr(0, at);
        }
        const int n = tbl.ColumnCount();
        tbl.SetColumnCount(n + 1);
        tbl.GetColumn(n).Assign(symbol + "|>=" + Num(mcnop, c->UsedValue()), 0.75, Right);
    }
    // Many criteria: the value columns narrow to share the body, but never
    // below their widest title.
    const int values = tbl.ColumnCount() - 2;
    if (values > 0) {
        constexpr double x = 0.5;
        const double room = rep.PWidth() - x - 2 * (0.5 + TPDFTable::ColumnGap);
        const double share = room / values - TPDFTable::ColumnGap;
        if (share < 0.75) {
            TPdfDoc& pdf = rep.Pdf();
            TPdfFont bold = rep.StyleFont(0);
            bold.bold = true;
            pdf.SetFont(bold);
            for (int i = 2; i < tbl.ColumnCount(); ++i) {
                TPDFTable::TColumn& col = tbl.GetColumn(i);
                double widest = 0;
                for (const std::string& t : col.Title) widest = std::max(widest, pdf.TextWidth(t));
                col.Width = std::max(share, widest);
            }
            rep.SetStyle(0);
        }
    }
    for (const TAnalysisResult* r : PivotResults(panel, seismic)) {
        const TCriteria* c = CriteriaOf(*r);
        if (c->AnalysisType() != type) continue;
        const std::string value = ResultValue(*r);
        for (int i = 1; i < tbl.ColumnCount(); ++i) {
            TPDFTable::TColumn& col = tbl.GetColumn(i);
            const std::string first = col.Title.empty() ? std::string() : col.Title.front();
            const bool match = seismic ? c->Term().starts_with(first) : c->Term() == first;
            if (match) col.Values.push_back(value);
        }
    }
}

void WriteStabilityRows(TPDFTable& tbl, TWallPanel& panel, bool seismic) {
    tbl.ClearData();
    int taken = 0;
    for (const auto& s : panel.StabilityResults()) {
        if (taken == 10) break;
        const TCriteria* c = CriteriaOf(*s);
        if ((c && c->Seismic()) != seismic) continue;
        ++taken;
        tbl.AddRow(StabilityRow(*s));
    }
}

void WriteCrossSections(IReportContext& rep, TWallPanel& panel, int number) {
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
    const int w = static_cast<int>(rep.PWidth() * 96);
    for (const TView& v : views) {
        if (!rep.Has(v.option) || (v.seismic && !SeismicDesign(rep))) continue;
        rep.WriteText(Printf(v.heading, number), 2, 0, rep.Line());
        rep.AdvanceLine(1.5);
        QImage image;
        {
            TCrossSectionDrawing drawing(&rep.Manager());
            drawing.IncludeLegend = false;
            drawing.FitLabels = true;
            drawing.IncludeICS = v.ics;
            drawing.ICSSeismic = v.seismic;
            drawing.SetPanel(&panel);
            image = RenderDrawing(drawing, TVirtualFit::fitHeight, w, 288, ProgramFolder());
        }
        // Never scaled up: the 96-ppi picture lands at PWidth x 3 in, so the
        // 3-inch advance is its true height.
        rep.Pdf().DrawImageInRect({0, rep.Line(), rep.PWidth(), 4}, image);
        rep.SetLine(rep.Line() + 3);
    }
}

void WriteCrossDetails(IReportContext& rep, TWallPanel& panel, int number) {
    TPDFTable& tbl = rep.Table();
    const std::string title = Printf("Panel %d Cross-section Details", number);
    rep.AddOutline(title, rep.Toc());
    rep.WriteText(title, 2, 0, rep.Line());
    rep.AdvanceLine(1.5);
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
    // A bridge abutment's inputs, as its page takes them: the pad's width
    // and the offset of its centre behind the facing units, its strip load
    // and horizontal shear per metre of wall. Only BS 8006 reads them.
    const TStandard* standard = rep.Project().Standard();
    if (standard && standard->Code() == "BS8006" && panel.BSAbutment()) {
        row("Abutment Width", "b", mcmeter, panel.BSAbutmentWidth());
        row("Abutment Offset", "d", mcmeter, panel.BSAbutmentOffset());
        row("Strip Load", "SL", mcper, panel.BSStripLoad());
        row("Horizontal Shear", "FL", mcper, panel.BSHorzShear());
    }
    row("Top of Panel", "", mcmeter, panel.Top());
    row("Average Bottom", "", mcmeter, panel.BottomAverageBase());
    row("Base of Panel", "", mcmeter, panel.Bottom());
    row("Panel Height", "H", mcmeter, panel.Height());
    row("Embedment Depth", "Hemb", mcmeter, panel.Hemb());
    Render(rep, 0.25);
}

void WriteChecks(IReportContext& rep, TWallPanel& panel) {
    TPDFTable& tbl = rep.Table();
    const bool seismicWall = SeismicDesign(rep);
    rep.AdvanceLine(1);
    TwoInchTest(rep);
    panel.AnalysisResults().Sort(TFSByCatFSComparer());

    // One table of checks under its headings; none, headings included,
    // without a row.
    const auto checks = [&](const std::string& category, bool seismic, bool titles,
                            std::initializer_list<THead> heads) {
        CheckColumns(tbl);
        tbl.SetShowTitles(titles);
        CheckRows(tbl, panel, category, seismic);
        if (tbl.GetColumn(0).Values.empty()) return false;
        FitColumnToText(rep, tbl, 0, 1, 0.5);
        HeadedTable(rep, heads, 0.5);
        return true;
    };
    rep.AdvanceLine(1);
    checks("", false, true, {{"Empirical Checks", 0.25, true}});

    rep.AdvanceLine(1);
    const bool external = checks("External", false, true, {{"External Checks", 0.25, true}, {"Static", 0.375, false}});
    if (seismicWall) {
        if (external)
            checks("External", true, false, {{"Seismic", 0.375, false}});
        else
            checks("External", true, true, {{"External Checks", 0.25, true}, {"Seismic", 0.375, false}});
    }

    // A pivot without a check column (rows of layers or courses only) or
    // without a row is left out, its headings with it.
    rep.AdvanceLine(1);
    BuildPivot(rep, panel, false);
    const auto filled = [&rep] { return rep.Table().ColumnCount() > 2 && !rep.Table().GetColumn(0).Values.empty(); };
    const bool internal = filled();
    if (internal) HeadedTable(rep, {{"Internal and Local Checks", 0.25, true}, {"Static", 0.375, false}}, 0.5);
    if (seismicWall) {
        BuildPivot(rep, panel, true);
        if (filled()) {
            rep.AdvanceLine(1);
            if (internal)
                HeadedTable(rep, {{"Seismic", 0.375, false}}, 0.5);
            else
                HeadedTable(rep, {{"Internal and Local Checks", 0.25, true}, {"Seismic", 0.375, false}}, 0.5);
        }
    }

    // Why a check has no value, under the tables that print it.
    std::vector<const TAnalysisResult*> recorded;
    for (const auto& r : panel.AnalysisResults()) recorded.push_back(r.get());
    if (!NoValueNotes(recorded).empty()) {
        rep.AdvanceLine(1);
        WriteNoValueNotes(rep, recorded, 0.5);
    }

    if (rep.IncludeICS() && !panel.StabilityResults().empty()) {
        rep.AdvanceLine(1);
        ResetTable(tbl, 5, true);
        tbl.GetColumn(0).Assign("Radius Point", 0.75, Right);
        tbl.GetColumn(1).Assign("Entry Point", 0.75, Right);
        tbl.GetColumn(2).Assign("Exit Point", 0.75, Right);
        tbl.GetColumn(3).Assign("Result", 1.0, Right);
        tbl.GetColumn(4).Assign("Status", 1.0, Centre);
        panel.StabilityResults().Sort(TStabilityByLowestComparer());
        WriteStabilityRows(tbl, panel, false);
        HeadedTable(rep, {{"Internal Compound Stability", 0.25, true}, {"10 Lowest Static", 0.375, false}}, 0.5);
        if (seismicWall) {
            tbl.SetShowTitles(false);
            WriteStabilityRows(tbl, panel, true);
            if (!tbl.GetColumn(0).Values.empty()) HeadedTable(rep, {{"10 Lowest Seismic", 0.375, false}}, 0.5);
        }
    }
}

// The failing checks' values of a panel, by the value's bits, pass and
// place, with the check's operation: the calculation line that carries a
// failing ratio (a plain number at the check's own layer and course) prints
// it as the check tables do, rounded toward failing, so one ratio reads one
// value throughout the report.
using TFailingKey = std::tuple<std::uint64_t, bool, int, int>;
using TFailingValues = std::map<TFailingKey, std::string>;

std::uint64_t Bits(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

TFailingValues FailingValues(const TWallPanel& panel) {
    TFailingValues out;
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria* c = CriteriaOf(*r);
        // A check without a value prints no number to match.
        if (c && !r->Pass() && r->NoValueReason().empty())
            out.emplace(TFailingKey{Bits(r->TestResult()), r->Seismic(), r->LayerNumber(), r->CourseNumber()},
                        c->Operation());
    }
    return out;
}

std::string CalcValue(const TFailingValues& failing, mcEnum kind, const TCalcDetail& d) {
    const auto it =
        kind == mcnop ? failing.find({Bits(d.Value()), d.Seismic(), d.LayerNumber(), d.CourseNumber()}) : failing.end();
    if (it == failing.end()) return FormatResultValue(kind, 2, true, d.Value());
    return FormatCheckValue(kind, 2, true, d.Value(), false, it->second);
}

// An equation group's title, as its heading (style 3) and its outline entry.
void WriteGroupHeading(IReportContext& rep, const std::string& title) {
    rep.AddOutline(title, rep.Toc());
    rep.WriteText(title, 3, 0.25, rep.Line());
}

// One table of a group's lines of the panel as a whole, under the group's
// heading when none was written yet. Nothing for no lines.
void WriteEquationTable(IReportContext& rep, const std::vector<const TCalcDetail*>& details,
                        const TFailingValues& failing, const std::string& title, bool& headed) {
    TBaseGlossary* g = rep.Glossary();
    if (!g || details.empty()) return;
    struct TLine {
        std::string description, symbol, value, unit, reference;
    };
    std::vector<TLine> lines;
    bool described = false;
    for (const TCalcDetail* d : details) {
        g->Crack(d->EqNumber());
        lines.push_back({g->TermDesc, g->TermName, CalcValue(failing, g->TermMsr, *d),
                         MeasureUnitLabel(g->TermMsr, false), g->TermEq.empty() ? std::string() : "Eq. " + g->TermEq});
        described = described || !g->TermDesc.empty();
    }

    // Columns: description 3.25, symbol 0.75, value 1.0, unit 0.25 and, after
    // a 0.25 lead, the clause reference as wide as its longest text; when
    // the table would then pass the body's edge the description column
    // gives way and its text wraps onto rows of its own.
    constexpr double x = 0.75;
    TPdfDoc& pdf = rep.Pdf();
    rep.SetStyle(0);
    double referenceWidth = 1.0;
    for (const TLine& l : lines) referenceWidth = std::max(referenceWidth, pdf.TextWidth(l.reference));
    const double others = 0.75 + 1.0 + 0.25 + 0.25 + referenceWidth + 5 * TPDFTable::ColumnGap;
    const double descriptionWidth = std::min(3.25, rep.PWidth() - x - others);

    TPDFTable& tbl = rep.Table();
    // A group whose equations carry no description gets no description
    // column: a blank 3.25-inch column reads as missing data.
    const int first = described ? 1 : 0;
    ResetTable(tbl, 4 + first, false);
    if (described) tbl.GetColumn(0).Assign("", descriptionWidth, Left, 0, true);
    tbl.GetColumn(first).Assign("", 0.75, Left, 0, !described);
    tbl.GetColumn(first + 1).Assign("", 1.0, Right);
    tbl.GetColumn(first + 2).Assign("", 0.25, Left);
    tbl.GetColumn(first + 3).Assign("", referenceWidth, Left, 0.25);
    for (const TLine& l : lines) {
        if (!described) {
            tbl.AddRow({l.symbol, l.value, l.unit, l.reference});
            continue;
        }
        TPdfFont bold = pdf.Font();
        bold.bold = true;
        pdf.SetFont(bold);
        const std::vector<std::string> wrapped = WrapText(pdf, l.description, descriptionWidth);
        rep.SetStyle(0);
        for (std::size_t i = 0; i < wrapped.size(); ++i)
            tbl.AddRow(i == 0 ? std::vector<std::string>{wrapped[i], l.symbol, l.value, l.unit, l.reference}
                              : std::vector<std::string>{wrapped[i]});
    }
    if (!headed) {
        KeepWithTable(rep, pdf.TextHeight());
        WriteGroupHeading(rep, title);
        headed = true;
    }
    rep.AdvanceLine(1);
    Render(rep, x);
    rep.AdvanceLine(0.5);
}

// A group's lines at a layer or course, four equations a table, one row per
// layer and course (a line of the panel as a whole at a course, such as a
// check along the bottom layer, keeps a row "0/course" of its own), under
// the group's heading when none was written yet. A line recorded twice for
// one row with different values has no row to go on and raises
// TKeltoException.
void WriteCourseEquationTable(IReportContext& rep, TWallPanel& panel, const std::vector<const TCalcDetail*>& details,
                              const TFailingValues& failing, const std::string& title, bool& headed) {
    TBaseGlossary* g = rep.Glossary();
    if (!g || details.empty()) return;
    const bool layers = !panel.Layers().empty();
    std::vector<int> list;
    for (const TCalcDetail* d : details) list.push_back(d->EqNumber());
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());

    struct TRow {
        int layer, course;
    };
    std::vector<TRow> rows;
    std::map<std::pair<int, int>, std::size_t> rowOf;
    auto keyOf = [&](const TCalcDetail& d) {
        return layers ? std::make_pair(d.LayerNumber(), d.CourseNumber()) : std::make_pair(0, d.CourseNumber());
    };
    for (const TCalcDetail* d : details)
        if (rowOf.emplace(keyOf(*d), rows.size()).second) rows.push_back({d->LayerNumber(), d->CourseNumber()});

    const double courseHeight = CourseHeight(rep.Wall());
    TPDFTable& tbl = rep.Table();
    for (std::size_t start = 0; start < list.size(); start += 4) {
        const std::size_t count = std::min<std::size_t>(4, list.size() - start);
        std::vector<std::vector<std::string>> cells(count, std::vector<std::string>(rows.size()));
        std::vector<std::vector<double>> values(count, std::vector<double>(rows.size()));
        for (std::size_t k = 0; k < count; ++k) {
            const int eq = list[start + k];
            g->Crack(eq);
            const mcEnum kind = g->TermMsr;
            for (const TCalcDetail* d : details) {
                if (d->EqNumber() != eq) continue;
                const std::size_t r = rowOf.at(keyOf(*d));
                std::string& cell = cells[k][r];
                if (!cell.empty()) {
                    // A second value for one cell has no row to go on; a
                    // repeat of the same value is no second value.
                    const double v = values[k][r];
                    if (v == d->Value() || (std::isnan(v) && std::isnan(d->Value()))) continue;
                    throw TKeltoException(
                        "Equation " + std::to_string(eq) + " has two different " +
                        (d->Seismic() ? "seismic" : "static") + " values for " +
                        (layers ? "layer " + std::to_string(d->LayerNumber()) + ", " : std::string()) + "course " +
                        std::to_string(d->CourseNumber()) +
                        "; the calculation table has one row for them and cannot show both.");
                }
                cell = CalcValue(failing, kind, *d);
                values[k][r] = d->Value();
            }
        }
        ResetTable(tbl, 2, true);
        tbl.GetColumn(0).Assign(layers ? "Layer/|Course" : "Course", 0.5, Centre);
        tbl.GetColumn(1).Assign(ElevationTitle(), 0.75, Right);
        for (const TRow& row : rows) {
            double e = panel.Bottom() + courseHeight * row.course;
            bool known = row.course >= 1;
            if (layers && row.layer >= 1) known = LayerElevation(panel, row.layer, e);
            if (layers) {
                char head[32];
                std::snprintf(head, sizeof head, "%d/%d", row.layer, row.course);
                tbl.AddRow({head, known ? Num(mcmeter, e) : std::string()});
            } else {
                tbl.AddRow({std::to_string(row.course), Num(mcmeter, e)});
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            const int n = tbl.ColumnCount();
            tbl.SetColumnCount(n + 1);
            tbl.GetColumn(n).Assign(CalcTitle(*g, list[start + k]), 1.2, Right);
            tbl.GetColumn(n).Values = cells[k];
        }
        if (!headed) {
            // The heading goes with the first table's titles and row.
            KeepWithTable(rep, rep.Pdf().TextHeight());
            WriteGroupHeading(rep, title);
            headed = true;
        }
        rep.AdvanceLine(1);
        Render(rep, 0.5);
        rep.AdvanceLine(1);
    }
}

// The groups of the calculation tables, in printing order. A group whose
// equations are looked up course by course prints its lines at a layer or
// course on rows of their own; the others print a table of panel lines.
struct TCalcGroup {
    const char* title;
    EEquationGroup group;
    bool course;
};
constexpr TCalcGroup kCalcGroups[] = {
    {"General Equations", esGeneral, false},
    {"Base Sliding", esBaseSliding, false},
    {"Overturning", esOverturning, false},
    {"Bearing Capacity", esBearing, false},
    {"Internal Stability", esInternalStability, true},
    {"Tensile Overstress", esTensile, true},
    {"Impact Tensile Overstress", esTensileImp, true},
    {"Pullout", esPullout, true},
    {"Impact Pullout", esPulloutImp, true},
    {"Internal Sliding", esInternalSliding, true},
    {"Connection Strength", esConnection, true},
    {"Bulging", esBulging, true},
    {"Crest Toppling", esCrestToppling, false},
};
constexpr int kCalcGroupCount = static_cast<int>(std::size(kCalcGroups));
// Which group claims a line that several groups list: a line at a layer or
// course goes to the per-layer checks first (the tension before the checks
// that reuse it), a panel line to the panel groups first.
constexpr int kPositionClaim[kCalcGroupCount] = {5, 6, 7, 8, 10, 9, 4, 11, 0, 1, 2, 3, 12};
constexpr int kPanelClaim[kCalcGroupCount] = {0, 1, 2, 3, 12, 5, 6, 7, 8, 10, 9, 4, 11};

using TCalcLines = std::vector<const TCalcDetail*>;

bool InSet(const EqNumSet& set, int eq) { return eq >= 1 && eq <= 255 && set.test(static_cast<std::size_t>(eq)); }

bool AtPosition(const TCalcDetail& d) { return d.LayerNumber() >= 1 || d.CourseNumber() >= 1; }

// The group a line is printed under: the group of the check it was
// recorded for when that group lists its equation, else the first group of
// the claim order that lists it; -1 when no group lists it.
int GroupOfLine(TBaseGlossary& g, const TCalcDetail& d) {
    const int eq = d.EqNumber();
    if (const TCriteria* c = d.Criteria().get()) {
        const EEquationGroup own = g.TermInEqGroup(c->Category(), c->Term());
        if (own != esEmpty && InSet(g.EqGroupSet(own), eq))
            for (int i = 0; i < kCalcGroupCount; ++i)
                if (kCalcGroups[i].group == own) return i;
    }
    for (const int i : AtPosition(d) ? kPositionClaim : kPanelClaim)
        if (InSet(g.EqGroupSet(kCalcGroups[i].group), eq)) return i;
    return -1;
}

// The lines of one pass by group. A quantity recorded again for another
// check (the loads and resistances of each sliding interface, the width of
// each bearing check) with the same equation, place and value would print
// the same line again: it is printed once in its group's table.
std::vector<TCalcLines> LinesByGroup(TBaseGlossary& g, TWallPanel& panel, bool seismic) {
    std::vector<TCalcLines> out(kCalcGroupCount);
    std::set<std::tuple<int, int, int, int, std::uint64_t>> seen;
    for (const auto& d : panel.CalcDetails()) {
        if (d->Seismic() != seismic) continue;
        const int group = GroupOfLine(g, *d);
        if (group < 0 ||
            !seen.emplace(group, d->EqNumber(), d->LayerNumber(), d->CourseNumber(), Bits(d->Value())).second)
            continue;
        out[static_cast<std::size_t>(group)].push_back(d.get());
    }
    return out;
}

void WriteCalculations(IReportContext& rep, TWallPanel& panel) {
    panel.AnalysisResults().Sort(TFSByCatFSComparer());
    rep.AdvanceLine(1);
    TwoInchTest(rep);
    const int panelToc = rep.Toc();
    panel.CalcDetails().Sort(TCalcComparer());
    TBaseGlossary* glossary = rep.Glossary();
    if (!glossary) return;

    for (int pass = 0; pass < 2; ++pass) {
        const bool seismic = pass == 1;
        if (!seismic && !rep.Has(rsDetailedCalcs)) continue;
        if (seismic && !(SeismicDesign(rep) && rep.Has(rsSeismicCalcs))) continue;
        const char* title = seismic ? "Seismic Calculations" : "Static Calculations";
        // The pass's title keeps company: a group heading and a table's
        // titles and first rows must fit under it (seven lines).
        rep.SetStyle(0);
        if (rep.PHeight() - rep.Line() < 7 * rep.Pdf().TextHeight()) rep.StartPage();
        rep.AddTocOutline(title, panelToc);
        rep.WriteText(title, 2, 0, rep.Line());
        rep.AdvanceLine(1.5);
        const std::vector<TCalcLines> byGroup = LinesByGroup(*glossary, panel, seismic);
        const TFailingValues failing = FailingValues(panel);
        for (int i = 0; i < kCalcGroupCount; ++i) {
            const TCalcGroup& group = kCalcGroups[i];
            // A line of a layer has a row of its own in any group; in a
            // course group so has every line at a course.
            TCalcLines whole, placed;
            for (const TCalcDetail* d : byGroup[static_cast<std::size_t>(i)])
                (d->LayerNumber() >= 1 || (group.course && AtPosition(*d)) ? placed : whole).push_back(d);
            // A group with no line for this panel and pass writes nothing,
            // not even its heading, so no heading is left under the next.
            bool headed = false;
            WriteEquationTable(rep, whole, failing, group.title, headed);
            WriteCourseEquationTable(rep, panel, placed, failing, group.title, headed);
        }
    }
}

void WriteOnePanel(IReportContext& rep, TWallPanel& panel, int number, bool as4678) {
    rep.Status(Printf("Generating Panel %d Cross-sections", number));
    BeginSectionPage(rep);
    const std::string title = Printf("Panel %d Details", number);
    rep.AddTocOutline(title, -1);
    rep.WriteText(title, 1, 0, rep.Line());
    rep.AdvanceLine(2);

    if (rep.ReportOptions().HasAny({rsCrossDrawing, rsStaticICS, rsSeismicICS})) WriteCrossSections(rep, panel, number);
    rep.AdvanceLine(1);
    TwoInchTest(rep);
    if (rep.Has(rsCrossDetail)) WriteCrossDetails(rep, panel, number);
    if (rep.Has(rsSafetyFactors)) WriteChecks(rep, panel);
    if (rep.ReportOptions().HasAny({rsDetailedCalcs, rsSeismicCalcs})) WriteCalculations(rep, panel);
    if (as4678) {
        rep.AdvanceLine(2);
        rep.WriteText(Printf("NOTE A:  Equations were utilized from document RW0%d by Concrete Masonry Association of "
                             "Australia (CMAA).",
                             panel.Layers().empty() ? 3 : 2),
                      3, 0.25, rep.Line());
    }
}

} // namespace

void WritePanelDetails(IReportContext& rep) {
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

} // namespace kelto::report
