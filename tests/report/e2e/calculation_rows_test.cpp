// The calculation tables of walls under the real engines: every line an
// engine records is printed once, and a check of the panel as a whole at a
// course keeps a row of its own.

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "analysis/base_glossary.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/wall_criteria.h"
#include "domain/support/check_value.h"
#include "domain/support/srw_const.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"

namespace kelto::report {
namespace calculation_rows_test {

using test::TSampleReportWall;
using test::TSampleShape;
using Doc = TRecordingPdfDoc;

// Body texts grouped into lines (same page and y), in reading order.
std::vector<std::vector<Doc::TTextItem>> Lines(const Doc& doc) {
    std::vector<Doc::TTextItem> items;
    for (const auto& t : doc.texts)
        if (t.band == TPdfBand::Body) items.push_back(t);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.page != b.page) return a.page < b.page;
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x;
    });
    std::vector<std::vector<Doc::TTextItem>> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || items[i].page != items[i - 1].page || items[i].y != items[i - 1].y) out.emplace_back();
        out.back().push_back(items[i]);
    }
    return out;
}

class CalculationRowsTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The calculation pages of the sample's panels 1 (no layers) and 2, with
    // the tables of checks where asked.
    const Doc& Write(TSampleReportWall& sample, bool checks = false) {
        Report = std::make_unique<TPDFReport>(
            sample.Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
        if (checks)
            Report->SetReportOptions({rsSafetyFactors, rsDetailedCalcs, rsSeismicCalcs});
        else
            Report->SetReportOptions({rsDetailedCalcs, rsSeismicCalcs});
        Report->Execute(*sample.Wall, TempHome.Root() + "/calc.pdf", {1, 2});
        return static_cast<Doc&>(Report->Pdf());
    }

    std::unique_ptr<TPDFReport> Report;
};

// The body lines of one panel's pages: from its "Panel n Details" heading to
// the next panel's.
std::vector<std::vector<Doc::TTextItem>> PanelLines(const Doc& doc, int panel) {
    const auto lines = Lines(doc);
    const std::string heading = "Panel " + std::to_string(panel) + " Details";
    const std::string next = "Panel " + std::to_string(panel + 1) + " Details";
    std::vector<std::vector<Doc::TTextItem>> out;
    bool in = false;
    for (const auto& l : lines) {
        if (l.size() == 1 && l[0].text == next) break;
        if (l.size() == 1 && l[0].text == heading) in = true;
        if (in) out.push_back(l);
    }
    return out;
}

// The rows of a group's table, as the texts of each line: from its heading
// to the next heading (a line of one navy text).
std::vector<std::vector<std::string>> GroupRows(const std::vector<std::vector<Doc::TTextItem>>& lines,
                                                const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    bool in = false;
    for (const auto& l : lines) {
        const bool head = l.size() == 1 && l[0].font.color == PdfNavy;
        if (head && in) break;
        if (head && l[0].text == heading) {
            in = true;
            continue;
        }
        if (!in) continue;
        rows.emplace_back();
        for (const auto& t : l) rows.back().push_back(t.text);
    }
    return rows;
}

// The rows that carry a symbol.
std::vector<std::vector<std::string>> RowsOf(const std::vector<std::vector<std::string>>& rows,
                                             const std::string& symbol) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows)
        if (std::find(r.begin(), r.end(), symbol) != r.end()) out.push_back(r);
    return out;
}

struct TCountCase {
    const char* name;
    const char* code;
    bool seismic;
};

class CalculationLinesTest : public CalculationRowsTest, public ::testing::WithParamInterface<TCountCase> {};

