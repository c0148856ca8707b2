#include "domain/catalogue/input_ranges.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "domain/catalogue/criteria.h"
#include "domain/project/wall_limits.h"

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

// A bound as a refusal states it: in the open project's display units,
// rounded past the noise of the conversion.
double StatedBound(double metric, mcEnum kind) {
    if (kind == mcnop || metric == 0) return metric;
    return std::round(ToDisplayUnits(kind, metric) * 1e4) / 1e4;
}

std::string BoundText(double metric, mcEnum kind) { return NumberText(StatedBound(metric, kind)); }

std::string UnitSuffix(mcEnum kind) {
    const std::string label = kind == mcnop ? std::string() : MeasureUnitLabel(kind, false);
    return label.empty() ? std::string() : " " + label;
}

std::string MeasureText(mcEnum kind, double metric) { return BoundText(metric, kind) + UnitSuffix(kind); }

// "a Unit Weight", "an Upper Slope Angle", "an Offset".
std::string WithArticle(std::string_view field) {
    const char first = field.empty() ? ' ' : field.front();
    // A "U" reads as a vowel ("an Upper", "an Undrained") but for "Uni"
    // ("a Unit Weight").
    const bool uni = field.size() > 2 && (field[0] == 'U' || field[0] == 'u') && field[1] == 'n' && field[2] == 'i';
    const bool vowel =
        std::string_view("AEIOaeio").find(first) != std::string_view::npos || ((first == 'U' || first == 'u') && !uni);
    return (vowel ? "an " : "a ") + std::string(field);
}

} // namespace

