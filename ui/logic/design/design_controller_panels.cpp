// The design page's commands on whole panels: copying designs between
// panels, block, panel and course edits through the panelizer, and grid
// groups.

#include "ui/logic/design/design_controller.h"

#include <algorithm>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/course.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"
#include "ui/logic/design/grid_group_report.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

// Only the panel's stale analysis results are cleared; the transaction around the edit does the
// storing.
void StoreChanged(TWallPanel& panel) { ClearStaleResults(panel); }

} // namespace

// An empty refusal means the panelizer copies. FPanelizer is used without a check, so callers test
// it first through short-circuit order.
bool TDesignController::CopyRefused() const {
    const std::string refusal = FPanelizer->CopyRefusal();
    if (refusal.empty()) return false;
    Message(TMsgKind::Information, refusal, TBeep::Information);
    return true;
}

// Copies the left or right neighbour's design onto the current panel. The user is asked only when
// the current panel already has layers.
void TDesignController::CopyFrom(bool left) {
    Changes(kLayersChange);
    if (!FPanelizer || !FPanel || CopyRefused()) return;
    if (!FPanel->Layers().empty() && !Confirm(kReplaceDesignText)) return;
    const int i = PanelPosition(FPanel);
    const int n = static_cast<int>(FWall.WallPanels().size());
    const int j = left ? i - 1 : i + 1;
    if (j < 0 || j >= n) return;
    // Auto groups are cleared inside the same transaction as the copy, so the group change and the
    // new layers are stored together or not at all.
    StoreEdit([&] {
        ClearGroupsIfAuto();
        FPanelizer->CopyPanel(FWall, FWall.WallPanels()[j], FPanel);
        StoreChanged(*FPanel);
    });
    Beep(TBeep::Information);
    RunView(FView.PanelChanged);
}

// Copies the current panel to every panel on one side up to the wall's end; for example, with 5
// panels and the current one at index 2, going left fills indexes 1 and 0. The user is asked when
// any other panel, on either side, has layers.
void TDesignController::Extend(bool left) {
    Changes(kLayersChange);
    if (!FPanelizer || CopyRefused()) return;
    const bool others = std::any_of(FWall.WallPanels().begin(), FWall.WallPanels().end(),
                                    [this](const auto& p) { return p.get() != FPanel && !p->Layers().empty(); });
    if (others && !Confirm(kExtendText)) return;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        if (!FPanel) return;
        const int i = PanelPosition(FPanel);
        const int n = static_cast<int>(FWall.WallPanels().size());
        for (int j = left ? i - 1 : i + 1; j >= 0 && j < n; j += left ? -1 : 1) {
            TWallPanel* p = FWall.WallPanels()[j];
            FPanelizer->CopyPanel(FWall, FPanel, p);
            StoreChanged(*p);
        }
        StoreChanged(*FPanel);
    });
    // With no current panel, the edit above only cleared auto groups, and no beep or refresh
    // follows.
    if (!FPanel) return;
    Beep(TBeep::Information);
    RunView(FView.PanelChanged);
}

// Unlike CopyFrom and Extend, no confirmation is asked; Alt+Left and Alt+Right use this return
// value to decide whether to move on.
bool TDesignController::CopyTo(bool left) {
    Changes(kLayersChange);
    if (!FPanelizer || !FPanel || CopyRefused()) return false;
    const int j = PanelPosition(FPanel) + (left ? -1 : 1);
    if (j < 0 || j >= static_cast<int>(FWall.WallPanels().size())) return false;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        TWallPanel* p = FWall.WallPanels()[j];
        FPanelizer->CopyPanel(FWall, FPanel, p);
        StoreChanged(*p);
        StoreChanged(*FPanel);
    });
    RunView(FView.PanelChanged);
    return true;
}

// Only the pointer is kept; Paste copies from this panel as it stands at paste time.
void TDesignController::Copy() { FCopyPanel = FPanel; }

