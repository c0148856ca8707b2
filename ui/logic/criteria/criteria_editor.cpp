/*
 * Backs the design criteria page. Load sorts a wall's criteria into four lists by criteria type
 * and must come before Rows or SetUsed. Rows filters one list by analysis type, and by seismic
 * flag for the factors and load-resistance grids, then builds cell texts in the order the headers
 * give. SetUsed parses typed text, converts it from display units, checks its range and writes it,
 * then stores the wall only when some value changed. The free functions choose captions, notes and
 * columns from the standard code alone.
 */
#include "ui/logic/criteria/criteria_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "domain/catalogue/analysis_type.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char keeps toupper defined for bytes above 127; Rows uses this to match
    // terms regardless of case.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// A measure name the system does not know shows and reads as a plain number.
mcEnum KindOf(const TCriteria& criteria) {
    const mcEnum kind = criteria.MeasureType();
    // A negative measure type falls back to mcnop, so formatting and unit labels treat it as a
    // plain number.
    return static_cast<int>(kind) < 0 ? mcnop : kind;
}

std::string Shown(const TCriteria& criteria, double value) {
    return FormatMeasure(KindOf(criteria), criteria.Decimals(), true, value);
}

} // namespace

std::string CriteriaNote(std::string_view code) {
    if (code == "NCMA3")
        return "The Design Guidelines currently selected are taken from the National Concrete Masonry Association "
               "Design Manual for Segmental Retaining Walls, 3rd Edition.\r\n\r\nThis section of the Design "
               "Criteria will be used to provide updates and/or further commentary regarding this Guideline as it "
               "becomes available from the NCMA or within the Industry.";
    if (code == "BS8006")
        return "The Design Guidelines currently selected are based on the applicable sections of the British "
               "Standard 8006-1:2010.";
    if (code == "AS4678")
        return "The Design Guidelines currently selected are taken from the CMAA Design Guidelines and AS 4678.";
    // Any code not matched above, an empty one included, gets the AASHTO note.
    return "The Design Guidelines currently selected are based on the applicable sections of the AASHTO LRFD Bridge "
           "Design Specifications, 2010 and FHWA NHI-10-024 Guidelines.\r\n\r\nThis section of the Design "
           "Criteria will be used to provide updates and/or further commentary regarding this Guideline as it "
           "becomes available from AASHTO, FHWA, or within the Industry.";
}

std::string FactorsCaption(std::string_view code) {
    return code == "NCMA3" ? "Factors of Safety" : "Capacity Demand Ratios";
}

bool ShowsLoadResistance(std::string_view code) { return code != "NCMA3"; }

const std::vector<std::string>& CriteriaHeaders(TCriteriaGrid grid) {
    static const std::vector<std::string> empirical{"Term", "Name", "Default", "Used", "Unit"};
    static const std::vector<std::string> factors{"Category", "Term", "Name", "Default", "Used"};
    static const std::vector<std::string> others{"Term", "Name", "Default", "Used"};
    switch (grid) {
    case cgEmpirical: return empirical;
    case cgFactors: return factors;
    default: return others;
    }
}

// The factors grid has a leading Category column, so its used value sits one column further right,
// matching CriteriaHeaders.
int UsedColumn(TCriteriaGrid grid) { return grid == cgFactors ? 4 : 3; }

void TCriteriaEditor::Forget() {
    FWall = nullptr;
    FStandard = nullptr;
    FAnalysisTypes.clear();
    for (auto& list : FLists) list.clear();
}

void TCriteriaEditor::Load(TWall* wall) {
    // Clearing first keeps lists from a previous wall out of this one; with a null wall the editor
    // stays empty.
    Forget();
    FWall = wall;
    if (!wall) return;
    const TProject* project = wall->Project();
    FStandard = project ? project->Standard() : nullptr;
    for (const auto& wc : wall->WallCriterias()) {
        // Entries without a criterion are dropped here, so Rows and SetUsed can dereference
        // Criteria() without checking.
        if (!wc || !wc->Criteria()) continue;
        const int type = wc->Criteria()->CriteriaType();
        // A criteria type outside 0 to 3 has no grid and is left out.
        if (type >= 0 && type < kCriteriaGridCount) FLists[type].push_back(wc);
    }
    if (FStandard)
        for (const auto& at : FStandard->AnalysisTypes()) FAnalysisTypes.emplace_back(at->Code(), at->Description());
}

