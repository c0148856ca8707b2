/*
 * Writes the design tables shared by the design inputs and the per-panel summary: the minimums,
 * the load, resistance and design factors, the reinforcement products and the soils. Every table
 * is built in the one TPDFTable from rep.Table(), which is reset or cleared before each use. Each
 * table is rendered at rep.Line(), and the line Render returns, plus a gap, becomes the new
 * rep.Line(). Criteria rows come from the wall's list through ForEachCriterion and are filtered by
 * criteria type, seismic flag and analysis type. The standard's code chooses the product layouts,
 * and headings wait in TPending entries until a table with rows is written under them.
 */
#include "report/sections/design_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/checks_made.h"
#include "domain/catalogue/standard.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "report/sections/report_context.h"
#include "report/sections/section_support.h"

namespace kelto::report {

namespace {

using TCells = std::vector<std::string>;

// With no standard the code is empty, so every comparison with a standard's code below fails:
// ProductRows gives no rows and the soil table keeps its six common columns unless the AS 4678
// engine is in use.
std::string StandardCode(IReportContext& rep) {
    const TStandard* standard = rep.Project().Standard();
    return standard ? standard->Code() : std::string();
}

// The wall's criteria rows in list order with their standard criterion.
template <typename F>
void ForEachCriterion(IReportContext& rep, F&& f) {
    // Rows with a null entry or without a standard criterion are skipped, so f only ever receives
    // two valid references.
    for (const auto& wc : rep.Wall().WallCriterias())
        if (wc && wc->Criteria()) f(*wc, *wc->Criteria());
}

// A heading waiting for the first table under it: a heading is written
// only above a table.
struct TPending {
    std::string text;
    // style and x are passed unchanged to WriteText when the heading is finally written; the block
    // title uses style 3 at x 0, and "Seismic" uses style 3 at x 0.125.
    int style;
    double x;
};

// One pass of the minimums: the groups fill from the top on their own, and
// a group without a row has no columns (its title and "Value" would stand
// over nothing). The pending headings go first, with the pass's own
// heading, above its table; a pass without a row writes nothing.
bool WriteMinimumsPass(IReportContext& rep, const TWallPanel* panel, bool seismic, EAnalysisType type,
                       const char* heading, std::vector<TPending>& pending) {
    // kCategories is matched against c.Category(), and kTitles holds the column title for the same
    // index, so "Local" criteria appear under "Facing".
    constexpr std::array<const char*, 3> kCategories{"External", "Internal", "Local"};
    constexpr std::array<const char*, 3> kTitles{"External", "Internal", "Facing"};
    std::array<std::vector<TCells>, 3> all;
    const std::string code = StandardCode(rep);
    ForEachCriterion(rep, [&](const TWallCriteria& wc, const TCriteria& c) {
        // Only analysis minimums of this pass's seismic flag and analysis type count; factor and
        // design criteria are written by WriteStandardFactors.
        if (c.CriteriaType() != ctAnalysis || c.Seismic() != seismic || c.AnalysisType() != type) return;
        // A minimum of a check no analysis of this wall (or panel) makes
        // would read as one the design meets.
        if (!(panel ? MakesCheck(code, c, *panel) : MakesCheck(code, c, rep.Wall()))) return;
        // A category other than the three is dropped silently rather than given a group.
        const auto g = std::find(kCategories.begin(), kCategories.end(), c.Category());
        if (g != kCategories.end())
            all[static_cast<std::size_t>(g - kCategories.begin())].push_back(
                {c.Term(), c.Caption(), Num(wc.TestValue())});
    });
    std::vector<const char*> titles;
    std::vector<std::vector<TCells>> groups;
    // Non-empty groups are compacted while keeping the External, Internal, Facing order. The rest
    // of the function indexes titles and groups with the same g.
    for (std::size_t g = 0; g < all.size(); ++g)
        if (!all[g].empty()) {
            titles.push_back(kTitles[g]);
            groups.push_back(std::move(all[g]));
        }
    if (groups.empty()) return false;
    const std::size_t n = groups.size();

    // Each term and value column is as wide as its longest text; the
    // description columns share what is left of the body and wrap their
    // text onto rows of their own, so nothing runs into the next column.
    TPdfDoc& pdf = rep.Pdf();
    constexpr double x = 0.25;
    constexpr double lead = 0.15;
    std::vector<double> termW(n), valueW(n), descW(n);
    // The fixed part is a lead before every group but the first plus a gap after each of the 3n
    // columns. For n = 3 that is 2 × 0.15 = 0.3 plus nine ColumnGap, before the term and value
    // widths are added at 118.
    double fixed = static_cast<double>(n - 1) * lead + static_cast<double>(3 * n) * TPDFTable::ColumnGap;
    for (std::size_t g = 0; g < n; ++g) {
        // Titles and "Value" are measured in the heading style 4 and the cells in body style 0,
        // because the widths depend on the style set before TextWidth.
        rep.SetStyle(4);
        termW[g] = pdf.TextWidth(titles[g]);
        valueW[g] = pdf.TextWidth("Value");
        rep.SetStyle(0);
        for (const TCells& c : groups[g]) {
            termW[g] = std::max(termW[g], pdf.TextWidth(c[0]));
            descW[g] = std::max(descW[g], pdf.TextWidth(c[1]));
            valueW[g] = std::max(valueW[g], pdf.TextWidth(c[2]));
        }
        fixed += termW[g] + valueW[g];
    }
    // room can be negative when the term and value columns alone overrun the page. left is then
    // clamped to 0, so every description gets width 0.
    const double room = rep.PWidth() - x - fixed;
    double wanted = 0;
    for (const double w : descW) wanted += w;
    if (wanted > room) {
        // Narrow the widest descriptions first: a column keeps its own
        // width while that is below an even share of what is left.
        std::vector<std::size_t> order(n);
        for (std::size_t g = 0; g < n; ++g) order[g] = g;
        // The sort is ascending so the narrowest descriptions claim their share first and pass
        // what they leave to the wider ones. With room 4 and widths {3, 1.5}, the 1.5 column keeps
        // 1.5 (share 2), leaving 2.5. The 3 column then gets min(3, 2.5) = 2.5.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return descW[a] < descW[b]; });
        double left = std::max(room, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t g = order[i];
            const double share = left / static_cast<double>(n - i);
            descW[g] = std::min(descW[g], share);
            left -= descW[g];
        }
    }

    TPDFTable& tbl = rep.Table();
    // Three columns per group: term, description and value, with group g at columns 3g to 3g+2.
    ResetTable(tbl, 3 * static_cast<int>(n), true);
    for (std::size_t g = 0; g < n; ++g) {
        const int c = 3 * static_cast<int>(g);
        // The group title stands over the term column, and the 0.15 lead opens a space before each
        // group but the first.
        tbl.GetColumn(c).Assign(titles[g], termW[g], TAlignment::taLeftJustify, g == 0 ? 0 : lead);
        // The description column has no title, so the header row reads title, blank, "Value" for
        // each group.
        tbl.GetColumn(c + 1).Assign("", descW[g], TAlignment::taLeftJustify);
        tbl.GetColumn(c + 2).Assign("Value", valueW[g], TAlignment::taRightJustify);
    }
    // Wrapped descriptions: the term and value on the first line only.
    std::vector<std::vector<TCells>> lines(n);
    rep.SetStyle(0);
    for (std::size_t g = 0; g < n; ++g)
        for (const TCells& c : groups[g]) {
            // WrapText must be called with style 0 set (148), the same style used to measure
            // descW, or the wrapped lines could exceed the column.
            const std::vector<std::string> wrapped = WrapText(pdf, c[1], descW[g]);
            for (std::size_t i = 0; i < wrapped.size(); ++i)
                lines[g].push_back(i == 0 ? TCells{c[0], wrapped[i], c[2]} : TCells{"", wrapped[i], ""});
        }
    std::size_t rows = 0;
    // The table is as tall as the group with the most wrapped lines; a shorter group is padded at
    // 160 with three empty cells so later groups stay in their columns.
    for (const auto& g : lines) rows = std::max(rows, g.size());
    for (std::size_t r = 0; r < rows; ++r) {
        TCells row;
        for (const auto& g : lines) {
            const TCells cells = r < g.size() ? g[r] : TCells(3);
            row.insert(row.end(), cells.begin(), cells.end());
        }
        tbl.AddRow(row);
    }
    // The space kept covers each pending heading plus this pass's own heading, so none of them is
    // left alone at a page's foot.
    KeepWithTable(rep, static_cast<double>(pending.size() + 1) * pdf.TextHeight());
    for (const TPending& p : pending) {
        rep.WriteText(p.text, p.style, p.x, rep.Line());
        rep.AdvanceLine(1);
    }
    // After the first pass that writes, the block title (and "Seismic") are gone, so later passes
    // write only their own heading.
    pending.clear();
    rep.WriteText(heading, 4, x, rep.Line());
    rep.AdvanceLine(1);
    rep.SetLine(tbl.Render(pdf, x, rep.Line()) + 0.125);
    return true;
}

// Fixed widths of 0.75, 3.0 and 1.0 are used here, unlike the measured widths of the minimums.
void SetFactorColumns(TPDFTable& tbl) {
    ResetTable(tbl, 3, true);
    tbl.GetColumn(0).Assign("Term", 0.75, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Description", 3.0, TAlignment::taLeftJustify);
    tbl.GetColumn(2).Assign("Value", 1.0, TAlignment::taRightJustify);
}

void AddFactorRow(TPDFTable& tbl, const TWallCriteria& wc, const TCriteria& c) {
    tbl.AddRow({c.Term(), c.Caption(), Num(wc.TestValue())});
}

// Label and value pairs, five to a row.
struct TPair {
    std::string label;
    std::string value;
};

// Each inner vector becomes one table row, with label and value cells alternating; a row of fewer
// pairs simply has fewer cells.
void AddPairRows(TPDFTable& tbl, const std::vector<std::vector<TPair>>& rows) {
    for (const auto& pairs : rows) {
        TCells cells;
        for (const auto& p : pairs) {
            cells.push_back(p.label);
            cells.push_back(p.value);
        }
        tbl.AddRow(cells);
    }
}

// Each recognised standard has its own terms and layout; any other code returns no rows, so the
// product's line is still written above an empty table. Tult, LTDS and Tlot are formatted with the
// mcper measure, and the factors as plain numbers.
std::vector<std::vector<TPair>> ProductRows(const std::string& code, const TWallReinforcement& wr, double ltds) {
    auto per = [](double v) { return Num(mcper, v); };
    auto f = [](double v) { return Num(v); };
    if (code == "NCMA3")
        return {{{"Tult", per(wr.Tult())}, {"RFcr", f(wr.Creep())}, {"RFd", f(wr.Durability())}, {"LTDS", per(ltds)}},
                {{"RFid", f(wr.InstallDamage())}, {"Cds", f(wr.SlidingCoeff())}, {"Ci", f(wr.PulloutCoeff())}}};
    if (code == "AASHTO")
        return {{{"Tult", per(wr.Tult())},
                 {"RFcr", f(wr.Creep())},
                 {"RFid", f(wr.InstallDamage())},
                 {"LTDS", per(ltds)},
                 {"Tlot", per(wr.aaTlot())}},
                {{"RFd", f(wr.Durability())}, {"Cds", f(wr.SlidingCoeff())}, {"Ci", f(wr.PulloutCoeff())}},
                {{"TLot Reduct.", f(wr.aaTlotReduction())},
                 {"α Correction", f(wr.aaAlphaCorrection())},
                 {"Creep Reduct.", f(wr.aaCreepReduction())}}};
    if (code == "BS8006")
        return {{{"Tult", per(wr.Tult())},
                 {"RFcr", f(wr.Creep())},
                 {"RFch", f(wr.InstallDamage())},
                 {"RFd", f(wr.Durability())},
                 {"LTDS", per(ltds)}},
                {{"RFid", f(wr.InstallDamage())},
                 {"Cds", f(wr.SlidingCoeff())},
                 {"Ci", f(wr.PulloutCoeff())},
                 {"RFw", f(wr.bsRFw())},
                 {"fs", f(wr.bsfs())}}};
    if (code == "AS4678")
        return {{{"Tult", per(wr.Tult())},
                 {"LTDS", per(ltds)},
                 {"φri", f(wr.InstallDamage())},
                 {"kslide", f(wr.SlidingCoeff())},
                 {"kpull", f(wr.PulloutCoeff())}},
                {{"φup", f(wr.auphiup())},
                 {"φrc", f(wr.auphirc())},
                 {"φue", f(wr.auphiue())},
                 {"φrt", f(wr.auphirt())},
                 {"φrs", f(wr.auphirs())}},
                {{"φrst", f(wr.auphirst())},
                 {"φud", f(wr.auphiud())},
                 {"φslide", f(wr.auphislide())},
                 {"φupull1/2", f(wr.auphiupull1()) + "/" + f(wr.auphiupull2())},
                 {"φuconn", f(wr.auphiuconn())}}};
    return {};
}

// Used only in the text of the soil class exception.
const char* const kClassRange = "0 to 3";

} // namespace

// Writes up to three blocks in order: the minimums, then "Load and Resistance Factors", then, for
// the wall only, "Design Factors". Each is written only when it has rows.
void WriteStandardFactors(IReportContext& rep, const TWallPanel* panel, EAnalysisType at) {
    const std::string code = StandardCode(rep);
    const TWall& wall = rep.Wall();
    // The block's title and the "Seismic" line stand only above a table (a
    // Quarrimesh panel has no minimums).
    std::vector<TPending> pending{
        {code == "NCMA3" ? "Minimum Factors of Safety" : "Minimum Capacity Demand Ratios", 3, 0}};
    // With a panel, only the pass of its analysis type runs. Without one, both the conventional
    // and the reinforced passes run.
    if (!panel || at == atConventional) WriteMinimumsPass(rep, panel, false, atConventional, "Conventional", pending);
    if (!panel || at == atReinforced) WriteMinimumsPass(rep, panel, false, atReinforced, "Reinforced", pending);
    // "Seismic" is only queued, so it appears only if a seismic pass has rows. If no static pass
    // wrote anything, the block title is still pending and goes out above it.
    if (!panel && SeismicDesign(rep)) {
        pending.push_back({"Seismic", 3, 0.125});
        WriteMinimumsPass(rep, nullptr, true, atConventional, "Conventional", pending);
        WriteMinimumsPass(rep, nullptr, true, atReinforced, "Reinforced", pending);
    }

    TPDFTable& tbl = rep.Table();
    SetFactorColumns(tbl);
    bool any = false;
    // Seismic factors are listed either in a seismic design or when the wall's AusSeismicCategory
    // is 1, even without seismic minimums.
    const bool seismicFactors = SeismicDesign(rep) || wall.AusSeismicCategory() == 1;
    // Static factors come first, then seismic ones; the break skips the seismic pass when neither
    // condition holds.
    for (const bool seismic : {false, true}) {
        if (seismic && !seismicFactors) break;
        ForEachCriterion(rep, [&](const TWallCriteria& wc, const TCriteria& c) {
            if (c.CriteriaType() != ctFactor || c.Seismic() != seismic) return;
            // Terms beginning with "phi" are left out of this table.
            if (std::string_view(c.Term()).substr(0, 3) == "phi") return;
            // For a panel, a factor of another analysis type is left out, but atCommon factors are
            // kept.
            if (panel && c.AnalysisType() != at && c.AnalysisType() != atCommon) return;
            AddFactorRow(tbl, wc, c);
            any = true;
        });
    }
    if (any) {
        // One text line is kept with the table for its title.
        KeepWithTable(rep, rep.Pdf().TextHeight());
        rep.WriteText("Load and Resistance Factors", 3, 0, rep.Line());
        rep.AdvanceLine(1);
        rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.125);
    }
    if (panel) return;

