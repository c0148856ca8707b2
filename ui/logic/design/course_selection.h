#pragma once
// The courses marked in the cross-section of the current panel, with their
// anchor, under the drawings' one selection rule. Course commands read the
// marked indexes below the panel's course count only: the flags may hold
// one entry more than there are courses.

#include <vector>

#include "report/drawing/selection_rule.h"

namespace kelto::ui {

class TCourseSelection {
public:
    // count entries; course alone marked (none when out of range).
    void Reset(int count, int course);
    // A click, a key step or a fill on course with the input held.
    void Apply(int course, int count, const report::TSelectInput& input);
    void ClearAll();

    const std::vector<bool>& Flags() const { return FFlags; }
    std::vector<bool>& Flags() { return FFlags; }
    int Anchor() const { return FAnchor; }
    // The marked course indexes below total, ascending.
    std::vector<int> Selected(int total) const;

private:
    std::vector<bool> FFlags;
    int FAnchor = 0;
};

} // namespace kelto::ui
