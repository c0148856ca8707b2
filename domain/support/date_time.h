#pragma once
// Date-times as the domain holds them: days since 1899-12-30 as a double,
// local time, the time of day in the fraction. Zero means "no date".

#include <optional>
#include <string>
#include <string_view>

namespace kelto {

using TDateTime = double;

// Day number of a calendar date plus a time of day in milliseconds.
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);

// The current local time, to the millisecond.
TDateTime Now();
// Today at 00:00 local time.
TDateTime Date();

// Database text of a date-time: "YYYY-MM-DD" when the time of day is zero,
// otherwise "YYYY-MM-DD HH:MM:SS.SSS". Zero gives the empty text (stored NULL).
std::string DateTimeToText(TDateTime value);
// Reads what DateTimeToText writes; also accepts "T" between date and time and
// a time without seconds or milliseconds. Nothing for an unreadable text.
std::optional<TDateTime> TextToDateTime(std::string_view text);

} // namespace kelto
