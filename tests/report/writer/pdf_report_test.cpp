// The report writer on the recording document and as real files: page
// frame, title page, summary header, re-analysis before the first page,
// and a failed run that leaves the earlier file alone.

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/option.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/pdf/recording_pdf_doc.h"
#include "tests/report/report_project.h"
#include "report/writer/pdf_report.h"
#include "tests/analysis/stub_engine.h"
#include "tests/report/pdf/pdf_tools.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"

namespace kelto::report {
namespace pdf_report_test {

namespace fs = std::filesystem;
using Doc = TRecordingPdfDoc;

// A wall named North with three panels, designer "Zoë" and revision 2. Its manager knows only
// NCMA3, and the stub engine it makes is kept in Engine. Run gathers each status message the
// report sends.
class PdfReportTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The designer and the revision number given here are what the author field and the "[Rev.
        // 2]" header text are checked against.
        kelto::test::LinkReportProject(Standard, Project, Revision, Wall, "Zoë", 2, 0.4);
        Project.SetSite("Harbour");
        kelto::test::AddThreePanels(Wall);
        Globals.Data.SetCurrentProject(&Project);
        Manager = std::make_unique<TAnalysisEngineManager>(
            TEngineTable{{"NCMA3", [this] {
                              auto e = std::make_unique<kelto::test::TStubEngine>("NCMA3");
                              // Engine points at the last engine the manager's factory made.
                              Engine = e.get();
                              return e;
                          }}});
    }
    void TearDown() override { Globals.Data.SetCurrentProject(nullptr); }

    // Runs the report on a recording document; returns it.
    Doc& Run(TReportOptions options, std::vector<int> panels = {}) {
        Report = std::make_unique<TPDFReport>(
            Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
        Report->SetReportOptions(options);
        // Messages are kept in the order they are sent, so tests can check both the wording and
        // the sequence.
        Report->SetOnStatus([this](const std::string& m) { StatusTexts.push_back(m); });
        Report->Execute(Wall, TempHome.Root() + "/r.pdf", panels);
        return static_cast<Doc&>(Report->Pdf());
    }

    kelto::test::TGlobalDataScope Globals;
    TStandard Standard;
    TProject Project;
    TRevision Revision;
    TWall Wall;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    kelto::test::TStubEngine* Engine = nullptr;
    std::unique_ptr<TPDFReport> Report;
    std::vector<std::string> StatusTexts;
};

TEST_F(PdfReportTest, TitlePageHasNoFrameAndLaterPagesHaveHeaderAndFooter) {
    Doc& doc = Run({rsProjectInfo});
    // One section gives two pages: the title page and the page for that section.
    ASSERT_EQ(doc.pages, 2);
    EXPECT_TRUE(doc.TextsOn(1, TPdfBand::Header).empty());
    EXPECT_TRUE(doc.TextsOn(1, TPdfBand::Footer).empty());
    ASSERT_NE(doc.Find("Project: 17 - Quay"), nullptr);
    EXPECT_EQ(doc.Find("Project: 17 - Quay")->page, 1);
    EXPECT_DOUBLE_EQ(doc.Find("Project: 17 - Quay")->font.size, 20);
    // The fixed date 2024-03-05 in the US English locale prints as "3/5/24".
    EXPECT_NE(doc.Find("Date: 3/5/24"), nullptr);

    const auto header = doc.TextsOn(2, TPdfBand::Header);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].text, "Project: 17 - Quay [Rev. 2]");
    EXPECT_DOUBLE_EQ(header[0].x, 0);
    EXPECT_EQ(header[1].text, "Wall: North");
    // The wall text is right-aligned: its x plus its width reaches the body width.
    EXPECT_DOUBLE_EQ(header[1].x + doc.TextWidth("Wall: North"), PdfBodyWidth);
    const auto footer = doc.TextsOn(2, TPdfBand::Footer);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(footer[0].text, "Page 2");
    EXPECT_EQ(footer[1].text, "Printed 3/5/24");
    EXPECT_EQ(footer[2].text, "Powered by Kelto");
    EXPECT_TRUE(footer[2].font.italic);
    EXPECT_EQ(doc.Find("Project Information")->page, 2);
    EXPECT_EQ(doc.author, "Zoë");
    EXPECT_EQ(doc.subject, "North");
}

TEST_F(PdfReportTest, ProjectNumberBelowOneIsLeftOutOfTheTitle) {
    Project.SetNumber(0);
    Doc& doc = Run({rsProjectInfo});
    // With number 0 the "0 - " part is dropped from the title.
    EXPECT_NE(doc.Find("Project: Quay"), nullptr);
}

TEST_F(PdfReportTest, OnlyTheMaterialsSummaryWritesNoTitlePageAndReadsSummary) {
    // With the materials summary alone, no title page is written, and the header shows "Summary"
    // in place of the wall.
    Doc& doc = Run({rsProjectSummaryReport});
    ASSERT_EQ(doc.pages, 1);
    const auto header = doc.TextsOn(1, TPdfBand::Header);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[1].text, "Summary");
    EXPECT_EQ(doc.Find("Wall: North"), nullptr);
}

