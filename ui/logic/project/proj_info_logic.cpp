/*
 * Converts between the project page's field texts and the project's values, and carries out the
 * page's commands: activating a revision, changing the standard, the client and name exit
 * handlers, and the revision-delete and folder checks. Changes that must be stored together go
 * through StoreOrReload, which is handed both the work and a reread that uses state captured
 * beforehand. WriteProjInfo stores only when HoldsChanges finds something unwritten. Work over all
 * panels first reads a wall's panels from the database when none are in memory.
 */
#include "ui/logic/project/proj_info_logic.h"

#include "ui/logic/wall_pages/stale_results.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "domain/catalogue/input_ranges.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "ui/logic/project/project_names.h"

namespace kelto::ui {

// Strips the six ASCII blanks at both ends with a fixed test, so the result does not depend on the
// locale; an all-blank text gives an empty string.
std::string TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

int ProjectNumberOf(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    const char* first = trimmed.data();
    // A leading plus is skipped because from_chars does not accept one; "+12" gives 12.
    if (!trimmed.empty() && trimmed.front() == '+') ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, trimmed.data() + trimmed.size(), value);
    // A text that is empty, out of int range, or has characters after the digits gives 0, so "12a"
    // and a blank both store 0.
    if (ec != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return 0;
    return value;
}

std::optional<std::string> ProjectNumberRefusal(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    const char* first = trimmed.data();
    if (!trimmed.empty() && trimmed.front() == '+') ++first;
    long long value = 0;
    const auto [end, ec] = std::from_chars(first, trimmed.data() + trimmed.size(), value);
    const bool whole = !trimmed.empty() && ec == std::errc() && end == trimmed.data() + trimmed.size();
    // It parses into long long so that a value too large for int still reaches the range check as
    // a number; a text that is not whole is passed as NaN instead.
    return InputRefusal("project.number", whole ? static_cast<double>(value) : std::nan(""));
}

TProjInfoFields ReadProjInfo(const TProject& project, const TRevision* selected) {
    TProjInfoFields f;
    f.Client = project.Client();
    f.Name = project.Name();
    f.Site = project.Site();
    f.Designer = project.Designer();
    f.Number = std::to_string(project.Number());
    f.Imperial = project.Imperial();
    f.Comments = project.Comments();
    f.Folder = project.Folder();
    if (selected) f.RevisionNote = selected->Note();
    return f;
}

namespace {

// An object counts as unwritten when it is modified, marked deleted or not yet in the database.
bool Unstored(const TLmDomain& obj) { return obj.Modified() || obj.Deleted() || !obj.InDB(); }

// Whether the project's store would write anything: its row, a revision's,
// or a wall's with what the wall stores with it. With nothing to write it
// asks nothing of the database, so nothing waits for another program.
bool HoldsChanges(TProject& project) {
    if (Unstored(project)) return true;
    for (const auto& rev : project.Revisions()) {
        if (Unstored(*rev)) return true;
        int sequence = 1;
        for (const auto& wall : rev->Walls()) {
            if (Unstored(*wall)) return true;
            // A wall whose stored sequence differs from its 1-based place in the revision also
            // counts as a change; the third wall must hold 3.
            if (wall->Sequence() != sequence++) return true;
            if (const TWallSRWUnit* unit = wall->WallSRWUnit()) {
                // A unit whose OID differs from the reference the wall holds also counts as a
                // change.
                if (Unstored(*unit) || unit->OID() != wall->WallSRWUnitRef()) return true;
                for (const auto& type : unit->WallSRWPanels())
                    if (Unstored(*type)) return true;
            }
            for (const auto& criteria : wall->WallCriterias())
                if (Unstored(*criteria)) return true;
            for (const auto& soil : wall->WallSoils())
                if (Unstored(*soil)) return true;
        }
    }
    return false;
}

} // namespace

void WriteProjInfo(TProject& project, const TProjInfoFields& f, TRevision* selected) {
    project.SetClient(f.Client);
    project.SetName(f.Name);
    // A number field that is not a whole number is stored as 0.
    project.SetNumber(ProjectNumberOf(f.Number));
    project.SetSite(f.Site);
    project.SetDesigner(f.Designer);
    project.SetComments(f.Comments);
    project.SetImperial(f.Imperial);
    project.SetFolder(TrimBlanks(f.Folder));
    // The display units follow the project's flag at once, before anything is stored.
    ImperialUnits = project.Imperial();
    if (selected) selected->SetNote(f.RevisionNote);
    // Skipping Save when nothing changed means the database is not asked for anything.
    if (HoldsChanges(project)) project.Save();
}

void ActivateRevision(TProject& project, TRevision& revision) {
    // The active revision is taken before the change so the reread given to StoreOrReload can
    // start from it.
    TRevision* const before = project.ActiveRevision();
    StoreOrReload(
        *IOMgr,
        [&] {
            project.SetActiveRevision(&revision);
            project.Save();
        },
        [&] { project.RereadActiveRevision(before); });
}

std::string StandardItemText(const TStandard& standard) { return standard.Code() + " - " + standard.Description(); }

namespace {

// The panels of the active revision, each wall's read first where none are
// in memory.
std::vector<TWallPanel*> ActivePanels(TProject& project) {
    std::vector<TWallPanel*> panels;
    if (TRevision* rev = project.ActiveRevision())
        for (const auto& wall : rev->Walls()) {
            // A wall that truly has no panels is read again on each call, since an empty list
            // cannot be told from an unread one.
            if (wall->WallPanels().empty()) wall->LoadPanels();
            for (const auto& panel : wall->WallPanels()) panels.push_back(panel.get());
        }
    return panels;
}

} // namespace

int UncountedDeadLoads(TProject& project, const TStandard& standard) {
    // When the standard counts dead loads the answer is 0 without reading any panels.
    if (CountsDeadLoad(standard.Code())) return 0;
    int count = 0;
    for (const TWallPanel* panel : ActivePanels(project))
        if (panel->DeadLoad() != 0) ++count;
    return count;
}

// One panel gives "1 panel of this project carries ... its dead load"; three give "3 panels of
// this project carry ... their dead loads".
std::string UncountedDeadLoadQuestion(int panels, const TProject& project, const TStandard& standard) {
    const std::string carry =
        panels == 1 ? "1 panel of this project carries" : std::to_string(panels) + " panels of this project carry";
    // A project without a standard has no code to name, so the No clause says the methodology
    // stays as it is.
    const std::string kept =
        project.Standard() ? "No keeps " + project.Standard()->Code() : "No keeps the methodology as it is";
    return carry + " a dead load, which the " + standard.Code() + " checks do not count.\r\n\r\nYes clears " +
           (panels == 1 ? "its dead load" : "their dead loads") + " and changes the methodology to " + standard.Code() +
           "; " + kept + ".";
}

void ChangeProjectStandard(TProject& project, TStandard& standard, bool clearDeadLoads) {
    // The panels go back to pending with the project that names the new
    // standard, or neither changes; so do the dead loads the new standard
    // does not count, when the user chose to clear them.
    TStandard* const before = project.Standard();
    StoreOrReload(
        *IOMgr,
        [&] {
            // Clearing happens inside the stored work so the cleared loads go in the same store as
            // the standard change.
            if (clearDeadLoads)
                for (TWallPanel* panel : ActivePanels(project))
                    if (panel->DeadLoad() != 0) {
                        panel->SetDeadLoad(0);
                        panel->SetDeadOffset(0);
                    }
            // Stores every panel of the active revision, the loads cleared
            // above with them.
            project.ClearAnalysis();
            project.SetStandard(&standard);
            project.Save();
        },
        [&] { project.RereadStandard(before); });
    // Loading the standard and reconciling criteria come after the store, so they see whichever
    // standard the project holds once the store has finished.
    standard.Load();
    if (TRevision* rev = project.ActiveRevision())
        for (const auto& wall : rev->Walls()) wall->LoadCriteria();
}

void ClientExit(TProject& project, std::string_view text) { project.SetClient(TrimBlanks(text)); }

std::string NameExit(TProject& project, std::string_view text) {
    project.SetName(TrimBlanks(text));
    // The default folder is only proposed once both client and name are set and no folder has been
    // chosen.
    if (!project.Client().empty() && !project.Name().empty() && project.Folder().empty()) {
        const std::string folder = project.DefaultFolderPath();
        if (!folder.empty()) {
            std::error_code ec;
            // The error_code overload keeps a failed creation from throwing; success is judged by
            // FolderExists afterwards.
            std::filesystem::create_directories(folder, ec);
            if (FolderExists(folder)) project.SetFolder(folder);
        }
    }
    return project.Folder();
}

std::optional<std::string> RevisionDeleteRefusal(const TProject& project, const TRevision* selected) {
    // This check comes before the selection check, so a project with one revision gets its text
    // even when nothing is selected.
    if (project.Revisions().size() <= 1) return std::string(kOnlyRevision);
    if (!selected) return std::string();
    if (selected == project.ActiveRevision()) return std::string(kActiveRevision);
    return std::nullopt;
}

bool PrepareFolderToOpen(const std::string& folder) {
    if (FolderExists(folder)) return true;
    // An empty text is not created; create_directory makes only the last level, so a missing
    // parent gives false.
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
    return FolderExists(folder);
}

} // namespace kelto::ui
