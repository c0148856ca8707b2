/*
 * Implements the widget-test fixtures. TUiTest swaps each UI service for a recording fake in
 * SetUp, and TearDown restores the saved unit system, number format and services. TMainWindowTest
 * builds the real main window on top of that. RebuildMain and TearDown release things in one
 * order: current project, then window, project and data manager. The free helpers build walls
 * through the domain setters for tests that need a wall the engines accept.
 */
#include "tests/ui/support/ui_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {

// Each Set...Service call returns the service it replaces, and the pointer is kept so TearDown can
// put it back.
void TUiTest::SetUp() {
    FImperial = ImperialUnits;
    FNumberFormat = NumberFormat;
    FMessages = ui::SetMessageService(&Messages);
    FFileDialogs = ui::SetFileDialogService(&FileDialogs);
    FPrompts = ui::SetPromptService(&Prompts);
    FDesktop = ui::SetDesktopService(&Desktop);
    FProgress = ui::SetProgressService(&ProgressRec);
}

void TUiTest::TearDown() {
    // Posted events are delivered while the fakes are still installed, before anything is
    // restored.
    Pump();
    ImperialUnits = FImperial;
    NumberFormat = FNumberFormat;
    ui::SetMessageService(FMessages);
    ui::SetFileDialogService(FFileDialogs);
    ui::SetPromptService(FPrompts);
    ui::SetDesktopService(FDesktop);
    ui::SetProgressService(FProgress);
    ui::StartupUpdateCheck = nullptr;
    ui::WallPageFactory = nullptr;
    // A test that ended the application loop (a box answered No) leaves Qt
    // ending every later local loop at once until the application loop runs
    // again: run it once, so tests sharing the process start clean.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The zero-delay quit makes exec return as soon as its loop has started once.
    QCoreApplication::exec();
}

// qWaitFor keeps processing events and checks pred until it holds or 5000 ms pass; the result
// tells whether pred held.
bool TUiTest::WaitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 5000); }

void TUiTest::Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QScreen* TUiTest::SmallScreen() {
    // Matches the name given to the second screen in the offscreen screen file written at
    // start-up.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == "XGA") return screen;
    return nullptr;
}

void TUiTest::BoxesTakeTheFocus() {
    Messages.WhileShown = [] {
        QWidget* before = QApplication::activeWindow();
        QPushButton box("OK");
        // The dialog flag makes the button a window of its own, so showing it takes activation
        // away from the window that had it.
        box.setWindowFlag(Qt::Dialog);
        box.show();
        // The box's own loop handles its activation while it is up.
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        if (before) {
            before->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(before));
        }
    };
}

void TMainWindowTest::SetUp() {
    TUiTest::SetUp();
    RebuildMain();
}

void TMainWindowTest::RebuildMain(TProgressCallback progress) {
    // The current project is detached first, so global data never points at a project freed just
    // after.
    if (HasSRWGlobalData()) SRWGlobalData().SetCurrentProject(nullptr);
    Main.reset();
    Objects.Project.reset();
    Objects.DataManager.reset();
    TDataManagerOptions options;
    options.ResourcesFolder = std::filesystem::path(KELTO_SEED_DATABASE).parent_path().string();
    options.Progress = std::move(progress);
    Main = std::make_unique<ui::TSRWMain>(Objects, options);
    // If the start fails, the first message shown, if any, is added to the failure output.
    ASSERT_FALSE(Main->StartupFailed()) << (Messages.Shown.empty() ? "" : Messages.Shown.front().Text);
}

void TMainWindowTest::TearDown() {
    if (HasSRWGlobalData()) SRWGlobalData().SetCurrentProject(nullptr);
    Main.reset();
    Objects.Project.reset();
    Objects.DataManager.reset();
    // With the window and data manager gone, global data and the engine manager must be gone too.
    EXPECT_FALSE(HasSRWGlobalData());
    EXPECT_EQ(GEngineManager, nullptr);
    TUiTest::TearDown();
}

