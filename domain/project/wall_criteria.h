#pragma once
// A wall's own value for one criterion of its project's standard.

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

class TWall;
class TWallCriteria;

// Wall criteria are shared: results keep the one they were judged against.
using TWallCriteriaList = std::vector<std::shared_ptr<TWallCriteria>>;

class TBaseWallCriteria : public TLmDomain {
public:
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
    TWall* FWall = nullptr;
};

class TWallCriteria : public TBaseWallCriteria {
public:
    TWallCriteria() = default;
    TWallCriteria(TWall* awall, std::shared_ptr<TCriteria> cri, double atestvalue);

    // Loads the wall's rows and reconciles them with the criteria of the
    // wall's project standard: rows of criteria the standard no longer has are
    // deleted, missing ones are added at the criterion's used value, and the
    // list ends sorted. A wall whose project has no standard gets its stored
    // rows as they are, and nothing is changed.
    static void LoadList(TWall* wall, TWallCriteriaList& list);
    void Save() override;
};

} // namespace kelto