std::vector<TCriteriaRow> TCriteriaEditor::Rows(TCriteriaGrid grid, int atype, bool seismic) const {
    std::vector<TCriteriaRow> rows;
    for (const auto& wc : FLists[grid]) {
        const TCriteria& c = *wc->Criteria();
        if (c.AnalysisType() != atype) continue;
        // Only the factors and load-resistance grids split static from seismic; the other grids
        // show both.
        if ((grid == cgFactors || grid == cgLoadResistance) && c.Seismic() != seismic) continue;
        // A row the page keeps to itself still shows while the analysis
        // refuses its stored value (from a file), so that it can be mended.
        std::optional<std::string> refusal = CriterionRefusal(c, wc->TestValue());
        if (grid == cgEmpirical) {
            const std::string term = Upper(c.Term());
            // Matched in upper case, so "rsTop" is hidden too unless its stored value is refused.
            if ((term == "RSTOP" || term == "RSBOTTOM") && !refusal) continue;
        }
        // Unlike the empirical terms, FSGlobal is matched with exact case.
        if (grid == cgFactors && c.Term() == "FSGlobal" && !refusal) continue;
        TCriteriaRow row{wc, {}, std::move(refusal)};
        if (grid == cgFactors) row.Cells.push_back(c.Category());
        row.Cells.push_back(c.Term());
        row.Cells.push_back(c.Caption());
        // The criterion's own value fills the Default column and the wall's test value fills Used,
        // following the header order.
        row.Cells.push_back(Shown(c, c.UsedValue()));
        row.Cells.push_back(Shown(c, wc->TestValue()));
        if (grid == cgEmpirical) row.Cells.push_back(MeasureUnitLabel(KindOf(c), false));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string NotANumberRefusal(const TBaseCriteria& criteria, std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    const std::string_view shown = first == std::string_view::npos ? std::string_view() : text.substr(first);
    // Blanks and tabs are trimmed at both ends, so "  abc " is quoted as "abc". For all-blank
    // text, find_last_not_of returns npos, npos + 1 wraps to 0, and the quote is empty.
    return "\"" + std::string(shown.substr(0, shown.find_last_not_of(" \t") + 1)) + "\" is not a number. " +
           CriterionRefusal(criteria, std::nan("")).value_or(std::string());
}

bool TCriteriaEditor::SetUsed(TCriteriaGrid grid, const std::shared_ptr<TWallCriteria>& row, std::string_view text,
                              std::string_view shown) {
    // A row without a criterion has nothing to refuse, so it counts as accepted.
    if (!row || !row->Criteria()) return true;
    // An emptied cell is taken as a change of mind, and a commit of the text
    // as shown would only write its rounding back.
    const auto blank = text.find_first_not_of(" \t");
    if (blank == std::string_view::npos || text == shown) return true;
    const TCriteria& criteria = *row->Criteria();
    const std::optional<double> typed = ParseDisplayNumber(text);
    if (!typed) {
        Messages.Refuse(NotANumberRefusal(criteria, text));
        return false;
    }
    // The range check below runs on the converted value, in the criterion's own units.
    const double value = FromDisplayUnits(KindOf(criteria), *typed);
    if (const auto refusal = CriterionRefusal(criteria, value)) {
        Messages.Refuse(*refusal);
        return false;
    }
    bool changed = false;
    // Only a real difference marks the edit as changed, so retyping the stored value triggers no
    // store.
    auto take = [&](TWallCriteria& wc) {
        if (wc.TestValue() == value) return;
        changed = true;
        wc.SetTestValue(value);
    };
    take(*row);
    // An empirical check holds one value across analysis types.
    if (grid == cgEmpirical)
        for (const auto& other : FLists[cgEmpirical])
            if (other != row && other->Criteria()->Term() == criteria.Term() &&
                other->Criteria()->AnalysisType() != criteria.AnalysisType())
                take(*other);
    // With no change, or no wall loaded, the edit is still accepted but nothing is stored.
    if (!changed || !FWall) return true;
    // A failed store reads the rows back, or keeps what it cannot read and
    // says so: the grid shows what the wall holds either way.
    StoreWallEdit(*FWall);
    return true;
}

bool TCriteriaEditor::Save(TWall* wall) {
    // Uses the wall passed in rather than the loaded one; a null wall is skipped, and the result
    // is always true.
    if (wall) wall->SaveCriteria();
    return true;
}

} // namespace kelto::ui
