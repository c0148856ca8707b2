/*
 * Backs the facing unit page. Suppliers and Units list the global catalogue for the pickers, and
 * SupplierIndex and UnitIndex find the wall's current choice in those lists. ChooseSupplier and
 * ChooseUnit change the wall's unit after asking before panels are lost, and make their writes
 * under the write lock inside StoreOrReload, so a failed store rereads the wall. Store checks the
 * typed unit, base and coping fields, writes only what changed and stores the wall once. The
 * remaining functions compute scaled geometry for the unit sketch, the base diagram and a shape's
 * label.
 */
#include "ui/logic/facing_unit/facing_unit_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "domain/catalogue/input_ranges.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/levelling_pad.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// True only when the user answers Yes; any other answer keeps the design.
bool AskToLoseDesign(const TUserMessages& messages) {
    TMessage question;
    question.Kind = TMsgKind::Warning;
    question.Beep = TBeep::Warning;
    question.Text = LoseDesignQuestion;
    question.Buttons = mbYes | mbNo;
    return messages.Show(question) == mbYes;
}

// Panels and reinforcement choices belong to the facing unit they were
// made for.
void DropDesign(TWall& wall) {
    wall.ClearPanels();
    wall.ClearReinforcements();
}

} // namespace

// Distinct supplier names in catalogue order; empty when no global data is loaded.
std::vector<std::string> TFacingUnitEditor::Suppliers() {
    std::vector<std::string> suppliers;
    if (!HasSRWGlobalData()) return suppliers;
    for (const auto& unit : SRWGlobalData().SRWUnits())
        if (std::find(suppliers.begin(), suppliers.end(), unit->Supplier()) == suppliers.end())
            suppliers.push_back(unit->Supplier());
    return suppliers;
}

// The pointers belong to the global catalogue's unit list; nothing is copied here.
std::vector<TSRWUnit*> TFacingUnitEditor::Units(std::string_view supplier) {
    std::vector<TSRWUnit*> units;
    if (!HasSRWGlobalData()) return units;
    for (const auto& unit : SRWGlobalData().SRWUnits())
        if (unit->Supplier() == supplier) units.push_back(unit.get());
    return units;
}

int TFacingUnitEditor::SupplierIndex(const TWall* wall, const std::vector<std::string>& suppliers) {
    if (wall && wall->WallSRWUnit()) {
        const auto it = std::find(suppliers.begin(), suppliers.end(), wall->WallSRWUnit()->Supplier());
        if (it != suppliers.end()) return static_cast<int>(it - suppliers.begin());
    }
    // With no match, a sole supplier is preselected (index 0); with several, none is (-1).
    return suppliers.size() == 1 ? 0 : -1;
}

int TFacingUnitEditor::UnitIndex(const TWall* wall, const std::vector<TSRWUnit*>& units) {
    if (!wall || !wall->WallSRWUnit()) return -1;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i]->Name() == wall->WallSRWUnit()->Name()) return static_cast<int>(i);
    return -1;
}

TChoiceOutcome TFacingUnitEditor::ChooseSupplier(TWall& wall, std::string_view supplier) {
    TWallSRWUnit* unit = wall.WallSRWUnit();
    // Picking the supplier already set changes nothing and asks nothing.
    if (unit && unit->Supplier() == supplier) return TChoiceOutcome::Unchanged;
    // The question comes only when the wall has panels; a No leaves the wall as it was.
    if (!wall.WallPanels().empty() && !AskToLoseDesign(Messages)) return TChoiceOutcome::Declined;
    // The design goes with the unit, all of it or none.
    StoreOrReload(
        *IOMgr,
        [&] {
            IOMgr->TakeWriteLock();
            // The design is dropped even when the wall had no unit; an existing unit is marked
            // deleted and saved before the wall lets go of it and is saved itself.
            DropDesign(wall);
            if (unit) {
                unit->SetDeleted(true);
                unit->Save();
                wall.SetWallSRWUnit(nullptr);
                wall.Save();
            }
        },
        [&wall] { wall.ReadStored(TWallReread::Everything); });
    return TChoiceOutcome::Changed;
}

