/*
 * Builds a database file in a fresh data folder from the full schema plus the test classes,
 * connects a manager to that folder and swaps it in as IOMgr. TearDown puts the previous manager
 * back before destroying the connection.
 */
#include "tests/support/database_test.h"

#include <filesystem>

#include "domain/logging/user_folders.h"
#include "tests/support/test_classes.h"

namespace kelto::test {

void TDatabaseTest::SetUp() {
    DatabaseFolder = DataFolder();
    std::filesystem::create_directories(DatabaseFolder);
    TSqliteMgr::CreateDatabase(DatabaseFolder + "/" + kDatabaseFileName, TestClasses());
    Mgr = std::make_unique<TSqliteMgr>();
    Mgr->Connect(DatabaseFolder);
    ASSERT_TRUE(Mgr->Connected());
    FPrevious = IOMgr;
    IOMgr = Mgr.get();
}

void TDatabaseTest::TearDown() {
    IOMgr = FPrevious;
    Mgr.reset();
}

long long TDatabaseTest::RowCount(const std::string& table) {
    // The count comes back as a 64-bit integer alternative; std::get throws if the cell holds any
    // other type.
    const TIOValue count = Mgr->FirstValue("SELECT count(*) FROM \"" + table + "\"");
    return std::get<std::int64_t>(count);
}

} // namespace kelto::test
