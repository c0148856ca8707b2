#pragma once
// The Settings and Help menus' commands: the library, options, criteria
// and help dialogs, and the block definition import.

namespace kelto::ui {

class TSRWMain;

void RegisterLibraryActions(TSRWMain& main);

} // namespace kelto::ui
