#include "ui/logic/stability/stability_inputs.h"

#include <charconv>
#include <limits>

#include "domain/catalogue/input_ranges.h"

namespace kelto::ui {

std::string CountRangeRefusal(long long value, std::string_view key) {
    // A number past any count is judged as itself: a double holds it well
    // enough to fall outside every row.
    return InputRefusal(key, static_cast<double>(value)).value_or(std::string());
}

std::optional<long long> WholeNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // A run of digits too long to read is still a number, past any bound.
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    if (ec != std::errc()) return std::nullopt;
    return value;
}

TCountRead ReadCount(std::string_view text, std::string_view caption, std::string_view key) {
    const std::optional<long long> value = WholeNumber(text);
    if (!value) return {std::nullopt, WholeNumberRefusal(InputRange(key), caption)};
    if (std::string refusal = CountRangeRefusal(*value, key); !refusal.empty())
        return {std::nullopt, std::move(refusal)};
    return {static_cast<int>(*value), {}};
}

double GlobalSpacing(bool extentEdited, double newExtent, double storedSpacing, int storedCount, int newCount) {
    if (extentEdited) return newExtent / newCount;
    return storedSpacing * storedCount / newCount;
}

} // namespace kelto::ui