namespace {

// One row per input. Rows are added by family; the key is what the code
// asks for, so it never changes once a store or a test relies on it.
constexpr TInputRange kRanges[] = {
    // Soils. No soil's friction angle reaches 60° (see kMaxFrictionAngle):
    // the row is the reinforced, retained, foundation and base soil's, and
    // the soil catalogue's.
    // The densest soils and rockfill weigh some 24 kN/m³; past 30 only a
    // slip reaches (120, a weight in pcf typed as kN/m³), and every earth
    // pressure grows with it.
    {"soil.unitweight", "Unit Weight", "Site Conditions", 0, false, kMaxSoilUnitWeight, true, false, mcper3},
    {"soil.frictionangle", "Friction Angle", "Site Conditions", 0, true, double(kMaxFrictionAngle), true, true},
    // The firmest clays stop well short of 1000 kN/m² of cohesion; ground
    // stronger than that is rock, which these methods do not model, so a
    // larger value is a typo (a cohesion adds capacity linearly).
    {"soil.cohesion", "Cohesion", "Site Conditions", 0, true, kMaxCohesion, true, false, mcper2},
    {"soil.undrainedcohesion", "Undrained Cohesion", "Site Conditions", 0, true, kMaxCohesion, true, false, mcper2},
    // A friction factor is a ratio of the base's friction to the soil's
    // own (tan of the interface angle over tan of the soil's): no interface
    // grips better than the soil itself.
    {"soil.frictionfactor", "Friction Factor", "Site Conditions", 0, true, 1.0, true, false},

    // Loads and the upper slope. A length is measured back from the face: a
    // negative one would put the load in front of the wall, where it holds
    // the wall up instead of pushing on it.
    // 1000 kN/m² is some 50 m of fill on the backfill: no wall carries it,
    // and a load grows every thrust linearly. Traffic and stockpiles stop
    // far short of it too (a heavy axle spreads to some 20 kN/m²), so the
    // live load takes the same top: 10000 typed for 10 is a slip, not a load.
    {"load.dead", "Dead Load", "Loading Conditions", 0, true, 1000.0, true, false, mcper2},
    {"load.deadoffset", "Dead Load Offset", "Loading Conditions", 0, true, std::nullopt, true, false},
    {"load.live", "Live Load", "Loading Conditions", 0, true, 1000.0, true, false, mcper2},
    {"load.liveoffset", "Live Load Offset", "Loading Conditions", 0, true, std::nullopt, true, false},
    // The traffic surcharge is a height of retained fill (some 0.6 to 1.7 m
    // in the tables) that every layer carries as a live load. 30 m of the
    // densest fill a soil row takes (30 kN/m³) is 900 kN/m², within the
    // live load's top; a higher one is a slip.
    {"load.heq", "Heq", "Loading Conditions", 0, true, 30.0, true, false, mcmeter},
    {"slope.angle", "Upper Slope Angle", "Loading Conditions", 0, true, kMaxUpperSlopeAngle, true, false},
    {"slope.crest", "Crest Offset", "Loading Conditions", 0, true, std::nullopt, true, false},
    // A bank seat of no width spreads its load over nothing: every layer's
    // share of it is no number. The rows are judged only while the abutment
    // is on.
    {"abutment.width", "Abutment Width", "Loading Conditions", 0, false, std::nullopt, true, false},
    {"abutment.offset", "Abutment Offset", "Loading Conditions", 0, true, std::nullopt, true, false},
    {"abutment.stripload", "Strip Load", "Loading Conditions", 0, true, std::nullopt, true, false},
    {"abutment.horzshear", "Horizontal Shear", "Loading Conditions", 0, true, std::nullopt, true, false},

    // Geometry of the panel and its fill
    // No wall's reinforcement reaches 100 m back; a longer layer would
    // take its pullout capacity from a typo.
    {"layer.length", "Length", "Design", 0, true, 100.0, true, false, mcmeter},
    // A length typed to add or edit layers: a layer of no length is none.
    {"design.length", "Reinforce. Length", "Design", 0, false, 100.0, true, false, mcmeter},
    {"panel.concreteunitweight", "Concrete Unit Weight", "Design", 0, true, std::nullopt, true, false},
    {"panel.concretedepth", "Concrete Depth", "Design", 0, true, std::nullopt, true, false},
    {"wall.basethickness", "Base Thickness", "Wall Unit", 0, true, std::nullopt, true, false},
    {"wall.baseextent", "Base Extent", "Wall Unit", 0, true, std::nullopt, true, false},
    {"wall.filterlap", "Filter Lap Width", "Site Conditions", 0, true, std::nullopt, true, false},
    {"wall.benchwidth", "Bench Width", "Stations", 0, true, std::nullopt, true, false},

    // Seismic inputs. The horizontal coefficient (1.45 - A) A grows with the
    // peak acceleration A only up to A = 0.725; past it more shaking would
    // give a smaller coefficient, and past 1.45 a negative one.
    {"seismic.peakaccel", "Peak Acceleration", "Extreme Events", 0, true, kMaxPeakAcceleration, true, false},
    // The coefficient 0.74 A (A / d)^0.25 was fitted to walls that move
    // from 1 to 8 inches (25 mm, as engineers round it, at the bottom):
    // below it the coefficient grows past the shaking itself, above it
    // shrinks towards none (a deflection of 0 is none asked for, and gives
    // A / 2; see SoundDeflection).
    {"seismic.deflection", "Deflection", "Extreme Events", kMinDeflection, true, kMaxDeflection, true, false, mcmm},

    // Reinforcement products, by the standard whose factors they are (the
    // key ends in the field's own name). A reduction factor divides the
    // strength, so below 1 it would add strength; a capacity reduction
    // factor (AS 4678 phi) multiplies it, so it is a share of 1. Strengths
    // are above 0; a coefficient of 0 leaves a capacity of 0, which fails.
    // An interaction or sliding coefficient is the grid's grip over the
    // soil's own: a tested grid rarely exceeds soil on soil, so past
    // kMaxInteractionCoeff only a misplaced decimal point reaches (6.5 for
    // 0.65 multiplies every pullout capacity by ten).
    {"rein.ncTult", "Tult", "Reinforcement", 0, false, std::nullopt, true, false},
    {"rein.ncRFcr", "RFcr", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.ncRFd", "RFd", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.ncRFid", "RFid", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.ncCds", "Cds", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.ncCi", "Ci", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.aaTult", "Tult", "Reinforcement", 0, false, std::nullopt, true, false},
    {"rein.aaRFcr", "RFcr", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.aaRFd", "RFd", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.aaRFid", "RFid", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.aaCds", "Cds", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.aaCi", "Ci", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    // A product without a lot strength has a Tlot of 0, and its connection
    // check then fails.
    {"rein.aaTlot", "Tlot", "Reinforcement", 0, true, std::nullopt, true, false},
    // Tlot is reduced, never raised; 0 once meant "unreduced", which is 1.
    {"rein.aaTlotReduction", "Tlot Reduction", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.aaCreepReduction", "Creep Reduct. at Conn.", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.aaAlphaCorrection", "Alpha Correction", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.bsTult", "Tult", "Reinforcement", 0, false, std::nullopt, true, false},
    {"rein.bsfs", "fs", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.bsRFcr", "RFcr", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.bsRFch", "RFch", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.bsRFw", "RFw", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.bsRFid", "RFid", "Reinforcement", 1, true, std::nullopt, true, false},
    {"rein.bsCds", "Cds", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.bsCi", "Ci", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.auTult", "Tult", "Reinforcement", 0, false, std::nullopt, true, false},
    {"rein.auphiup", "\xCF\x86up", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphirc", "\xCF\x86rc", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiue", "\xCF\x86ue", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphirt", "\xCF\x86rt", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphirs", "\xCF\x86rs", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphirst", "\xCF\x86rst", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiud", "\xCF\x86ud", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphislide", "\xCF\x86slide", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiupull1", "\xCF\x86pull1", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiupull2", "\xCF\x86pull2", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiuconn", "\xCF\x86uconn", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.auphiri", "\xCF\x86ri", "Reinforcement", 0, false, 1.0, true, false},
    {"rein.aukslide", "kslide", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    {"rein.aukpull", "kpull", "Reinforcement", 0, true, kMaxInteractionCoeff, true, false},
    // The connection with the wall's facing unit, under every standard
    {"rein.minconnectcapacity", "Min. Connection Capacity", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.connectcapacity", "Conn. Capacity (IP-1)", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.maxconnectcapacity", "Max. Conn Capacity (IP-2)", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.loadip1", "Normal Load (IP-1)", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.loadip2", "Normal Load (IP-2)", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.shearcapacity", "Initial Shear", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.maxshearcapacity", "Maximum Shear", "Reinforcement", 0, true, std::nullopt, true, false},
    {"rein.shearangle", "Shear Angle", "Reinforcement", 0, true, 90.0, false, false},

    // How the panels are laid out. A step of base courses, a depth and a
    // share of the height cannot be negative; the embedment is a share of
    // the height at most; the adjustment lifts the course-aligned top within
    // one course (the page refuses a whole unit's height or more).
    {"panels.basestep", "Base Step Count", "Panels", 0, true, std::nullopt, true, true},
    {"panels.minembed", "Min. Embedment", "Panels", 0, true, std::nullopt, true, false},
    {"panels.percentembed", "Min. Embedment %", "Panels", 0, true, 100.0, true, false},
    {"panels.vertadjust", "Base Vertical Adjustment", "Panels", 0, true, std::nullopt, true, false},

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
    // Measured back from the face, so within the unit's depth; see
    // UnitGravityRefusal.
    {"unit.centerofgravity", "Center of Gravity", "Facing Unit Maintenance", 0, true, std::nullopt, true, false},
    {"unit.shearcapacity", "Initial Shear Capacity", "Wall Unit", 0, true, std::nullopt, true, false},
    {"unit.maxshearcapacity", "Max. Shear Capacity", "Wall Unit", 0, true, std::nullopt, true, false},
    {"unit.shearangle", "Apparent Shear Angle", "Wall Unit", 0, true, 89.0, true, true},
    // Courses between layers: at least one; layers may lie no more than
    // 812.8 mm apart, which no unit lower than 8.128 mm could part into
    // more than 100 courses.
    {"unit.maxseparation", "Max. Reinforcement Separation", "Facing Unit Maintenance", 1, true, 100.0, true, true},
    {"station.top", "Top", "Stations", 0, true, std::nullopt, true, false},
    {"station.bottom", "Bottom", "Stations", 0, true, std::nullopt, true, false},
    {"project.number", "Project Number", "Project", 0, true, 2147483647.0, true, true},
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

    // The stability searches' counts: slices of a trial circle (a panel's
    // Wedges, and the Options' wedges every wall copies), entry points and
    // circle centres of the compound search, entry/exits of the global
    // search, and the search limit, which divides the centre step. Each
    // divides a span (0 would divide by zero), and a search's work grows
    // with their product on the calling thread: a whole number from 1 to
    // its bound in wall_limits.h, the one the project file has always
    // carried. No page a user reaches holds a panel's or a wall's counts,
    // so the project file reader refuses one below 1 and brings one past
    // its bound down to it.
    {"search.wedges", "number of Wedges", "", 1, true, double(kMaxSearchWedges), true, true},
    {"search.entrypoints", "number of Entry Points", "", 1, true, double(kMaxSearchEntryPoints), true, true},
    {"search.radiuspoints", "number of Radius Points", "", 1, true, double(kMaxSearchRadiusPoints), true, true},
    {"search.gsentrypoints", "number of Entry/Exits", "", 1, true, double(kMaxGlobalEntryPoints), true, true},
    {"search.limit", "Search Limit", "", 1, true, double(kMaxSearchLimit), true, true},

    // A partial factor a check divides by (see DividingFactors): a 0 would
    // turn the check's ratio into +infinity, which passes, and a negative
    // one would turn a resistance into a demand.
    {"criteria.dividingfactor", "Factor", "Design Criteria", 0, false, std::nullopt, true, false},
};

// The terms of the factors a check divides by, of every standard that has
// them: BS 8006's material factors on the soil's strength, the sliding and
// pullout factors on the reinforcement, fn3 on its strength, and the
// bearing and combination factors of the seismic case.
constexpr std::string_view kDividingFactors[] = {
    "fmsΦA", "fmsΦB", "fmscA",  "fmscB",  "fmscuA", "fmscuB",  "fsA",       "fsB",
    "fpA",   "fpB",   "fmsbcA", "fmsbcB", "fn3",    "fmsbcEQ", "ffscombEQ",
};

} // namespace

bool TInputRange::Holds(double value) const {
    if (!std::isfinite(value)) return false;
    if (MinAllowed ? value < Min : value <= Min) return false;
    if (Max && (MaxAllowed ? value > *Max : value >= *Max)) return false;
    return !WholeNumber || value == std::floor(value);
}

std::string TInputRange::Text() const {
    const std::string unit = (Min != 0 || Max) ? UnitSuffix(Kind) : std::string();
    const std::string min = BoundText(Min, Kind);
    if (Max && MinAllowed && MaxAllowed) return "from " + min + " to " + BoundText(*Max, Kind) + unit;
    std::string text = MinAllowed ? min + " or above" : "above " + min;
    if (Max) text += (MaxAllowed ? " and at most " : " and below ") + BoundText(*Max, Kind);
    return text + unit;
}

std::span<const TInputRange> InputRanges() { return kRanges; }

const TInputRange* FindInputRange(std::string_view key) {
    for (const TInputRange& r : kRanges)
        if (r.Key == key) return &r;
    return nullptr;
}

const TInputRange& InputRange(std::string_view key) {
    if (const TInputRange* r = FindInputRange(key)) return *r;
    throw std::out_of_range("No input range named " + std::string(key));
}

std::optional<std::string> InputRefusal(const TInputRange& range, double value) {
    if (range.Holds(value)) return std::nullopt;
    if (range.WholeNumber && !(std::isfinite(value) && value == std::floor(value))) return WholeNumberRefusal(range);
    return "Please enter " + WithArticle(range.Field) + " " + range.Text();
}

double TypedValue(const TInputRange& range, double metric) {
    if (range.Kind == mcnop || !std::isfinite(metric)) return metric;
    // What was typed, back from metric; the round trip's last bits are
    // noise, far below the four decimals a bound is stated to.
    const double typed = ToDisplayUnits(range.Kind, metric);
    const auto within = [typed](double stated, int side) {
        return side * (typed - stated) <= 1e-12 * std::fabs(stated);
    };
    if (range.Max && range.MaxAllowed && metric > *range.Max && within(StatedBound(*range.Max, range.Kind), +1))
        return *range.Max;
    if (range.MinAllowed && metric < range.Min && within(StatedBound(range.Min, range.Kind), -1)) return range.Min;
    return metric;
}

double TypedValue(std::string_view key, double metric) { return TypedValue(InputRange(key), metric); }

void TakeTyped(std::string_view key, std::optional<double>& metric) {
    if (metric) metric = TypedValue(key, *metric);
}

std::string WholeNumberRefusal(const TInputRange& range, std::string_view caption) {
    std::string_view field = caption.empty() ? range.Field : caption;
    // A count's row says "number of Wedges"; the field is "Wedges".
    constexpr std::string_view counted = "number of ";
    if (field.starts_with(counted)) field.remove_prefix(counted.size());
    return "Please enter a whole number " + range.Text() + " for " + std::string(field);
}

std::optional<std::string> InputRefusal(std::string_view key, double value) {
    return InputRefusal(InputRange(key), value);
}

std::optional<std::string> StoredInputRefusal(const TInputRange& range, double value, std::string_view what) {
    if (range.Holds(value)) return std::nullopt;
    std::string name =
        what.empty() ? "The " + std::string(range.Field) : std::string(what) + " " + std::string(range.Field);
    // A count is told as the whole number it was, however large.
    const bool whole =
        range.WholeNumber && std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15;
    const std::string shown = whole ? std::to_string(static_cast<long long>(value))
                              : range.Kind == mcnop || !std::isfinite(value) ? NumberText(value)
                                                                             : MeasureText(range.Kind, value);
    if (range.Page.empty()) return name + " is " + shown + ": it must be " + range.Text();
    return name + " is " + shown + ": enter " + WithArticle(range.Field) + " " + range.Text() + " on the " +
           std::string(range.Page) + " page";
}

bool SoundDeflection(double metres) { return metres == 0 || InputRange("seismic.deflection").Holds(metres); }

double MaxUnitMass(double height, double width, double depth, double hollowCorePercent) {
    const double volume = height * width * depth;
    const double core = hollowCorePercent / 100;
    return volume * ((1 - core) * kMaxUnitConcreteDensity + core * kMaxUnitInfillDensity);
}

namespace {

bool SizesSound(const TUnitShape& u) {
    return InputRange("unit.height").Holds(u.Height) && InputRange("unit.width").Holds(u.Width) &&
           InputRange("unit.depth").Holds(u.Depth) && InputRange("unit.hollowcore").Holds(u.HollowCorePercent);
}

} // namespace

std::optional<std::string> UnitMassRefusal(const TUnitShape& u) {
    if (!SizesSound(u) || !InputRange("unit.mass").Holds(u.Mass)) return std::nullopt;
    const double most = MaxUnitMass(u.Height, u.Width, u.Depth, u.HollowCorePercent);
    if (u.Mass <= most) return std::nullopt;
    return "Please enter a SRW Mass of at most " + MeasureText(mcwgt, most) +
           ": no unit of this size and hollow core weighs more in concrete and infill";
}

std::optional<std::string> UnitGravityRefusal(const TUnitShape& u) {
    if (!SizesSound(u) || !InputRange("unit.centerofgravity").Holds(u.CenterOfGravity)) return std::nullopt;
    if (u.CenterOfGravity <= u.Depth) return std::nullopt;
    return "Please enter a Center of Gravity within the unit's Depth of " + MeasureText(mcmm, u.Depth);
}

std::optional<std::string> StoredUnitShapeRefusal(const TUnitShape& u) {
    if (!SizesSound(u)) return std::nullopt;
    if (u.CenterOfGravity > u.Depth)
        return "The facing unit's Center of Gravity is " + MeasureText(mcmm, u.CenterOfGravity) +
               ", beyond its Depth of " + MeasureText(mcmm, u.Depth) +
               ": enter one within the Depth on the Facing Unit Maintenance page";
    const double most = MaxUnitMass(u.Height, u.Width, u.Depth, u.HollowCorePercent);
    if (u.Mass > most)
        return "The facing unit's SRW Mass is " + MeasureText(mcwgt, u.Mass) +
               ", more than a unit of its size can weigh (" + MeasureText(mcwgt, most) +
               "): enter its mass on the Facing Unit Maintenance page";
    return std::nullopt;
}

std::optional<std::string> MaxBelowMinRefusal(std::string_view maxKey, double max, std::string_view minKey,
                                              double min) {
    if (max == 0 || !(max < min)) return std::nullopt;
    return "Please enter " + WithArticle(InputRange(maxKey).Field) + " not below the " +
           std::string(InputRange(minKey).Field);
}

namespace {

// The envelope's pairs, lower and upper, each judged once its upper value is
// set: the capacity at IP-1 on the minimum, the maximum on the capacity at
// IP-1 (or on the minimum while IP-1 has none), and the second load on the
// first.
struct TEnvelopePair {
    TEnvelopePoint Upper, Lower;
    const char* UpperKey;
    const char* LowerKey;
    bool Strict; // the upper must lie above the lower, not merely not below
};

constexpr TEnvelopePair kEnvelopePairs[] = {
    {TEnvelopePoint::Capacity, TEnvelopePoint::Min, "rein.connectcapacity", "rein.minconnectcapacity", false},
    {TEnvelopePoint::Max, TEnvelopePoint::Capacity, "rein.maxconnectcapacity", "rein.connectcapacity", false},
    {TEnvelopePoint::Max, TEnvelopePoint::Min, "rein.maxconnectcapacity", "rein.minconnectcapacity", false},
    {TEnvelopePoint::Load2, TEnvelopePoint::Load1, "rein.loadip2", "rein.loadip1", true},
};

double PointOf(const TConnectionEnvelope& e, TEnvelopePoint p) {
    switch (p) {
    case TEnvelopePoint::Min: return e.Min;
    case TEnvelopePoint::Capacity: return e.Capacity;
    case TEnvelopePoint::Max: return e.Max;
    case TEnvelopePoint::Load1: return e.Load1;
    case TEnvelopePoint::Load2: return e.Load2;
    }
    return 0;
}

// The first pair out of shape, or none; with stored, only a pair one of
// whose values differs from it.
const TEnvelopePair* BrokenPair(const TConnectionEnvelope& e, const TConnectionEnvelope* stored = nullptr) {
    for (const TEnvelopePair& pair : kEnvelopePairs) {
        const double upper = PointOf(e, pair.Upper), lower = PointOf(e, pair.Lower);
        if (upper == 0) continue;
        if (stored && upper == PointOf(*stored, pair.Upper) && lower == PointOf(*stored, pair.Lower)) continue;
        if (pair.Strict ? !(upper > lower) : !(upper >= lower)) return &pair;
    }
    return nullptr;
}

} // namespace

std::optional<TEnvelopeRefusal> EnvelopeRefusal(const TConnectionEnvelope& envelope,
                                                const TConnectionEnvelope* stored) {
    const TEnvelopePair* pair = BrokenPair(envelope, stored);
    if (!pair) return std::nullopt;
    const std::string upper(InputRange(pair->UpperKey).Field), lower(InputRange(pair->LowerKey).Field);
    // Told on the value typed: the lower one when the upper is as stored.
    if (stored && PointOf(envelope, pair->Upper) == PointOf(*stored, pair->Upper))
        return TEnvelopeRefusal{pair->Lower, "Please enter " + WithArticle(lower) +
                                                 (pair->Strict ? " below the " : " not above the ") + upper};
    return TEnvelopeRefusal{pair->Upper, "Please enter " + WithArticle(upper) +
                                             (pair->Strict ? " above the " : " not below the ") + lower};
}

std::optional<std::string> StoredEnvelopeRefusal(const TConnectionEnvelope& envelope, std::string_view what) {
    const TEnvelopePair* pair = BrokenPair(envelope);
    if (!pair) return std::nullopt;
    const TInputRange& upper = InputRange(pair->UpperKey);
    const TInputRange& lower = InputRange(pair->LowerKey);
    return std::string(what) + " " + std::string(upper.Field) + " is " +
           MeasureText(mcper, PointOf(envelope, pair->Upper)) + (pair->Strict ? ", not above its " : ", below its ") +
           std::string(lower.Field) + " of " + MeasureText(mcper, PointOf(envelope, pair->Lower)) + ": enter " +
           WithArticle(upper.Field) + (pair->Strict ? " above the " : " not below the ") + std::string(lower.Field) +
           " on the " + std::string(upper.Page) + " page";
}

bool CountsDeadLoad(std::string_view standard) { return standard != "AASHTO"; }

std::optional<std::string> DeadLoadRefusal(std::string_view standard, double value) {
    if (auto refusal = InputRefusal("load.dead", value)) return refusal;
    if (CountsDeadLoad(standard) || value == 0) return std::nullopt;
    return "Please enter a Dead Load of 0: the AASHTO checks do not count a dead load";
}

std::optional<std::string> StoredDeadLoadRefusal(std::string_view standard, double value) {
    if (CountsDeadLoad(standard) || value == 0) return std::nullopt;
    const TInputRange& row = InputRange("load.dead");
    return "The Dead Load is " + MeasureText(row.Kind, value) +
           ": the AASHTO checks do not count a dead load; enter a Dead Load of 0 on the " + std::string(row.Page) +
           " page";
}

std::string SoilUnitWeightText() { return *InputRefusal("soil.unitweight", 0); }

bool SoundSoilUnitWeight(double value) { return InputRange("soil.unitweight").Holds(value); }

bool SoundFrictionAngle(double degrees) { return InputRange("soil.frictionangle").Holds(degrees); }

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

// A factor the standard itself sets to 0 (the default the term was created
// with) leaves its load out of that combination; the user may do the same.
// Another term of the same description may not: its combination takes the
// load.
bool ZeroFactorAllowed(const TBaseCriteria& c) { return c.DefaultValue() == 0; }

// A check's minimum: a capacity over demand ratio ("CDRpo") or a factor of
// safety ("FSsl", "FSics", "FSGlobal"), which the check passes when its
// resistance over its demand reaches it. Every criterion of that type is one.
bool CheckMinimum(const TBaseCriteria& c) { return c.CriteriaType() == ctAnalysis; }

// Most values are well inside their range: this answers them without the
// range's search. 1 is inside every range: the coverage ratio's top and a
// check's lowest minimum.
bool PlainlySound(const TBaseCriteria& c, double value) {
    if (!std::isfinite(value) || value <= 0) return false;
    if (value < 1) return !CheckMinimum(c);
    return value == 1 || c.Term() != "RC";
}

} // namespace

std::span<const std::string_view> DividingFactors() { return kDividingFactors; }

bool DividingFactor(std::string_view term) {
    for (const std::string_view t : kDividingFactors)
        if (t == term) return true;
    return false;
}

std::optional<std::string> StoredDividingFactorRefusal(std::string_view term, double value) {
    const TInputRange& row = InputRange("criteria.dividingfactor");
    if (row.Holds(value)) return std::nullopt;
    return "The criterion " + std::string(term) + " is " + NumberText(value) + ": enter a value " + row.Text() +
           " on the " + std::string(row.Page) + " page";
}

TCriterionRange CriterionRange(const TBaseCriteria& c) {
    if (c.Term() == "RC") return {0, false, 1.0};
    if (DividingFactor(c.Term())) {
        const TInputRange& row = InputRange("criteria.dividingfactor");
        return {row.Min, row.MinAllowed, row.Max};
    }
    // A check passes when its resistance over its demand reaches the
    // minimum: a minimum below 1 would pass a wall whose demand exceeds what
    // resists it (a factor of safety of 0.5 printed a sliding ratio of 0.6
    // as a pass).
    if (CheckMinimum(c)) return {1, true, std::nullopt};
    switch (c.CriteriaType()) {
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
