#include "ui/wall_editor/page_registry.h"

#include "ui/pages/stations/station_frame.h"
#include "ui/wall_editor/stub_page.h"

namespace kelto::ui {

TWallPage* MakeWallPage(int index, QWidget* parent) {
    switch (index) {
    case 5:
        return new TStationFrame(parent);
    default:
        return new TStubPage(index, parent);
    }
}

} // namespace kelto::ui
