// The per-panel summary on the recording document: one page per chosen
// panel, the key lines, the analysis type's tables (Quarrimesh: no minimums
// and no internal tables), side-by-side external tables, the course pivot
// with static and seismic results, and the AS 4678 lines and note.

#include <gtest/gtest.h>

#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "report/sections/panel_summary.h"
#include "tests/report/sections/inputs_fixture.h"

namespace kelto::report::test {
namespace panel_summary_test {

using Cells = std::vector<std::string>;

class PanelSummaryTest : public InputsSectionTest {
protected:
    void SetUp() override {
        InputsSectionTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            TWallPanel* p = Wall.AddPanel();
            p->SetLeftSide(i * 2.4);
            p->SetRightSide(i * 2.4 + 2.4);
            p->SetBottom(1.0);
            p->SetTop(1.6);
            p->SetTotalCourses(3);
            // A calculation line: the report does not analyse the panel again.
            p->CalcDetails().Add(std::make_unique<TCalcDetail>());
        }
    }
    std::shared_ptr<TWallCriteria> Criterion(EAnalysisType at, bool seismic, const char* cat, const char* term,
                                             const char* desc, double value) {
        auto cri = std::make_shared<TCriteria>(&Standard, ctAnalysis, at, seismic, cat, term, desc, value, ">=", mcnop);
        cri->SetDecimals(2);
        auto wc = std::make_shared<TWallCriteria>(&Wall, cri, value);
        Wall.WallCriterias().push_back(wc);
        return wc;
    }
    void Result(TWallPanel* p, const std::shared_ptr<TWallCriteria>& wc, bool seismic, int course, double value) {
        auto r = std::make_unique<TAnalysisResult>(p, wc, seismic);
        r->SetCourseNumber(course);
        r->SetTestResult(value);
        p->AnalysisResults().Add(std::move(r));
    }
};

TEST_F(PanelSummaryTest, OnlyPanelSummariesGiveOnePageEachWithTheWallHeader) {
    Doc& doc = Run({rsPanelSummaryReport}, {2, 4});
    EXPECT_EQ(doc.pages, 2);
    EXPECT_EQ(Row("Panel"), (Cells{"Panel", "#2 at Station 2.40"}));
    const auto* fourth = doc.Find("#4 at Station 7.20");
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->page, 2);
    for (int page = 1; page <= 2; ++page) {
        const auto header = doc.TextsOn(page, TPdfBand::Header);
        ASSERT_EQ(header.size(), 2u);
        EXPECT_EQ(header[1].text, "Wall: North");
    }
    // The square cross-section, Trunc(7.5 x 96 x 0.33) = 237 pixels at
    // 96 ppi from two thirds across (drawn at twice that and resampled, so
    // that its texts shrink with it).
    const auto images = BodyImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].pixelWidth, 237);
    EXPECT_EQ(images[0].pixelHeight, 237);
    EXPECT_DOUBLE_EQ(images[0].rect.x, 0.667 * 7.5);
    EXPECT_DOUBLE_EQ(images[0].rect.w, 237 / 96.0);
    EXPECT_DOUBLE_EQ(images[0].rect.h, 237 / 96.0);
    EXPECT_EQ(Row("Design"), (Cells{"Design", "Static"}));
    EXPECT_EQ(Row("Seismic PGA"), (Cells{"Seismic PGA", "N/A"}));
    EXPECT_EQ(Row("Unit of Measure"), (Cells{"Unit of Measure", "S.I."}));
}

