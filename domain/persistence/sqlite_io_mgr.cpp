/*
 * Keeps one SQLite connection for the persistence layer, builds the SELECT, INSERT, UPDATE and
 * DELETE statements for each table definition, binds field values to them and reads rows back into
 * fields. Compiled insert, update and delete statements live in a shared cache that queries borrow
 * and hand back through a weak pointer; a query that outlives its connection finalizes its
 * statement instead. Transactions are counted levels, each one a savepoint named kelto, and the
 * outermost level can stay deferred until the first statement actually runs. Failures surface as
 * EDatabaseError carrying SQLite's result code; an open failure is stored and thrown on the first
 * later use of Db().
 */
#include "domain/persistence/sqlite_io_mgr.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <tuple>

#include "domain/persistence/busy_wait.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/support/srw_const.h"

namespace kelto {

// Global manager pointer; this file only declares it, starting as null.
TSqliteMgr* IOMgr = nullptr;

// A compiled statement is keyed by its table's definition (the very column
// table, which is static), its kind and, for a delete by condition, the
// condition's text (its values are bound); one query at a time holds it.
struct TSqliteMgr::TStatementCache {
    using TKey = std::tuple<const TTableDef*, const char*, const TColumnDef*, std::size_t, int, std::string>;
    // Connection the statements were compiled on; FinalizeAll sets it to null, after which Return
    // refuses every statement.
    sqlite3* DB = nullptr;
    // A null value means the statement for that key is currently lent to a query; UseCached takes
    // it out and Return puts it back.
    std::map<TKey, sqlite3_stmt*> Idle;
    // Compiled transaction statements by their (literal) text.
    std::map<const char*, sqlite3_stmt*> Control;

    // The class name pointer and the column array's address and size are part of the key, so two
    // definitions that share a table name never share a statement.
    static TKey KeyOf(const TTableDef& table, int kind, std::string_view condition = {}) {
        return {&table, table.ClassName, table.Columns.data(), table.Columns.size(), kind, std::string(condition)};
    }
    // Takes back a statement a query is done with; false when it is not
    // wanted (the connection is gone, or another copy is already idle).
    bool Return(const TKey& key, sqlite3_stmt* stmt) {
        // A statement from another connection, or one returned after FinalizeAll, is refused, and
        // the caller finalizes it.
        if (!DB || sqlite3_db_handle(stmt) != DB) return false;
        // The slot is null while its statement is on loan, so an occupied slot means a second copy
        // was compiled; only one stays idle per key.
        sqlite3_stmt*& slot = Idle[key];
        if (slot) return false;
        // Reset and cleared here, so the next borrower starts with no pending row and all
        // parameters NULL.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        slot = stmt;
        return true;
    }
    // Must run before the connection is closed, since every statement it finalizes belongs to that
    // connection.
    void FinalizeAll() {
        for (auto& [key, stmt] : Idle) sqlite3_finalize(stmt);
        for (auto& [text, stmt] : Control) sqlite3_finalize(stmt);
        Idle.clear();
        Control.clear();
        DB = nullptr;
    }
};

namespace {

// Another program holds the database (SQLITE_BUSY and its extended codes).
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// Every statement's end, for the wait it may have shown.
int Stepped(int rc) {
    // Reports to busy whether the step ended busy; the step's result code passes through
    // unchanged.
    busy::StatementDone(IsBusy(rc));
    return rc;
}

// Statement kinds used in cache keys. The number of the kind, not the SQL text, tells the cached
// statements of one table apart.
enum : int { kInsert, kUpdate, kDeleteByOID, kDeleteWhere };

// A query owns at most one compiled statement at a time; Release either hands it back to the cache
// or finalizes it.
class TSqliteQuery : public TQuery {
public:
    ~TSqliteQuery() override { Release(); }
    // Gives the statement back to the cache it came from, else finalizes it.
    void Release() {
        // Safe to call repeatedly: once Stmt is null it does nothing.
        if (!Stmt) return;
        // Lock fails once the manager has dropped its cache on disconnect, so the statement is
        // finalized instead of being returned.
        const auto cache = Cache.lock();
        if (!cache || !cache->Return(Key, Stmt)) sqlite3_finalize(Stmt);
        Stmt = nullptr;
        // Forgets the cache, so a later Prepare on this query is not returned under the old key
        // unless KeepCached sets it again.
        Cache.reset();
    }
    // Null until one of the Prepare methods runs.
    sqlite3_stmt* Stmt = nullptr;
    std::weak_ptr<TSqliteMgr::TStatementCache> Cache;
    // Only meaningful while Cache is set; it names the idle slot this statement returns to.
    TSqliteMgr::TStatementCache::TKey Key{};
    // Table name used in error messages.
    std::string Table;
    // Texts bound for the current step that the fields do not hold themselves
    // (formatted dates, GUIDs put into canonical form).
    std::vector<std::string> Scratch;
    // Rows the last Execute changed.
    std::int64_t Changed = 0;
};

// Only valid for queries made by NewQuery, which creates TSqliteQuery objects.
TSqliteQuery& AsSqlite(TQuery& query) { return static_cast<TSqliteQuery&>(query); }

// Case-insensitive test for a name ending in "ref"; names shorter than three characters never
// match. For example, "ProjectRef" matches and "Ref" matches.
bool EndsWithRef(std::string_view name) {
    if (name.size() < 3) return false;
    std::string_view tail = name.substr(name.size() - 3);
    return std::tolower(static_cast<unsigned char>(tail[0])) == 'r' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'f';
}

// The "oid" column comes first, then the definition's columns in order, as in "oid", "Name",
// "Height"; the binding in SetParams and the reading in FillFields depend on this order.
std::string ColumnList(const TTableDef& table) {
    std::string out = "\"oid\"";
    for (const TColumnDef& col : table.Columns) {
        out += ", ";
        out += QuoteIdentifier(col.Name);
    }
    return out;
}

// SQLite's NEWGUID(): a new canonical GUID per call.
void NewGuidFunction(sqlite3_context* context, int, sqlite3_value**) {
    // Registered per connection in ConnectFile, so NEWGUID() is available in SQL run through this
    // manager; SQLITE_TRANSIENT makes SQLite copy the text before the local string goes away.
    const std::string guid = NewID();
    sqlite3_result_text(context, guid.c_str(), static_cast<int>(guid.size()), SQLITE_TRANSIENT);
}

// Values here are bound with SQLITE_TRANSIENT, so SQLite copies them and the caller's vector need
// not outlive the step.
void BindValue(sqlite3_stmt* stmt, int index, const TIOValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The final branch binds the one remaining variant alternative as the integer 1 or 0,
            // according to its truth.
            if constexpr (std::is_same_v<V, std::monostate>)
                sqlite3_bind_null(stmt, index);
            else if constexpr (std::is_same_v<V, std::string>)
                sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<V, std::int32_t>)
                sqlite3_bind_int(stmt, index, v);
            else if constexpr (std::is_same_v<V, std::int64_t>)
                sqlite3_bind_int64(stmt, index, v);
            else if constexpr (std::is_same_v<V, double>)
                sqlite3_bind_double(stmt, index, v);
            else
                sqlite3_bind_int(stmt, index, v ? 1 : 0);
        },
        value);
}