// From the cross-section menu, the copied design goes onto the current panel only, without asking.
// From any other origin, it goes onto every marked panel except the copied one, and the user is
// asked when the copied panel has layers.
void TDesignController::Paste(TDesignSender sender) {
    Changes(kLayersChange);
    DropStale();
    if (!FPanelizer || CopyRefused()) return;
    if (sender == TDesignSender::CrossMenu) {
        if (!FPanel) return;
        StoreEdit([&] {
            ClearGroupsIfAuto();
            if (FCopyPanel) FPanelizer->CopyPanel(FWall, FCopyPanel, FPanel);
            StoreChanged(*FPanel);
        });
        RunView(FView.PanelChanged);
        return;
    }
    if (!FCopyPanel) return;
    if (!FCopyPanel->Layers().empty() && !Confirm(kPasteText)) return;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        for (TWallPanel* p : SelectedPanels()) {
            if (p == FCopyPanel) continue;
            FPanelizer->CopyPanel(FWall, FCopyPanel, p);
            StoreChanged(*p);
        }
        // The current panel's results are cleared too, even when it is not among the marked
        // panels.
        if (FPanel) StoreChanged(*FPanel);
    });
    Beep(TBeep::Information);
    RunView(FView.PanelChanged);
}

// Runs the block edit on every marked panel and counts the panelizer's refusals. After the
// transaction, one box shows the panelizer's last error message, however many panels were refused.
void TDesignController::Block(TBlockEdit edit) {
    Changes(kCoursesChange);
    if (!FPanelizer || !FPanel) return;
    int refused = 0;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        for (TWallPanel* p : SelectedPanels()) {
            const double bottom = p->Bottom();
            const int total = p->TotalCourses();
            bool ok = true;
            switch (edit) {
            case TBlockEdit::AddTop: ok = FPanelizer->AdjustTop(FWall, p, vaUp); break;
            case TBlockEdit::DeleteTop: ok = FPanelizer->AdjustTop(FWall, p, vaDown); break;
            case TBlockEdit::AddBottom: ok = FPanelizer->AdjustBottom(FWall, p, vaDown); break;
            case TBlockEdit::DeleteBottom: ok = FPanelizer->AdjustBottom(FWall, p, vaUp); break;
            }
            if (!ok) ++refused;
            // A panel whose bottom or course count changed has its results cleared; an unchanged
            // panel is saved with its results kept. Either way its course list is reloaded from
            // the panel.
            if (p->Bottom() != bottom || p->TotalCourses() != total)
                StoreChanged(*p);
            else
                p->Save();
            TCourse::LoadList(p, p->Courses());
        }
    });
    if (refused > 0) Message(TMsgKind::Information, FPanelizer->ErrorMsg(), TBeep::Information);
    RunView(FView.SelectPanel);
}

// FPanelListChange is set before the early returns. Marked panels are split from last to first,
// and Split is called before the && so that one failure does not stop the remaining splits.
void TDesignController::SplitPanel() {
    Changes(kPanelsChange);
    FPanelListChange = true;
    if (!FPanelizer || !FPanel) return;
    const std::vector<TWallPanel*> targets = SelectedPanels();
    bool ok = true;
    {
        // The new panels are stored with the ones they came from, or none.
        TTransaction transaction(*IOMgr);
        // The write lock is taken as soon as the transaction begins, before the panelizer changes
        // anything.
        IOMgr->TakeWriteLock();
        ClearGroupsIfAuto();
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) ok = FPanelizer->Split(FWall, *it) && ok;
        FWall.SavePanels();
        transaction.Commit();
    }
    if (!ok) Message(TMsgKind::Information, FPanelizer->ErrorMsg(), TBeep::Information);
    DropStale();
    RunView(FView.DisplayPanels);
}

