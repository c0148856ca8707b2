/*
 * Formats report cells from wall criteria and check results. Each function takes the criterion's
 * measure kind, decimals and comparison when a criterion can be reached, and otherwise prints a
 * plain two-decimal number. The result-level overloads pass through the pointer form, so one
 * result reads the same in every table.
 */
#include "report/sections/section_format.h"

#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "domain/support/check_value.h"

namespace kelto::report {

std::string Num(mcEnum kind, double value) { return FormatMeasure(kind, 2, true, value); }

std::string CriteriaValue(const TWallCriteria& wc, double value) {
    const TCriteria* c = wc.Criteria().get();
    // A wall criterion without a criterion object still prints, as a plain two-decimal number.
    if (!c) return FormatMeasure(mcnop, 2, true, value);
    return FormatMeasure(c->MeasureType(), c->Decimals(), true, value);
}

std::string ResultValue(const TWallCriteria* wc, double testResult, bool pass) {
    const TCriteria* c = wc ? wc->Criteria().get() : nullptr;
    // Without a criterion, the rounding toward the failing side uses ">=".
    if (!c) return FormatCheckValue(mcnop, 2, true, testResult, pass, ">=");
    return FormatCheckValue(c->MeasureType(), c->Decimals(), true, testResult, pass, c->Operation());
}

std::string ResultValue(const TAnalysisResult& result) {
    // Any non-empty reason wins over the stored test result.
    if (!result.NoValueReason().empty()) return kNoValueText;
    return ResultValue(result.WallCriteria().get(), result.TestResult(), result.Pass());
}

std::vector<std::string> StabilityRow(const TBaseStabilityResult& result) {
    const char* status = result.Pass() ? "Pass" : "Fail";
    if (result.NoCriticalCircle())
        return {kNoCirclePointText, kNoCirclePointText, kNoCirclePointText, kNoCircleText, status};
    return {std::to_string(result.RadiusPoint()), std::to_string(result.EntryPoint()),
            std::to_string(result.ExitPoint()),
            ResultValue(result.WallCriteria().get(), result.TestResult(), result.Pass()), status};
}

bool SameWallCriteria(const TWallCriteria* a, const TWallCriteria* b) {
    // Two nulls do not count as the same row either.
    if (!a || !b) return false;
    if (a == b) return true;
    // An empty identity matches nothing but the object itself.
    return !a->OID().empty() && a->OID() == b->OID();
}

} // namespace kelto::report
