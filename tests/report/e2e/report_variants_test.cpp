// Whole reports of the sample wall in their other shapes, as real files:
// the summary-only runs, the AS 4678 variant and its refused inputs.

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "analysis/shown_status.h"
#include "domain/analysis_options.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_soil.h"
#include "domain/support/srw_const.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "tests/report/pdf/pdf_tools.h"

namespace kelto::report {
namespace report_variants_test {

using namespace kelto::report::testing;
using test::TSampleReportWall;
using test::TSampleShape;

std::string Squeezed(const std::string& s) { return std::regex_replace(s, std::regex("[ \t]+"), " "); }
bool Has(const std::string& text, const std::string& what) { return Squeezed(text).find(what) != std::string::npos; }
std::string FirstLine(const std::string& text) { return Squeezed(text.substr(0, text.find('\n'))); }

int PageCount(const std::string& path) {
    std::smatch m;
    const std::string info = RunTool("pdfinfo", {path}).out;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

class ReportVariantTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { ImperialUnits = false; }

    std::string Write(TSampleReportWall& sample, TReportOptions options, const std::vector<int>& panels) {
        const std::string path = TempHome.Root() + "/report.pdf";
        TPDFReport rep(sample.Manager.get(), {}, [] { return QDate(2024, 3, 5); });
        rep.SetReportOptions(options);
        rep.Execute(*sample.Wall, path, panels);
        return path;
    }
};

TEST_F(ReportVariantTest, PanelSummariesAloneGiveOnePageEachAndSkipPanelsTheWallLacks) {
    TSampleShape shape;
    shape.Panels = 4;
    TSampleReportWall sample(shape);
    std::string path = Write(sample, {rsPanelSummaryReport}, {2, 4});
    ASSERT_EQ(PageCount(path), 2);
    const char* const expected[] = {"#2 at Station 3.00", "#4 at Station 9.00"};
    for (int p = 1; p <= 2; ++p) {
        const std::string text = PdfText(path, p);
        EXPECT_TRUE(Has(FirstLine(text), "Wall: East Terrace")) << text;
        EXPECT_TRUE(Has(text, expected[p - 1])) << text;
        EXPECT_FALSE(Has(text, "Site: Quay Road"));
    }
    // Panel 6 of a four-panel wall writes nothing.
    path = Write(sample, {rsPanelSummaryReport}, {2, 6});
    EXPECT_EQ(PageCount(path), 1);
}

TEST_F(ReportVariantTest, MaterialsSummaryHeadsOnlyItsOwnPagesWithSummary) {
    TSampleReportWall sample;
    const std::string path = Write(sample, {rsProjectSummaryReport, rsPanelSummaryReport}, {1, 3});
    const int pages = PageCount(path);
    ASSERT_GE(pages, 2);
    int summaryPages = 0;
    for (int p = 1; p <= pages; ++p) {
        const std::string head = FirstLine(PdfText(path, p));
        const bool summary = Has(head, " Summary");
        if (summary) {
            EXPECT_EQ(p, summaryPages + 1) << "a Summary page after the panel summaries";
            ++summaryPages;
        } else {
            EXPECT_TRUE(Has(head, "Wall: East Terrace")) << head;
        }
    }
    EXPECT_TRUE(Has(PdfText(path, pages), "#3 at Station 6.00"));
}

TEST_F(ReportVariantTest, AS4678WallPrintsFactoredSoilsCapacityRatiosAndItsClassLines) {
    TSampleShape shape;
    shape.Code = "AS4678";
    shape.Panels = 2;
    TSampleReportWall sample(shape);
    sample.Wall->SetAusStructureClass(2);
    sample.Wall->SetAusSeismicCategory(1);
    sample.Wall->ReinforcedWallSoil()->SetAusClass(1);
    const std::string path = Write(sample, TReportOptions{(1u << ReportOptionCount) - 1}, {1, 2});
    ASSERT_TRUE(QpdfCheck(path));
    const std::string text = PdfText(path);

    // Reduction factor and factored angle atan(tan(phi) x factor) per class.
    auto factor = [&](int cls) {
        const auto wc = sample.Wall->FindFactor("phitanphi" + std::to_string(cls + 1));
        return wc ? wc->TestValue() : 1.0;
    };
    auto factored = [&](int cls, double phi) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f %.2f", factor(cls),
                      std::atan(std::tan(phi * M_PI / 180) * factor(cls)) * 180 / M_PI);
        return std::string(buf);
    };
    ASSERT_NE(factor(1), 1.0) << "the wall carries the standard's soil factors";
    EXPECT_TRUE(Has(text, "Infill (i) GRAVEL 34° 20.50 n/a n/a " + factored(1, 34)));
    EXPECT_TRUE(Has(text, "Foundation (f) CLAY 28° 19.00 0.67 5.00 " + factored(0, 28)));
    EXPECT_TRUE(Has(text, "Minimum Capacity Demand Ratios"));
    EXPECT_FALSE(Has(text, "Minimum Factors of Safety"));
    EXPECT_TRUE(Has(text, "NOTE A: Equations were utilized from document RW02"));
    EXPECT_TRUE(Has(text, "RW03"));
    EXPECT_TRUE(Has(text, "Structure Classification C"));
    EXPECT_TRUE(Has(text, "Seismic Category Ce"));
    for (const TPdfOutline& top : PdfOutlines(path))
        for (const TPdfOutline& kid : top.kids)
            for (const TPdfOutline& group : kid.kids) EXPECT_NE(group.title, "Crest Toppling") << top.title;
}

