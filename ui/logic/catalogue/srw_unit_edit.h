#pragma once
// The facing unit dialog's decisions: the texts a unit shows, reading them
// back, the separation limit and the outline drawing's placement.

#include <optional>
#include <string>

#include "domain/catalogue/srw_unit.h"

namespace kelto::ui {

struct TSRWUnitTexts {
    std::string Name;
    std::string Height, ShortHeight, CopingHeight;
    std::string Width, Width2, Width3;
    std::string Ratio, Ratio2, Ratio3;
    bool FullOnBase = true;
    std::string Depth, Mass, Weight, HollowCore, Batter, CenterOfGravity;
    std::string Shear, MaxShear, ShearAngle, MaxSeparation;
    int UnitType = 0;
};

inline constexpr const char* kUserDefined = "User defined";

// A unit's values in display units; without a unit the blank values.
TSRWUnitTexts SRWUnitTexts(const TBaseSRWUnit* unit);
// The unit weight the fields give, in display units.
std::string WeightText(const TSRWUnitTexts& texts);
// Writes the fields into unit (junk reads 0; a separation of 0 becomes 1).
// Save checks them first with SRWUnitRefusal.
void ApplySRWUnitTexts(TBaseSRWUnit& unit, const TSRWUnitTexts& texts);

// The first numeric field whose text is no number or outside its range, or
// a maximum shear capacity below the initial one: the field and what it
// says. Nothing when every field holds a value a unit can have.
struct TSRWUnitFieldRefusal {
    std::string TSRWUnitTexts::*Field = nullptr;
    std::string Text;
};
std::optional<TSRWUnitFieldRefusal> SRWUnitFieldRefusal(const TSRWUnitTexts& texts);

// Why a unit with these texts may not be stored under supplier beside the
// catalogue units (editing: the unit they replace, else none): an empty
// name, a name another unit of the supplier has, or a field
// SRWUnitFieldRefusal refuses. Nothing when it may.
std::optional<std::string> SRWUnitRefusal(const TSRWUnitTexts& texts, const std::string& supplier,
                                          const TObjectList<TSRWUnit>& units, const TBaseSRWUnit* editing);
// The course limit of reinforcement separation: layers at most 812.8 mm
// (32 in) apart. The clamped count, or nothing when the unit is within it.
std::optional<int> ClampedSeparation(double height, double separation);
std::string SeparationMessage(int separation);
std::string DeleteUnitQuestion(const std::string& name);

// Where the outline goes in a box of W x H logical units (0.1 mm, y up so
// H is negative): scale and origin; nothing to draw without depth.
struct TOutlinePlacement {
    double Scale = 0;
    TPoint Origin;
};
std::optional<TOutlinePlacement> PlaceOutline(int width, int height, double depthM, double heightM);

} // namespace kelto::ui
