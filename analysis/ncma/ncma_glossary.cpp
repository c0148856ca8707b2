/*
 * Builds the NCMA equation glossary: the constructor first copies every row of the NCMA equation
 * table into the dictionary, then gives each equation group its set of equation numbers. Crack
 * reads one dictionary entry into the Term fields, EqInSet answers group membership from the sets
 * built here, and TermInEqGroup maps a criteria category and term to a group through a fixed rule
 * table. The groups overlap: equation 192, for one, falls in the internal stability, tensile and
 * connection groups.
 */
#include "analysis/ncma/ncma_glossary.h"

#include "analysis/glossary_data.h"

namespace kelto {

TNCMAGlossary::TNCMAGlossary() {
    // Called on the complete object: the class is final.
    FillDictionary();

    // Pairs such as {191, 191} name a single equation, so a number can belong to several groups:
    // 16 is in esGeneral and esInternalStability alike.
    FGroupSets[esGeneral] = MakeEqNumSet(
        {{2, 16}, {35, 62}, {84, 88}, {124, 145}, {158, 179}, {191, 191}, {213, 221}, {224, 240}, {243, 245}});
    FGroupSets[esBaseSliding] = MakeEqNumSet({{17, 19}, {63, 69}, {146, 147}, {180, 181}});
    FGroupSets[esOverturning] = MakeEqNumSet({{20, 25}, {70, 78}, {148, 150}, {182, 186}});
    FGroupSets[esBearing] = MakeEqNumSet({{26, 31}, {79, 83}, {151, 154}, {187, 190}, {241, 242}});
    FGroupSets[esInternalStability] =
        MakeEqNumSet({{8, 8}, {11, 11}, {16, 16}, {32, 34}, {97, 108}, {155, 157}, {192, 196}, {200, 206}});
    FGroupSets[esTensile] = MakeEqNumSet({{1, 1}, {89, 92}, {192, 193}, {196, 198}, {222, 223}});
    FGroupSets[esPullout] = MakeEqNumSet({{93, 96}, {199, 199}});
    FGroupSets[esConnection] = MakeEqNumSet({{109, 111}, {123, 123}, {192, 192}, {207, 207}});
    FGroupSets[esCrestToppling] = MakeEqNumSet({{112, 122}, {208, 212}});
    FGroupSets[esSeismicSet] = MakeEqNumSet({{127, 223}});
    FGroupSets[esReinforcedSet] = MakeEqNumSet({{35, 126}, {158, 223}});
}

void TNCMAGlossary::FillDictionary() {
    for (const glossary_data::TEquationRow& row : glossary_data::NCMAEquations) {
        TEquationEntry entry;
        entry.eqid = row.eqid;
        entry.eqnum = row.eqnum;
        entry.eqName = row.eqName;
        entry.eqDesc = row.eqDesc;
        entry.eqMeasure = row.eqMeasure;
        // With insert_or_assign, a second table row with the same eqid replaces the first instead
        // of being dropped.
        FDict.insert_or_assign(row.eqid, std::move(entry));
    }
}

void TNCMAGlossary::Crack(BaseEqEnum eqnum) {
    // Get gives an empty record for a number the dictionary lacks, so an
    // unknown number leaves empty fields and mcnop.
    const TEquationEntry entry = Get(eqnum);
    TermName = entry.eqName;
    TermDesc = entry.eqDesc;
    // TermEq takes the number stored in the entry, not the argument passed in.
    TermEq = entry.eqnum;
    TermMsr = entry.eqMeasure;
}

bool TNCMAGlossary::EqInSet(int eqnum, EEquationGroup eqset) const {
    switch (eqset) {
    case esGeneral:
    case esBaseSliding:
    case esOverturning:
    case esBearing:
    case esInternalStability:
    case esTensile:
    case esPullout:
    case esConnection:
    case esCrestToppling:
    case esReinforcedSet: return InGroupSet(eqnum, eqset);
    // Any other group value answers false without consulting the stored sets.
    default: return false;
    }
}

EEquationGroup TNCMAGlossary::TermInEqGroup(const std::string& category, const std::string& term) const {
    // "FSsl" is base sliding under "External" and internal shear otherwise.
    static constexpr std::array<TTermRule, 9> Rules = {{
        {true, "FSsl", esBaseSliding},
        {false, "FSbc", esBearing},
        {false, "FSot", esOverturning},
        {false, "FSct", esCrestToppling},
        {false, "FSsl", esInternalStability},
        {false, "FSsc", esInternalStability},
        {false, "FSto", esTensile},
        {false, "FSpo", esPullout},
        {false, "FScs", esConnection},
    }};
    return MatchTermRules(Rules, category, term);
}

} // namespace kelto