    // The same table is reset so the design factors start with fresh columns and no rows.
    SetFactorColumns(tbl);
    any = false;
    // Unlike the load and resistance factors, design factors of both seismic flags are listed
    // without any seismic condition.
    for (const bool seismic : {false, true})
        ForEachCriterion(rep, [&](const TWallCriteria& wc, const TCriteria& c) {
            if (c.CriteriaType() != ctDesign || c.Seismic() != seismic) return;
            AddFactorRow(tbl, wc, c);
            any = true;
        });
    if (any) {
        KeepWithTable(rep, rep.Pdf().TextHeight());
        rep.WriteText("Design Factors", 3, 0, rep.Line());
        rep.AdvanceLine(1);
        // The gap below the design factors is 0.25, twice that of the other tables, ending the
        // block.
        rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.25);
    }
}

// Each product gets two tables: its standard's properties, then its connection properties.
void WriteReinforcementTable(IReportContext& rep, const TWallPanel* panel) {
    std::vector<const TWallReinforcement*> products;
    if (panel) {
        // The same product on several layers is listed once, at its first layer. Layers without a
        // product are skipped.
        for (const auto& layer : panel->Layers()) {
            const TWallReinforcement* wr = layer->WallReinforcement();
            if (wr && std::find(products.begin(), products.end(), wr) == products.end()) products.push_back(wr);
        }
    } else {
        for (const auto& wr : rep.Wall().WallReinforcements()) products.push_back(wr.get());
    }
    const std::string code = StandardCode(rep);
    TAnalysisEngine& engine = rep.Engine();
    // BS 8006 slides the wall on the last product marked for its base.
    const TWallReinforcement* baseGrid = nullptr;
    // Every wall product is scanned, not only the panel's, so a panel table marks the base grid
    // only if the panel uses that product.
    if (code == "BS8006")
        for (const auto& wr : rep.Wall().WallReinforcements())
            if (wr->bsUseAtBase()) baseGrid = wr.get();

    TPDFTable& tbl = rep.Table();
    // Ten columns hold five label and value pairs 0.5 wide each, with a 0.25 lead before every
    // pair but the first.
    ResetTable(tbl, 10, true);
    for (int p = 0; p < 5; ++p) {
        tbl.GetColumn(2 * p).Assign("", 0.5, TAlignment::taLeftJustify, p == 0 ? 0 : 0.25);
        tbl.GetColumn(2 * p + 1).Assign("", 0.5, TAlignment::taRightJustify);
    }
    rep.SetStyle(0);
    const double h = rep.Pdf().TextHeight();
    // With no products, the label is still written, with nothing under it.
    if (products.empty()) {
        rep.WriteText("Reinforcements", 3, 0, rep.Line());
        rep.AdvanceLine(1);
    }
    bool first = true;
    for (const TWallReinforcement* wr : products) {
        tbl.ClearData();
        // The LTDS shown is the one rep.Engine() calculates for the product, not a stored value.
        AddPairRows(tbl, ProductRows(code, *wr, engine.CalculateLTDS(*wr, true)));
        // The product's line (and the block's label above the first) goes
        // to the next page with its table, never alone at a page's foot.
        KeepWithTable(rep, (first ? 2 : 1) * h);
        if (first) {
            rep.WriteText("Reinforcements", 3, 0, rep.Line());
            rep.AdvanceLine(1);
            first = false;
        }
        // The product's name and its supplier share one line, at x 0.25 and x 3, before the line
        // advances.
        rep.WriteText(wr->Code() + " - " + wr->Name() + (wr == baseGrid ? " (base grid)" : ""), 4, 0.25, rep.Line());
        rep.WriteText("Supplier: " + wr->Supplier(), 4, 3, rep.Line());
        rep.AdvanceLine(1);
        rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.125);

        // The ten columns set above are reused; only the rows are cleared for the connection
        // properties.
        tbl.ClearData();
        AddPairRows(tbl, {{{"αcs1", Num(mcper, wr->MinConnectCapacity())},
                           {"IP-1", Num(mcper, wr->LoadIP1())},
                           {"αcs2", Num(mcper, wr->ConnectCapacity())},
                           {"IP-2", Num(mcper, wr->LoadIP2())},
                           {"αcs max", Num(mcper, wr->MaxConnectCapacity())}},
                          {{"au", Num(mcper, wr->ShearCapacity())},
                           {"λu", Num(mcdeg, wr->ShearAngle())},
                           {"Vu(max)", Num(mcper, wr->MaxShearCapacity())}}});
        KeepWithTable(rep, h);
        rep.WriteText("Connection Properties", 4, 0.25, rep.Line());
        rep.AdvanceLine(1);
        rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()) + 0.125);
    }
}

