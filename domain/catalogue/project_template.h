#pragma once
// A stored project template: the chosen parts of a project as XML text.

#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TProjectTemplate;

using TProjectTemplateList = TObjectList<TProjectTemplate>;

class TBaseProjectTemplate : public TLmDomain {
public:
    enum : int { colName = 1, colItemMask, colTemplate };
    static const TTableDef TableDef;
    TBaseProjectTemplate() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    // Bit 0 methodology, 1 measure system, 2 wall unit, 3 reinforcement,
    // 4 seismic settings.
    std::int32_t ItemMask() const { return GetInteger(colItemMask); }
    void SetItemMask(std::int32_t v) { SetInteger(colItemMask, v); }
    // The template as an XML document.
    const std::string& Template() const { return GetString(colTemplate); }
    void SetTemplate(std::string_view v) { SetString(colTemplate, v); }
};

class TProjectTemplate : public TBaseProjectTemplate {
public:
    // Every stored template, by name.
    static void LoadList(TProjectTemplateList& list);

    void Save() override;
};

} // namespace kelto
