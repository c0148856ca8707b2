/*
 * Hooks the SQLite statement trace of one connection for the tracer's lifetime, appending each
 * started statement's text with its bound values filled in. Changes filters that log by leading
 * keyword.
 */
#include "tests/support/statement_trace.h"

#include <sqlite3.h>

namespace kelto::test {

TStatementTrace::TStatementTrace(sqlite3* db) : FDB(db) {
    sqlite3_trace_v2(FDB, SQLITE_TRACE_STMT, &TStatementTrace::Callback, this);
}

TStatementTrace::~TStatementTrace() { sqlite3_trace_v2(FDB, 0, nullptr, nullptr); }

int TStatementTrace::Callback(unsigned type, void* context, void* stmt, void*) {
    if (type != SQLITE_TRACE_STMT) return 0;
    auto* self = static_cast<TStatementTrace*>(context);
    // The expanded text is allocated by SQLite and must be released with sqlite3_free; a null
    // result is logged as an empty entry.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    self->FStatements.emplace_back(expanded ? expanded : "");
    sqlite3_free(expanded);
    return 0;
}

std::vector<std::string> TStatementTrace::Changes() const {
    std::vector<std::string> out;
    for (const std::string& s : FStatements)
        if (s.rfind("INSERT", 0) == 0 || s.rfind("UPDATE", 0) == 0 || s.rfind("DELETE", 0) == 0) out.push_back(s);
    return out;
}

} // namespace kelto::test