// This matches the column counts of WriteSoilTable: AS 4678 adds two columns and BS 8006 one.
bool SoilTableIsWide(IReportContext& rep) { return UsesAS4678Engine(rep) || StandardCode(rep) == "BS8006"; }

void WriteSoilTable(IReportContext& rep) {
    const TWall& wall = rep.Wall();
    const bool as4678 = UsesAS4678Engine(rep);
    // BS 8006 checks the infill's c' (sliding, tension) and, for short-term
    // bearing and sliding, the undrained cohesion of infill and foundation.
    const bool bs8006 = !as4678 && StandardCode(rep) == "BS8006";
    TPDFTable& tbl = rep.Table();
    // Eight columns for AS 4678, seven for BS 8006, six otherwise.
    ResetTable(tbl, as4678 ? 8 : bs8006 ? 7 : 6, true);
    tbl.GetColumn(0).Assign("Soil Zone", 0.75, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Soil Type", 0.5, TAlignment::taCenter);
    tbl.GetColumn(2).Assign("Friction|Angle φ", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(3).Assign("In Situ|Density γ|[" + MeasureUnitLabel(mcper3, false) + "]", 0.75,
                            TAlignment::taRightJustify);
    tbl.GetColumn(4).Assign("Friction|Factor μ", 0.75, TAlignment::taRightJustify);
    tbl.GetColumn(5).Assign("Cohesion Cf|[" + MeasureUnitLabel(mcper2, false) + "]", 0.75, TAlignment::taRightJustify);
    if (as4678) {
        tbl.GetColumn(6).Assign("Reduction|Factor", 0.75, TAlignment::taRightJustify);
        tbl.GetColumn(7).Assign("Factored|Angle φ", 0.75, TAlignment::taRightJustify);
    }
    if (bs8006)
        tbl.GetColumn(6).Assign("Undrained|Cohesion cu|[" + MeasureUnitLabel(mcper2, false) + "]", 0.75,
                                TAlignment::taRightJustify);
    // shows chooses which of the friction factor and cohesion cells print a value; a cell not
    // chosen prints "n/a".
    enum { kNone, kFactor, kFactorAndCohesion, kCohesion };
    auto row = [&](const char* zone, const TWallSoil* soil, int shows) {
        // A zone without a soil keeps its row, with nothing to print in it.
        if (!soil) {
            // A row with only its zone cell; the remaining columns are left empty.
            tbl.AddRow({zone});
            return;
        }
        const bool factor = shows == kFactor || shows == kFactorAndCohesion;
        const bool cohesion = shows == kFactorAndCohesion || shows == kCohesion;
        TCells cells{zone,
                     soil->Code(),
                     std::to_string(soil->FrictionAngle()) + "°",
                     Num(mcper3, soil->UnitWeight()),
                     factor ? Num(soil->FrictionFactor()) : "n/a",
                     cohesion ? Num(mcper2, soil->Cohesion()) : "n/a"};
        if (as4678) {
            const int cls = soil->AusClass();
            // The class is checked before PhiTan and FactoredAngle are looked up with it, so a bad
            // class stops the report with the wall and soil named.
            if (cls < 0 || cls > 3)
                throw TKeltoException("Soil class " + std::to_string(cls) + " of soil " + soil->Code() + " of wall " +
                                      wall.Title() + " is outside " + kClassRange);
            cells.push_back(Num(rep.PhiTan(cls)));
            cells.push_back(Num(rep.FactoredAngle(cls, soil->FrictionAngle())));
        }
        // The undrained cohesion follows the same cohesion choice as Cf, so the foundation shows
        // it and the retained and base rows print "n/a".
        if (bs8006) cells.push_back(cohesion ? Num(mcper2, soil->BSCohesion()) : "n/a");
        tbl.AddRow(cells);
    };
    // The infill's cohesion shows only under BS 8006; the foundation always shows both factor and
    // cohesion.
    row("Infill (i)", wall.ReinforcedWallSoil(), bs8006 ? kCohesion : kNone);
    row("Retained (r)", wall.RetainedWallSoil(), kNone);
    row("Foundation (f)", wall.FoundationWallSoil(), kFactorAndCohesion);
    row("Base (b)", wall.BaseWallSoil(), kFactor);
    // The drainage row appears only when the wall includes drainage, so the table has four or five
    // rows.
    if (wall.IncludeDrainage()) row("Drainage (d)", wall.DrainageWallSoil(), kFactor);
    rep.SetLine(tbl.Render(rep.Pdf(), 0.25, rep.Line()));
    if (bs8006) {
        // The switch on which the short-term rows of the checks rest.
        rep.SetStyle(0);
        rep.WriteText(std::string("Short-term (undrained) checks: ") +
                          (wall.BSShortterm() ? "included" : "not included"),
                      0, 0.25, rep.Line());
        rep.AdvanceLine(1);
    }
    rep.AdvanceLine(1);
}

} // namespace kelto::report
