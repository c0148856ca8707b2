/*
 * Holds the course marks and their anchor: Reset seeds a single mark, Apply passes each input to
 * the shared selection rule, and Selected reads the marks back.
 */
#include "ui/logic/design/course_selection.h"

namespace kelto::ui {

void TCourseSelection::Reset(int count, int course) {
    FFlags.assign(count > 0 ? count : 0, false);
    // An out-of-range course such as -1 marks nothing, yet the next line still keeps it as the
    // anchor.
    if (course >= 0 && course < static_cast<int>(FFlags.size())) FFlags[course] = true;
    FAnchor = course;
}

void TCourseSelection::Apply(int course, int count, const report::TSelectInput& input) {
    report::ApplySelectionRule(FFlags, FAnchor, course, count, input);
}

void TCourseSelection::ClearAll() { FFlags.assign(FFlags.size(), false); }

std::vector<int> TCourseSelection::Selected(int total) const {
    std::vector<int> out;
    // Bounded by total as well, so the extra flag past the last course is never listed.
    for (int i = 0; i < total && i < static_cast<int>(FFlags.size()); ++i)
        if (FFlags[i]) out.push_back(i);
    return out;
}

} // namespace kelto::ui
