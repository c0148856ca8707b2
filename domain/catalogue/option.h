#pragma once
// A program option as a key and a text value.

#include <string>
#include <string_view>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TOption;

using TOptionList = TObjectList<TOption>;

class TBaseOption : public TLmDomain {
public:
    enum : int { colKey = 1, colValue };
    static const TTableDef TableDef;
    TBaseOption() : TLmDomain(TableDef) {}

    const std::string& Key() const { return GetString(colKey); }
    void SetKey(std::string_view v) { SetString(colKey, v); }
    const std::string& Value() const { return GetString(colValue); }
    void SetValue(std::string_view v) { SetString(colValue, v); }
};

class TOption : public TBaseOption {
public:
    // Every stored option in the database's order; a key stored twice
    // appears twice.
    static void LoadList(TOptionList& list);
    // Stores the whole list in one transaction.
    static void Save(const TOptionList& list);

    // Options are stored only as a list.
    [[noreturn]] void Save() override;
};

} // namespace kelto
