/*
 * Builds the in-memory analysis result: its column layout, the pass rule shared with the other
 * result class, the lookup that turns a stored wall-criterion OID back into the wall's object, and
 * the notes for checks without a value. Pass first requires an empty NoValueReason and then defers
 * to ResultPass, which compares against the criterion's test value with its operation through
 * CriteriaPass. Load resolves WallCriteria through FindWallCriteria, and Save always throws.
 */
#include "domain/project/analysis_result.h"

#include <algorithm>
#include <stdexcept>

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/support/check_value.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"LayerNumber", ioInteger, 0},
    {"CourseNumber", ioInteger, 0},
    {"ICSRadiusPoint", ioInteger, 0},
    {"Seismic", ioBoolean, false},
    {"TestResult", ioFloat, 0, nullptr, kOutcome},
    {"WallCriteriaRef", ioGUID},
    {"WallPanelRef", ioGUID},
};

} // namespace

const TTableDef TBaseAnalysisResult::TableDef{"TAnalysisResult", kColumns, &CreateObject<TAnalysisResult>};

void TBaseAnalysisResult::SetWallPanel(TWallPanel* v) { AssignReference(FWallPanel, v, colWallPanelRef); }

bool ResultPass(double testResult, const TWallCriteria* wallCriteria) {
    // Without a criterion there is nothing the value was shown to meet.
    if (!wallCriteria || !wallCriteria->Criteria()) return false;
    return CriteriaPass(testResult, wallCriteria->TestValue(), wallCriteria->Criteria()->Operation());
}

std::shared_ptr<TWallCriteria> FindWallCriteria(const TBaseWall& awall, const std::string& oid) {
    // A never-saved wall criterion has no OID; an empty reference names none.
    if (oid.empty()) return nullptr;
    // A null entry in the wall's list is skipped rather than dereferenced.
    for (const auto& wc : awall.WallCriterias())
        if (wc && wc->OID() == oid) return wc;
    return nullptr;
}

TAnalysisResult::TAnalysisResult(TWallPanel* apanel, std::shared_ptr<TWallCriteria> fs, bool aseismic) {
    SetWallPanel(apanel);
    SetWallCriteria(std::move(fs));
    SetSeismic(aseismic);
}

// The no-value test comes first, so a check whose demand could not be worked out fails even when
// its leftover TestResult would meet the criterion.
bool TAnalysisResult::Pass() const { return FNoValueReason.empty() && ResultPass(TestResult(), WallCriteria().get()); }

std::vector<std::string> NoValueNotes(const std::vector<const TAnalysisResult*>& results) {
    std::vector<std::string> notes;
    for (const TAnalysisResult* r : results) {
        if (!r || r->NoValueReason().empty()) continue;
        std::string note = std::string(kNoValueText) + ": " + r->NoValueReason();
        // Notes are compared on their full text: two results giving the same reason yield one
        // line, kept where it first appeared.
        if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
    }
    return notes;
}

void TAnalysisResult::Load(const TBaseWall& awall) { SetWallCriteria(FindWallCriteria(awall, WallCriteriaRef())); }

void TAnalysisResult::Save() { throw std::logic_error("An analysis result cannot be saved"); }

} // namespace kelto
