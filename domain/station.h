/*
 * Declares a wall station as a stored row. Each getter and setter reads or writes one numbered
 * column of the TStation table through TLmDomain. The owning wall is held twice: as the WallRef
 * GUID column and as a plain pointer.
 */
#pragma once
// A station along a wall: the wall's elevations at one distance along it.

#include <string>

#include "domain/lm_io_mgr.h"

namespace kelto {

class TWall;

class TBaseStation : public TLmDomain {
public:
    // colOrigin is 1 for the first entry of kColumns in station.cpp, and each later name keeps the
    // position of its entry there. A new column must go into both lists at the same place.
    enum : int {
        colOrigin = 1,
        colTop,
        colBottom,
        colCrestElev,
        colCrestOfs,
        colToeElev,
        colToeOfs,
        colStationType,
        colWallRef,
    };
    static const TTableDef TableDef;
    TBaseStation() : TLmDomain(TableDef) {}

    double Origin() const { return GetFloat(colOrigin); }
    void SetOrigin(double v) { SetFloat(colOrigin, v); }
    double Top() const { return GetFloat(colTop); }
    void SetTop(double v) { SetFloat(colTop, v); }
    double Bottom() const { return GetFloat(colBottom); }
    void SetBottom(double v) { SetFloat(colBottom, v); }
    double CrestElev() const { return GetFloat(colCrestElev); }
    void SetCrestElev(double v) { SetFloat(colCrestElev, v); }
    double CrestOfs() const { return GetFloat(colCrestOfs); }
    void SetCrestOfs(double v) { SetFloat(colCrestOfs, v); }
    double ToeElev() const { return GetFloat(colToeElev); }
    void SetToeElev(double v) { SetFloat(colToeElev, v); }
    double ToeOfs() const { return GetFloat(colToeOfs); }
    void SetToeOfs(double v) { SetFloat(colToeOfs, v); }
    std::int32_t StationType() const { return GetInteger(colStationType); }
    void SetStationType(std::int32_t v) { SetInteger(colStationType, v); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    // Returns the pointer field without any lookup; WallRef alone does not fill it.
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

private:
    TWall* FWall = nullptr;
};

// Adds only the storing of the row. TableDef's factory creates this derived type, so rows read
// from the table are TStation objects.
class TStation : public TBaseStation {
public:
    void Save() override;
};

} // namespace kelto
