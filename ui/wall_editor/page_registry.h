#pragma once
// The page the wall editor shows at each tab index: the built pages, and a
// stub where a page is still to come.

class QWidget;

namespace kelto::ui {

class TWallPage;

TWallPage* MakeWallPage(int index, QWidget* parent);

} // namespace kelto::ui