// A precast panel wall printed the minimums of the connection, facing shear
// and crest toppling checks, which the engines make behind blocks alone
// (and, for facing shear, not at all); every BS 8006 report printed the
// minimums of load combination C's base sliding, and every AS 4678 report
// that of "Echeck", neither of which any engine checks.
TEST_F(ReportVariantTest, MinimumsListOnlyTheChecksTheStandardMakesForTheFacing) {
    const struct {
        const char* Code;
        bool CrestToppling; // the standard has a crest toppling check
    } standards[] = {{"NCMA3", true}, {"AASHTO", true}, {"BS8006", true}, {"AS4678", false}};
    for (const auto& standard : standards)
        for (const int unitType : {0, 1}) {
            SCOPED_TRACE(std::string(standard.Code) + (unitType == 0 ? " blocks" : " precast panels"));
            // A gravity column and a reinforced panel: both tables of minimums.
            TSampleShape shape;
            shape.Code = standard.Code;
            shape.Panels = 2;
            shape.UnitType = unitType;
            TSampleReportWall sample(shape);
            const std::string text = PdfText(Write(sample, {rsStandardInfo}, {}));
            const bool blocks = unitType == 0;
            EXPECT_TRUE(Has(text, "Overturning")) << text;
            EXPECT_TRUE(Has(text, "Pullout"));
            EXPECT_EQ(Has(text, "Connection Strength"), blocks) << text;
            EXPECT_EQ(Has(text, "Crest Toppling"), blocks && standard.CrestToppling);
            EXPECT_FALSE(Has(text, "Facing Shear")) << "no engine checks it";
            for (const char* never : {"Base Sliding 1C", "CDRslding1cC", "CDRsl1cs C", "CDRsl1C", "CDRsl2C", "CDRsl3C",
                                      "CDRsl4C", "Echeck"})
                EXPECT_FALSE(Has(text, never)) << never << " is checked by no engine\n" << text;
        }
}

