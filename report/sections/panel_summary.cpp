#include "report/sections/panel_summary.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "domain/catalogue/standard.h"
#include "domain/logging/user_folders.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/sections/design_tables.h"
#include "report/sections/report_context.h"
#include "report/sections/section_format.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

using TCells = std::vector<std::string>;

const TCriteria* CriteriaOf(const TAnalysisResult& r) {
    return r.WallCriteria() ? r.WallCriteria()->Criteria().get() : nullptr;
}

// A result as every table of the report prints it.
std::string ResultText(const TAnalysisResult& r) { return ResultValue(r); }

// "%0.*f" with two decimals: display units, no separators.
std::string Plain(mcEnum kind, double value) {
    return FormatFixedDigits(ToDisplayUnits(kind, value), 2, NumberFormat.DecimalSeparator);
}

// A column title a word a line; a dash stays with the word before it, so
// that no title line is a lone mark.
std::string ByWord(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!word.empty()) {
            if (!out.empty()) out += word == "-" ? ' ' : '|';
            out += word;
        }
        start = end + 1;
    }
    return out;
}

// The picture's left edge, a fraction of the body's width.
constexpr double kPictureLeft = 0.667;
// Pixels drawn per pixel of the placed picture.
constexpr int kPictureDetail = 2;

double CrossSectionOnPage(IReportContext& rep, TWallPanel& panel) {
    TCrossSectionDrawing drawing(&rep.Manager());
    drawing.SetPanel(&panel);
    drawing.IncludeLegend = false;
    drawing.FitLabels = true;
    drawing.IncludeICS = false;
    drawing.ICSSeismic = false;
    // The section is drawn as on a picture twice the size and placed at
    // half, so that its texts, arrows and glyphs, which keep their size
    // while the section scales, shrink with it instead of crowding a third
    // of the page width.
    const int side = static_cast<int>(std::trunc(rep.PWidth() * 96 * 0.33));
    const QImage image =
        RenderDrawing(drawing, TVirtualFit::fitWidth, kPictureDetail * side, kPictureDetail * side, ProgramFolder());
    const double left = kPictureLeft * rep.PWidth();
    const TPdfRect box{left, 0, side / 96.0, 0.667 * rep.PWidth()};
    rep.Pdf().DrawImageInRect(box, image);
    return FitImageRect(box, image.width(), image.height()).h;
}

// The panel's key values beside the picture.
void WritePanelKeys(IReportContext& rep, TWallPanel& panel, int number, bool as4678) {
    TWall& wall = rep.Wall();
    TProject& project = rep.Project();
    const TStandard* standard = project.Standard();
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    rep.SetLine(0);
    auto key = [&](const char* label, const std::string& value) {
        rep.WriteText(label, 3, 0, rep.Line());
        rep.WriteText(value, 0, 1.5, rep.Line());
    };
    key("Panel", "#" + std::to_string(number) + " at Station " + Num(mcmeter, panel.LeftSide()));
    rep.AdvanceLine(1);
    key("Report Date", QLocale().toString(rep.TodayDate(), "MMMM dd, yyyy").toStdString());
    rep.AdvanceLine(1);
    key("Design Standard", standard ? standard->Description() : std::string());
    rep.AdvanceLine(1);
    key("Design", SeismicDesign(rep) ? "Static and Seismic" : "Static");
    rep.AdvanceLine(1);
    key("Unit of Measure", project.Imperial() ? "Imperial" : "S.I.");
    rep.AdvanceLine(1);
    key("Selected Facing Unit", unit ? unit->Name() : std::string());
    rep.AdvanceLine(1);
    key("Seismic PGA", SeismicDesign(rep) ? Plain(mcnop, wall.SeismicPeakAccel()) : "N/A");
    if (as4678) {
        const int cls = wall.AusStructureClass();
        const int cat = wall.AusSeismicCategory();
        static const char* const categories[3] = {"Ae, Be", "Ce", "De, Ee"};
        if (cls < 0 || cls > 2)
            throw TKeltoException("Structure class " + std::to_string(cls) + " of wall " + wall.Title() +
                                  " is outside 0 to 2");
        if (cat < 0 || cat > 2)
            throw TKeltoException("Seismic category " + std::to_string(cat) + " of wall " + wall.Title() +
                                  " is outside 0 to 2");
        rep.AdvanceLine(1);
        // The stored index 0, 1, 2 stands for the classes A, B and C.
        key("Structure Classification", std::string(1, static_cast<char>('A' + cls)));
        rep.AdvanceLine(1);
        key("Seismic Category", categories[cat]);
    } else {
        rep.AdvanceLine(1);
    }
}

