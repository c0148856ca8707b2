#pragma once
// Number cells shared by the report's sections: the criterion's decimals
// and display units, and the value a failing check prints.

#include <string>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto {
class TAnalysisResult;
class TBaseStabilityResult;
class TWallCriteria;
} // namespace kelto

namespace kelto::report {

// Two decimals with thousands separators, in display units of kind.
std::string Num(mcEnum kind, double value);
// A plain number ("%n" without a unit).
inline std::string Num(double value) { return Num(mcnop, value); }

// value in display units of the wall criterion's measure kind, with the
// criterion's decimals and thousands separators (two decimals and no
// conversion without a criterion).
std::string CriteriaValue(const TWallCriteria& wc, double value);

// A check's result as printed wherever it is printed, beside its status or
// not: in display units of the criterion's measure with its decimals, a
// failing one rounded toward its failing side (FormatCheckValue), so one
// result reads the same in every table. Two decimals and no conversion
// without a criterion.
std::string ResultValue(const TWallCriteria* wc, double testResult, bool pass);
// The same of a check's result; "no value" for one that has none (its
// reason goes under the table, WriteNoValueNotes).
std::string ResultValue(const TAnalysisResult& result);

// One row of a stability circle table: radius, entry and exit point, the
// result and "Pass" or "Fail". A course without a circle below the search's
// bound says so in words instead of points and a value.
std::vector<std::string> StabilityRow(const TBaseStabilityResult& result);

// Whether two wall criteria are the same row: the same object, or the same
// stored identity (a reload of the criteria replaces the objects).
bool SameWallCriteria(const TWallCriteria* a, const TWallCriteria* b);

} // namespace kelto::report
