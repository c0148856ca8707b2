#include "domain/catalogue/input_ranges.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"

namespace kelto {

namespace {

// Shortest text that reads back as v, independent of the locale.
std::string NumberText(double v) {
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

std::string Named(const TBaseCriteria& c) {
    std::string name = c.Term();
    if (!c.Description().empty()) name += " (" + c.Description() + ")";
    return name;
}

} // namespace

namespace {

// One row per input. Rows are added by family; the key is what the code
// asks for, so it never changes once a store or a test relies on it.
constexpr TInputRange kRanges[] = {
    // Soils
    {"soil.unitweight", "Unit Weight", "Site Conditions", 0, false, std::nullopt, true, false},
    {"soil.frictionangle", "Friction Angle", "Site Conditions", 0, true, double(kMaxFrictionAngle), true, true},

    // Facing unit, stations, markers, project
    {"unit.height", "Face Height", "Facing Unit Maintenance", 0, false, std::nullopt, true, false},
    {"unit.shortheight", "Short Height", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.copingheight", "Coping Height", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.width", "Face Width", "Facing Unit Maintenance", 0, false, std::nullopt, true, false},
    {"unit.width2", "Second Face Width", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.width3", "Third Face Width", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.widthratio", "Width Ratio", "Facing Unit Maintenance", 0, true, std::nullopt, true, true},
    {"unit.depth", "Depth", "Facing Unit Maintenance", 0, false, std::nullopt, true, false},
    {"unit.mass", "SRW Mass", "Facing Unit Maintenance", 0, false, std::nullopt, true, false},
    {"unit.weight", "Unit Weight", "Facing Unit Maintenance", 0, false, std::nullopt, true, false},
    {"unit.hollowcore", "% Hollow Core", "Facing Unit Maintenance", 0, true, 100.0, false, false},
    {"unit.batter", "Facia Batter", "Facing Unit Maintenance", 0, true, 90.0, false, false},
    {"unit.centerofgravity", "Center of Gravity", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.shearcapacity", "Initial Shear Capacity", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.maxshearcapacity", "Max. Shear Capacity", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.shearangle", "Apparent Shear Angle", "Facing Unit Maintenance", 0, true, 89.0, true, true},
    {"unit.maxseparation", "Max. Reinforcement Separation", "Facing Unit Maintenance", 0, true, std::nullopt, true,
     true},
    {"station.top", "Top", "Stations", 0, true, std::nullopt, true, false},
    {"station.bottom", "Bottom", "Stations", 0, true, std::nullopt, true, false},
    {"project.number", "Project Number", "Project", 0, true, 2147483647.0, true, true},
    {"seismic.pga", "Peak Acceleration", "Extreme Events", 0, true, 1.0, true, false},
    {"conn.mincapacity", "Min. Connection Capacity", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.load1", "Normal Load (IP-1)", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.capacity", "Conn. Capacity (IP-1)", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.load2", "Normal Load (IP-2)", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.maxcapacity", "Max. Conn Capacity (IP-2)", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.shear", "Initial Shear", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.shearangle", "Shear Angle", "Connection Properties", 0, true, 90.0, false, false},
    {"conn.maxshear", "Maximum Shear", "Connection Properties", 0, true, std::nullopt, true, false},
    {"conn.creep", "Creep Reduction at Connection (AASHTO)", "Connection Properties", 1, true, std::nullopt, true,
     false},
    {"rein.tult", "Tult", "Reinforcement", 0, true, std::nullopt, true, false},
};

} // namespace

bool TInputRange::Holds(double value) const {
    if (!std::isfinite(value)) return false;
    if (MinAllowed ? value < Min : value <= Min) return false;
    if (Max && (MaxAllowed ? value > *Max : value >= *Max)) return false;
    return !WholeNumber || value == std::floor(value);
}

std::string TInputRange::Text() const {
    if (Max && MinAllowed && MaxAllowed) return "from " + NumberText(Min) + " to " + NumberText(*Max);
    std::string text = MinAllowed ? NumberText(Min) + " or above" : "above " + NumberText(Min);
    if (Max) text += (MaxAllowed ? " and at most " : " and below ") + NumberText(*Max);
    return text;
}

std::span<const TInputRange> InputRanges() { return kRanges; }

const TInputRange& InputRange(std::string_view key) {
    for (const TInputRange& r : kRanges)
        if (r.Key == key) return r;
    throw std::out_of_range("No input range named " + std::string(key));
}

std::optional<std::string> InputRefusal(const TInputRange& range, double value) {
    if (range.Holds(value)) return std::nullopt;
    return "Please enter a " + std::string(range.Field) + " " + range.Text();
}

std::optional<std::string> InputRefusal(std::string_view key, double value) {
    return InputRefusal(InputRange(key), value);
}

std::optional<std::string> StoredInputRefusal(const TInputRange& range, double value, std::string_view what) {
    if (range.Holds(value)) return std::nullopt;
    std::string name =
        what.empty() ? "The " + std::string(range.Field) : std::string(what) + " " + std::string(range.Field);
    return name + " is " + NumberText(value) + ": enter a " + std::string(range.Field) + " " + range.Text() +
           " on the " + std::string(range.Page) + " page";
}

bool SoundSoilUnitWeight(double value) { return std::isfinite(value) && value > 0; }

bool SoundFrictionAngle(double degrees) { return degrees >= 0 && degrees <= kMaxFrictionAngle; }

bool TCriterionRange::Holds(double value) const {
    if (!std::isfinite(value)) return false;
    if (MinAllowed ? value < Min : value <= Min) return false;
    return !Max || value <= *Max;
}

std::string TCriterionRange::Text() const {
    std::string text = MinAllowed ? NumberText(Min) + " or above" : "above " + NumberText(Min);
    if (Max) text += " and at most " + NumberText(*Max);
    return text;
}

namespace {

// A factor the standard itself sets to 0 in some combination (its own
// default, or that of a factor of the same name) leaves its load out there;
// the user may do the same.
bool ZeroFactorAllowed(const TBaseCriteria& c) {
    if (c.DefaultValue() == 0) return true;
    if (!c.Standard()) return false;
    for (const auto& other : c.Standard()->Criterias())
        if (other && other->CriteriaType() == ctFactor && other->DefaultValue() == 0 &&
            other->Description() == c.Description())
            return true;
    return false;
}

// Most values are well inside their range: this answers them without the
// range's search.
bool PlainlySound(const TBaseCriteria& c, double value) {
    return std::isfinite(value) && value > 0 && (value <= 1 || c.Term() != "RC");
}

} // namespace

TCriterionRange CriterionRange(const TBaseCriteria& c) {
    if (c.Term() == "RC") return {0, false, 1.0};
    switch (c.CriteriaType()) {
    case ctAnalysis: return {0, false, std::nullopt};
    case ctFactor: return {0, ZeroFactorAllowed(c), std::nullopt};
    default: return {0, true, std::nullopt};
    }
}

std::optional<std::string> CriterionRefusal(const TBaseCriteria& c, double value) {
    if (PlainlySound(c, value)) return std::nullopt;
    const TCriterionRange range = CriterionRange(c);
    if (range.Holds(value)) return std::nullopt;
    return "Please enter a value " + range.Text() + " for " + Named(c);
}

std::optional<std::string> StoredCriterionRefusal(const TBaseCriteria& c, double value) {
    if (PlainlySound(c, value)) return std::nullopt;
    const TCriterionRange range = CriterionRange(c);
    if (range.Holds(value)) return std::nullopt;
    return "The criterion " + Named(c) + " is " + NumberText(value) + ": enter a value " + range.Text() +
           " on the Design Criteria page";
}

} // namespace kelto
