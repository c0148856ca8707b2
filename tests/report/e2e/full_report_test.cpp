// The whole design report of a sample wall under the real engines, written
// to a real file and read back with the command-line PDF tools. Expected
// numbers come from the wall's inputs worked by hand, or from the results
// the engines left in memory; never from the file itself.

#include <gtest/gtest.h>

#include <QLocale>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "tests/report/pdf/pdf_tools.h"

namespace kelto::report {
namespace full_report_test {

using namespace kelto::report::testing;
using test::TSampleReportWall;
using test::TSampleShape;

// Sets every bit below ReportOptionCount, so the report is written with every option on; with a
// count of 3, say, (1 << 3) - 1 is 0b111.
constexpr TReportOptions kEveryOption{(1u << ReportOptionCount) - 1};

// Rounds to two decimals the way the report prints its figures, so expected texts can be built
// from hand-worked numbers; for example, 55 / 1.848 = 29.7619 gives "29.76".
std::string F2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Collapses runs of blanks, so a table row reads "a b c".
std::string Squeezed(const std::string& s) { return std::regex_replace(s, std::regex("[ \t]+"), " "); }

// Only the haystack is squeezed, so a needle must already use single blanks between its words, or
// it never matches.
bool Has(const std::string& text, const std::string& what) { return Squeezed(text).find(what) != std::string::npos; }

// Reads the count from pdfinfo's "Pages:" line and returns -1 when that line is missing, which
// leaves the suite's page loop reading no pages.
int PageCount(const std::string& path) {
    std::smatch m;
    const std::string info = RunTool("pdfinfo", {path}).out;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The report is written once for the whole suite, and every test reads the same static sample,
// path and page texts, so no test may change them.
class FullReportTest : public kelto::test::TKeltoTest {
protected:
    // The locale is set before the report is written so that numbers and month names come out in
    // US English; the clock is fixed so that the printed dates don't depend on the machine.
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Sample = new TSampleReportWall();
        Path = Sample->Home.Root() + "/East Terrace.pdf";
        TPDFReport rep(Sample->Manager.get(), {}, [] { return QDate(2024, 3, 5); });
        rep.SetReportOptions(kEveryOption);
        // Panels 1 to 3 are all printed, and each page's text is then read once into PageTexts,
        // where page p sits at index p - 1.
        rep.Execute(*Sample->Wall, Path, {1, 2, 3});
        Pages = PageCount(Path);
        for (int p = 1; p <= Pages; ++p) PageTexts.push_back(PdfText(Path, p));
    }
    // Deletes the sample the suite created; Path and Pages keep their values until the next
    // SetUpTestSuite.
    static void TearDownTestSuite() {
        delete Sample;
        Sample = nullptr;
        PageTexts.clear();
    }

    // 1-based number of the first page whose text holds what; 0 if none.
    static int PageOf(const std::string& what, int from = 1) {
        // A linear scan from page `from`, so callers can skip an earlier page that happens to
        // print the same words.
        for (int p = from; p <= Pages; ++p)
            if (Has(PageTexts[static_cast<std::size_t>(p - 1)], what)) return p;
        return 0;
    }
    // p must lie in 1..Pages, since the index is p - 1 with no bounds check.
    static std::string Page(int p) { return Squeezed(PageTexts[static_cast<std::size_t>(p - 1)]); }
    // Pages are joined with no separator between them, so text from the end of one page runs
    // straight into the next.
    static std::string AllText() {
        std::string all;
        for (const auto& t : PageTexts) all += Squeezed(t);
        return all;
    }

    // Owned by the suite, created in SetUpTestSuite and deleted in TearDownTestSuite.
    static TSampleReportWall* Sample;
    static std::string Path;
    static int Pages;
    static std::vector<std::string> PageTexts;
};

TSampleReportWall* FullReportTest::Sample = nullptr;
std::string FullReportTest::Path;
int FullReportTest::Pages = 0;
std::vector<std::string> FullReportTest::PageTexts;

TEST_F(FullReportTest, DocumentIsLetterWithTheWallsIdentityAndEveryPageFramedButTheTitlePage) {
    // Checked first with ASSERT, so a malformed file stops the test before any text is compared.
    ASSERT_TRUE(QpdfCheck(Path));
    const std::string info = RunTool("pdfinfo", {Path}).out;
    // The trailing newline pins the whole field, so a longer title such as "Wall Design 2" would
    // fail.
    EXPECT_TRUE(Has(info, "Title: Wall Design\n")) << info;
    EXPECT_TRUE(Has(info, "Author: R. Tamsin\n"));
    EXPECT_TRUE(Has(info, "Subject: East Terrace\n"));
    EXPECT_TRUE(Has(info, "Page size: 612 x 792 pts (letter)"));

    // The materials summary comes first, headed "Summary", then the three
    // panel summaries, then the title page.
    const int title = PageOf("Site: Quay Road");
    // "Report Date" is first printed on a panel summary; requiring the title page to come after
    // panelSummaries + 2 leaves room for the three summary pages before it.
    const int panelSummaries = PageOf("Report Date");
    ASSERT_GT(panelSummaries, 1);
    ASSERT_GT(title, panelSummaries + 2);
    EXPECT_TRUE(Has(Page(title), "Project: 2417 - Harbour Steps"));
    EXPECT_FALSE(Has(Page(title), "Printed"));
    for (int p = 1; p <= Pages; ++p) {
        if (p == title) continue;
        SCOPED_TRACE("page " + std::to_string(p));
        // Pages before the first panel summary belong to the materials summary, and those carry no
        // wall line in their header.
        const bool materials = p < panelSummaries;
        EXPECT_TRUE(Has(Page(p), "Project: 2417 - Harbour Steps [Rev. 1]"));
        EXPECT_EQ(Has(Page(p), "Wall: East Terrace"), !materials);
        if (materials) {
            EXPECT_TRUE(Has(Page(p), "Summary"));
        }
        // The trailing blank keeps "Page 1" from matching inside "Page 12".
        EXPECT_TRUE(Has(Page(p), "Page " + std::to_string(p) + " "));
        EXPECT_TRUE(Has(Page(p), "Printed 3/5/24"));
    }
    // The information page must immediately follow the title page.
    EXPECT_EQ(PageOf("Project Information"), title + 1);
    // The panel summaries date themselves by the report's clock, as the
    // footer does, not by the machine's.
    EXPECT_TRUE(Has(Page(panelSummaries), "Report Date March 05, 2024"));
}

std::vector<std::string> Titles(const std::vector<TPdfOutline>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.title);
    return out;
}

// Returns the first entry with that title, or nullptr; the pointer stays valid only while the list
// lives.
const TPdfOutline* Child(const std::vector<TPdfOutline>& list, const std::string& title) {
    for (const auto& e : list)
        if (e.title == title) return &e;
    return nullptr;
}

TEST_F(FullReportTest, OutlineTreeIsInReportOrderAndEveryEntryLandsOnItsTitlesPage) {
    const std::vector<TPdfOutline> tree = PdfOutlines(Path);
    EXPECT_EQ(Titles(tree), (std::vector<std::string>{"Project Information", "Project Summary", "Project Design Inputs",
                                                      "Station Detail", "Panel Geometry", "Analysis Summary",
                                                      "Panel 1 Details", "Panel 2 Details", "Panel 3 Details"}));
    // Titles are compared as whole vectors, so both the set of children and their order are
    // checked.
    const std::map<std::string, std::vector<std::string>> kids{
        {"Project Information", {}},
        {"Project Design Inputs",
         {"Design Standard", "Selected Facing Unit", "Selected Reinforcement Types", "Selected Soil Types"}},
        {"Station Detail", {"Station Layout"}},
        {"Panel Geometry",
         {"Panel Drawing", "Markers", "Panel Extents", "Panel Measurements", "Reinforcement Details"}},
        {"Analysis Summary", {"Lowest Values - Conventional", "Lowest Values - Reinforced", "Below Standard Values"}},
    };
    for (const auto& [title, want] : kids) {
        const TPdfOutline* e = Child(tree, title);
        ASSERT_NE(e, nullptr) << title;
        EXPECT_EQ(Titles(e->kids), want) << title;
    }
    // Project Summary may have no children at all; when it has some, each must be a known name.
    // Order isn't checked, because known keeps the order of got.
    if (const TPdfOutline* summary = Child(tree, "Project Summary"); summary && !summary->kids.empty()) {
        std::vector<std::string> order{"Panel Overview", "Geogroups", "Quantities", "Tallest Panel"};
        std::vector<std::string> got = Titles(summary->kids);
        std::vector<std::string> known;
        for (const auto& t : got)
            if (std::find(order.begin(), order.end(), t) != order.end()) known.push_back(t);
        EXPECT_EQ(known, got) << "unexpected Project Summary entry";
    }

    // The panels: cross-section details, checks, compound stability of a
    // panel with layers, and both calculation groups with their equations.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("panel " + std::to_string(n));
        const TPdfOutline* panel = Child(tree, "Panel " + std::to_string(n) + " Details");
        ASSERT_NE(panel, nullptr);
        std::vector<std::string> want{"Panel " + std::to_string(n) + " Cross-section Details", "Empirical Checks",
                                      "External Checks", "Internal and Local Checks"};
        // The compound stability entry is expected only when the engine left stability results for
        // this panel.
        if (!Sample->Panel(n).StabilityResults().empty()) want.push_back("Internal Compound Stability");
        want.push_back("Static Calculations");
        want.push_back("Seismic Calculations");
        EXPECT_EQ(Titles(panel->kids), want);
        for (const char* calc : {"Static Calculations", "Seismic Calculations"}) {
            const TPdfOutline* group = Child(panel->kids, calc);
            ASSERT_NE(group, nullptr);
            EXPECT_NE(Child(group->kids, "General Equations"), nullptr);
            EXPECT_NE(Child(group->kids, "Base Sliding"), nullptr);
            if (n > 1) {
                EXPECT_NE(Child(group->kids, "Tensile Overstress"), nullptr);
                // The engine records no internal sliding line for a layer,
                // and a group without lines has neither heading nor entry.
                EXPECT_EQ(Child(group->kids, "Internal Sliding"), nullptr);
            }
        }
    }

