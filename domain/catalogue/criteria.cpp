/*
 * Criteria rows of a standard are kept here with their stored description, operation, default and
 * used values. Caption corrects misspellings for printing only. CriteriaPass judges a check result
 * against a test value with a small tolerance. LoadList reads a standard's rows in category and
 * term order.
 */
#include "domain/catalogue/criteria.h"

#include <cmath>
#include <utility>

#include "domain/persistence/child_lists.h"
#include "domain/catalogue/standard.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"CriteriaType", ioInteger, 0},
    {"AnalysisType", ioInteger, 0},
    {"Seismic", ioBoolean, false},
    {"Category", ioString},
    {"Term", ioString},
    {"Description", ioString},
    {"Operation", ioString},
    {"DefaultValue", ioFloat, 0},
    {"UsedValue", ioFloat, 0},
    {"Decimals", ioInteger, 2},
    {"Measure", ioString, "mcnop"},
    {"StandardRef", ioGUID},
};

} // namespace

const TTableDef TBaseCriteria::TableDef{"TCriteria", kColumns, &CreateObject<TCriteria>, "criterion"};

void TBaseCriteria::SetStandard(TStandard* v) { AssignReference(FStandard, v, colStandardRef); }

std::string TBaseCriteria::Caption() const {
    static constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
        {"Stabilty", "Stability"},
        {"Capcity", "Capacity"},
    };
    std::string text = Description();
    // The search resumes past the inserted word, so replaced text is not scanned again; "Global
    // Stabilty" prints as "Global Stability".
    for (const auto& [stored, printed] : kSpellings)
        for (auto at = text.find(stored); at != std::string::npos; at = text.find(stored, at + printed.size()))
            text.replace(at, stored.size(), printed);
    return text;
}

bool CriteriaPass(double r, double v, std::string_view operation) {
    if (std::isnan(r) || std::isnan(v)) return false;
    // The tolerance is a long double literal: widening the double 0.0001
    // would move the edge by its representation error.
    constexpr long double tolerance = 0.0001L;
    const long double lr = r;
    const long double lv = v;
    // Equal infinities are equal; their difference would be NaN.
    const bool equal = lr == lv || (lr > lv && lr - lv <= tolerance) || (lr <= lv && lv - lr <= tolerance);
    if (operation == "<=") return equal || lr < lv;
    // r = +inf against v = 1 is not within the tolerance, but the strict comparison still passes
    // it for ">=".
    return equal || lr > lv;
}

TCriteria::TCriteria(TStandard* astd, ECriteriaType critype, EAnalysisType analtype, bool aseismic,
                     std::string_view acat, std::string_view aterm, std::string_view adesc, double avalue,
                     std::string_view oper, mcEnum ameasure) {
    SetStandard(astd);
    SetCriteriaType(critype);
    SetAnalysisType(analtype);
    SetSeismic(aseismic);
    SetCategory(acat);
    SetTerm(aterm);
    SetDescription(adesc);
    // An empty operation is stored as ">=", the same test CriteriaPass applies to any text other
    // than "<=".
    SetOperation(oper.empty() ? std::string_view(">=") : oper);
    // The measure is stored as its name; MeasureType parses it back.
    SetMeasure(mcEnumName(ameasure));
    SetDefaultValue(avalue);
    SetUsedValue(avalue);
    // Empirical lengths and ratios need finer display than angles do.
    if (critype == ctEmpirical && ameasure != mcdeg) SetDecimals(4);
}

void TCriteria::LoadList(TStandard* std, TCriteriaList& list) {
    // std must not be null; rows are ordered by Category, then Term, and each is relinked to std.
    LoadChildList<TCriteria>("StandardRef", *std, "\"Category\", \"Term\"", list,
                             [std](TCriteria& cri) { cri.SetStandard(std); });
}

} // namespace kelto
