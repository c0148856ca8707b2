#pragma once
// The page the wall editor shows at each index (0 to kWallPageCount - 1; the
// last, the stability page, has no tab of its own).

class QWidget;

namespace kelto::ui {

class TWallPage;

TWallPage* MakeWallPage(int index, QWidget* parent);

} // namespace kelto::ui
