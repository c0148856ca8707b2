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

// When an engine records a check row: every condition named must hold
// (none named: whenever it analyses a panel of the row's analysis type). A
// seismic row is recorded only for a wall that includes seismic loading.
enum EMadeWhen : unsigned {
    mkAlways = 0,
    mkBlockFacing = 1u << 0,   // the facing unit is a block
    mkShortTerm = 1u << 1,     // the wall includes the short-term (undrained) checks
    mkBaseGrid = 1u << 2,      // the last product marked for the base has a sliding coefficient
    mkPlainColumn = 1u << 3,   // the panel is not backed by concrete fill
    mkBarrierImpact = 1u << 4, // the panel takes a barrier impact
    mkTwoLayers = 1u << 5,     // the panel has more than one layer
    // Not recorded by the analysis: the stability searches judge it.
    mkStabilitySearch = 1u << 6,
    // No analysis records it: the row serves the criteria pages, or other
    // parts read it (the layout's embedment and spacing rules).
    mkNever = 1u << 7,
};

// The conditions a row's check is recorded under, combined.
constexpr EMadeWhen operator|(EMadeWhen a, EMadeWhen b) {
    return static_cast<EMadeWhen>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// One default criteria row, in the order of TCriteria's registration
// constructor, then when the engine records it. Factor and design rows are
// read, never recorded: their Made stays at its default.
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
    EMadeWhen Made = mkAlways;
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
