#pragma once
// The Settings and Help menus' commands: the library, options, criteria
// and help dialogs.

namespace kelto::ui {

class TSRWMain;

void RegisterLibraryActions(TSRWMain& main);

} // namespace kelto::ui
