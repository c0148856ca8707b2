#include "ui/services/progress_service.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/support/ui_fixture.h"

namespace kelto::test {
namespace progress_service_test {

class ProgressServiceTest : public TUiTest {};

TEST_F(ProgressServiceTest, TextNamesThePanelAndItsPlaceInTheRun) {
    EXPECT_EQ(ui::ProgressText(3, 17, 40), "Panel 17 (3 of 40)");
}

TEST_F(ProgressServiceTest, StatusBarFormShowsStepsHoldsOffInputAndRestoresAtTheEnd) {
    ui::TStatusBarProgress form;
    QMainWindow window;
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    window.show();
    edit->setFocus();
    Pump();
    {
        form.Begin("Analyze", 2);
        EXPECT_TRUE(form.Busy());
        form.Step(1, 7);
        EXPECT_EQ(window.statusBar()->currentMessage(), "Panel 7 (1 of 2)");
        QTest::keyClicks(edit, "12");
        EXPECT_EQ(edit->text(), "") << "typing during a run must not reach the window";
        // A nested run (a generate inside an analyse) leaves the outer one running.
        form.Begin("inner", 1);
        form.End();
        EXPECT_TRUE(form.Busy());
        form.End();
    }
    EXPECT_FALSE(form.Busy());
    EXPECT_EQ(window.statusBar()->currentMessage(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->text(), "12");
}

TEST_F(ProgressServiceTest, ACloseDuringARunIsHeldUntilTheRunEnds) {
    ui::TStatusBarProgress form;
    QMainWindow window;
    window.show();
    Pump();
    form.Begin("Analyze", 3);
    form.Step(1, 1);
    EXPECT_FALSE(window.close()) << "the run is never cut";
    form.Step(2, 2);
    EXPECT_TRUE(window.isVisible());
    form.End();
    EXPECT_TRUE(window.isVisible()) << "carried out once the event loop takes over";
    Pump();
    EXPECT_FALSE(window.isVisible());
    // Without a run a close goes through at once.
    window.show();
    EXPECT_TRUE(window.close());
}

TEST_F(ProgressServiceTest, RunGuardEndsOnAnException) {
    try {
        ui::TProgressRun run("Generate", 3);
        run.Step(1, 4);
        throw std::runtime_error("engine");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ProgressRec.Calls, (std::vector<std::string>{"begin Generate 3", "step 1 4", "end"}));
}

} // namespace progress_service_test
} // namespace kelto::test