// The storage class of the stored value decides the result, not the declared type of the column:
// integers come back as int64 and NULL as monostate.
TIOValue ColumnValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, col);
    // A BLOB is read through sqlite3_column_text and returned as a string with its exact byte
    // count, so embedded zero bytes are kept.
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
    }
    default: return std::monostate{};
    }
}

} // namespace

// Doubles each embedded quote, so a"b becomes "a""b" and a name can never end the identifier
// early.
std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// ---- EDatabaseError --------------------------------------------------------

EDatabaseError::EDatabaseError(const std::string& message, const std::string& table, int code)
    : std::runtime_error(table.empty() ? message : message + " (table \"" + table + "\")"), FMessage(message),
      FTable(table), FCode(code) {}

// Masks off the extended code, so every variant of BUSY and LOCKED counts.
bool InUseByAnotherProgram(const EDatabaseError& error) {
    const int code = error.Code() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// ---- Schema ----------------------------------------------------------------

const char* SqlColumnType(TIOType type) {
    // Integers, 64-bit integers and booleans map to INTEGER, floats to REAL, blobs to BLOB; every
    // text-like type, dates and times included, falls through to TEXT.
    switch (type) {
    case ioInteger:
    case ioInt64:
    case ioBoolean: return "INTEGER";
    case ioFloat: return "REAL";
    case ioBlob: return "BLOB";
    case ioString:
    case ioMemo:
    case ioGUID:
    case ioDate:
    case ioTime:
    case ioTimeStamp: break;
    }
    return "TEXT";
}

// First element is the CREATE TABLE statement, followed by one CREATE INDEX for each reference
// column.
std::vector<std::string> CreateTableStatements(const TTableDef& table) {
    const std::string name(table.TableName());
    // Every table gets a text "oid" primary key ahead of its defined columns.
    std::string create = "CREATE TABLE " + QuoteIdentifier(name) + " (\"oid\" TEXT PRIMARY KEY NOT NULL";
    std::vector<std::string> indexes;
    for (const TColumnDef& col : table.Columns) {
        create += ", " + QuoteIdentifier(col.Name) + " " + SqlColumnType(col.IOType);
        // A cascade parent turns the column into a foreign key on the parent's "oid", so deleting
        // the parent row deletes this row too, once foreign keys are on.
        if (col.CascadeParent)
            create += " REFERENCES " + QuoteIdentifier(col.CascadeParent) + "(\"oid\") ON DELETE CASCADE";
        // Only GUID columns whose names end in "ref" are indexed; for table Wall and column
        // ProjectRef the index is named Wall_ProjectRef.
        if (col.IOType == ioGUID && EndsWithRef(col.Name))
            indexes.push_back("CREATE INDEX " + QuoteIdentifier(name + "_" + col.Name) + " ON " +
                              QuoteIdentifier(name) + " (" + QuoteIdentifier(col.Name) + ")");
    }
    create += ")";
    std::vector<std::string> out{create};
    out.insert(out.end(), indexes.begin(), indexes.end());
    return out;
}

// Refuses an existing file, so an existing database is never overwritten.
void TSqliteMgr::CreateDatabase(const std::string& path, std::span<const TTableDef* const> extraTables) {
    if (std::filesystem::exists(path)) throw EDatabaseError("Database file already exists: " + path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw EDatabaseError("Cannot create database \"" + path + "\": " + message);
    }
    // Every table goes into one script inside BEGIN and COMMIT, so the schema is created as a
    // whole or not at all.
    std::string script = "BEGIN;";
    const auto add = [&](std::span<const TTableDef* const> tables) {
        for (const TTableDef* table : tables)
            for (const std::string& statement : CreateTableStatements(*table)) script += statement + ";";
    };
    add(PersistedClasses());
    add(extraTables);
    script += "COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        // Removes the file it just created, so a failed creation leaves no half-built database
        // behind.
        std::filesystem::remove(path);
        throw EDatabaseError("Cannot create database \"" + path + "\": " + message);
    }
    sqlite3_close(db);
}

