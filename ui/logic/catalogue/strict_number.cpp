/*
 * Strict text-to-number conversions for dialog fields: each returns the value or throws an
 * EConvertError whose message quotes the text.
 */
#include "ui/logic/catalogue/strict_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "domain/support/srw_const.h"

namespace kelto::ui {

// Only spaces are trimmed, not tabs. One leading '+' is dropped; a second '+', trailing text, or a
// value beyond 32 bits throws. For example, " +12 " gives 12 and " -3 " gives -3, while "++3" and
// "1.5" throw.
int StrToInt(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first != std::string::npos) {
        std::string_view body(text.data() + first, last - first + 1);
        if (!body.empty() && body.front() == '+') body.remove_prefix(1);
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
        if (!body.empty() && body.front() != '+' && ec == std::errc() && end == body.data() + body.size()) return value;
    }
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// Infinities and NaN coming from the parser are refused as well.
double StrToFloat(const std::string& text) {
    const std::optional<double> value = ParseDisplayNumber(text);
    if (!value || !std::isfinite(*value)) throw EConvertError("'" + text + "' is not a valid floating point value");
    return *value;
}

} // namespace kelto::ui
