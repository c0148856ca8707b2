#pragma once
// What an engine writes into the database for its design standard: the
// standard row with its fixed OID, its analysis types and its default
// criteria. The same table gives the engine the default value of every
// factor it reads, so the two can never disagree.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "domain/catalogue/criteria.h"
#include "domain/support/srw_const.h"

namespace kelto {

class TStandard;

// One default criteria row, in the order of TCriteria's registration
// constructor.
struct TCriteriaRegistration {
    ECriteriaType CriteriaType;
    EAnalysisType AnalysisType;
    bool Seismic;
    const char* Category;
    const char* Term;
    const char* Description;
    double Value;
    const char* Operation;
    mcEnum Measure;
};

struct TAnalysisTypeRegistration {
    EAnalysisType AnalysisType;
    const char* Description;
};

struct TStandardRegistration {
    const char* OID; // fixed: projects refer to the standard by it
    const char* Code;
    const char* Description;
    const char* EngineName;
    std::span<const TAnalysisTypeRegistration> AnalysisTypes;
    std::span<const TCriteriaRegistration> Criteria;
};

// The first row of the table with that analysis type, category and term
// (exact byte comparisons), or null.
const TCriteriaRegistration* FindRegistration(const TStandardRegistration& reg, EAnalysisType atype,
                                              std::string_view acat, std::string_view aterm);

// Writes the standard row, then its analysis types, then its criteria, each
// list in table order with values bound, inside one outer transaction: a
// failure leaves nothing of it stored. Whether the standard needs writing
// (and what to repair) is each engine's own rule. Returns the stored
// standard with both lists filled.
std::unique_ptr<TStandard> RegisterStandard(const TStandardRegistration& reg);

} // namespace kelto
