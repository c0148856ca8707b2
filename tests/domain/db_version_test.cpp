#include <gtest/gtest.h>

#include "domain/db_version.h"
#include "domain/persisted_classes.h"
#include "domain/sqlite_io_mgr.h"
#include "domain/version.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace {

class FreshDatabaseTest : public TKeltoTest {};

TEST_F(FreshDatabaseTest, HoldsEveryTableAndOneVersionRow) {
    const std::string path = TempHome.Root() + "/seed.db";
    CreateFreshDatabase(path, 6021);
    TSqliteMgr mgr;
    mgr.ConnectFile(path);
    ASSERT_TRUE(mgr.Connected());
    for (const TTableDef* table : PersistedClasses()) EXPECT_TRUE(mgr.TableExists(std::string(table->TableName())));
    auto version = mgr.QueryOne<TVersion>(TSqlCondition());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->VersionNum(), 6021);
    EXPECT_TRUE(IsCanonicalGuid(version->OID()));
    EXPECT_GT(version->VersionDate(), 0.0);
    EXPECT_EQ(std::get<std::int64_t>(mgr.FirstValue("SELECT count(*) FROM \"Version\"")), 1);
}

} // namespace
} // namespace kelto::test
