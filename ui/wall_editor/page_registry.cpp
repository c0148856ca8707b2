/*
 * Maps a wall tab index to its page: index 9 gets the stability page, and every other index gets a
 * stub.
 */
#include "ui/wall_editor/page_registry.h"

#include "ui/pages/stability/stability_page.h"
#include "ui/wall_editor/stub_page.h"

namespace kelto::ui {

TWallPage* MakeWallPage(int index, QWidget* parent) {
    switch (index) {
    case 9:
        return new TStabilityFrame(parent);
    default:
        return new TStubPage(index, parent);
    }
}

} // namespace kelto::ui
