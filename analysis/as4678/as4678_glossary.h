#pragma once
// Glossary of the AS 4678 engine: 138 equations kept as entry texts; the
// dictionary stays empty. The analysis has no seismic pass, so no equation
// is seismic. Also the names of the earthquake design categories.

#include <string_view>

#include "analysis/base_glossary.h"

namespace kelto {

inline constexpr int AS4678EarthquakeCategoryCount = 3;

// The name of a wall's AS 4678 earthquake design category (0 to 2), as the
// report prints it. Any other index raises TKeltoException.
std::string_view AS4678EarthquakeCategoryName(int category);

class TAS4678Glossary final : public TBaseGlossary {
public:
    TAS4678Glossary();

    void Crack(BaseEqEnum eqnum) override;
    bool EqInSet(int eqnum, EEquationGroup eqset) const override;
    bool IsSeismic(int) const override { return false; }
    int AllEquationCount() const override { return 138; }
    EEquationGroup TermInEqGroup(const std::string& category, const std::string& term) const override;
};

} // namespace kelto