// The BS 8006 base sliding on the base grid and the short-term (undrained)
// checks are made only when the wall has a base grid and asks for them: the
// minimums follow.
TEST_F(ReportVariantTest, BS8006MinimumsFollowTheShortTermSwitchAndTheBaseGrid) {
    for (const bool wanted : {false, true}) {
        SCOPED_TRACE(wanted ? "short term and base grid" : "neither");
        TSampleShape shape;
        shape.Code = "BS8006";
        shape.Panels = 2;
        TSampleReportWall sample(shape);
        sample.Wall->SetBSShortterm(wanted);
        sample.Rein->SetbsUseAtBase(wanted);
        const std::string text = PdfText(Write(sample, {rsStandardInfo}, {}));
        for (const char* always : {"CDRsl1A", "CDRsl1B", "CDRbcltA", "CDRbcAltc", "CDRotC", "CDRslAseis"})
            EXPECT_TRUE(Has(text, always)) << always << "\n" << text;
        for (const char* conditional :
             {"CDRsl2A", "CDRsl3B", "CDRsl4A", "CDRbcstA", "CDRbcBstc", "CDRbccseisst", "CDRslBseis"})
            EXPECT_EQ(Has(text, conditional), wanted) << conditional << "\n" << text;
        EXPECT_FALSE(Has(text, "Base Sliding 1C"));
    }
}

// The internal and local table of a precast panel kept a connection column
// with no value in it, and that of a concrete-backed NCMA gravity column a
// shear column: neither check is made there.
TEST_F(ReportVariantTest, InternalTablesOfAPanelListOnlyTheChecksItsAnalysisMakes) {
    const struct {
        const char* Code;
        const char* Made;       // a per-layer check every facing gets
        const char* Connection; // the connection check, behind blocks alone
    } standards[] = {{"NCMA3", "FSto", "FScs"}, {"BS8006", "CDRtoA", "CDRcsA"}};
    for (const auto& standard : standards) {
        SCOPED_TRACE(standard.Code);
        TSampleShape shape;
        shape.Code = standard.Code;
        shape.Panels = 2;
        shape.UnitType = 1;
        shape.Seismic = false;
        shape.Quarrimesh = std::string(standard.Code) == "NCMA3";
        TSampleReportWall sample(shape);
        const std::string text = PdfText(Write(sample, {rsSafetyFactors}, {1, 2}));
        ASSERT_TRUE(Has(text, "Internal and Local Checks")) << text;
        EXPECT_TRUE(Has(text, standard.Made)) << text;
        EXPECT_FALSE(Has(text, standard.Connection)) << text;
        // Panel 1: the NCMA column with concrete fill behind it.
        if (shape.Quarrimesh) {
            EXPECT_FALSE(Has(text, "FSsc")) << text;
        }
    }
}

// A line of the text that reads exactly what (a heading on its own).
bool HasLine(const std::string& text, const std::string& what) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Squeezed(text.substr(start, end - start));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.erase(0, 1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (line == what) return true;
        start = end + 1;
    }
    return false;
}

// Guards the wall-wide minimums, which listed every analysis type whatever
// the wall's panels were: an all-gravity wall printed the reinforced
// minimums, static and seismic, and an all-reinforced wall the gravity
// wall's (a precast one its shear capacity), each beside no result; and an
// empty "Facing" group stood with its "Value" title over every table
// without a facing row.
TEST_F(ReportVariantTest, WallWideMinimumsListOnlyWhatTheWallsPanelsHave) {
    {
        SCOPED_TRACE("BS 8006, gravity columns only");
        TSampleShape shape;
        shape.Code = "BS8006";
        shape.Panels = 2;
        shape.Layers = 0;
        TSampleReportWall sample(shape);
        const std::string text = PdfText(Write(sample, {rsStandardInfo}, {}));
        EXPECT_TRUE(HasLine(text, "Conventional")) << text;
        EXPECT_TRUE(HasLine(text, "Seismic")) << text;
        EXPECT_FALSE(HasLine(text, "Reinforced")) << text;
        for (const char* made : {"CDRslding1cA", "CDRotcB", "CDRisAci", "CDRsl1csA", "CDRiscseisi"})
            EXPECT_TRUE(Has(text, made)) << made;
        for (const char* reinforced : {"CDRsl1A", "CDRotC", "CDRtoA", "CDRpoB", "CDRintslA", "CDRcsA", "CDRslAseis",
                                       "CDRintslAseis", "CDRcsBseis"})
            EXPECT_FALSE(Has(text, reinforced)) << reinforced;
        // Neither a static nor a seismic gravity column has a facing check.
        EXPECT_FALSE(Has(text, "Facing")) << text;
    }
    const struct {
        const char* Code;
        const char* Reinforced; // a reinforced minimum listed
        const char* Gravity;    // a term of the gravity wall alone, where one is
    } standards[] = {{"NCMA3", "FSpo", "FSsc"},
                     {"AASHTO", "CDRpo", nullptr},
                     {"BS8006", "CDRpoA", "CDRisAci"},
                     {"AS4678", "CDRpo", nullptr}};
    for (const auto& standard : standards) {
        SCOPED_TRACE(std::string(standard.Code) + ", reinforced precast panels only");
        TSampleShape shape;
        shape.Code = standard.Code;
        shape.Panels = 2;
        shape.PlainFirst = false;
        shape.UnitType = 1;
        TSampleReportWall sample(shape);
        const std::string text = PdfText(Write(sample, {rsStandardInfo}, {}));
        EXPECT_TRUE(HasLine(text, "Reinforced")) << text;
        EXPECT_FALSE(HasLine(text, "Conventional")) << text;
        EXPECT_TRUE(Has(text, standard.Reinforced)) << text;
        if (standard.Gravity) {
            EXPECT_FALSE(Has(text, standard.Gravity)) << text;
        }
    }
}