// ---- Connection ------------------------------------------------------------

TSqliteMgr::TSqliteMgr() { FOpenError = "The database is not connected"; }

// Disconnect finalizes the cached statements before the connection closes.
TSqliteMgr::~TSqliteMgr() { Disconnect(); }

void TSqliteMgr::Connect(const std::string& conn, const std::string&, const std::string&) {
    // The argument is taken as a folder and joined with kDatabaseFileName; the other two arguments
    // are ignored.
    ConnectFile((std::filesystem::path(conn) / kDatabaseFileName).string());
}

void TSqliteMgr::ConnectFile(const std::string& fileName) {
    // Drops any earlier connection and its statements first, so a failed open leaves the manager
    // disconnected rather than on the old file.
    Disconnect();
    FOpenCode = SQLITE_OK;
    FFileName = fileName;
    sqlite3* db = nullptr;
    // Never SQLITE_OPEN_CREATE: a missing database is an error, not a new
    // empty file that would hide the missing data. The connection is used
    // from one thread only, so SQLite's per-call locking is left out.
    const int rc = sqlite3_open_v2(FFileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Open errors are stored, not thrown; Db() throws them with FOpenCode on the next use.
        FOpenError = "Cannot open database \"" + FFileName + "\": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        FOpenCode = rc;
        sqlite3_close(db);
        return;
    }
    // In place of SQLite's plain time-out: the window says that it waits
    // and keeps painting, and one action waits once.
    sqlite3_busy_handler(
        db,
        [](void* self, int count) {
            // Each retry asks busy::WaitMore with SQLite's retry count and the current timeout;
            // answering 0 stops retrying, and the statement then fails as busy.
            return busy::WaitMore(count, static_cast<TSqliteMgr*>(self)->BusyTimeout()) ? 1 : 0;
        },
        this);
    // With double-quoted string literals off, a quoted name that matches no column is an error
    // instead of silently becoming text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_function(db, "NEWGUID", 0, SQLITE_UTF8, nullptr, &NewGuidFunction, nullptr, nullptr);
    char* error = nullptr;
    // Foreign keys are enforced per connection, and the ON DELETE CASCADE clauses from
    // CreateTableStatements depend on them.
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, &error) != SQLITE_OK) {
        FOpenError = "Cannot open database \"" + FFileName + "\": " + (error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db);
        return;
    }
    FDB = db;
    // A new cache per connection; queries still holding the old cache's weak pointer find it gone
    // and finalize their statements.
    FCache = std::make_shared<TStatementCache>();
    FCache->DB = db;
    FOpenError.clear();
    FOpenCode = SQLITE_OK;
}

void TSqliteMgr::Disconnect() {
    // Runs before the statements are finalized and the connection is closed.
    ForgetUnstored();
    if (FCache) {
        FCache->FinalizeAll();
        FCache.reset();
    }
    if (FDB) {
        // close_v2 puts off the actual close until the statements queries still own are finalized,
        // so those queries can be released later.
        sqlite3_close_v2(FDB);
        FDB = nullptr;
        FOpenError = "The database is not connected";
    }
    // All transaction bookkeeping restarts, since whatever was open ended with the connection.
    FDepth = 0;
    FBegun = false;
    FDeferred = false;
    FBeginRefused = false;
    FLeftOpen = false;
}

// Central access check: every operation that touches SQLite fails here with the stored open error
// when no connection exists.
sqlite3* TSqliteMgr::Db() {
    if (!FDB) throw EDatabaseError(FOpenError, {}, FOpenCode);
    return FDB;
}

