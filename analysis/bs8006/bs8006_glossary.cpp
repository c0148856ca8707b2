/*
 * Sorts the engine's equation numbers into check groups, answers which group an equation or a
 * criterion term belongs to, and fetches an equation's text. The constructor fills FGroupSets
 * once, and EqInSet and TermInEqGroup only read them.
 */
#include "analysis/bs8006/bs8006_glossary.h"

#include "analysis/glossary_data.h"

namespace kelto {

TBS6000Glossary::TBS6000Glossary() {
    // Each pair names the first and last number of a run, so {174, 174} holds one number. A number
    // may sit in several groups, as 118 to 121 does. The conventional checks record their lines in
    // these runs, for example sliding in 24 to 39 and bearing in 47 to 54.
    FGroupSets[esGeneral] = MakeEqNumSet({{1, 23}, {122, 123}, {174, 178}, {197, 207}, {221, 226}});
    FGroupSets[esBaseSliding] = MakeEqNumSet({{24, 39}, {62, 94}, {175, 182}, {208, 211}});
    FGroupSets[esOverturning] = MakeEqNumSet({{40, 46}, {95, 101}, {183, 185}, {212, 216}});
    FGroupSets[esBearing] = MakeEqNumSet({{47, 54}, {102, 117}, {174, 174}, {186, 191}, {217, 220}});
    FGroupSets[esInternalStability] = MakeEqNumSet({{118, 121}, {124, 133}});
    FGroupSets[esInternalSliding] =
        MakeEqNumSet({{55, 61}, {118, 121}, {124, 133}, {150, 160}, {192, 196}, {239, 250}});
    FGroupSets[esTensile] = MakeEqNumSet({{118, 121}, {124, 137}, {227, 231}});
    FGroupSets[esPullout] = MakeEqNumSet({{118, 121}, {124, 133}, {138, 142}, {227, 227}, {232, 234}});
    FGroupSets[esConnection] = MakeEqNumSet({{118, 121}, {124, 133}, {143, 149}, {235, 238}});
    FGroupSets[esCrestToppling] = MakeEqNumSet({{161, 173}, {251, 251}});
    FGroupSets[esSeismicSet] = MakeEqNumSet({{174, 250}});
    FGroupSets[esReinforcedSet] = MakeEqNumSet({{17, 251}});
}

void TBS6000Glossary::Crack(BaseEqEnum eqnum) { CrackText(glossary_data::BS8006EquationTexts, eqnum); }

// Groups not listed in this switch answer false.
bool TBS6000Glossary::EqInSet(int eqnum, EEquationGroup eqset) const {
    switch (eqset) {
    case esGeneral:
    case esBaseSliding:
    case esOverturning:
    case esBearing:
    case esInternalStability:
    case esInternalSliding:
    case esTensile:
    case esPullout:
    case esConnection:
    case esCrestToppling:
    case esReinforcedSet: return InGroupSet(eqnum, eqset);
    default: return false;
    }
}

EEquationGroup TBS6000Glossary::TermInEqGroup(const std::string& category, const std::string& term) const {
    // The stems that the criteria terms begin with. For example, "CDRslding1cA" and "CDRsl1csA"
    // both begin with "CDRsl". Only the first rule carries true.
    static constexpr std::array<TTermRule, 9> Rules = {{
        {true, "CDRsl", esBaseSliding},
        {false, "CDRbc", esBearing},
        {false, "CDRot", esOverturning},
        {false, "CDRct", esCrestToppling},
        {false, "CDRintsl", esInternalSliding},
        {false, "CDRis", esInternalSliding},
        {false, "CDRto", esTensile},
        {false, "CDRpo", esPullout},
        {false, "CDRcs", esConnection},
    }};
    return MatchTermRules(Rules, category, term);
}

} // namespace kelto
