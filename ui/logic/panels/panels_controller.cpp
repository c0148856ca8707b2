/*
 * Runs the panels page's commands on one wall: the check that it can be panelized, automatic or
 * typed-settings generation, split, merge, edge and side adjustments, and embed changes on the
 * selected panels. Each command reads and checks its inputs first and posts any refusal through
 * the injected Post service. It then makes every change inside InOneStore, so the wall settings
 * and the panelizer's edits are stored together or the panel list is read back. Selections arrive
 * as bools indexed like WallPanels, with current as the list's current panel.
 */
#include "ui/logic/panels/panels_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/project/course.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// A criteria minimum that exceeds the typed value by no more than this is not reported as raised,
// so conversion rounding alone does not post kAdjustedText.
constexpr double kRaiseTolerance = 1e-5;

int SelectedCount(const std::vector<bool>& selected) {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

// Indices past the vector's end read as unselected.
bool IsSelected(const std::vector<bool>& selected, std::size_t i) { return i < selected.size() && selected[i]; }

// A lenient field: a text that is no number reads 0.
std::shared_ptr<TWallCriteria> RequiredHemb(const TWall& wall) {
    auto hemb = wall.FindFactor("Hemb");
    // This throws instead of posting, because AutoPanelize and Generate both need Hemb's test
    // value.
    if (!hemb) throw TKeltoException("Unable to find criteria Hemb");
    return hemb;
}

} // namespace

std::optional<std::string> PanelizeRefusal(const TWall& wall, const TBasePanelizer* panelizer) {
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    // A wall without a facing unit is not refused here, and the callers then check the panelizer
    // themselves.
    if (!unit) return std::nullopt;
    if (!panelizer)
        return "Facing unit \"" + unit->Name() + "\" (unit type " + std::to_string(unit->UnitType()) +
               ") has no panelizer, so this wall cannot be panelized. Choose a facing unit of another type on the "
               "Wall Unit page.";
    // The panelizer judges the wall, and an empty text means it has no objection.
    std::string reason = panelizer->UnitRefusal(wall);
    if (reason.empty()) return std::nullopt;
    return reason;
}

TPanelsController::TPanelsController(TWall& wall, TBasePanelizer* panelizer, TPanelsServices services)
    : FWall(wall), FPanelizer(panelizer), FServices(std::move(services)) {}

bool TPanelsController::EmbedIsRatio() const {
    const auto hemb = FWall.FindFactor("Hemb");
    // A missing factor or criteria counts as not a ratio, so EmbedUnits gives metres.
    return hemb && hemb->Criteria() && hemb->Criteria()->MeasureType() == mcnop;
}

mcEnum TPanelsController::EmbedUnits() const { return EmbedIsRatio() ? mcmm : mcmeter; }

void TPanelsController::Post(const std::string& text) const {
    // Empty or whitespace-only text is dropped, and nothing is posted when no Post service is set.
    const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    if (!blank && FServices.Post) FServices.Post(text);
}

void TPanelsController::InOneStore(const std::function<void()>& work) {
    // The panelizer inserts and removes panels in memory before anything
    // is stored: a failed store reads the panel list back, so no panel is
    // shown that the database does not hold. A refusal comes before the
    // panelizer changes anything, and the panels the page points at stay.
    bool refused = false;
    StoreOrReload(
        *IOMgr,
        [&] {
            try {
                work();
            } catch (const TKeltoWarning&) {
                refused = true;
                // Marking the refusal before rethrowing makes the second callback skip the reread,
                // so the page's panel pointers stay valid.
                throw;
            }
        },
        [this, &refused] {
            // Any other failure rereads the stored panels, discarding the list the panelizer
            // changed in memory.
            if (!refused) FWall.ReadStored(TWallReread::Panels);
        });
}

std::optional<std::string> TPanelsController::Refusal() const { return PanelizeRefusal(FWall, FPanelizer); }

