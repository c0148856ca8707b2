#pragma once
// Fixture of the widget tests: a temporary home with a copy of the seed
// database, the recording services, and every process-wide setting put
// back after the test (unit system, number format, global data, engine
// manager, services, hooks).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "tests/support/temp_home.h"
#include "tests/ui/support/fake_services.h"
#include "ui/app/srw_main.h"

class QScreen;

namespace kelto {
class TProject;
class TWall;
class TWallReinforcement;
} // namespace kelto

namespace kelto::ui {
class TWallPage;
} // namespace kelto::ui

namespace kelto::test {

class TUiTest : public TKeltoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs posted events until pred holds, at most a few seconds.
    static bool WaitFor(const std::function<bool()>& pred);
    // Runs the events posted so far.
    static void Pump();
    // The 1024 x 768 screen beside the one windows open on; null on a
    // platform the tests did not set up.
    static QScreen* SmallScreen();
    // Each box then takes the focus as a real one does: a window of its own
    // becomes active (a focus-out for the field that had the focus) and the
    // previous window gets it back when the box closes.
    void BoxesTakeTheFocus();

    TFakeMessages Messages;
    TFakeFileDialogs FileDialogs;
    TFakePrompts Prompts;
    TFakeDesktop Desktop;
    TFakeProgress ProgressRec;

private:
    bool FImperial = false;
    TNumberFormat FNumberFormat;
    ui::IMessageService* FMessages = nullptr;
    ui::IFileDialogService* FFileDialogs = nullptr;
    ui::IPromptService* FPrompts = nullptr;
    ui::IDesktopService* FDesktop = nullptr;
    ui::IProgressService* FProgress = nullptr;
};

// The real start-up objects and the main window on the seeded database.
// Gives wall a block facing unit (0.2 m high, 0.45 m wide, 0.3 m deep, of
// unitType) and three stations (0 m: top 1.2, bottom 0; 6 m: 2.0, 0; 12 m:
// 1.6, 0.2), and stores the wall and its stations.
void StoreBlockWall(TWall& wall, int unitType = 0);

// Gives wall a facing unit 0.2 m high, 0.45 m wide and 0.3 m deep of
// 59.4 kg, and a reinforcement "Grid" of ultimate strength 40; returns it.
TWallReinforcement& AddUnitAndGrid(TWall& wall);

// Adds to wall the product "Grid" every engine takes (no factor of 0,
// which the engines refuse), not yet stored.
TWallReinforcement& AddPassingGrid(TWall& wall);

// Gives every panel of wall layers of one product "Grid" on every third
// course from the second, three times the panel's height long, and the
// status "PASS", and stores them.
void LayOutPassingPanels(TWall& wall);

class TMainWindowTest : public TUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new project under the standard of code (none: no standard) with
    // walls of these titles, made current and shown in the wall tabs.
    TProject& NewProject(const std::string& code, const std::vector<std::string>& walls);
    // Selects content tab index as the user would and runs the change.
    void SelectContentTab(int index);
    // Shows wall editor page tab as the user would, the posted events run;
    // returns the page.
    ui::TWallPage* ShowWallTab(int tab);
    // Builds the main window again (after a change of WallPageFactory, say).
    void RebuildMain(TProgressCallback progress = {});

    ui::TStartupObjects Objects;
    std::unique_ptr<ui::TSRWMain> Main;
};

} // namespace kelto::test
