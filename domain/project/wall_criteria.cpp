/*
 * Keeps each wall's stored test values in step with the criteria of its project's standard.
 * LoadList reads the wall's rows, then links each row to the catalogue criterion it names. It
 * deletes and stores rows naming no criterion, and stores a new row for each criterion the wall
 * lacks. Last, it sorts the list.
 */
#include "domain/project/wall_criteria.h"

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/srw_comparers.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"

#include <algorithm>

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"TestValue", ioFloat, 0},
    {"CriteriaRef", ioGUID},
    {"WallRef", ioGUID},
};

} // namespace

const TTableDef TBaseWallCriteria::TableDef{"TWallCriteria", kColumns, &CreateObject<TWallCriteria>, "wall criterion"};

void TBaseWallCriteria::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

TWallCriteria::TWallCriteria(TWall* awall, std::shared_ptr<TCriteria> cri, double atestvalue) {
    SetWall(awall);
    SetCriteria(std::move(cri));
    SetTestValue(atestvalue);
}

void TWallCriteria::Save() { IOMgr->Save(*this); }

void TWallCriteria::LoadList(TWall* wall, TWallCriteriaList& list) {
    IOMgr->Query<TWallCriteria>(GuidParam("WallRef", wall->OID()), {}, list);
    const TProject* project = wall->Project();
    const TStandard* standard = project ? project->Standard() : nullptr;
    // Without a project or standard, the rows come back as queried: unlinked, unsorted and with
    // nothing added.
    if (!standard) return;
    const TCriteriaList& criteria = standard->Criterias();

    TWallCriteriaList orphans;
    for (const auto& row : list) {
        std::shared_ptr<TCriteria> match;
        for (const auto& c : criteria) {
            // Exact text: the stored and catalogue GUIDs are both canonical.
            if (c->OID() == row->CriteriaRef()) {
                match = c;
                break;
            }
        }
        // Linking the criterion the row names is no change: marked, the
        // first store of nothing after a read would write every row.
        const bool modified = row->Modified();
        row->SetCriteria(match);
        if (match) row->SetModified(modified);
        if (!match) {
            // A row naming a criterion the standard lacks is marked deleted and stored below, so
            // it also leaves the database.
            row->SetDeleted(true);
            orphans.push_back(row);
        }
    }
    if (!orphans.empty()) {
        IOMgr->Save(orphans);
        // Only orphans have a null criterion at this point, so this drops exactly the rows just
        // deleted.
        std::erase_if(list, [](const std::shared_ptr<TWallCriteria>& row) { return !row->Criteria(); });
    }

    TWallCriteriaList added;
    for (const auto& c : criteria) {
        const bool present =
            std::any_of(list.begin(), list.end(), [&](const auto& row) { return row->CriteriaRef() == c->OID(); });
        // Each criterion without a row gets one at its used value, stored at once. For example,
        // five criteria and three matching rows add two rows.
        if (!present) added.push_back(std::make_shared<TWallCriteria>(wall, c, c->UsedValue()));
    }
    if (!added.empty()) {
        IOMgr->Save(added);
        list.insert(list.end(), added.begin(), added.end());
    }
    SortWallCriteria(list);
}

} // namespace kelto
