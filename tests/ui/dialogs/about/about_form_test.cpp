// The Help menu: the About box's version lines, the version notes dialog,
// a missing notes file or picture, and Help Contents.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTextEdit>

#include <filesystem>

#include "domain/logging/user_folders.h"
#include "domain/support/vers_info.h"
#include "domain/project/project.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/about/about_form.h"

namespace kelto::test {
namespace about_form_test {

using namespace kelto::ui;

// Uses the main window fixture, whose Messages and Desktop records these tests read.
class HelpDialogs : public TMainWindowTest {};

TEST_F(HelpDialogs, AboutListsTheThreeVersionLines) {
    TAboutForm form(nullptr);
    EXPECT_TRUE(Messages.Shown.empty());
    // A default TVersionInfo supplies the expected strings, so the test follows whatever version
    // the build carries.
    const TVersionInfo version;
    ASSERT_EQ(form.ListBox()->count(), 3);
    EXPECT_EQ(form.ListBox()->item(0)->text().toStdString(), "Version " + version.FileVersion());
    EXPECT_EQ(form.ListBox()->item(1)->text().toStdString(), version.CompanyName());
    EXPECT_EQ(form.ListBox()->item(2)->text().toStdString(), version.LegalCopyRight());
}

TEST_F(HelpDialogs, AboutWithoutItsPictureReportsAndSkipsTheVersionLines) {
    const std::string shipped = AboutPicture;
    AboutPicture = "images/missing.png";
    TAboutForm form(nullptr);
    // The form has already read the path during construction, so restoring it here keeps later
    // tests on the shipped picture.
    AboutPicture = shipped;
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("Cannot open file"), std::string::npos);
    // With the picture missing, there is one message and the list holds no version lines at all.
    EXPECT_EQ(form.ListBox()->count(), 0);
}

TEST_F(HelpDialogs, VersionNotesShowTheShippedNotesOrReportAMissingFile) {
    {
        THistoryForm form(nullptr);
        EXPECT_TRUE(Messages.Shown.empty());
        const QString text = form.RichEdit()->toPlainText();
        EXPECT_TRUE(text.startsWith("Kelto Wall Designer")) << text.toStdString();
        EXPECT_TRUE(text.contains("Version 6.21.0"));
        EXPECT_TRUE(form.RichEdit()->isReadOnly());
    }
    // Points the notes at a file in the temporary home that the test never creates, so opening it
    // fails.
    VersionNotesOverride = TempHome.Home() + "/readme.txt";
    THistoryForm form(nullptr);
    VersionNotesOverride.clear();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("Cannot open file"), std::string::npos);
    // The failed read leaves the notes box empty.
    EXPECT_TRUE(form.RichEdit()->toPlainText().isEmpty());
}

TEST_F(HelpDialogs, HelpContentsHandsTheHelpPageToTheDesktop) {
    // UpdateActions runs before the trigger so the action's state is current.
    Main->UpdateActions();
    Main->Action("aHelpAction")->trigger();
    ASSERT_EQ(Desktop.Opened.size(), 1u);
    const std::string help = ProgramFolder() + "/KeltoHelp.html";
    EXPECT_EQ(Desktop.Opened[0], help);
    EXPECT_TRUE(Messages.Shown.empty());

    // Without a program for it, Help once did nothing at all.
    Desktop.Opens = false;
    Main->Action("aHelpAction")->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // The message uses CRLF line breaks and names the full path, so the user can find the file by
    // hand.
    EXPECT_EQ(Messages.Shown[0].Text, "No program is set to open HTML files on this computer, so the file was not "
                                      "opened.\r\nIt is:\r\n" +
                                          help +
                                          "\r\nInstall a program for HTML files, or open the file from its folder.");
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Information);
}

} // namespace about_form_test
} // namespace kelto::test
