/*
 * Sorts the AASHTO engine's equation numbers into display groups and maps a result's category and
 * term to the group its prefix names. The constructor fills each group's set from number ranges,
 * where a pair such as {71, 71} names one number. EqInSet reads those sets for the display groups
 * only. TermInEqGroup runs the ordered prefix rules, and Crack takes an equation's text from the
 * AASHTO table.
 */
#include "analysis/aashto/aashto_glossary.h"

#include "analysis/glossary_data.h"

namespace kelto {

TAASHTOGlossary::TAASHTOGlossary() {
    FGroupSets[esGeneral] = MakeEqNumSet({{1, 15}, {38, 69}, {85, 90}, {110, 110}, {138, 158}, {168, 170}});
    FGroupSets[esBaseSliding] = MakeEqNumSet({{16, 19}, {70, 72}, {120, 120}, {157, 157}, {159, 160}});
    FGroupSets[esOverturning] = MakeEqNumSet({{20, 22}, {73, 75}, {161, 162}});
    FGroupSets[esBearing] = MakeEqNumSet({{23, 27}, {76, 84}, {163, 167}});
    FGroupSets[esInternalStability] = MakeEqNumSet({{168, 172}});
    // The friction coefficient of the bottom layer's sliding check is
    // recorded under 71, the base's symbol; it belongs to internal sliding too.
    FGroupSets[esInternalSliding] = MakeEqNumSet({{28, 37}, {71, 71}, {116, 123}});
    FGroupSets[esTensile] = MakeEqNumSet({{91, 99}, {173, 177}});
    FGroupSets[esTensileImp] = MakeEqNumSet({{100, 101}, {173, 177}});
    FGroupSets[esPullout] = MakeEqNumSet({{102, 112}, {176, 176}, {178, 180}});
    FGroupSets[esPulloutImp] = MakeEqNumSet({{113, 115}});
    FGroupSets[esConnection] = MakeEqNumSet({{95, 95}, {124, 132}, {181, 185}});
    FGroupSets[esCrestToppling] = MakeEqNumSet({{133, 137}});
    FGroupSets[esSeismicSet] = MakeEqNumSet({{138, 185}});
    FGroupSets[esReinforcedSet] = MakeEqNumSet({{38, 137}, {168, 185}});
}

void TAASHTOGlossary::Crack(BaseEqEnum eqnum) { CrackText(glossary_data::AASHTOEquationTexts, eqnum); }

bool TAASHTOGlossary::EqInSet(int eqnum, EEquationGroup eqset) const {
    // The seismic and reinforced sets lie past esCrestToppling, so they answer false here whatever
    // their numbers.
    if (eqset < esGeneral || eqset > esCrestToppling) return false;
    return InGroupSet(eqnum, eqset);
}

EEquationGroup TAASHTOGlossary::TermInEqGroup(const std::string& category, const std::string& term) const {
    // A prefix that begins another ("CDRto" of "CDRtoIMP") comes after it.
    static constexpr std::array<TTermRule, 11> Rules = {{
        {true, "CDRsl", esBaseSliding},
        {false, "CDRbc", esBearing},
        {false, "CDRot", esOverturning},
        {false, "CDRct", esCrestToppling},
        {false, "CDRsl", esInternalSliding},
        {false, "CDRsc", esInternalStability},
        {false, "CDRtoIMP", esTensileImp},
        {false, "CDRto", esTensile},
        {false, "CDRpoIMP", esPulloutImp},
        {false, "CDRpo", esPullout},
        {false, "CDRcs", esConnection},
    }};
    return MatchTermRules(Rules, category, term);
}

} // namespace kelto
