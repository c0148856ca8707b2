#pragma once
// The values every numeric input can hold. The fields where they
// are typed refuse anything else with the texts below, and the engines refuse
// a stored one (from an older project file or database) before they analyse a
// panel: a value outside these ranges would make a demand vanish or turn
// negative, and the check would pass on it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domain/support/srw_const.h"

namespace kelto {

// The range of one numeric input an engineer types, or an engine reads from
// the store. Every field where the value is typed and every check of a stored
// value before an analysis or search read its row here, so a value a page
// refuses never reaches an engine from an older file either.
struct TInputRange {
    std::string_view Key;   // stable name the code asks for ("soil.unitweight")
    std::string_view Field; // the field's own caption ("Unit Weight")
    // Where it is typed ("Site Conditions"); empty where no page a user
    // reaches holds the stored value (the searches' counts), so a refusal
    // of a stored one names the range alone.
    std::string_view Page;
    double Min = 0;
    bool MinAllowed = true; // Min itself is sound
    std::optional<double> Max;
    bool MaxAllowed = true; // Max itself is sound
    bool WholeNumber = false;
    // What the field shows the value in; a bound other than 0 is told in
    // the display units of the open project, with their label.
    mcEnum Kind = mcnop;

    bool Holds(double value) const;
    // "above 0", "from 0 to 89", "above 0 and at most 1", "1 or above"
    std::string Text() const;
};

// Every row, in the order of the table.
std::span<const TInputRange> InputRanges();
// The row named key; an unknown key is a programming error (throws
// std::out_of_range).
const TInputRange& InputRange(std::string_view key);
// The row named key, or none.
const TInputRange* FindInputRange(std::string_view key);
// What a field says when value is typed outside its row ("Please enter a
// Unit Weight above 0"); nothing when it is sound. A row of whole numbers
// given anything but a whole number (no number at all too) says so with
// WholeNumberRefusal.
std::optional<std::string> InputRefusal(const TInputRange& range, double value);
std::optional<std::string> InputRefusal(std::string_view key, double value);
// A value typed in the open project's display units, read back to metric.
// A refusal states a bound in those units rounded to four decimals ("from 0
// to 98.4252 ft" for 30 m), which may lie just past the bound itself: a
// value typed at or inside a bound as stated is taken at the bound, so a
// bound the field states is never refused and what it stores never lies
// outside its row. Any other value comes back as it is, for InputRefusal to
// judge.
double TypedValue(const TInputRange& range, double metric);
double TypedValue(std::string_view key, double metric);
// The same for a field that may not have read as a number (nothing).
void TakeTyped(std::string_view key, std::optional<double>& metric);
// What a field of whole numbers says of a text that is no whole number
// ("1.5", "1e3", "abc"): "Please enter a whole number from 0 to 60 for
// Friction Angle"; caption names the field where it differs from the row's.
std::string WholeNumberRefusal(const TInputRange& range, std::string_view caption = {});
// What an engine says of a stored value outside its row, naming the value
// and the page where it is typed; what names the owner when the caption
// alone is ambiguous ("The retained soil's"). Nothing when it is sound.
std::optional<std::string> StoredInputRefusal(const TInputRange& range, double value, std::string_view what = {});

// The stored deflection a seismic analysis takes: 0 (none asked for) or a
// value of the "seismic.deflection" row. The bottom is the round 25 mm an
// engineer types for 1 inch; 1 inch itself lies inside.
inline constexpr double kMinDeflection = 0.025;
inline constexpr double kMaxDeflection = 0.2032;
bool SoundDeflection(double metres);

// The most a soil's cohesion can be, in kN/m².
inline constexpr double kMaxCohesion = 1000;

// The densest a facing unit's solid part and its filled core can be, in
// kg/m³: heavy concrete and compacted crushed stone.
inline constexpr double kMaxUnitConcreteDensity = 2600;
inline constexpr double kMaxUnitInfillDensity = 2400;
// The most a unit of these sizes (metres) and hollow core (percent) can
// weigh, in kilograms: its solid part in concrete, its core filled.
double MaxUnitMass(double height, double width, double depth, double hollowCorePercent);

// The facing unit's fields taken together: the centre of gravity within the
// unit's depth, the mass within what its volume can weigh. Each is told in
// the field's words ("Please enter a Center of Gravity ..."); nothing when
// sound or when a size is itself out of its row (that row speaks first).
struct TUnitShape {
    double Height = 0, Width = 0, Depth = 0, Mass = 0, HollowCorePercent = 0, CenterOfGravity = 0;
};
std::optional<std::string> UnitMassRefusal(const TUnitShape& unit);
std::optional<std::string> UnitGravityRefusal(const TUnitShape& unit);
// What an engine says of a stored unit that breaks either rule.
std::optional<std::string> StoredUnitShapeRefusal(const TUnitShape& unit);

// A maximum below its minimum: "Please enter a Maximum Shear not below the
// Initial Shear"; nothing when max >= min. A new unit or product holds a
// maximum of 0 until one is typed: a maximum of 0 bounds nothing, so the
// minimum may be typed first.
std::optional<std::string> MaxBelowMinRefusal(std::string_view maxKey, double max, std::string_view minKey, double min);

// The connection envelope: a capacity that rises from Min at no normal load
// through Capacity at Load1 to Max at Load2 and stays there. The engines
// read the curve as it stands, so a capacity folding back (one typed ten
// times too large at IP-1) moves every connection ratio. Its shape: Min <=
// Capacity <= Max, Load1 below Load2. An upper value of 0 is one not typed
// yet (a new product's) and bounds nothing; a pair is judged once both are
// set.
struct TConnectionEnvelope {
    double Min = 0, Capacity = 0, Max = 0, Load1 = 0, Load2 = 0;
};
enum class TEnvelopePoint { Min, Capacity, Max, Load1, Load2 };
struct TEnvelopeRefusal {
    TEnvelopePoint Point; // the field the refusal belongs to
    std::string Text;     // "Please enter a Max. Conn Capacity (IP-2) not below the Conn. Capacity (IP-1)"
};
// The refusal is told on the upper value of the pair; with stored, on the
// lower one when only that was typed, and a pair both of whose values it
// holds is not judged, so that an envelope from an older file leaves the page
// free to mend it.
std::optional<TEnvelopeRefusal> EnvelopeRefusal(const TConnectionEnvelope& envelope,
                                                const TConnectionEnvelope* stored = nullptr);
// What an engine says of a stored envelope out of shape; what names the
// owner ("Reinforcement layer 1's"). Nothing when it is sound.
std::optional<std::string> StoredEnvelopeRefusal(const TConnectionEnvelope& envelope, std::string_view what);

// The AASHTO checks count no dead load (the traffic surcharge is their
// only surcharge): a dead load on a panel of an AASHTO project would be
// printed and drawn as if it acted, so the field takes only 0 there and the
// analysis refuses a stored one. What the Dead Load field says of a value
// under standard (a code, "AASHTO"): its row's refusal first, then the
// standard's; nothing for a value it takes. What the analysis says of a
// stored load the standard does not count; nothing for one it counts or
// for none.
std::optional<std::string> DeadLoadRefusal(std::string_view standard, double value);
std::optional<std::string> StoredDeadLoadRefusal(std::string_view standard, double value);
// Whether the checks of standard count a dead load.
bool CountsDeadLoad(std::string_view standard);

class TBaseCriteria;

// The steepest upper slope the loading page takes, in degrees.
inline constexpr double kMaxUpperSlopeAngle = 34;
// The largest peak ground acceleration coefficient the seismic coefficient
// formulas hold for: beyond it more shaking would give a smaller one.
inline constexpr double kMaxPeakAcceleration = 0.725;

// Soils: a unit weight above 0 and at most 30 kN/m³, a friction angle of
// whole degrees from 0 to 60. The densest rockfill stops short of 55°; past
// 60 only a typo reaches, and every pullout capacity and earth pressure
// coefficient would take it (tan 90° is no friction angle at all). The same
// words as the rows'.
inline constexpr int kMaxFrictionAngle = 60;
inline constexpr double kMaxSoilUnitWeight = 30;
inline constexpr const char* kSoilFrictionAngleText = "Please enter a Friction Angle from 0 to 60";
// "Please enter a Unit Weight above 0 and at most 30 kN/m³", in the open
// project's display units.
std::string SoilUnitWeightText();
bool SoundSoilUnitWeight(double value);
bool SoundFrictionAngle(double degrees);

// The most an interaction or sliding coefficient (Ci, Cds, kpull, kslide)
// can be.
inline constexpr double kMaxInteractionCoeff = 1.5;

// The range of a criterion's value, by what the row is:
// - the coverage ratio "RC": above 0 and at most 1 (a share of the wall's face);
// - a check's minimum, a capacity demand ratio ("CDR...") or a factor of
//   safety ("FS..."): 1 or above (the check passes when its resistance over
//   its demand reaches it);
// - a load, resistance, reduction or partial factor: above 0, or 0 and above
//   where the standard's own default of that term is 0 (a load its
//   combination leaves out); a factor a check divides by, above 0 always
//   (DividingFactors);
// - an empirical limit or another design input: 0 and above.
// Always finite.
struct TCriterionRange {
    double Min = 0;
    bool MinAllowed = false;   // Min itself is sound
    std::optional<double> Max; // at most, when bounded

    bool Holds(double value) const;
    // "above 0 and at most 1", "above 0", "0 or above"
    std::string Text() const;
};
TCriterionRange CriterionRange(const TBaseCriteria& criteria);

// The partial factors a check divides a resistance or a strength by (BS 8006's
// material factors, fn3 and the seismic bearing and combination factors):
// the "criteria.dividingfactor" row, above 0 whatever the standard's default,
// as a 0 would turn a ratio into +infinity, which passes.
std::span<const std::string_view> DividingFactors();
bool DividingFactor(std::string_view term);
// What an engine says of a dividing factor term it reads (the wall's or the
// standard's default) outside its row; nothing when it is sound.
std::optional<std::string> StoredDividingFactorRefusal(std::string_view term, double value);

// What a field says when value is typed for criteria outside its range;
// nothing when it is sound.
std::optional<std::string> CriterionRefusal(const TBaseCriteria& criteria, double value);
// What an engine says when a stored value is outside its range; nothing when
// it is sound.
std::optional<std::string> StoredCriterionRefusal(const TBaseCriteria& criteria, double value);

} // namespace kelto
