#include "domain/db_version.h"

#include <cctype>
#include <charconv>

#include "domain/lm_io_mgr.h"
#include "domain/sqlite_io_mgr.h"

namespace kelto {

namespace {

// The number made of the digits at pos, and pos moved past them.
int LeadingNumber(std::string_view text, std::size_t& pos) {
    int value = 0;
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos > start) std::from_chars(text.data() + start, text.data() + pos, value);
    return value;
}

} // namespace

int ProgramNumber(std::string_view fileVersion) {
    std::size_t pos = 0;
    const int major = LeadingNumber(fileVersion, pos);
    if (pos < fileVersion.size()) ++pos; // the separator
    const int minor = LeadingNumber(fileVersion, pos);
    return major * 1000 + minor;
}

void CreateFreshDatabase(const std::string& path, int programNumber) {
    TSqliteMgr::CreateDatabase(path);
    TSqliteMgr mgr;
    mgr.ConnectFile(path);
    mgr.Execute("INSERT INTO \"Version\" (\"oid\", \"VersionNum\", \"VersionDate\") VALUES (?, ?, ?)",
                {NewID(), std::int32_t{programNumber}, DateTimeToText(Now())});
}

} // namespace kelto