    // Every entry at any depth points at a page printing its title.
    std::function<void(const std::vector<TPdfOutline>&)> walk = [&](const std::vector<TPdfOutline>& list) {
        for (const auto& e : list) {
            ASSERT_GE(e.page, 1) << e.title;
            ASSERT_LE(e.page, Pages) << e.title;
            EXPECT_TRUE(Has(Page(e.page), e.title)) << e.title << " is not on page " << e.page;
            walk(e.kids);
        }
    };
    walk(tree);
    // Entries are in page order.
    int last = 0;
    // `last` is shared by the whole depth-first walk, so a parent must not come after its
    // children, and a sibling must not come before an earlier sibling's last descendant.
    std::function<void(const std::vector<TPdfOutline>&)> order = [&](const std::vector<TPdfOutline>& list) {
        for (const auto& e : list) {
            EXPECT_GE(e.page, last) << e.title;
            last = e.page;
            order(e.kids);
        }
    };
    order(tree);
}

TEST_F(FullReportTest, InputsStationsAndGeometryPrintTheValuesWorkedByHand) {
    // The search starts after the title page, so it picks the information page itself.
    const std::string info = Page(PageOf("Project Information", PageOf("Site: Quay Road") + 1));
    EXPECT_TRUE(Has(info, "Port Authority"));
    EXPECT_TRUE(Has(info, "Quay Road"));
    EXPECT_TRUE(Has(info, "2417"));
    EXPECT_TRUE(Has(info, "R. Tamsin"));

    const std::string inputs = Page(PageOf("Project Design Inputs"));
    EXPECT_TRUE(Has(inputs, "Terrace Block 200 Licensor: Stoneworks"));
    EXPECT_TRUE(Has(inputs, "Facing Height Hu 0.20 m"));
    EXPECT_TRUE(Has(inputs, "Coping Height Hcu 0.10 m"));
    EXPECT_TRUE(Has(inputs, "Facing Depth Wu 0.30 m"));
    // Setback of one course at 4 degrees of batter.
    EXPECT_TRUE(Has(inputs, "Setback Δu " + F2(0.2 * std::tan(4.0 * M_PI / 180)) + " m"));
    EXPECT_TRUE(Has(inputs, "G55 - Grid 55 Supplier: Gridmakers"));
    // Tult over the three reduction factors.
    EXPECT_TRUE(Has(inputs, "LTDS " + F2(55.0 / (1.6 * 1.1 * 1.05))));
    EXPECT_TRUE(Has(inputs, "Tult 55.00 RFcr 1.60 RFd 1.10"));
    EXPECT_TRUE(Has(inputs, "Infill (i) GRAVEL 34° 20.50 n/a n/a"));
    EXPECT_TRUE(Has(inputs, "Retained (r) SAND 30° 18.50 n/a n/a"));
    EXPECT_TRUE(Has(inputs, "Foundation (f) CLAY 28° 19.00 0.67 5.00"));
    EXPECT_TRUE(Has(inputs, "Base (b) STONE 40° 22.00 0.67 n/a"));

    // Stations at 0, 3, 6 and 9 m; heights 2.4, 2.8, 3.2 and 3.2 m.
    const std::string stations = Page(PageOf("Station Layout"));
    EXPECT_TRUE(Has(stations, "2 3.00 2.80 0.00 2.80"));
    EXPECT_TRUE(Has(stations, "Station Wall Length 9.00 m"));
    EXPECT_TRUE(Has(stations, "Minimum Height 2.40 m"));
    EXPECT_TRUE(Has(stations, "Maximum Height 3.20 m"));

    const std::string geometry = Page(PageOf("Panel Extents"));
    // 3.0 / 0.45 = 6.667, which prints as "6.67".
    const double widthInBlocks = 3.0 / 0.45;
    const double baseVolume = 0.15 * 3.0 * (2 * Sample->Wall->BaseWidth() + 0.3);
    for (int n = 1; n <= 3; ++n) {
        // Gives heights of 2.4, 2.8 and 3.2 m for panels 1 to 3, with the left and right edges
        // falling at 0, 3, 6 and 9 m.
        const double h = 2.4 + 0.4 * (n - 1);
        const std::string left = F2(3.0 * (n - 1)), right = F2(3.0 * n);
        EXPECT_TRUE(Has(geometry, std::to_string(n) + " " + F2(h) + " 0.00 " + left + " " + right + " " +
                                      F2(widthInBlocks) + " 0.40 10.00 3.00"))
            << "extents of panel " << n;
        // The area is 3 m of width times the height; for panel 3 that is 3.0 × 3.2 = "9.60".
        EXPECT_TRUE(Has(geometry, std::to_string(n) + " " + F2(h) + " 3.00 " + F2(3.0 * h) + " 0.40 " + F2(baseVolume)))
            << "measurements of panel " << n;
    }
    // 3 × 8.4 = 25.20 m² of face; taking off 0.90 of coping leaves a facing area of 24.30, and
    // taking off 3.60 embedded leaves 21.60 exposed.
    const double face = 3.0 * (2.4 + 2.8 + 3.2);
    const double coping = 9.0 * 0.1;
    EXPECT_TRUE(Has(geometry, "Total Wall Length 9.00 m"));
    EXPECT_TRUE(Has(geometry, "Total Facing Area " + F2(face) + " m²"));
    EXPECT_TRUE(Has(geometry, "Facing Area " + F2(face - coping) + " m²"));
    EXPECT_TRUE(Has(geometry, "Coping Area " + F2(coping) + " m²"));
    EXPECT_TRUE(Has(geometry, "Embedded Area " + F2(9.0 * 0.4) + " m²"));
    EXPECT_TRUE(Has(geometry, "Exposed Area " + F2(face - 9.0 * 0.4) + " m²"));
    // Reinforcement details: each layer's length times the panel width.
    for (int n = 2; n <= 3; ++n)
        for (const auto& layer : Sample->Panel(n).Layers())
            EXPECT_TRUE(Has(geometry, std::to_string(layer->Course()) + " " + F2(layer->Width()) + " " +
                                          F2(layer->Width() * 3.0) + " G55 - Grid 55"));
}

