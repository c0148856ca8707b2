/*
 * Tests two project-info helpers: reading the project number from typed text, which must be the
 * whole trimmed text as an int or else 0, and preparing a folder before it is opened, which may
 * create at most one missing level.
 */
#include "ui/logic/project/proj_info_logic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelto::ui {
namespace proj_info_logic_test {

TEST(ProjInfoLogic, TheNumberIsTheWholeTrimmedTextAsAnIntegerElseZero) {
    struct TCase {
        const char* Text;
        int Number;
    };
    // "99999999999" lies beyond int's range and so reads 0, just as "4x2" and "4.5" do; a leading
    // plus sign is accepted.
    for (const TCase& c : {TCase{"42", 42}, TCase{"  42 ", 42}, TCase{"-7", -7}, TCase{"+7", 7}, TCase{"", 0},
                           TCase{"4x2", 0}, TCase{"4.5", 0}, TCase{"99999999999", 0}, TCase{"abc", 0}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ProjectNumberOf(c.Text), c.Number);
    }
}

TEST(ProjInfoLogic, OpeningAFolderCreatesOneMissingLevelOnly) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelto-open-folder-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique name and creates that directory,
    // returning null on failure.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path base(pattern);
    EXPECT_TRUE(PrepareFolderToOpen(base.string()));
    EXPECT_TRUE(PrepareFolderToOpen((base / "one").string()));
    EXPECT_TRUE(std::filesystem::is_directory(base / "one"));
    // Two missing levels are refused, and the first of them is not left behind either.
    EXPECT_FALSE(PrepareFolderToOpen((base / "two" / "three").string()));
    EXPECT_FALSE(std::filesystem::exists(base / "two"));
    EXPECT_FALSE(PrepareFolderToOpen(""));
    std::filesystem::remove_all(base);
}

} // namespace proj_info_logic_test
} // namespace kelto::ui