bool TPanelsController::AutoPanelize() {
    // This runs only on a wall with no panels and resolved stations, and otherwise returns false
    // without posting.
    if (!FWall.WallPanels().empty() || !FWall.StationsResolved()) return false;
    if (const auto refusal = Refusal()) {
        Post(*refusal);
        return false;
    }
    // This is reached when there is neither a facing unit nor a panelizer, since Refusal lets that
    // case pass.
    if (!FPanelizer) return false;
    const auto hemb = RequiredHemb(FWall);
    const auto minHemb = FWall.FindFactor("MinHemb");
    bool ok = true;
    InOneStore([&] {
        // Without MinHemb, Hemb's test value serves as the minimum, and the percent is 100 times
        // Hemb's value, so 0.1 gives 10.
        FWall.SetMinEmbedCourses(minHemb ? minHemb->TestValue() : hemb->TestValue());
        FWall.SetPercentEmbedCourses(100 * hemb->TestValue());
        // The page shows these settings beside the panels made with them.
        StoreWallEdit(FWall);
        // A failed Panelize does not abort the store: the panels are still saved, and the error is
        // posted afterwards.
        ok = FPanelizer->Panelize(FWall);
        FWall.SavePanels();
    });
    if (!ok) Post(FPanelizer->ErrorMsg());
    // True means an attempt was made, even when Panelize failed.
    return true;
}

bool TPanelsController::Generate(const TWallSettingsInput& input, std::optional<double>& shownMinEmbed) {
    // The shown minimum is cleared first, so every early return leaves nothing to display.
    shownMinEmbed.reset();
    if (const auto refusal = Refusal()) {
        Post(*refusal);
        return false;
    }
    if (!FPanelizer) return false;
    if (!FWall.StationsResolved()) {
        Post(kUnresolvedText);
        return false;
    }
    const std::optional<int> baseStep = ParseWholeDisplayNumber(input.BaseStep);
    const TWallSRWUnit* unit = FWall.WallSRWUnit();
    // Base stepping is required and range-checked only for unit type 0, and other units ignore its
    // text even when it is not a number.
    const bool block = unit && unit->UnitType() == 0;
    if (block && !baseStep) {
        Post(WholeNumberRefusal(InputRange("panels.basestep"), "Base stepping courses"));
        return false;
    }
    if (block)
        if (auto refusal = InputRefusal("panels.basestep", *baseStep)) {
            Post(*refusal);
            return false;
        }
    const auto hemb = RequiredHemb(FWall);
    const auto minHemb = FWall.FindFactor("MinHemb");
    // Every field is read before anything changes: a mistyped value is
    // refused, never taken as 0.
    const std::optional<double> minText = ParseDisplayNumber(input.MinEmbed);
    // Without MinHemb the percent field is not read at all and counts as 0.
    const std::optional<double> percentText =
        minHemb ? ParseDisplayNumber(input.PercentEmbed) : std::optional<double>(0.0);
    const std::optional<double> vertText = ParseDisplayNumber(input.VertAdj);
    // The first unreadable field, in this order, is posted, and the command stops.
    for (const auto& [caption, value] :
         {std::pair{"Min. embedment", &minText}, std::pair{"Min. Embedment %", &percentText},
          std::pair{"Base vertical adj.", &vertText}})
        if (!*value) {
            Post(InvalidNumberText(caption));
            return false;
        }
    // A number outside what the layout can take is refused, never raised
    // or stored as typed.
    for (const auto& [key, value] :
         {std::pair{"panels.minembed", *minText}, std::pair{"panels.percentembed", *percentText},
          std::pair{"panels.vertadjust", *vertText}})
        if (auto refusal = InputRefusal(key, value)) {
            Post(*refusal);
            return false;
        }
    // With MinHemb the minimum field is in millimetres, otherwise in metres.
    const mcEnum units = minHemb ? mcmm : mcmeter;
    const double m = minHemb ? minHemb->TestValue() : hemb->TestValue();
    const double e = FromDisplayUnits(units, *minText);
    // The larger of the criteria value and the typed value is used. For example, m 0.30 with e
    // 0.25 gives 0.30 and sets raised, since 0.05 exceeds the tolerance.
    const double minEmbed = std::max(m, e);
    bool raised = m - e > kRaiseTolerance;
    double percent = 0.0;
    if (minHemb) {
        // The typed percent becomes a fraction: 5 gives 0.05, so with Hemb at 0.1 the percent is
        // 10 and raised is set.
        const double p = *percentText / 100;
        const double h = hemb->TestValue();
        percent = 100 * std::max(h, p);
        raised = raised || h - p > kRaiseTolerance;
    }
    // The field is shown the minimum actually used, converted back to its own units.
    shownMinEmbed = ToDisplayUnits(units, minEmbed);

    const double v = FromDisplayUnits(mcmm, *vertText);
    const double unitHeight = unit ? unit->Height() : 0.0;
    // The adjustment must be below the unit's height. Without a facing unit the height counts as
    // 0, so only a negative adjustment passes.
    if (v >= unitHeight) {
        Post("Vertical Adjustment must be less than " + FormatMeasure(mcmm, 2, false, unitHeight) + " " +
             MeasureUnitLabel(mcmm, false));
        return false;
    }
    // Existing panels are replaced only after Confirm answers yes, and a missing Confirm service
    // counts as no.
    if (!FWall.WallPanels().empty() && !(FServices.Confirm && FServices.Confirm(kRegenerateText))) return false;

    // The settings, the old panels' removal and the new panels are stored
    // together: a store that fails leaves the wall and its panels as they
    // were.
    bool ok = true;
    InOneStore([&] {
        FWall.SetMinEmbedCourses(minEmbed);
        FWall.SetPercentEmbedCourses(percent);
        // Base stepping and coping are set only for unit type 0.
        if (block) FWall.SetBaseStepCourses(*baseStep);
        FWall.SetVerticalBaseAdjust(v);
        if (block) FWall.SetCopingInHeight(input.Coping);
        StoreWallEdit(FWall);
        ok = FPanelizer->Panelize(FWall);
        FWall.SavePanels();
    });
    // kAdjustedText is posted even when Panelize then failed, and before the panelizer's error.
    if (raised) Post(kAdjustedText);
    if (!ok) Post(FPanelizer->ErrorMsg());
    return true;
}

