#pragma once
// The IO manager on one SQLite database file.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelto {

// The file name of the database inside the data folder.
inline constexpr const char* kDatabaseFileName = "kelto.db";

// A failure reported by the database engine, with its message and, where one
// is concerned, the table.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const std::string& message, const std::string& table = {}, int code = 0);
    const std::string& Message() const { return FMessage; }
    const std::string& Table() const { return FTable; }
    // SQLite's result code (SQLITE_BUSY, SQLITE_READONLY, ...); 0 when the
    // failure did not come from SQLite.
    int Code() const { return FCode; }

private:
    std::string FMessage;
    std::string FTable;
    int FCode = 0;
};

// True when another connection's lock refused the statement (SQLite's
// "database is locked"), as opposed to a fault of the statement or the disk.
bool InUseByAnotherProgram(const EDatabaseError& error);

struct TColumnInfo {
    std::string Name;
    std::string Type;
};

class TSqliteMgr : public TIOMgr {
public:
    TSqliteMgr();
    ~TSqliteMgr() override;

    std::unique_ptr<TQuery> NewQuery() override;
    void PrepareSelect(TQuery& query, const TTableDef& table, const TSqlCondition& where,
                       std::string_view order) override;
    void PrepareInsert(TQuery& query, const TTableDef& table) override;
    void PrepareUpdate(TQuery& query, const TTableDef& table) override;
    void PrepareDelete(TQuery& query, const TTableDef& table, const TSqlCondition& where) override;
    void PrepareDeleteByOID(TQuery& query, const TTableDef& table) override;
    void SetParams(TQuery& query, const TFieldList& fields) override;
    // Opens conn/kelto.db, which must exist: it is never created here. Never
    // raises: an open failure is kept and raised by every later operation.
    void Connect(const std::string& conn, const std::string& user = {}, const std::string& psw = {}) override;
    // The same for a database file of any name (the seed tool, tests).
    void ConnectFile(const std::string& fileName);
    void Disconnect() override;
    // Transactions nest as savepoints; the outermost Commit commits. The
    // first statement inside the outermost StartTransaction waits (up to the
    // busy time-out) for the write lock, which it then holds to the end; a
    // transaction in which no statement runs takes no lock and cannot fail.
    void StartTransaction() override;
    // Outside a transaction a deferred one, which takes no write lock: a
    // read then goes on while another program holds a write transaction.
    void StartReadTransaction() override;
    // The write lock a deferred transaction would take at its first
    // statement, waiting for it as that statement would.
    void TakeWriteLock() override;
    void Commit() override;
    void Rollback() override;
    bool Next(TQuery& query) override;
    void Execute(TQuery& query) override;
    std::int64_t ChangedRows(TQuery& query) override;
    void FillFields(TQuery& query, const TFieldList& fields) override;
    using TIOMgr::Save;

    // Statements of the schema upgrade, the start-up fix-ups and client
    // queries; values are always bound. Without values the text may hold
    // several statements.
    void Execute(const std::string& sql, const std::vector<TIOValue>& values = {});
    // First column of the first row; monostate when there is no row.
    TIOValue FirstValue(const std::string& sql, const std::vector<TIOValue>& values = {});
    std::vector<std::vector<TIOValue>> Rows(const std::string& sql, const std::vector<TIOValue>& values = {});
    bool TableExists(const std::string& name);
    std::vector<TColumnInfo> Columns(const std::string& table);
    std::vector<std::string> TableNames();

    // How long a statement, or one action (TBusyAction), waits for another
    // program's lock: 300 s, cut short by tests.
    std::chrono::milliseconds BusyTimeout() const { return FBusyTimeout; }
    void SetBusyTimeout(std::chrono::milliseconds timeout) { FBusyTimeout = timeout; }

    bool Connected() const { return FDB != nullptr; }
    // Path of the open database file.
    const std::string& FileName() const { return FFileName; }
    // The raw connection, for benchmarks and tests that compare against it.
    sqlite3* Handle() const { return FDB; }
    int TransactionDepth() const { return FDepth; }
    // True while levels are open but SQLite itself has ended the transaction
    // under them (an interrupt, a full disk, a RAISE(ROLLBACK)): everything
    // stored since the outermost level began is gone.
    bool TransactionLost() const;

    // Creates a new database file holding the tables of the persisted classes
    // and of extraTables. Refuses to overwrite an existing file.
    static void CreateDatabase(const std::string& path, std::span<const TTableDef* const> extraTables = {});

    // The cache of compiled statements; defined with the manager.
    struct TStatementCache;

private:
    sqlite3* Db();
    void ExecSimple(const char* sql);
    void StartLevel(const char* begin);
    // Opens in SQLite the levels a write transaction deferred until its
    // first statement.
    // forRead: a read, which runs as any read does once another program
    // has refused this transaction its begin.
    void BeginDeferred(bool forRead = false);
    // Before an outermost level: rolls back a transaction of ours that its
    // end left open; refuses when even that fails.
    void EndLeftOpen();
    // The compiled writes of one table, kept while connected: a save of one
    // row would otherwise spend most of its time compiling a statement of
    // sixty columns. False when query must prepare its own.
    bool UseCached(TQuery& query, const TTableDef& table, int kind, std::string_view condition = {});
    void KeepCached(TQuery& query, const TTableDef& table, int kind, std::string_view condition = {});

    sqlite3* FDB = nullptr;
    std::string FFileName;
    std::string FOpenError;
    int FOpenCode = 0;
    int FDepth = 0;
    std::chrono::milliseconds FBusyTimeout{300000};
    // The outermost level began the SQLite transaction itself.
    bool FBegun = false;
    // Levels are open but no statement has run in them yet: SQLite has not
    // been asked for the transaction.
    bool FDeferred = false;
    // The deferred levels asked SQLite for the transaction and another
    // program refused it: they can store nothing, and what reads back after
    // the refused store reads outside them, as reads go on under another
    // program's write.
    bool FBeginRefused = false;
    // The outermost level ended, but SQLite's transaction stayed open (its
    // ROLLBACK failed): nothing in it was reported stored.
    bool FLeftOpen = false;
    // Shared with the queries holding a statement of it, so that one
    // outliving the connection finalizes its statement instead of returning it.
    std::shared_ptr<TStatementCache> FCache;
};

// The process-wide IO manager: created and connected at start-up, used by
// every domain class.
extern TSqliteMgr* IOMgr;

// The statements that create one persisted class's table and its indexes.
std::vector<std::string> CreateTableStatements(const TTableDef& table);
// An identifier in double quotes, inner quotes doubled.
std::string QuoteIdentifier(std::string_view name);
// The SQLite column type that stores a kind.
const char* SqlColumnType(TIOType type);

} // namespace kelto
