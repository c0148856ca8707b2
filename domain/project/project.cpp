/*
 * Loads, stores and deletes projects together with their revisions, and keeps track of which
 * revision is active. Load runs first, and it stores a new project before LoadRevisions and the
 * standard linking. Save writes the project row, then its revisions, then their walls, all in one
 * transaction. The Reread and ReloadUnstored methods put memory back in line with the database
 * after a store has failed. ClearAnalysis and DefaultFolderPath work on the active revision and on
 * the global data object's project root.
 */
#include "domain/project/project.h"

#include "domain/project/revision.h"
#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/path_names.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/panel_results.h"
#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Number", ioInteger}, {"Name", ioString},   {"Site", ioString},   {"Designer", ioString},  {"Imperial", ioBoolean},
    {"Comments", ioMemo},  {"Client", ioString}, {"Folder", ioString}, {"StandardRef", ioGUID},
};

std::string WithTrailingSlash(const std::string& path) {
    // For example, "/r" becomes "/r/" and "/r/" stays as it is.
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

} // namespace

const TTableDef TBaseProject::TableDef{"TProject", kColumns, &CreateObject<TProject>};

TBaseProject::TBaseProject() : TLmDomain(TableDef) {}
TBaseProject::~TBaseProject() = default;

void TBaseProject::SetStandard(TStandard* v) { AssignReference(FStandard, v, colStandardRef); }

void TProject::LoadList(TObjectList<TProject>& list) {
    // Uses a default condition and orders by Client, then Name.
    IOMgr->Query<TProject>(TSqlCondition(), "\"Client\", \"Name\"", list);
}

void TProject::ReloadUnstored() {
    if (TRevision* revision = ActiveRevision())
        for (const auto& wall : revision->Walls()) wall->ReloadUnstored();
}

void TProject::RereadActiveRevision(TRevision* before) {
    SetActiveRevision(before);
    IOMgr->Reload(*this);
    // A revision that was never stored has no row to read, so it keeps the flag that
    // SetActiveRevision(before) gave it.
    for (const auto& rev : Revisions())
        if (rev->InDB()) IOMgr->Reload(*rev);
    // The first revision that reads back as active becomes the pointer again, and the others are
    // re-marked inactive. If none is active, before stays.
    for (const auto& rev : Revisions())
        if (rev->IsActive()) {
            SetActiveRevision(rev.get());
            break;
        }
}

void TProject::RereadStandard(TStandard* before) {
    SetStandard(before);
    IOMgr->Reload(*this);
    ReloadUnstored();
    if (TRevision* rev = ActiveRevision())
        for (const auto& wall : rev->Walls()) {
            // Criteria are dropped from memory and loaded again, so only those the database still
            // holds come back.
            wall->WallCriterias().clear();
            wall->LoadCriteria();
        }
}

void TProject::Load() {
    // With no OID the project has never been stored. The row alone is written first so that it has
    // an OID for the first revision to reference, and Save then stores the active flag.
    if (OID().empty()) {
        IOMgr->Save(static_cast<TLmDomain&>(*this));
        SetActiveRevision(AddRevision(1));
        Save();
    }
    LoadRevisions();

    auto& standards = SRWGlobalData().Standards();
    // Captured before linking, so the check below can tell whether the link changed anything.
    const bool modified = Modified();
    const std::string storedStandard = StandardRef();
    // With exactly one standard, it is linked even when the row names none or a different one. A
    // match in the loop below then re-links the same standard.
    if (standards.size() == 1) SetStandard(standards[0]);
    for (const auto& standard : standards) {
        if (standard->OID() == StandardRef()) {
            SetStandard(standard.get());
            break;
        }
    }
    // Linking the standard the row already names is no change: marked, an
    // open with nothing changed would store the project at the first leave
    // of a page, and wait for another program that holds the database.
    if (StandardRef() == storedStandard) SetModified(modified);
}

