#pragma once
// Ground that rises behind a wall: the slope an earth pressure reads of it,
// and the limit the friction angle of the soil under it sets that slope.

#include <optional>
#include <string>
#include <string_view>

namespace kelto {

// Ground rising at beta (radians, 0 or more) behind a wall `height` high,
// to a crest `crest` behind the top of the facing (0: the slope runs on):
// how high it rises over twice the height (MaxRise), how high it rises
// (Rise), and the slope the earth pressure behind the wall reads of it
// (Equivalent): the slope itself where it rises that high, else the line to
// the crest's height twice the height back.
struct TSlopeRise {
    double MaxRise = 0, Rise = 0, Equivalent = 0;
};
TSlopeRise SlopeRise(double height, double beta, double crest);

// Under a slope (radians) steeper than the friction angle phi (radians) of
// the soil an earth pressure is worked for, no wedge of that soil stands:
// the pressure has no value. For such a slope, the refusal in the words the
// engines use for it, naming the soil ("the retained soil") and what to
// change; none for a slope the soil takes.
std::optional<std::string> SlopeBeyondSoilRefusal(double slope, double phi, std::string_view soil);

// Under shaking the soil stands only up to its friction angle phi less the
// seismic inclination xi = arctan kh (radians): a slope steeper than that
// has no Mononobe-Okabe earth pressure, and the seismic checks built on it
// no value. Why, in the words every view prints beside such a check, naming
// the soil ("the retained soil") and what gives the checks a value.
std::string SeismicSlopeBeyondSoilReason(double slope, double phi, double xi, std::string_view soil);

} // namespace kelto
