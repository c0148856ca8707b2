/*
 * Turns a soil into the texts its dialog shows and back again. The texts are checked in stages
 * before anything is written: first each one must parse and lie in its range, then the converted
 * values are checked against the catalogue and the remaining limits, and only after that are they
 * written into the soil. TDefaultSoilSnapshot records which soil each default soil points at,
 * along with its modified flag, so a cancelled dialog can put them back.
 */
#include "ui/logic/catalogue/soil_edit.h"

#include <tuple>

#include "domain/catalogue/input_ranges.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "ui/logic/catalogue/strict_number.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

namespace {
// Formats with two decimals and no group separators, so the text parses back through
// ParseDisplayNumber unchanged.
std::string Measure(mcEnum kind, double value) { return FormatMeasure(kind, 2, false, value); }
// Text that is no number reads 0 rather than raising; SoilTextsRefusal is where such text gets
// refused.
double ReadMeasure(mcEnum kind, const std::string& text) {
    const std::optional<double> shown = ParseDisplayNumber(text);
    return shown ? FromDisplayUnits(kind, *shown) : 0.0;
}
} // namespace

// Without a soil the fields are blank, except undrained cohesion, which keeps the caller's
// keptBSCohesion text. Only the friction factor is shown with group separators.
TSoilTexts SoilTexts(const TBaseSoil* soil, const std::string& keptBSCohesion) {
    if (!soil) return {"", "", "0", "0.00", "0.00", "0.00", keptBSCohesion};
    return {soil->Code(),
            soil->Description(),
            std::to_string(soil->FrictionAngle()),
            FormatMeasure(mcnop, 2, true, soil->FrictionFactor()),
            Measure(mcper3, soil->UnitWeight()),
            Measure(mcper2, soil->Cohesion()),
            Measure(mcper2, soil->BSCohesion())};
}

TSoilTexts NewSoilTexts() { return {"", "", "0", "0.00", "0.00", "0.00", "0.00"}; }

// The checks run in a fixed order and the first failure wins: the angle as a whole number, then
// each measure as a number at all, then the ranged values.
std::optional<TSoilFieldRefusal> SoilTextsRefusal(const TSoilTexts& t) {
    try {
        StrToInt(t.Angle);
    } catch (const EConvertError&) {
        return TSoilFieldRefusal{&TSoilTexts::Angle, WholeNumberRefusal(InputRange("soil.frictionangle"))};
    }
    // The unit weight has no caption, so its refusal is the soil unit weight text instead of the
    // generic invalid-number text.
    const std::pair<std::string TSoilTexts::*, const char*> numbers[] = {{&TSoilTexts::Factor, "Friction Factor"},
                                                                         {&TSoilTexts::Weight, nullptr},
                                                                         {&TSoilTexts::Cohesion, "Cohesion"},
                                                                         {&TSoilTexts::BSCohesion, "Undrained Coh."}};
    for (const auto& [field, caption] : numbers)
        if (!ParseDisplayNumber(t.*field))
            return TSoilFieldRefusal{field, caption ? InvalidNumberText(caption) : SoilUnitWeightText()};
    // A number outside what a soil can have is refused in its row's words,
    // in the order of the dialog.
    const std::tuple<std::string TSoilTexts::*, const char*, mcEnum> ranged[] = {
        {&TSoilTexts::Factor, "soil.frictionfactor", mcnop},
        {&TSoilTexts::Cohesion, "soil.cohesion", mcper2},
        {&TSoilTexts::BSCohesion, "soil.undrainedcohesion", mcper2}};
    // Every text here has already parsed in the loop above, so the dereferenced optional always
    // holds a value. Unit weight is not range-checked here; SoilRefusal checks it.
    for (const auto& [field, key, kind] : ranged)
        if (auto refusal = InputRefusal(key, TypedValue(key, FromDisplayUnits(kind, *ParseDisplayNumber(t.*field)))))
            return TSoilFieldRefusal{field, std::move(*refusal)};
    return std::nullopt;
}

TSoilValues ReadSoilTexts(const TSoilTexts& texts) {
    TSoilValues v;
    v.Code = texts.Code;
    v.Description = texts.Description;
    v.FrictionAngle = StrToInt(texts.Angle);
    v.FrictionFactor = StrToFloat(texts.Factor);
    // Each measure is converted from display units and passed through TypedValue under the same
    // key its range check uses.
    v.UnitWeight = TypedValue("soil.unitweight", ReadMeasure(mcper3, texts.Weight));
    v.Cohesion = TypedValue("soil.cohesion", ReadMeasure(mcper2, texts.Cohesion));
    v.BSCohesion = TypedValue("soil.undrainedcohesion", ReadMeasure(mcper2, texts.BSCohesion));
    return v;
}

std::optional<std::string> SoilRefusal(const TSoilValues& v, const TObjectList<TSoil>& soils,
                                       const TBaseSoil* editing) {
    // A code of only spaces and tabs counts as empty.
    if (v.Code.find_first_not_of(" \t") == std::string::npos) return std::string("Please enter a Code for the soil");
    // A live soil with the same code causes a refusal. The soil being edited and deleted soils are
    // skipped, so saving an unchanged code passes. The comparison is exact and case-sensitive.
    for (const auto& soil : soils)
        if (soil.get() != editing && !soil->Deleted() && soil->Code() == v.Code)
            return "The Code " + v.Code + " is already used by another soil, please enter another Code";
    if (!SoundFrictionAngle(v.FrictionAngle)) return std::string(kSoilFrictionAngleText);
    if (!SoundSoilUnitWeight(v.UnitWeight)) return SoilUnitWeightText();
    return std::nullopt;
}

// Writes every field unconditionally, so the values should already have passed SoilTextsRefusal
// and SoilRefusal.
void ApplySoilValues(TBaseSoil& soil, const TSoilValues& v) {
    soil.SetCode(v.Code);
    soil.SetDescription(v.Description);
    soil.SetFrictionAngle(v.FrictionAngle);
    soil.SetFrictionFactor(v.FrictionFactor);
    soil.SetUnitWeight(v.UnitWeight);
    soil.SetCohesion(v.Cohesion);
    soil.SetBSCohesion(v.BSCohesion);
}

std::string DeleteSoilQuestion(const std::string& code) { return "Are you sure you wish to delete soil " + code + "?"; }

// Matches by pointer identity and returns the first default found; a null soil never matches.
const TDefaultSoil* DefaultSoilUsing(const TObjectList<TDefaultSoil>& defaults, const TBaseSoil* soil) {
    if (!soil) return nullptr;
    for (const auto& d : defaults)
        if (d->Soil() == soil) return d.get();
    return nullptr;
}

std::string DefaultSoilRefusal(const std::string& code) {
    return "Soil " + code + " is a default soil and cannot be deleted.";
}

// Holds raw pointers, so the defaults and the soils they point at must outlive the snapshot.
TDefaultSoilSnapshot::TDefaultSoilSnapshot(const TObjectList<TDefaultSoil>& defaults) {
    for (const auto& d : defaults) FEntries.push_back({d.get(), d->Soil(), d->Modified()});
}

void TDefaultSoilSnapshot::Restore() const {
    for (const TEntry& e : FEntries) {
        // SetSoil is only called when the assignment changed. Modified is always put back
        // afterwards, replacing whatever SetSoil left in it.
        if (e.Default->Soil() != e.Soil) e.Default->SetSoil(e.Soil);
        e.Default->SetModified(e.Modified);
    }
}

} // namespace kelto::ui
