#pragma once
// Records every SQL statement a connection runs, with its bound values.

#include <string>
#include <vector>

struct sqlite3;

namespace kelto::test {

class TStatementTrace {
public:
    explicit TStatementTrace(sqlite3* db);
    ~TStatementTrace();
    TStatementTrace(const TStatementTrace&) = delete;
    TStatementTrace& operator=(const TStatementTrace&) = delete;

    const std::vector<std::string>& Statements() const { return FStatements; }
    // The statements that change rows: INSERT, UPDATE and DELETE.
    std::vector<std::string> Changes() const;
    void Clear() { FStatements.clear(); }

private:
    static int Callback(unsigned type, void* context, void* stmt, void* sql);
    sqlite3* FDB;
    std::vector<std::string> FStatements;
};

} // namespace kelto::test
