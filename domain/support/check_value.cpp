#include "domain/support/check_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace kelto {

namespace {

constexpr int kSignificant = 15;

// value rounded at `decimals` digits toward -infinity (down) or +infinity,
// as a double nearest to that decimal. The value is first taken to 15
// significant digits, which drops the binary noise of the unit conversion:
// 2.6 m converted and scaled must stay on 2.6, not fall to 2.5999.
double Directed(double value, int decimals, bool down) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificant - 1);
    // buf: [-]d.dddddddddddddde(+|-)xx
    std::int64_t mantissa = 0;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
    int exponent = 0;
    if (p != res.ptr) {
        ++p;
        if (*p == '+') ++p;
        std::from_chars(p, res.ptr, exponent);
    }
    if (negative) mantissa = -mantissa;
    // value = mantissa x 10^(exponent - 14); digits kept at `decimals`.
    const int drop = (kSignificant - 1) - exponent - decimals;
    if (drop <= 0) return value;
    std::int64_t kept = 0;
    std::int64_t rest = mantissa;
    if (drop <= 18) {
        std::int64_t scale = 1;
        for (int i = 0; i < drop; ++i) scale *= 10;
        kept = mantissa / scale;
        rest = mantissa % scale;
    }
    if (down && rest < 0) --kept;
    if (!down && rest > 0) ++kept;
    const std::string text = std::to_string(kept) + "e-" + std::to_string(decimals);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// The text of a ratio that prints no digits, or nothing for one that does.
std::optional<std::string> WordForRatio(mcEnum kind, int decimals, bool thousands, double value) {
    if (kind != mcnop || std::isnan(value)) return std::nullopt;
    if (std::isinf(value)) return value > 0 ? std::optional<std::string>(kNoLoadText) : std::nullopt;
    // The value that rounds to 10,000 at the printed digits is the first
    // one past the column.
    const int digits = decimals < 0 ? 0 : decimals;
    if (value < 10000 - 0.5 * std::pow(10.0, -digits)) return std::nullopt;
    return "> 9" + (thousands ? NumberFormat.ThousandSeparator : std::string()) + "999";
}

} // namespace

std::string FormatResultValue(mcEnum kind, int decimals, bool thousands, double value) {
    if (const auto word = WordForRatio(kind, decimals, thousands, value)) return *word;
    return FormatMeasure(kind, decimals, thousands, value);
}

std::string FormatCheckValue(mcEnum kind, int decimals, bool thousands, double value, bool pass,
                             std::string_view operation) {
    if (pass) return FormatResultValue(kind, decimals, thousands, value);
    if (const auto word = WordForRatio(kind, decimals, thousands, value)) return *word;
    const double display = ToDisplayUnits(kind, value);
    if (!std::isfinite(display)) return FormatMeasure(kind, decimals, thousands, value);
    const int digits = decimals < 0 ? 0 : decimals;
    // The shown value is already in display units: formatted as a plain
    // number it keeps its digits.
    return FormatMeasure(mcnop, digits, thousands, Directed(display, digits, operation != "<="));
}

} // namespace kelto
