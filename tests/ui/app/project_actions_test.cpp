// The main window's project and wall commands on the seeded database:
// opening and creating projects, the backup copy, Save As, and the wall
// commands with their refusals.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/probe_page.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/xml_project_file_step.h"
#include "ui/logic/project/project_file_step.h"
#include "ui/logic/project/project_names.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace project_actions_test {

// Writes a marker file and records each call.
class TFakeProjectFileStep : public ui::IProjectFileStep {
public:
    // Records the path before any throw, so a failed write still counts in Written; the close case
    // below relies on that to see one write more after FailWith is set. A successful call leaves a
    // file holding the project's name, which is enough for the exists checks.
    void WriteProject(TProject& project, const std::string& path) override {
        Written.push_back(path);
        // With FailWith set, the call throws a runtime_error whose text is FailWith itself; the
        // close case expects that exact text after "The system returned error:".
        if (FailWith) throw std::runtime_error(FailWith);
        std::ofstream(path) << project.Name();
    }
    // Reads nothing from the file: it queries the stored project again by its OID, loads it, adds
    // a revision numbered one past the current count (one stored revision gives revision 2), makes
    // that revision active, saves, and returns this fresh object in place of the open one.
    std::unique_ptr<TProject> LoadAsRevision(TProject& project, const std::string& path) override {
        Loaded.push_back(path);
        // A load is only expected for a path already written, so the copy must be written before
        // it is read back.
        EXPECT_TRUE(std::filesystem::exists(path));
        auto stored = IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
        stored->Load();
        TRevision* rev = stored->AddRevision(static_cast<int>(stored->Revisions().size()) + 1);
        stored->SetActiveRevision(rev);
        stored->Save();
        return stored;
    }
    std::vector<std::string> Written;
    std::vector<std::string> Loaded;
    const char* FailWith = nullptr;
};

using namespace kelto::ui;

// Counts the rows of table whose column equals value. The table and column are quoted into the SQL
// text while value is bound as a parameter, so only names the tests pass go there. The count comes
// back as a 64-bit variant alternative read with std::get.
long long Rows(const std::string& table, const std::string& column, const std::string& value) {
    return std::get<std::int64_t>(static_cast<TSqliteMgr*>(IOMgr)->FirstValue(
        "SELECT count(*) FROM \"" + table + "\" WHERE \"" + column + "\" = ?", {value}));
}

class ProjectActions : public TMainWindowTest {
protected:
    // The step is bound after the base setup has built Main, so every command that writes or reads
    // a project file in these tests goes through Step.
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->SetProjectFileStep(&Step);
    }
    // As the menu runs it: after the idle enabling.
    void Trigger(const char* name) {
        // Refreshing the enabled states first makes trigger() meet the same enabled or disabled
        // command a user would find in the menu.
        Main->UpdateActions();
        Main->Action(name)->trigger();
    }
    std::string Tab(int i) const { return Main->ContentTab()->tabText(i).toStdString(); }
    // The stored project of Objects.Project, opened again through the dialog.
    void OpenThroughDialog(const std::string& oid) {
        // The selection carries only the OID, with the other fields empty or zero; the open
        // command calls ChooseProject and opens whatever OID it gets.
        Main->ChooseProject = [oid] { return std::optional<TProjectSelection>(TProjectSelection{oid, "", "", 0, 0}); };
        Trigger("aOpenProject");
    }
    TFakeProjectFileStep Step;
};

TEST_F(ProjectActions, NewProjectStoresRevisionOneAndShowsTheProjectPageWithoutWallTabs) {
    NewProject("NCMA3", {"North"});
    // The project from NewProject is the open one that New Project replaces; the checks then look
    // only at the new project, its single stored revision and the lone project tab.
    Trigger("aNewProject");
    TProject* project = Main->CurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project, Objects.Project.get());
    EXPECT_TRUE(project->InDB());
    ASSERT_EQ(project->Revisions().size(), 1u);
    EXPECT_EQ(project->ActiveRevision()->Revision(), 1);
    EXPECT_EQ(Rows("Revision", "ProjectRef", project->OID()), 1);
    EXPECT_EQ(Main->ContentTab()->count(), 1);
    EXPECT_EQ(Main->ContentTab()->currentIndex(), 0);
    EXPECT_FALSE(Main->WallEditorShown());
    EXPECT_EQ(Main->windowTitle().toStdString(), "Project 0: [Rev. 1] -  Kelto Wall Designer");
}

