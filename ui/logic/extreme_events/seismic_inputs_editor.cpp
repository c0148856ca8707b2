#include "ui/logic/extreme_events/seismic_inputs_editor.h"

#include <cmath>

#include "domain/catalogue/input_ranges.h"
#include "domain/project/wall.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

bool TSeismicInputsEditor::Store(const TSeismicFields& f, bool fromSave) {
    if (!FWall) return true;
    const bool variable = f.UseDeflection && f.VariableDeflection;
    // Past 1 g the seismic formulas turn the thrust around (kh below 0 at
    // 2 g) or give no number at all; text that is no number is told the
    // range too. Only a value typed here is judged: one from an older file
    // is the analysis's to refuse, and must not hold the page's other
    // fields hostage.
    if (const auto refusal = f.PeakAccel == FWall->SeismicPeakAccel()
                                 ? std::nullopt
                                 : InputRefusal("seismic.peakaccel", f.PeakAccel.value_or(std::nan("")))) {
        Messages.Refuse(*refusal);
        return false;
    }
    if (variable && !NumbersRead(Messages, {{kDeflectionCaption, f.Deflection}})) return false;
    const double entered = TypedValue("seismic.deflection", f.Deflection.value_or(0.0));
    // A deflection the wall holds as it is shown (from an older file) is the
    // analysis's to refuse: it must not refuse every other field with it.
    const bool asStored =
        FWall->VariableDeflect() && FWall->SeismicDeflectAmount() > 0 && entered == FWall->SeismicDeflectAmount();
    // Outside 1 to 8 inches the coefficient's formula no longer holds; one
    // row says so, whichever end was passed.
    if (const auto refusal = variable && !asStored ? InputRefusal("seismic.deflection", entered) : std::nullopt) {
        if (!(fromSave && FLastRefused == entered)) Messages.Refuse(*refusal);
        FLastRefused = entered;
        return false;
    }
    FLastRefused.reset();
    TWall& w = *FWall;
    bool changed = false;
    auto take = [&changed](auto current, auto value, auto&& apply) {
        if (current == value) return;
        apply(value);
        changed = true;
    };
    take(w.IncludeSeismic(), f.IncludeSeismic && !FAS4678, [&](bool v) { w.SetIncludeSeismic(v); });
    take(w.SeismicPeakAccel(), *f.PeakAccel, [&](double v) { w.SetSeismicPeakAccel(v); });
    take(w.VariableDeflect(), f.VariableDeflection, [&](bool v) { w.SetVariableDeflect(v); });
    const double amount = !f.UseDeflection ? 0.0 : variable ? entered : kDefaultDeflection;
    take(w.SeismicDeflectAmount(), amount, [&](double v) { w.SetSeismicDeflectAmount(v); });
    take(w.UseOmegaInWa(), f.UseOmegaInWa, [&](bool v) { w.SetUseOmegaInWa(v); });
    take(w.IncludeLiveLoad(), f.IncludeLiveLoad, [&](bool v) { w.SetIncludeLiveLoad(v); });
    if (f.Category >= 0 && f.Category <= 2)
        take(w.AusSeismicCategory(), f.Category, [&](std::int32_t v) { w.SetAusSeismicCategory(v); });
    if (!changed) return true;
    StoreWallEdit(w);
    return true;
}

} // namespace kelto::ui