// The soil parameters and the panel's geometry and loads, below the picture
// where a table would reach under it.
void WritePanelDetails(IReportContext& rep, TWallPanel& panel, double drawingHeight) {
    const TWallSRWUnit* unit = rep.Wall().WallSRWUnit();
    // A soil table of more than six columns reaches under the picture.
    if (SoilTableIsWide(rep)) rep.SetLine(std::max(rep.Line(), drawingHeight));

    rep.WriteText("Soil Parameters", 3, 0, rep.Line());
    WriteSoilTable(rep);

    TPDFTable& tbl = rep.Table();
    ResetTable(tbl, 6, false);
    for (int p = 0; p < 3; ++p) {
        tbl.GetColumn(2 * p).Assign("", 0.75, TAlignment::taLeftJustify, p == 0 ? 0 : 0.25);
        tbl.GetColumn(2 * p + 1).Assign("", 0.75, TAlignment::taRightJustify);
    }
    tbl.AddRow({"Panel Height", Plain(mcmeter, panel.Height()), "Back Slope", Plain(mcnop, panel.UpperSlopeAngle()),
                "LL Surcharge", Plain(mcper2, panel.LiveLoad())});
    tbl.AddRow({"Setback Angle", Plain(mcnop, unit ? unit->Batter() : 0), "Toe Slope", Plain(mcnop, panel.ToeAngle()),
                "DL Surcharge", Plain(mcper2, panel.DeadLoad())});
    tbl.AddRow({"Embedded Depth", Plain(mcmeter, panel.BottomAverageBase() - panel.Bottom())});
    if (panel.UseConcreteRein())
        tbl.AddRow({"System Depth", Plain(mcmeter, (unit ? unit->Depth() : 0) + panel.ConcreteDepth())});
    // Three pairs of columns reach past the picture's left edge: the table
    // goes below the picture rather than under it.
    double right = 0.25;
    for (int c = 0; c < tbl.ColumnCount(); ++c)
        right += tbl.GetColumn(c).LeadSpace + tbl.GetColumn(c).Width + TPDFTable::ColumnGap;
    if (right > kPictureLeft * rep.PWidth()) rep.SetLine(std::max(rep.Line(), drawingHeight));
    KeepWithTable(rep, rep.Pdf().TextHeight());
    rep.WriteText("Panel Details", 3, 0, rep.Line());
    rep.AdvanceLine(1);
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.125);
}

// The panel's checks of one analysis type, and the tables they are printed
// in.
class TPanelResults {
public:
    TPanelResults(TWallPanel& panel, EAnalysisType at) : FPanel(panel) {
        panel.AnalysisResults().Sort(TFSByLayerCourseComparer());
        for (const auto& r : panel.AnalysisResults()) {
            const TCriteria* c = CriteriaOf(*r);
            if (c && c->CriteriaType() == ctAnalysis && c->AnalysisType() == at) FResults.push_back(r.get());
        }
    }

    // Two checks of one description (AS 4678 bearing at the least and the
    // most vertical load) are told apart by their terms.
    std::string LabelOf(const TCriteria& c, const char* category) const {
        for (const auto* r : FResults) {
            const TCriteria& o = *CriteriaOf(*r);
            if (o.Category() == category && o.Description() == c.Description() && o.Term() != c.Term() &&
                o.Seismic() == c.Seismic())
                return c.Caption() + " (" + c.Term() + ")";
        }
        return c.Caption();
    }

    TPDFTable External(bool seismic, const char* title) const {
        std::vector<TCells> rows;
        for (const auto* r : FResults) {
            const TCriteria& c = *CriteriaOf(*r);
            if (c.Category() != "External" || r->Seismic() != seismic) continue;
            rows.push_back({LabelOf(c, "External"), ResultText(*r)});
        }
        TPDFTable table(2, true);
        table.GetColumn(0).Assign(title, 1.0, TAlignment::taLeftJustify);
        table.GetColumn(1).Assign("", 1.25, TAlignment::taRightJustify);
        for (const TCells& row : rows) table.AddRow(row);
        return table;
    }