TEST_F(PdfReportTest, ChosenPanelLackingResultsIsAnalysedBeforeTheFirstPage) {
    std::vector<int> analysed;
    // Records, for each analysis the stub runs, whether detailed calculations were switched on at
    // that moment.
    Engine->Conventional = [&](kelto::test::TStubEngine&) {
        analysed.push_back(Engine->IncludeDetailedCalcs() ? 1 : 0);
    };
    // Only panel 3 is chosen, so it is the only panel analysed, and that happens before the
    // section's status message.
    Run({rsProjectInfo}, {3});
    ASSERT_EQ(StatusTexts.size(), 2u);
    EXPECT_EQ(StatusTexts[0], "Analyzing panel 3 ...");
    EXPECT_EQ(StatusTexts[1], "Generating Project Information");
    EXPECT_EQ(analysed, std::vector<int>{1}); // with detailed calculations
    // Detailed calculations are switched off again once the run is over.
    EXPECT_FALSE(Engine->IncludeDetailedCalcs());

    // The factors-of-safety summary needs every panel.
    StatusTexts.clear();
    // No panels are chosen here, yet all three are analysed because the safety-factor summary
    // reads every panel.
    Run({rsSafetyFactorSummary});
    EXPECT_EQ(StatusTexts, (std::vector<std::string>{"Analyzing panel 1 ...", "Analyzing panel 2 ...",
                                                     "Analyzing panel 3 ...", "Generating Project Information"}));
}

TEST_F(PdfReportTest, AWallWithoutFacingUnitIsRefusedBeforeAnyPage) {
    Wall.SetWallSRWUnit(nullptr);
    // No date factory is passed; the refusal comes before anything would be dated.
    Report = std::make_unique<TPDFReport>(Manager.get(), [] { return std::make_unique<Doc>(); });
    try {
        Report->Execute(Wall, TempHome.Root() + "/r.pdf", {});
        FAIL();
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "The wall has no facing unit");
    }
}

TEST_F(PdfReportTest, AFailedRunLeavesTheEarlierReportUntouched) {
    const std::string path = TempHome.Root() + "/North.pdf";
    // The empty document factory makes this run write a real file, which qpdf then checks and
    // whose text is searched.
    Report = std::make_unique<TPDFReport>(Manager.get(), TPDFReport::TDocFactory{}, [] { return QDate(2024, 3, 5); });
    Report->SetReportOptions({rsProjectInfo, rsProjectComments});
    Engine->Conventional = [](kelto::test::TStubEngine&) {};
    Report->Execute(Wall, path, {1});
    ASSERT_TRUE(testing::QpdfCheck(path));
    const std::string text = testing::PdfText(path);
    EXPECT_NE(text.find("Project Information"), std::string::npos);
    EXPECT_NE(text.find("Wall: North"), std::string::npos);
    // The bytes of the first report are kept so they can be compared after the failed run.
    std::ifstream in(path, std::ios::binary);
    std::stringstream before;
    before << in.rdbuf();

    Engine->Conventional = [](kelto::test::TStubEngine&) { throw TKeltoException("engine failed"); };
    // Clearing panel 2's results means the report has to analyse it, so the throwing engine is
    // reached.
    Wall.WallPanels()[1]->AnalysisResults().clear();
    EXPECT_THROW(Report->Execute(Wall, path, {2}), TKeltoException);
    std::ifstream again(path, std::ios::binary);
    std::stringstream after;
    after << again.rdbuf();
    EXPECT_EQ(after.str(), before.str());
    // No file whose name starts with a dot is left behind in the folder.
    for (const auto& e : fs::directory_iterator(TempHome.Root()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

TEST_F(PdfReportTest, AnUnreadableReportImageIsLeftOutAndTheTitlePageStillWritten) {
    auto option = std::make_unique<TOption>();
    option->SetKey("ReportImage");
    option->SetValue(TempHome.Root() + "/missing-logo.png");
    // The image option names a file that does not exist, and the company option gives a name for
    // the title page.
    Globals.Data.Options().Add(std::move(option));
    auto company = std::make_unique<TOption>();
    company->SetKey("CompanyName");
    company->SetValue("Acme Walls");
    Globals.Data.Options().Add(std::move(company));
    Doc& doc = Run({rsProjectInfo});
    // Images on later pages are allowed, because the footer carries its own logo.
    for (const auto& image : doc.images) EXPECT_NE(image.page, 1) << "only the footer's logo, on later pages";
    ASSERT_NE(doc.Find("Acme Walls"), nullptr);
    EXPECT_EQ(doc.Find("Acme Walls")->page, 1);
    EXPECT_EQ(doc.Find("Project Information")->page, 2);

    // The same option naming a readable picture puts it on the title page.
    QImage logo(48, 24, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(TempHome.Root() + "/logo.png")));
    // Changes the value of the option added above in place, so it now points at the picture just
    // saved.
    SRWGlobalData().FindOption("ReportImage")->SetValue(TempHome.Root() + "/logo.png");
    Doc& withLogo = Run({rsProjectInfo});
    int onTitle = 0;
    // The bool adds as 0 or 1; the 48-pixel width tells the title logo apart from any other image.
    for (const auto& image : withLogo.images) onTitle += image.page == 1 && image.pixelWidth == 48;
    EXPECT_EQ(onTitle, 1);
}

TEST_F(PdfReportTest, AChosenCompoundStabilityDrawingRunsTheSearchFirst) {
    // This manager has no search: a report that needs one says so before
    // any page, one that does not never asks for it.
    EXPECT_NO_THROW(Run({rsProjectInfo}, {1}));
    Report = std::make_unique<TPDFReport>(Manager.get(), [] { return std::make_unique<Doc>(); });
    Report->SetReportOptions({rsProjectInfo, rsStaticICS});
    try {
        Report->Execute(Wall, TempHome.Root() + "/ics.pdf", {1});
        FAIL() << "no search to run";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "The compound stability search is not available");
    }
    // The refusal comes before the file is created, so no file is left at the path.
    EXPECT_FALSE(fs::exists(TempHome.Root() + "/ics.pdf"));
}

} // namespace pdf_report_test
} // namespace kelto::report

