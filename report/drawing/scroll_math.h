#pragma once
// The scroll-bar arithmetic of the drawing viewer, in logical units, without
// a widget: bar ranges after a fit, zoom or resize, and drag panning.

#include <algorithm>

namespace kelto::report {

struct TScrollBarState {
    int max = 0;
    int pageSize = 0;
    int singleStep = 0;
    bool visible = false;
    // The drawing fits along this axis: position and offset go back to 0.
    bool reset = false;
};

// A bar for a drawing of scaled size in a window of window units.
inline TScrollBarState UpdateScrollBar(int scaled, int window) {
    TScrollBarState s;
    s.max = std::max(0, scaled);
    s.pageSize = std::min(window, s.max);
    s.singleStep = s.pageSize / 10;
    s.reset = scaled <= window;
    s.visible = scaled > window;
    return s;
}

// A bar position moved by delta, limited to 0 .. max - window.
inline int PanPosition(int position, int delta, int max, int window) {
    return std::max(0, std::min(position + delta, max - window));
}

} // namespace kelto::report