TEST_F(PanelSummaryTest, ConventionalSeismicPanelHasExternalTablesSideBySideAndBothCoursePivots) {
    Wall.SetIncludeSeismic(true);
    Wall.SetSeismicPeakAccel(0.125);
    TWallPanel* p = Wall.WallPanels()[0];
    auto sliding = Criterion(atConventional, false, "External", "FSsl", "Sliding", 1.5);
    auto slidingSeis = Criterion(atConventional, true, "External", "FSslseis", "Sliding", 1.1);
    auto shear = Criterion(atConventional, false, "Internal", "FSsc", "Shear capacity", 1.5);
    auto shearSeis = Criterion(atConventional, true, "Internal", "FSscseis", "Shear capacity", 1.1);
    Result(p, sliding, false, 0, 1.756);
    Result(p, slidingSeis, true, 0, 1.204);
    Result(p, shear, false, 1, 1.234);
    Result(p, shearSeis, true, 2, 2.5);
    Doc& doc = Run({rsPanelSummaryReport}, {1});
    EXPECT_EQ(Row("Design"), (Cells{"Design", "Static and Seismic"}));
    EXPECT_EQ(Row("Seismic PGA"), (Cells{"Seismic PGA", "0.13"})); // "%0.*f", two decimals
    EXPECT_EQ(Row("External Static"), (Cells{"External Static", "External Seismic"}));
    EXPECT_EQ(Row("1.76"), (Cells{"Sliding", "1.76", "Sliding", "1.20"}));
    EXPECT_DOUBLE_EQ(doc.Find("External Seismic")->x, 3.25);
    ASSERT_NE(doc.Find("Internal Static"), nullptr);
    ASSERT_NE(doc.Find("Internal Seismic"), nullptr);
    // Elevation of course n: bottom 1.0 + n x unit height 0.2.
    EXPECT_EQ(Row("1.23"), (Cells{"1", "1.20", "1.23"}));
    EXPECT_EQ(Row("2.50"), (Cells{"2", "1.40", "2.50"}));
    EXPECT_GT(doc.Find("2.50")->y, doc.Find("1.23")->y);
    EXPECT_NE(doc.Find("Minimum Factors of Safety"), nullptr);
    EXPECT_NE(doc.Find("Conventional"), nullptr);
}

TEST_F(PanelSummaryTest, QuarrimeshPanelHasNoMinimumsAndNoInternalTables) {
    TWallPanel* p = Wall.WallPanels()[0];
    p->SetUseConcreteRein(true);
    p->SetConcreteDepth(0.15);
    auto shear = Criterion(atConventional, false, "Internal", "FSsc", "Shear capacity", 1.5);
    Result(p, shear, false, 1, 1.234);
    Doc& doc = Run({rsPanelSummaryReport}, {1});
    EXPECT_EQ(SummaryAnalysisType(*p), atQuarrimesh);
    EXPECT_EQ(doc.Find("Conventional"), nullptr);
    EXPECT_EQ(doc.Find("Reinforced"), nullptr);
    EXPECT_EQ(doc.Find("Internal Static"), nullptr);
    EXPECT_EQ(doc.Find("1.23"), nullptr);
    // Unit depth 0.3 + concrete 0.15.
    EXPECT_EQ(Row("System Depth"), (Cells{"System Depth", "0.45"}));
    EXPECT_EQ(Row("Panel Height"), (Cells{"Panel Height", "0.60", "Back Slope", "0.00", "LL Surcharge", "0.00"}));
}

// Guards the two AS 4678 bearing ratios printed under one label, and a
// failing ratio reading otherwise than in the other tables of the report.
TEST_F(PanelSummaryTest, ChecksOfOneDescriptionAreToldApartByTheirTerms) {
    UseStandard("AS4678");
    TWallPanel* p = Wall.WallPanels()[0];
    auto bc1 = Criterion(atConventional, false, "External", "CDRbc1", "Bearing Capacity", 1.0);
    auto bc2 = Criterion(atConventional, false, "External", "CDRbc2", "Bearing Capacity", 1.0);
    Result(p, bc1, false, 0, 0.3294); // fails: 0.32, as in every table
    Result(p, bc2, false, 0, 1.456);
    Run({rsPanelSummaryReport}, {1});
    EXPECT_EQ(Row("Bearing Capacity (CDRbc1)"), (Cells{"Bearing Capacity (CDRbc1)", "0.32"}));
    EXPECT_EQ(Row("Bearing Capacity (CDRbc2)"), (Cells{"Bearing Capacity (CDRbc2)", "1.46"}));
}

