/*
 * Carries out the loadings page's edits on one wall's panels. Each edit checks its value first and
 * refuses through the Refuse service with nothing changed. It then changes the marked or shown
 * panels inside InOneCommit, which runs the change under StoreOrReload and clears the results of
 * each changed panel. The abutment edits share CheckAbutmentFrom, which returns what the page's
 * fields must show afterwards.
 */
#include "ui/logic/loadings/loadings_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "domain/catalogue/input_ranges.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// The code of the wall's standard; empty before its project has one.
std::string StandardOf(const TWall& wall) {
    const TProject* project = wall.Project();
    return project && project->Standard() ? project->Standard()->Code() : std::string();
}

} // namespace

double Round4(double v) {
    const double r = std::round(std::fabs(v) * 10000.0) / 10000.0;
    return v < 0 ? -r : r;
}

TLoadingsController::TLoadingsController(TWall& wall, TLoadingsServices services)
    : FWall(wall), FServices(std::move(services)) {}

// Matches by pointer, so null or a panel of another wall gives -1.
int TLoadingsController::IndexOf(const TWallPanel* panel) const {
    const auto& panels = FWall.WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i] == panel) return static_cast<int>(i);
    return -1;
}

template <class F>
void TLoadingsController::InOneCommit(F&& f) {
    // One edit of many panels is one transaction: a disk sync per panel made
    // an edit on a long wall take seconds.
    try {
        StoreOrReload(*IOMgr, f, FWall);
    } catch (...) {
        // Told once, when the outermost edit has read back what is stored.
        if (FServices.Reloaded && !TTransaction::Open(*IOMgr)) FServices.Reloaded();
        // Rethrown so an enclosing InOneCommit unwinds too and the caller still sees the failure.
        throw;
    }
}

template <class F>
void TLoadingsController::ForSelected(const std::vector<bool>& selected, F&& f) {
    InOneCommit([&] {
        const auto& panels = FWall.WallPanels();
        // Marks beyond the panels, or panels beyond the marks, are left out; each marked panel has
        // its results cleared even when f changed nothing.
        for (std::size_t i = 0; i < panels.size() && i < selected.size(); ++i) {
            if (!selected[i]) continue;
            TWallPanel* p = panels[i];
            f(*p);
            ClearStaleResults(*p);
        }
    });
}

bool TLoadingsController::SetSlope(const std::vector<bool>& selected, TWallPanel* current, double s) {
    if (!current) return false;
    if (auto refusal = InputRefusal("slope.angle", s)) {
        FServices.Refuse(*refusal);
        return false;
    }
    ForSelected(selected, [s](TWallPanel& p) {
        p.SetUpperSlopeAngle(s);
        // A zero slope also takes the crest offset back to zero.
        if (s == 0) p.SetUpperSlopeCrest(0);
    });
    return true;
}

bool TLoadingsController::SetCrestOffset(const std::vector<bool>& selected, TWallPanel* current, double c,
                                         bool aashto) {
    if (!current) return false;
    if (auto refusal = InputRefusal("slope.crest", c)) {
        FServices.Refuse(*refusal);
        return false;
    }
    // The crest goes on the shown panel first, then on the marked ones, inside one InOneCommit
    // that the nested ForSelected runs in.
    InOneCommit([&] {
        current->SetUpperSlopeCrest(c);
        ForSelected(selected, [c, aashto](TWallPanel& p) {
            p.SetUpperSlopeCrest(c);
            if (aashto) p.SetLiveOffset(c);
            // An offset that is set is pushed out to at least the crest; zero stays zero. With c
            // 2, a live offset of 1.5 becomes 2 and one of 3 stays 3. Under AASHTO the live offset
            // is set to c first.
            if (p.LiveOffset() > 0) p.SetLiveOffset(std::max(c, p.LiveOffset()));
            if (p.DeadOffset() > 0) p.SetDeadOffset(std::max(c, p.DeadOffset()));
        });
        // The shown panel takes the crest even when it is not among the
        // marks: its results must go with the old value.
        if (current->Modified()) ClearStaleResults(*current);
    });
    return true;
}