// Runs one control statement and discards any rows; failures throw with SQLite's message and code.
void TSqliteMgr::ExecSimple(const char* sql) {
    // The transaction statements run for every save: compiled once. Texts of
    // more than one statement go through sqlite3_exec.
    if (FCache && FCache->DB == Db() && !std::strchr(sql, ';')) {
        // Keyed by the pointer value of the text, so each literal gets its own slot.
        sqlite3_stmt*& stmt = FCache->Control[sql];
        if (!stmt) {
            if (const int rc = sqlite3_prepare_v2(FDB, sql, -1, &stmt, nullptr); rc != SQLITE_OK) {
                stmt = nullptr;
                FCache->Control.erase(sql);
                throw EDatabaseError(sqlite3_errmsg(FDB), {}, rc);
            }
        }
        // A busy result still goes through Stepped, so the busy wait is reported as ended.
        const int rc = Stepped(sqlite3_step(stmt));
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            sqlite3_reset(stmt);
            return;
        }
        // Message and code are read before the reset, which could replace them.
        const std::string message = sqlite3_errmsg(FDB);
        const int code = sqlite3_errcode(FDB);
        sqlite3_reset(stmt);
        throw EDatabaseError(message, {}, code);
    }
    char* error = nullptr;
    if (Stepped(sqlite3_exec(Db(), sql, nullptr, nullptr, &error)) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(FDB);
        sqlite3_free(error);
        throw EDatabaseError(message, {}, sqlite3_errcode(FDB));
    }
}

// ---- Transactions ----------------------------------------------------------

// The outermost level takes the write lock before its first statement runs
// (BEGIN IMMEDIATE). A deferred transaction that reads first cannot wait for
// the write lock: SQLite answers "database is locked" at once, busy time-out
// or not, because waiting could deadlock two readers that both want to write.
// Every level, the outermost too, is also the savepoint "kelto", so nested
// levels undo only their own work.
//
// Until a statement runs, the levels exist only here: a store that finds
// nothing to write never asks SQLite for anything, so it neither waits for
// nor fails on another program's lock.
void TSqliteMgr::StartTransaction() {
    // Before a new outer level, a transaction this manager failed to end is rolled back, or its
    // failure is reported.
    if (FDepth == 0) EndLeftOpen();
    // At depth 0 in autocommit mode nothing runs yet: the level is only counted, and BeginDeferred
    // issues BEGIN IMMEDIATE when the first statement needs it.
    if (FDeferred || (FDepth == 0 && sqlite3_get_autocommit(Db()))) {
        FDeferred = true;
        ++FDepth;
        return;
    }
    // Reached when levels already run in a real transaction, or when the caller opened one;
    // StartLevel then adds only a savepoint.
    StartLevel("BEGIN IMMEDIATE");
}

// Nothing is written inside it, so it never needs the write lock it would
// otherwise wait up to the busy time-out for.
void TSqliteMgr::StartReadTransaction() {
    // While levels are deferred, a read level is just counted as well.
    if (FDepth == 0) EndLeftOpen();
    if (FDeferred) {
        ++FDepth;
        return;
    }
    // A plain deferred BEGIN, which takes no write lock up front.
    StartLevel("BEGIN");
}

// Forces a deferred transaction to begin now, so a failure to get the write lock shows up here
// rather than at the first write.
void TSqliteMgr::TakeWriteLock() {
    if (FDepth > 0) BeginDeferred();
}

