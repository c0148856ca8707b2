// The single-instance lock tells another running Kelto apart from a settings
// folder in which no lock can be made; only the first is "already running".

#include "ui/app/single_instance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "domain/logging/user_folders.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace single_instance_test {

namespace fs = std::filesystem;

class SingleInstanceTest : public TKeltoTest {};

TEST_F(SingleInstanceTest, ASecondInstanceOfTheUserIsAlreadyRunning) {
    ui::TSingleInstance first, second;
    ASSERT_TRUE(first.Acquire()) << first.ErrorMsg();
    EXPECT_FALSE(second.Acquire());
    EXPECT_EQ(second.ErrorMsg(), ui::kAlreadyRunning);
}

// Root cannot be kept out of a folder by its mode, so the folders here fail
// for everyone: a settings home that is a file, and a settings folder in a
// file system that makes no files (sysfs).
TEST_F(SingleInstanceTest, AFolderWhereNoLockCanBeMadeIsNamedWithTheSystemsReason) {
    struct TCase {
        const char* Name;
        // Spoils the settings folder; returns the reason the system gives.
        std::function<std::string(const std::string& root)> Spoil;
    };
    const TCase cases[] = {
        {"settings home is a file",
         [](const std::string& root) {
             const std::string file = root + "/config-file";
             std::ofstream(file) << "not a folder";
             ::setenv("XDG_CONFIG_HOME", file.c_str(), 1);
             return std::string(std::strerror(ENOTDIR));
         }},
        {"settings folder makes no files",
         [](const std::string& root) {
             const std::string home = root + "/config-sys";
             fs::create_directories(home);
             fs::create_directory_symlink("/sys", home + "/Kelto");
             ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
             const int fd = ::open("/sys/kelto-probe", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
             if (fd >= 0) {
                 ::close(fd);
                 ::unlink("/sys/kelto-probe");
                 return std::string();
             }
             return std::string(std::strerror(errno));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string reason = c.Spoil(TempHome.Root());
        if (reason.empty()) continue; // a system whose /sys takes files
        ui::TSingleInstance instance;
        EXPECT_FALSE(instance.Acquire());
        const std::string& text = instance.ErrorMsg();
        // Named first: g++ 12 at -O3 warns falsely inside operator+ when a
        // literal is put before a temporary string.
        const std::string folder = AppDataFolder();
        EXPECT_NE(text.find(" " + folder + " "), std::string::npos) << text;
        EXPECT_NE(text.find("(" + reason + ")"), std::string::npos) << text;
        EXPECT_EQ(text.find("already running"), std::string::npos) << text;
    }
}

} // namespace single_instance_test
} // namespace kelto::test
