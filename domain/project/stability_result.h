#pragma once
// The critical failure circle of the internal compound stability search for
// one course of a wall panel. Held in memory only.

#include <memory>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"
#include "domain/project/wall_criteria.h"

namespace kelto {

class TBaseWall;
class TWallPanel;
class TStabilityResult;

using TStabilityResultList = TObjectList<TStabilityResult>;

// What the lists and the report show of a result without a circle: its
// value is the search's bound, not a circle's factor of safety.
inline constexpr double kNoCircleBound = 999.0;
inline constexpr const char* kNoCircleText = "no circle";
inline constexpr const char* kNoCirclePointText = "-";

class TBaseStabilityResult : public TLmDomain {
public:
    enum : int {
        colEntryPoint = 1,
        colExitPoint,
        colRadiusPoint,
        colIsGlobal,
        colTestResult,
        colWallCriteriaRef,
        colWallPanelRef,
    };
    static const TTableDef TableDef;
    TBaseStabilityResult() : TLmDomain(TableDef) {}

    std::int32_t EntryPoint() const { return GetInteger(colEntryPoint); }
    void SetEntryPoint(std::int32_t v) { SetInteger(colEntryPoint, v); }
    std::int32_t ExitPoint() const { return GetInteger(colExitPoint); }
    void SetExitPoint(std::int32_t v) { SetInteger(colExitPoint, v); }
    std::int32_t RadiusPoint() const { return GetInteger(colRadiusPoint); }
    void SetRadiusPoint(std::int32_t v) { SetInteger(colRadiusPoint, v); }
    bool IsGlobal() const { return GetBoolean(colIsGlobal); }
    void SetIsGlobal(bool v) { SetBoolean(colIsGlobal, v); }
    double TestResult() const { return GetFloat(colTestResult); }
    void SetTestResult(double v) { SetFloat(colTestResult, v); }
    virtual bool Pass() const = 0;
    // A course none of whose trial circles came below the search's bound
    // (999) has no critical circle: its points stay 0, and there is nothing
    // to draw or to work out again.
    bool HasCircle() const { return EntryPoint() >= 1 && ExitPoint() >= 1 && RadiusPoint() >= 1; }
    // Such a course as the lists and the report tell it: no circle, and the
    // bound as its value (a value that is no number is told as one).
    bool NoCriticalCircle() const { return !HasCircle() && TestResult() >= kNoCircleBound; }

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

class TStabilityResult : public TBaseStabilityResult {
public:
    TStabilityResult() = default;
    TStabilityResult(TWallPanel* apanel, std::shared_ptr<TWallCriteria> fs, bool aglobal);

    // As for analysis results.
    bool Pass() const override;

    // Links WallCriteria to awall's wall criterion with the stored
    // WallCriteriaRef; null when awall has none.
    void Load(const TBaseWall& awall);

    // Results are never stored.
    [[noreturn]] void Save() override;
};

} // namespace kelto
