/*
 * Turns the site conditions page's typed fields into values on one wall and its five role soils.
 * Load keeps the wall and its "phitanphi" factors, which FactoredAngle later falls back to. Store
 * and ApplyToAllWalls follow the same order: Typed adjusts the bound values, FieldsRead checks
 * every field and returns the friction angles, and Write sets only the values that differ and
 * stores the wall when anything changed or was left unstored. ApplyToAllWalls runs that write, and
 * the copying of soils to the other walls, inside StoreOrReload so that a failure reloads what was
 * stored. FOutOfRange carries FieldsRead's kind of refusal to RefusedOutOfRange.
 */
#include "ui/logic/site_conditions/site_conditions_editor.h"

#include <cmath>
#include <numbers>

#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/soil.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_soil.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/logic/facing_unit/facing_unit_editor.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// Used in the refusal for a friction angle that is not a whole number; kElevationCaption names the
// chimney top elevation when it is no number.
constexpr const char* kAngleCaption = "Friction Angle";
constexpr const char* kElevationCaption = "Elevation";

// Sets v through apply when it differs from current; true when it did.
template <class T, class F>
bool Take(T current, T value, F&& apply) {
    // Plain == comparison, doubles included: if the current value is 18.0 and the typed value is
    // 18.0, the setter is not called and false is returned. Write ORs these results together to
    // decide whether to store.
    if (current == value) return false;
    apply(value);
    return true;
}

// The fields as stored: a value typed at a bound as its refusal states it
// (in imperial units, rounded) is the bound itself.
TSiteFields Typed(TSiteFields f) {
    // Works on a copy, so the caller's fields stay as typed. Only unit weight, cohesion and
    // undrained cohesion pass through TakeTyped; friction factor and friction angle do not.
    for (TSoilRowFields& row : f.Rows) {
        TakeTyped("soil.unitweight", row.UnitWeight);
        TakeTyped("soil.cohesion", row.Cohesion);
        TakeTyped("soil.undrainedcohesion", row.BSCohesion);
    }
    return f;
}

} // namespace

const char* SoilRoleCaption(TSoilRole role) {
    switch (role) {
    case srReinforced: return "Reinforced";
    case srRetained: return "Retained";
    case srFoundation: return "Foundation";
    case srBase: return "Leveling Pad";
    // Covers srDrainage and any value outside the enum.
    default: return "Drainage";
    }
}

TWallSoil* RoleSoil(const TWall& wall, TSoilRole role) {
    switch (role) {
    case srReinforced: return wall.ReinforcedWallSoil();
    case srRetained: return wall.RetainedWallSoil();
    case srFoundation: return wall.FoundationWallSoil();
    case srBase: return wall.BaseWallSoil();
    // Callers in this file test the result for null before using it.
    default: return wall.DrainageWallSoil();
    }
}

bool SoilAllowed(TSoilRole role, std::string_view code) {
    // The leveling pad takes only GW, and drainage only GP, GW, SW or SP. Reinforced, retained and
    // foundation take any code.
    if (role == srBase) return code == "GW";
    if (role == srDrainage) return code == "GP" || code == "GW" || code == "SW" || code == "SP";
    return true;
}

std::vector<TSoil*> AllowedSoils(TSoilRole role) {
    std::vector<TSoil*> soils;
    // Gives an empty list when no global data is loaded. The pointers are borrowed from soils the
    // catalogue owns.
    if (!HasSRWGlobalData()) return soils;
    for (const auto& soil : SRWGlobalData().Soils())
        if (SoilAllowed(role, soil->Code())) soils.push_back(soil.get());
    return soils;
}

std::optional<double> ClampCutAngle(double angle) {
    // Both bounds are inclusive: 0 and 45 give nothing, 10 gives 20, 19.5 gives 20, 80 gives 75,
    // and a negative angle gives 20.
    if (angle == 0 || (angle >= 20 && angle <= 75)) return std::nullopt;
    return angle < 20 ? 20.0 : 75.0;
}

TDrainageEnables DrainageEnables(bool include, bool face, bool blanket, bool chimney) {
    // When drainage is not included, every control is off whatever its box holds.
    return {include, include && face, include && blanket, include && chimney};
}

