#pragma once
// A named note at a distance along a wall.

#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWall;
class TMarker;

using TMarkerList = TObjectList<TMarker>;

class TBaseMarker : public TLmDomain {
public:
    enum : int { colName = 1, colOrigin, colNote, colWallRef };
    static const TTableDef TableDef;
    TBaseMarker() : TLmDomain(TableDef) {}

    // The station page writes "Corner" or "Slipjoint" for the special stations.
    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    double Origin() const { return GetFloat(colOrigin); }
    void SetOrigin(double v) { SetFloat(colOrigin, v); }
    const std::string& Note() const { return GetString(colNote); }
    void SetNote(std::string_view v) { SetString(colNote, v); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

private:
    TWall* FWall = nullptr;
};

class TMarker : public TBaseMarker {
public:
    TMarker() = default;
    explicit TMarker(TWall* awall);

    void Save() override;

    // The wall's markers by Name, whatever their Origin. Each one's Wall is
    // set through the setter, so every loaded marker is modified.
    static void LoadList(TWall* awall, TMarkerList& list);
};

} // namespace kelto
