/*
 * Works out how high ground rises behind a wall and the equivalent slope an earth pressure reads
 * from it. It also words the refusal given when a slope is steeper than the soil's friction angle,
 * statically or less the seismic angle. Degrees formats radians for those messages.
 */
#include "analysis/slope_limit.h"

#include <cmath>
#include <numbers>

#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// Degrees as a refusal tells them: to a tenth, without a trailing ".0".
std::string Degrees(double radians) {
    std::string text = FormatFixedDigits(radians * 180 / std::numbers::pi, 1, ".");
    // 0.4 rad formats as "22.9"; 0.5236 rad gives "30.0", which is cut to "30".
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text + "\u00B0";
}

} // namespace

TSlopeRise SlopeRise(double height, double beta, double crest) {
    TSlopeRise r;
    r.MaxRise = 2 * height * std::tan(beta);
    // A flat slope leaves Rise and MaxRise at 0, so the next line picks beta and never divides.
    if (beta != 0) r.Rise = crest != 0 ? std::tan(beta) * crest : 2 * height * std::tan(beta);
    // Height 2, tan beta 0.5, crest 1: MaxRise 2, Rise 0.5, Equivalent atan(0.125). Crest 0 gives
    // Rise equal to MaxRise, so Equivalent is beta.
    r.Equivalent = r.Rise >= r.MaxRise ? beta : std::atan(r.Rise / (2 * height));
    return r;
}

std::optional<std::string> SlopeBeyondSoilRefusal(double slope, double phi, std::string_view soil) {
    // A slope equal to phi passes, and a NaN in either angle gives no refusal.
    if (!(phi < slope)) return std::nullopt;
    return "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6): the slope the checks take, " + Degrees(slope) +
           ", is steeper than " + std::string(soil) + "'s Friction Angle, " + Degrees(phi) +
           ": enter a gentler Upper Slope Angle or a nearer Crest Offset on the Loading Conditions page, or a soil "
           "with a larger Friction Angle on the Site Conditions page";
}

std::string SeismicSlopeBeyondSoilReason(double slope, double phi, double xi, std::string_view soil) {
    return "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6) less the seismic angle (\u03BE): the slope the "
           "seismic checks take, " +
           Degrees(slope) + ", is steeper than " + std::string(soil) + "'s Friction Angle, " + Degrees(phi) +
           ", less \u03BE, " + Degrees(xi) +
           ", so its seismic earth pressure has no value: enter a gentler Upper Slope Angle or a nearer Crest Offset "
           "on the Loading Conditions page, a soil with a larger Friction Angle on the Site Conditions page, or a "
           "smaller Peak Acceleration on the Extreme Events page";
}

} // namespace kelto