TEST_F(ProjectActions, OpenProjectShowsOneTabPerWallAndTheWallEditorOnItsTab) {
    TProject& made = NewProject("NCMA3", {"North", "South", "East"});
    made.SetImperial(true);
    made.Save();
    SelectContentTab(0); // the page shows what it will save
    const std::string oid = made.OID();
    // Both values are set away from what opening should leave: the open must bring ImperialUnits
    // back to the project's true and reset the panel index to 0.
    SRWGlobalData().SetPanelIndex(3);
    ImperialUnits = false;

    OpenThroughDialog(oid);
    TProject* project = Main->CurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_NE(project, &made) << "the opened project is a fresh load";
    EXPECT_EQ(project, Objects.Project.get());
    EXPECT_TRUE(ImperialUnits);
    EXPECT_EQ(SRWGlobalData().PanelIndex(), 0);
    ASSERT_EQ(Main->ContentTab()->count(), 4);
    EXPECT_EQ(Tab(1), "North");
    EXPECT_EQ(Tab(2), "South");
    EXPECT_EQ(Tab(3), "East");
    // The open sets a wait cursor while loading; it must be gone once the open has finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    SelectContentTab(2);
    EXPECT_TRUE(Main->WallEditorShown());
    EXPECT_EQ(Main->CurrentWall(), project->ActiveRevision()->Walls()[1]);
    EXPECT_EQ(Main->WallsFrame()->Wall(), Main->CurrentWall());
    // Content tab 2 is the second wall, so the status text reads wall number 2 with its title
    // South.
    EXPECT_EQ(Main->StatusPanel(2)->text().toStdString(), "Editing Wall 2 South");

    // A pick that is gone opens nothing; cancelling opens nothing.
    OpenThroughDialog("{00000000-0000-4000-8000-000000000001}");
    // The unknown OID leaves the open project in place, the same pointer as before.
    EXPECT_EQ(Main->CurrentProject(), project);
    Main->ChooseProject = [] { return std::optional<TProjectSelection>(); };
    Trigger("aOpenProject");
    EXPECT_EQ(Main->CurrentProject(), project);
}

TEST_F(ProjectActions, SaveAsProposesTheNameAndWritesTheChosenPath) {
    TProject& project = NewProject("NCMA3", {"North"});
    // The slash in the client name cannot stay in a file name; the expected name turns "A/B" into
    // "A_B" at the start.
    project.SetClient("A/B");
    project.Save();
    SelectContentTab(0); // the page shows what it will save
    Main->UpdateActions();
    ASSERT_TRUE(Main->Action("aSaveAs")->isEnabled());
    // The queued answer is the path the save dialog returns; Saves records what the dialog was
    // asked with.
    FileDialogs.Answers = {std::string("/tmp/chosen.klt")};
    Trigger("aSaveAs");
    ASSERT_EQ(FileDialogs.Saves.size(), 1u);
    const TSaveFileRequest& request = FileDialogs.Saves[0];
    // The date is the one of the save just made, not an earlier one.
    const std::string expected = SaveAsFileName("A/B", "Dam", 1, project.ActiveRevision()->ModifyDate());
    EXPECT_EQ(request.FileName, expected);
    EXPECT_TRUE(request.FileName.starts_with("A_B_Dam_Rev1_"));
    EXPECT_EQ(request.Filters, "Kelto Files (*.klt)");
    EXPECT_EQ(request.DefaultSuffix, "klt");
    EXPECT_TRUE(request.PromptOverwrite);
    EXPECT_EQ(Step.Written, std::vector<std::string>{"/tmp/chosen.klt"});

    // Unbound, Save As is unavailable.
    Main->SetProjectFileStep(nullptr);
    Main->UpdateActions();
    EXPECT_FALSE(Main->Action("aSaveAs")->isEnabled());
}

