/*
 * Tests the file names proposed for Save As and for backups, the wall-name check with its refusal
 * text, and the check that a folder exists.
 */
#include "ui/logic/project/project_names.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelto::ui {
namespace project_names_test {

TEST(ProjectNames, SaveAsNameCarriesClientNameRevisionAndStamp) {
    // The stamp is year, month, day, hour and minute as twelve digits; the seconds and
    // milliseconds given (30 and 123) leave no trace.
    EXPECT_EQ(SaveAsFileName("Acme", "Dam", 2, EncodeDateTime(2021, 3, 3, 14, 5, 30, 123)),
              "Acme_Dam_Rev2_202103031405.klt");
    // A date with no time gets 0000 for the hour and minute.
    EXPECT_EQ(SaveAsFileName("Acme", "Dam", 1, EncodeDateTime(2021, 12, 31)), "Acme_Dam_Rev1_202112310000.klt");
    // A stored name never adds a folder level to the file name.
    EXPECT_EQ(SaveAsFileName("A/B", "C:D", 3, EncodeDateTime(2021, 3, 3, 14, 5)), "A_B_C_D_Rev3_202103031405.klt");
}

TEST(ProjectNames, BackupNameHasNoStamp) {
    EXPECT_EQ(BackupFileName("Acme", "Dam", 2), "Acme_Dam_Rev2.klt");
    // Backslash and pipe are replaced with underscores just as slash and colon are.
    EXPECT_EQ(BackupFileName("A\\B", "x|y", 7), "A_B_x_y_Rev7.klt");
}

TEST(ProjectNames, WallNameRefusesEachInvalidCharacterAndControls) {
    EXPECT_TRUE(ValidWallName("North"));
    EXPECT_TRUE(ValidWallName("Wall 2 (east) - Müller"));
    EXPECT_FALSE(ValidWallName(""));
    // Each character is tried between two valid letters; besides the nine listed in the refusal
    // text, tab, newline and DEL are refused too.
    for (char c : std::string("\"*/:<>?\\|\t\n\x7f")) {
        SCOPED_TRACE(int(c));
        EXPECT_FALSE(ValidWallName(std::string("A") + c + "B"));
    }
    EXPECT_EQ(InvalidWallNameText(),
              "Name cannot contain any of the following:\r\n\", *, /, :, <, >, ?, \\, |\r\nPlease, re-enter the name");
}

TEST(ProjectNames, AFolderExistsOnlyWhenNamedAndADirectory) {
    EXPECT_FALSE(FolderExists(""));
    const auto temp = std::filesystem::temp_directory_path();
    EXPECT_TRUE(FolderExists(temp.string()));
    // A temporary-folder name expected not to exist, so the check must report false.
    EXPECT_FALSE(FolderExists((temp / "kelto-no-such-folder-0f3a").string()));
}

} // namespace project_names_test
} // namespace kelto::ui