// The title words of the per-panel table whose first column is titled
// "<first> <pass>" over "<rows>", as pdftotext places them: the words from
// the line of the nearest text above in the table's left column down to the
// line of "<rows>". Empty when no such table is printed.
std::vector<TPdfWord> TableTitle(const std::vector<TPdfWord>& words, const std::string& first, const std::string& pass,
                                 const std::string& rows) {
    auto same = [](double a, double b) { return std::abs(a - b) < 1.0; };
    for (const TPdfWord& head : words) {
        if (head.text != first) continue;
        const auto passWord = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
            return w.page == head.page && w.text == pass && same(w.yMin, head.yMin) && w.xMin > head.xMax &&
                   w.xMin - head.xMax < 6;
        });
        if (passWord == words.end()) continue;
        const auto rowsWord = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
            return w.page == head.page && w.text == rows && same(w.xMin, head.xMin) && w.yMin > head.yMax &&
                   w.yMin - head.yMax < 6;
        });
        if (rowsWord == words.end()) continue;
        double top = 0;
        for (const TPdfWord& w : words)
            if (w.page == head.page && w.xMin < head.xMax && w.yMax < head.yMin - 0.5) top = std::max(top, w.yMax);
        std::vector<TPdfWord> title;
        for (const TPdfWord& w : words)
            if (w.page == head.page && w.yMin > top && w.yMax <= rowsWord->yMax + 0.5) title.push_back(w);
        return title;
    }
    return {};
}

int Count(const std::vector<TPdfWord>& words, const std::string& text) {
    return static_cast<int>(
        std::count_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; }));
}

// A title line that is a dash alone.
bool HasLoneDash(const std::vector<TPdfWord>& words) {
    for (const TPdfWord& dash : words) {
        if (dash.text != "-") continue;
        const bool joined = std::any_of(words.begin(), words.end(), [&](const TPdfWord& w) {
            return &w != &dash && std::abs(w.yMin - dash.yMin) < 1.0 && std::abs(w.xMax - dash.xMin) < 6;
        });
        if (!joined) return true;
    }
    return false;
}