TEST_F(ProjectActions, TheBackupGoesIntoAnExistingFolderOnlyAndAFailureIsReportedAndTheCloseGoesOn) {
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "proj";
    std::filesystem::create_directories(folder);
    TProject& project = NewProject("NCMA3", {"North"});
    const std::string oid = project.OID();

    // An empty folder and a folder that does not exist both skip the backup without a write or a
    // message.
    project.SetFolder("");
    Main->SaveProjectBackup();
    project.SetFolder((folder / "missing").string());
    Main->SaveProjectBackup();
    EXPECT_TRUE(Step.Written.empty());
    EXPECT_TRUE(Messages.Shown.empty());

    project.SetFolder(folder.string());
    project.Save();
    SelectContentTab(0); // the page shows what it will save
    // New Project writes the open project's copy before replacing it, named from client, project
    // and revision into the now existing folder.
    Trigger("aNewProject");
    const std::string backup = (folder / "Acme_Dam_Rev1.klt").string();
    EXPECT_EQ(Step.Written, std::vector<std::string>{backup});
    EXPECT_TRUE(std::filesystem::exists(backup));

    // Opening another project writes the open one's copy first.
    OpenThroughDialog(oid);
    // After the open above wrote the second copy, a cancelled open writes nothing, so the count
    // stays at 2.
    Main->ChooseProject = [] { return std::optional<TProjectSelection>(); };
    Trigger("aOpenProject");
    EXPECT_EQ(Step.Written.size(), 2u);

    // Shown so that close() runs the window's close handling; the failing write must be reported
    // once while the close still succeeds.
    Main->show();
    Step.FailWith = "read-only file system";
    const std::size_t writes = Step.Written.size();
    EXPECT_TRUE(Main->close());
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text,
              "Unable to save to project folder, please check the path. The system returned error: \r\n"
              "read-only file system");
    EXPECT_EQ(Step.Written.size(), writes + 1) << "the close wrote the copy of the open project";
}

TEST_F(ProjectActions, LeavingAWallTabWhosePageRefusesToSaveIsRefused) {
    // Counts the save through the base page and then refuses, so leaving the page must be vetoed.
    struct TRefusingPage : TProbePage {
        using TProbePage::TProbePage;
        bool Save(TWall* awall) override {
            TProbePage::Save(awall);
            return false;
        }
    };
    // The factory is read when the window builds its pages, so it is set before RebuildMain.
    WallPageFactory = [](int index, QWidget* parent) -> TWallPage* { return new TRefusingPage(index, parent); };
    RebuildMain();
    NewProject("NCMA3", {"North", "South"});
    Main->show();
    SelectContentTab(1);
    TVetoTabBar* tabs = Main->ContentTab();
    auto* page = static_cast<TProbePage*>(Main->WallsFrame()->Page(0));
    const int saves = page->Saves;
    // A real click on the tab bar goes through the bar's veto path, which SelectContentTab would
    // not exercise; the refused save keeps tab 1 and the wall editor shown.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(page->Saves, saves + 1) << "the page was asked";
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(Main->WallEditorShown());
}

TEST_F(ProjectActions, AskWallNameAsksAgainUntilAValidNameOrCancel) {
    // Answers are the prompt's replies in order, nullopt standing for cancel; Result, Warnings and
    // Name are what AskWallName returns, how many warnings it shows and the name left behind.
    struct TCase {
        std::vector<std::optional<std::string>> Answers;
        bool Result;
        int Warnings;
        const char* Name;
    };
    std::vector<TCase> cases = {
        {{std::string("North")}, true, 0, "North"},
        {{std::string(""), std::string("North")}, true, 0, "North"},
        {{std::nullopt}, false, 0, "start"},
        {{std::string("a\tb"), std::nullopt}, false, 1, "start"},
    };
    for (char c : std::string("\"*/:<>?\\|")) cases.push_back({{std::string("N") + c, std::string("N")}, true, 1, "N"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Shown.clear();
        Prompts.Asked.clear();
        Prompts.Answers.assign(c.Answers.begin(), c.Answers.end());
        std::string name = "start";
        EXPECT_EQ(Main->AskWallName(name), c.Result);
        EXPECT_EQ(name, c.Name);
        // The prompt is recorded as title, text and default joined by bars; the first prompt
        // always offers the name passed in.
        EXPECT_EQ(Prompts.Asked.front(), "New Wall|Enter a name for this wall|start");
        ASSERT_EQ(static_cast<int>(Messages.Shown.size()), c.Warnings);
        if (c.Warnings) {
            EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Warning);
            EXPECT_EQ(Messages.Shown[0].Text, InvalidWallNameText());
        }
    }
}

