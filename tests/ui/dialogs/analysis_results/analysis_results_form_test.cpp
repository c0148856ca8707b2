// The detailed results dialog on an analysed panel, shown without blocking.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/widgets/result_list.h"

namespace kelto::test {
namespace analysis_results_form_test {

using AnalysisResultsFormTest = DesignAnalysisFixture;

TEST_F(AnalysisResultsFormTest, OpensOnAnAnalysedPanelAndItsViewsRefillTheLists) {
    Wall->SetIncludeICS(true);
    Wall->Save();
    Controller().FullOutput({0});
    ui::TAnalysisResultsForm form(nullptr);
    form.DisplayPanel(Panel(0), *Manager);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Detailed Results");

    QTreeWidget* results = form.ResultsList();
    QTreeWidget* calc = form.CalcList();
    QTreeWidget* ics = form.ICSList();
    QTreeWidget* detail = form.ICSDetailList();
    ASSERT_GT(results->topLevelItemCount(), 1);
    EXPECT_EQ(results->topLevelItem(0)->text(0), "External");
    ASSERT_GT(ics->topLevelItemCount(), 0);
    EXPECT_EQ(calc->topLevelItem(0)->text(0), "General");

    // A heading changes nothing; a check refills the calculation lines.
    results->setCurrentItem(results->topLevelItem(0));
    EXPECT_EQ(calc->topLevelItemCount(), 1);
    results->setCurrentItem(results->topLevelItem(1));
    EXPECT_EQ(calc->topLevelItem(0)->text(0), "General");

    ics->setCurrentItem(ics->topLevelItem(0));
    ASSERT_EQ(detail->topLevelItemCount(), 12);
    EXPECT_EQ(detail->topLevelItem(11)->text(0), "Sum FDyn");

    // Seismic on a wall without seismic loading: no ICS rows, no circle.
    QTest::mouseClick(form.findChild<QRadioButton*>("SeismicRadio"), Qt::LeftButton);
    EXPECT_EQ(ics->topLevelItemCount(), 0);
    EXPECT_EQ(detail->topLevelItemCount(), 0);
    QTest::mouseClick(form.findChild<QRadioButton*>("StaticRadio"), Qt::LeftButton);
    EXPECT_GT(ics->topLevelItemCount(), 0);
}

} // namespace analysis_results_form_test
} // namespace kelto::test
