#pragma once
// A design criterion the wall's list lacks (a project file or a database
// without the row): no panel input mends it, so the user is told which
// criterion it is and how the wall gets its standard's rows back.

#include <string>
#include <utility>

#include "domain/support/srw_const.h"

namespace kelto {

class TMissingCriterion : public TInputRefused {
public:
    explicit TMissingCriterion(std::string term)
        : TInputRefused("Unable to find criteria " + term), FTerm(std::move(term)) {}
    const std::string& Term() const { return FTerm; }

private:
    std::string FTerm;
};

} // namespace kelto