    // One table of a pass by layer (reinforced) or course (conventional):
    // a column for each check of the pass with a value on some row, in
    // alphabetical order, each value at the foot of its column's cells.
    // False, and no table, when no value lands.
    bool Pivot(TPDFTable& tbl, const std::string& firstTitle, bool layers, bool seismic, const char* category,
               bool exactLayer, const char* reinTitle) const {
        TWallPanel& panel = FPanel;
        const int rows = layers ? static_cast<int>(panel.Layers().size()) : panel.TotalCourses();
        // The row a result lands on; 0 for every row, -1 for none.
        auto rowOf = [&](const TAnalysisResult& r) {
            if (CriteriaOf(r)->Category() != category || r.Seismic() != seismic) return -1;
            const int at = layers ? r.LayerNumber() : r.CourseNumber();
            if (at >= 1 && at <= rows) return at;
            return !exactLayer && at == 0 && rows > 0 ? 0 : -1;
        };
        std::set<std::string> labels;
        for (const auto* r : FResults)
            if (rowOf(*r) >= 0) labels.insert(LabelOf(*CriteriaOf(*r), category));
        if (labels.empty()) return false;
        const std::vector<std::string> columns(labels.begin(), labels.end());

        const int lead = layers ? 4 : 2;
        ResetTable(tbl, lead + static_cast<int>(columns.size()), true);
        tbl.GetColumn(0).Assign(firstTitle, 0.5, TAlignment::taLeftJustify);
        tbl.GetColumn(1).Assign("Elevation", layers ? 0.5 : 1.0, TAlignment::taRightJustify);
        if (layers) {
            tbl.GetColumn(2).Assign(reinTitle, 0.5, TAlignment::taLeftJustify, 0.25);
            tbl.GetColumn(3).Assign("Length", 0.5, TAlignment::taRightJustify);
        }
        for (std::size_t d = 0; d < columns.size(); ++d)
            tbl.GetColumn(lead + static_cast<int>(d)).Assign(ByWord(columns[d]), 0.75, TAlignment::taRightJustify);
        for (int n = 1; n <= rows; ++n) {
            TCells row;
            if (layers) {
                TLayer& layer = *panel.Layers()[static_cast<std::size_t>(n - 1)];
                const TWallReinforcement* wr = layer.WallReinforcement();
                row = {std::to_string(n), Num(mcmeter, panel.Bottom() + layer.Elevation()), wr ? wr->Code() : "",
                       Num(mcmeter, layer.Width())};
            } else {
                row = {std::to_string(n), Num(mcmeter, panel.Bottom() + panel.ElevationAt(n))};
            }
            tbl.AddRow(row);
            for (const auto* r : FResults) {
                const int at = rowOf(*r);
                if (at != n && at != 0) continue;
                const auto it = std::find(columns.begin(), columns.end(), LabelOf(*CriteriaOf(*r), category));
                auto& values = tbl.GetColumn(lead + static_cast<int>(it - columns.begin())).Values;
                if (values.size() < static_cast<std::size_t>(n) - 1) values.resize(static_cast<std::size_t>(n) - 1);
                values.push_back(ResultText(*r));
            }
        }
        // Every value column as long as the rows, so Render reads no hole.
        for (int col = lead; col < tbl.ColumnCount(); ++col) {
            auto& values = tbl.GetColumn(col).Values;
            if (values.size() < static_cast<std::size_t>(rows)) values.resize(static_cast<std::size_t>(rows));
        }
        return true;
    }

private:
    TWallPanel& FPanel;
    std::vector<const TAnalysisResult*> FResults;
};

// External: static at x 0.25, seismic beside it at x 3.25, from one y; the
// pair moves whole to a new page rather than breaking.
void WriteExternalResults(IReportContext& rep, const TPanelResults& results) {
    std::vector<std::pair<TPDFTable, double>> pair;
    if (TPDFTable t = results.External(false, "External Static"); t.GetColumn(0).Values.size() > 0)
        pair.push_back({t, 0.25});
    if (SeismicDesign(rep))
        if (TPDFTable t = results.External(true, "External Seismic"); t.GetColumn(0).Values.size() > 0)
            pair.push_back({t, 3.25});
    rep.SetStyle(0);
    double tallest = 0;
    for (auto& [t, x] : pair) tallest = std::max(tallest, t.Height(rep.Pdf()));
    if (tallest > rep.PHeight() - rep.Line() && tallest <= rep.PHeight()) rep.StartPage();
    const double top = rep.Line();
    for (auto& [t, x] : pair) rep.SetLine(std::max(rep.Line(), t.Render(rep.Pdf(), x, top) + 0.125));
}

// The internal (and, reinforced, the facing) checks by layer or course,
// static then seismic. A table is printed only with a value in it.
void WriteInternalResults(IReportContext& rep, const TPanelResults& results, EAnalysisType at) {
    const bool seismic = SeismicDesign(rep);
    TPDFTable& tbl = rep.Table();
    auto table = [&](const char* title, bool layers, bool seismicPass, const char* category, bool exactLayer,
                     const char* reinTitle) {
        if (seismicPass && !seismic) return;
        if (results.Pivot(tbl, title, layers, seismicPass, category, exactLayer, reinTitle))
            rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.125);
    };
    if (at == atReinforced) {
        table("Internal Static|Layer", true, false, "Internal", false, "Rein");
        table("Internal Seismic|Layer", true, true, "Internal", false, "Rein");
        table("Facing Static|Layer", true, false, "Local", true, "Rein.");
        table("Facing Seismic|Layer", true, true, "Local", true, "Rein.");
    } else if (at == atConventional) {
        table("Internal Static|Course", false, false, "Internal", false, "");
        table("Internal Seismic|Course", false, true, "Internal", false, "");
    }
}

