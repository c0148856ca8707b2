#pragma once
// A design standard with its analysis types and criteria.

#include <string>
#include <string_view>

#include "domain/catalogue/analysis_type.h"
#include "domain/catalogue/criteria.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TStandard;

using TStandardList = TObjectList<TStandard>;

class TBaseStandard : public TLmDomain {
public:
    enum : int { colCode = 1, colDescription, colEngineName };
    static const TTableDef TableDef;
    TBaseStandard() : TLmDomain(TableDef) {}

    const std::string& Code() const { return GetString(colCode); }
    void SetCode(std::string_view v) { SetString(colCode, v); }
    const std::string& Description() const { return GetString(colDescription); }
    void SetDescription(std::string_view v) { SetString(colDescription, v); }
    const std::string& EngineName() const { return GetString(colEngineName); }
    void SetEngineName(std::string_view v) { SetString(colEngineName, v); }

    TCriteriaList& Criterias() { return FCriterias; }
    const TCriteriaList& Criterias() const { return FCriterias; }
    TAnalysisTypeList& AnalysisTypes() { return FAnalysisTypes; }
    const TAnalysisTypeList& AnalysisTypes() const { return FAnalysisTypes; }

private:
    TCriteriaList FCriterias;
    TAnalysisTypeList FAnalysisTypes;
};

class TStandard : public TBaseStandard {
public:
    // Every stored standard, by code.
    static void LoadList(TStandardList& list);

    // Replaces both lists with what is stored. Criteria held elsewhere stay
    // alive but are no longer this standard's.
    void Load();

    // The standard's row, then its analysis types, then its criteria, each
    // in a transaction of its own.
    void Save() override;
};

} // namespace kelto