const TCriteria& CriteriaOf(const TAnalysisResult& r) { return *r.WallCriteria()->Criteria(); }

// Passing values round as printf rounds them, while failing ones are floored at the criterion's
// decimals. The 1e-9 keeps 1.15 × 100 = 114.9999… from flooring to 1.14, so it prints as "1.15".
std::string Printed(const TAnalysisResult& r) {
    // A failing value is cut at its last printed digit (these are minimums),
    // so it never reads as reaching its limit.
    const int d = CriteriaOf(r).Decimals();
    const double scale = std::pow(10.0, d);
    const double t = r.TestResult();
    const double v = r.Pass() ? t : std::floor(t * scale + 1e-9) / scale;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    return buf;
}

TEST_F(FullReportTest, AnalysisSummaryListsEachCriterionsLowestAndEveryFailureLowered) {
    struct TLowest {
        const TAnalysisResult* r = nullptr;
        int panel = 0;
    };
    // Lowest external and internal factors of the reinforced panels, by term
    // and pass; the first panel in wall order wins a tie.
    std::map<std::pair<std::string, bool>, TLowest> lowest;
    std::vector<std::pair<int, const TAnalysisResult*>> failures;
    for (int n = 1; n <= 3; ++n)
        for (const auto& r : Sample->Panel(n).AnalysisResults()) {
            const TCriteria& c = CriteriaOf(*r);
            if (c.CriteriaType() != ctAnalysis) continue;
            if (!r->Pass()) failures.emplace_back(n, r.get());
            if (c.AnalysisType() != atReinforced || (c.Category() != "External" && c.Category() != "Internal"))
                continue;
            // The key joins term and caption and splits static from seismic, so each of the two
            // keeps its own lowest value.
            TLowest& l = lowest[{c.Term() + "|" + c.Caption(), r->Seismic()}];
            // Because the comparison is strict and panels are visited from 1 to 3, an equal value
            // from a later panel never replaces an earlier one.
            if (!l.r || r->TestResult() < l.r->TestResult()) l = {r.get(), n};
        }
    ASSERT_FALSE(lowest.empty());
    ASSERT_FALSE(failures.empty());
    const int first = PageOf("Lowest Values - Reinforced");
    std::string summary;
    // The summary runs from the reinforced lowest-values page up to, but not including, the first
    // panel details page.
    for (int p = first; p < PageOf("Panel 1 Details"); ++p) summary += Page(p);
    for (const auto& [key, l] : lowest) {
        const TCriteria& c = CriteriaOf(*l.r);
        // Layer/Course: the layer, else the course, else empty.
        const int at = l.r->LayerNumber() > 0 ? l.r->LayerNumber() : l.r->CourseNumber();
        const std::string layer = at > 0 ? " " + std::to_string(at) + " " : " ";
        const std::string row = c.Term() + " " + c.Caption() + " " + std::to_string(l.panel) + layer;
        EXPECT_TRUE(Has(summary, row)) << row;
        EXPECT_TRUE(Has(summary, row + F2(l.r->WallCriteria()->TestValue()) + " " + Printed(*l.r) + " " +
                                     (l.r->Pass() ? "Pass" : "Fail")))
            << row;
    }
    const std::string below = summary.substr(summary.find("Below Standard Values"));
    for (const auto& [n, r] : failures) {
        const std::string row = CriteriaOf(*r).Term() + " " + CriteriaOf(*r).Caption() + " " + std::to_string(n);
        EXPECT_TRUE(Has(below, row)) << row;
        // The value must be followed by a newline or a blank, so a printed 1.4 doesn't match
        // inside 1.45.
        EXPECT_TRUE(Has(below, " " + Printed(*r) + "\n") || Has(below, " " + Printed(*r) + " ")) << row;
    }
}