void TProject::LoadRevisions() {
    // An unstored project has no rows to read, so its list is kept as it is.
    if (!OID().empty()) TRevision::LoadList(this, Revisions());
    FActiveRevision = nullptr;
    for (const auto& rev : Revisions()) {
        // The first revision flagged active is taken and the other flags are left untouched. A
        // second active flag would stay set.
        if (rev->IsActive()) {
            FActiveRevision = rev.get();
            return;
        }
    }
    // If none is flagged, a stored revision 1 is made when the list is empty, or else the first
    // revision is marked active in memory.
    if (Revisions().empty())
        SetActiveRevision(AddRevision(1));
    else
        SetActiveRevision(Revisions().First());
}

void TProject::SetActiveRevision(TRevision* value) {
    FActiveRevision = value;
    // A value that is null or not in the list leaves every revision inactive.
    for (const auto& rev : Revisions()) rev->SetIsActive(rev.get() == value);
}

void TProject::Save() {
    if (Deleted()) {
        // A project deleted through its flag leaves nothing under it either.
        if (InDB()) DeleteWithChildren();
        return;
    }
    // The row, its revisions and their walls: all of them or none.
    TTransaction transaction(*IOMgr);
    // The cast writes only the project row, not through TProject::Save.
    IOMgr->Save(static_cast<TLmDomain&>(*this));
    for (const auto& rev : Revisions()) {
        if (rev->Deleted()) {
            if (rev->InDB()) rev->DeleteWithChildren();
            continue;
        }
        if (rev->Modified()) rev->SetModifyDate(Now());
        // Passing the project back through the setter gives ProjectRef the project's OID, which a
        // new project only has after the row write above.
        rev->SetProject(this);
    }
    IOMgr->Save(Revisions());
    for (const auto& rev : Revisions())
        if (!rev->Deleted()) rev->SaveWalls();
    transaction.Commit();
}

void TProject::DeleteWithChildren() { DeleteWithStoredChildren<TRevision>(*this); }

TRevision* TProject::AddRevision(int num) {
    auto rev = std::make_unique<TRevision>(this);
    rev->SetRevision(num);
    rev->SetProject(this);
    // Stored before it joins the list, so a failed save leaves the list unchanged and the
    // unique_ptr frees the revision.
    rev->Save();
    return Revisions().Add(std::move(rev));
}

void TProject::DeleteRevision(TRevision* rev) {
    if (!rev) return;
    if (rev == FActiveRevision) throw TKeltoException("The active revision cannot be deleted");
    if (Revisions().IndexOf(rev) < 0) throw TKeltoException("The revision does not belong to this project");
    // The database delete runs before the list removal, so a failure leaves the revision in
    // memory.
    rev->DeleteWithChildren();
    Revisions().Remove(rev);
}

void TProject::ClearAnalysis() {
    if (!FActiveRevision) return;
    TTransaction transaction(*IOMgr);
    for (const auto& wall : FActiveRevision->Walls()) {
        // Panels are loaded only when the wall's list is empty, so panels already in memory are
        // cleared as they stand.
        if (wall->WallPanels().empty()) wall->LoadPanels();
        // The statuses earned under the old standard go with the results,
        // in the database too: a reopened project must not show them.
        for (const auto& panel : wall->WallPanels()) ClearResultsAndStore(*panel);
        // Removes every stored criteria row of the wall by its WallRef.
        IOMgr->Delete<TWallCriteria>(GuidParam("WallRef", wall->OID()));
    }
    transaction.Commit();
    // Criteria leave memory only after the commit, so a failed transaction leaves them in place.
    for (const auto& wall : FActiveRevision->Walls()) wall->WallCriterias().clear();
}

std::string TProject::DefaultFolderPath() const {
    // No folder at the file-system root, and none that climbs out of the
    // root through a client or name of dots.
    const std::string& root = SRWGlobalData().ProjectRoot();
    const std::string client = SafePathPart(Client());
    const std::string name = SafePathPart(Name());
    if (root.empty() || !UsableFolderPart(client) || !UsableFolderPart(name)) return {};
    // For example, root "/r", client "C" and name "N" give "/r/C/N".
    return WithTrailingSlash(root) + client + "/" + name;
}

} // namespace kelto