// Guards the per-panel summary's pivots, which shared one column list
// between their static and seismic tables: an AASHTO panel's seismic
// internal table kept an empty "Internal Sliding" column and its facing
// tables each other's connection column, a BS 8006 gravity column's static
// table the seismic "Internal Sliding" and its seismic one "Internal Sliding
// A" and "B", all blank; and a facing title began with a dash alone.
TEST_F(ReportVariantTest, PanelSummaryTablesHaveAColumnForEachCheckOfTheirPass) {
    {
        SCOPED_TRACE("AASHTO reinforced panel");
        TSampleShape shape;
        shape.Code = "AASHTO";
        shape.Panels = 2;
        TSampleReportWall sample(shape);
        const std::vector<TPdfWord> words = PdfWords(Write(sample, {rsPanelSummaryReport}, {2}));
        const auto internalStatic = TableTitle(words, "Internal", "Static", "Layer");
        const auto internalSeismic = TableTitle(words, "Internal", "Seismic", "Layer");
        const auto facingStatic = TableTitle(words, "Facing", "Static", "Layer");
        const auto facingSeismic = TableTitle(words, "Facing", "Seismic", "Layer");
        // Tensile Overstress, Pullout and Internal Sliding, static; the
        // seismic internal sliding is not checked.
        ASSERT_FALSE(internalStatic.empty());
        EXPECT_EQ(Count(internalStatic, "Overstress") + Count(internalStatic, "Pullout") +
                      Count(internalStatic, "Sliding"),
                  3);
        ASSERT_FALSE(internalSeismic.empty());
        EXPECT_EQ(Count(internalSeismic, "Overstress") + Count(internalSeismic, "Pullout"), 2);
        EXPECT_EQ(Count(internalSeismic, "Sliding"), 0);
        // "Connection Strength" static, "Connection Strength - Capacity"
        // seismic (the ultimate strength is not checked).
        ASSERT_FALSE(facingStatic.empty());
        EXPECT_EQ(Count(facingStatic, "Connection"), 1);
        EXPECT_EQ(Count(facingStatic, "Capacity"), 0);
        ASSERT_FALSE(facingSeismic.empty());
        EXPECT_EQ(Count(facingSeismic, "Connection"), 1);
        EXPECT_EQ(Count(facingSeismic, "Capacity"), 1);
        EXPECT_EQ(Count(facingSeismic, "Ultimate"), 0);
        for (const auto* title : {&facingStatic, &facingSeismic}) EXPECT_FALSE(HasLoneDash(*title));
    }
    {
        SCOPED_TRACE("BS 8006 gravity column");
        TSampleShape shape;
        shape.Code = "BS8006";
        shape.Panels = 2;
        TSampleReportWall sample(shape);
        const std::vector<TPdfWord> words = PdfWords(Write(sample, {rsPanelSummaryReport}, {1}));
        // Internal sliding A and B static, one seismic.
        const auto statics = TableTitle(words, "Internal", "Static", "Course");
        const auto seismic = TableTitle(words, "Internal", "Seismic", "Course");
        ASSERT_FALSE(statics.empty());
        EXPECT_EQ(Count(statics, "Sliding"), 2);
        EXPECT_EQ(Count(statics, "A") + Count(statics, "B"), 2);
        ASSERT_FALSE(seismic.empty());
        EXPECT_EQ(Count(seismic, "Sliding"), 1);
        EXPECT_EQ(Count(seismic, "A") + Count(seismic, "B"), 0);
        EXPECT_TRUE(TableTitle(words, "Facing", "Static", "Layer").empty());
    }
}

// Guards the fonts' ToUnicode maps, which readers dropped as malformed: the
// text a reader copied then depended on its own fallback.
TEST_F(ReportVariantTest, SoilTableReadsBackAsPrintedWithoutAReaderWarning) {
    for (bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        TSampleReportWall sample;
        ImperialUnits = imperial;
        const std::string path = Write(sample, {rsSoilInfo}, {1});
        const TToolResult text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_EQ(text.err, "");
        // The retained soil's friction angle is 30 degrees.
        for (const char* printed :
             {"Angle φ", "Density γ", "30°", imperial ? "[lb/ft³]" : "[kN/m³]", imperial ? "[lb/ft²]" : "[kN/m²]"})
            EXPECT_TRUE(Has(text.out, printed)) << printed << "\n" << text.out;
    }
}

