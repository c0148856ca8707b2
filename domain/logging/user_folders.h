#pragma once
// The user's folders (XDG base directories) and the folder of the program.
// Every path is returned without a trailing separator.

#include <string>

namespace kelto {

// $HOME when it holds an absolute path, otherwise the password database's home.
std::string HomeFolder();

// XDG base folders: the variable when it holds an absolute path, otherwise
// the default under HomeFolder(). The base folder is created when missing.
std::string XdgConfigHome(); // ~/.config
std::string XdgDataHome();   // ~/.local/share
std::string XdgStateHome();  // ~/.local/state

// The user's documents folder followed by "/Kelto" (the default project root).
std::string DocumentsFolder();
// $XDG_CONFIG_HOME/Kelto: holds "config.ini".
std::string AppDataFolder();
// $XDG_DATA_HOME/Kelto/Data: holds the database. Never created here.
std::string DataFolder();
// $XDG_STATE_HOME/Kelto: holds the debug log.
std::string LogFolder();

// Full path of the running executable.
std::string ProgramFileName();
// Where the files that ship beside the program are found: the executable's
// folder in the build tree, <prefix>/share/kelto when installed.
std::string ProgramFolder();

} // namespace kelto