TChoiceOutcome TFacingUnitEditor::ChooseUnit(TWall& wall, const TSRWUnit& unit) {
    TWallSRWUnit* current = wall.WallSRWUnit();
    // The same name with a different version date counts as a new choice and copies the catalogue
    // unit again.
    if (current && current->Name() == unit.Name() && current->VersionDate() == unit.VersionDate())
        return TChoiceOutcome::Unchanged;
    if (!wall.WallPanels().empty() && !AskToLoseDesign(Messages)) return TChoiceOutcome::Declined;
    // A unit kept on screen unstored could not take its pieces or drop the
    // design made for the old one: another program's lock refuses the
    // choice before anything changes, and the page shows the stored unit.
    // Should a later failure still leave the wall unread, the panels lose
    // their verdicts and are kept pending.
    StoreStalingEdit(wall, [&] {
        StoreOrReload(
            *IOMgr,
            [&] {
                IOMgr->TakeWriteLock();
                if (current) {
                    // The wall's existing unit record is overwritten in place, and the levelling
                    // pad is refitted to the new unit's height.
                    current->CopyFrom(unit);
                    FitLevellingPad(wall, current->Height());
                } else {
                    // A wall without a unit gets a fresh copy of the catalogue unit.
                    auto copy = std::make_unique<TWallSRWUnit>();
                    copy->CopyFrom(unit);
                    wall.SetWallSRWUnit(std::move(copy));
                }
                wall.SetPouredCoping(false);
                // A unit 0.20 high gives a maximum coping depth of 0.25.
                wall.SetMaxCopingDepth(wall.WallSRWUnit()->Height() + 0.05);
                wall.Save();
                // The design is dropped only after the wall with its new unit has been saved.
                DropDesign(wall);
            },
            [&wall] { wall.ReadStored(TWallReread::Everything); });
    });
    return TChoiceOutcome::Changed;
}

bool TFacingUnitEditor::Store(TWall& wall, const TFacingUnitFields& fields) {
    TWallSRWUnit* unit = wall.WallSRWUnit();
    // A wall without a unit has nothing on this page to store, which counts as success.
    if (!unit) return true;
    // The shear angle must be a whole number; any other text reads as no number and goes to the
    // range check empty.
    const std::optional<int> angle = ParseWholeNumber(fields.ShearAngle);
    const std::optional<double> angleRead = angle ? std::optional<double>(*angle) : std::nullopt;
    // Each row gives the typed value beside the one the unit or wall holds now; any failure
    // returns false before anything is written.
    if (!RangesHold(Messages, {{"unit.shearcapacity", fields.ShearCapacity, unit->ShearCapacity()},
                               {"unit.shearangle", angleRead, static_cast<double>(unit->ShearAngle())},
                               {"unit.maxshearcapacity", fields.MaxShearCapacity, unit->MaxShearCapacity()},
                               {"unit.maxseparation", fields.MaxLayerSeparation, unit->MaxLayerSeparation()},
                               {"wall.baseextent", fields.BaseWidth, wall.BaseWidth()},
                               {"wall.basethickness", fields.BaseThickness, wall.BaseThickness()}}))
        return false;
    if (!NumbersRead(Messages, {{"Minimum Coping Depth", fields.MinCopingDepth},
                                {"Maximum Coping Depth", fields.MaxCopingDepth}}))
        return false;
    // The shear capacity grows with the normal load up to its maximum; a
    // maximum typed below the initial value is a slip of the hand.
    if (*fields.MaxShearCapacity != unit->MaxShearCapacity() || *fields.ShearCapacity != unit->ShearCapacity())
        if (auto refusal = MaxBelowMinRefusal("unit.maxshearcapacity", *fields.MaxShearCapacity, "unit.shearcapacity",
                                              *fields.ShearCapacity)) {
            Messages.Refuse(std::move(*refusal));
            return false;
        }
    bool changed = false;
    // Only a real change is written, so leaving the page stores nothing.
    auto take = [&changed](auto current, auto value, auto&& apply) {
        if (current == value) return;
        apply(value);
        changed = true;
    };
    take(unit->ShearCapacity(), fields.ShearCapacity.value_or(0.0), [&](double v) { unit->SetShearCapacity(v); });
    take(unit->ShearAngle(), *angle, [&](int v) { unit->SetShearAngle(v); });
    take(unit->MaxShearCapacity(), fields.MaxShearCapacity.value_or(0.0),
         [&](double v) { unit->SetMaxShearCapacity(v); });
    take(unit->MaxLayerSeparation(), fields.MaxLayerSeparation.value_or(0.0),
         [&](double v) { unit->SetMaxLayerSeparation(v); });
    take(wall.BaseWidth(), fields.BaseWidth.value_or(0.0), [&](double v) { wall.SetBaseWidth(v); });
    take(wall.BaseThickness(), fields.BaseThickness.value_or(0.0), [&](double v) { wall.SetBaseThickness(v); });
    take(wall.PouredCoping(), fields.CastInPlace, [&](bool v) { wall.SetPouredCoping(v); });
    // Cast in place rules out overlap and forces the coping into the height: with both ticked,
    // overlap is stored false and in-height true.
    take(wall.OverlapCoping(), fields.Overlap && !fields.CastInPlace, [&](bool v) { wall.SetOverlapCoping(v); });
    take(wall.CopingInHeight(), fields.IncludeInHeight || fields.CastInPlace,
         [&](bool v) { wall.SetCopingInHeight(v); });
    take(wall.MinCopingDepth(), fields.MinCopingDepth.value_or(0.0), [&](double v) { wall.SetMinCopingDepth(v); });
    take(wall.MaxCopingDepth(), fields.MaxCopingDepth.value_or(0.0), [&](double v) { wall.SetMaxCopingDepth(v); });
    if (!changed) return true;
    // All changes go out in one store, after every field has been written.
    StoreWallEdit(wall);
    return true;
}