TEST_F(ProjectActions, NewWallNeedsClientNameAndStandardAndAddsTheTabLast) {
    // No standard and no walls, so both refusals can be reached.
    TProject& project = NewProject("", {});
    // Typed on the page shown: the page is saved before the check.
    auto* client = Main->ProjectPage()->findChild<QComboBox*>("ClientCombo");
    ASSERT_NE(client, nullptr);
    // The check reads the page's saved values, so clearing the combo's text alone yields the
    // client message, and typing "Acme" moves the refusal on to the missing standard.
    client->setEditText("");
    Prompts.Answers = {std::string("West")};
    Main->NewWallClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please select client and project names");
    client->setEditText("Acme");
    Main->NewWallClick();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "Please select a methodology Standard first");
    EXPECT_EQ(Messages.Shown[1].Title, "Creating Wall");
    // Both refusals come before the name prompt, so nothing is asked and no wall is made.
    EXPECT_TRUE(Prompts.Asked.empty());
    EXPECT_TRUE(project.ActiveRevision()->Walls().empty());

    TProject& withStd = NewProject("NCMA3", {"North"});
    SelectContentTab(1);
    Prompts.Answers = {std::string("West")};
    // The new wall's tab goes last, at 2 after the project tab and North, while the view returns
    // to the project tab with no current wall.
    Trigger("aNewWall");
    ASSERT_EQ(Main->ContentTab()->count(), 3);
    EXPECT_EQ(Tab(2), "West");
    EXPECT_EQ(Main->ContentTab()->currentIndex(), 0);
    EXPECT_EQ(Main->CurrentWall(), nullptr);
    EXPECT_EQ(Rows("Wall", "RevisionRef", withStd.ActiveRevision()->OID()), 2);
}

TEST_F(ProjectActions, CopyWallCarriesUnitSoilsReinforcementsCriteriaAndSettingsButNoStations) {
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* first = project.ActiveRevision()->Walls()[0];
    // Each part the copy must carry gets a value off its default, and a station is added that it
    // must not carry; each part is saved on its own.
    first->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    first->WallSRWUnit()->SetName("Unit A");
    first->SetBenchWidth(1.25);
    first->SetFilterFabricLapWidth(0.4);
    first->SetIncludeSeismic(true);
    first->ReinforcedWallSoil()->SetAusClass(2);
    TWallReinforcement* rein = first->AddReinforcement();
    rein->SetaaTlotReduction(0.7);
    ASSERT_FALSE(first->WallCriterias().empty());
    first->WallCriterias()[0]->SetTestValue(12.5);
    first->AddStation();
    first->Save();
    first->SaveReinforcements();
    first->SaveStations();
    first->SaveCriteria();

    Prompts.Answers = {std::string("Copy")};
    Trigger("aCopyWall");
    ASSERT_EQ(project.ActiveRevision()->Walls().size(), 2u);
    EXPECT_EQ(Tab(2), "Copy");

    // What a fresh load of the copy holds.
    TWall copy;
    // The empty wall only holds the copy's OID for the query; the wall compared is the one loaded
    // from the database.
    copy.SetOID(project.ActiveRevision()->Walls()[1]->OID());
    std::unique_ptr<TWall> stored = IOMgr->QueryOne<TWall>(GuidParam("oid", copy.OID()));
    ASSERT_NE(stored, nullptr);
    stored->SetRevision(project.ActiveRevision());
    stored->Load();
    ASSERT_NE(stored->WallSRWUnit(), nullptr);
    EXPECT_EQ(stored->WallSRWUnit()->Name(), "Unit A");
    EXPECT_EQ(stored->BenchWidth(), 1.25);
    EXPECT_EQ(stored->FilterFabricLapWidth(), 0.4);
    EXPECT_TRUE(stored->IncludeSeismic());
    EXPECT_EQ(stored->ReinforcedWallSoil()->AusClass(), 2);
    ASSERT_EQ(stored->WallReinforcements().size(), 1u);
    EXPECT_EQ(stored->WallReinforcements()[0]->aaTlotReduction(), 0.7);
    EXPECT_EQ(stored->WallCriterias().size(), first->WallCriterias().size());
    // The copied criterion is found by its criteria term, since the copy's criteria are distinct
    // objects.
    EXPECT_EQ(stored->FindFactor(first->WallCriterias()[0]->Criteria()->Term())->TestValue(), 12.5);
    // Stations and panels are left behind; the copy starts with neither.
    EXPECT_TRUE(stored->Stations().empty());
    EXPECT_TRUE(stored->WallPanels().empty());
}

