// The calculation tables of an AASHTO reinforced panel of four layers under
// the real engine: in the static and the seismic pass, each layer has one
// row in every per-layer table, and its cells are the values the engine
// recorded for that layer in that pass.

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "analysis/base_glossary.h"
#include "domain/project/calc_detail.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"

namespace kelto::report {
namespace {

using test::TSampleReportWall;
using test::TSampleShape;
using Doc = RecordingPdfDoc;

// Body texts grouped into lines (same page and y), in reading order.
std::vector<std::vector<Doc::TextItem>> Lines(const Doc& doc) {
    std::vector<Doc::TextItem> items;
    for (const auto& t : doc.texts)
        if (t.band == PdfBand::Body) items.push_back(t);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.page != b.page) return a.page < b.page;
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x;
    });
    std::vector<std::vector<Doc::TextItem>> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || items[i].page != items[i - 1].page || items[i].y != items[i - 1].y) out.emplace_back();
        out.back().push_back(items[i]);
    }
    return out;
}

// Per layer, the cells after the layer and elevation columns of every row
// of the tables under heading within one pass, in table order; and how
// many rows each layer had in each table block.
struct TGroupRows {
    std::map<int, std::vector<std::string>> cells;
    std::map<int, int> rowsPerBlock;  // layer -> largest count in any block
    int blocks = 0;
};

TGroupRows RowsUnder(const std::vector<std::vector<Doc::TextItem>>& lines, std::size_t from, std::size_t to,
                     const std::string& heading) {
    TGroupRows out;
    static const std::regex head("(\\d+)/(\\d+)");
    std::size_t i = from;
    while (i < to && !(lines[i].size() == 1 && lines[i][0].text == heading)) ++i;
    if (i == to) return out;
    std::map<int, int> inBlock;
    bool inRows = false;
    for (++i; i < to; ++i) {
        const auto& l = lines[i];
        std::smatch m;
        const bool row = !l.empty() && std::regex_match(l[0].text, m, head);
        if (!row) {
            // A title line after rows starts the next block; a lone bold
            // navy line is the next group's heading.
            if (l.size() == 1 && l[0].font.color == PdfNavy) break;
            if (inRows) {
                for (const auto& [layer, n] : inBlock) out.rowsPerBlock[layer] = std::max(out.rowsPerBlock[layer], n);
                inBlock.clear();
                inRows = false;
            }
            continue;
        }
        if (!inRows) ++out.blocks;
        inRows = true;
        const int layer = std::stoi(m[1]);
        ++inBlock[layer];
        for (std::size_t c = 2; c < l.size(); ++c) out.cells[layer].push_back(l[c].text);
    }
    for (const auto& [layer, n] : inBlock) out.rowsPerBlock[layer] = std::max(out.rowsPerBlock[layer], n);
    return out;
}

class CalculationRowsTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(CalculationRowsTest, AashtoStaticAndSeismicTablesListEveryLayerOnceWithItsOwnValue) {
    TSampleShape shape;
    shape.Code = "AASHTO";
    shape.Panels = 2;
    shape.Layers = 4;
    shape.FirstCourses = 14;
    TSampleReportWall sample(shape);
    TWallPanel& panel = sample.Panel(2);
    ASSERT_EQ(panel.Layers().size(), 4u);

    TPDFReport rep(sample.Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
    rep.SetReportOptions({rsDetailedCalcs, rsSeismicCalcs});
    rep.Execute(*sample.Wall, TempHome.Root() + "/calc.pdf", {2});
    const Doc& doc = static_cast<Doc&>(rep.Pdf());
    TBaseGlossary* g = rep.FGlossary;
    ASSERT_NE(g, nullptr);

    const auto lines = Lines(doc);
    std::size_t seismicAt = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() == 1 && lines[i][0].text == "Seismic Calculations") seismicAt = i;
    ASSERT_GT(seismicAt, 0u);

    struct TGroup {
        const char* heading;
        EEquationGroup group;
    };
    const TGroup groups[] = {{"Tensile Overstress", esTensile}, {"Pullout", esPullout},
                             {"Connection Strength", esConnection}};
    for (const bool seismic : {false, true}) {
        for (const TGroup& grp : groups) {
            SCOPED_TRACE(std::string(seismic ? "seismic " : "static ") + grp.heading);
            // Expected: per layer, the engine's line of each equation of the
            // group in this pass, in equation order.
            EqNumSet set = g->EqGroupSet(grp.group) & g->EqGroupSet(esReinforcedSet);
            set &= seismic ? g->EqGroupSet(esSeismicSet) : ~g->EqGroupSet(esSeismicSet);
            std::map<int, std::vector<std::string>> want;
            for (int eq = 1; eq <= 255; ++eq) {
                if (!set.test(static_cast<std::size_t>(eq))) continue;
                g->Crack(eq);
                const mcEnum kind = g->TermMsr;
                for (int layer = 1; layer <= 4; ++layer)
                    for (const auto& d : panel.CalcDetails())
                        if (d->EqNumber() == eq && d->LayerNumber() == layer && d->Seismic() == seismic) {
                            want[layer].push_back(FormatMeasure(kind, 2, true, d->Value()));
                            break;
                        }
            }
            ASSERT_EQ(want.size(), 4u) << "the engine records every layer in this group";
            const TGroupRows got = seismic ? RowsUnder(lines, seismicAt, lines.size(), grp.heading)
                                           : RowsUnder(lines, 0, seismicAt, grp.heading);
            EXPECT_GE(got.blocks, 1);
            EXPECT_EQ(got.cells, want);
            for (int layer = 1; layer <= 4; ++layer) EXPECT_EQ(got.rowsPerBlock.at(layer), 1) << "layer " << layer;
        }
    }
}

}  // namespace
}  // namespace kelto::report
