/*
 * Two readers of whole numbers. ParseWholeNumber accepts only an optionally signed run of digits;
 * ParseWholeDisplayNumber accepts any display-format number whose value is whole and within the
 * int range.
 */
#include "ui/logic/wall_pages/whole_numbers.h"

#include <charconv>
#include <cmath>

#include "domain/support/srw_const.h"

namespace kelto::ui {

std::optional<int> ParseWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars fails on overflow and stops at a non-digit, so " 12 " and "+7" pass while "12.5"
    // stops at the dot; a lone "+" leaves an empty text.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> ParseWholeDisplayNumber(std::string_view text) {
    const std::optional<double> v = ParseDisplayNumber(text);
    if (!v || *v != std::floor(*v) || std::abs(*v) > 2147483647.0) return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace kelto::ui
