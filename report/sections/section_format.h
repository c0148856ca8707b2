#pragma once
// Number cells shared by the analysis summary and the panel details: the
// criterion's decimals and display units, and the lowered value a failing
// check prints beside its "Fail".

#include <string>

#include "domain/support/srw_const.h"

namespace kelto {
class TWallCriteria;
}

namespace kelto::report {

// Two decimals with thousands separators, in display units of kind.
std::string Num(mcEnum kind, double value);
// A plain number ("%n" without a unit).
inline std::string Num(double value) { return Num(mcnop, value); }

// value in display units of the wall criterion's measure kind, with the
// criterion's decimals and thousands separators (two decimals and no
// conversion without a criterion).
std::string CriteriaValue(const TWallCriteria& wc, double value);

// The value a failing result is printed from: 0.005 lower, so that it never
// rounds up to its minimum, but never lowered below 0 (a failing 0 reads
// 0.00, not -0.01). Zero, negative and NaN values are returned unchanged.
double FailingShown(double testResult);

// A check's result as printed beside its status: a failing one is lowered
// by 0.005 before formatting, so a factor that rounds up to its minimum
// never reads as reaching it.
std::string ResultValue(const TWallCriteria* wc, double testResult, bool pass);

// Whether two wall criteria are the same row: the same object, or the same
// stored identity (a reload of the criteria replaces the objects).
bool SameWallCriteria(const TWallCriteria* a, const TWallCriteria* b);

}  // namespace kelto::report