// Merges the current panel with the panel to its right. Two or more marked panels get a message;
// no current panel gets a beep. For the last panel, no merge happens: auto groups are cleared and
// the panels saved, with no refresh.
void TDesignController::MergePanel() {
    Changes(kPanelsChange);
    FPanelListChange = true;
    if (!FPanelizer) return;
    if (SelectedPanels().size() >= 2) {
        Message(TMsgKind::Information, kMergeOneText, TBeep::Information);
        return;
    }
    if (!FPanel) {
        Beep(TBeep::None);
        return;
    }
    const int i = PanelPosition(FPanel);
    if (i + 1 < static_cast<int>(FWall.WallPanels().size())) {
        bool merged = false;
        {
            // The right panel's removal is stored with the merged panel, or
            // neither is.
            TTransaction transaction(*IOMgr);
            IOMgr->TakeWriteLock();
            ClearGroupsIfAuto();
            merged = FPanelizer->Merge(FWall, FPanel, FWall.WallPanels()[i + 1]);
            DropStale();
            FWall.SavePanels();
            transaction.Commit();
        }
        if (!merged) Message(TMsgKind::Information, FPanelizer->ErrorMsg(), TBeep::None);
        RunView(FView.DisplayPanels);
        return;
    }
    ClearGroupsIfAuto();
    FWall.SavePanels();
}

// The marked course indexes are computed once, from the course count before any command runs, so
// courses added by a split are not visited.
void TDesignController::EachMarkedCourse(const std::function<void(int)>& command) {
    Changes(kCoursesChange);
    if (!FPanelizer || !FPanel) return;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        for (int c : FCourses.Selected(FPanel->TotalCourses())) command(c);
        StoreChanged(*FPanel);
    });
    RunView(FView.Refresh);
    RunView(FView.FillCourses);
}

void TDesignController::ToggleCourseHeight() {
    EachMarkedCourse([this](int c) { FPanelizer->ToggleCourseHeight(FWall, FPanel, c); });
}

void TDesignController::SplitCourse() {
    EachMarkedCourse([this](int c) { FPanelizer->SplitCourse(FWall, FPanel, c); });
}

// More than two marks throw a warning, which Command passes on as it stands. Fewer than two pass
// -1 for each missing course, leaving the rest to the panelizer's MergeCourses.
void TDesignController::MergeCourses() {
    Changes(kCoursesChange);
    if (!FPanelizer || !FPanel) return;
    const std::vector<int> selected = FCourses.Selected(FPanel->TotalCourses());
    if (selected.size() > 2) throw TKeltoWarning(kMergeCoursesText);
    const int first = selected.size() > 0 ? selected[0] : -1;
    const int second = selected.size() > 1 ? selected[1] : -1;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        FPanelizer->MergeCourses(FWall, FPanel, first, second);
        StoreChanged(*FPanel);
    });
    RunView(FView.Refresh);
    RunView(FView.FillCourses);
}

// Recalculated groups are stored on both the wall and its panels.
void TDesignController::AutoGroup() {
    Changes(kGroupsChange);
    if (!Ask(kAutoGroupText)) return;
    FWall.CalcGridGroups();
    FWall.Save();
    FWall.SavePanels();
    RunView(FView.Refresh);
}

void TDesignController::ClearGroups() {
    Changes(kGroupsChange);
    FWall.ClearGridGroups();
    FWall.SavePanels();
    RunView(FView.Refresh);
}

// The wall judges whether the marked panels form a valid group. With no prompt, a cancelled prompt
// or an empty letter, nothing changes; the list is shown again only when the wall reports that the
// group was assigned.
void TDesignController::AssignGroup() {
    Changes(kGroupsChange);
    if (!FWall.IsValidPanelGroup(FPanels.Flags())) {
        Message(TMsgKind::Information, kSelectPanelsText, TBeep::Information);
        return;
    }
    std::string group;
    std::string desc;
    if (!FServices.GroupPrompt || !FServices.GroupPrompt(group, desc) || group.empty()) return;
    if (FWall.AssignPanelGroup(FPanels.Flags(), group, desc)) RunView(FView.DisplayPanels);
}

// Read-only: the report and whether grouping is automatic appear in one box, and nothing is
// stored.
void TDesignController::ViewGroups() {
    std::vector<TGridGroupItem> items;
    FWall.ReportGridGroups(items);
    Message(TMsgKind::Information, TGridGroupReport::Text(items, FWall.AutoGroup()), TBeep::None);
}

} // namespace kelto::ui