TEST_F(ProjectActions, RenameStoresTheTitleAtOnceAndDeleteRemovesEveryRowOfTheWall) {
    TProject& project = NewProject("NCMA3", {"North", "South"});
    SelectContentTab(2);
    Prompts.Answers = {std::string("South Bank")};
    Trigger("aRenameWall");
    EXPECT_EQ(Tab(2), "South Bank");
    TWall* south = project.ActiveRevision()->Walls()[1];
    // Read back from the database right after the rename, with no other save in between.
    EXPECT_EQ(IOMgr->QueryOne<TWall>(GuidParam("oid", south->OID()))->Title(), "South Bank");

    south->AddStation();
    south->SaveStations();
    const std::string oid = south->OID();
    // Answering No keeps the wall; No is also the dialog's default button.
    Messages.Answers = {mbNo};
    Trigger("aDeleteWall");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Deleting wall South Bank. Are you sure (cannot be undone)?");
    EXPECT_EQ(Messages.Shown[0].DefaultButton(), mbNo);
    EXPECT_EQ(Rows("Wall", "oid", oid), 1);

    Messages.Answers = {mbYes};
    Trigger("aDeleteWall");
    EXPECT_EQ(Rows("Wall", "oid", oid), 0);
    // Every table keyed by WallRef must lose the wall's rows, the station added above among them.
    for (const char* table : {"Station", "WallSoil", "WallCriteria", "WallReinforcement", "Marker", "WallPanel"})
        EXPECT_EQ(Rows(table, "WallRef", oid), 0) << table;
    EXPECT_EQ(project.ActiveRevision()->Walls().size(), 1u);
    EXPECT_EQ(Main->ContentTab()->count(), 2);
    EXPECT_EQ(Main->CurrentWall(), nullptr);

    SelectContentTab(1);
    // Messages are not cleared: two confirmations came before, so the refusal is the third, and no
    // confirmation is asked for the only wall.
    Trigger("aDeleteWall");
    ASSERT_EQ(Messages.Shown.size(), 3u);
    EXPECT_EQ(Messages.Shown[2].Text, "Cannot delete only wall");
    EXPECT_EQ(Messages.Shown[2].Title, "Delete Wall");
}

TEST_F(ProjectActions, MoveLeftAndRightFollowTheTabAndRenumberTheWalls) {
    TProject& project = NewProject("NCMA3", {"A", "B", "C"});
    struct TCase {
        int Index;
        bool Left, Right;
    };
    // The project tab moves nowhere, the first wall only right, the middle wall both ways, the
    // last wall only left.
    for (const TCase& c :
         {TCase{0, false, false}, TCase{1, false, true}, TCase{2, true, true}, TCase{3, true, false}}) {
        SCOPED_TRACE(c.Index);
        SelectContentTab(c.Index);
        Main->UpdatePopupItems();
        EXPECT_EQ(Main->Menus().MoveLeft->isEnabled(), c.Left);
        EXPECT_EQ(Main->Menus().MoveRight->isEnabled(), c.Right);
    }
    SelectContentTab(1);
    Main->UpdatePopupItems();
    // A,B,C with A on tab 1: moving right gives B,A,C and follows A to tab 2; then C on tab 3
    // moving left gives B,C,A.
    Main->Menus().MoveRight->trigger();
    EXPECT_EQ(Main->ContentTab()->currentIndex(), 2);
    EXPECT_EQ(Tab(1), "B");
    EXPECT_EQ(Tab(2), "A");
    SelectContentTab(3);
    Main->UpdatePopupItems();
    Main->Menus().MoveLeft->trigger();
    EXPECT_EQ(Tab(2), "C");
    EXPECT_EQ(Tab(3), "A");
    const auto& walls = project.ActiveRevision()->Walls();
    for (std::size_t i = 0; i < walls.size(); ++i) {
        EXPECT_EQ(walls[i]->Title(), Tab(static_cast<int>(i) + 1));
        // Each wall's stored sequence is its 1-based tab position, so the new order is saved, not
        // only shown.
        EXPECT_EQ(IOMgr->QueryOne<TWall>(GuidParam("oid", walls[i]->OID()))->Sequence(), static_cast<int>(i) + 1);
    }
}