TEST_F(FullReportTest, PanelDetailsPrintChecksPivotsAndTheLowestCircles) {
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE("panel " + std::to_string(n));
        TWallPanel& panel = Sample->Panel(n);
        const int start = PageOf("Panel " + std::to_string(n) + " Cross-section Details");
        ASSERT_GT(start, 0);
        std::string text;
        // Gathers pages from the panel's cross-section page until a page printing the next panel's
        // heading; for panel 3, which has no next heading, this runs to the end.
        for (int p = start; p <= Pages && !Has(Page(p), "Panel " + std::to_string(n + 1) + " Details"); ++p)
            text += Page(p);
        // External checks: term, description, minimum, value, status.
        for (const auto& r : panel.AnalysisResults()) {
            const TCriteria& c = CriteriaOf(*r);
            if (c.CriteriaType() != ctAnalysis || c.Category() != "External") continue;
            const std::string row = c.Term() + " " + c.Caption() + " " + F2(r->WallCriteria()->TestValue()) + " " +
                                    Printed(*r) + " " + (r->Pass() ? "Pass" : "Fail");
            EXPECT_TRUE(Has(text, row)) << row;
        }
        // The static pivot's layer rows: elevation, then the value of each
        // term in the order of the column titles.
        for (std::size_t l = 0; l < panel.Layers().size(); ++l) {
            // Layer rows are numbered from 1, and their elevation is the panel bottom plus the
            // layer's own elevation.
            std::string row = std::to_string(l + 1) + " " + F2(panel.Bottom() + panel.Layers()[l]->Elevation());
            // Values are appended in column order; a term with no static result at this layer adds
            // no cell at all.
            for (const char* term : {"FSsl", "FSpo", "FSto", "FScs"})
                for (const auto& r : panel.AnalysisResults())
                    if (!r->Seismic() && CriteriaOf(*r).Term() == term && r->LayerNumber() == static_cast<int>(l + 1))
                        row += " " + Printed(*r);
            EXPECT_TRUE(Has(text, row)) << row;
        }
        // The ten lowest static circles, lowest first.
        std::vector<const TStabilityResult*> circles;
        for (const auto& s : panel.StabilityResults())
            if (!s->WallCriteria()->Criteria()->Seismic()) circles.push_back(s.get());
        ASSERT_FALSE(circles.empty());
        const TStabilityResult* low = *std::min_element(
            circles.begin(), circles.end(), [](auto* a, auto* b) { return a->TestResult() < b->TestResult(); });
        const std::string circle = std::to_string(low->RadiusPoint()) + " " + std::to_string(low->EntryPoint()) + " " +
                                   std::to_string(low->ExitPoint()) + " ";
        // The search is limited to text after this heading, so the circle's numbers must appear in
        // that table and not merely somewhere in the panel's text.
        const std::size_t at = text.find("10 Lowest Static");
        ASSERT_NE(at, std::string::npos);
        EXPECT_TRUE(Has(text.substr(at), circle)) << circle;
    }
}

