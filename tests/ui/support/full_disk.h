#pragma once
// A disk that fills, for stores that must fail as on a user's machine: once
// Room commits that write have gone through, every commit with rows to write
// is refused, as at a commit's last step on a full disk; a commit that writes
// nothing (the reads of a reload) goes through. The hook stays on the
// connection for the object's life.

#include <sqlite3.h>

namespace kelto::test {

class TFullDisk {
public:
    explicit TFullDisk(sqlite3* db, int room = 0) : FDb(db), FSeen(sqlite3_total_changes64(db)), FRoom(room) {
        sqlite3_commit_hook(FDb, &Commit, this);
    }
    ~TFullDisk() { sqlite3_commit_hook(FDb, nullptr, nullptr); }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

private:
    static int Commit(void* disk) {
        TFullDisk& d = *static_cast<TFullDisk*>(disk);
        const sqlite3_int64 now = sqlite3_total_changes64(d.FDb);
        const bool wrote = now != d.FSeen;
        d.FSeen = now;
        if (!wrote) return 0;
        return d.FRoom-- > 0 ? 0 : 1;
    }

    sqlite3* FDb;
    sqlite3_int64 FSeen;
    int FRoom;
};

} // namespace kelto::test