// Guards calculation lines printed in no table (a group the report skipped
// for the panel, or an equation the engine records in its seismic pass
// outside the seismic set) and lines printed twice: every line the engine
// recorded for the panel, in every pass that the report prints, is one
// value cell; the other number cells are the elevations of the course rows.
TEST_P(CalculationLinesTest, EveryRecordedLineIsPrintedOnce) {
    TSampleShape shape;
    shape.Code = GetParam().code;
    shape.Seismic = GetParam().seismic;
    shape.Panels = 2;
    shape.Layers = 4;
    shape.FirstCourses = 14;
    TSampleReportWall sample(shape);
    const Doc& doc = Write(sample);
    TBaseGlossary* g = Report->Glossary();
    ASSERT_NE(g, nullptr);
    static const std::regex number("-?[0-9][0-9,]*\\.[0-9]+|-?INF|NaN|no load|> 9,999");
    static const std::regex rowHead("-?[0-9]+(/-?[0-9]+)?");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("panel " + std::to_string(n));
        TWallPanel& panel = sample.Panel(n);
        std::multiset<std::string> printed;
        int rows = 0;
        bool calculations = false;
        for (const auto& l : PanelLines(doc, n))
            for (const auto& t : l) {
                calculations = calculations || t.text == "Static Calculations" || t.text == "Seismic Calculations";
                if (!calculations) continue;
                if (std::regex_match(t.text, number)) printed.insert(t.text);
                if (std::regex_match(t.text, rowHead)) ++rows;
            }
        // Each distinct line once in each table it belongs to: a quantity
        // recorded again alike for another check of the same group (each
        // sliding interface, say) is one line; for a check of another group
        // (a tension for pullout and for overstress) it is a line there too.
        std::set<std::tuple<int, int, int, bool, std::string, int>> lines;
        for (const auto& d : panel.CalcDetails()) {
            if (d->Seismic() && !shape.Seismic) continue;
            g->Crack(d->EqNumber());
            std::string value = FormatResultValue(g->TermMsr, 2, true, d->Value());
            // A line that is a failing check's ratio, at its place, reads
            // as the check does: cut at the hundredth (all are minimums).
            for (const auto& r : panel.AnalysisResults())
                if (!r->Pass() && g->TermMsr == mcnop && r->TestResult() == d->Value() &&
                    r->Seismic() == d->Seismic() && r->LayerNumber() == d->LayerNumber() &&
                    r->CourseNumber() == d->CourseNumber())
                    value = FormatMeasure(mcnop, 2, true, std::floor(d->Value() * 100 + 1e-9) / 100);
            EEquationGroup group = esEmpty;
            if (const TCriteria* c = d->Criteria().get()) group = g->TermInEqGroup(c->Category(), c->Term());
            if (!g->EqInSet(d->EqNumber(), group)) group = esEmpty;
            if (!lines.emplace(d->EqNumber(), d->LayerNumber(), d->CourseNumber(), d->Seismic(), value, group).second)
                continue;
            const auto it = printed.find(value);
            EXPECT_NE(it, printed.end()) << "equation " << d->EqNumber() << " layer " << d->LayerNumber() << " course "
                                         << d->CourseNumber() << (d->Seismic() ? " seismic " : " static ") << value;
            if (it != printed.end()) printed.erase(it);
        }
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(static_cast<int>(printed.size()), rows) << "number cells left beside the rows' elevations";
    }
}

