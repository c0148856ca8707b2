/*
 * Converts between calendar fields and TDateTime through a day count from 1970-01-01, shifted by
 * kEpochOffset so that day 0 is 1899-12-30. EncodeDateTime is the one path into the type. Now and
 * Date feed it from the local clock. DateTimeToText and TextToDateTime wrap it in a fixed
 * year-month-day text form.
 */
#include "domain/support/date_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace kelto {

namespace {

// The fraction of a TDateTime is the time of day divided by this.
constexpr long long kMsPerDay = 86'400'000;

// Days from 1970-01-01 to a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March, so that the leap day falls at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is a 400-year block; subtracting 399 makes the division round down for negative
    // years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March maps to 0 and February to 11, and (153*mp+2)/5 gives the
    // days before each month. For 1970-01-01, m=1 gives mp 10 and doy 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count of 1970-01-01 from 0000-03-01. Example: 1970-01-01 gives era 4 and
    // doe 135080, so the sum is 584388+135080-719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. It finds the 400-year era, then the year within it, then the day and
// month of the March-based year, and moves January and February back into the next calendar year.
void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The day count of 1899-12-30 from 1970-01-01 (negative). It is subtracted on encoding and added
// back on decoding, so that TDateTime 0 is that date.
const long long kEpochOffset = DaysFromCivil(1899, 12, 30);

// A calendar day number (0 = 1899-12-30) and milliseconds into that day.
// Before the epoch the day counts down while the time of day still counts up,
// so -1.25 is 1899-12-29 06:00.
TDateTime FromDayAndMs(long long day, long long ms) {
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

void ToDayAndMs(TDateTime value, long long& day, long long& ms) {
    // trunc and fabs undo FromDayAndMs. For example, -1.25 gives day -1 and 21,600,000 ms.
    const double whole = std::trunc(value);
    day = static_cast<long long>(whole);
    ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    // Rounding to the millisecond can reach a whole day. The ms are then folded back under
    // kMsPerDay and the day count is raised by one.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += 1;
    }
}

// Writes the sign before the zero padding, and the width counts digits only, so -5 at width 2
// becomes "-05".
void AppendPadded(std::string& out, long long value, int width) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int pad = width - static_cast<int>(res.ptr - buf); pad > 0; --pad) out += '0';
    out.append(buf, res.ptr);
}

// Reads exactly `digits` characters as one number. pos advances only on success, and any character
// left unread in the span makes the read fail.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& value) {
    if (pos + digits > text.size()) return false;
    const char* first = text.data() + pos;
    auto res = std::from_chars(first, first + digits, value);
    if (res.ec != std::errc() || res.ptr != first + digits) return false;
    pos += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

// Takes the calendar fields as given, without range checks. TextToDateTime checks its fields
// before it calls here.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
    const long long ms = ((static_cast<long long>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return FromDayAndMs(days, ms);
}

TDateTime Now() {
    const auto now = std::chrono::system_clock::now();
    const auto since = now.time_since_epoch();
    const std::time_t secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // Keeps only the part below one second. The whole seconds go through localtime_r to get the
    // local date and time.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    // The ms < 0 branch covers a clock before 1970, where % gives a negative remainder.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(ms < 0 ? ms + 1000 : ms));
}

TDateTime Date() {
    const std::time_t secs = std::time(nullptr);
    std::tm local{};
    localtime_r(&secs, &local);
    // No time arguments are passed, so the fraction is zero.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string DateTimeToText(TDateTime value) {
    // Zero is the "no date" value, so it prints as empty, like NaN and the infinities.
    if (value == 0.0 || !std::isfinite(value)) return {};
    long long day = 0;
    long long ms = 0;
    ToDayAndMs(value, day, ms);
    int y = 0, m = 0, d = 0;
    // Adds kEpochOffset back to give days since 1970, which CivilFromDays expects.
    CivilFromDays(day + kEpochOffset, y, m, d);
    std::string out;
    out.reserve(23);
    AppendPadded(out, y, 4);
    out += '-';
    AppendPadded(out, m, 2);
    out += '-';
    AppendPadded(out, d, 2);
    // Midnight prints the date only. Any other time prints in full: 0.5 of a day is 43,200,000 ms
    // and prints 12:00:00.000.
    if (ms != 0) {
        out += ' ';
        AppendPadded(out, ms / 3'600'000, 2);
        out += ':';
        AppendPadded(out, ms / 60'000 % 60, 2);
        out += ':';
        AppendPadded(out, ms / 1000 % 60, 2);
        out += '.';
        AppendPadded(out, ms % 1000, 3);
    }
    return out;
}

std::optional<TDateTime> TextToDateTime(std::string_view text) {
    std::size_t pos = 0;
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0, ms = 0;
    if (!ReadNumber(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, m) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, d))
        return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    if (pos < text.size()) {
        // The date may be followed by ' ' or 'T' and nothing else; any other trailing character
        // rejects the text.
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, 2, hh) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, mm))
            return std::nullopt;
        if (pos < text.size()) {
            if (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, ss)) return std::nullopt;
            if (pos < text.size()) {
                if (!Expect(text, pos, '.')) return std::nullopt;
                // The fraction takes every remaining character, from 1 to 3 digits, and is scaled
                // up so that ".5" means 500 ms.
                const std::size_t digits = text.size() - pos;
                if (digits == 0 || digits > 3 || !ReadNumber(text, pos, digits, ms)) return std::nullopt;
                for (std::size_t i = digits; i < 3; ++i) ms *= 10;
            }
        }
        // The time ranges are checked only when a time was given.
        if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    }
    return EncodeDateTime(y, m, d, hh, mm, ss, ms);
}

} // namespace kelto