void TSiteConditionsEditor::Load(TWall* wall) {
    // FWall is set even to null. The kept factors change only for a wall that has "phitanphi1";
    // after that, each of the four terms found replaces its slot, and a missing term keeps the
    // previous value.
    FWall = wall;
    if (!wall || !wall->FindFactor("phitanphi1")) return;
    for (int i = 0; i < 4; ++i)
        if (const auto wc = wall->FindFactor("phitanphi" + std::to_string(i + 1)))
            FKeptFactors[static_cast<std::size_t>(i)] = wc->TestValue();
}

std::optional<double> TSiteConditionsEditor::FactoredAngle(int ausClass, double angle) const {
    // Class -1, the row default, and any class above 3 give nothing.
    if (ausClass < 0 || ausClass > 3) return std::nullopt;
    const std::string term = "phitanphi" + std::to_string(ausClass + 1);
    std::optional<double> factor;
    if (FWall)
        if (const auto wc = FWall->FindFactor(term)) factor = wc->TestValue();
    if (!factor && DefaultFactor) factor = DefaultFactor(term);
    if (!factor) factor = FKeptFactors[static_cast<std::size_t>(ausClass)];
    constexpr double rad = std::numbers::pi / 180.0;
    // Example: angle 30 with factor 0.8 gives tan 30 = 0.5774, times 0.8 = 0.4619, and atan of
    // that is 24.79 degrees. The kept factor is always present, so *factor is set.
    return std::atan(std::tan(angle * rad) * *factor) / rad;
}

bool TSiteConditionsEditor::Store(const TSiteFields& typed) {
    // Without a wall there is nothing to write, and this counts as success. Typed runs before the
    // read so that a bound typed as its refusal states it passes the range check.
    if (!FWall) return true;
    const TSiteFields f = Typed(typed);
    const std::optional<TAngles> angles = FieldsRead(f);
    if (!angles) return false;
    Write(f, *angles);
    return true;
}

std::optional<TSiteConditionsEditor::TAngles> TSiteConditionsEditor::FieldsRead(const TSiteFields& f) {
    // Cleared first, so a refusal that is not of a range (a bad whole number) reports false. The
    // first failing field shows its one box and stops the read.
    FOutOfRange = false;
    // Every field is read before anything is written.
    TAngles angles{};
    // All five friction angles are parsed before any row is judged, so a bad angle in the last row
    // is refused ahead of a bad unit weight in the first.
    for (int r = 0; r < kSoilRoleCount; ++r) {
        const auto angle = ParseWholeNumber(f.Rows[static_cast<std::size_t>(r)].FrictionAngle);
        if (!angle) {
            Messages.Refuse(WholeNumberRefusal(InputRange("soil.frictionangle"), kAngleCaption));
            return std::nullopt;
        }
        angles[static_cast<std::size_t>(r)] = *angle;
    }
    for (int r = 0; r < kSoilRoleCount; ++r) {
        const TSoilRowFields& row = f.Rows[static_cast<std::size_t>(r)];
        const std::string role = SoilRoleCaption(static_cast<TSoilRole>(r));
        const std::string weight = role + " Unit Weight";
        if (!NumbersRead(Messages, {{weight, row.UnitWeight}})) return std::nullopt;
        // Only a value typed here is judged: one stored before (from an
        // older file) is the analysis's to refuse, and must not hold every
        // other field of the page hostage.
        if (const TWallSoil* soil = FWall ? RoleSoil(*FWall, static_cast<TSoilRole>(r)) : nullptr) {
            const int angle = angles[static_cast<std::size_t>(r)];
            std::optional<std::string> refusal;
            // Example: stored 34, typed 34 is not judged even if unsound. Typed 60, if
            // SoundFrictionAngle rejects it, is refused. A unit weight is judged only when it is
            // present and differs from the stored one.
            if (angle != soil->FrictionAngle() && !SoundFrictionAngle(angle))
                refusal = kSoilFrictionAngleText;
            else if (row.UnitWeight && *row.UnitWeight != soil->UnitWeight() && !SoundSoilUnitWeight(*row.UnitWeight))
                refusal = SoilUnitWeightText();
            if (refusal) {
                FOutOfRange = true;
                Messages.Refuse(*refusal);
                return std::nullopt;
            }
        }
        // A value the soil holds already passes as it stands; without a
        // soil every typed value is judged.
        const TWallSoil* soil = FWall ? RoleSoil(*FWall, static_cast<TSoilRole>(r)) : nullptr;
        // NaN equals no number, so an absent soil never exempts a typed value as already held.
        const double none = std::nan("");
        // Friction factor belongs to the foundation, leveling pad and drainage rows only, matching
        // the fields Write sets.
        if (r == srFoundation || r == srBase || r == srDrainage) {
            if (!RangesHold(Messages,
                            {{"soil.frictionfactor", row.FrictionFactor, soil ? soil->FrictionFactor() : none}})) {
                FOutOfRange = true;
                return std::nullopt;
            }
        }
        // Cohesion and undrained cohesion are judged only for the foundation row.
        if (r == srFoundation) {
            if (!RangesHold(Messages, {{"soil.cohesion", row.Cohesion, soil ? soil->Cohesion() : none},
                                       {"soil.undrainedcohesion", row.BSCohesion, soil ? soil->BSCohesion() : none}})) {
                FOutOfRange = true;
                return std::nullopt;
            }
        }
    }
    // These drainage and cut-angle fields go through NumbersRead only, with no range row, and only
    // after every soil row has passed.
    if (!NumbersRead(Messages, {{"Face Drain Thickness", f.FaceThickness},
                                {"Impervious Cap Depth", f.FaceCapDepth},
                                {"Blanket Drain Thickness", f.BlanketThickness},
                                {"Chimney Drain Thickness", f.ChimneyThickness},
                                {kElevationCaption, f.ChimneyTopElevation},
                                {"Retained Fill Cut Angle", f.CutAngle}}))
        return std::nullopt;
    // The lap width is judged against the wall's stored width, or against NaN when there is no
    // wall.
    if (!RangesHold(Messages, {{"wall.filterlap", f.FilterFabricLapWidth,
                                FWall ? FWall->FilterFabricLapWidth() : std::nan("")}})) {
        FOutOfRange = true;
        return std::nullopt;
    }
    return angles;
}

