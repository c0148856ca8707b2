// The single-instance locks tell another running Kelto apart from a lock
// file nobody holds any longer and from a folder in which no lock can be
// made; only the first is "already running".

#include "ui/app/single_instance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "domain/logging/user_folders.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace single_instance_test {

namespace fs = std::filesystem;

class SingleInstanceTest : public TKeltoTest {
protected:
    static std::string SettingsLock() { return AppDataFolder() + "/kelto.lock"; }
};

TEST_F(SingleInstanceTest, ASecondInstanceOfTheUserIsAlreadyRunning) {
    ui::TSingleInstance first, second;
    ASSERT_TRUE(first.Acquire()) << first.ErrorMsg();
    EXPECT_FALSE(second.Acquire());
    EXPECT_EQ(second.ErrorMsg(), ui::kAlreadyRunning);
}

// Two starts with settings folders of their own once worked side by side on
// one database. The settings and data homes may also be one folder.
TEST_F(SingleInstanceTest, OneDataFolderTakesOneInstanceWhateverTheSettingsFolder) {
    ui::TSingleInstance first, second;
    ASSERT_TRUE(first.Acquire()) << first.ErrorMsg();
    ::setenv("XDG_CONFIG_HOME", (TempHome.Root() + "/other-config").c_str(), 1);
    EXPECT_FALSE(second.Acquire());
    EXPECT_EQ(second.ErrorMsg(), ui::kAlreadyRunning);

    ui::TSingleInstance third;
    ::setenv("XDG_DATA_HOME", (TempHome.Root() + "/other-config").c_str(), 1);
    EXPECT_TRUE(third.Acquire()) << third.ErrorMsg();
}

// A lock file nobody holds once refused every start as "already running":
// one left empty or cut short by a crash, one naming another host or a
// process long gone.
TEST_F(SingleInstanceTest, ALockFileNobodyHoldsStopsNoStart) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string cases[] = {"", "12", "4242\nKelto\nanother-host\n",
                                 std::to_string(gone) + "\nKelto\nlocalhost\n"};
    fs::create_directories(AppDataFolder());
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::ofstream(SettingsLock()) << text;
        ui::TSingleInstance instance;
        EXPECT_TRUE(instance.Acquire()) << instance.ErrorMsg();
    }
}

// Held by a live process, the lock refuses until that process has died:
// the system lets the lock go with it.
TEST_F(SingleInstanceTest, ALockHeldByAnotherProcessRefusesUntilItDies) {
    fs::create_directories(AppDataFolder());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string path = SettingsLock();
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = '0';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');

    ui::TSingleInstance instance;
    EXPECT_FALSE(instance.Acquire());
    EXPECT_EQ(instance.ErrorMsg(), ui::kAlreadyRunning);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(instance.Acquire()) << instance.ErrorMsg();
}

// Something else in the lock file's place is named, never taken for a
// running Kelto.
TEST_F(SingleInstanceTest, AnEntryInTheLocksPlaceIsNamed) {
    struct TCase {
        const char* Name;
        std::function<void(const std::string& path)> Put;
        const char* What;
    };
    const TCase cases[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); }, "(a folder)"},
        {"dangling link", [this](const std::string& path) { fs::create_symlink(TempHome.Root() + "/nowhere", path); },
         "(a symbolic link)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::create_directories(AppDataFolder());
        fs::remove_all(SettingsLock());
        c.Put(SettingsLock());
        ui::TSingleInstance instance;
        EXPECT_FALSE(instance.Acquire());
        const std::string& text = instance.ErrorMsg();
        const std::string lock = SettingsLock();
        EXPECT_NE(text.find(" " + lock + " stands in its place " + c.What), std::string::npos) << text;
        EXPECT_EQ(text.find("already running"), std::string::npos) << text;
    }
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

// One start as root with the user's home left the lock files root's, mode
// 600; every later start told the user to make a writable folder writable.
// Root opens every file, so the user's open is played by one that refuses a
// lock file that exists, as the system refuses it to a user it is closed to.
TEST_F(SingleInstanceTest, ALockFileTheUserMayNotOpenIsNamedWithItsOwner) {
    const auto closed = [](const char* path, int flags) {
        struct stat st {};
        if (::lstat(path, &st) == 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags, 0644);
    };
    // An account the system has no name for, and one it names.
    uid_t unnamed = 4242;
    while (::getpwuid(unnamed)) ++unnamed;
    const struct passwd* nobody = ::getpwnam("nobody");
    struct TCase {
        std::string Name;
        uid_t Owner;
        // What the box calls the owner; empty for the user's own file.
        std::string Called;
    };
    std::vector<TCase> cases = {{"an account without a name", unnamed, "user id " + std::to_string(unnamed)},
                                {"the user's own file", ::geteuid(), ""}};
    if (nobody) cases.push_back({"a named account", nobody->pw_uid, nobody->pw_name});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::create_directories(AppDataFolder());
        fs::remove_all(SettingsLock());
        std::ofstream(SettingsLock()) << "4242\nKelto\nlocalhost\n";
        ASSERT_EQ(::chown(SettingsLock().c_str(), c.Owner, static_cast<gid_t>(-1)), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(SettingsLock().c_str(), c.Called.empty() ? 0 : 0600), 0);
        ui::TSingleInstance instance(closed);
        EXPECT_FALSE(instance.Acquire());
        const std::string& text = instance.ErrorMsg();
        EXPECT_NE(text.find("it cannot open " + SettingsLock() + " (" + std::strerror(EACCES) + ")"), std::string::npos)
            << text;
        if (!c.Called.empty()) {
            EXPECT_NE(text.find("the file belongs to " + c.Called + ", "), std::string::npos) << text;
            EXPECT_NE(text.find("Close any Kelto started as " + c.Called + ", then delete the file"), std::string::npos)
                << text;
        } else {
            EXPECT_NE(text.find("Give yourself read and write permission on the file, or delete it"), std::string::npos)
                << text;
        }
        // The folder is writable: nothing asks to make it so.
        EXPECT_EQ(text.find("writable"), std::string::npos) << text;
        EXPECT_EQ(text.find("already running"), std::string::npos) << text;
    }
}

} // namespace single_instance_test
} // namespace kelto::test