namespace kelto::report {
namespace pdf_report_test {

TEST_F(PdfReportTest, ProjectInformationRowsAndTheFacingUnitBlock) {
    Project.SetClient("Port Authority");
    Wall.WallSRWUnit()->SetName("Stone 8");
    Wall.WallSRWUnit()->SetSupplier("Maker");
    Doc& doc = Run({rsProjectInfo});
    // Worked with h = 0.125: the client value sits at 3h = 0.375, and "17" sits one row of 1.5h
    // lower, at 0.5625.
    constexpr double h = 0.125;
    const auto* client = doc.Find("Port Authority");
    ASSERT_NE(client, nullptr);
    EXPECT_DOUBLE_EQ(client->x, 0.75);
    EXPECT_DOUBLE_EQ(client->y, 3 * h);
    EXPECT_EQ(doc.Find("Client")->font.color, PdfNavy);
    EXPECT_DOUBLE_EQ(doc.Find("Number")->x, 5.75);
    EXPECT_DOUBLE_EQ(doc.Find("17")->x, 6.5);
    EXPECT_DOUBLE_EQ(doc.Find("17")->y, 3 * h + 1.5 * h);
    // Neither comment option: the unit block follows the rows (5 rows of
    // 1.5, then 2, then 2 more) at the current line.
    const double unitHeading = 3 * h + 4 * 1.5 * h + 2 * h + 2 * h;
    EXPECT_DOUBLE_EQ(doc.Find("Selected Facing Unit")->y, unitHeading);
    EXPECT_EQ(doc.Find("Selected Facing Unit")->font.color, PdfTeal);
    EXPECT_DOUBLE_EQ(doc.Find("Stone 8")->y, unitHeading + 1.5 * h);
    EXPECT_DOUBLE_EQ(doc.Find("Stone 8")->x, 0.25);
    EXPECT_DOUBLE_EQ(doc.Find("Licensor: Maker")->x, 2.5);
    // Only the sections written add outline entries, and this one points at page 2.
    ASSERT_EQ(doc.outlines.size(), 1u);
    EXPECT_EQ(doc.outlines[0].title, "Project Information");
    EXPECT_EQ(doc.outlines[0].page, 2);
}

TEST_F(PdfReportTest, CommentsParagraphPushesTheFacingUnitBlockDown) {
    // The text is trimmed at both ends and split at CRLF into two lines.
    Project.SetComments("  first line\r\nsecond line  ");
    Doc& doc = Run({rsProjectInfo, rsProjectComments});
    constexpr double h = 0.125;
    // rowsEnd is 0.375 + 0.75 + 0.25 = 1.375. The second line sits at 1.5, and the unit heading
    // comes after the two comment lines plus a 2h gap, at 1.875.
    const double rowsEnd = 3 * h + 4 * 1.5 * h + 2 * h;
    ASSERT_NE(doc.Find("first line"), nullptr);
    EXPECT_DOUBLE_EQ(doc.Find("first line")->x, 0.75);
    EXPECT_DOUBLE_EQ(doc.Find("first line")->y, rowsEnd);
    EXPECT_DOUBLE_EQ(doc.Find("second line")->y, rowsEnd + h);
    EXPECT_DOUBLE_EQ(doc.Find("Selected Facing Unit")->y, rowsEnd + 2 * h + 2 * h);
}

} // namespace pdf_report_test
} // namespace kelto::report