INSTANTIATE_TEST_SUITE_P(Standards, CalculationLinesTest,
                         ::testing::Values(TCountCase{"Ncma", "NCMA3", true}, TCountCase{"Aashto", "AASHTO", true},
                                           TCountCase{"Bs8006", "BS8006", true}, TCountCase{"As4678", "AS4678", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the internal sliding table of an AASHTO wall dropped from the
// report: the check along the bottom layer is recorded for the panel as a
// whole at the bottom layer's course, and keeps a row "0/course" of its
// own, whose ratio is its resistance over its demand and is the check's
// result.
TEST_F(CalculationRowsTest, AashtoInternalSlidingHasItsRowAtTheBottomLayersCourse) {
    TSampleShape shape;
    shape.Code = "AASHTO";
    shape.Panels = 2;
    shape.Layers = 4;
    shape.FirstCourses = 14;
    TSampleReportWall sample(shape);
    const Doc& doc = Write(sample);
    TWallPanel& panel = sample.Panel(2);
    const int course = panel.Layers()[0]->Course();
    const auto lines = PanelLines(doc, 2);
    // The group's tables (one a block of four equations) up to the next
    // group's heading: their title texts and the cells of the row.
    std::vector<std::string> titles, row;
    bool in = false;
    for (const auto& l : lines) {
        if (l.size() == 1 && l[0].text == "Seismic Calculations") break;
        if (in && l.size() == 1 && l[0].font.color == PdfNavy) break;
        if (l.size() == 1 && l[0].text == "Internal Sliding") {
            in = true;
            continue;
        }
        if (!in) continue;
        for (const auto& t : l) titles.push_back(t.text);
        if (!l.empty() && l[0].text == "0/" + std::to_string(course))
            for (const auto& t : l) row.push_back(t.text);
    }
    ASSERT_FALSE(row.empty()) << "no row 0/" << course;
    const auto has = [&](const char* t) { return std::find(titles.begin(), titles.end(), t) != titles.end(); };
    for (const char* t : {"Pd(n)", "Rr(min)(n)", "CDRsl(n)"}) EXPECT_TRUE(has(t)) << t;
    double pd = 0, rr = 0, cdr = 0;
    for (const auto& d : panel.CalcDetails()) {
        if (d->Seismic() || d->LayerNumber() != 0 || d->CourseNumber() != course) continue;
        if (d->EqNumber() == 121) pd = d->Value();
        if (d->EqNumber() == 122) rr = d->Value();
        if (d->EqNumber() == 123) cdr = d->Value();
    }
    ASSERT_GT(pd, 0);
    EXPECT_NEAR(cdr, rr / pd, 1e-9);
    const auto shown = [](double v) { return FormatMeasure(mcper, 2, true, v); };
    for (const std::string& cell : {shown(pd), shown(rr), FormatMeasure(mcnop, 2, true, cdr)})
        EXPECT_NE(std::find(row.begin(), row.end(), cell), row.end()) << cell;
    // The row's ratio is the internal sliding check's result.
    bool checked = false;
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria* c = r->WallCriteria()->Criteria().get();
        if (c->Category() != "Internal" || c->Term() != "CDRsl" || r->Seismic()) continue;
        EXPECT_EQ(r->CourseNumber(), course);
        EXPECT_DOUBLE_EQ(r->TestResult(), cdr);
        checked = true;
    }
    EXPECT_TRUE(checked);
}

// A static BS 8006 wall of two panels, the second with four layers.
TSampleShape StaticBs8006Shape() {
    TSampleShape shape;
    shape.Code = "BS8006";
    shape.Seismic = false;
    shape.Panels = 2;
    shape.Layers = 4;
    shape.FirstCourses = 14;
    return shape;
}

// Guards the loads and resistances of BS 8006 base sliding printed once per
// sliding check (four times each, with nothing to tell the copies apart)
// and the bearing widths once per bearing check: with the base
// reinforcement and the short-term checks, a wall has four sliding
// interfaces, and each quantity is one line of its group's table.
TEST_F(CalculationRowsTest, Bs8006PrintsEachSlidingAndBearingQuantityOnce) {
    TSampleReportWall sample(StaticBs8006Shape());
    sample.Wall->SetBSShortterm(true);
    sample.Rein->SetbsUseAtBase(true);
    const Doc& doc = Write(sample);
    const auto lines = PanelLines(doc, 2);
    const auto group = [&](const std::string& heading) { return GroupRows(lines, heading); };
    const auto rowsOf = RowsOf;
    const auto sliding = group("Base Sliding");
    for (const char* symbol : {"PdA", "PdB", "PdC", "RvA", "RvB", "RvC", "Rr1A", "Rr1B", "Rr1C", "Rr2A", "Rr2B", "Rr2C",
                               "Rr3A", "Rr3B", "Rr3C", "Rr4A", "Rr4B", "Rr4C"})
        EXPECT_EQ(rowsOf(sliding, symbol).size(), 1u) << symbol;
    const auto bearing = group("Bearing Capacity");
    for (const char* symbol : {"LPA", "LPB"}) EXPECT_EQ(rowsOf(bearing, symbol).size(), 1u) << symbol;
    // The one line carries the value the engine recorded (68: PdA).
    const auto pd = rowsOf(sliding, "PdA");
    ASSERT_EQ(pd.size(), 1u);
    for (const auto& d : sample.Panel(2).CalcDetails()) {
        if (d->EqNumber() == 68 && !d->Seismic()) {
            const std::string value = FormatMeasure(mcper, 2, true, d->Value());
            EXPECT_NE(std::find(pd[0].begin(), pd[0].end(), value), pd[0].end()) << value;
        }
    }
}

// Guards crest toppling printed without what its moments are worked from:
// its lines carry the height of the units above the top layer (hto), the
// coefficient of their thrust (Kto) and the thrust (Pto = 0.5 Kto gamma_r
// hto^2), as the other checks' lines carry theirs, so the ratio can be
// checked from the report.
TEST_F(CalculationRowsTest, Bs8006CrestTopplingPrintsItsHeightCoefficientAndThrust) {
    TSampleReportWall sample(StaticBs8006Shape());
    const Doc& doc = Write(sample);
    const auto toppling = GroupRows(PanelLines(doc, 2), "Crest Toppling");
    std::map<int, double> value;
    for (const auto& d : sample.Panel(2).CalcDetails())
        if (!d->Seismic()) value.emplace(d->EqNumber(), d->Value());
    // Panel 2: 16 courses, 3.2 m; its top layer at course 10 (2.0 m): hto
    // 1.2 under the reinforced fill of 20.5 kN/m3.
    ASSERT_TRUE(value.count(161) && value.count(251) && value.count(162));
    EXPECT_NEAR(value[161], 1.2, 1e-9);
    EXPECT_NEAR(value[162], 0.5 * value[251] * 20.5 * 1.2 * 1.2, 1e-9);
    for (const auto& [symbol, eq, kind] : {std::tuple{"hto", 161, mcmeter}, {"Kto", 251, mcnop}, {"Pto", 162, mcper}}) {
        const auto rows = RowsOf(toppling, symbol);
        ASSERT_EQ(rows.size(), 1u) << symbol;
        const std::string shown = FormatMeasure(kind, 2, true, value[eq]);
        EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), shown), rows[0].end()) << symbol << " " << shown;
        const std::string unit = MeasureUnitLabel(kind, false);
        if (!unit.empty()) {
            EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), unit), rows[0].end()) << symbol;
        }
    }
}

