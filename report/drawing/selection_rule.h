#pragma once
// The one selection rule of clickable items (panels, courses), shared by the
// drawings and by the pages' panel lists. Plain C++, header only, so the
// toolkit-free page logic uses the very same rule as the drawings.

#include <algorithm>
#include <vector>

namespace kelto::report {

// What the user held and did with a selection step: the frame passes what it
// saw with the click, keyboard steps pass click = false.
struct TSelectInput {
    bool shift = false;
    bool ctrl = false;
    bool click = false;
};

using BoolArray = std::vector<bool>;

// Shift marks the range from the anchor to item; a Ctrl click toggles item
// and leaves the anchor; a Ctrl step moves the anchor onto item alone; a
// plain step or click marks item alone and makes it the anchor.
inline void ApplySelectionRule(BoolArray& flags, int& anchor, int item, int count, const TSelectInput& input) {
    const int n = std::max(0, count);
    flags.resize(n, false);
    const auto inRange = [n](int i) { return i >= 0 && i < n; };
    const auto clearAll = [&flags] { std::fill(flags.begin(), flags.end(), false); };
    if (input.shift) {
        clearAll();
        if (item < 0) return;
        const int lo = std::min(item, anchor);
        const int hi = std::max(item, anchor);
        for (int i = std::max(lo, 0); i <= hi && i < n; ++i) flags[i] = true;
        return;
    }
    if (input.ctrl && input.click) {
        if (item == anchor) return;
        if (inRange(item)) flags[item] = !flags[item];
        return;
    }
    if (input.ctrl) {
        clearAll();
        if (inRange(item)) flags[item] = true;
        anchor = item;
        return;
    }
    clearAll();
    if (item < 0) item = 0;
    if (count >= 1) {
        if (inRange(item)) flags[item] = true;
        anchor = item;
    }
}

} // namespace kelto::report
