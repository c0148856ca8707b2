/*
 * Analysis types are rows of the TAnalysisType table that hold a code, a description and a GUID
 * reference to their standard. LoadList reads a standard's rows and points each one back at that
 * standard.
 */
#include "domain/catalogue/analysis_type.h"

#include "domain/persistence/child_lists.h"
#include "domain/catalogue/standard.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Code", ioInteger, 0},
    {"Description", ioString},
    {"StandardRef", ioGUID},
};

} // namespace

const TTableDef TBaseAnalysisType::TableDef{"TAnalysisType", kColumns, &CreateObject<TAnalysisType>};

// AssignReference sets the pointer and the StandardRef column together.
void TBaseAnalysisType::SetStandard(TStandard* v) { AssignReference(FStandard, v, colStandardRef); }

TAnalysisType::TAnalysisType(TStandard* astd, EAnalysisType atype, std::string_view adesc) {
    SetStandard(astd);
    SetCode(atype);
    SetDescription(adesc);
}

void TAnalysisType::LoadList(TStandard* std, TAnalysisTypeList& list) {
    // std is dereferenced, so it must not be null; each loaded row is relinked to this very
    // object.
    LoadChildList<TAnalysisType>("StandardRef", *std, {}, list, [std](TAnalysisType& at) { at.SetStandard(std); });
}

} // namespace kelto
