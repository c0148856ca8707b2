#pragma once
// A station along a wall: the wall's elevations at one distance along it.

#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWall;
class TStation;
class TMarker;

// StationType values. The station page also places a marker named "Corner"
// or "Slipjoint" at the two special kinds.
enum : int {
    stStation = 0,
    stCorner = 1,
    stSlipJoint = 2,
};

// A measure still holding this value has not been resolved by the user.
// Only AddStation writes it; a station from its own constructor holds zeros.
inline constexpr double UnresolvedStationMeasure = 9999;

using TStationList = TObjectList<TStation>;

class TBaseStation : public TLmDomain {
public:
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
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

private:
    TWall* FWall = nullptr;
};

class TStation : public TBaseStation {
public:
    TStation() = default;
    // Owned by awall: the station is modified and carries the wall's OID as
    // it stands now (empty for a wall never saved).
    explicit TStation(TWall* awall);

    void Save() override;

    // The wall's stations by Origin. Each one's Wall is set through the
    // setter, so every loaded station is modified.
    static void LoadList(TWall* awall, TStationList& list);

    // The list operations the wall offers on its stations and markers.
    //
    // Appends a station of awall with all seven measures unresolved and
    // StationType stStation; nothing is stored.
    static TStation* AddStation(TWall* awall, TStationList& list);
    // False when any station still has an unresolved Top or Bottom; the other
    // measures are not looked at. True for no stations.
    static bool StationsResolved(const TStationList& list);
    // Deletes every stored station and marker of awall in one transaction,
    // then empties both lists. A wall never saved deletes nothing.
    static void ClearStations(const TWall& awall, TStationList& stations, TObjectList<TMarker>& markers);
};

} // namespace kelto
