#include "report/sections/section_format.h"

#include <algorithm>

#include "domain/catalogue/criteria.h"
#include "domain/project/wall_criteria.h"

namespace kelto::report {

std::string Num(mcEnum kind, double value) { return FormatMeasure(kind, 2, true, value); }

std::string CriteriaValue(const TWallCriteria& wc, double value) {
    const TCriteria* c = wc.Criteria().get();
    if (!c) return FormatMeasure(mcnop, 2, true, value);
    return FormatMeasure(c->MeasureType(), c->Decimals(), true, value);
}

double FailingShown(double testResult) {
    // The lowering only keeps a failing value from rounding up to its
    // minimum; below 0 it would print a sign no result has.
    if (!(testResult > 0)) return testResult;
    return std::max(testResult - 0.005, 0.0);
}

std::string ResultValue(const TWallCriteria* wc, double testResult, bool pass) {
    const double shown = pass ? testResult : FailingShown(testResult);
    if (!wc) return FormatMeasure(mcnop, 2, true, shown);
    return CriteriaValue(*wc, shown);
}

bool SameWallCriteria(const TWallCriteria* a, const TWallCriteria* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    return !a->OID().empty() && a->OID() == b->OID();
}

}  // namespace kelto::report
