/*
 * Defines the course table, stores a course through the process-wide IOMgr and loads a panel's
 * courses through LoadChildList.
 */
#include "domain/project/course.h"

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Course", ioInteger},
    {"Height", ioFloat},
    {"BlockDepth", ioFloat},
    {"PanelType", ioString},
    // A panel's courses go with its row.
    {"WallPanelRef", ioGUID, {}, "WallPanel"},
};

} // namespace

const TTableDef TBaseCourse::TableDef{"TCourse", kColumns, &CreateObject<TCourse>};

void TBaseCourse::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

TCourse::TCourse(TWallPanel* apanel) { SetWallPanel(apanel); }

void TCourse::Save() { IOMgr->Save(*this); }

void TCourse::LoadList(TWallPanel* apanel, TCourseList& list) {
    // apanel is dereferenced, so it must not be null; ordering on the quoted Course column lists
    // the courses from the bottom one up.
    LoadChildList<TCourse>("WallPanelRef", *apanel, "\"Course\"", list,
                           [apanel](TCourse& course) { course.SetWallPanel(apanel); });
}

} // namespace kelto
