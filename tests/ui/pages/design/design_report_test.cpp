// A report with the compound stability sections runs the search for panels
// that have no results of it; the design page must still show what is
// stored afterwards, in its panel list as in its quick results.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <fstream>
#include <iterator>

#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "tests/ui/support/fake_services.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/services/message_service.h"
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

// An engine's refusal of a panel's inputs while the report analysed it was
// told as "Unexpected error encountered ... Press Yes to continue, No to
// exit": no panel named, and No ended the program. The box names the panel
// and the cause, and says that the earlier report was left as it was.
TEST_F(DesignReportTest, AnEngineRefusalWhileTheReportAnalysesNamesThePanelAndLeavesTheFile) {
    TFakeMessages messages;
    // The program's services, put back however the test ends.
    struct TServices {
        ui::IMessageService* Messages;
        TAnalysisEngineManager* Engines;
        ~TServices() {
            ui::SetMessageService(Messages);
            GEngineManager = Engines;
        }
    } const restore{ui::SetMessageService(&messages), GEngineManager};
    GEngineManager = Manager.get();
    Controller().Analyze(ui::TAnalyzeOrigin::AllButton, {});
    for (int i = 0; i < 3; ++i) ASSERT_EQ(StoredStatus(Panel(i)), "PASS");
    {
        ui::TReportOptionsForm form;
        form.Load(*Project);
        form.Check(report::rsPanelSummaryReport)->setChecked(true);
        auto* panels = form.findChild<QListWidget*>("PanelList");
        ASSERT_EQ(panels->count(), 3);
        for (int i = 0; i < panels->count(); ++i) panels->item(i)->setCheckState(Qt::Checked);
        std::filesystem::create_directories(std::filesystem::path(form.Path()).parent_path());
        std::ofstream(form.Path(), std::ios::binary) << "earlier report";
        Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
        Engine->RaiseRefusal = true;
        Engine->RaiseText = "The live load is negative";
        form.findChild<QPushButton*>("SaveButton")->click();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Kind, ui::TMsgKind::Information);
        EXPECT_EQ(messages.Shown[0].Text, "Panel 2 cannot be analyzed: the live load is negative.\r\n\r\nMend it, "
                                          "then write the report again.\r\n\r\nThe report was not written; \"" +
                                              form.Path() + "\" was left as it was.");
        std::ifstream in(form.Path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier report");
        // The refused panel keeps no verdict judged on the refused inputs.
        EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
        EXPECT_EQ(Panel(1).Status(), "PEND");
        EXPECT_EQ(StoredStatus(Panel(0)), "PASS");
        EXPECT_EQ(StoredStatus(Panel(2)), "PASS");

        // Every refused panel, not only the first, is named in the one box
        // and goes back to pending.
        messages.Shown.clear();
        Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(0) || &p == &Panel(2); };
        form.findChild<QPushButton*>("SaveButton")->click();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text,
                  "Panel 1 cannot be analyzed: the live load is negative.\r\nPanel 3 cannot be analyzed: the live "
                  "load is negative.\r\n\r\nMend them, then write the report again.\r\n\r\nThe report was not "
                  "written; \"" +
                      form.Path() + "\" was left as it was.");
        EXPECT_EQ(StoredStatus(Panel(0)), "PEND");
        EXPECT_EQ(StoredStatus(Panel(2)), "PEND");
    }
}

} // namespace design_report_test
} // namespace kelto::test