bool TLoadingsController::SetLiveLoad(const std::vector<bool>& selected, double load) {
    // The value returned by TypedValue is the one both checked and stored.
    load = TypedValue("load.live", load);
    if (auto refusal = InputRefusal("load.live", load)) {
        FServices.Refuse(*refusal);
        return false;
    }
    ForSelected(selected, [load](TWallPanel& p) { p.SetLiveLoad(load); });
    return true;
}

bool TLoadingsController::SetDeadLoad(const std::vector<bool>& selected, double load) {
    load = TypedValue("load.dead", load);
    // Whether a dead load is refused depends on the code of the project's standard, which is empty
    // when the project has none.
    if (auto refusal = DeadLoadRefusal(StandardOf(FWall), load)) {
        FServices.Refuse(*refusal);
        return false;
    }
    ForSelected(selected, [load](TWallPanel& p) {
        p.SetDeadLoad(load);
        // A dead load not above zero, NaN included, takes its offset back to zero.
        if (!(p.DeadLoad() > 0)) p.SetDeadOffset(0);
    });
    return true;
}

bool TLoadingsController::SetLiveOffset(const std::vector<bool>& selected, TWallPanel* current, double v) {
    if (!current) return false;
    if (auto refusal = InputRefusal("load.liveoffset", v)) {
        FServices.Refuse(*refusal);
        return false;
    }
    // Zero means no offset and passes. Only the shown panel's crest is checked, with both sides
    // rounded: a crest of 1.50004 and an offset of 1.5 both read 1.5 and pass.
    if (v > 0 && Round4(current->UpperSlopeCrest()) > Round4(v)) {
        FServices.Refuse(kLiveOffsetText);
        return false;
    }
    ForSelected(selected, [v](TWallPanel& p) { p.SetLiveOffset(v); });
    return true;
}

bool TLoadingsController::SetDeadOffset(const std::vector<bool>& selected, TWallPanel* current, double v) {
    if (!current) return false;
    if (auto refusal = InputRefusal("load.deadoffset", v)) {
        FServices.Refuse(*refusal);
        return false;
    }
    // Here only the crest is rounded: with a crest of 1.50004, 1.5 passes and 1.49999 is refused.
    if (v > 0 && v < Round4(current->UpperSlopeCrest())) {
        FServices.Refuse(kDeadOffsetText);
        return false;
    }
    ForSelected(selected, [v](TWallPanel& p) { p.SetDeadOffset(v); });
    return true;
}

bool TLoadingsController::StoreHeq(const std::vector<bool>& selected, bool on, double heq) {
    heq = TypedValue("load.heq", heq);
    if (auto refusal = on ? InputRefusal("load.heq", heq) : std::nullopt) {
        FServices.Refuse(*refusal);
        return false;
    }
    ForSelected(selected, [on, heq](TWallPanel& p) {
        p.SetIncludeHeq(on);
        p.SetHeq(on ? heq : 0);
        // The live load follows the height and overwrites any typed one: heq 0.6 gives 0.6 x 19.67
        // = 11.802. Off clears both.
        p.SetLiveLoad(on ? heq * kHeqLoadFactor : 0);
    });
    return true;
}

bool TLoadingsController::HeqCriterion(double& value) const {
    const auto c = FWall.FindFactor("HEQ");
    // value is left as it was when there is no such criterion.
    if (!c) return false;
    value = c->TestValue();
    return true;
}

void TLoadingsController::SetImpact(const std::vector<bool>& selected, bool on) {
    InOneCommit([&] {
        const auto& panels = FWall.WallPanels();
        for (std::size_t i = 0; i < panels.size() && i < selected.size(); ++i) {
            TWallPanel* p = panels[i];
            // Only panels whose flag really changes are touched, so the others keep their results.
            if (!selected[i] || p->IncludeBarrierImpact() == on) continue;
            p->SetIncludeBarrierImpact(on);
            ClearStaleResults(*p);
        }
    });
}

void TLoadingsController::CopyCrestOffsets(const std::vector<bool>& selected) {
    InOneCommit([&] {
        const auto& panels = FWall.WallPanels();
        for (std::size_t i = 0; i < panels.size() && i < selected.size(); ++i) {
            TWallPanel* p = panels[i];
            // A live offset already equal to the crest is skipped, so that panel keeps its
            // results.
            if (!selected[i] || p->LiveOffset() == p->UpperSlopeCrest()) continue;
            p->SetLiveOffset(p->UpperSlopeCrest());
            ClearStaleResults(*p);
        }
    });
}