void TSqliteMgr::StartLevel(const char* beginStatement) {
    // Inside a transaction opened by a statement of the caller's own, the
    // outermost level is a savepoint in it and leaves its end to the caller.
    const bool begin = FDepth == 0 && sqlite3_get_autocommit(Db());
    // BEGIN runs only at depth 0 in autocommit mode; otherwise the savepoint nests inside whatever
    // transaction is already open.
    if (begin) ExecSimple(beginStatement);
    try {
        ExecSimple("SAVEPOINT kelto");
    } catch (...) {
        // Undoes the BEGIN just issued, so a failed savepoint does not leave a transaction open
        // with no level counted.
        if (begin) sqlite3_exec(FDB, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // FBegun records whether the outermost level owns the transaction, so that Commit and Rollback
    // end it only when they own it.
    if (FDepth == 0) FBegun = begin;
    ++FDepth;
}

// A transaction of ours that its end could not close would otherwise pass
// for one the caller opened: every later store would only release its
// savepoint, commit nothing and report nothing, while this connection read
// its own uncommitted rows as stored.
void TSqliteMgr::EndLeftOpen() {
    // Nothing to do unless an earlier Commit or Rollback failed to end a transaction it owned.
    if (!FLeftOpen) return;
    if (!sqlite3_get_autocommit(Db())) sqlite3_exec(FDB, "ROLLBACK", nullptr, nullptr, nullptr);
    // Still inside a transaction after the rollback: every later save would nest inside it, so
    // saving is refused.
    if (!sqlite3_get_autocommit(FDB))
        throw EDatabaseError("An earlier change could not be undone in the database; nothing more can be saved until "
                             "the program is started again");
    FLeftOpen = false;
}

void TSqliteMgr::BeginDeferred(bool forRead) {
    // A read does not retry a BEGIN IMMEDIATE that was already refused in these levels; it runs
    // outside any transaction instead.
    if (!FDeferred || (forRead && FBeginRefused)) return;
    try {
        ExecSimple("BEGIN IMMEDIATE");
    } catch (...) {
        // Remembered until the deferred levels end, so later reads in them skip the retry.
        FBeginRefused = true;
        throw;
    }
    try {
        // Replays one savepoint per level counted so far, so each pending level has its own
        // savepoint to release or roll back to.
        for (int level = 0; level < FDepth; ++level) ExecSimple("SAVEPOINT kelto");
    } catch (...) {
        sqlite3_exec(FDB, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // From here the levels are real: Commit and Rollback issue SQL, and the outermost level ends
    // the transaction.
    FDeferred = false;
    FBegun = true;
}

void TSqliteMgr::Commit() {
    // Calls must pair with StartTransaction or StartReadTransaction, and an extra Commit throws.
    if (FDepth <= 0) throw EDatabaseError("Commit without a transaction");
    if (FDeferred) {
        // In a deferred transaction a commit only uncounts its level, since nothing has run in
        // SQLite; with depth 2 it becomes 1 and stays deferred.
        FDeferred = --FDepth > 0;
        FBeginRefused = FBeginRefused && FDeferred;
        return;
    }
    try {
        ExecSimple("RELEASE kelto");
        // Only the outermost level, and only when it issued the BEGIN itself, commits; inner
        // levels, and outer levels inside a caller's own transaction, release their savepoint.
        if (FDepth == 1 && FBegun) ExecSimple("COMMIT");
    } catch (...) {
        // The level counts as ended even on failure, keeping depth matched with the caller's Start
        // calls.
        --FDepth;
        // A failed outermost commit leaves the transaction open: end it.
        if (FDepth == 0 && FBegun && FDB && !sqlite3_get_autocommit(FDB)) {
            sqlite3_exec(FDB, "ROLLBACK", nullptr, nullptr, nullptr);
            // FLeftOpen records a rollback that did not end the transaction, so the next outer
            // StartTransaction tries again in EndLeftOpen.
            FLeftOpen = !sqlite3_get_autocommit(FDB);
        }
        throw;
    }
    --FDepth;
}

void TSqliteMgr::Rollback() {
    // An extra Rollback throws, the same as an extra Commit.
    if (FDepth <= 0) throw EDatabaseError("Rollback without a transaction");
    --FDepth;
    if (FDeferred) {
        // Nothing ran in SQLite yet, so undoing a deferred level only uncounts it.
        FDeferred = FDepth > 0;
        FBeginRefused = FBeginRefused && FDeferred;
        return;
    }
    // An error that already ended the whole transaction leaves nothing to undo.
    if (sqlite3_get_autocommit(Db())) return;
    try {
        // Two statements contain a semicolon, so ExecSimple runs them through sqlite3_exec; the
        // inner form undoes this level's work and drops its savepoint, keeping the outer levels.
        ExecSimple(FDepth == 0 && FBegun ? "ROLLBACK" : "ROLLBACK TO kelto; RELEASE kelto");
    } catch (...) {
        // Only an outermost rollback that the manager owns is marked as left open; a failed inner
        // rollback is just rethrown.
        if (FDepth == 0 && FBegun && !sqlite3_get_autocommit(FDB)) FLeftOpen = true;
        throw;
    }
}

// True when levels are counted and really begun but SQLite is back in autocommit mode, meaning an
// error ended the transaction beneath them.
bool TSqliteMgr::TransactionLost() const { return FDepth > 0 && !FDeferred && FDB && sqlite3_get_autocommit(FDB); }

// ---- Statements ------------------------------------------------------------

std::unique_ptr<TQuery> TSqliteMgr::NewQuery() { return std::make_unique<TSqliteQuery>(); }

namespace {

// Releases the query's previous statement first, so a query never holds two statements.
void Prepare(sqlite3* db, TSqliteQuery& query, const std::string& sql, std::string_view table) {
    query.Release();
    query.Table = std::string(table);
    if (const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &query.Stmt, nullptr);
        rc != SQLITE_OK)
        throw EDatabaseError(sqlite3_errmsg(db), query.Table, rc);
}

void BindCondition(sqlite3* db, TSqliteQuery& query, const TSqlCondition& where) {
    const auto& values = where.Values();
    // The count of values must equal the count of placeholders; for example, a condition with two
    // ? marks needs exactly two values.
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(query.Stmt))
        throw EDatabaseError("The condition's values do not match its placeholders", query.Table);
    for (std::size_t i = 0; i < values.size(); ++i) BindValue(query.Stmt, static_cast<int>(i) + 1, values[i]);
    (void)db;
}

} // namespace

// SELECT statements are not cached, and each call compiles anew.
void TSqliteMgr::PrepareSelect(TQuery& q, const TTableDef& table, const TSqlCondition& where, std::string_view order) {
    auto& query = AsSqlite(q);
    std::string sql = "SELECT " + ColumnList(table) + " FROM " + QuoteIdentifier(table.TableName());
    if (!where.Empty()) sql += " WHERE " + where.Text();
    // An order made only of blanks adds no ORDER BY.
    if (order.find_first_not_of(" \t\r\n") != std::string_view::npos) sql += " ORDER BY " + std::string(order);
    Prepare(Db(), query, sql, table.TableName());
    BindCondition(FDB, query, where);
}

// On a hit, the statement leaves the idle slot; its null slot marks it as lent out until Release
// returns it.
bool TSqliteMgr::UseCached(TQuery& q, const TTableDef& table, int kind, std::string_view condition) {
    if (!FCache || FCache->DB != Db()) return false;
    auto& query = AsSqlite(q);
    auto key = TStatementCache::KeyOf(table, kind, condition);
    const auto found = FCache->Idle.find(key);
    if (found == FCache->Idle.end() || !found->second) return false;
    query.Release();
    query.Stmt = found->second;
    found->second = nullptr;
    query.Cache = FCache;
    query.Key = std::move(key);
    query.Table = std::string(table.TableName());
    return true;
}

// Only tags the query with the cache and key; the statement joins the cache when the query
// releases it.
void TSqliteMgr::KeepCached(TQuery& q, const TTableDef& table, int kind, std::string_view condition) {
    if (!FCache || FCache->DB != FDB) return;
    auto& query = AsSqlite(q);
    query.Cache = FCache;
    query.Key = TStatementCache::KeyOf(table, kind, condition);
}

// Parameter ?1 is the oid and ?2 onward are the columns; with three columns the text ends in
// VALUES (?1, ?2, ?3, ?4), matching the field-list order of SetParams.
void TSqliteMgr::PrepareInsert(TQuery& q, const TTableDef& table) {
    if (UseCached(q, table, kInsert)) return;
    std::string sql = "INSERT INTO " + QuoteIdentifier(table.TableName()) + " (" + ColumnList(table) + ") VALUES (?1";
    for (std::size_t i = 0; i < table.Columns.size(); ++i) sql += ", ?" + std::to_string(i + 2);
    sql += ")";
    Prepare(Db(), AsSqlite(q), sql, table.TableName());
    KeepCached(q, table, kInsert);
}

// Compiled once per table definition and then reused from the cache.
void TSqliteMgr::PrepareUpdate(TQuery& q, const TTableDef& table) {
    // Parameters are numbered in field-list order, so "oid" (?1) is set to
    // its own value and also selects the row.
    if (UseCached(q, table, kUpdate)) return;
    std::string sql = "UPDATE " + QuoteIdentifier(table.TableName()) + " SET \"oid\" = ?1";
    for (std::size_t i = 0; i < table.Columns.size(); ++i)
        sql += ", " + QuoteIdentifier(table.Columns[i].Name) + " = ?" + std::to_string(i + 2);
    // The WHERE clause uses the same ?1 that was bound to the oid field, so no extra parameter is
    // needed.
    sql += " WHERE \"oid\" = ?1";
    Prepare(Db(), AsSqlite(q), sql, table.TableName());
    KeepCached(q, table, kUpdate);
}

void TSqliteMgr::PrepareDelete(TQuery& q, const TTableDef& table, const TSqlCondition& where) {
    auto& query = AsSqlite(q);
    // The children of an owner go by one condition text over and over.
    const std::string_view condition = where.Empty() ? std::string_view{} : std::string_view(where.Text());
    if (!UseCached(q, table, kDeleteWhere, condition)) {
        std::string sql = "DELETE FROM " + QuoteIdentifier(table.TableName());
        if (!where.Empty()) sql += " WHERE " + where.Text();
        Prepare(Db(), query, sql, table.TableName());
        KeepCached(q, table, kDeleteWhere, condition);
    }
    // Values are bound on every call, including for a cached statement, because the key holds only
    // the condition text.
    BindCondition(FDB, query, where);
}

void TSqliteMgr::PrepareDeleteByOID(TQuery& q, const TTableDef& table) {
    if (UseCached(q, table, kDeleteByOID)) return;
    Prepare(Db(), AsSqlite(q), "DELETE FROM " + QuoteIdentifier(table.TableName()) + " WHERE \"oid\" = ?1",
            table.TableName());
    KeepCached(q, table, kDeleteByOID);
}

// Parameter i+1 takes field i, so the fields must follow ColumnList's order, starting with the
// oid.
void TSqliteMgr::SetParams(TQuery& q, const TFieldList& fields) {
    auto& query = AsSqlite(q);
    sqlite3_stmt* stmt = query.Stmt;
    // Scratch gets one slot per field, so texts made in this call stay alive while the statement
    // is bound to them.
    if (query.Scratch.size() < fields.size()) query.Scratch.resize(fields.size());
    // Field texts stay alive and unchanged until the step, so they are bound
    // without a copy; Execute clears the bindings right after the step.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TIOField& field = *fields[i];
        const int index = static_cast<int>(i) + 1;
        switch (field.IOType()) {
        case ioString:
        case ioMemo: {
            const std::string& text = field.AsString();
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
        case ioGUID: {
            const std::string& text = field.AsString();
            // An empty GUID is stored as NULL, which a foreign-key column accepts as no reference.
            if (text.empty()) {
                sqlite3_bind_null(stmt, index);
            } else if (IsCanonicalGuid(text)) {
                sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            } else {
                // A GUID not in canonical form is converted, and text that cannot be converted
                // throws with the field name and table.
                auto canonical = CanonicalGuid(text);
                if (!canonical)
                    throw TKeltoException("Invalid GUID for \"" + std::string(field.Name()) + "\" of \"" + query.Table +
                                          "\": " + text);
                query.Scratch[i] = std::move(*canonical);
                sqlite3_bind_text(stmt, index, query.Scratch[i].data(), static_cast<int>(query.Scratch[i].size()),
                                  SQLITE_STATIC);
            }
            break;
        }
        case ioInteger: sqlite3_bind_int(stmt, index, field.AsInteger()); break;
        case ioInt64: sqlite3_bind_int64(stmt, index, field.AsInt64()); break;
        case ioFloat: sqlite3_bind_double(stmt, index, field.AsFloat()); break;
        case ioDate:
        case ioTime:
        case ioTimeStamp: {
            // A date that formats to empty text is bound as NULL.
            query.Scratch[i] = DateTimeToText(field.AsFloat());
            if (query.Scratch[i].empty())
                sqlite3_bind_null(stmt, index);
            else
                sqlite3_bind_text(stmt, index, query.Scratch[i].data(), static_cast<int>(query.Scratch[i].size()),
                                  SQLITE_STATIC);
            break;
        }
        case ioBoolean: sqlite3_bind_int(stmt, index, field.AsBoolean() ? 1 : 0); break;
        // Blob fields are not bound, so their parameter stays NULL, since bindings are cleared
        // after each Execute and whenever the cache takes the statement back.
        case ioBlob: break;
        }
    }
}

bool TSqliteMgr::Next(TQuery& q) {
    auto& query = AsSqlite(q);
    // A read begins a deferred transaction, unless an earlier BEGIN in these levels was refused.
    BeginDeferred(true);
    const int rc = Stepped(sqlite3_step(query.Stmt));
    // On a row the statement stays positioned so that FillFields can read it.
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // Reset at the end of the rows, so the same statement can be stepped again from the start.
        sqlite3_reset(query.Stmt);
        return false;
    }
    const std::string message = sqlite3_errmsg(FDB);
    sqlite3_reset(query.Stmt);
    throw EDatabaseError(message, query.Table, rc);
}

void TSqliteMgr::Execute(TQuery& q) {
    auto& query = AsSqlite(q);
    // A write inside deferred levels takes the write lock now, before its first change.
    BeginDeferred();
    int rc = sqlite3_step(query.Stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(query.Stmt);
    Stepped(rc);
    std::string message;
    if (rc != SQLITE_DONE) message = sqlite3_errmsg(FDB);
    // A failed step leaves the count at 0.
    query.Changed = rc == SQLITE_DONE ? sqlite3_changes64(FDB) : 0;
    sqlite3_reset(query.Stmt);
    // Bindings are cleared right after the step because SetParams bound field texts without
    // copying them.
    sqlite3_clear_bindings(query.Stmt);
    if (rc != SQLITE_DONE) throw EDatabaseError(message, query.Table, rc);
}

std::int64_t TSqliteMgr::ChangedRows(TQuery& q) { return AsSqlite(q).Changed; }

// Field i reads column i, so column 0, the oid, fills the first field; reading stops at the
// shorter of the field list and the column list.
void TSqliteMgr::FillFields(TQuery& q, const TFieldList& fields) {
    sqlite3_stmt* stmt = AsSqlite(q).Stmt;
    const int count = sqlite3_column_count(stmt);
    for (std::size_t i = 0; i < fields.size() && static_cast<int>(i) < count; ++i) {
        TIOField& field = *fields[i];
        const int col = static_cast<int>(i);
        switch (field.IOType()) {
        case ioString:
        case ioMemo:
        case ioGUID: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, col));
            field.SetText(text ? std::string_view(text, size) : std::string_view());
            break;
        }
        // A NULL integer reads as 0.
        case ioInteger: field.SetNumber(sqlite3_column_int64(stmt, col)); break;
        case ioInt64: field.SetNumber(sqlite3_column_int64(stmt, col)); break;
        case ioFloat:
            // SQLite stores NaN as NULL. In a computed value NULL is that NaN;
            // in an entered value (older stores, added columns) it stays 0.
            if (field.Outcome() && sqlite3_column_type(stmt, col) == SQLITE_NULL)
                field.SetFloat(std::numeric_limits<double>::quiet_NaN());
            else
                field.SetFloat(sqlite3_column_double(stmt, col));
            break;
        case ioDate:
        case ioTime:
        case ioTimeStamp: {
            double value = 0.0;
            const int type = sqlite3_column_type(stmt, col);
            // Text is parsed; text that does not parse, and NULL, read as 0.
            if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                value =
                    TextToDateTime(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))))
                        .value_or(0.0);
            } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                // Numeric values are taken as they are, as the date's numeric value.
                value = sqlite3_column_double(stmt, col);
            }
            field.SetFloat(value);
            break;
        }
        case ioBoolean:
            field.SetNumber(sqlite3_column_int64(stmt, col) != 0 ? 1 : 0); // NULL reads 0
            break;
        case ioBlob: break;
        }
    }
}

