/*
 * Declares a wall's value for one criterion: a stored test value plus GUID references to the
 * criterion and to the wall. SetCriteria and SetWall go through AssignReference, which keeps the
 * held object and its reference column in step, while CriteriaRef and WallRef read the stored
 * GUIDs.
 */
#pragma once
// A wall's own value for one criterion of its project's standard.

#include <memory>
#include <string>
#include <vector>

#include "domain/criteria.h"
#include "domain/lm_io_mgr.h"

namespace kelto {

class TWall;
class TWallCriteria;

// Wall criteria are shared: results keep the one they were judged against.
using TWallCriteriaList = std::vector<std::shared_ptr<TWallCriteria>>;

class TBaseWallCriteria : public TLmDomain {
public:
    // Column indices start at 1 and follow the order of the table's column list.
    enum : int { colTestValue = 1, colCriteriaRef, colWallRef };
    static const TTableDef TableDef;
    TBaseWallCriteria() : TLmDomain(TableDef) {}

    double TestValue() const { return GetFloat(colTestValue); }
    void SetTestValue(double v) { SetFloat(colTestValue, v); }

    const std::string& CriteriaRef() const { return GetGuid(colCriteriaRef); }
    const std::shared_ptr<TCriteria>& Criteria() const { return FCriteria; }
    void SetCriteria(std::shared_ptr<TCriteria> v) { AssignReference(FCriteria, std::move(v), colCriteriaRef); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

private:
    std::shared_ptr<TCriteria> FCriteria;
    // Not owned; the wall holds its criteria in a TWallCriteriaList.
    TWall* FWall = nullptr;
};

class TWallCriteria : public TBaseWallCriteria {
public:
    TWallCriteria() = default;
    TWallCriteria(TWall* awall, std::shared_ptr<TCriteria> cri, double atestvalue);

    void Save() override;
};

} // namespace kelto