TEST_F(ProjectActions, AProjectWhoseLoadFailsRestoresTheCursorAndReachesTheHandler) {
    TProject& made = NewProject("NCMA3", {"North"});
    const std::string oid = made.OID();
    // Without the Marker table loading the project fails partway, after the wait cursor was set.
    static_cast<TSqliteMgr*>(IOMgr)->Execute("DROP TABLE \"Marker\"");
    OpenThroughDialog(oid);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_TRUE(Messages.Shown[0].Text.starts_with("Unexpected error encountered:\r\n")) << Messages.Shown[0].Text;
}

TEST_F(ProjectActions, TheOutputSaveStepsSaveTheProjectPageAndTheWallPageOnAWallTab) {
    std::vector<TProbePage*> pages;
    // The factory keeps each page it makes so the test can count that page's saves.
    WallPageFactory = [&pages](int index, QWidget* parent) -> TWallPage* {
        auto* page = new TProbePage(index, parent);
        pages.push_back(page);
        return page;
    };
    RebuildMain();
    TProject& project = NewProject("NCMA3", {"North"});
    SelectContentTab(0);
    Main->ProjectPage()->findChild<QLineEdit*>("SiteEdit")->setText("Saved site");
    // On the project tab the output step saves the page's edit into the project and on to the
    // database.
    Main->SaveBeforeOutput();
    EXPECT_EQ(project.Site(), "Saved site");
    EXPECT_EQ(IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()))->Site(), "Saved site");

    SelectContentTab(1);
    const int before = pages[0]->Saves;
    Main->SaveBeforeOutput();
    // The visible page, then the wall editor's own save of the same page.
    EXPECT_EQ(pages[0]->Saves, before + 2);
}

// A revision Copy once freed the walls while the criteria to extreme events
// pages still held one: the next focus-out on such a page (the one the Walls
// menu sends) stored into the freed wall.
TEST_F(ProjectActions, ACopiedRevisionLeavesNoPageHoldingAFreedWall) {
    Main->FirstDisplay();
    Main->show();
    // Making the window active lets setFocus give the field real focus, so the later focus-outs
    // land as in use.
    QApplication::setActiveWindow(Main.get());
    NewProject("AASHTO", {"North"});
    SelectContentTab(1);
    TWallsFrame* editor = Main->WallsFrame();
    // Page 4 is selected quietly and then the change handler runs, leaving an unsaved 0.15 in
    // PeakAccel on a page bound to the old revision's wall.
    editor->TabControl()->SelectQuietly(4);
    editor->TabControlChange();
    auto* peak = editor->CurrentFrame()->findChild<QLineEdit*>("PeakAccel");
    ASSERT_NE(peak, nullptr);
    peak->setFocus();
    peak->selectAll();
    QTest::keyClicks(peak, "0.15");

    Prompts.Answers = {std::string("South")};
    Trigger("aNewWall");
    ASSERT_EQ(Main->ContentTab()->currentIndex(), 0);
    Main->ProjectPage()->findChild<QPlainTextEdit*>("RevisionNote")->setPlainText("before the copy");
    // The revision Copy goes through the step's LoadAsRevision, which replaces the project and its
    // walls.
    Main->ProjectPage()->findChild<QPushButton*>("NewRevisionButton")->click();
    ASSERT_EQ(Step.Loaded.size(), 1u);
    TRevision* rev = Main->CurrentProject()->ActiveRevision();
    Prompts.Answers = {std::string("East")};
    Main->ProjectPage()->findChild<QPushButton*>("NewWallButton")->click();
    ASSERT_EQ(Main->ContentTab()->count(), static_cast<int>(rev->Walls().size()) + 1);
    TVetoTabBar* tabs = Main->ContentTab();
    // Clicking the last tab opens the editor on East, a wall of the new revision.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    ASSERT_TRUE(Main->WallEditorShown());

    // Pointer identity against the walls of the active revision; any other pointer belongs to no
    // open revision.
    const auto ownWall = [rev](const TWall* wall) {
        return std::any_of(rev->Walls().begin(), rev->Walls().end(), [wall](const auto& w) { return w.get() == wall; });
    };
    for (int i = 0; i < kWallPageCount; ++i) {
        const TWall* held = editor->Page(i)->Wall();
        EXPECT_TRUE(!held || ownWall(held)) << "page " << i << " holds a wall of no open revision";
    }
    // The Walls menu takes the focus from whichever field holds it; every
    // field of every page meets that focus-out here.
    auto* menu = Main->findChild<QMenu*>("WallsMenu");
    ASSERT_NE(menu, nullptr);
    menu->popup(Main->mapToGlobal(QPoint(10, 10)));
    Pump();
    for (int i = 0; i < kWallPageCount; ++i)
        for (QLineEdit* field : editor->Page(i)->findChildren<QLineEdit*>()) {
            // Each line edit of every page, visible or not, gets the focus-out the popup sends, so
            // a field still bound to a freed wall would store into it.
            QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
            QApplication::sendEvent(field, &out);
        }
    menu->close();
    Pump();
    // The streamed front() is only evaluated when the expectation fails, that is when Shown is not
    // empty.
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
}

