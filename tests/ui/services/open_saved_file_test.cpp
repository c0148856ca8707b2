#include "ui/services/open_saved_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/support/ui_fixture.h"

namespace kelto::test {
namespace open_saved_file_test {

class OpenWithDesktopTest : public TUiTest {};

// A file shipped beside the program that is not there is named as missing;
// the box must not send the user looking for a program to open it.
TEST_F(OpenWithDesktopTest, AMissingFileIsNamedAndTheDesktopNotAsked) {
    const std::string path = TempHome.Home() + "/KeltoHelp.html";
    ui::OpenWithDesktop(path, ui::TOpened::File);
    EXPECT_TRUE(Desktop.Opened.empty());
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "The file " + path + " is missing.\r\nInstall the program again to restore it.");
}

} // namespace open_saved_file_test
} // namespace kelto::test