// The ten lowest circles of internal compound stability, static and
// seismic.
void WriteStabilityResults(IReportContext& rep, TWallPanel& panel) {
    TPDFTable& tbl = rep.Table();
    panel.StabilityResults().Sort(TStabilityByLowestComparer());
    auto circles = [&](bool seismic) {
        tbl.ClearData();
        int n = 0;
        for (const auto& s : panel.StabilityResults()) {
            const TCriteria* c = s->WallCriteria() ? s->WallCriteria()->Criteria().get() : nullptr;
            if ((c && c->Seismic()) != seismic) continue;
            if (++n > 10) break;
            tbl.AddRow(StabilityRow(*s));
        }
    };
    ResetTable(tbl, 5, true);
    tbl.GetColumn(0).Assign("Radius Point", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(1).Assign("Entry Point", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(2).Assign("Exit Point", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("Result", 1.0, TAlignment::taRightJustify);
    tbl.GetColumn(4).Assign("Status", 1.0, TAlignment::taCenter);
    // Each list under its heading only with a circle in it; the seismic
    // one only for a wall with seismic loading.
    const double h = rep.Pdf().TextHeight();
    circles(false);
    const bool statics = !tbl.GetColumn(0).Values.empty();
    if (statics) {
        rep.AdvanceLine(1);
        // Both headings go with the table's titles and first row.
        KeepWithTable(rep, 2 * h);
        rep.WriteText("Internal Compound Stability", 3, 0, rep.Line());
        rep.AdvanceLine(1);
        rep.WriteText("10 Lowest Static", 3, 0.25, rep.Line());
        rep.AdvanceLine(1);
        tbl.SetContinuation("10 Lowest Static", 0.25, rep.StyleFont(3));
        rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    }
    if (!SeismicDesign(rep)) return;
    tbl.SetShowTitles(!statics);
    circles(true);
    if (tbl.GetColumn(0).Values.empty()) return;
    if (!statics) rep.AdvanceLine(1);
    KeepWithTable(rep, (statics ? 1 : 2) * h);
    if (!statics) {
        rep.WriteText("Internal Compound Stability", 3, 0, rep.Line());
        rep.AdvanceLine(1);
    }
    rep.WriteText("10 Lowest Seismic", 3, 0.25, rep.Line());
    rep.AdvanceLine(1);
    tbl.SetContinuation("10 Lowest Seismic", 0.25, rep.StyleFont(3));
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
}

} // namespace

EAnalysisType SummaryAnalysisType(const TWallPanel& panel) {
    if (panel.UseConcreteRein()) return atQuarrimesh;
    return panel.Layers().empty() ? atConventional : atReinforced;
}

void WritePanelSummary(IReportContext& rep, TWallPanel& panel, int number) {
    const TStandard* standard = rep.Project().Standard();
    const bool as4678 = standard && standard->Code() == "AS4678";
    const EAnalysisType at = SummaryAnalysisType(panel);

    const double drawingHeight = CrossSectionOnPage(rep, panel);
    WritePanelKeys(rep, panel, number, as4678);
    WritePanelDetails(rep, panel, drawingHeight);
    WriteStandardFactors(rep, &panel, at);
    if (!panel.Layers().empty()) WriteReinforcementTable(rep, &panel);

    // The label goes with the first table under it (a title and a row).
    rep.SetStyle(0);
    if (3 * rep.Pdf().TextHeight() + 0.01 > rep.PHeight() - rep.Line()) rep.StartPage();
    rep.WriteText("Analysis Results", 3, 0, rep.Line());
    rep.AdvanceLine(1);
    const TPanelResults results(panel, at);
    WriteExternalResults(rep, results);
    WriteInternalResults(rep, results, at);
    std::vector<const TAnalysisResult*> checks;
    for (const auto& r : panel.AnalysisResults()) checks.push_back(r.get());
    WriteNoValueNotes(rep, checks, 0.25);
    if (rep.IncludeICS() && !panel.StabilityResults().empty()) WriteStabilityResults(rep, panel);

    if (as4678) {
        rep.AdvanceLine(2);
        rep.WriteText(std::string("NOTE A:  Equations were utilized from document RW0") +
                          (panel.Layers().empty() ? "3" : "2") +
                          " by Concrete Masonry Association of Australia (CMAA).",
                      3, 0.25, rep.Line());
    }
}

} // namespace kelto::report
