#pragma once
// A numbered state of a project's design, holding its own walls.

#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TBaseProject;
class TProject;
class TWall;

// The refusal of a wall past the limit, with what to do instead.
std::string TooManyWallsText();

class TBaseRevision : public TLmDomain {
public:
    enum : int { colRevision = 1, colNote, colIsActive, colCreateDate, colModifyDate, colProjectRef };
    static const TTableDef TableDef;
    TBaseRevision();
    ~TBaseRevision() override;

    std::int32_t Revision() const { return GetInteger(colRevision); }
    void SetRevision(std::int32_t v) { SetInteger(colRevision, v); }
    const std::string& Note() const { return GetString(colNote); }
    void SetNote(std::string_view v) { SetString(colNote, v); }
    bool IsActive() const { return GetBoolean(colIsActive); }
    void SetIsActive(bool v) { SetBoolean(colIsActive, v); }
    TDateTime CreateDate() const { return GetDateTime(colCreateDate); }
    void SetCreateDate(TDateTime v) { SetDateTime(colCreateDate, v); }
    TDateTime ModifyDate() const { return GetDateTime(colModifyDate); }
    void SetModifyDate(TDateTime v) { SetDateTime(colModifyDate, v); }

    TObjectList<TWall>& Walls() { return FWalls; }
    const TObjectList<TWall>& Walls() const { return FWalls; }

    const std::string& ProjectRef() const { return GetGuid(colProjectRef); }
    TProject* Project() const { return FProject; }
    void SetProject(TProject* v);

protected:
    // Links the owner without marking the revision modified (loading).
    void LinkProject(TProject* v) { FProject = v; }

private:
    TObjectList<TWall> FWalls;
    TProject* FProject = nullptr;
};

class TRevision : public TBaseRevision {
public:
    // Stamps both dates with the current time (every loaded revision too).
    TRevision();
    // A revision of aproj; its dates stay at today 00:00.
    explicit TRevision(TProject* aproj);

    // The revisions of a project, by number.
    static void LoadList(TProject* project, TObjectList<TRevision>& list);
    // Loads the wall list (not the walls' children).
    void Load();
    // A deleted revision is removed with its walls and everything under them.
    void Save() override;
    // After a failed store: a wall the store never wrote leaves the list,
    // and the others read back what is still marked changed.
    void ReloadUnstored();
    // Deletes the stored walls of the revision with everything under them,
    // then the revision row, in one transaction.
    void DeleteWithChildren();
    // Numbers the walls that are not deleted 1..n and saves every wall, in
    // one transaction.
    void SaveWalls();
    // Moves the wall at list position from to position to and stores the
    // new order (SaveWalls). On a failure the walls have read back their
    // stored numbers and the list is in its stored order again.
    void MoveWall(std::size_t from, std::size_t to);
    // Whether the revision takes one more wall: a project file carries at
    // most kMaxRevisionWalls of them.
    bool RoomForWall() const;
    // A new wall, stored at once with its default soils and criteria.
    // Refused with TooManyWallsText, nothing made, when there is no room.
    TWall* AddWall(const std::string& title);
    // Copy Wall: adds a wall titled title that takes from `from` its soils,
    // its facing unit with the unit's panel types, its reinforcements, its
    // criteria test values and its settings (TWall::CopySettings). All of it
    // is stored in one transaction: on a failure nothing of the copy is
    // stored, the revision holds no new wall, and the error is raised.
    TWall* AddWallCopy(const std::string& title, TWall& from);
};

} // namespace kelto