void TSiteConditionsEditor::Write(const TSiteFields& f, const TAngles& angles) {
    // Store and ApplyToAllWalls reach this only after checking FWall, so the dereference relies on
    // that. A role with no soil is skipped, and an empty optional is written as 0.
    TWall& w = *FWall;
    bool changed = false;
    for (int r = 0; r < kSoilRoleCount; ++r) {
        const auto role = static_cast<TSoilRole>(r);
        TWallSoil* soil = RoleSoil(w, role);
        if (!soil) continue;
        const TSoilRowFields& row = f.Rows[static_cast<std::size_t>(r)];
        changed |= Take(soil->FrictionAngle(), angles[static_cast<std::size_t>(r)],
                        [&](std::int32_t v) { soil->SetFrictionAngle(v); });
        changed |= Take(soil->UnitWeight(), row.UnitWeight.value_or(0.0), [&](double v) { soil->SetUnitWeight(v); });
        changed |= Take(soil->AusClass(), row.AusClass, [&](std::int32_t v) { soil->SetAusClass(v); });
        if (role == srFoundation || role == srBase || role == srDrainage)
            changed |= Take(soil->FrictionFactor(), row.FrictionFactor.value_or(0.0),
                            [&](double v) { soil->SetFrictionFactor(v); });
        if (role == srFoundation) {
            changed |= Take(soil->Cohesion(), row.Cohesion.value_or(0.0), [&](double v) { soil->SetCohesion(v); });
            changed |=
                Take(soil->BSCohesion(), row.BSCohesion.value_or(0.0), [&](double v) { soil->SetBSCohesion(v); });
        }
    }
    const bool include = f.IncludeDrainage;
    changed |= Take(w.IncludeDrainage(), include, [&](bool v) { w.SetIncludeDrainage(v); });
    // Each drain flag is stored ANDed with include, so unchecking Include Drainage stores all
    // three drains off while their thicknesses are still written.
    changed |= Take(w.UseFaceDrain(), include && f.UseFaceDrain, [&](bool v) { w.SetUseFaceDrain(v); });
    changed |= Take(w.UseBlanketDrain(), include && f.UseBlanketDrain, [&](bool v) { w.SetUseBlanketDrain(v); });
    changed |= Take(w.UseChimneyDrain(), include && f.UseChimneyDrain, [&](bool v) { w.SetUseChimneyDrain(v); });
    changed |= Take(w.FaceThickness(), f.FaceThickness.value_or(0.0), [&](double v) { w.SetFaceThickness(v); });
    changed |= Take(w.FaceCapDepth(), f.FaceCapDepth.value_or(0.0), [&](double v) { w.SetFaceCapDepth(v); });
    changed |= Take(w.BlanketAtBase(), f.BlanketAtBase, [&](bool v) { w.SetBlanketAtBase(v); });
    changed |=
        Take(w.BlanketThickness(), f.BlanketThickness.value_or(0.0), [&](double v) { w.SetBlanketThickness(v); });
    changed |=
        Take(w.ChimneyThickness(), f.ChimneyThickness.value_or(0.0), [&](double v) { w.SetChimneyThickness(v); });
    changed |= Take(w.ChimneyElevIsPC(), f.ChimneyElevIsPC, [&](bool v) { w.SetChimneyElevIsPC(v); });
    changed |= Take(w.ChimneyTopElevation(), f.ChimneyTopElevation.value_or(0.0),
                    [&](double v) { w.SetChimneyTopElevation(v); });
    changed |= Take(w.CutAngle(), f.CutAngle.value_or(0.0), [&](double v) { w.SetCutAngle(v); });
    changed |= Take(w.BSShortterm(), f.BSShortterm, [&](bool v) { w.SetBSShortterm(v); });
    changed |= Take(w.UseFilterFabric(), f.UseFilterFabric, [&](bool v) { w.SetUseFilterFabric(v); });
    changed |= Take(w.FilterFabricLapWidth(), f.FilterFabricLapWidth.value_or(0.0),
                    [&](double v) { w.SetFilterFabricLapWidth(v); });
    // A value an earlier failure left on screen unstored is stored now, even
    // when the fields equal it.
    if (!changed) {
        changed = IOMgr->Unstored(w);
        // The || stops asking IOMgr at the first unstored item.
        for (const auto& soil : w.WallSoils()) changed = changed || IOMgr->Unstored(*soil);
    }
    // Nothing is stored when no value differs and nothing is left unstored.
    if (changed) StoreWallEdit(w);
}

