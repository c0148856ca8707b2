/*
 * Maps the three AS 4678 earthquake design category indexes to their report names and gives
 * TAS4678Glossary its equation groups. The constructor fills FGroupSets from pairs of equation
 * numbers; EqInSet answers from those sets only for groups it lists; TermInEqGroup sends a
 * criterion term to its group through a fixed rule table.
 */
#include "analysis/as4678/as4678_glossary.h"

#include <string>

#include "analysis/glossary_data.h"

namespace kelto {

namespace {

// The index is the category, so index 0 prints as "Ae, Be"; one name can stand for two categories.
constexpr std::string_view EarthquakeCategoryNames[AS4678EarthquakeCategoryCount] = {
    "Ae, Be",
    "Ce",
    "De, Ee",
};

} // namespace

std::string_view AS4678EarthquakeCategoryName(int category) {
    // The check comes before the lookup: -1 or 3 throws with the index in the message rather than
    // reading past the array.
    if (category < 0 || category >= AS4678EarthquakeCategoryCount)
        throw TInputRefused("Invalid AS 4678 earthquake design category " + std::to_string(category));
    return EarthquakeCategoryNames[category];
}

TAS4678Glossary::TAS4678Glossary() {
    // 14 and 15, the horizontal soil and surcharge forces of a gravity wall,
    // stand with the other forces of the wall.
    FGroupSets[esGeneral] = MakeEqNumSet({{1, 15}, {48, 74}});
    FGroupSets[esBaseSliding] = MakeEqNumSet({{16, 22}, {75, 77}});
    FGroupSets[esOverturning] = MakeEqNumSet({{23, 31}, {78, 88}});
    FGroupSets[esBearing] = MakeEqNumSet({{32, 47}, {89, 104}});
    FGroupSets[esInternalSliding] = MakeEqNumSet({{114, 129}});
    FGroupSets[esTensile] = MakeEqNumSet({{105, 109}});
    FGroupSets[esPullout] = MakeEqNumSet({{110, 113}});
    FGroupSets[esConnection] = MakeEqNumSet({{130, 133}});
    // This set spans 48 to 138, overlapping every reinforced check's group, so one equation number
    // can be in several groups.
    FGroupSets[esReinforcedSet] = MakeEqNumSet({{48, 138}});
    FGroupSets[esBulging] = MakeEqNumSet({{134, 138}});
}

void TAS4678Glossary::Crack(BaseEqEnum eqnum) { CrackText(glossary_data::AS4678EquationTexts, eqnum); }

bool TAS4678Glossary::EqInSet(int eqnum, EEquationGroup eqset) const {
    switch (eqset) {
    case esGeneral:
    case esBaseSliding:
    case esOverturning:
    case esBearing:
    case esInternalSliding:
    case esTensile:
    case esPullout:
    case esConnection:
    case esReinforcedSet:
    // Any group not listed falls to the default and holds no equation.
    case esBulging: return InGroupSet(eqnum, eqset);
    default: return false;
    }
}

EEquationGroup TAS4678Glossary::TermInEqGroup(const std::string& category, const std::string& term) const {
    // Only base sliding depends on the category.
    static constexpr std::array<TTermRule, 10> Rules = {{
        {true, "CDRsl", esBaseSliding},
        {true, "CDRbsc", esBaseSliding},
        {false, "CDRbc", esBearing},
        {false, "CDREcheck", esBearing},
        {false, "CDRot", esOverturning},
        {false, "CDRto", esTensile},
        {false, "CDRpo", esPullout},
        {false, "CDRis", esInternalSliding},
        {false, "CDRconn", esConnection},
        {false, "CDRbulg", esBulging},
    }};
    return MatchTermRules(Rules, category, term);
}

} // namespace kelto