TEST_F(ReportVariantTest, AS4678ClassOutsideItsRangeIsRefusedWithoutAFile) {
    TSampleShape shape;
    shape.Code = "AS4678";
    shape.Panels = 2;
    TSampleReportWall sample(shape);
    sample.Wall->SetAusStructureClass(3);
    const std::string path = TempHome.Root() + "/refused.pdf";
    TPDFReport rep(sample.Manager.get());
    rep.SetReportOptions({rsPanelSummaryReport});
    try {
        rep.Execute(*sample.Wall, path, {2});
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        // The engine or the summary refuses it first; either names the value.
        std::string what = e.what();
        std::transform(what.begin(), what.end(), what.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(Has(what, "structure class 3")) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Guards a course with no trial circle below the search's bound of 999: the
// drawings asked the search for the circle "(0, 0, 0)" and the report stopped
// with no file written. A fill this light (0.01 kN/m3) on the plain panel,
// with no surcharge, leaves the top courses next to nothing that drives.
TEST_F(ReportVariantTest, ACourseWithoutACriticalCircleIsReportedInWords) {
    TSampleShape shape;
    shape.Panels = 1;
    TSampleReportWall sample(shape);
    for (TWallSoil* soil : {sample.Wall->ReinforcedWallSoil(), sample.Wall->RetainedWallSoil()}) {
        soil->SetUnitWeight(0.01);
        soil->Save();
    }
    TWallPanel& panel = sample.Panel(1);
    panel.SetLiveLoad(0);
    panel.SetDeadLoad(0);
    panel.Save();
    const std::string path = Write(sample, {rsStaticICS, rsSeismicICS, rsSafetyFactors, rsPanelSummaryReport}, {1});
    ASSERT_TRUE(std::filesystem::exists(path));
    // The search ran on every course and left some without a circle; those
    // pass.
    int withCircle = 0, without = 0;
    for (const auto& r : panel.StabilityResults()) {
        if (r->HasCircle()) {
            ++withCircle;
            continue;
        }
        ++without;
        EXPECT_EQ(r->TestResult(), 999.0);
        EXPECT_TRUE(r->Pass());
    }
    ASSERT_GT(without, 0);
    ASSERT_GT(withCircle, 0);
    // Both the panel summary and the panel details list them in words, and
    // the courses with a circle beside them.
    int rows = 0;
    for (int page = 1; page <= PageCount(path); ++page) {
        const std::string text = Squeezed(PdfText(path, page));
        for (std::size_t at = text.find("- - - no circle Pass"); at != std::string::npos;
             at = text.find("- - - no circle Pass", at + 1))
            ++rows;
    }
    EXPECT_GE(rows, 2);
}

// A report's own run of a panel without results once searched with the
// panel's counts and judged with the vertical forces of the wall's copy:
// it runs under the Options in force, and the panel keeps them with the
// status the run stores.
TEST_F(ReportVariantTest, APanelTheReportRunsIsRunUnderTheOptionsInForce) {
    TSampleShape shape;
    shape.Panels = 1;
    TSampleReportWall sample(shape);
    sample.Scope.Data.SetICSEntryPoints(6);
    sample.Scope.Data.SetICSWedges(12);
    sample.Scope.Data.SetVerticalForcesOption(!sample.Panel(1).IncludeVerticalForces());
    ASSERT_NE(AnalysisOptionsOf(sample.Panel(1)), AnalysisOptionsOf(sample.Scope.Data));
    Write(sample, {rsStaticICS, rsSafetyFactors}, {1});
    const TWallPanel& panel = sample.Panel(1);
    EXPECT_EQ(AnalysisOptionsOf(panel), AnalysisOptionsOf(sample.Scope.Data));
    ASSERT_FALSE(panel.StabilityResults().empty());
    for (const auto& r : panel.StabilityResults()) EXPECT_LE(r->EntryPoint(), 6);
    const auto stored = [&panel](const char* column) {
        return std::get<std::int64_t>(IOMgr->FirstValue(
            "SELECT \"" + std::string(column) + "\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()}));
    };
    EXPECT_EQ(stored("ICSEntryPoints"), 6);
    EXPECT_EQ(stored("Wedges"), 12);
    EXPECT_EQ(stored("IncludeVerticalForces") != 0, sample.Scope.Data.VerticalForcesOption());
    EXPECT_EQ(ShownPanelStatus(panel), panel.Status());
}

} // namespace report_variants_test
} // namespace kelto::report
