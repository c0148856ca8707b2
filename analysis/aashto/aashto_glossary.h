#pragma once
// Glossary of the AASHTO 2010 LRFD engine: 185 equations kept as entry
// texts; the dictionary stays empty.

#include "analysis/base_glossary.h"

namespace kelto {

class TAASHTOGlossary final : public TBaseGlossary {
public:
    TAASHTOGlossary();

    void Crack(BaseEqEnum eqnum) override;
    // Answers the display groups esGeneral to esCrestToppling only; the
    // reinforced set is read through EqGroupSet.
    bool EqInSet(int eqnum, EEquationGroup eqset) const override;
    int AllEquationCount() const override { return 185; }
    EEquationGroup TermInEqGroup(const std::string& category, const std::string& term) const override;
};

} // namespace kelto