void TPanelsController::Split(const std::vector<bool>& selected, TWallPanel* current) {
    // A current panel is required even though the targets come from selected.
    if (!FPanelizer || !current) return;
    // Collected first: each split inserts a panel after the one it cuts.
    std::vector<TWallPanel*> targets;
    // Pointers are taken before any split, because each split inserts a panel and shifts the
    // indices.
    for (std::size_t i = 0; i < FWall.WallPanels().size(); ++i)
        if (IsSelected(selected, i)) targets.push_back(FWall.WallPanels()[i]);
    bool ok = true;
    InOneStore([&] {
        // The loop goes from last to first so that an inserted panel never lands among targets
        // still to be cut. Because the call comes before the &&, every target is split even after
        // a failure.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) ok = FPanelizer->Split(FWall, *it) && ok;
        FWall.SavePanels();
    });
    if (!ok) Post(FPanelizer->ErrorMsg());
}

void TPanelsController::Merge(const std::vector<bool>& selected, TWallPanel* current) {
    if (!FPanelizer) return;
    // Merge takes one panel: with two or more selected it posts kMergeSingleText, otherwise
    // current is joined with the panel after it.
    if (SelectedCount(selected) >= 2) {
        Post(kMergeSingleText);
        return;
    }
    // Without a current panel the service beeps instead of posting.
    if (!current) {
        if (FServices.Beep) FServices.Beep();
        return;
    }
    auto& panels = FWall.WallPanels();
    std::size_t i = 0;
    while (i < panels.size() && panels[i] != current) ++i;
    bool ok = true;
    InOneStore([&] {
        // When current is last or not found, nothing merges, but the panels are still saved and ok
        // stays true.
        if (i + 1 < panels.size()) ok = FPanelizer->Merge(FWall, current, panels[i + 1]);
        FWall.SavePanels();
    });
    if (!ok) Post(FPanelizer->ErrorMsg());
}

void TPanelsController::EdgeCommand(const std::vector<bool>& selected, TWallPanel* current, bool top, VertAdjust dir) {
    if (!FPanelizer || !current) return;
    bool ok = true;
    // Every selected panel's courses, or none of them.
    InOneStore([&] {
        for (std::size_t i = 0; i < FWall.WallPanels().size(); ++i) {
            if (!IsSelected(selected, i)) continue;
            TWallPanel* pnl = FWall.WallPanels()[i];
            const double bottom = pnl->Bottom();
            // The bottom and course count taken before the adjustment show whether the panel
            // changed shape.
            const int total = pnl->TotalCourses();
            const bool r = top ? FPanelizer->AdjustTop(FWall, pnl, dir) : FPanelizer->AdjustBottom(FWall, pnl, dir);
            // Because r is computed first, every selected panel is adjusted even after one fails.
            ok = ok && r;
            // A panel with a moved bottom or a changed course count goes through ClearStaleResults
            // instead of a plain Save.
            if (pnl->Bottom() != bottom || pnl->TotalCourses() != total)
                ClearStaleResults(*pnl);
            else
                pnl->Save();
            // The courses are reloaded after each panel so that its in-memory list follows the
            // adjustment.
            TCourse::LoadList(pnl, pnl->Courses());
        }
    });
    if (!ok) Post(FPanelizer->ErrorMsg());
}

