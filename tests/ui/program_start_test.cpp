// The program's start as users meet it: several starts at once, a start
// while another process writes, and databases it must refuse without
// changing them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sqlite3.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "domain/logging/user_folders.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "tests/support/temp_home.h"
#include "tests/ui/program_runner.h"

namespace kelto::test {
namespace program_start_test {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every entry below folder with its content.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        out[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadAll(entry.path()) : "";
    return out;
}

void Sql(const std::string& file, const std::string& sql) {
    TSqliteMgr conn;
    conn.ConnectFile(file);
    conn.Execute(sql);
}

class ProgramStart : public TKeltoTest {
protected:
    std::string Folder() const { return TempHome.Root(); }
    std::string Database() const { return DataFolder() + "/kelto.db"; }

    // The entries beside the data folder that belong to it: "Data" and any
    // unfinished copy.
    std::vector<std::string> DataEntries() const {
        std::vector<std::string> out;
        const fs::path parent = fs::path(DataFolder()).parent_path();
        if (!fs::exists(parent)) return out;
        for (const auto& entry : fs::directory_iterator(parent))
            if (entry.path().filename().string().starts_with("Data")) out.push_back(entry.path().filename().string());
        return out;
    }

    // Whether the database opens, passes SQLite's check and holds the
    // shipped catalogue.
    ::testing::AssertionResult Works() const {
        try {
            TSqliteMgr conn;
            conn.ConnectFile(Database());
            const TIOValue check = conn.FirstValue("PRAGMA integrity_check");
            if (check != TIOValue(std::string("ok"))) return ::testing::AssertionFailure() << "integrity check failed";
            if (std::get<std::int64_t>(conn.FirstValue("SELECT count(*) FROM SRWUnit")) == 0)
                return ::testing::AssertionFailure() << "no facing units";
        } catch (const std::exception& e) {
            return ::testing::AssertionFailure() << e.what();
        }
        return ::testing::AssertionSuccess();
    }

    // The window came up; the run ended it then.
    static ::testing::AssertionResult Started(const TProgramRun& run) {
        if (run.Printed) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "status " << run.Status << ": " << run.Err << run.Out;
    }
};

// Overlapping starts failed with "database is locked" (the start-up check
// read before it wrote) and, on a first run, with "File exists" or a copy
// another start deleted while it was being filled; and starts with settings
// folders of their own then all ran on one database. They share the data
// folder's lock now: one works, the others are told Kelto is already
// running, and one data folder is left, which a later start uses.
TEST_F(ProgramStart, OverlappingStartsOnOneDataFolderLetOneWorkAndLeaveOneDataFolder) {
    struct TCase {
        const char* Name;
        int Starts;
        bool FirstRun;
    };
    const TCase cases[] = {
        {"two on a first run", 2, true},
        {"three on a first run", 3, true},
        {"two on an existing database", 2, false},
        {"three on an existing database", 3, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Folder() + "/data");
        if (!c.FirstRun) {
            ASSERT_TRUE(Started(RunUntilStarted(Folder())));
        }

        EXPECT_EQ(OverlappingStartsThatWork(Folder(), c.Starts), 1);

        EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data"});
        EXPECT_TRUE(Works());
    }
}

TEST_F(ProgramStart, AStartWaitsWhileAnotherProcessHoldsTheWriteLock) {
    ASSERT_TRUE(Started(RunUntilStarted(Folder())));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, &sqlite3_close);
    ASSERT_EQ(
        sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE Version SET VersionNum = VersionNum", nullptr, nullptr, nullptr),
        SQLITE_OK);