// Guards the static and seismic external tables splitting over a page
// break, the seismic one placed at a height taken from the page before:
// wherever the pair falls on the page, both start on one page at one height
// and end there.
TEST_F(PanelSummaryTest, ExternalPairMovesWholeToTheNextPage) {
    Wall.SetIncludeSeismic(true);
    TWallPanel* p = Wall.WallPanels()[0];
    for (int i = 1; i <= 8; ++i) {
        Result(p,
               Criterion(atConventional, false, "External", ("S" + std::to_string(i)).c_str(),
                         ("Static check " + std::to_string(i)).c_str(), 1.0),
               false, 0, 1.5);
        Result(p,
               Criterion(atConventional, true, "External", ("E" + std::to_string(i)).c_str(),
                         ("Seismic check " + std::to_string(i)).c_str(), 1.0),
               true, 0, 1.5);
    }
    bool broke = false;
    for (int factors = 0; factors < 40; ++factors) {
        SCOPED_TRACE(std::to_string(factors) + " factors");
        auto cri = std::make_shared<TCriteria>(&Standard, ctFactor, atConventional, false, "",
                                               "F" + std::to_string(factors), "A load factor", 1.0, ">=", mcnop);
        Wall.WallCriterias().push_back(std::make_shared<TWallCriteria>(&Wall, cri, 1.0));
        Doc& doc = Run({rsPanelSummaryReport}, {1});
        const auto* staticTitle = doc.Find("External Static");
        const auto* seismicTitle = doc.Find("External Seismic");
        ASSERT_NE(staticTitle, nullptr);
        ASSERT_NE(seismicTitle, nullptr);
        EXPECT_EQ(staticTitle->page, seismicTitle->page);
        EXPECT_DOUBLE_EQ(staticTitle->y, seismicTitle->y);
        broke = broke || staticTitle->page > 1;
        // The pair's rows (the minimums table lists the same descriptions
        // elsewhere on the page).
        for (const auto& t : doc.texts) {
            const bool row = (t.x == 0.25 && t.text.starts_with("Static check")) ||
                             (t.x == 3.25 && t.text.starts_with("Seismic check"));
            if (row) {
                EXPECT_EQ(t.page, staticTitle->page) << t.text;
            }
        }
    }
    EXPECT_TRUE(broke) << "the pair never reached the page's foot";
}

TEST_F(PanelSummaryTest, AS4678LinesSoilTableBelowTheDrawingAndNote) {
    UseStandard("AS4678");
    Wall.SetAusStructureClass(1);
    Wall.SetAusSeismicCategory(2);
    Doc& doc = Run({rsPanelSummaryReport}, {1});
    // Guards every class printed as "A" and its index ("A1" for class B).
    EXPECT_EQ(Row("Structure Classification"), (Cells{"Structure Classification", "B"}));
    EXPECT_EQ(Row("Seismic Category"), (Cells{"Seismic Category", "De, Ee"}));
    ASSERT_NE(doc.Find("Soil Zone"), nullptr);
    EXPECT_GE(doc.Find("Soil Parameters")->y, 237 / 96.0);
    EXPECT_NE(doc.Find("NOTE A:  Equations were utilized from document RW03 by Concrete Masonry Association of "
                       "Australia (CMAA)."),
              nullptr);
    EXPECT_NE(doc.Find("Reduction"), nullptr); // the 8-column soil table

    Wall.SetAusStructureClass(3);
    try {
        Run({rsPanelSummaryReport}, {1});
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("3"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("North"), std::string::npos);
    }
}

// AS 4678 has no seismic pass: a wall that carries the seismic flag all the
// same (from a file, a template or another standard) is reported as the
// static design it was analysed as, in every section. The same wall under
// NCMA shows what would otherwise be printed.
TEST_F(PanelSummaryTest, AnAS4678WallWithTheSeismicFlagIsReportedStaticOnly) {
    Wall.SetIncludeSeismic(true);
    Wall.SetSeismicPeakAccel(0.3);
    TWallPanel* p = Wall.WallPanels()[0];
    auto sliding = Criterion(atConventional, false, "External", "CDRbsc", "Base Sliding", 1.0);
    Result(p, sliding, false, 0, 1.3);
    // Circles on every panel: the report searches none.
    auto ics = Criterion(atConventional, false, "Stability", "FSics", "Internal Compound Stabilty", 1.5);
    for (const auto& panel : Wall.WallPanels()) {
        auto circle = std::make_unique<TStabilityResult>(panel.get(), ics, false);
        circle->SetTestResult(1.8);
        panel->StabilityResults().Add(std::move(circle));
    }
    // The headings a seismic design prints with these options (the seismic
    // calculations are the equation tables' own test).
    const char* const seismicHeadings[] = {"Static and Seismic", "Seismic Analysis",
                                           "Panel 1 Seismic ICS Cross-section"};
    const TReportOptions all = {rsPanelSummaryReport, rsSafetyFactorSummary, rsCrossDrawing,
                                rsStaticICS,          rsSeismicICS,          rsSafetyFactors};
    for (const char* code : {"NCMA3", "AS4678"}) {
        SCOPED_TRACE(code);
        const bool as4678 = std::string(code) == "AS4678";
        UseStandard(code);
        Doc& doc = Run(all, {1});
        EXPECT_EQ(Row("Design"), (Cells{"Design", as4678 ? "Static" : "Static and Seismic"}));
        EXPECT_EQ(Row("Seismic PGA"), (Cells{"Seismic PGA", as4678 ? "N/A" : "0.30"}));
        for (const char* heading : seismicHeadings) EXPECT_EQ(doc.Find(heading) == nullptr, as4678) << heading;
    }
}

} // namespace panel_summary_test
} // namespace kelto::report::test
