#include "ui/logic/stability/stability_inputs.h"

#include <charconv>

namespace kelto::ui {

TCountRead ReadCount(std::string_view text, std::string_view caption) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 1000000)
        return {std::nullopt, "Please enter a valid number for " + std::string(caption)};
    if (value < 1) return {std::nullopt, std::string(caption) + " must be at least 1"};
    return {static_cast<int>(value), {}};
}

double GlobalSpacing(bool extentEdited, double newExtent, double storedSpacing, int storedCount, int newCount) {
    if (extentEdited) return newExtent / newCount;
    return storedSpacing * storedCount / newCount;
}

} // namespace kelto::ui
