/*
 * Works out the corner and slip-joint entry dialog's caption, the width it returns in metres and
 * the reason OK is refused, reading typed numbers in display units through ParseDisplayNumber.
 */
#include "ui/logic/stations/station_entry.h"

#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

std::string StationEntryCaption(int stationType) {
    if (stationType == 1) return "Enter Corner";
    if (stationType == 2) return "Enter Slipjoint";
    return "Station Entry";
}

double StationEntryWidth(const std::string& text, const std::string& presetText) {
    if (text == presetText) return kStationEntryWidth;
    return FromDisplayUnits(mcmeter, ParseDisplayNumber(text).value_or(0.0));
}

std::optional<std::string> StationEntryRefusal(const std::string& centre, const std::string& width,
                                               const std::string& presetWidth) {
    // The centreline is checked first, so when both texts are bad only the centreline is named.
    if (!ParseDisplayNumber(centre)) return InvalidNumberText("Centerline");
    // An untouched preset width is accepted without being read as a number.
    if (width == presetWidth) return std::nullopt;
    const std::optional<double> typed = ParseDisplayNumber(width);
    if (!typed) return InvalidNumberText("Width");
    if (*typed < 0) return std::string("Please enter a Width 0 or above");
    return std::nullopt;
}

} // namespace kelto::ui
