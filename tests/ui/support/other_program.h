#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace kelto::test {

// Another program on the same database file, as a database browser or a
// backup holding it.
class TOtherProgram {
public:
    explicit TOtherProgram(const std::string& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &FDb), SQLITE_OK); }
    ~TOtherProgram() { sqlite3_close(FDb); }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;
    void Run(const char* sql) { ASSERT_EQ(sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* FDb = nullptr;
};

} // namespace kelto::test
