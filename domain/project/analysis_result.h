#pragma once
// One check of a wall panel: the computed value and the wall criterion it is
// judged against. Held in memory only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/project/wall_criteria.h"

namespace kelto {

class TBaseWall;
class TWallPanel;
class TAnalysisResult;

using TAnalysisResultList = TObjectList<TAnalysisResult>;

class TBaseAnalysisResult : public TLmDomain {
public:
    enum : int {
        colLayerNumber = 1,
        colCourseNumber,
        colICSRadiusPoint,
        colSeismic,
        colTestResult,
        colWallCriteriaRef,
        colWallPanelRef,
    };
    static const TTableDef TableDef;
    TBaseAnalysisResult() : TLmDomain(TableDef) {}

    // 1-based reinforcement layer of the check; 0 for the whole panel.
    std::int32_t LayerNumber() const { return GetInteger(colLayerNumber); }
    void SetLayerNumber(std::int32_t v) { SetInteger(colLayerNumber, v); }
    std::int32_t CourseNumber() const { return GetInteger(colCourseNumber); }
    void SetCourseNumber(std::int32_t v) { SetInteger(colCourseNumber, v); }
    std::int32_t ICSRadiusPoint() const { return GetInteger(colICSRadiusPoint); }
    void SetICSRadiusPoint(std::int32_t v) { SetInteger(colICSRadiusPoint, v); }
    bool Seismic() const { return GetBoolean(colSeismic); }
    void SetSeismic(bool v) { SetBoolean(colSeismic, v); }
    double TestResult() const { return GetFloat(colTestResult); }
    void SetTestResult(double v) { SetFloat(colTestResult, v); }
    virtual bool Pass() const = 0;

    const std::string& WallCriteriaRef() const { return GetGuid(colWallCriteriaRef); }
    const std::shared_ptr<TWallCriteria>& WallCriteria() const { return FWallCriteria; }
    void SetWallCriteria(std::shared_ptr<TWallCriteria> v) {
        AssignReference(FWallCriteria, std::move(v), colWallCriteriaRef);
    }

    const std::string& WallPanelRef() const { return GetGuid(colWallPanelRef); }
    TWallPanel* WallPanel() const { return FWallPanel; }
    void SetWallPanel(TWallPanel* v);

private:
    std::shared_ptr<TWallCriteria> FWallCriteria;
    TWallPanel* FWallPanel = nullptr;
};

class TAnalysisResult : public TBaseAnalysisResult {
public:
    TAnalysisResult() = default;
    TAnalysisResult(TWallPanel* apanel, std::shared_ptr<TWallCriteria> fs, bool aseismic);

    // Against the wall criterion's test value and its criterion's operation;
    // a result without either fails, and so does one without a value.
    bool Pass() const override;

    // Why the check has no value (its demand cannot be worked out for the
    // panel's inputs), in the words every view prints; empty for a check
    // that has one. Such a check fails, whatever its recorded number.
    const std::string& NoValueReason() const { return FNoValueReason; }
    void SetNoValueReason(std::string reason) { FNoValueReason = std::move(reason); }

    // Links WallCriteria to awall's wall criterion with the stored
    // WallCriteriaRef; null when awall has none.
    void Load(const TBaseWall& awall);

    // Results are never stored.
    [[noreturn]] void Save() override;

private:
    std::string FNoValueReason;
};

// The notes every view prints under a list of checks, for those of results
// that have no value: "no value: " and the reason, once for each reason, in
// the order the results come.
std::vector<std::string> NoValueNotes(const std::vector<const TAnalysisResult*>& results);

// The pass rule of a result record (shared by both result classes).
bool ResultPass(double testResult, const TWallCriteria* wallCriteria);

// The wall criterion of awall whose OID is oid, or null.
std::shared_ptr<TWallCriteria> FindWallCriteria(const TBaseWall& awall, const std::string& oid);

} // namespace kelto