void StoreBlockWall(TWall& wall, int unitType) {
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetName("Block");
    unit->SetUnitType(unitType);
    unit->SetHeight(0.2);
    unit->SetWidth(0.45);
    unit->SetDepth(0.3);
    // A weightless unit is refused by every engine.
    unit->SetMass(59.4);
    wall.SetWallSRWUnit(std::move(unit));
    // Each row is the origin, top and bottom of one station, in that order.
    const double rows[][3] = {{0, 1.2, 0}, {6, 2.0, 0}, {12, 1.6, 0.2}};
    for (const auto& r : rows) {
        TStation* s = wall.AddStation();
        s->SetOrigin(r[0]);
        s->SetTop(r[1]);
        s->SetBottom(r[2]);
    }
    wall.Save();
    wall.SaveStations();
}

TWallReinforcement& AddUnitAndGrid(TWall& wall) {
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetHeight(0.2);
    unit->SetWidth(0.45);
    unit->SetDepth(0.3);
    unit->SetMass(59.4);
    wall.SetWallSRWUnit(std::move(unit));
    TWallReinforcement* wr = wall.AddReinforcement();
    wr->SetName("Grid");
    wr->SetTult(40);
    return *wr;
}

TWallReinforcement& AddPassingGrid(TWall& wall) {
    TWallReinforcement* rein = wall.AddReinforcement();
    rein->SetName("Grid");
    rein->SetTult(40);
    rein->SetCreep(1.6);
    rein->SetDurability(1.1);
    rein->SetInstallDamage(1.05);
    rein->SetSlidingCoeff(0.8);
    rein->SetPulloutCoeff(0.85);
    return *rein;
}

TProject& TMainWindowTest::NewProject(const std::string& code, const std::vector<std::string>& walls) {
    Objects.Project = std::make_unique<TProject>();
    TProject& project = *Objects.Project;
    project.SetName("Dam");
    project.SetClient("Acme");
    // A code that matches nothing leaves the project without a standard; if codes repeat, the last
    // match wins.
    for (const auto& standard : SRWGlobalData().Standards())
        if (standard->Code() == code) project.SetStandard(standard.get());
    project.Load();
    SRWGlobalData().SetCurrentProject(&project);
    for (const std::string& title : walls) project.ActiveRevision()->AddWall(title)->Save();
    // The tabs are rebuilt for the active revision, tab 0 is selected without its change signal,
    // and the change handler is run by hand, as SelectContentTab does.
    Main->UpdateWallTabs(project.ActiveRevision());
    Main->ContentTab()->SelectQuietly(0);
    Main->ContentTabChange();
    Main->ShowProjectInfo();
    return project;
}

void TMainWindowTest::SelectContentTab(int index) {
    Main->ContentTab()->SelectQuietly(index);
    Main->ContentTabChange();
}

ui::TWallPage* TMainWindowTest::ShowWallTab(int tab) {
    ui::TWallsFrame* frame = Main->WallsFrame();
    // SelectQuietly bypasses the bar's change path, so TabControlChange is called directly, and
    // Pump then runs what the page posted, such as its after-show step.
    frame->TabControl()->SelectQuietly(tab);
    frame->TabControlChange();
    Pump();
    return frame->CurrentFrame();
}

void LayOutPassingPanels(TWall& wall) {
    TWallReinforcement* rein = &AddPassingGrid(wall);
    // The product is stored before any layer points at it.
    wall.SaveReinforcements();
    for (const auto& panel : wall.WallPanels()) {
        // Every third course from the second: with 10 courses, layers go on courses 2, 5 and 8,
        // and a panel of fewer than two courses gets none.
        for (int course = 2; course <= panel->TotalCourses(); course += 3) {
            TLayer* layer = panel->AddLayer();
            layer->SetWallReinforcement(rein);
            layer->SetCourse(course);
            layer->SetElevation(panel->ElevationAt(course));
            layer->SetWidth(3 * panel->Height());
        }
        panel->SetStatus("PASS");
        panel->Save();
    }
}

} // namespace kelto::test