// Guards words the old texts misspelt ("Intenal Sliding", "Internal Compound
// Stabilty") printing anywhere in the report.
TEST_F(FullReportTest, NoWordPrintsAsTheOldTextsMisspeltIt) {
    const std::string text = AllText();
    // This guards against an empty read, which would make every absence check below pass without
    // testing anything.
    ASSERT_TRUE(Has(text, "Internal Sliding"));
    for (const char* misspelt : {"Intenal", "Stabilty", "Capcity", "Critieria", "Austrailian"})
        EXPECT_FALSE(Has(text, misspelt)) << misspelt;
}

// The characters past ASCII a reader found in the text.
std::set<char32_t> Symbols(const std::string& text) {
    std::set<char32_t> symbols;
    // Decodes the UTF-8 into code points, so a multibyte symbol counts as one character, not as
    // its separate bytes.
    for (const char32_t c : QString::fromStdString(text).toStdU32String())
        if (c > 0x7F) symbols.insert(c);
    return symbols;
}

// Guards the report reading back differently in Ghostscript (φ, γ, μ as É,
// ¶, ¿): every reader installed finds the same symbols as poppler
// (make deps installs all three).
TEST_F(FullReportTest, EveryTextReaderFindsTheSymbolsPopplerFinds) {
    const std::set<char32_t> poppler = Symbols(RunTool("pdftotext", {"-enc", "UTF-8", Path, "-"}).out);
    // The baseline must itself hold these symbols; otherwise matching it would prove nothing.
    for (const char32_t c : {U'φ', U'γ', U'°'}) EXPECT_EQ(poppler.count(c), 1u) << static_cast<unsigned>(c);
    const std::pair<const char*, std::vector<std::string>> readers[] = {
        {"mutool", {"draw", "-q", "-F", "txt", "-o", "-", Path}},
        {"gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", Path}},
    };
    for (const auto& [program, args] : readers) {
        // A reader that isn't installed is reported and skipped rather than failed.
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            std::printf("%s is not installed: its reading is not checked (make deps installs it)\n", program);
            continue;
        }
        const TToolResult text = RunTool(program, args);
        ASSERT_EQ(text.exitCode, 0) << program << ": " << text.err;
        const std::set<char32_t> found = Symbols(text.out);
        // The sets are compared whole, so a symbol that is missing, or an extra one read in its
        // place, fails.
        EXPECT_EQ(found, poppler) << program;
    }
}

