#pragma once
// Fixture: a fresh database with the full schema (and the test classes) in
// the test's own data folder, connected as the process-wide IOMgr.

#include <memory>
#include <string>

#include "domain/persistence/sqlite_io_mgr.h"
#include "tests/support/temp_home.h"

namespace kelto::test {

class TDatabaseTest : public TKeltoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Number of rows in a table.
    long long RowCount(const std::string& table);

    std::string DatabaseFolder;
    std::unique_ptr<TSqliteMgr> Mgr;

private:
    TSqliteMgr* FPrevious = nullptr;
};

} // namespace kelto::test