TUnitSketch UnitSketchGeometry(int w, int h, double depth, double height) {
    TUnitSketch sketch;
    // Metres become whole millimetres, rounded to nearest; a depth of 0 or less leaves the sketch
    // undrawn.
    const int depthMm = static_cast<int>(std::nearbyint(depth * 1000));
    const int heightMm = static_cast<int>(std::nearbyint(height * 1000));
    if (depthMm <= 0) return sketch;
    auto place = [&](double scale) {
        sketch.Scale = scale;
        // Centres the scaled depth in the width less 50, moved 25 in, and the height on the middle
        // row: for w 250 and a depth of 0.2, depth is 200 mm, scale 1 and Start.X 25; for h 300
        // and a height of 0.1, Start.Y is 100.
        sketch.Start.X = ((w - 50) - static_cast<int>(std::nearbyint(depthMm * scale))) / 2 + 25;
        sketch.Start.Y = h / 2 - static_cast<int>(std::nearbyint(heightMm * scale)) / 2;
    };
    place(static_cast<double>(w - 50) / depthMm);
    // Too tall for the box: fit the height instead.
    if (h + 25 > sketch.Start.Y && heightMm > 0) place(std::abs(h + 200) / static_cast<double>(heightMm));
    sketch.Drawn = true;
    return sketch;
}

TBaseDiagram BaseDiagramGeometry(double width, double height, double unitDepth, double unitHeight,
                                 std::optional<double> t, std::optional<double> e) {
    TBaseDiagram d;
    // A missing or zero pad thickness or extension draws nothing.
    if (!t || !e || *t == 0 || *e == 0) return d;
    // The scale first fits unit height plus pad thickness to the height, then shrinks if the pad
    // overflows the width. For a 100 by 100 box, a unit 0.3 deep and 0.2 high, t 0.15 and e 0.3:
    // 100/0.35 ≈ 285.7 makes the pad 171 wide, so the scale becomes 100/0.6 ≈ 166.7.
    d.Scale = height / (unitHeight + *t);
    if (width < (unitDepth + *e) * d.Scale) d.Scale = width / (unitDepth + *e);
    const double unitWidth = unitDepth * d.Scale;
    const double padWidth = (unitDepth + *e) * d.Scale;
    // The unit sits centred at the top, with the pad centred directly below it and wider by e.
    d.Unit = {(width - unitWidth) / 2, 0, unitWidth, unitHeight * d.Scale};
    d.Pad = {(width - padWidth) / 2, d.Unit.Height, padWidth, *t * d.Scale};
    const std::string unitLabel = MeasureUnitLabel(mcmeter, false);
    d.UnitLabel = "< " + FormatMeasure(mcmeter, 2, false, unitDepth) + " " + unitLabel + " >";
    // The pad label gives the unit depth plus the extension, unscaled.
    d.PadLabel = "< " + FormatMeasure(mcmeter, 2, false, unitDepth + *e) + " " + unitLabel + " >";
    d.Drawn = true;
    return d;
}

TDiagramRect DiagramLabelPlace(const TDiagramRect& shape, double textWidth, double textHeight, double boxWidth,
                               double boxHeight) {
    // Room left between the text and the shape's edges, or the gap beside it.
    constexpr double kMargin = 2;
    TDiagramRect label{0, 0, textWidth, textHeight};
    label.Y = shape.Y + (shape.Height - textHeight) / 2;
    // The text goes inside, centred, only when it fits within the shape's height and leaves a
    // margin on each side.
    if (textWidth + 2 * kMargin <= shape.Width && textHeight <= shape.Height) {
        label.X = shape.X + (shape.Width - textWidth) / 2;
        return label;
    }
    const double right = shape.X + shape.Width + 2 * kMargin;
    // Otherwise the label goes right of the shape after twice the margin, else to its left, but
    // never past the box's left edge. For a shape at X 10 and 20 wide, in a box 100 wide, text 30
    // wide: right is 34 and 64 fits, so X is 34.
    if (right + textWidth <= boxWidth)
        label.X = right;
    else
        label.X = std::max(0.0, shape.X - 2 * kMargin - textWidth);
    // Only a label placed outside is clamped, so it stays within the box vertically.
    label.Y = std::clamp(label.Y, 0.0, std::max(0.0, boxHeight - textHeight));
    return label;
}

} // namespace kelto::ui
