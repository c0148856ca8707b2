#pragma once
// An analysis that a design standard offers (conventional, reinforced, ...).

#include <string>
#include <string_view>

#include "domain/catalogue/criteria.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TStandard;
class TAnalysisType;

using TAnalysisTypeList = TObjectList<TAnalysisType>;

class TBaseAnalysisType : public TLmDomain {
public:
    enum : int { colCode = 1, colDescription, colStandardRef };
    static const TTableDef TableDef;
    TBaseAnalysisType() : TLmDomain(TableDef) {}

    std::int32_t Code() const { return GetInteger(colCode); }
    void SetCode(std::int32_t v) { SetInteger(colCode, v); }
    const std::string& Description() const { return GetString(colDescription); }
    void SetDescription(std::string_view v) { SetString(colDescription, v); }

    const std::string& StandardRef() const { return GetGuid(colStandardRef); }
    TStandard* Standard() const { return FStandard; }
    void SetStandard(TStandard* v);

private:
    TStandard* FStandard = nullptr;
};

class TAnalysisType : public TBaseAnalysisType {
public:
    TAnalysisType() = default;
    TAnalysisType(TStandard* astd, EAnalysisType atype, std::string_view adesc);

    // The analysis types of std in stored order, each linked to std.
    static void LoadList(TStandard* std, TAnalysisTypeList& list);

    // Rows reach the database only with their standard's list.
    void Save() override {}
};

} // namespace kelto
