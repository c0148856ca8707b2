/*
 * Declares the calculation-line record. TBaseCalcDetail maps its seven columns through the col
 * enum to typed getters and setters, and keeps the panel as a plain pointer and the criterion as a
 * shared pointer beside their GUID columns. TCalcDetail adds the panel constructor and a Save that
 * never returns.
 */
#pragma once
// One intermediate value of a check, tagged with the number of the equation
// that produced it. Held in memory only.

#include <memory>
#include <string>

#include "domain/catalogue/criteria.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWallPanel;
class TCalcDetail;

using TCalcDetailList = TObjectList<TCalcDetail>;

class TBaseCalcDetail : public TLmDomain {
public:
    // Numbered from 1 in the same order as kColumns in calc_detail.cpp, so colValue = 5 reads the
    // fifth entry, Value.
    enum : int {
        colLayerNumber = 1,
        colCourseNumber,
        colEqNumber,
        colSeismic,
        colValue,
        colWallPanelRef,
        colCriteriaRef,
    };
    static const TTableDef TableDef;
    TBaseCalcDetail() : TLmDomain(TableDef) {}

    std::int32_t LayerNumber() const { return GetInteger(colLayerNumber); }
    void SetLayerNumber(std::int32_t v) { SetInteger(colLayerNumber, v); }
    std::int32_t CourseNumber() const { return GetInteger(colCourseNumber); }
    void SetCourseNumber(std::int32_t v) { SetInteger(colCourseNumber, v); }
    std::int32_t EqNumber() const { return GetInteger(colEqNumber); }
    void SetEqNumber(std::int32_t v) { SetInteger(colEqNumber, v); }
    bool Seismic() const { return GetBoolean(colSeismic); }
    void SetSeismic(bool v) { SetBoolean(colSeismic, v); }
    double Value() const { return GetFloat(colValue); }
    void SetValue(double v) { SetFloat(colValue, v); }

    const std::string& WallPanelRef() const { return GetGuid(colWallPanelRef); }
    TWallPanel* WallPanel() const { return FWallPanel; }
    void SetWallPanel(TWallPanel* v);

    // The standard's criterion (not the wall's copy) the line belongs to.
    const std::string& CriteriaRef() const { return GetGuid(colCriteriaRef); }
    // A line built with only the panel constructor has no criterion until SetCriteria is called.
    const std::shared_ptr<TCriteria>& Criteria() const { return FCriteria; }
    void SetCriteria(std::shared_ptr<TCriteria> v) { AssignReference(FCriteria, std::move(v), colCriteriaRef); }

private:
    TWallPanel* FWallPanel = nullptr;
    std::shared_ptr<TCriteria> FCriteria;
};

class TCalcDetail : public TBaseCalcDetail {
public:
    TCalcDetail() = default;
    // Explicit, so a panel pointer never turns into a calculation line by implicit conversion.
    explicit TCalcDetail(TWallPanel* apanel);

    // Calculation lines are never stored.
    [[noreturn]] void Save() override;
};

} // namespace kelto