TEST_F(FullReportTest, DrawingsAreAtTheirPixelSizeAndNinetySixPpi) {
    const std::string list = RunTool("pdfimages", {"-list", Path}).out;
    std::istringstream in(list);
    std::string row;
    int wide = 0, squares = 0;
    while (std::getline(in, row)) {
        std::istringstream f(row);
        int page, num, w, h;
        std::string type;
        // Rows that don't begin with page, number, type, width and height, such as pdfimages'
        // header and rule, are skipped.
        if (!(f >> page >> num >> type >> w >> h)) continue;
        std::vector<std::string> rest{std::istream_iterator<std::string>(f), {}};
        // The columns after the height are counted from zero, so x-ppi and y-ppi are the eighth
        // and ninth of them.
        ASSERT_GE(rest.size(), 9u) << row;
        EXPECT_EQ(rest[7], "96") << row; // x-ppi
        EXPECT_EQ(rest[8], "96") << row; // y-ppi
        if (w == 720 && h == 288) ++wide;
        if (w == 237 && h == 237) ++squares;
    }
    // The tallest panel's section in the project summary, the station and
    // panel drawings, and each panel's cross-section with its static and
    // seismic circles when it has any.
    int sections = 0;
    // A panel without stability results has only its cross-section; a panel with them adds a
    // static and a seismic circles drawing.
    for (int n = 1; n <= 3; ++n) sections += Sample->Panel(n).StabilityResults().empty() ? 1 : 3;
    // The 3 covers the tallest panel's section, the station drawing and the panel drawing.
    EXPECT_EQ(wide, 3 + sections);
    // One square a panel summary: Trunc(7.5 x 96 x 0.33).
    EXPECT_EQ(squares, 3);
}

} // namespace full_report_test
} // namespace kelto::report
