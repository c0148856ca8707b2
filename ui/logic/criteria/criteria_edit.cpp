/*
 * Supplies the criteria dialog with the rows each grid lists and the rules for editing a
 * criterion's used value. Rows are picked from a standard's criteria for one analysis type. A
 * cell's text is parsed from display units and range-checked before it is stored, and on the
 * empirical grid the stored value is copied to the same term under the other analysis types.
 */
#include "ui/logic/criteria/criteria_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "domain/catalogue/input_ranges.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

// Used so the empirical term test ignores case.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// Rows keep the standard's order. Empirical terms RSTOP and RSBOTTOM, in any case, are left out,
// as is the analysis term FSGlobal, which is matched exactly. Criteria of any other type are never
// listed.
TCriteriaRows CriteriaRows(const TStandard& standard, int analysisType, bool factorsSeismic, bool lrSeismic) {
    TCriteriaRows rows;
    for (const auto& item : standard.Criterias()) {
        TCriteria* c = item.get();
        if (c->AnalysisType() != analysisType) continue;
        switch (c->CriteriaType()) {
        case ctEmpirical:
            if (const std::string term = Upper(c->Term()); term != "RSTOP" && term != "RSBOTTOM")
                rows.Grid[cgEmpirical].push_back(c);
            break;
        case ctAnalysis:
            if (c->Seismic() == factorsSeismic && c->Term() != "FSGlobal") rows.Grid[cgFactors].push_back(c);
            break;
        case ctFactor:
            if (c->Seismic() == lrSeismic) rows.Grid[cgLoadResistance].push_back(c);
            break;
        case ctDesign: rows.Grid[cgInputs].push_back(c); break;
        default: break;
        }
    }
    return rows;
}

bool UsesLRFactors(const std::string& code) { return code == "AASHTO" || code == "AS4678"; }

std::string SecondTabName(const std::string& code) {
    return UsesLRFactors(code) ? "Capacity Demand Ratios" : "Factors of Safety";
}

std::string ShownValue(const TCriteria& c, double value) {
    return FormatMeasure(c.MeasureType(), c.Decimals(), true, value);
}

std::string EditValue(const TCriteria& c, double value) {
    return FormatMeasure(c.MeasureType(), c.Decimals(), false, value);
}

namespace {

// The value of a used-value text; nothing for text that is no number.
std::optional<double> UsedOf(const TCriteria& c, const std::string& text) {
    // Blank or spaces-only text means 0 rather than a refusal.
    if (text.find_first_not_of(' ') == std::string::npos) return 0.0;
    const std::optional<double> shown = ParseDisplayNumber(text);
    if (!shown) return std::nullopt;
    return FromDisplayUnits(c.MeasureType(), *shown);
}

} // namespace

std::optional<std::string> UsedTextRefusal(const TCriteria& c, const std::string& text) {
    const std::optional<double> value = UsedOf(c, text);
    if (!value) return NotANumberRefusal(c, text);
    return CriterionRefusal(c, *value);
}

// The text is parsed twice, once for the check and once for the value, and is stored only when the
// check finds nothing.
bool SetUsedFromText(const TStandard& standard, TCriteria& c, const std::string& text, bool empirical) {
    if (UsedTextRefusal(c, text)) return false;
    SetUsed(standard, c, *UsedOf(c, text), empirical);
    return true;
}

// The copy matches the term exactly and skips every criterion of the same analysis type as c,
// including c itself.
void SetUsed(const TStandard& standard, TCriteria& c, double value, bool empirical) {
    c.SetUsedValue(value);
    if (empirical)
        for (const auto& other : standard.Criterias())
            if (other->CriteriaType() == ctEmpirical && other->Term() == c.Term() &&
                other->AnalysisType() != c.AnalysisType())
                other->SetUsedValue(value);
}

// Resets every criterion of the analysis type, including rows that no grid lists.
void RestoreDefaults(const TStandard& standard, int analysisType) {
    for (const auto& c : standard.Criterias())
        if (c->AnalysisType() == analysisType) c->SetUsedValue(c->DefaultValue());
}

} // namespace kelto::ui
