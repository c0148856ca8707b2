/*
 * Turns doubles into text and back with to_chars and from_chars, which ignore the process locale.
 * FileNumber gives the shortest round-trip text, or an empty string if conversion fails.
 * ReadFileNumber trims ASCII blanks and needs the whole rest consumed.
 */
#include "exchange/exchange_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kelto {

std::string FileNumber(double v) {
    if (std::isnan(v)) return "NaN";
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string();
}

std::optional<double> ReadFileNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars does not take a leading plus, so one is removed first. A second plus, or a plus
    // before blanks, still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace kelto
