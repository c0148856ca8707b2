/*
 * Maps each table name to its row count and sorted row texts, so two snapshots taken before and
 * after compare by plain map equality.
 */
#pragma once
// Every table's rows as text, to show that a refused file changed nothing.

#include <map>
#include <string>

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto::test {

inline std::map<std::string, std::string> TableSnapshot(TSqliteMgr& mgr) {
    std::map<std::string, std::string> out;
    for (const std::string& table : mgr.TableNames()) {
        std::string row;
        // Builds one text per row: each column is wrapped in quote() and the columns are joined
        // with commas, e.g. quote("a")||','||quote("b").
        for (const auto& col : mgr.Rows("SELECT name FROM pragma_table_info(?)", {table}))
            row += (row.empty() ? "" : "||','||") + std::string("quote(\"") + std::get<std::string>(col[0]) + "\")";
        // Ordering by that row text makes insertion order irrelevant, and coalesce turns an empty
        // table into "0#".
        const TIOValue v = mgr.FirstValue("SELECT count(*) || '#' || coalesce(group_concat(r, '|'), '') FROM (SELECT " +
                                          row + " AS r FROM \"" + table + "\" ORDER BY 1)");
        out[table] = std::get<std::string>(v);
    }
    return out;
}

} // namespace kelto::test
