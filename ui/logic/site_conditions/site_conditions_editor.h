#pragma once
// The decisions of the site conditions page: the soils each role allows,
// the factored friction angle, which drainage controls are enabled, the
// cut-angle and chimney clamps, and storing, resetting and copying soils.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/logic/wall_pages/user_messages.h"

namespace kelto {
class TSoil;
class TWall;
class TWallSoil;
} // namespace kelto

namespace kelto::ui {

// The roles in the order the page shows them.
enum TSoilRole : int { srReinforced = 0, srRetained, srFoundation, srBase, srDrainage };
inline constexpr int kSoilRoleCount = 5;

const char* SoilRoleCaption(TSoilRole role);
TWallSoil* RoleSoil(const TWall& wall, TSoilRole role);
// Whether a catalogue soil of code may fill role.
bool SoilAllowed(TSoilRole role, std::string_view code);
// The catalogue soils role allows, in catalogue order.
std::vector<TSoil*> AllowedSoils(TSoilRole role);

inline constexpr const char* CutAngleMessage = "Cut Angle must be between 20 and 75 degrees";

// A cut angle outside 20 to 75 (0 meaning no cut) taken to the bound it
// passed; nothing when it stands.
std::optional<double> ClampCutAngle(double angle);

struct TDrainageEnables {
    bool Drains = false;     // the three drain check boxes
    bool FaceFields = false; // face thickness, cap depth, at grade / at base
    bool BlanketField = false;
    bool ChimneyFields = false; // chimney thickness, elevation, at top / % of height
};
TDrainageEnables DrainageEnables(bool include, bool face, bool blanket, bool chimney);

struct TSoilRowFields {
    std::string FrictionAngle;
    std::optional<double> UnitWeight;
    int AusClass = -1;
    std::optional<double> FrictionFactor; // levelling pad, foundation, drainage
    std::optional<double> Cohesion;       // foundation
    std::optional<double> BSCohesion;     // foundation
};

struct TSiteFields {
    std::array<TSoilRowFields, kSoilRoleCount> Rows;
    bool IncludeDrainage = false, UseFaceDrain = false, UseBlanketDrain = false, UseChimneyDrain = false;
    bool BlanketAtBase = false, ChimneyElevIsPC = false, BSShortterm = false, UseFilterFabric = false;
    std::optional<double> FaceThickness, FaceCapDepth, BlanketThickness, ChimneyThickness;
    // A percentage while ChimneyElevIsPC, else metres; nothing for no number.
    std::optional<double> ChimneyTopElevation;
    std::optional<double> CutAngle, FilterFabricLapWidth;
};

class TSiteConditionsEditor {
public:
    TUserMessages Messages;
    // The engine's registered default of a factor term; nothing without one.
    std::function<std::optional<double>(std::string_view term)> DefaultFactor;

    // A wall with its own "phitanphi1" also gives the kept factors.
    void Load(TWall* wall);
    TWall* Wall() const { return FWall; }

    // arctan(tan(angle) x the wall's "phitanphi<class + 1>" factor, else the
    // engine's default, else the kept factor) in degrees; nothing for no
    // class.
    std::optional<double> FactoredAngle(int ausClass, double angle) const;

    // Writes every field into the wall and its soils and stores a change,
    // clearing the wall's panel results. A friction angle that is not a
    // whole number, or a chimney elevation that is no number, refuses it all
    // with a box, and so does a friction angle or unit weight typed out of
    // the range a soil can have. False when refused.
    bool Store(const TSiteFields& fields);
    // Whether the last refusal was of a soil value out of its range: the
    // page then shows the stored value again.
    bool RefusedOutOfRange() const { return FOutOfRange; }
    // The role's soil takes the catalogue soil's values; stored.
    void ChooseSoil(TSoilRole role, const TSoil& soil);
    // Fills every role from its default soil; stored.
    void ResetToDefaults();
    // Stores fields, then gives every other wall of the revision this wall's
    // four soils (not the drainage soil, not the classes) and clears their
    // panel results, all in one transaction; should it fail, every wall is
    // read back as stored. False when the fields were refused.
    bool ApplyToAllWalls(const TSiteFields& fields);

private:
    using TAngles = std::array<int, kSoilRoleCount>;
    // The friction angles, once every field reads; a box says which does
    // not, and nothing.
    std::optional<TAngles> FieldsRead(const TSiteFields& fields);
    // Writes the fields that were read into the wall and its soils and
    // stores a change.
    void Write(const TSiteFields& fields, const TAngles& angles);

    TWall* FWall = nullptr;
    bool FOutOfRange = false;
    // The factors of the last wall shown that had its own, zero at first,
    // so a wall outside AS 4678 still shows its drainage factored angle.
    std::array<double, 4> FKeptFactors{};
};

} // namespace kelto::ui
