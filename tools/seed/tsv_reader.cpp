/*
 * Reads tab-separated source files into a header and numbered rows, recording each problem as a
 * "file:line" message and carrying on. ReadTsv splits each line with SplitTabs, takes the first
 * non-blank, non-comment line as the header, and keeps only rows whose cell count matches it.
 * ColumnIndex then finds columns by name, and ParseDouble and ParseInteger accept a cell only when
 * the whole cell is a number.
 */
#include "tools/seed/tsv_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>

namespace kelto::seed {

// Linear scan that returns the first matching column, or -1 when the name is absent.
int TTsvTable::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i] == name) return static_cast<int>(i);
    return -1;
}

void TSeedErrors::Add(const std::string& file, int line, std::string_view column, const std::string& what) {
    // Builds "file:line: column: what", leaving out the column part when it is empty.
    std::string message = file + ":" + std::to_string(line) + ": ";
    if (!column.empty()) message.append(column).append(": ");
    FMessages.push_back(message + what);
}

namespace {

// Each tab opens a new cell, so "a\t\tb" gives three cells and a trailing tab gives an empty last
// cell.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

} // namespace

TTsvTable ReadTsv(const std::string& file, TSeedErrors& errors) {
    TTsvTable table;
    table.File = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.Add(file, 0, "cannot be read");
        return table;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A UTF-8 byte order mark is stripped from the first line only.
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // The CR is dropped before the blank check, so a line holding only "\r" is skipped as
        // blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // lineNo still counts skipped lines, so messages point at the real line in the file.
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (table.HeaderLine == 0) {
            table.HeaderLine = lineNo;
            std::set<std::string> seen;
            for (const std::string& name : cells) {
                if (name.empty())
                    errors.Add(file, lineNo, "empty column name in the header");
                else if (!seen.insert(name).second)
                    errors.Add(file, lineNo, name, "column named twice");
            }
            table.Columns = std::move(cells);
            continue;
        }
        // A row with, say, 3 cells under a 4-column header is reported and dropped.
        if (cells.size() != table.Columns.size()) {
            errors.Add(file, lineNo,
                       std::to_string(cells.size()) + " cells where the header has " +
                           std::to_string(table.Columns.size()));
            continue;
        }
        table.Rows.push_back({lineNo, std::move(cells)});
    }
    if (table.HeaderLine == 0) errors.Add(file, lineNo, "no header row");
    return table;
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // A leading '+' is refused explicitly, and the isfinite check below also refuses NaN and
    // infinities.
    if (!text.empty() && text.front() == '+') return std::nullopt;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12abc" and "1.5" fail, and values outside long long
    // fail as well.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace kelto::seed
