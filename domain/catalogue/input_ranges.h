#pragma once
// The values a soil and a design criterion can hold. The fields where they
// are typed refuse anything else with the texts below, and the engines refuse
// a stored one (from an older project file or database) before they analyse a
// panel: a value outside these ranges would make a demand vanish or turn
// negative, and the check would pass on it.

#include <optional>
#include <string>

namespace kelto {

class TBaseCriteria;

// Soils: a unit weight above 0, a friction angle of whole degrees from 0 up
// to, not including, 90 (tan 90° is no friction angle).
inline constexpr int kMaxFrictionAngle = 89;
inline constexpr const char* kSoilUnitWeightText = "Please enter a Unit Weight greater than 0";
inline constexpr const char* kSoilFrictionAngleText = "Please enter a Friction Angle from 0 to 89 degrees";
bool SoundSoilUnitWeight(double value);
bool SoundFrictionAngle(double degrees);

// The range of a criterion's value, by what the row is:
// - the coverage ratio "RC": above 0 and at most 1 (a share of the wall's face);
// - a minimum factor of safety or capacity demand ratio: above 0;
// - a load, resistance, reduction or partial factor: above 0, or 0 and above
//   where the standard itself sets it, or a factor of the same name, to 0 (a
//   load a combination leaves out);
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

// What a field says when value is typed for criteria outside its range;
// nothing when it is sound.
std::optional<std::string> CriterionRefusal(const TBaseCriteria& criteria, double value);
// What an engine says when a stored value is outside its range; nothing when
// it is sound.
std::optional<std::string> StoredCriterionRefusal(const TBaseCriteria& criteria, double value);

} // namespace kelto
