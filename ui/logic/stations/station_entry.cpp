#include "ui/logic/stations/station_entry.h"

#include "domain/support/srw_const.h"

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

} // namespace kelto::ui
