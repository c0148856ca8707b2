#pragma once
// A course of facing units in a wall panel, counted from the bottom.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWallPanel;
class TCourse;

using TCourseList = TObjectList<TCourse>;

class TBaseCourse : public TLmDomain {
public:
    enum : int { colCourse = 1, colHeight, colBlockDepth, colPanelType, colWallPanelRef };
    static const TTableDef TableDef;
    TBaseCourse() : TLmDomain(TableDef) {}

    // 1 for the bottom course.
    std::int32_t Course() const { return GetInteger(colCourse); }
    void SetCourse(std::int32_t v) { SetInteger(colCourse, v); }
    // Metres.
    double Height() const { return GetFloat(colHeight); }
    void SetHeight(double v) { SetFloat(colHeight, v); }
    double BlockDepth() const { return GetFloat(colBlockDepth); }
    void SetBlockDepth(double v) { SetFloat(colBlockDepth, v); }
    // Code of one of the wall's panel types, matched ignoring letter case.
    const std::string& PanelType() const { return GetString(colPanelType); }
    void SetPanelType(std::string_view v) { SetString(colPanelType, v); }

    const std::string& WallPanelRef() const { return GetGuid(colWallPanelRef); }
    TWallPanel* WallPanel() const { return FWallPanel; }
    void SetWallPanel(TWallPanel* v);

private:
    TWallPanel* FWallPanel = nullptr;
};

class TCourse : public TBaseCourse {
public:
    TCourse() = default;
    // Owned by apanel: modified, with the panel's OID as it stands now.
    explicit TCourse(TWallPanel* apanel);

    void Save() override;

    // The panel's stored courses by number, each given the panel through the
    // setter (so every loaded course is modified). A panel never saved has none.
    static void LoadList(TWallPanel* apanel, TCourseList& list);
};

} // namespace kelto
