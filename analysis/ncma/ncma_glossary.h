#pragma once
// Glossary of the NCMA 3rd edition engine: 245 equations kept as records
// in the dictionary.

#include "analysis/base_glossary.h"

namespace kelto {

class TNCMAGlossary final : public TBaseGlossary {
public:
    TNCMAGlossary();

    void Crack(BaseEqEnum eqnum) override;
    bool EqInSet(int eqnum, EEquationGroup eqset) const override;
    int AllEquationCount() const override { return 245; }
    EEquationGroup TermInEqGroup(const std::string& category, const std::string& term) const override;

protected:
    void FillDictionary() override;
};

} // namespace kelto
