#pragma once
// Tab-separated source tables of the seed database: one header row naming
// the columns, "#" comment lines, blank lines ignored. Every problem is
// reported as "file:line: column: what is wrong".

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::seed {

struct TTsvRow {
    int Line = 0;
    std::vector<std::string> Cells;
};

struct TTsvTable {
    std::string File; // as given, for messages
    int HeaderLine = 0;
    std::vector<std::string> Columns;
    std::vector<TTsvRow> Rows;

    // Index of a header column, or -1.
    int ColumnIndex(std::string_view name) const;
};

// Collects the problems of one run so that all of them are shown at once.
class TSeedErrors {
public:
    void Add(const std::string& file, int line, std::string_view column, const std::string& what);
    void Add(const std::string& file, int line, const std::string& what) { Add(file, line, {}, what); }
    bool Empty() const { return FMessages.empty(); }
    const std::vector<std::string>& Messages() const { return FMessages; }

private:
    std::vector<std::string> FMessages;
};

// Reads one file. A missing file, a missing header, a repeated header
// column, or a row with another number of cells than the header are errors
// (the table then holds the rows that could be read).
TTsvTable ReadTsv(const std::string& file, TSeedErrors& errors);

// Locale-independent number reading: the whole text must be the number.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

} // namespace kelto::seed