TAbutmentValues TLoadingsController::CheckAbutment(TWallPanel* p, TAbutmentValues f) {
    return p ? CheckAbutmentFrom(p, f, p->BSAbutment()) : f;
}

TAbutmentValues TLoadingsController::CheckAbutmentFrom(TWallPanel* p, TAbutmentValues f, bool wasOn) {
    // What the panel held. It is returned whenever a check refuses, so the fields show it again.
    const TAbutmentValues was{p->BSAbutmentWidth(), p->BSAbutmentOffset(), p->BSStripLoad(), p->BSHorzShear()};
    // An abutment on a slope with no crest offset is switched off with a box. The run goes on, so
    // the off branch below zeroes the fields.
    if (p->UpperSlopeAngle() > 0 && p->UpperSlopeCrest() == 0 && p->BSAbutment()) {
        p->SetBSAbutment(false);
        FServices.Refuse(kAbutSlopeText);
    }
    std::optional<std::string> loadRefusal;
    if (p->BSAbutment()) {
        loadRefusal = InputRefusal("abutment.stripload", f.StripLoad);
        if (!loadRefusal) loadRefusal = InputRefusal("abutment.horzshear", f.HorzShear);
    }
    // Loads are checked only while the abutment is on. A refusal puts the flag back to what it was
    // before the edit, undoing SetAbutment's switch, and leaves the panel's values alone.
    if (loadRefusal) {
        FServices.Refuse(*loadRefusal);
        p->SetBSAbutment(wasOn);
        return was;
    }
    // A width or offset is measured back from the face, whatever the other
    // one is: below 0 it would put the strip load in front of the wall.
    if (p->BSAbutment()) {
        // A width is judged where it is typed: the abutment switched on over
        // a width of 0 still on screen is taken, and the analyses refuse the
        // panel until a width is entered.
        std::optional<std::string> refusal =
            f.Width != was.Width ? InputRefusal("abutment.width", f.Width) : std::nullopt;
        if (!refusal) refusal = InputRefusal("abutment.offset", f.Offset);
        if (refusal) {
            FServices.Refuse(*refusal);
            p->SetBSAbutment(wasOn);
            return was;
        }
    }
    if (p->BSAbutment()) {
        // The offset must clear half the pad width plus the crest. A width of 2 and a crest of 1.5
        // give 2.5, so an offset of 2 is raised to 2.5 with a box and stored, not refused. A width
        // of 0 skips this.
        const double least = f.Width / 2 + p->UpperSlopeCrest();
        if (f.Width > 0 && f.Offset < least) {
            FServices.Refuse(kAbutOffsetText);
            f.Offset = least;
        }
    } else {
        // With the abutment off, all four values go to zero.
        f = TAbutmentValues{};
    }
    p->SetBSAbutmentWidth(f.Width);
    p->SetBSAbutmentOffset(f.Offset);
    p->SetBSStripLoad(f.StripLoad);
    p->SetBSHorzShear(f.HorzShear);
    // Results are cleared only when the flag or a value differs from what the panel held, so
    // leaving a field unchanged clears nothing.
    if (wasOn != p->BSAbutment() || was.Width != f.Width || was.Offset != f.Offset || was.StripLoad != f.StripLoad ||
        was.HorzShear != f.HorzShear) {
        InOneCommit([p] { ClearStaleResults(*p); });
    }
    return f;
}

TAbutmentValues TLoadingsController::SetAbutment(TWallPanel* p, bool on, TAbutmentValues f) {
    if (!p) return f;
    // The flag before the click, which a refused check puts back.
    const bool was = p->BSAbutment();
    p->SetBSAbutment(on);
    return CheckAbutmentFrom(p, f, was);
}

TAbutmentValues TLoadingsController::SetAbutmentWidth(TWallPanel* p, TAbutmentValues f) {
    if (!p) return f;
    const double least = f.Width / 2 + p->UpperSlopeCrest();
    // Judged against the panel's stored offset, not the field's: a width of 3 with a crest of 0
    // gives 1.5, so a stored offset of 1 sends 1.5 to the check.
    if (p->BSAbutmentOffset() < least) f.Offset = least;
    return CheckAbutment(p, f);
}

