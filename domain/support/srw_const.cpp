/*
 * Converts internal metric values to display units and back, formats and parses display numbers
 * without the process locale, and supplies small geometry and text helpers. A measure kind picks a
 * row of MeasureUnits through UnitOf, and the global ImperialUnits chooses the metric or imperial
 * factor and label on every call, so switching it changes all later conversions at once.
 * FormatMeasure scales a value and hands it to FormatFixed, which rounds a decimal digit string by
 * hand and inserts the NumberFormat separators. ParseDisplayNumber reads text first with those
 * separators and then in plain form.
 */
#include "domain/support/srw_const.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace kelto {

namespace {

// One row per measure kind: an internal value is multiplied by the factor of the current unit
// system for display, so for mcmm 0.25 m shows as 250 mm in metric.
struct TMeasureUnit {
    double MetricFactor;
    double ImperialFactor;
    const char* MetricLabel;
    const char* ImperialLabel;
};

// Factors are held exactly as the engineering tables give them, not derived
// from base units, so displayed figures match earlier printed designs.
constexpr TMeasureUnit MeasureUnits[mcEnumCount] = {
    {1, 1, "", ""},                                 // mcnop
    {1, 1, "deg", "deg"},                           // mcdeg
    {1, 3.28083989501, "m", "ft"},                  // mcmeter
    {1000, 39.37008, "mm", "inch"},                 // mcmm
    {1, 10.7639, "m\u00B2", "ft\u00B2"},            // mcsqm
    {1, 35.3147, "m\u00B3", "ft\u00B3"},            // mccum
    {1, 2.204623, "kg", "lb"},                      // mcwgt
    {1, 68.521789, "kN/m", "lb/ft"},                // mcper
    {1, 20.885547, "kN/m\u00B2", "lb/ft\u00B2"},    // mcper2
    {1, 6.36588, "kN/m\u00B3", "lb/ft\u00B3"},      // mcper3
    {1, 0.0624279606, "kg/m\u00B3", "lb/ft\u00B3"}, // mckgm3
    {1, 224.8089431, "kN-m", "lb-ft"},              // mcmo: per run, so the force factor
    {1, 10.7639 / 9, "m\u00B2", "yd\u00B2"},        // mcsqmy
    {1, 35.3147 / 27, "m\u00B3", "yd\u00B3"},       // mccumy
};

const TMeasureUnit& UnitOf(mcEnum kind) {
    const int index = static_cast<int>(kind);
    // A kind outside the enumeration falls back to the mcnop row, factor 1 and empty labels, so
    // conversions pass the value through unchanged.
    if (index < 0 || index >= mcEnumCount) return MeasureUnits[mcnop];
    return MeasureUnits[index];
}

double DisplayFactor(mcEnum kind) {
    const TMeasureUnit& unit = UnitOf(kind);
    // ImperialUnits is read on each call rather than cached, so a toggle takes effect for every
    // later conversion.
    return ImperialUnits ? unit.ImperialFactor : unit.MetricFactor;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters are folded; bytes of UTF-8 sequences must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Inserts the separator between groups of three digits, counted from the right.
std::string GroupThousands(const std::string& digits, const std::string& separator) {
    std::string grouped;
    grouped.reserve(digits.size() + (digits.size() / 3) * separator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose distance from the end is a multiple of three,
        // so "1234567" with "," gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// Fixed-point text of a finite value. The designs this program checks were
// printed by a formatter that worked from 18 significant decimal digits and
// rounded ties in them away from zero; to_chars alone rounds exact binary
// ties to even (0.125 -> "0.12"), which would change printed figures. So the
// value is taken to 18 significant digits first and that digit string is
// rounded by hand.
std::string FormatFixed(double value, int decimals, std::string_view thousandSeparator,
                        std::string_view decimalSeparator) {
    constexpr int SignificantDigits = 18;

    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, SignificantDigits - 1);
    if (ec != std::errc{}) return "NAN"; // cannot happen with this buffer size and a finite value

    // buffer: [-]d.ddddddddddddddddde(+|-)xx
    const char* p = buffer;
    // The sign is kept aside so that digits holds only the 18 mantissa digits.
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    digits.reserve(SignificantDigits);
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exponent = 0;
    if (p != end) {
        ++p; // 'e'
        if (p != end && *p == '+') ++p;
        // The '+' is skipped above because from_chars for integers accepts a leading '-' but not
        // '+'.
        std::from_chars(p, end, exponent);
    }

    // The value is 0.digits times 10^pointPos; keep pointPos + decimals digits.
    long long pointPos = exponent + 1;
    const long long keep = pointPos + decimals;
    // Every kept digit would lie left of the value's first digit, so the result is all zeros:
    // 0.001 with one decimal clears digits and sets pointPos to -1, printing "0.0".
    if (keep < 0) {
        digits.clear();
        pointPos = -static_cast<long long>(decimals);
    } else if (keep >= static_cast<long long>(digits.size())) {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        // Ties round away from zero here: 0.125 with two decimals keeps "12", sees '5' at index 2
        // and rounds to "13", giving "0.13".
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i > 0) {
                ++digits[i - 1];
            } else {
                // All nines (or nothing kept): the carry adds a leading digit.
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Now digits.size() == pointPos + decimals.

    std::string integerPart;
    std::string fraction;
    if (pointPos <= 0) {
        integerPart = "0";
        // With pointPos at or below zero the digits begin after -pointPos leading zeros of the
        // fraction.
        fraction.assign(static_cast<std::size_t>(-pointPos), '0');
        fraction += digits;
    } else {
        integerPart = digits.substr(0, static_cast<std::size_t>(pointPos));
        fraction = digits.substr(static_cast<std::size_t>(pointPos));
    }

    // An empty digit string also counts as zero, so -0.001 at two decimals prints "0.00" without a
    // minus.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;

    std::string text;
    if (negative && !isZero) text += '-';
    text += thousandSeparator.empty() ? integerPart : GroupThousands(integerPart, std::string(thousandSeparator));
    if (decimals > 0) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

} // namespace

std::string_view mcEnumName(mcEnum kind) {
    const int index = static_cast<int>(kind);
    // An out-of-range kind gives an empty view, never an index past mcEnumNames.
    if (index < 0 || index >= mcEnumCount) return {};
    return mcEnumNames[index];
}

mcEnum mcEnumFromName(std::string_view name) {
    for (int i = 0; i < mcEnumCount; ++i)
        if (EqualsIgnoringCase(name, mcEnumNames[i])) return static_cast<mcEnum>(i);
    return static_cast<mcEnum>(-1);
}

double ToDisplayUnits(mcEnum kind, double value) { return value * DisplayFactor(kind); }

// Divides by the same factor ToDisplayUnits multiplies by; every factor in MeasureUnits is
// nonzero.
double FromDisplayUnits(mcEnum kind, double value) { return value / DisplayFactor(kind); }

std::string MeasureUnitLabel(mcEnum kind, bool parenthesised) {
    const TMeasureUnit& unit = UnitOf(kind);
    std::string label = ImperialUnits ? unit.ImperialLabel : unit.MetricLabel;
    if (parenthesised) return "(" + label + ")";
    return label;
}

std::string FormatMeasure(mcEnum kind, int decimals, bool thousands, double value) {
    const double display = ToDisplayUnits(kind, value);
    // Checked after scaling, since the factor is applied before formatting.
    if (std::isnan(display)) return "NaN";
    if (std::isinf(display)) return display < 0 ? "-INF" : "INF";
    // A negative decimals count is treated as 0; an empty thousand separator makes FormatFixed
    // skip grouping.
    return FormatFixed(display, decimals < 0 ? 0 : decimals,
                       thousands ? std::string_view(NumberFormat.ThousandSeparator) : std::string_view(),
                       NumberFormat.DecimalSeparator);
}

std::string FormatFixedDigits(double value, int decimals, std::string_view decimalSeparator) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return FormatFixed(value, decimals < 0 ? 0 : decimals, {}, decimalSeparator);
}

namespace {

bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits grouped by three after a first group of one to three digits.
bool GroupedDigits(std::string_view s, std::string_view separator, std::string& digits) {
    // Splits at each separator: "12,345,678" passes, while "1234,567" (a first group longer than
    // three) and "12,34" fail.
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        const std::string_view group =
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // AllDigits is true for an empty group, so the empty check is needed to refuse "1,,234" or
        // a trailing separator.
        if (!AllDigits(group) || group.empty() || (first ? group.size() > 3 : group.size() != 3)) return false;
        digits += group;
        if (at == std::string_view::npos) return true;
        start = at + separator.size();
        first = false;
    }
}

// integer + "." + fraction read as a double; both parts are digits only.
std::optional<double> FromParts(bool negative, const std::string& integer, std::string_view fraction) {
    // A lone decimal separator has neither part and is no number; "5." and ".5" are read as 5 and
    // 0.5.
    if (integer.empty() && fraction.empty()) return std::nullopt;
    std::string plain = (integer.empty() ? std::string("0") : integer);
    if (!fraction.empty()) plain += "." + std::string(fraction);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // A value too large for a double makes from_chars report an error, which gives nothing rather
    // than infinity.
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> ParseWith(std::string_view s, bool negative, std::string_view decimal, std::string_view group) {
    std::string_view integer = s, fraction;
    if (!decimal.empty()) {
        if (const std::size_t at = s.find(decimal); at != std::string_view::npos) {
            integer = s.substr(0, at);
            fraction = s.substr(at + decimal.size());
            // Group separators after the decimal separator are refused, since the fraction must be
            // digits only.
            if (!AllDigits(fraction)) return std::nullopt;
        }
    }
    std::string digits;
    if (AllDigits(integer))
        digits = std::string(integer);
    else if (group.empty() || !GroupedDigits(integer, group, digits))
        return std::nullopt;
    // With decimal "," and group ".", "1.234,5" gives integer "1234" and fraction "5", so 1234.5.
    return FromParts(negative, digits, fraction);
}

} // namespace

std::optional<double> ParseDisplayNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (auto value = ParseWith(text, negative, NumberFormat.DecimalSeparator, NumberFormat.ThousandSeparator))
        return value;
    return ParseWith(text, negative, ".", "");
}

bool IntersectSegments(TPoint A, TPoint B, TPoint C, TPoint D, TPoint& P) {
    // Differences in 64 bits: two ints can be 2^32 apart.
    const long long dx1 = static_cast<long long>(B.X) - A.X;
    const long long dx2 = static_cast<long long>(D.X) - C.X;
    if (dx1 == 0 || dx2 == 0) return false;

    const double m1 = static_cast<double>(static_cast<long long>(B.Y) - A.Y) / static_cast<double>(dx1);
    const double m2 = static_cast<double>(static_cast<long long>(D.Y) - C.Y) / static_cast<double>(dx2);
    // Each line is written as y = m x + b, which needs the nonvertical segments checked above.
    const double b1 = A.Y - A.X * m1;
    const double b2 = C.Y - C.X * m2;
    if (m1 - m2 == 0) return false;

    // Rounding follows the current mode (half to even by default), not
    // std::round, which would move ties away from zero.
    const double x = std::nearbyint(-(b1 - b2) / (m1 - m2));
    constexpr double IntMin = std::numeric_limits<int>::min();
    constexpr double IntMax = std::numeric_limits<int>::max();
    // Written as a negated range test so that a NaN x also gives false.
    if (!(x >= IntMin && x <= IntMax)) return false;
    const double y = std::nearbyint(x * m1 + b1);
    if (!(y >= IntMin && y <= IntMax)) return false;
    P.X = static_cast<int>(x);
    P.Y = static_cast<int>(y);

    // p >= 0 for p = a * b, decided from the signs so it cannot overflow.
    const auto productNotNegative = [](long long a, long long b) { return (a >= 0 && b >= 0) || (a <= 0 && b <= 0); };
    // True when v lies between lo and hi in either order, ends included: lo 2, v 5, hi 8 gives
    // (-3)(-3) and true, while v 9 gives (-7)(1) and false.
    const auto between = [&](int lo, int v, int hi) {
        return productNotNegative(static_cast<long long>(lo) - v, static_cast<long long>(v) - hi);
    };
    return between(A.X, P.X, B.X) && between(C.X, P.X, D.X) && between(A.Y, P.Y, B.Y) && between(C.Y, P.Y, D.Y);
}

double InterpolatePoints(const TFPoints& points, double x) {
    if (points.size() < 2) return 0;
    if (std::isnan(x)) return x;

    constexpr double Tolerance = 0.0001;
    std::size_t i = 1;
    while (i < points.size() && points[i].X < x - Tolerance) ++i;
    if (i == points.size()) return points.back().Y;

    const TFPoint& lower = points[i - 1];
    const TFPoint& upper = points[i];
    if (upper.X == lower.X) return lower.Y;
    // The clamp keeps an x that passed the tolerance from extrapolating beyond upper: x 10.00005
    // on the example gives 100.
    const double clamped = x < upper.X ? x : upper.X;
    return lower.Y + (upper.Y - lower.Y) / (upper.X - lower.X) * (clamped - lower.X);
}

std::string ColumnLetters(int n) {
    if (n < 1 || n > 26 * 26) return {};
    const int a = n - 1;
    if (a <= 25) return std::string(1, static_cast<char>('A' + a));
    return {static_cast<char>('A' + a / 26), static_cast<char>('A' + a % 26)};
}

double ArcTanDeg(double run, double rise) {
    if (run == 0) return 0;
    // The multiplier converts radians to degrees.
    return std::atan(rise / run) * 57.295779513082320877;
}

} // namespace kelto