// ---- Raw statements --------------------------------------------------------

namespace {

// Runs every statement of sql; values bind to the first (and then only) one.
template <class OnRow>
void RunStatements(sqlite3* db, const std::string& sql, const std::vector<TIOValue>& values, OnRow onRow) {
    // Each pass compiles one statement from tail, and next points past it, so statements run in
    // order until the text is used up.
    const char* tail = sql.c_str();
    const char* end = tail + sql.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        if (const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &stmt, &next); rc != SQLITE_OK)
            throw EDatabaseError(sqlite3_errmsg(db), {}, rc);
        tail = next;
        // The tail text was blank or a comment, so no statement was compiled.
        if (!stmt) continue; // blanks or a comment
        // The guard finalizes the statement even when binding or stepping throws.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, &sqlite3_finalize);
        if (!values.empty()) {
            // With values, the text must hold one statement; a second real statement throws before
            // it runs.
            if (!first) throw EDatabaseError("Bound values need a single statement");
            if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(stmt))
                throw EDatabaseError("The statement's values do not match its placeholders");
            for (std::size_t i = 0; i < values.size(); ++i) BindValue(stmt, static_cast<int>(i) + 1, values[i]);
        }
        first = false;
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
        Stepped(rc);
        if (rc != SQLITE_DONE) throw EDatabaseError(sqlite3_errmsg(db), {}, rc);
    }
}

} // namespace

