#pragma once
// Counts the transactions the database commits while the counter lives:
// one user action should reach the disk once.

#include <sqlite3.h>

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto::test {

class TCommitCounter {
public:
    explicit TCommitCounter(const TSqliteMgr& mgr) : FDb(mgr.Handle()) { sqlite3_commit_hook(FDb, &Count, this); }
    ~TCommitCounter() { sqlite3_commit_hook(FDb, nullptr, nullptr); }
    TCommitCounter(const TCommitCounter&) = delete;
    TCommitCounter& operator=(const TCommitCounter&) = delete;

    int Commits() const { return FCommits; }

private:
    static int Count(void* self) {
        ++static_cast<TCommitCounter*>(self)->FCommits;
        return 0;
    }

    sqlite3* FDb;
    int FCommits = 0;
};

} // namespace kelto::test