void TSiteConditionsEditor::ChooseSoil(TSoilRole role, const TSoil& soil) {
    // Copies the catalogue soil and stores at once, without reading the page's fields.
    TWallSoil* ws = FWall ? RoleSoil(*FWall, role) : nullptr;
    if (!ws) return;
    ws->CopyFrom(soil);
    StoreWallEdit(*FWall);
}

void TSiteConditionsEditor::ResetToDefaults() {
    if (!FWall) return;
    for (int r = 0; r < kSoilRoleCount; ++r)
        if (TWallSoil* ws = RoleSoil(*FWall, static_cast<TSoilRole>(r))) ws->SetDefault();
    StoreWallEdit(*FWall);
}

bool TSiteConditionsEditor::ApplyToAllWalls(const TSiteFields& typed) {
    // Refuses exactly as Store does. Nothing is copied until every field has been read.
    if (!FWall) return true;
    const TSiteFields fields = Typed(typed);
    const std::optional<TAngles> angles = FieldsRead(fields);
    if (!angles) return false;
    // Taken before the transaction; without a revision only this wall is written.
    TRevision* revision = FWall->Revision();
    // All walls or none: a failure part way leaves every wall as stored.
    StoreOrReload(
        *IOMgr,
        [&] {
            // Written inside the transaction, so this wall is rolled back with the others.
            Write(fields, *angles);
            if (!revision) return;
            for (const auto& owned : revision->Walls()) {
                TWall* other = owned.get();
                if (other == FWall) continue;
                // A wall not shown yet may hold none of its soils and panels in memory.
                if (other->WallSoils().empty()) other->LoadSoils();
                // Panels are loaded only when WallSRWUnit gives one.
                if (other->WallPanels().empty() && other->WallSRWUnit()) other->LoadPanels();
                // The drainage soil is left out, and so are the wall-level drainage and fabric
                // fields.
                for (TSoilRole role : {srRetained, srReinforced, srFoundation, srBase}) {
                    TWallSoil* from = RoleSoil(*FWall, role);
                    TWallSoil* to = RoleSoil(*other, role);
                    // A role missing on either wall is skipped for that wall.
                    if (from && to) to->CopyFrom(*from);
                }
                StoreWallEdit(*other);
            }
        },
        [&] {
            // On failure the whole revision is reread, or only this wall when there is no
            // revision.
            if (revision)
                revision->ReloadUnstored();
            else
                FWall->ReloadUnstored();
        });
    return true;
}

} // namespace kelto::ui