    TProgramStart start(Folder());
    // Long enough for the start to reach the lock; it failed within
    // milliseconds before.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(start.Running()) << "the start did not wait for the lock";
    // The waiting start may hold a read lock for a moment, which the commit
    // must wait out, as the program's own connections do.
    sqlite3_busy_timeout(db, 60000);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(Started(start.WaitForOutput(kStartedLine)));
}

// In the child: without the right to pass over file permissions, as a user
// who is not root meets a read-only file.
int WithoutOverridingPermissions() {
    if (::geteuid() != 0) return 0;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return 77;
    return 0;
}

void CorruptAPageTheStartDoesNotRead(const std::string& file) {
    // Connection is read only when the catalogue is loaded, never by the
    // start-up check.
    std::int64_t root = 0, pageSize = 0;
    {
        TSqliteMgr conn;
        conn.ConnectFile(file);
        root = std::get<std::int64_t>(conn.FirstValue("SELECT rootpage FROM sqlite_schema WHERE name = 'Connection'"));
        pageSize = std::get<std::int64_t>(conn.FirstValue("PRAGMA page_size"));
        ASSERT_GT(std::get<std::int64_t>(conn.FirstValue("SELECT count(*) FROM Connection")), 0);
    }
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp((root - 1) * pageSize);
    const std::string garbage(16, '\xA5');
    out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Each used to give SQLite's bare text without the file (a zero-byte file
// said "no such table: criteria"), or, for a newer database, to start and
// stamp its version down; damage in a table the start does not read passed.
TEST_F(ProgramStart, AnUnusableDatabaseStopsTheStartNamesTheFileAndIsLeftAsItWas) {
    struct TCase {
        const char* Name;
        void (*Spoil)(const std::string& file);
        std::vector<std::string> Phrases;
        bool ReadOnly = false;
    };
    const TCase cases[] = {
        {"newer",
         [](const std::string& file) { Sql(file, "UPDATE Version SET VersionNum = 7000"); },
         {"This database was made by a newer version of Kelto (7000). Install that version or later to open it."}},
        {"zero bytes",
         [](const std::string& file) { fs::resize_file(file, 0); },
         {"the file is empty", "from a backup", "remove the data folder"}},
        {"damaged page",
         &CorruptAPageTheStartDoesNotRead,
         {"the file is damaged", "from a backup", "remove the data folder"}},
        {"read-only",
         [](const std::string& file) { fs::permissions(file, fs::perms::owner_read); },
         {"cannot be written", "make the file and its folder writable"},
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Folder() + "/data");
        ASSERT_TRUE(Started(RunUntilStarted(Folder())));
        c.Spoil(Database());
        const auto before = Snapshot(DataFolder());

        const TProgramRun run = RunProgram(Folder(), c.ReadOnly ? &WithoutOverridingPermissions : nullptr);
        if (run.Status == 77) {
            ADD_FAILURE() << "cannot give up root's file rights here";
            continue;
        }
        EXPECT_EQ(run.Status, 1) << run.Out;
        EXPECT_THAT(run.Err, HasSubstr("Unexpected error encountered:\nCannot open the database " + Database() + ": "));
        EXPECT_THAT(run.Err, HasSubstr("\nPlease contact support"));
        EXPECT_FALSE(run.Printed) << "no window after the box";
        for (const std::string& phrase : c.Phrases) EXPECT_THAT(run.Err, HasSubstr(phrase));
        EXPECT_EQ(Snapshot(DataFolder()), before);
    }
}

// A full disk while seeding used to say "Input/output error".
TEST_F(ProgramStart, AFirstRunOnAFullDiskSaysSoAndLeavesNoDataFolder) {
    const std::string dataHome = Folder() + "/data";
    fs::create_directories(dataHome);
    const std::string listing = Folder() + "/listing.txt";
    // A disk too small for the shipped database, in a mount namespace of the
    // child's own; the listing is taken before that namespace ends.
    const TProgramRun run = RunProgram(Folder(), [&]() -> int {
        if (::unshare(CLONE_NEWNS) != 0) return 77;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (::mount("tmpfs", dataHome.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
        const pid_t child = ::fork();
        if (child < 0) return 125;
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
            const std::string command = "ls -A " + dataHome + "/Kelto > " + listing + " 2>&1";
            if (std::system(command.c_str()) != 0) return 124;
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 123);
        }
        return 0;
    });
    if (run.Status == 77) GTEST_SKIP() << "no right to mount a small disk here";
    EXPECT_EQ(run.Status, 1) << run.Out;
    EXPECT_THAT(run.Err, HasSubstr("Cannot create the data folder " + DataFolder()));
    EXPECT_THAT(run.Err, HasSubstr("not enough space"));
    // The seed's lock and the instance's lock stay; no data folder.
    EXPECT_EQ(ReadAll(listing), ".Data.lock\nkelto.lock\n");
}

} // namespace program_start_test
} // namespace kelto::test
