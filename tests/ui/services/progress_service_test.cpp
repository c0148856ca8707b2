#include "ui/services/progress_service.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Keys and clicks during a wait for another program were dropped. They come
// here as the window system brings them, to the window: held, they are
// done in order once the wait is over, a shortcut among them tried as a
// shortcut.
TEST_F(ProgressServiceTest, KeysAndClicksDuringAWaitAreDoneInOrderOnceItIsOver) {
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* edit = new QLineEdit(central);
    auto* button = new QPushButton("Go", central);
    button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.setCentralWidget(central);
    // The status line the wait shows is there before, as in the program.
    window.statusBar();
    std::vector<std::string> done;
    QObject::connect(button, &QPushButton::clicked, [&] { done.push_back("click " + edit->text().toStdString()); });
    QAction* action = window.addAction("Again");
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QObject::connect(action, &QAction::triggered, [&] { done.push_back("shortcut " + edit->text().toStdString()); });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QWindow* handle = window.windowHandle();
    const QPoint onButton = button->mapTo(&window, button->rect().center());

    ui::TLockWaitStatus wait;
    wait.WaitBegins("the change can be saved");
    QTest::keyClick(handle, Qt::Key_1);
    QTest::mouseClick(handle, Qt::LeftButton, {}, onButton);
    QTest::keyClick(handle, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_2);
    wait.StillWaiting();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(done, std::vector<std::string>{});
    wait.WaitEnds();
    Pump();
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(done, (std::vector<std::string>{"click 1", "shortcut 1"}));

    // A click whose button the action moved away goes to nothing, never to
    // what stands there now.
    auto* other = new QPushButton("Other", central);
    QObject::connect(other, &QPushButton::clicked, [&] { done.push_back("other"); });
    done.clear();
    wait.WaitBegins("the change can be saved");
    QTest::mouseClick(handle, Qt::LeftButton, {}, onButton);
    wait.WaitEnds();
    layout->insertWidget(1, other);
    other->show();
    layout->activate();
    ASSERT_EQ(window.childAt(onButton), other);
    Pump();
    EXPECT_EQ(done, std::vector<std::string>{});
}

// A click held during Generate's wait on the empty Quick Results list
// selected the row Generate put there: the list is the same widget, so only
// its rows tell that what the user clicked is gone. A click on a list whose
// rows stayed is done as it was meant.
TEST_F(ProgressServiceTest, AHeldClickOnAListWhoseRowsChangedDuringTheWaitIsDropped) {
    QMainWindow window;
    auto* list = new QTableWidget(2, 1, &window);
    window.setCentralWidget(list);
    window.statusBar();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow* handle = window.windowHandle();
    struct TCase {
        const char* Name;
        int RowsBefore;
        // What the action does to the list during the wait.
        std::function<void()> Action;
        int Selected;
    };
    const TCase cases[] = {
        {"rows left as they were", 2, [] {}, 1},
        {"rows put into an empty list", 0, [list] { list->setRowCount(2); }, -1},
        {"rows replaced by as many others", 2,
         [list] {
             list->clear();
             list->setItem(1, 0, new QTableWidgetItem("Bearing Capacity"));
         },
         -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        list->clearSelection();
        list->setCurrentItem(nullptr);
        list->setRowCount(c.RowsBefore);
        for (int row = 0; row < c.RowsBefore; ++row) list->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        Pump();
        // Where the second row stands, or will.
        const QPoint second = list->viewport()->mapTo(
            &window, QPoint(list->columnViewportPosition(0) + 5, list->verticalHeader()->defaultSectionSize() * 3 / 2));
        ui::TLockWaitStatus wait;
        wait.WaitBegins("the change can be saved");
        QTest::mouseClick(handle, Qt::LeftButton, {}, second);
        c.Action();
        wait.WaitEnds();
        Pump();
        EXPECT_EQ(list->currentRow(), c.Selected);
        EXPECT_EQ(list->selectedItems().size(), c.Selected < 0 ? 0 : 1);
    }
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
