#pragma once
// The decisions of the extreme events page: storing the seismic inputs of
// a wall with the check on the entered deflection.

#include <optional>

#include "ui/logic/wall_pages/user_messages.h"

namespace kelto {
class TWall;
}

namespace kelto::ui {

// 3 inches, used when no deflection is entered.
inline constexpr double kDefaultDeflection = 0.0762;
inline constexpr const char* kPeakAccelCaption = "Peak Acceleration";
inline constexpr const char* kDeflectionCaption = "Variable Deflection";

struct TSeismicFields {
    bool IncludeSeismic = false;
    std::optional<double> PeakAccel;
    bool UseDeflection = false;
    bool VariableDeflection = false;
    // Metres, as entered; only read for a variable deflection.
    std::optional<double> Deflection;
    bool UseOmegaInWa = false;
    bool IncludeLiveLoad = false;
    // 0, 1 or 2; -1 for none chosen.
    int Category = -1;
};

class TSeismicInputsEditor {
public:
    TUserMessages Messages;

    void Load(TWall* wall, bool as4678) {
        FWall = wall;
        FAS4678 = as4678;
        FLastRefused.reset();
    }

    // Writes fields into the wall and stores a change, clearing the panel
    // results. A peak acceleration (or a variable deflection) that reads as
    // no number, or either typed outside its row, is refused with a box and
    // nothing is written; fromSave shows no second box for the deflection
    // just refused. False when refused.
    bool Store(const TSeismicFields& fields, bool fromSave = false);

private:
    TWall* FWall = nullptr;
    bool FAS4678 = false;
    std::optional<double> FLastRefused;
};

} // namespace kelto::ui
