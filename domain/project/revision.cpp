/*
 * Stores revisions and their walls, keeps the wall order and the wall count limit, and builds new
 * walls, including copies of an existing one. A revision's walls are numbered by their list
 * position each time SaveWalls runs. Loading re-links each revision to its project without marking
 * it changed. AddWallCopy and MoveWall both undo their changes in memory when storing fails, and
 * then rethrow.
 */
#include "domain/project/revision.h"

#include "domain/project/project.h"
#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Revision", ioInteger, 1},  {"Note", ioMemo},       {"IsActive", ioBoolean}, {"CreateDate", ioTimeStamp},
    {"ModifyDate", ioTimeStamp}, {"ProjectRef", ioGUID},
};

} // namespace

const TTableDef TBaseRevision::TableDef{"TRevision", kColumns, &CreateObject<TRevision>};

TBaseRevision::TBaseRevision() : TLmDomain(TableDef) {
    // Today's date is a default, not a change: written past the setters.
    const TDateTime today = Date();
    Field(colCreateDate).SetFloat(today);
    Field(colModifyDate).SetFloat(today);
}

TBaseRevision::~TBaseRevision() = default;

void TBaseRevision::SetProject(TProject* v) { AssignReference(FProject, v, colProjectRef); }

// A default-built revision, which is how loaded rows are made, overwrites both of the base
// constructor's date-only defaults with the current time through the setters.
TRevision::TRevision() {
    const TDateTime now = Now();
    SetCreateDate(now);
    SetModifyDate(now);
}

// This constructor does not delegate to TRevision(), so the time stamps from the default
// constructor are skipped.
TRevision::TRevision(TProject* aproj) { SetProject(aproj); }

void TRevision::LoadList(TProject* project, TObjectList<TRevision>& list) {
    IOMgr->Query<TRevision>(GuidParam("ProjectRef", project->OID()), "\"Revision\"", list);
    for (const auto& rev : list) {
        // LinkProject sets the pointer without marking the revision modified, unlike SetProject.
        rev->LinkProject(project);
        // A revision read from its row is no change (a new one dates itself
        // as it is made): marked, the next store of the project would stamp
        // and write every revision, untouched ones too. Values kept after a
        // failed store stay marked, for the next store.
        if (!IOMgr->Unstored(*rev)) rev->SetModified(false);
    }
}

void TRevision::ReloadUnstored() {
    // Walks backwards because Remove shifts later walls. With three walls, i takes the values 2, 1
    // and 0.
    for (std::size_t i = Walls().size(); i-- > 0;) {
        TWall* wall = Walls()[i];
        if (wall->InDB())
            wall->ReloadUnstored();
        else
            Walls().Remove(wall);
    }
}

void TRevision::Load() { TWall::LoadList(this, Walls()); }

void TRevision::Save() {
    if (Deleted()) {
        if (InDB()) DeleteWithChildren();
        return;
    }
    // Every save of a live revision stamps ModifyDate, whether or not anything changed.
    SetModifyDate(Now());
    IOMgr->Save(static_cast<TLmDomain&>(*this));
}

void TRevision::DeleteWithChildren() { DeleteWithStoredChildren<TWall>(*this); }

void TRevision::SaveWalls() {
    TTransaction transaction(*IOMgr);
    int sequence = 1;
    for (const auto& wall : Walls()) {
        // Deleted walls are skipped in the numbering but still saved, so that their rows go. For
        // example, walls A, deleted B and C get the numbers 1, none and 2.
        if (!wall->Deleted()) wall->SetSequence(sequence++);
        wall->Save();
    }
    transaction.Commit();
}

void TRevision::MoveWall(std::size_t from, std::size_t to) {
    // Extracts the wall at a and inserts it at b. With [A,B,C], move(0,2) gives [B,C,A], and
    // move(2,0) turns it back into [A,B,C].
    const auto move = [this](std::size_t a, std::size_t b) { Walls().Insert(b, Walls().Extract(Walls()[a])); };
    move(from, to);
    try {
        SaveWalls();
    } catch (...) {
        move(to, from);
        throw;
    }
}

std::string TooManyWallsText() {
    return "A revision holds at most " + std::to_string(kMaxRevisionWalls) +
           " walls. Delete a wall before adding another, or put further walls in a project of their own.";
}

// Strictly less than, so a revision already holding kMaxRevisionWalls walls has no room.
bool TRevision::RoomForWall() const { return Walls().size() < kMaxRevisionWalls; }

TWall* TRevision::AddWall(const std::string& title) {
    if (!RoomForWall()) throw TKeltoWarning(TooManyWallsText());
    TWall* wall = Walls().Add(std::make_unique<TWall>(this));
    wall->SetTitle(title);
    // The new wall takes its list position, which is the last one, as its sequence.
    wall->SetSequence(static_cast<std::int32_t>(Walls().size()));
    wall->Load();
    return wall;
}

TWall* TRevision::AddWallCopy(const std::string& title, TWall& from) {
    TWall* wall = nullptr;
    try {
        TTransaction transaction(*IOMgr, TTransaction::Whole);
        wall = AddWall(title);
        wall->CopySoils(from);
        if (const TWallSRWUnit* unit = from.WallSRWUnit()) {
            // The unit is created only when the new wall has none, so that CopyFrom has something
            // to fill.
            if (!wall->WallSRWUnit()) wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
            wall->WallSRWUnit()->CopyFrom(*unit);
        }
        for (const auto& rein : from.WallReinforcements()) wall->AddReinforcement()->CopyForWallCopy(*rein);
        // The criteria the new wall was given make way for the source's.
        for (const auto& criteria : wall->WallCriterias()) criteria->SetDeleted(true);
        wall->SaveCriteria();
        wall->WallCriterias().clear();
        for (const auto& criteria : from.WallCriterias())
            wall->WallCriterias().push_back(
                std::make_shared<TWallCriteria>(wall, criteria->Criteria(), criteria->TestValue()));
        wall->CopySettings(from);
        wall->Save();
        wall->SaveReinforcements();
        transaction.Commit();
    } catch (...) {
        // The transaction has rolled back by now: the wall goes from memory too.
        if (wall) Walls().Remove(wall);
        throw;
    }
    return wall;
}

} // namespace kelto
