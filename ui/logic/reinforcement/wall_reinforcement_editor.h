#pragma once
// The decisions of the reinforcement page: which catalogue products a
// wall's facing unit can use, the wall's own copies (add, remove, soil
// category, use at base, multi-creep), the fields of each standard's group
// with how they read, storing them, the LTDS and the load chart.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/project/wall_reinforcement.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto {
class TReinforcement;
class TSRWUnit;
class TWall;
} // namespace kelto

namespace kelto::ui {

// One number field of a reinforcement; each must read as a number for the
// product to be stored. Ltds marks the values the engine's LTDS takes from
// the group.
struct TWallReinField {
    const char* Name;
    const char* Caption;
    double (TBaseWallReinforcement::*Get)() const;
    void (TBaseWallReinforcement::*Set)(double);
    mcEnum Kind;
    bool Ltds;
};

// The refusal of value in field by the field's range, or none: a stored
// value it gives is shown marked on the page.
std::optional<std::string> ReinFieldRefusal(const TWallReinField& field, double value);

// The connection field (a name of ReinConnectionFields) on which a stored
// envelope out of shape is marked, with the words that field refuses it in
// where typed; nothing while the envelope keeps its shape.
struct TReinFieldMark {
    const char* Name;
    std::string Text;
};
std::optional<TReinFieldMark> EnvelopeMark(const TBaseWallReinforcement& wr);

// The codes of the four standards, in the order of their groups.
const std::vector<std::string>& ReinStandardCodes();
std::string ReinGroupCaption(std::string_view code);
// The group's fields of the standard of code; none for an unknown code.
const std::vector<TWallReinField>& ReinGroupFields(std::string_view code);
const std::vector<TWallReinField>& ReinConnectionFields();
const std::vector<TWallReinField>& ReinShearFields();

inline constexpr const char* ReinInUseQuestion =
    "This reinforcement is in use by one or more panels, deleting will require removal of these. Proceed?";
inline constexpr const char* NoWallUnitText = "A Wall Unit must be assigned before reinforcement types can be selected";

// The values of a row of fields as read; nothing for text that is no number.
using TFieldValues = std::vector<std::optional<double>>;

class TWallReinforcementEditor {
public:
    TWallReinforcementEditor();

    TUserMessages Messages;
    // The LTDS of a product under the project's engine; nothing without one.
    std::function<std::optional<double>(const TWallReinforcement&)> EngineLTDS;

    void Load(TWall* wall, std::string code);
    TWall* Wall() const { return FWall; }
    const std::string& Code() const { return FCode; }
    // The catalogue unit the wall's unit was copied from, or none.
    const TSRWUnit* CatalogueUnit() const { return FSRW; }

    bool Usable(const TReinforcement& rein) const;
    // Each distinct supplier of the usable products, in catalogue order.
    std::vector<std::string> Suppliers() const;
    // Sorts the catalogue by the standard's Tult, equal ones keeping their
    // order, and gives the usable products of supplier in that order.
    std::vector<TReinforcement*> Available(std::string_view supplier) const;

    // Copies rein to the wall (at soil category 0, with the multi-creep
    // choice applied) and stores it; nothing when a copy of the same name
    // and version is there, or when the copy is refused (the box says why).
    TWallReinforcement* Add(TReinforcement& rein);
    // Removes wr from the wall, asking first when a panel uses it; false
    // when the user said No.
    bool Remove(TWallReinforcement* wr);
    // Takes the catalogue entry's values for soil category index.
    void SetSoilCategory(TWallReinforcement& wr, int index);
    // With checked, wr becomes the wall's only product used at the base.
    void SetUseAtBase(TWallReinforcement& wr, bool checked);
    // years 60 or 120 (else none), temperature 20 or 30 (else none): the
    // wall's products with several creep and durability factors take those
    // of the choice. Nothing unless current has them.
    void ApplyMultiCreep(const TWallReinforcement* current, int years, int temperature);

    // Writes the group, connection and shear values into wr and stores a
    // change, clearing the results of the panels that use it. A field that
    // does not read as a number, or a changed value outside its range,
    // refuses it all with a box; a value as wr holds it is not judged.
    // False when refused.
    bool Store(TWallReinforcement& wr, const TFieldValues& group, const TFieldValues& connection,
               const TFieldValues& shear);
    // The LTDS of the group values; nothing while a strict one does not read
    // or without an engine.
    std::optional<double> LTDS(const TFieldValues& group) const;

private:
    // The catalogue entry wr was copied from.
    TReinforcement* CatalogueEntry(const TWallReinforcement& wr) const;
    void ClearResultsOf(const std::vector<const TWallReinforcement*>& changed);
    // Runs work as one store; should it fail, reread (if any) and then every
    // object of the wall still marked changed are read back before the
    // failure passes on. stales: the products whose edit makes the results
    // of the panels using them stale (StoreStalingEdit), as work leaves them.
    void InOneStore(const std::function<void()>& work, const std::function<void()>& reread = {},
                    const std::vector<const TWallReinforcement*>* stales = nullptr);

    TWall* FWall = nullptr;
    std::string FCode;
    const TSRWUnit* FSRW = nullptr;
    std::unique_ptr<TWallReinforcement> FScratch;
};

// The load chart in a box of width x height pixels (y down): the three
// points of the capacity line and the scales; no line while the maximum
// capacity or the loads are 0.
struct TLoadChart {
    bool Lines = false;
    double XScale = 0, YScale = 0;
    double IP2X = 0, IP2Y = 0, IP1X = 0, IP1Y = 0, MinY = 0;
};
TLoadChart LoadChartGeometry(int width, int height, const TBaseWallReinforcement& wr);

} // namespace kelto::ui
