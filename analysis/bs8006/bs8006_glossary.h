#pragma once
// Glossary of the BS 8006-1:2010 engine: 250 equations kept as entry
// texts; the dictionary stays empty. The class keeps the name the rest of
// the system knows it by.

#include "analysis/base_glossary.h"

namespace kelto {

class TBS6000Glossary final : public TBaseGlossary {
public:
    TBS6000Glossary();

    void Crack(BaseEqEnum eqnum) override;
    bool EqInSet(int eqnum, EEquationGroup eqset) const override;
    int AllEquationCount() const override { return 251; }
    EEquationGroup TermInEqGroup(const std::string& category, const std::string& term) const override;
};

} // namespace kelto
