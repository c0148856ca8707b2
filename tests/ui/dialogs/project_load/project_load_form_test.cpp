/*
 * Tests the dialog that imports an exported project file, driving it offscreen through the
 * main-window fixture. TProjectLoadFormTest writes the current project to a file with TKeltoXML,
 * optionally editing the text first, so that each test can pick the prompt case: an OID already on
 * file, a new OID, or a broken structure. Modal runs are driven by zero-delay timers that click a
 * button once the dialog's event loop starts, and the tests then check the revision, wall and
 * settings state left behind. Oversized files and folders are refused in the constructor by an
 * exception, before any dialog is shown.
 */
#include "ui/dialogs/project_load/project_load_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/logging/user_folders.h"
#include "domain/project/revision.h"
#include "domain/support/ini_file.h"
#include "exchange/xml/kelto_xml.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/srw_main.h"

namespace kelto {
namespace project_load_form_test {

// Fixture whose helpers export the current project to a file under $HOME and count rows in a
// table.
class TProjectLoadFormTest : public test::TMainWindowTest {
protected:
    // The current project as a file; edit changes its text first.
    std::string ProjectFile(const std::function<void(std::string&)>& edit = {}) {
        TKeltoXML xml;
        xml.SaveProject(*Objects.Project);
        std::string text = xml.SaveToString();
        if (edit) edit(text);
        const std::string path = std::string(std::getenv("HOME")) + "/load.klt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    long long Count(const char* table) {
        return std::get<std::int64_t>(IOMgr->FirstValue(std::string("SELECT count(*) FROM \"") + table + "\""));
    }
};

// Replaces only the first match; the ASSERT inside a void helper ends just this helper, so a
// missing text fails the test while the caller carries on.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_F(TProjectLoadFormTest, ThePromptAndTheButtonsFollowWhatIsStored) {
    NewProject("NCMA3", {"North"});
    const std::string oid = Objects.Project->OID();
    {
        ui::TProjectLoadForm form(ProjectFile());
        EXPECT_EQ(form.windowTitle(), "Load Project");
        // No minimise or maximise button, and the dialog keeps its size.
        EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
        // The dialog has a fixed size of 529x193.
        EXPECT_EQ(form.size(), QSize(529, 193));
        EXPECT_EQ(form.findChild<QLabel*>("ClientLabel")->text(), "Acme");
        EXPECT_EQ(form.findChild<QLabel*>("PrjNameLabel")->text(), "Dam [Rev. 1]");
        // The OID already stored offers the next revision number, here 2 after revision 1.
        EXPECT_EQ(form.PromptLabel()->text(),
                  "This project is already on file.\n    - You may add it as Revision 2\n    - or as a new Project.");
        EXPECT_TRUE(form.NewProjectButton()->isEnabled());
        EXPECT_TRUE(form.NewRevisionButton()->isEnabled());
    }
    {
        // A fresh OID makes the project unknown, so only the new-project button is enabled.
        ui::TProjectLoadForm form(ProjectFile([&](std::string& t) { Replace(t, oid, NewID()); }));
        EXPECT_EQ(form.PromptLabel()->text(),
                  "This project is not currently on file.\n    - You may add it as a new Project.");
        EXPECT_TRUE(form.NewProjectButton()->isEnabled());
        EXPECT_FALSE(form.NewRevisionButton()->isEnabled());
    }
    {
        ui::TProjectLoadForm form(ProjectFile([](std::string& t) {
            // Renaming the first opening tag and the last closing tag (11 characters long) removes
            // the Revision element, and the file is rejected with both buttons disabled.
            Replace(t, "<Revision>\n", "<Other>\n");
            t.replace(t.rfind("</Revision>"), 11, "</Other>");
        }));
        EXPECT_EQ(form.PromptLabel()->text(), "This file does not appear to be a valid file, cannot import");
        EXPECT_FALSE(form.NewProjectButton()->isEnabled());
        EXPECT_FALSE(form.NewRevisionButton()->isEnabled());
    }
    // A file that cannot be read throws from the constructor, so no dialog is shown.
    EXPECT_THROW(ui::TProjectLoadForm("/nonexistent/x.klt"), TKeltoException);
}

TEST_F(TProjectLoadFormTest, CancelStoresNothingAndALoadReturnsTheProject) {
    NewProject("NCMA3", {"North"});
    const std::string path = ProjectFile();
    const long long revisions = Count("Revision");
    {
        ui::TProjectLoadForm form(path);
        // The zero-delay timer fires once Execute's modal loop is running, so the click happens
        // inside the dialog.
        QTimer::singleShot(0, &form, [&form] { form.CancelButton()->click(); });
        EXPECT_FALSE(form.Execute());
        EXPECT_EQ(Count("Revision"), revisions);
    }
    ui::TProjectLoadForm form(path);
    QTimer::singleShot(0, &form, [&form] { form.NewRevisionButton()->click(); });
    // Execute returns the loaded project as a unique_ptr; the cancel above returned an empty one.
    std::unique_ptr<TProject> prj = form.Execute();
    ASSERT_TRUE(prj);
    EXPECT_EQ(prj->ActiveRevision()->Revision(), 2);
    EXPECT_EQ(Count("Revision"), revisions + 1);
    // The busy cursor set during the load has been removed again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// File > Load Project From: the chosen file through the load dialog, the
// loaded revision opened, the client remembered for the open dialog.
TEST_F(TProjectLoadFormTest, LoadProjectFromOpensTheLoadedRevisionAndRemembersTheClient) {
    TProject& project = NewProject("NCMA3", {"North"});
    const std::string oid = project.OID();
    const std::string client = project.Client();
    FileDialogs.Answers = {ProjectFile()};
    // Queued on the main window, this finds the load dialog as the active modal widget once the
    // File action has opened it; a failing ASSERT only leaves the lambda.
    QTimer::singleShot(0, Main.get(), [] {
        auto* form = qobject_cast<ui::TProjectLoadForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->NewRevisionButton()->click();
    });
    Main->UpdateActions();
    ASSERT_TRUE(Main->Action("aLoadFrom")->isEnabled());
    Main->Action("aLoadFrom")->trigger();
    TProject* open = Main->CurrentProject();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->OID(), oid);
    EXPECT_EQ(open->ActiveRevision()->Revision(), 2);
    // The loaded client is written under LastClient in the settings file, where the open dialog
    // reads it.
    EXPECT_EQ(TIniFile(AppDataFolder() + "/config.ini").ReadString("LastClient", "options", ""), client);
}

// Guards the preview reading a file of any size before the size cap applied,
// and a folder coming back as a library text without its path. The large
// file is sparse: nothing is written to disk.
TEST_F(TProjectLoadFormTest, AnOversizedFileOrAFolderIsRefusedBeforeTheDialogReadsIt) {
    const std::string home = std::getenv("HOME");
    const std::string big = home + "/big.klt";
    { std::ofstream create(big); }
    // Setting the size one byte past TKeltoXML::MaxFileBytes trips the size cap and gives a
    // TKeltoWarning.
    std::filesystem::resize_file(big, TKeltoXML::MaxFileBytes + 1);
    EXPECT_THROW(ui::TProjectLoadForm{big}, TKeltoWarning);
    std::filesystem::remove(big);
    try {
        // The home folder itself must throw a TKeltoException whose message quotes the path;
        // reaching the line below means a dialog was built.
        ui::TProjectLoadForm form(home);
        ADD_FAILURE() << "shown";
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("'" + home + "'"), std::string::npos) << e.what();
    }
}

TEST_F(TProjectLoadFormTest, AFailedLoadIsReportedAndKeepsTheDialogOpenWithNothingStored) {
    NewProject("NCMA3", {"North"});
    const std::string path = ProjectFile(
        [](std::string& t) { Replace(t, "<Title>North</Title>", "<Title>North</Title><Sequence>x</Sequence>"); });
    const long long walls = Count("Wall");
    ui::TProjectLoadForm form(path);
    bool stillOpen = false;
    // Runs inside the modal loop: after the failed load the dialog is still visible, the cursor
    // and the loading label are back, and Cancel then ends Execute with nothing returned.
    QTimer::singleShot(0, &form, [&] {
        form.NewProjectButton()->click();
        stillOpen = form.isVisible();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(form.findChild<QLabel*>("LoadingLabel")->isVisible());
        form.CancelButton()->click();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("is not a valid integer value"), std::string::npos) << Messages.Shown[0].Text;
    // The failed load leaves the Wall count unchanged.
    EXPECT_EQ(Count("Wall"), walls);
}

} // namespace project_load_form_test
} // namespace kelto
