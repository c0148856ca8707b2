#pragma once
// Shared constants, measure kinds, unit conversion and small types.

#include <bitset>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "domain/logging/user_folders.h"

namespace kelto {

// A failure the user may continue after.
class TKeltoException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An engine's refusal of the inputs it was given (a value out of its range, a
// panel or layer it cannot analyse): the user mends the input and runs again.
// Nothing failed to store, so it is never told as a failed store, and a
// failed store is never told as one of these.
class TInputRefused : public TKeltoException {
public:
    using TKeltoException::TKeltoException;
};

// A condition the user is only told about.
class TKeltoWarning : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Measure kinds: how a value held in metric units is shown to the user.
// The ordinals are stored (criteria rows name them), so never reorder.

enum mcEnum : int {
    mcnop = 0, // pure number
    mcdeg,     // degree
    mcmeter,   // metre, shown in m or ft
    mcmm,      // metre, shown in mm or inch
    mcsqm,     // square metre
    mccum,     // cubic metre
    mcwgt,     // kilogram
    mcper,     // kN/m
    mcper2,    // kN/m²
    mcper3,    // kN/m³
    mckgm3,    // kg/m³
    mcmo,      // kN-m per run of wall
    mcsqmy,    // square metre, shown in m² or yd²
    mccumy,    // cubic metre, shown in m³ or yd³
};

inline constexpr int mcEnumCount = 14;

inline constexpr std::string_view mcEnumNames[mcEnumCount] = {
    "mcnop", "mcdeg",  "mcmeter", "mcmm",   "mcsqm", "mccum",  "mcwgt",
    "mcper", "mcper2", "mcper3",  "mckgm3", "mcmo",  "mcsqmy", "mccumy",
};

// The member name of a kind; empty for a value outside the enumeration.
std::string_view mcEnumName(mcEnum kind);

// The kind whose member name equals name, ignoring ASCII case;
// mcEnum(-1) for an empty or unknown name.
mcEnum mcEnumFromName(std::string_view name);

// ---------------------------------------------------------------------------
// Display units. Values inside the system are always metric; only display
// and user input pass through these.

// True while the open project is shown in imperial units.
inline bool ImperialUnits = false;

// Internal value to display value for the current unit system. A kind
// outside the enumeration is treated as mcnop.
double ToDisplayUnits(mcEnum kind, double value);
// Display value back to the internal value.
double FromDisplayUnits(mcEnum kind, double value);

// The unit label of a kind for the current unit system (UTF-8), wrapped in
// "(" and ")" when parenthesised, also when the label is empty.
std::string MeasureUnitLabel(mcEnum kind, bool parenthesised);

// The user's separators; the UI fills this from the regional settings.
struct TNumberFormat {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
};

inline TNumberFormat NumberFormat;

// The display value of an internal value: `decimals` digits after the
// decimal separator (negative counts as 0), the integer part grouped by
// three when `thousands` is set. Exact ties round away from zero, a result
// that rounds to zero carries no sign, and non-finite values give "NaN",
// "INF" or "-INF". Independent of the process locale.
std::string FormatMeasure(mcEnum kind, int decimals, bool thousands, double value);

// The digits of FormatMeasure for a value taken as it is: `decimals` digits
// after the given separator, no grouping, the same rounding and texts for
// non-finite values. For files that fix their own decimal separator.
std::string FormatFixedDigits(double value, int decimals, std::string_view decimalSeparator);

// A number the user typed (UTF-8), read first in the user's format
// (NumberFormat's decimal separator; group separators only before it, each
// followed by exactly three digits), then in the plain form with "." as the
// decimal point. An optional sign, blanks around; nothing for text that is
// no number. Independent of the process locale.
std::optional<double> ParseDisplayNumber(std::string_view text);

// Status words of a check, indexed by its outcome.
inline constexpr const char* PassFail[2] = {"FAIL", "PASS"};

// ---------------------------------------------------------------------------
// Small shared types.

// A polyline vertex in project length units.
struct TFPoint {
    double X = 0;
    double Y = 0;
};

using TFPoints = std::vector<TFPoint>;

// A panel index within a wall.
using TPanelNumber = std::uint8_t;
using TPanelSelection = std::bitset<256>;

// Key combinations (key code plus modifier flags) a page handles itself.
using TShortcutArray = std::vector<int>;

// A point in integer drawing coordinates.
struct TPoint {
    int X = 0;
    int Y = 0;
};

// True when segment AB meets segment CD. Vertical segments are not handled
// and give false, as do parallel ones; in those cases P is left as it was.
// Otherwise P receives the meeting point of the two lines (rounded half to
// even), also when it lies outside the segments and the result is false.
// When that point does not fit the integer range the result is false and
// P is left as it was.
bool IntersectSegments(TPoint A, TPoint B, TPoint C, TPoint D, TPoint& P);

// The Y of the polyline (points in ascending X) at x. Left of the first
// point the first segment is extended; up to 0.0001 beyond the last point
// gives the last point's Y, and so does anything further right. Fewer than
// two points give 0; a vertical step gives the Y of its first point; a NaN
// x gives NaN.
double InterpolatePoints(const TFPoints& points, double x);

// Letter code of a group number: 1..26 give A..Z, then two letters whose
// first is the quotient by 26 (27 gives BA, 676 gives ZZ). Numbers outside
// 1..676 give the empty text.
std::string ColumnLetters(int n);

// The angle in degrees whose tangent is rise / run, between -90 and 90;
// 0 when run is 0.
double ArcTanDeg(double run, double rise);

} // namespace kelto