void TSqliteMgr::Execute(const std::string& sql, const std::vector<TIOValue>& values) {
    BeginDeferred();
    // Rows produced by the statements are ignored.
    RunStatements(Db(), sql, values, [](sqlite3_stmt*) {});
}

TIOValue TSqliteMgr::FirstValue(const std::string& sql, const std::vector<TIOValue>& values) {
    // Reads take part in a pending deferred transaction, like Next.
    BeginDeferred(true);
    TIOValue result;
    bool have = false;
    RunStatements(Db(), sql, values, [&](sqlite3_stmt* stmt) {
        // Only the first row's first column is kept; no rows, or no columns, gives monostate.
        if (!have && sqlite3_column_count(stmt) > 0) result = ColumnValue(stmt, 0);
        have = true;
    });
    return result;
}

std::vector<std::vector<TIOValue>> TSqliteMgr::Rows(const std::string& sql, const std::vector<TIOValue>& values) {
    BeginDeferred(true);
    std::vector<std::vector<TIOValue>> rows;
    RunStatements(Db(), sql, values, [&](sqlite3_stmt* stmt) {
        auto& row = rows.emplace_back();
        const int count = sqlite3_column_count(stmt);
        for (int i = 0; i < count; ++i) row.push_back(ColumnValue(stmt, i));
    });
    return rows;
}

bool TSqliteMgr::TableExists(const std::string& name) {
    const TIOValue found =
        FirstValue("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE", {name});
    const auto* count = std::get_if<std::int64_t>(&found);
    return count && *count > 0;
}

std::vector<TColumnInfo> TSqliteMgr::Columns(const std::string& table) {
    std::vector<TColumnInfo> out;
    // A column whose name or type is not text gets an empty string.
    for (const auto& row : Rows("SELECT name, type FROM pragma_table_info(?)", {table})) {
        const auto* name = std::get_if<std::string>(&row[0]);
        const auto* type = std::get_if<std::string>(&row[1]);
        out.push_back({name ? *name : std::string(), type ? *type : std::string()});
    }
    return out;
}

std::vector<std::string> TSqliteMgr::TableNames() {
    std::vector<std::string> out;
    for (const auto& row :
         Rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
              "ORDER BY name"))
        if (const auto* name = std::get_if<std::string>(&row[0])) out.push_back(*name);
    return out;
}

} // namespace kelto