void TLoadingsController::CopyLoads(const TWallPanel* from, TWallPanel* to) {
    if (!from || !to) return;
    // With station crest input, the target keeps its own slope and crest.
    if (!FWall.UseStationCrestInput()) {
        to->SetUpperSlopeAngle(from->UpperSlopeAngle());
        to->SetUpperSlopeCrest(from->UpperSlopeCrest());
    }
    to->SetLiveLoad(from->LiveLoad());
    const double crest = to->UpperSlopeCrest();
    // A set live offset inside the target's crest is raised to that crest: 1.0 copied onto a panel
    // with a crest of 1.2 becomes 1.2. The dead offset is copied as it is, and abutment values are
    // not copied.
    to->SetLiveOffset(from->LiveOffset() > 0 && from->LiveOffset() < crest ? crest : from->LiveOffset());
    to->SetDeadLoad(from->DeadLoad());
    to->SetDeadOffset(from->DeadOffset());
    to->SetIncludeHeq(from->IncludeHeq());
    to->SetHeq(from->Heq());
    to->SetIncludeBarrierImpact(from->IncludeBarrierImpact());
    InOneCommit([to] { ClearStaleResults(*to); });
}

void TLoadingsController::CopyFromSide(TWallPanel* current, bool left) {
    const int i = IndexOf(current);
    if (i < 0) return;
    const int j = left ? i - 1 : i + 1;
    // With no neighbour on that side, as left of the first panel, nothing happens.
    if (j < 0 || j >= static_cast<int>(FWall.WallPanels().size())) return;
    CopyLoads(FWall.WallPanels()[j], current);
}

void TLoadingsController::CopyToSide(TWallPanel* current, bool left) {
    const int i = IndexOf(current);
    if (i < 0) return;
    const int j = left ? i - 1 : i + 1;
    if (j < 0 || j >= static_cast<int>(FWall.WallPanels().size())) return;
    CopyLoads(current, FWall.WallPanels()[j]);
}

void TLoadingsController::Extend(TWallPanel* current, bool left) {
    const int i = IndexOf(current);
    if (i < 0) return;
    const auto& panels = FWall.WallPanels();
    InOneCommit([&] {
        if (left) {
            for (int j = 0; j < i; ++j) CopyLoads(current, panels[j]);
        } else {
            for (int j = i + 1; j < static_cast<int>(panels.size()); ++j) CopyLoads(current, panels[j]);
        }
    });
    if (FServices.Done) FServices.Done();
}

void TLoadingsController::Paste(const std::vector<bool>& selected, const TWallPanel* copied) {
    // The copied panel must still belong to this wall, and it is never pasted onto itself even
    // when marked.
    if (!copied || IndexOf(copied) < 0) return;
    if (!FServices.Confirm(kPasteQuestionText)) return;
    const auto& panels = FWall.WallPanels();
    InOneCommit([&] {
        for (std::size_t i = 0; i < panels.size() && i < selected.size(); ++i)
            if (selected[i] && panels[i] != copied) CopyLoads(copied, panels[i]);
    });
    if (FServices.Done) FServices.Done();
}

void TLoadingsController::ClearPanel(TWallPanel* p) {
    if (!p) return;
    // Slope and crest are kept under station crest input; the abutment values are not cleared.
    if (!FWall.UseStationCrestInput()) {
        p->SetUpperSlopeAngle(0);
        p->SetUpperSlopeCrest(0);
    }
    p->SetDeadLoad(0);
    p->SetDeadOffset(0);
    p->SetLiveLoad(0);
    p->SetLiveOffset(0);
    p->SetIncludeHeq(false);
    p->SetHeq(0);
    p->SetIncludeBarrierImpact(false);
    InOneCommit([p] { ClearStaleResults(*p); });
}

void TLoadingsController::Clear(const std::vector<bool>& selected, const TWallPanel* copied) {
    const auto& panels = FWall.WallPanels();
    InOneCommit([&] {
        for (std::size_t i = 0; i < panels.size() && i < selected.size(); ++i)
            if (selected[i] && panels[i] != copied) ClearPanel(panels[i]);
    });
    if (FServices.Done) FServices.Done();
}

} // namespace kelto::ui