// Guards the seismic checks of a BS 8006 wall past the limit of the
// Mononobe-Okabe thrust printed as "NaN" with no word: under an endless 20°
// slope shaken at A 0.72 (xi = atan 0.36 = 19.8°, past the retained soil's
// friction angle less xi) the gravity panel and the reinforced one print
// "no value" for each check built on the thrust, the reason under the
// tables, and no "NaN" anywhere.
TEST_F(CalculationRowsTest, Bs8006SeismicChecksPastTheSlopeLimitSayWhyAndPrintNoNaN) {
    TSampleShape shape = StaticBs8006Shape();
    shape.Seismic = true;
    TSampleReportWall sample(shape);
    sample.Wall->SetSeismicPeakAccel(0.72);
    sample.Wall->SetSeismicDeflectAmount(0.0);
    for (int n = 1; n <= 2; ++n) {
        sample.Panel(n).SetUpperSlopeAngle(20.0);
        sample.Panel(n).SetUpperSlopeCrest(0.0);
    }
    const Doc& doc = Write(sample, true);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("panel " + std::to_string(n));
        std::string text;
        int noValue = 0;
        for (const auto& l : PanelLines(doc, n))
            for (const auto& t : l) {
                text += t.text + " ";
                noValue += t.text == "no value";
                EXPECT_EQ(t.text.find("NaN"), std::string::npos) << t.text;
                EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
            }
        EXPECT_GT(noValue, 0);
        EXPECT_NE(
            text.find("no value: Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6) less the seismic angle "
                      "(\u03BE)"),
            std::string::npos);
    }
}

} // namespace calculation_rows_test
} // namespace kelto::report
