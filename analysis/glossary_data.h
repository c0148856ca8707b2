#pragma once
// The equation texts of the four glossaries. Each glossary's texts live in
// one data source file of their own, so that supplying or correcting a
// description or clause is a data change only.

#include <array>
#include <string_view>

#include "domain/support/srw_const.h"

namespace kelto::glossary_data {

// One NCMA equation record: number, printed clause, symbol, description and
// measure kind.
struct TEquationRow {
    int eqid;
    std::string_view eqnum;
    std::string_view eqName;
    std::string_view eqDesc;
    mcEnum eqMeasure;
};

// NCMA equations 1 to 245 in number order.
extern const std::array<TEquationRow, 245> NCMAEquations;

// Entry texts "symbol|description|measure|clause" indexed by equation
// number; element 0 is empty.
extern const std::array<std::string_view, 186> AASHTOEquationTexts;
extern const std::array<std::string_view, 252> BS8006EquationTexts;
extern const std::array<std::string_view, 139> AS4678EquationTexts;

} // namespace kelto::glossary_data
