// A report with the compound stability sections runs the search for panels
// that have no results of it; the design page must still show what is
// stored afterwards, in its panel list as in its quick results.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/widgets/panel_list.h"

namespace kelto::test {
namespace design_report_test {

class DesignReportTest : public DesignAnalysisFixture {
protected:
    // All three panels with the static and seismic compound stability
    // cross-sections; the search runs for each first.
    void WriteReport() {
        report::TPDFReport writer(Manager.get(), [] { return std::make_unique<report::TRecordingPdfDoc>(); });
        writer.SetReportOptions({report::rsStaticICS, report::rsSeismicICS});
        writer.Execute(*Wall, TempHome.Root() + "/ics.pdf", {1, 2, 3});
        const auto& doc = static_cast<const report::TRecordingPdfDoc&>(writer.Pdf());
        EXPECT_NE(doc.Find("Panel 1 Static ICS Cross-section"), nullptr);
    }

    std::string StoredStatus(const TWallPanel& panel) {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()}));
    }
};

// The colour each row of the design page's panel list is painted in.
std::vector<QRgb> ListColours(const TWall* wall) {
    QWidget page;
    auto* root = new QHBoxLayout(&page);
    const TWall* const shown = wall;
    QListWidget* list = ui::AddPanelList(&page, root, &shown);
    ui::FillPanelRows(list, static_cast<int>(wall->WallPanels().size()));
    page.resize(200, 300);
    page.show();
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    std::vector<QRgb> out;
    for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        out.push_back(image.pixel(r.right() - 2, r.center().y()));
    }
    return out;
}

// Every search of this wall fails: its minimum is set far above any
// factor of safety. The stored panels are PASS with no compound stability
// results, as after an analysis with Include ICS unticked.
TEST_F(DesignReportTest, AReportWithTheCompoundStabilitySectionsLeavesThePageShowingWhatIsStored) {
    Wall->SetIncludeICS(false);
    Wall->Save();
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSics")->SetTestValue(100.0);
    for (const auto& p : Wall->WallPanels()) {
        ASSERT_TRUE(Engine->AnalyzePanel(*p));
        ASSERT_EQ(p->Status(), "PASS");
        p->Save();
    }
    const std::vector<QRgb> before = ListColours(Wall);
    WriteReport();
    for (std::size_t i = 0; i < Wall->WallPanels().size(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i + 1));
        TWallPanel& shown = *Wall->WallPanels()[i];
        EXPECT_EQ(StoredStatus(shown), "PASS");
        EXPECT_EQ(shown.Status(), StoredStatus(shown));
        EXPECT_TRUE(shown.StabilityResults().empty()) << "none is stored";
        EXPECT_TRUE(ui::QuickICSRows(shown, false).empty());
    }
    EXPECT_EQ(ListColours(Wall), before) << "the list is painted as the stored statuses say";
}

// A wall that includes the search has it in each panel's analysis: the
// report's search counts as the design page's Analyze would, and what the
// page shows is what is stored.
TEST_F(DesignReportTest, ForAWallThatIncludesTheSearchTheReportsSearchIsStoredAsAnAnalysisWould) {
    Wall->SetIncludeICS(true);
    Wall->Save();
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSics")->SetTestValue(100.0);
    for (const auto& p : Wall->WallPanels()) {
        ASSERT_TRUE(Engine->AnalyzePanel(*p));
        p->Save();
    }
    WriteReport();
    for (std::size_t i = 0; i < Wall->WallPanels().size(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i + 1));
        TWallPanel& shown = *Wall->WallPanels()[i];
        EXPECT_EQ(shown.Status(), "FAIL");
        EXPECT_EQ(StoredStatus(shown), "FAIL");
        EXPECT_FALSE(ui::QuickICSRows(shown, false).empty());
    }
}

} // namespace design_report_test
} // namespace kelto::test
