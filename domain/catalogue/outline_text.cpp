/*
 * Reads facing-unit outline text: SplitOutline cuts it at each bar, ReadOutlineEntry splits an
 * entry at its first comma, and ReadOutlineCoordinate parses each side, reading 0 for anything it
 * cannot parse.
 */
#include "domain/catalogue/outline_text.h"

#include <charconv>
#include <cmath>

namespace kelto {

std::vector<std::string_view> SplitOutline(std::string_view text) {
    std::vector<std::string_view> entries;
    // An empty text or a trailing bar still yields one empty entry: "a|" gives "a" and "".
    for (;;) {
        const auto bar = text.find('|');
        entries.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return entries;
}

double ReadOutlineCoordinate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes no leading plus, so it is dropped; in "+-1" it is kept and the whole text
    // reads 0.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "1.5mm" fails the end check and reads 0, not 1.5.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

TOutlineEntry ReadOutlineEntry(std::string_view entry) {
    const auto comma = entry.find(',');
    if (comma == std::string_view::npos) return {0, ReadOutlineCoordinate(entry)};
    return {ReadOutlineCoordinate(entry.substr(0, comma)), ReadOutlineCoordinate(entry.substr(comma + 1))};
}

} // namespace kelto
