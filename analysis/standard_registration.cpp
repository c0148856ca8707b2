/*
 * Finds default criteria rows in an engine's registration table, and writes a standard with its
 * analysis types and criteria through the global IOMgr. All of that writing happens inside one
 * transaction.
 */
#include "analysis/standard_registration.h"

#include <stdexcept>

#include "domain/catalogue/analysis_type.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"

namespace kelto {

const TCriteriaRegistration* FindRegistration(const TStandardRegistration& reg, EAnalysisType atype,
                                              std::string_view acat, std::string_view aterm) {
    for (const TCriteriaRegistration& row : reg.Criteria)
        if (row.AnalysisType == atype && acat == row.Category && aterm == row.Term) return &row;
    return nullptr;
}

std::unique_ptr<TStandard> RegisterStandard(const TStandardRegistration& reg) {
    // Without an open database manager, the call throws before anything is built.
    if (!IOMgr) throw std::logic_error("A standard can only be registered with the database open");
    auto standard = std::make_unique<TStandard>();
    standard->SetOID(reg.OID);
    standard->SetCode(reg.Code);
    standard->SetDescription(reg.Description);
    standard->SetEngineName(reg.EngineName);

    TTransaction transaction(*IOMgr);
    // The bare row first: the list rows refer to it.
    standard->Save();
    for (const TAnalysisTypeRegistration& row : reg.AnalysisTypes)
        standard->AnalysisTypes().Add(
            std::make_unique<TAnalysisType>(standard.get(), row.AnalysisType, row.Description));
    for (const TCriteriaRegistration& row : reg.Criteria)
        standard->Criterias().push_back(
            std::make_shared<TCriteria>(standard.get(), row.CriteriaType, row.AnalysisType, row.Seismic, row.Category,
                                        row.Term, row.Description, row.Value, row.Operation, row.Measure));
    IOMgr->Save(standard->AnalysisTypes());
    IOMgr->Save(standard->Criterias());
    // Commit comes only after both lists are saved, so an exception from either Save skips it.
    transaction.Commit();
    return standard;
}

} // namespace kelto