// The Edit menu kept the last page's commands, enabled and doing nothing,
// once the wall editor was cleared; only a page change emptied it.
TEST_F(ProjectActions, EveryClearOfTheWallEditorLeavesNoCommandOfItsPage) {
    // A real XML step, so the revision Copy case writes and reads an actual file; Step is bound
    // again at the end.
    TXmlProjectFileStep files;
    Main->SetProjectFileStep(&files);
    TProject& project = NewProject("NCMA3", {"North", "South"});
    for (const auto& wall : project.ActiveRevision()->Walls()) StoreBlockWall(*wall);
    TWallsFrame* editor = Main->WallsFrame();
    // The loadings page of the wall on content tab wallTab, its commands in
    // the Edit menu.
    const auto showLoadings = [&](int wallTab) {
        SelectContentTab(wallTab);
        // Page 6 cuts the wall into panels, which page 7 needs before it opens.
        ShowWallTab(6); // cuts the wall into panels
        ShowWallTab(7);
        EXPECT_FALSE(Main->EditMenu()->actions().empty());
        EXPECT_FALSE(editor->FrameShortCuts().empty());
    };
    struct TCase {
        const char* Name;
        int WallTab;
        std::function<void()> Clear;
    };
    // The cases run in order on one shared project: Delete Wall removes South on tab 2, leaving
    // only North, so the later cases use tab 1.
    const TCase cases[] = {
        {"Project tab", 1, [&] { SelectContentTab(0); }},
        {"Delete Wall", 2,
         [&] {
             Messages.Answers = {mbYes};
             Trigger("aDeleteWall");
             ASSERT_EQ(Main->CurrentProject()->ActiveRevision()->Walls().size(), 1u);
         }},
        {"revision Copy", 1,
         [&] {
             SelectContentTab(0);
             Main->ProjectPage()->findChild<QPushButton*>("NewRevisionButton")->click();
             ASSERT_EQ(Main->CurrentProject()->ActiveRevision()->Revision(), 2);
         }},
        {"New Project", 1, [&] { Trigger("aNewProject"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        showLoadings(c.WallTab);
        c.Clear();
        EXPECT_TRUE(Main->EditMenu()->actions().empty());
        EXPECT_TRUE(editor->FrameShortCuts().empty());
        // A cleared editor keeps no page: no Edit commands, no routed shortcuts and no current
        // frame.
        EXPECT_EQ(editor->CurrentFrame(), nullptr);
    }
    Main->SetProjectFileStep(&Step);
}

} // namespace project_actions_test
} // namespace kelto::test
