/*
 * Tests TDataManager, which on construction finds or seeds the user's data folder from the
 * resources folder, points the global IOMgr at the database there, runs a schema check with the
 * program's number, and reads the version row. The fixture requires IOMgr to be null before and
 * after each test, so a manager must release it both when destroyed and when its construction
 * throws. Cases cover a first run, a folder without its database, a stray journal, a link or a
 * file where the folder should be, an interrupted copy, missing resources and a second manager.
 * The last test loads a project revision and checks that neither the load nor a later save writes
 * anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/database_manager.h"
#include "domain/db_version.h"
#include "domain/project/layer.h"
#include "domain/logging/user_folders.h"
#include "domain/project/revision.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_soil.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/statement_trace.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace database_manager_test {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Reads the file as raw bytes so database files compare exactly.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry below folder with its type and content, to show that nothing
// in it was written.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // Anything that is not a regular file is recorded only as "other", so a folder counts by its
    // name alone.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        out[name] = entry.is_regular_file() ? "file:" + ReadAll(entry.path()) : "other";
    }
    return out;
}

// symlink_status reads the entry itself, not the target of a link.
bool OwnerMayWrite(const fs::path& path) {
    return (fs::symlink_status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

class DataManagerTest : public TKeltoTest {
protected:
    // IOMgr must start empty, since a data manager sets it and a second manager throws.
    void SetUp() override { ASSERT_EQ(IOMgr, nullptr); }
    void TearDown() override { EXPECT_EQ(IOMgr, nullptr) << "a data manager left the IO manager set"; }

    TDataManagerOptions Options() const {
        TDataManagerOptions options;
        options.DataFolder = Data;
        options.ResourcesFolder = Resources;
        options.FileVersion = "6.21.0.0";
        return options;
    }

    // A resources folder holding a fresh database at 6021.
    void MakeResources() {
        fs::create_directories(Resources);
        CreateFreshDatabase(Resources + "/" + kDatabaseFileName, 6021);
    }

    // The names beside the data folder that belong to it: "Data" itself and
    // any unfinished copy.
    std::vector<std::string> DataEntries() const {
        std::vector<std::string> out;
        const fs::path parent = fs::path(Data).parent_path();
        // A missing parent means nothing was created, giving an empty list.
        if (!fs::exists(parent)) return out;
        for (const auto& entry : fs::directory_iterator(parent))
            if (entry.path().filename().string().starts_with("Data")) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string Data = DataFolder();
    std::string Resources = TempHome.Root() + "/resources";
    // The path the manager is expected to report and connect to.
    std::string DatabaseFile = Data + "/" + kDatabaseFileName;
};

TEST_F(DataManagerTest, FirstRunSeedsAWritableCopyAndConnects) {
    MakeResources();
    fs::create_directories(Resources + "/templates");
    std::ofstream(Resources + "/templates/title.txt") << "title block";
    // Installed files may be read-only; the copies must not be.
    fs::permissions(Resources + "/" + kDatabaseFileName, fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(Resources + "/templates/title.txt", fs::perms::owner_read);
    // The templates folder loses write permission too, so the copy must set permissions on folders
    // as well as files.
    fs::permissions(Resources + "/templates", fs::perms::owner_read | fs::perms::owner_exec);
    // Left over from a start that was cut off while copying.
    fs::create_directories(fs::path(Data).parent_path() / "Data.partial-AbC123");
    std::ofstream((fs::path(Data).parent_path() / "Data.partial-AbC123" / "kelto.db").string()) << "half";

    {
        TDataManager manager(Options());
        ASSERT_NE(IOMgr, nullptr);
        EXPECT_EQ(IOMgr->FileName(), DatabaseFile);
        EXPECT_EQ(manager.DatabaseFileName(), DatabaseFile);
        ASSERT_NE(manager.Version(), nullptr);
        EXPECT_EQ(manager.Version()->VersionNum(), 6021);
        // The fresh database holds one version row.
        EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM \"Version\"")), 1);
    }
    // The leftover partial copy is gone after the start, leaving only Data.
    EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data"});
    EXPECT_EQ(ReadAll(Data + "/templates/title.txt"), "title block");
    for (const char* copied : {"kelto.db", "templates", "templates/title.txt"}) {
        SCOPED_TRACE(copied);
        EXPECT_TRUE(OwnerMayWrite(Data + "/" + copied));
    }
    EXPECT_FALSE(OwnerMayWrite(Resources + "/" + kDatabaseFileName)) << "the source was changed";

    // The next start uses what is there.
    TDataManager again(Options());
    EXPECT_EQ(again.Version()->VersionNum(), 6021);
}

TEST_F(DataManagerTest, EveryStartBringsTheSchemaToTheProgramsNumber) {
    MakeResources();
    {
        // The seed connection closes at the end of the block, before the manager opens the same
        // file.
        TSqliteMgr seed;
        seed.ConnectFile(Resources + "/" + kDatabaseFileName);
        // A version of 5000 is below the program's 6021, so the start must update the schema and
        // report it through Progress.
        seed.Execute("UPDATE \"Version\" SET \"VersionNum\" = 5000");
    }
    std::vector<std::string> messages;
    TDataManagerOptions options = Options();
    options.Progress = [&](const std::string& text) { messages.push_back(text); };
    TDataManager manager(options); // the program's own schema check
    ASSERT_NE(manager.Version(), nullptr);
    EXPECT_EQ(manager.Version()->VersionNum(), 6021);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Updating database...");
}

TEST_F(DataManagerTest, SchemaCheckRunsOnTheOpenConnectionBeforeTheVersionIsRead) {
    MakeResources();
    TDataManagerOptions options = Options();
    options.FileVersion = "1.32.3.5602";
    std::vector<std::string> shown;
    options.Progress = [&shown](const std::string& text) { shown.push_back(text); };
    int checkedNumber = 0;
    // A custom schema check replaces the default one; it receives the connection IOMgr already
    // points at and the number derived from the file version.
    options.SchemaCheck = [&](TSqliteMgr& conn, int programNumber, const TProgressCallback& progress) {
        EXPECT_EQ(&conn, IOMgr);
        EXPECT_EQ(conn.FileName(), DatabaseFile);
        checkedNumber = programNumber;
        progress("Updating database...");
        conn.Execute("UPDATE \"Version\" SET \"VersionNum\" = ?", {std::int32_t{programNumber}});
    };

    TDataManager manager(options);
    EXPECT_EQ(checkedNumber, 1032);
    EXPECT_EQ(shown, std::vector<std::string>{"Updating database..."});
    ASSERT_NE(manager.Version(), nullptr);
    // The version is read after the check, so it shows the number the check wrote.
    EXPECT_EQ(manager.Version()->VersionNum(), 1032);
}

TEST_F(DataManagerTest, NoVersionRowGivesNoVersion) {
    MakeResources();
    TDataManagerOptions options = Options();
    options.SchemaCheck = [](TSqliteMgr& conn, int, const TProgressCallback&) {
        // With the only row deleted, Version() returns null instead of failing.
        conn.Execute("DELETE FROM \"Version\"");
    };
    TDataManager manager(options);
    EXPECT_EQ(manager.Version(), nullptr);
}

// An emptied data folder used to fail every later start, also after the
// installation was repaired.
TEST_F(DataManagerTest, DataFolderWithoutDatabaseGetsTheShippedOneAndNothingElse) {
    MakeResources();
    // extra.txt must not show up in the data folder: only the database is brought into an existing
    // folder.
    std::ofstream(Resources + "/extra.txt") << "only on a first run";
    struct TCase {
        const char* Name;
        std::map<std::string, std::string> Files;
    };
    const TCase cases[] = {
        {"empty", {}},
        {"other files", {{"notes.txt", "mine"}, {"backup/kelto.db", "an old copy"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Data);
        fs::create_directories(Data);
        for (const auto& [name, content] : c.Files) {
            fs::create_directories(fs::path(Data + "/" + name).parent_path());
            std::ofstream(Data + "/" + name) << content;
        }
        // The expected folder is the one before the start plus the shipped database; nothing else
        // may appear.
        auto expected = Snapshot(Data);
        expected[kDatabaseFileName] = "file:" + ReadAll(Resources + "/" + kDatabaseFileName);

        {
            TDataManager manager(Options());
            EXPECT_EQ(manager.Version()->VersionNum(), 6021);
        }
        auto after = Snapshot(Data);
        ASSERT_EQ(after.count(kDatabaseFileName), 1u);
        after[kDatabaseFileName] = expected[kDatabaseFileName]; // the start stamped its version row
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(OwnerMayWrite(DatabaseFile));
        EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data"});
    }
}

// A journal without its database belongs to data that is gone: played back
// into the shipped copy it would damage it.
TEST_F(DataManagerTest, DataFolderWithAJournalButNoDatabaseIsRefusedAndKept) {
    MakeResources();
    fs::create_directories(Data);
    std::ofstream(Data + "/kelto.db-journal") << "stale";
    const auto before = Snapshot(Data);
    try {
        TDataManager manager(Options());
        ADD_FAILURE() << "started beside a stray journal";
    } catch (const TKeltoException& e) {
        // The message names the folder and the journal and tells the user to remove the data
        // folder.
        EXPECT_THAT(e.what(), HasSubstr(Data));
        EXPECT_THAT(e.what(), HasSubstr("kelto.db-journal"));
        EXPECT_THAT(e.what(), HasSubstr("remove the data folder"));
    }
    // Nothing in the folder is touched, the journal included.
    EXPECT_EQ(Snapshot(Data), before);
}

TEST_F(DataManagerTest, DataLinkToAFolderCountsAsTheDataFolder) {
    MakeResources();
    std::ofstream(Resources + "/extra.txt") << "not wanted";
    const std::string elsewhere = TempHome.Root() + "/elsewhere";
    fs::create_directories(elsewhere);
    CreateFreshDatabase(elsewhere + "/" + kDatabaseFileName, 6021);
    fs::create_directories(fs::path(Data).parent_path());
    // Data is a link to a folder that already holds a database, so the start uses it as it is.
    fs::create_directory_symlink(elsewhere, Data);

    TDataManager manager(Options());
    EXPECT_EQ(manager.Version()->VersionNum(), 6021);
    // The linked folder counts as existing, so nothing is seeded into its target.
    EXPECT_FALSE(fs::exists(elsewhere + "/extra.txt"));
}

TEST_F(DataManagerTest, UnusableDataEntryIsRefusedAndKept) {
    MakeResources();
    fs::create_directories(fs::path(Data).parent_path());
    struct TCase {
        const char* Name;
        void (*Make)(const std::string& data);
        fs::file_type Type;
    };
    // A link to a missing target and a plain file each stand where the folder should be; both must
    // be refused by name and left as they were.
    const TCase cases[] = {
        {"dangling link", [](const std::string& data) { fs::create_symlink(data + "-gone", data); },
         fs::file_type::symlink},
        {"file", [](const std::string& data) { std::ofstream(data) << "not a folder"; }, fs::file_type::regular},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // fs::remove deletes the link or file itself, never a link's target.
        fs::remove(Data);
        c.Make(Data);
        try {
            TDataManager manager(Options());
            ADD_FAILURE() << "accepted an unusable data folder";
        } catch (const TKeltoException& e) {
            EXPECT_THAT(e.what(), HasSubstr(Data));
        }
        // symlink_status shows that the entry kept its type, so the start neither replaced nor
        // followed it.
        EXPECT_EQ(fs::symlink_status(Data).type(), c.Type);
        EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data"});
    }
}

TEST_F(DataManagerTest, InterruptedSeedLeavesNoDataFolderAndTheNextStartSeeds) {
    MakeResources();
    // Sorted after kelto.db, so the copy fails midway. The copy refuses a
    // pipe without opening it, also as root.
    const std::string pipe = Resources + "/zz-pipe";
    // mkfifo makes a named pipe readable and writable by its owner only.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    try {
        TDataManager manager(Options());
        ADD_FAILURE() << "a failed copy went unnoticed";
    } catch (const TKeltoException& e) {
        EXPECT_THAT(e.what(), HasSubstr(pipe));
        EXPECT_THAT(e.what(), HasSubstr(Data));
    }
    // A failed seed leaves IOMgr unset and removes both Data and any partial copy.
    EXPECT_EQ(IOMgr, nullptr);
    EXPECT_EQ(DataEntries(), std::vector<std::string>{});

    // Once the pipe is gone, the same resources seed normally.
    fs::remove(pipe);
    TDataManager manager(Options());
    EXPECT_EQ(manager.Version()->VersionNum(), 6021);
    EXPECT_EQ(DataEntries(), std::vector<std::string>{"Data"});
}

// Without the shipped database a first run used to make an empty data
// folder that every later start then failed on.
TEST_F(DataManagerTest, ResourcesWithoutTheShippedDatabaseCreateNothing) {
    const std::string shipped = Resources + "/" + kDatabaseFileName;
    struct TCase {
        const char* Name;
        void (*Make)(const std::string& resources);
        bool DataFolderExists;
    };
    const TCase cases[] = {
        {"no folder", [](const std::string&) {}, false},
        {"empty folder", [](const std::string& r) { fs::create_directories(r); }, false},
        {"other files only",
         [](const std::string& r) {
             fs::create_directories(r);
             std::ofstream(r + "/readme.txt") << "no database";
         },
         false},
        {"empty database file",
         [](const std::string& r) {
             fs::create_directories(r);
             // An ofstream with no output leaves an empty kelto.db, which still counts as no
             // shipped database.
             std::ofstream(r + "/kelto.db");
         },
         false},
        {"data folder without database", [](const std::string& r) { fs::create_directories(r); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Resources);
        fs::remove_all(fs::path(Data).parent_path());
        c.Make(Resources);
        if (c.DataFolderExists) {
            fs::create_directories(Data);
            std::ofstream(Data + "/notes.txt") << "mine";
        }
        // decltype gives an empty map of the same type when there is no folder to snapshot.
        const auto before = c.DataFolderExists ? Snapshot(Data) : decltype(Snapshot(Data)){};
        try {
            TDataManager manager(Options());
            ADD_FAILURE() << "started without the shipped database";
        } catch (const TKeltoException& e) {
            // Each refusal names the shipped database path and asks for a reinstall.
            EXPECT_THAT(e.what(), HasSubstr(shipped));
            EXPECT_THAT(e.what(), HasSubstr("reinstall Kelto"));
        }
        EXPECT_EQ(IOMgr, nullptr);
        // A data folder that existed is left as it was; without one, not even its parent may be
        // created.
        if (c.DataFolderExists)
            EXPECT_EQ(Snapshot(Data), before);
        else
            EXPECT_FALSE(fs::exists(fs::path(Data).parent_path()));
    }
}

TEST_F(DataManagerTest, OnlyOneDataManagerAtATime) {
    MakeResources();
    TDataManager first(Options());
    TSqliteMgr* const owned = IOMgr;
    // The second constructor throws logic_error and leaves IOMgr on the first manager's
    // connection.
    EXPECT_THROW(TDataManager second(Options()), std::logic_error);
    EXPECT_EQ(IOMgr, owned);
}

TEST_F(DataManagerTest, LoadProjectRevisionLoadsTheWallsInListOrderWithTheirChildren) {
    MakeResources();
    TGlobalDataScope global;
    TDataManager manager(Options());

    TRevision stored;
    stored.Save();
    TWall* second = stored.AddWall("second");
    TWall* first = stored.AddWall("first");
    // The list order is the stored sequence, not the order of creation.
    first->SetSequence(1);
    second->SetSequence(2);
    const double origins[] = {10.0, 20.0};
    TWall* walls[] = {first, second};
    // Each wall gets stations at its origin and 5 further, and one panel with a 0.2 course and a
    // layer as wide as origin / 10: the first wall has 10, 15 and 1.0, the second 20, 25 and 2.0.
    for (int i = 0; i < 2; ++i) {
        walls[i]->Save();
        walls[i]->AddStation()->SetOrigin(origins[i]);
        walls[i]->AddStation()->SetOrigin(origins[i] + 5);
        // The panel is saved once before its course and layer are added and once after.
        walls[i]->SaveStations();
        TWallPanel* panel = walls[i]->AddPanel();
        panel->Save();
        panel->AddCourse(0)->SetHeight(0.2);
        panel->AddLayer()->SetWidth(origins[i] / 10);
        panel->Save();
    }
    const std::string firstOID = first->OID();
    const std::string secondOID = second->OID();
    // Opened where the Options differ from those the walls were made under
    // (another machine, or Options changed while the project was closed).
    // The open once took them into each wall and marked it changed, so its
    // first store waited out another program's lock or rewrote the walls.
    const bool vertical = first->VerticalForces();
    const int wedges = first->ICSWedges(), entryPoints = first->ICSEntryPoints();
    // Each option moves away from the wall's value: the force flag inverted, wedges plus 3, entry
    // points switched between 10 and 20.
    global.Data.SetVerticalForcesOption(!vertical);
    global.Data.SetICSWedges(wedges + 3);
    global.Data.SetICSEntryPoints(entryPoints == 10 ? 20 : 10);

    auto rev = manager.QueryOne<TRevision>(GuidParam("oid", stored.OID()));
    ASSERT_NE(rev, nullptr);
    // The trace starts after the query, so it sees only the statements of the load.
    TStatementTrace trace(IOMgr->Handle());
    manager.LoadProjectRevision(rev.get());
    // Loading writes nothing.
    EXPECT_EQ(trace.Changes(), std::vector<std::string>{});

    ASSERT_EQ(rev->Walls().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TWall& wall = *rev->Walls()[i];
        SCOPED_TRACE(wall.Title());
        EXPECT_EQ(wall.OID(), walls[i]->OID());
        EXPECT_EQ(wall.Revision(), rev.get());
        EXPECT_FALSE(wall.Modified());
        // Each wall keeps its stored options, not the changed global ones.
        EXPECT_EQ(wall.VerticalForces(), vertical);
        EXPECT_EQ(wall.ICSWedges(), wedges);
        EXPECT_EQ(wall.ICSEntryPoints(), entryPoints);
        ASSERT_EQ(wall.Stations().size(), 2u);
        EXPECT_EQ(wall.Stations()[0]->Origin(), origins[i]);
        EXPECT_EQ(wall.Stations()[1]->Origin(), origins[i] + 5);
        // Five wall soils, one of them reinforced, come with each wall although the test added
        // none.
        EXPECT_EQ(wall.WallSoils().size(), 5u);
        EXPECT_NE(wall.ReinforcedWallSoil(), nullptr);
        ASSERT_EQ(wall.WallPanels().size(), 1u);
        const TWallPanel& panel = *wall.WallPanels()[0];
        ASSERT_EQ(panel.Courses().size(), 1u);
        EXPECT_EQ(panel.Courses()[0]->Height(), 0.2);
        ASSERT_EQ(panel.Layers().size(), 1u);
        EXPECT_EQ(panel.Layers()[0]->Width(), origins[i] / 10);
    }

    // The revision's wall list first, then everything of the first wall,
    // then everything of the second.
    std::vector<std::string> statements;
    std::copy_if(trace.Statements().begin(), trace.Statements().end(), std::back_inserter(statements),
                 [](const std::string& s) { return s.starts_with("SELECT"); });
    ASSERT_FALSE(statements.empty());
    EXPECT_THAT(statements.front(), HasSubstr("FROM \"Wall\""));
    EXPECT_THAT(statements.front(), HasSubstr(rev->OID()));
    // lastOfFirst is the last read naming the first wall, firstOfSecond the first naming the
    // second; 0 and size mean none was found.
    std::size_t lastOfFirst = 0, firstOfSecond = statements.size();
    for (std::size_t i = 1; i < statements.size(); ++i) {
        if (statements[i].find(firstOID) != std::string::npos) lastOfFirst = i;
        if (statements[i].find(secondOID) != std::string::npos) firstOfSecond = std::min(firstOfSecond, i);
    }
    EXPECT_GT(lastOfFirst, 0u);
    // So every read for the first wall comes before any read for the second.
    EXPECT_LT(lastOfFirst, firstOfSecond);
    EXPECT_LT(firstOfSecond, statements.size());

    // What the open read from the rows is no change: the first store of
    // nothing after an open wrote every child again (and under another
    // program's lock or on a full disk failed).
    for (const auto& wall : rev->Walls()) {
        for (const auto& s : wall->Stations()) EXPECT_FALSE(s->Modified());
        for (const auto& panel : wall->WallPanels()) {
            for (const auto& c : panel->Courses()) EXPECT_FALSE(c->Modified());
            for (const auto& l : panel->Layers()) EXPECT_FALSE(l->Modified());
        }
    }
    TStatementTrace stores(IOMgr->Handle());
    for (const auto& wall : rev->Walls()) {
        wall->Save();
        wall->SaveStations();
        wall->SavePanels();
    }
    // Saving the loaded walls, their stations and their panels issues no change.
    EXPECT_EQ(stores.Changes(), std::vector<std::string>{});
}

} // namespace database_manager_test
} // namespace kelto::test