void TPanelsController::AdjustTop(const std::vector<bool>& selected, TWallPanel* current, VertAdjust dir) {
    EdgeCommand(selected, current, true, dir);
}

void TPanelsController::AdjustBottom(const std::vector<bool>& selected, TWallPanel* current, VertAdjust dir) {
    EdgeCommand(selected, current, false, dir);
}

void TPanelsController::SideCommand(const std::vector<bool>& selected, TWallPanel* current, bool left, HorzAdjust dir) {
    if (!FPanelizer) return;
    // Side moves take one panel, so with two or more selected the left or right message is posted.
    if (SelectedCount(selected) >= 2) {
        Post(left ? kLeftSingleText : kRightSingleText);
        return;
    }
    // The move acts on current, not on the selection, so it goes ahead with one panel or none
    // selected.
    if (!current) return;
    bool ok = true;
    InOneStore([&] {
        ok = left ? FPanelizer->AdjustLeftSide(FWall, current, dir) : FPanelizer->AdjustRightSide(FWall, current, dir);
        FWall.SavePanels();
    });
    if (!ok) Post(FPanelizer->ErrorMsg());
}

void TPanelsController::AdjustLeft(const std::vector<bool>& selected, TWallPanel* current, HorzAdjust dir) {
    SideCommand(selected, current, true, dir);
}

void TPanelsController::AdjustRight(const std::vector<bool>& selected, TWallPanel* current, HorzAdjust dir) {
    SideCommand(selected, current, false, dir);
}

bool TPanelsController::Apply(const std::vector<bool>& selected, TWallPanel* current, const std::string& minText,
                              const std::string& pcText) {
    if (!FPanelizer || !current) return false;
    // Both texts must parse and be in range before any panel changes, and the first failure posts
    // its text and returns false.
    const std::optional<double> mincourses = ParseDisplayNumber(minText);
    if (!mincourses) {
        Post(InvalidNumberText("Min. Embed"));
        return false;
    }
    const std::optional<double> pccourses = ParseDisplayNumber(pcText);
    if (!pccourses) {
        Post(InvalidNumberText("Min Embed %"));
        return false;
    }
    for (const auto& [key, value] :
         {std::pair{"panels.minembed", *mincourses}, std::pair{"panels.percentembed", *pccourses}})
        if (auto refusal = InputRefusal(key, value)) {
            Post(*refusal);
            return false;
        }
    bool ok = true;
    InOneStore([&] {
        for (std::size_t i = 0; i < FWall.WallPanels().size(); ++i) {
            TWallPanel* pnl = FWall.WallPanels()[i];
            if (IsSelected(selected, i)) {
                const double bottom = pnl->Bottom();
                const int total = pnl->TotalCourses();
                const double minEmbed = pnl->MinEmbedCourses();
                const double pcEmbed = pnl->PercentEmbedCourses();
                // A refused panel sets ok to false, but the loop goes on with the remaining
                // panels.
                if (!FPanelizer->SetEmbeddedCourses(FWall, pnl, *mincourses, *pccourses)) ok = false;
                // A selected panel whose bottom, course count or either embed value changed goes
                // through ClearStaleResults and skips Save. Unchanged selected panels and every
                // unselected panel are saved.
                if (pnl->Bottom() != bottom || pnl->TotalCourses() != total || pnl->MinEmbedCourses() != minEmbed ||
                    pnl->PercentEmbedCourses() != pcEmbed) {
                    ClearStaleResults(*pnl);
                    continue;
                }
            }
            pnl->Save();
        }
    });
    // One general violation text is posted here, not the panelizer's own message.
    if (!ok) Post(kApplyViolationText);
    // True after any attempt, even when some panels refused the values.
    return true;
}

void TPanelsController::SetCopingInHeight(bool value) {
    // The same value stores nothing; otherwise the wall edit is stored at once.
    if (FWall.CopingInHeight() == value) return;
    FWall.SetCopingInHeight(value);
    StoreWallEdit(FWall);
}

} // namespace kelto::ui
