// The built program as one user meets it twice: a second start is refused
// while the first runs and goes ahead once the first has died; the debug
// switch decides whether a log is written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "domain/logging/user_folders.h"
#include "tests/support/temp_home.h"
#include "tests/ui/program_runner.h"

namespace kelto::test {
namespace program_instance_test {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ProgramInstance : public TKeltoTest {
protected:
    std::string Folder() const { return TempHome.Root(); }
};

TEST_F(ProgramInstance, ASecondStartIsRefusedUntilTheFirstHasDied) {
    TProgramStart first(Folder());
    ASSERT_TRUE(first.WaitForOutput(kStartedLine, false).Printed);

    // The second shares the settings folder but has a data home of its own.
    const std::string otherData = Folder() + "/other-data";
    fs::create_directories(otherData);
    const TProgramRun second = RunProgram(Folder(), nullptr, WithEnv("XDG_DATA_HOME", otherData));
    EXPECT_EQ(second.Status, 1);
    EXPECT_THAT(second.Err, HasSubstr("[error box, beep none] Kelto: Kelto is already running!"));
    EXPECT_TRUE(fs::is_empty(otherData)) << "refused before the data folder";

    // Settings of its own, but the first one's database.
    const std::string otherConfig = Folder() + "/other-config";
    const TProgramRun third = RunProgram(Folder(), nullptr, WithEnv("XDG_CONFIG_HOME", otherConfig));
    EXPECT_EQ(third.Status, 1);
    EXPECT_THAT(third.Err, HasSubstr("[error box, beep none] Kelto: Kelto is already running!"));

    // A lock left by a killed program is taken over.
    ::kill(first.Pid(), SIGKILL);
    EXPECT_EQ(first.Wait().Status, -1);
    EXPECT_TRUE(RunUntilStarted(Folder()).Printed);
}

// Not "already running": the start names the folder and the system's reason.
TEST_F(ProgramInstance, ASettingsFolderWhereNoLockCanBeMadeStopsTheStartWithItsReason) {
    const std::string file = Folder() + "/config-file";
    std::ofstream(file) << "not a folder";
    const TProgramRun run = RunProgram(Folder(), nullptr, WithEnv("XDG_CONFIG_HOME", file));
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err, HasSubstr("[error box, beep none] Kelto: Kelto cannot start: it keeps a lock file in the "
                                   "settings folder " +
                                   file + "/Kelto so that it runs only once"));
    EXPECT_THAT(run.Err, HasSubstr("(Not a directory)"));
    EXPECT_THAT(run.Err, ::testing::Not(HasSubstr("already running")));
}

TEST_F(ProgramInstance, TheDebugSwitchInEitherFormWritesTheLogAndNoSwitchNone) {
    struct TCase {
        std::vector<std::string> Args;
        bool Log;
    };
    const TCase cases[] = {{{"-debug"}, true}, {{"/DEBUG"}, true}, {{}, false}, {{"debug"}, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.empty() ? "no switch" : c.Args.front());
        fs::remove_all(LogFolder());
        const TProgramRun run = RunUntilStarted(Folder(), WithArgs(c.Args));
        ASSERT_TRUE(run.Printed) << run.Err;
        EXPECT_EQ(fs::exists(LogFolder() + "/kelto.log"), c.Log);
    }
}

// Without its pictures the program says which file is missing, on the
// splash in a plain box and on the main window through the error policy,
// and starts all the same.
TEST_F(ProgramInstance, MissingPicturesAreNamedAndTheWindowStillOpens) {
    const fs::path folder = Folder() + "/program";
    const fs::path built = KELTO_PROGRAM;
    fs::create_directories(folder);
    std::error_code ec;
    fs::create_hard_link(built, folder / "kelto", ec);
    if (ec) fs::copy_file(built, folder / "kelto");
    fs::copy(built.parent_path() / "resources", folder / "resources", fs::copy_options::recursive);

    const TProgramRun run = RunUntilStarted(Folder(), WithProgram((folder / "kelto").string()));
    EXPECT_TRUE(run.Printed) << run.Err;
    const std::string splash = (folder / "images" / "splashkelto.png").string();
    const std::string logo = (folder / "images" / "mainkelto.png").string();
    EXPECT_THAT(run.Err, HasSubstr("[error box, beep none] Kelto: Cannot open file \"" + splash + "\"\n"));
    EXPECT_THAT(run.Err, HasSubstr("[error box, beep error] Kelto: Unexpected error encountered:\nCannot open file \"" +
                                   logo + "\"\nPlease contact support"));
}

// A copy of the program whose folder lacks the shipped database: the start
// names the file in the error box, shows no window and makes no data folder.
TEST_F(ProgramInstance, AProgramWithoutItsShippedDatabaseStopsWithTheBox) {
    const fs::path folder = Folder() + "/program";
    fs::create_directories(folder / "images");
    const fs::path built = KELTO_PROGRAM;
    std::error_code ec;
    fs::create_hard_link(built, folder / "kelto", ec);
    if (ec) fs::copy_file(built, folder / "kelto");
    for (const auto& image : fs::directory_iterator(built.parent_path() / "images"))
        fs::copy_file(image.path(), folder / "images" / image.path().filename());

    const TProgramRun run = RunProgram(Folder(), nullptr, WithProgram((folder / "kelto").string()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err, HasSubstr("[error box, beep none] Kelto: Unexpected error encountered:\n"));
    EXPECT_THAT(run.Err, HasSubstr((folder / "resources").string()));
    EXPECT_THAT(run.Err, HasSubstr("kelto.db"));
    EXPECT_THAT(run.Err, HasSubstr("\nPlease contact support"));
    EXPECT_EQ(run.Out.find(kStartedLine), std::string::npos) << "no window";
    EXPECT_FALSE(fs::exists(DataFolder()));
}

} // namespace program_instance_test
} // namespace kelto::test
