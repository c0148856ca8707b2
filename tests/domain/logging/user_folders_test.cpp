/*
 * Tests how the user folder functions derive paths from the XDG variables, HOME, the
 * user-dirs.dirs file and the running executable. Expected paths are built from the fixture's
 * temporary Root() and Home(), and the documents lookup is expected to read the file again on
 * every call.
 */
#include "domain/logging/user_folders.h"

#include "tests/support/temp_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelto {
namespace user_folders_test {

namespace fs = std::filesystem;

class UserFoldersTest : public test::TKeltoTest {
protected:
    std::string Root() const { return TempHome.Root(); }
    std::string Home() const { return TempHome.Home(); }
};

TEST_F(UserFoldersTest, FoldersFollowTheXdgVariables) {
    EXPECT_EQ(AppDataFolder(), Root() + "/config/Kelto");
    EXPECT_EQ(LogFolder(), Root() + "/state/Kelto");
    EXPECT_EQ(DataFolder(), Root() + "/data/Kelto/Data");
    // The data folder stays absent so that start-up can seed it.
    EXPECT_TRUE(fs::is_directory(Root() + "/data"));
    EXPECT_FALSE(fs::exists(Root() + "/data/Kelto"));
}

// A relative or empty variable counts as unset, so each base falls back to its default under HOME,
// and HOME's trailing slash is dropped from every result.
TEST_F(UserFoldersTest, RelativeOrEmptyVariablesFallBackToHome) {
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("XDG_DATA_HOME", "", 1);
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", (Home() + "/").c_str(), 1);
    EXPECT_EQ(HomeFolder(), Home());
    EXPECT_EQ(XdgConfigHome(), Home() + "/.config");
    EXPECT_EQ(XdgDataHome(), Home() + "/.local/share");
    EXPECT_EQ(XdgStateHome(), Home() + "/.local/state");
    EXPECT_TRUE(fs::is_directory(Home() + "/.local/state"));
    EXPECT_FALSE(fs::exists(Home() + "/.local/share/Kelto"));
}

// A relative HOME is not used; the test only checks that the fallback is absolute and differs from
// it.
TEST_F(UserFoldersTest, RelativeHomeFallsBackToPasswordDatabase) {
    setenv("HOME", "not/absolute", 1);
    const std::string home = HomeFolder();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
    EXPECT_NE(home, "not/absolute");
}

TEST_F(UserFoldersTest, DocumentsFolder) {
    struct TCase {
        const char* userDirs; // nullptr: no user-dirs.dirs
        bool documentsExists;
        std::string expected; // "~" stands for HOME
    };
    // Blanks around the name and the equals sign are allowed, a trailing slash is dropped, the
    // last assignment wins, and "$HOMEX" is no $HOME prefix, so it falls back to HOME.
    const TCase cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", false, "~/Dokumente/Kelto"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR = \"/srv/my docs/\"\n", false,
         "/srv/my docs/Kelto"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", true, "~/Kelto"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", false, "~/B/Kelto"},
        // Forms xdg-user-dirs never writes are ignored.
        {"XDG_DOCUMENTS_DIR=\"relative\"\n#XDG_DOCUMENTS_DIR=\"/x\"\n", true, "~/Documents/Kelto"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/x\"\n", false, "~/Kelto"},
        {nullptr, true, "~/Documents/Kelto"},
        {nullptr, false, "~/Kelto"},
    };
    for (const TCase& c : cases) {
        // Removing the file and Documents first keeps each case independent of the one before.
        fs::remove_all(Root() + "/config");
        fs::remove_all(Home() + "/Documents");
        if (c.userDirs) {
            fs::create_directories(Root() + "/config");
            std::ofstream(Root() + "/config/user-dirs.dirs") << c.userDirs;
        }
        if (c.documentsExists) fs::create_directories(Home() + "/Documents");
        std::string expected = c.expected;
        // Example: "~/B/Kelto" becomes Home() + "/B/Kelto".
        if (expected.front() == '~') expected = Home() + expected.substr(1);
        EXPECT_EQ(DocumentsFolder(), expected) << (c.userDirs ? c.userDirs : "(no file)");
    }
}

// The path must name this test binary, and the program folder is its parent directory.
TEST_F(UserFoldersTest, ProgramFileAndFolder) {
    const std::string exe = ProgramFileName();
    EXPECT_EQ(fs::path(exe).filename(), "kelto_domain_tests");
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(ProgramFolder(), fs::path(exe).parent_path().string());
}

} // namespace user_folders_test
} // namespace kelto
