/*
 * Maps a wall-editor page index to a new page widget under the given parent. Indices 0 to 8 each
 * pick one frame type, and every other index, negative ones included, yields the stability page.
 */
#include "ui/pages/page_registry.h"

#include "ui/pages/stations/station_frame.h"
#include "ui/pages/design_criteria/design_criteria_page.h"
#include "ui/pages/facing_unit/facing_unit_page.h"
#include "ui/pages/reinforcement/reinforcement_page.h"
#include "ui/pages/site_conditions/site_conditions_page.h"
#include "ui/pages/extreme_events/extreme_events_page.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/pages/panels/panels_frame.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/pages/design/design_frame.h"

namespace kelto::ui {

TWallPage* MakeWallPage(int index, QWidget* parent) {
    // The default catches every index outside 0 to 8, so the function never returns null. A
    // non-null parent takes ownership of the new widget under Qt's parent rules.
    switch (index) {
    case 0: return new TWallCriteriaFrame(parent);
    case 1: return new TWallSRWFrame(parent);
    case 2: return new TWallReinFrame(parent);
    case 3: return new TSiteConditionsFrame(parent);
    case 4: return new TEventsFrame(parent);
    case 5: return new TStationFrame(parent);
    case 6: return new TPanelsFrame(parent);
    case 7: return new TLoadingsFrame(parent);
    case 8: return new TDesignFrame(parent);
    default: return new TStabilityFrame(parent);
    }
}

} // namespace kelto::ui
